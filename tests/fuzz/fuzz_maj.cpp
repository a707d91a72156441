// What the update check reads from the network or the data folder: the maker's update descriptor,
// then the versions compared with ours, and the services file.

#include "FuzzCommun.h"

#include "model/ServicesConfig.h"
#include "model/VerificationMaj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    TDescripteurMaj d;
    if (LectureXmlMaj(octets, d)) {
        EstVersionAJour(QStringLiteral("1.0.0.1"), d.FVersion);
        EstVersionAJour(d.FVersion, d.FDate);
        NomTelechargementValide(d.FNomTelechargement);
    }
    const ServicesConfig c = ParseServicesConfig(octets);
    ServiceUrl(c.updateBase, QStringLiteral("logiciel/live.xml"));
    return 0;
}

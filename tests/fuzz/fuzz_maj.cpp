// The maker's update descriptor as the update check reads it from the network, then what the check
// decides from it: whether the version reads and is newer, the installer's name and where it goes,
// the texts shown.

#include "FuzzCommun.h"

#include "model/VerificationMaj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    TDescripteurMaj d;
    if (LectureXmlMaj(octets, d)) {
        if (VersionLisible(d.FVersion))
            EstVersionAJour(QStringLiteral("1.0.0.1"), d.FVersion);
        EstVersionAJour(d.FVersion, d.FDate);
        NomTelechargementValide(d.FNomTelechargement);
        CheminInstallateur(QStringLiteral("/dossier/"), d.FNomTelechargement);
        TexteServeurAffichable(d.FNomLogiciel);
        TexteServeurAffichable(d.FDate);
    }
    return 0;
}

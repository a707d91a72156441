// The services file of the data folder as the program reads it: the checks on the file itself
// (kind, size), then its sections and values.

#include "FuzzCommun.h"

#include "model/ServicesConfig.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dossier = Fuzz::Dossier();
    const QString chemin = dossier + QStringLiteral("services.ini");
    Fuzz::Ecrit(chemin, data, size);
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ServicesConfig c = ReadServicesConfig(dossier);
    ServiceUrl(c.updateBase, QStringLiteral("logiciel/live.xml"));
    ServiceUrl(c.mailBase, QStringLiteral("mail"));
    return 0;
}

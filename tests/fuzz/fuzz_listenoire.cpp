// The default options' blacklist ("blackListeOptionsParDefaut.csv"), read by the routine the main
// window calls when it creates the global objects.

#include "FuzzCommun.h"

#include "model/u_global.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString chemin = Fuzz::Dossier() + QStringLiteral("blackListeOptionsParDefaut.csv");
    Fuzz::Ecrit(chemin, data, size);
    const QStringList liste = LitListeNoireOptionsParDefaut(chemin);
    liste.contains(QStringLiteral("x"));
    return 0;
}

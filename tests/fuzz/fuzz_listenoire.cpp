// The default options' blacklist ("blackListeOptionsParDefaut.csv") read as the main window does
// when it creates the global objects: one designation a line, blank lines left out.

#include "FuzzCommun.h"

#include "platform/TextFile.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString chemin = Fuzz::Dossier() + QStringLiteral("blackListeOptionsParDefaut.csv");
    Fuzz::Ecrit(chemin, data, size);
    QStringList lignes;
    QStringList liste;
    if (ReadTextLines(chemin, lignes, TextEncoding::Auto))
        for (const QString& ligne : lignes)
            if (!ligne.trimmed().isEmpty())
                liste << ligne.trimmed();
    liste.contains(QStringLiteral("x"));
    return 0;
}

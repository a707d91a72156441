/*
 * Reads a resource table's lines, clearing the output first so that a missing file leaves no lines
 * from an earlier call.
 */
#include "catalogue/TableRessource.h"

#include <QFileInfo>

bool LignesTableRessource(const QString& chemin, TextEncoding encodage, QStringList& lignes, QString* erreur)
{
    lignes.clear();
    if (!QFileInfo::exists(chemin))
        return true;
    QString raison;
    if (ReadTextLines(chemin, lignes, encodage, &raison))
        return true;
    if (erreur)
        *erreur = chemin + QStringLiteral(": ") + raison;
    return false;
}

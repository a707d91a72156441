/*
 * Hands a path to the replacement opener when one is set, else to the desktop; an empty path gives
 * false before either is asked.
 */
#include "selection/OuvreDocument.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TOuvreurDocuments& Ouvreur()
{
    static TOuvreurDocuments o;
    return o;
}
} // namespace

bool OuvreDocument(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    if (Ouvreur())
        return Ouvreur()(chemin);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

void RemplaceOuvertureDocuments(TOuvreurDocuments ouvreur)
{
    Ouvreur() = std::move(ouvreur);
}

/*
 * Gives the dialog its starting folder through RouteurCourant, takes a path from the replacement
 * or the real dialog, and hands that path's folder back to the router.
 */
#include "shell/ChoixFichier.h"

#include "shell/IRouteur.h"

#include <QFileDialog>
#include <QFileInfo>

namespace
{
TChoixFichier& ChoixRemplace()
{
    static TChoixFichier choix;
    return choix;
}
} // namespace

void RemplaceChoixFichier(TChoixFichier choix)
{
    ChoixRemplace() = std::move(choix);
}

QString ChoisitFichier(QFileDialog& dialogue)
{
    if (RouteurCourant)
        RouteurCourant->SetInitialDirToDialog(&dialogue);
    QString chemin;
    if (ChoixRemplace())
        chemin = ChoixRemplace()(dialogue);
    else if (dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty())
        chemin = dialogue.selectedFiles().first();
    // A cancel leaves here, before SetDossierDialogues, so the router keeps its folder.
    if (chemin.isEmpty())
        return QString();
    chemin = QFileInfo(chemin).absoluteFilePath();
    if (RouteurCourant)
        RouteurCourant->SetDossierDialogues(QFileInfo(chemin).absolutePath());
    return chemin;
}

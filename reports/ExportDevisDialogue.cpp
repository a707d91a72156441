/*
 * Registers the header's quote action at load time, then on a click checks that there is something
 * to quote, asks for a path, has EcritDevis write the file and reports the outcome. The path comes
 * from a real save dialog or from a replacement function kept in one static variable, so both
 * routes share the same dialog setup. A failed write shows an error; a written file with articles
 * left out shows a warning listing them.
 */
#include "reports/ExportDevisDialogue.h"

#include "catalogue/TBaseTech.h"
#include "model/EchecEnregistrement.h"
#include "model/MessagesTraduits.h"
#include "model/TLignesKmat.h"
#include "model/TProjet.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TablePages.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace
{
// Built on first use, so it can be reached from any static initialiser. An empty function means
// the real dialog is used.
TChoixFichierDevis& ChoixRemplace()
{
    static TChoixFichierDevis choix;
    return choix;
}

QString ChoixReel(QFileDialog& dlg)
{
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

// The constant exists only so that its initialiser runs the registration before any click can
// happen.
const bool enregistre = EnregistreActionEntete(beQuote, [] { imgQuoteClick(); });
} // namespace

void RemplaceChoixFichierDevis(TChoixFichierDevis choix)
{
    ChoixRemplace() = std::move(choix);
}

QString DetailArticlesAbsents(const std::vector<ArticleAbsentDevis>& absents)
{
    QStringList lignes;
    for (const ArticleAbsentDevis& a : absents) {
        QString l = QStringLiteral("%1 › %2 › %3 : %4").arg(a.batiment, a.local).arg(a.numUnite).arg(GetLibelleFamille(a.idFam));
        if (a.accessoire)
            l += QStringLiteral(" (%1)").arg(MessagesTraduits::lb_devisaccessoire);
        lignes << l;
    }
    return lignes.join(QLatin1Char('\n'));
}

void imgQuoteClick()
{
    // BaseTechCourante is checked here because it is dereferenced for EcritDevis below, after the
    // dialog has closed.
    TProjet* projet = ProjetCourant;
    if (!projet || projet->CombienDeTerminauxDansLeProjet() == 0 || !BaseTechCourante)
        return;
    QWidget* fenetre = RouteurCourant && RouteurCourant->HoteModal() ? RouteurCourant->HoteModal()->window()
                                                                      : QApplication::activeWindow();
    QFileDialog dlg(fenetre);
    dlg.setObjectName(QStringLiteral("SaveVelmora"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Added when the user types no extension: "offre" becomes "offre.xml".
    dlg.setDefaultSuffix(QStringLiteral("xml"));
    dlg.setNameFilter(MessagesTraduits::lb_fichiervelmora);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (RouteurCourant)
        RouteurCourant->SetInitialDirToDialog(&dlg);
    // Only a name: the dialog's folder stays the run's shared one.
    const QString propose = NomFichierDevisPropose(projet->NomProjet());
    if (!propose.isEmpty())
        dlg.selectFile(propose);
    const QString chemin = ChoixRemplace() ? ChoixRemplace()(dlg) : ChoixReel(dlg);
    if (chemin.isEmpty())
        return;
    // Remembered before the write, so the next dialog opens in this folder even if the write
    // fails.
    if (RouteurCourant)
        RouteurCourant->SetDossierDialogues(QFileInfo(chemin).absolutePath());

    const ResultatDevis r = EcritDevis(chemin, *projet, *BaseTechCourante, LignesKmatCourantes, QDate::currentDate());
    switch (r.etat) {
    case ResultatDevis::Etat::EchecEcriture:
        AfficheErreur(TexteEchecEnregistrement(r.erreur), QDir::toNativeSeparators(r.erreur.path));
        return;
    case ResultatDevis::Etat::SansTerminal:
        return;
    case ResultatDevis::Etat::Ecrit:
        // The file is already complete at this point; the warning only lists what was left empty
        // in it.
        if (!r.absents.empty())
            AfficheAvertissement(MessagesTraduits::lb_devisarticlesabsents, DetailArticlesAbsents(r.absents));
        return;
    }
}

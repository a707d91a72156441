/*
 * Opens, pages and closes the PDF file of one report piece: Ouvre must succeed before NouvellePage
 * draws and Ferme comes last, and an opening or closing that fails leaves its reason in FErreur.
 */
#include "reports/TPieceRapport.h"

#include "reports/CadrePiece.h"

bool TPieceRapport::Ouvre(PdfDocument& doc)
{
    // Forgets the reason of an earlier attempt.
    FErreur.clear();
    PreparePoliceRapport();
    if (FNomFichier.isEmpty()) {
        FErreur = QStringLiteral("No folder was given for the report's files");
        return false;
    }
    if (!doc.BeginDocument(FNomFichier)) {
        FErreur = doc.Erreur();
        return false;
    }
    doc.FontName = QString::fromLatin1(PoliceRapportDemandee);
    return true;
}

void TPieceRapport::NouvellePage(PdfDocument& doc, int pNumPage, bool pLigneBasDePage)
{
    InitPageA4(doc, 1);
    doc.FontName = QString::fromLatin1(PoliceRapportDemandee);
    DrawPageHeader(doc, pNumPage);
    DrawPageFooter(doc, LangueRapport(), pLigneBasDePage);
}

bool TPieceRapport::Ferme(PdfDocument& doc)
{
    if (!doc.EndDocument()) {
        FErreur = doc.Erreur();
        return false;
    }
    return true;
}

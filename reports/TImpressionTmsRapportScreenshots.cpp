/*
 * Draws up to two 3D pictures of a room on one page, one above the other, each under a line that
 * holds its caption and, when it has one, its season.
 */
#include "reports/TImpressionTmsRapportScreenshots.h"

#include "model/TSysteme.h"
#include "reports/CadrePiece.h"

#include <QFileInfo>

TImpressionTmsRapportScreenshots::TImpressionTmsRapportScreenshots(const QString& pDossier, int pNumPage,
                                                                   QList<const TScreenshot*> pListeScreenshots)
    : TPieceRapport(NomFichierPiece(pDossier, QStringLiteral("~tempSommaire_%s"))), FNumPage(pNumPage),
      FListeScreenshots(std::move(pListeScreenshots))
{
}

bool TImpressionTmsRapportScreenshots::LoadPdf(const TLocal*)
{
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    NouvellePage(doc, FNumPage, true);
    const double W = LargeurPageCm;
    const QString ressource = SystemeCourant ? SystemeCourant->PathRessource() : QString();
    double y = 3.5;
    // A null entry uses up its turn but no space: with a null first, the second picture is drawn
    // at the top and a third is still not reached.
    for (int i = 0; i < 2 && i < FListeScreenshots.size(); ++i) {
        const TScreenshot* s = FListeScreenshots.at(i);
        if (!s)
            continue;
        // 2 is winter and 1 is summer; with another value neither the word nor the icon is drawn,
        // and the caption gets the full width.
        const bool hiver = s->FSaison == 2;
        const bool ete = s->FSaison == 1;
        const QString saison = Msg(hiver ? QStringLiteral("lb_saisonhiver") : QStringLiteral("lb_saisonete"));
        // The caption (with the room's name) stops short of the season.
        const double finLegende = hiver || ete ? W - 1 - 0.8 - LargeurTexteCm(doc, 13, true, saison) - 0.3 : W - 1;
        DrawHtmlTextBoxCm(doc, s->FDescription, AlignGauche, 1, y, finLegende, y + 0.6);
        if (hiver || ete) {
            DrawTextBoxCm(doc, 13, PdfCouleur::Noir, true, 1, y, W - 1 - 0.8, y + 0.6, saison, AlignDroite);
            DrawImageFileCm(doc, JoinPath(ressource, hiver ? QStringLiteral("hiver.bmp") : QStringLiteral("ete.bmp")),
                            19.4, y, W - 1, y + 0.6);
        }
        // With y at 3.5 the first picture runs from 4.5 to 14.5, where the separating line is
        // drawn. The next caption starts at 15.0 and its picture runs from 16.0 to 26.0.
        const double haut = y + 1;
        const double bas = y + 11;
        if (!s->FFichier.isEmpty() && QFileInfo::exists(s->FFichier))
            DrawPhotoFileCm(doc, s->FFichier, 1, haut, 20, bas, false);
        if (i == 0)
            DrawLineCm(doc, PdfCouleur::GrisClair, 1, 1, bas, 20, bas, 1);
        y = bas + 0.5;
    }
    return Ferme(doc);
}

#include "reports/TImpressionTmsRapportSommaire.h"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"

TImpressionTmsRapportSommaire::TImpressionTmsRapportSommaire(const QString& pDossier,
                                                             QList<const TInfoSommaireLocal*> pListeInfosSommaire)
    : TPieceRapport(NomFichierPiece(pDossier, QStringLiteral("~tempSommaire_%s"))),
      FListeInfosSommaire(std::move(pListeInfosSommaire))
{
}

bool TImpressionTmsRapportSommaire::LoadPdf(const TProjet*)
{
    constexpr double kHaut = 3.2;
    constexpr double kBas = 26.0;
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    NouvellePage(doc, -1, true);
    const double W = LargeurPageCm;
    double y = kHaut;
    double hBatiment = 0;
    double hLocal = 0;
    for (const TInfoSommaireLocal* info : FListeInfosSommaire) {
        if (!info)
            continue;
        if (info->FBatiment) {
            if (y + hBatiment > kBas) {
                NouvellePage(doc, -1, true);
                y = kHaut;
            }
            hBatiment = DrawTextBoxCm(doc, 15, PdfCouleur::Gris, true, 1, y, W - 1, kBas,
                                      info->FBatiment->NomBatiment(), AlignGauche)
                            .height();
            y += hBatiment;
        } else if (info->FLocal) {
            if (y + hLocal > kBas) {
                NouvellePage(doc, -1, true);
                y = kHaut;
            }
            DrawTextBoxCm(doc, 15, PdfCouleur::Accent, true, 2, y, W - 1, kBas, info->FLocal->NomLocal(), AlignGauche);
            const double h = DrawTextBoxCm(doc, 15, PdfCouleur::Gris, true, 2, y, W - 2, kBas,
                                           Format(QStringLiteral("%d"), {info->FNumPage}), AlignDroite)
                                 .height();
            DrawLineCm(doc, PdfCouleur::Accent, 1, 2, y + 0.9 * h, W - 2, y + 0.9 * h, 1);
            hLocal = h;
            y += h;
        }
    }
    return Ferme(doc);
}

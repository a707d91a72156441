#include "reports/TImpressionTmsRapportSommaire.h"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"

#include <algorithm>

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
    // A name takes at most this many lines; what they cannot hold ends with an ellipsis.
    constexpr int kLignesNom = 3;
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    NouvellePage(doc, -1, true);
    const double W = LargeurPageCm;
    const double hauteurNom = HauteurLignesCm(doc, 15, true, kLignesNom);
    double y = kHaut;
    // A name goes to the next page when the rest of this one does not hold it whole.
    auto place = [&](double h) {
        if (y > kHaut && y + h > kBas) {
            NouvellePage(doc, -1, true);
            y = kHaut;
        }
    };
    for (const TInfoSommaireLocal* info : FListeInfosSommaire) {
        if (!info)
            continue;
        if (info->FBatiment) {
            const QString& nom = info->FBatiment->NomBatiment();
            place(HauteurNomCm(doc, 15, true, 1, 0, W - 1, hauteurNom, nom));
            y += DrawNomBoxCm(doc, 15, PdfCouleur::Gris, true, 1, y, W - 1, y + hauteurNom, nom, AlignGauche).height();
        } else if (info->FLocal) {
            const QString& nom = info->FLocal->NomLocal();
            const QString numero = Format(QStringLiteral("%d"), {info->FNumPage});
            // The name stops short of its page number.
            const double finNom = W - 2 - LargeurTexteCm(doc, 15, true, numero) - 0.3;
            place(HauteurNomCm(doc, 15, true, 2, 0, finNom, hauteurNom, nom));
            const double hNom =
                DrawNomBoxCm(doc, 15, PdfCouleur::Accent, true, 2, y, finNom, y + hauteurNom, nom, AlignGauche).height();
            const double hNumero =
                DrawTextBoxCm(doc, 15, PdfCouleur::Gris, true, 2, y, W - 2, kBas, numero, AlignDroite).height();
            const double h = std::max(hNom, hNumero);
            // under the name's last line, where it stands under a name of one line
            const double yLigne = y + h - 0.1 * hNumero;
            DrawLineCm(doc, PdfCouleur::Accent, 1, 2, yLigne, W - 2, yLigne, 1);
            y += h;
        }
    }
    return Ferme(doc);
}

/*
 * Draws the table of terminal positions: a coloured band of headings, then one ruled row per
 * terminal, going down the page in centimetres. PrintPositionsUnites gives ImprimeSectionPaginee a
 * callback that gathers one block of the room's terminals, has a new TRapportPositions draw it,
 * and returns the file's name or the reason of the failure. LoadPdf draws whatever list it gets on
 * a single page, so the block size must keep the rows above the footer.
 */
#include "reports/TRapportPositions.h"

#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"
#include "translation/TTranslation.h"

#include <QFile>

#include <cmath>

namespace {

// Distances in cm from the top of the page. The rows start at the band's bottom, so 22 of them end
// at 4.5 + 22 x 1.0 = 26.5 cm.
constexpr double kHautBandeau = 3.3;
constexpr double kBasBandeau = 4.5;
constexpr double kMilieuBandeau = 3.75;
constexpr double kHauteurLigne = 1.0;

// Left (g) and right (d) edges of a column. Each column starts where the one before it ends, so
// the line drawn at d also bounds the next one; kPosition spans kX to kZ for their common heading.
// Moving an edge means changing both neighbours.
struct Colonne
{
    double g;
    double d;
};
constexpr Colonne kNumero{1.0, 2.5}, kProduit{2.5, 9.5}, kD{9.5, 11.1}, kL{11.1, 12.7}, kH{12.7, 14.3},
    kPosition{14.3, 20.0}, kX{14.3, 16.2}, kY{16.2, 18.1}, kZ{18.1, 20.0};

QString AvecUnite(const char* pId)
{
    return QStringLiteral("%1 (%2)").arg(Msg(QString::fromLatin1(pId)), LibelleUnitePetiteLongueur());
}

} // namespace

TRapportPositions::TRapportPositions(const QString& pDossier, int pNumPage)
    : TPieceRapport(NomFichierPiece(pDossier, QStringLiteral("~tempPosition_%s"))), FNumPage(pNumPage)
{
}

QString TRapportPositions::TexteDimension(int pMillimetres)
{
    // HauteurAffichee and LoadPdf pass -1 for a terminal without a product line, which therefore
    // shows "-".
    if (pMillimetres < 1)
        return QStringLiteral("-");
    // Without a session the unit stays 1, the one the millimetres are given in, so the number is
    // written unconverted.
    const int unite = SessionCourante ? SessionCourante->UnitePetiteLongueur() : 1;
    return QString::number(static_cast<long long>(std::lround(ConvertPetiteLongueur(double(pMillimetres), 1, unite))));
}

int TRapportPositions::HauteurAffichee(const TUnite& pUnite)
{
    const TBaseTerminalLigne* p = pUnite.TerminalLigne();
    if (!p)
        return -1;
    return pUnite.NombreFentesReglables() >= 1 ? p->HExt_mm : p->H_mm;
}

bool TRapportPositions::LoadPdf(const TLocal& pLocal, const QList<const TUnite*>& pListeUnites)
{
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    NouvellePage(doc, FNumPage, true);
    const double W = LargeurPageCm;
    const QRgb blanc = PdfCouleur::Blanc;
    const QRgb gris = PdfCouleur::GrisClair;

    DrawFilledShapeBCm(doc, PdfCouleur::Accent, PdfCouleur::Accent, 1, kHautBandeau, W - 1, kBasBandeau, 1);
    // hautTrait is where the separator at the column's right starts: X and Y start theirs at the
    // middle of the band so as not to cut the heading they share, and Z, the last column, has
    // none.
    auto entete = [&](const Colonne& c, const QString& texte, double haut, double hautTrait, bool trait) {
        DrawTextBoxCm(doc, 9, blanc, false, c.g, haut, c.d, kBasBandeau, texte, AlignCentre);
        if (trait)
            DrawLineCm(doc, blanc, 1, c.d, hautTrait, c.d, kBasBandeau, 1);
    };
    entete(kNumero, Msg(QStringLiteral("lb_repere")), 3.7, kHautBandeau, true);
    entete(kProduit, Msg(QStringLiteral("lb_nomproduit")), 3.7, kHautBandeau, true);
    entete(kD, AvecUnite("lb_D"), 3.7, kHautBandeau, true);
    entete(kL, AvecUnite("lb_L"), 3.7, kHautBandeau, true);
    entete(kH, AvecUnite("lb_H"), 3.7, kHautBandeau, true);
    DrawTextBoxCm(doc, 9, blanc, false, kPosition.g, kHautBandeau, kPosition.d, kMilieuBandeau,
                  Msg(QStringLiteral("lb_positionrapportorigine")), AlignCentre);
    DrawLineCm(doc, blanc, 1, kPosition.g, kMilieuBandeau, kPosition.d, kMilieuBandeau, 1);
    entete(kX, Msg(QStringLiteral("lb_x")), 3.95, kMilieuBandeau, true);
    entete(kY, Msg(QStringLiteral("lb_y")), 3.95, kMilieuBandeau, true);
    entete(kZ, Msg(QStringLiteral("lb_z")), 3.95, kMilieuBandeau, false);

    const auto& toutes = pLocal.ListeUnites();
    double t = kBasBandeau;
    for (const TUnite* u : pListeUnites) {
        // Skipped before t moves on, so a null entry leaves no blank row.
        if (!u)
            continue;
        const double b = t + kHauteurLigne;
        auto cellule = [&](const Colonne& c, const QString& texte) {
            DrawTextBoxCm(doc, 9, PdfCouleur::Noir, false, c.g, t + 0.3, c.d, b, texte, AlignCentre);
            DrawLineCm(doc, gris, 1, c.d, t, c.d, b, 1);
        };
        DrawFilledShapeACm(doc, PdfCouleur::Noir, PdfCouleur::Noir, 1.4, t + 0.15, 2.1, b - 0.15, 1);
        // The number is the place in the whole room's list, not in this page's block: the first
        // terminal of a second page of 22 is 23. It stays 0 for a terminal that is not in pLocal.
        int numero = 0;
        for (int i = 0; i < toutes.Count(); ++i)
            if (toutes.Items(i) == u)
                numero = i + 1;
        DrawTextBoxCm(doc, 9, blanc, true, kNumero.g, t + 0.3, kNumero.d, b, QString::number(numero), AlignCentre);
        DrawLineCm(doc, gris, 1, kNumero.g, t, kNumero.g, b, 1);
        DrawLineCm(doc, gris, 1, kNumero.d, t, kNumero.d, b, 1);
        // A product name too long for one line takes two, centred in the row, at its full size.
        const QString produit = GetLibelleFamille(u->IdFam());
        // The column is 7.0 cm wide; a name wider than 6.8 cm gets a taller box, from 0.12 cm
        // below the row's top instead of 0.3.
        if (LargeurTexteCm(doc, 9, false, produit) > kProduit.d - kProduit.g - 0.2) {
            DrawTextBoxCm(doc, 9, PdfCouleur::Noir, false, kProduit.g + 0.1, t + 0.12, kProduit.d - 0.1, b - 0.04,
                          produit, AlignCentre);
            DrawLineCm(doc, gris, 1, kProduit.d, t, kProduit.d, b, 1);
        } else {
            cellule(kProduit, produit);
        }
        const TBaseTerminalLigne* p = u->TerminalLigne();
        cellule(kD, TexteDimension(p ? p->D_mm : -1));
        cellule(kL, TexteDimension(p ? p->L_mm : -1));
        cellule(kH, TexteDimension(HauteurAffichee(*u)));
        cellule(kX, u->GetLibelleDistanceEnXALOrigine(true));
        cellule(kY, u->GetLibelleDistanceEnYALOrigine(true));
        cellule(kZ, u->GetLibelleDistanceEnZALOrigine(true));
        DrawLineCm(doc, gris, 1, 1, b, W - 1, b, 1);
        t = b;
    }
    return Ferme(doc);
}

TResultatSection PrintPositionsUnites(const QString& pDossier, TLocal& pLocal, int& vPageEnCours)
{
    const auto& unites = pLocal.ListeUnites();
    return ImprimeSectionPaginee(pDossier, unites.Count(), PaginationPositions, pLocal.NumLocal(), &vPageEnCours,
                                 [&](int numPage, int debut, int nombre) -> TPieceFaite {
                                     // debut is a place in the room's list counted from 0, and
                                     // debut + nombre must not pass its end.
                                     QList<const TUnite*> bloc;
                                     for (int i = debut; i < debut + nombre; ++i)
                                         bloc << unites.Items(i);
                                     TRapportPositions piece(pDossier, numPage);
                                     if (piece.LoadPdf(pLocal, bloc))
                                         return {piece.NomFichier(), {}};
                                     // A failed piece may have left a partly written file, which
                                     // goes; the result then has an empty name and a reason that
                                     // is never empty.
                                     QFile::remove(piece.NomFichier());
                                     return {{}, piece.Erreur().isEmpty()
                                                     ? QStringLiteral("%1 could not be drawn").arg(piece.NomFichier())
                                                     : piece.Erreur()};
                                 });
}

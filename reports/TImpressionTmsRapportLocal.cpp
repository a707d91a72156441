/*
 * Draws the first page of a room as framed blocks at fixed places: title rows, ventilation, placed
 * flows, air change and powers, acoustics, dimensions and, below them, the 3D picture. LoadPdf
 * takes the room's own figures from the TLocal and the placed flows and sound levels from
 * SourcesRapport. Figures are computed from native values and converted only when printed, with
 * the unit label of the session beside them. The two static Texte functions hold the rules for
 * printing a dash instead of a figure and need no page, so they can be called alone. A missing
 * value or picture changes only its own block, since nothing on the page moves to fill the room
 * left.
 */
#include "reports/TImpressionTmsRapportLocal.h"

#include <algorithm>

#include "model/TLocal.h"
#include "model/TLocal_Unites.h"
#include "model/TSysteme.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_jets.h"
#include "model/uf_utilit_selection.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/ProgramVersion.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"
#include "reports/SourcesRapport.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Labels are drawn in G and measured values in N.
constexpr QRgb G = PdfCouleur::Gris;
constexpr QRgb N = PdfCouleur::Noir;

QString Etiquette(const char* forme, const char* controle, const char* texteFiche)
{
    return TexteControle(QString::fromLatin1(forme), QString::fromLatin1(controle), QString::fromUtf8(texteFiche));
}

} // namespace

// The page number is printed on the page and also goes into the file name, which keeps the pieces
// of several rooms in one folder apart.
TImpressionTmsRapportLocal::TImpressionTmsRapportLocal(const QString& pDossier, int pNumPage, QString pScreenShot)
    : TPieceRapport(NomFichierPiece(pDossier, QStringLiteral("~tempLocal_%d_%s"), {pNumPage})), FNumPage(pNumPage),
      FScreenShot(std::move(pScreenShot))
{
}

QString TImpressionTmsRapportLocal::TexteVitesseResiduelle(const TLocal& pLocal, double pVr_ms)
{
    // isfinite is needed beside the comparison: NaN <= 0 is false, so a NaN would otherwise be
    // printed.
    if (pLocal.ListeUnites().Count() == 0 || !std::isfinite(pVr_ms) || pVr_ms <= 0)
        return QStringLiteral("-");
    return Format(QStringLiteral("%.3f %s"), {UnitesAffichage::VitesseAffichee(pVr_ms), LibelleUniteVitesse()});
}

QString TImpressionTmsRapportLocal::TexteTauxBrassage(const TLocal& pLocal, double pDebitSoufflage)
{
    // A room of 5 x 4 x 2.5 has a volume of 50, so a flow of 150 prints "3.00 Vol/h". Native sizes
    // are needed, as a size in the display unit would change the rate.
    const double volume = pLocal.Longueur_Native() * pLocal.Largeur_Native() * pLocal.Hauteur_Native();
    // A volume of 0 is refused before it becomes a divisor. A flow of 0 is a valid figure and
    // prints "0.00 Vol/h".
    if (!std::isfinite(volume) || volume <= 0 || !std::isfinite(pDebitSoufflage))
        return QStringLiteral("-");
    return Format(QStringLiteral("%.2f Vol/h"), {pDebitSoufflage / volume});
}

bool TImpressionTmsRapportLocal::LoadPdf(const TLocal& L)
{
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    NouvellePage(doc, FNumPage, true);
    const double W = LargeurPageCm;
    ISourcesRapport& sources = SourcesRapport();

    // Title rows. A label longer than its column pushes the values right rather than being drawn smaller:
    // the name has the rest of the width within the margin, on the lines the row holds.
    const QString lbNom = Etiquette("frmLocal", "lbNomLocal", "Nom du local");
    const QString lbType = Etiquette("frmLocal", "lbTypeLocal", "Type de local");
    // The widths are measured with the sizes and weights used to draw the labels below (14 bold,
    // 10 plain); change them together. Labels of up to 4.55 cm keep the column's end at 5.6, while
    // one of 5 cm moves it to 6.05 and the values to 6.45.
    const double finTitres =
        std::max(5.6, 1 + std::max(LargeurTexteCm(doc, 14, true, lbNom), LargeurTexteCm(doc, 10, false, lbType)) + 0.05);
    DrawTextBoxCm(doc, 14, G, true, 1, 3.1, finTitres, 3.9, lbNom, AlignDroite);
    DrawNomBoxCm(doc, 14, PdfCouleur::Accent, true, finTitres + 0.4, 3.1, W - 1, 3.9, L.NomLocal(), AlignGauche);
    DrawTextBoxCm(doc, 10, G, false, 1, 4.0, finTitres, 4.6, lbType, AlignDroite);
    DrawTextBoxCm(doc, 10, N, false, finTitres + 0.4, 4.0, W - 1, 4.6, GetLibelleTypeLocal(L.TypeLocal()), AlignGauche);

    // Frames.
    DrawStrokedRectangleCm(doc, PdfCouleur::GrisClair, 1, 4.7, 13, 9.0, 0.5);
    DrawStrokedRectangleCm(doc, PdfCouleur::GrisClair, 13.25, 4.7, W - 1, 7.2, 0.5);
    DrawStrokedRectangleCm(doc, PdfCouleur::GrisClair, 13.25, 7.4, W - 1, 9.0, 0.5);
    DrawStrokedRectangleCm(doc, PdfCouleur::GrisClair, 1, 9.3, 13, 16.0, 0.5);
    DrawStrokedRectangleCm(doc, PdfCouleur::GrisClair, 13.25, 9.3, W - 1, 16.0, 0.5);

    // Without the picture file the band from 17.0 to 26.6 stays blank and the rest of the page is
    // still printed.
    if (!FScreenShot.isEmpty() && QFileInfo::exists(FScreenShot))
        DrawPhotoFileCm(doc, FScreenShot, 1, 17.0, W - 1, 26.6, false);

    // Frame A: ventilation.
    const QString vitesse = LibelleUniteVitesse();
    DrawTextBoxCm(doc, 9, G, false, 1, 5.0, 2.5, 5.5, Msg(QStringLiteral("lb_vt")), AlignDroite);
    // Vt 0 is a room without a target: printed as such, never as a velocity of 0.
    DrawTextBoxCm(doc, 10, N, false, 2.8, 5.0, 4.5, 5.5,
                  L.Vt_Native() > 0 ? Format(QStringLiteral("%.3f %s"), {L.Vt(), vitesse}) : Msg(QStringLiteral("lb_nonrenseigne")),
                  AlignGauche);
    DrawTextBoxCm(doc, 9, G, false, 4.5, 5.0, 12.8, 5.5, Msg(QStringLiteral("lb_infovt")), AlignGauche);
    // When the residual velocities are not to be printed, their two rows stay blank and the
    // recommended level keeps its place at 6.9.
    if (L.ImprimerVr()) {
        const struct
        {
            double h, b;
            bool incorrecte;
            double vr;
            const char* saison;
        } lignes[] = {{5.6, 6.2, L.VrHiverIncorrecte(), L.VrHiver(), "lb_saisonhiver"},
                      {6.2, 6.5, L.VrEteIncorrecte(), L.VrEte(), "lb_saisonete"}};
        for (const auto& l : lignes) {
            const QString saison = Msg(QString::fromLatin1(l.saison));
            // A season flagged incorrect gets the message across the row in place of its velocity,
            // so a figure that does not hold is not printed. The other season is judged by its own
            // flag.
            if (l.incorrecte) {
                DrawTextBoxCm(doc, 8, G, false, 2.5, l.h, 12.8, l.b,
                              Msg(QStringLiteral("lb_caDepasseCourt")) + QStringLiteral(" (") +
                                  Msg(QStringLiteral("lb_vitesseresiduelle")) + u' ' + saison + u')',
                              AlignGauche);
                continue;
            }
            DrawTextBoxCm(doc, 9, G, false, 1, l.h, 2.5, l.b, Msg(QStringLiteral("lb_vitesseresiduelle")) + QStringLiteral(" ≤ "),
                          AlignDroite);
            // A season without a stored velocity still has its row, with a dash after the "≤".
            DrawTextBoxCm(doc, 10, N, false, 2.8, l.h, 4.5, l.b, TexteVitesseResiduelle(L, l.vr), AlignGauche);
            DrawTextBoxCm(doc, 8, G, false, 4.5, l.h, 12.8, l.b,
                          Msg(QStringLiteral("lb_infovr")) + QStringLiteral(" (") + saison + u')', AlignGauche);
        }
    }
    DrawTextBoxCm(doc, 9, G, false, 1, 6.9, 8.5, 7.6, Msg(QStringLiteral("lb_niveaurecommande")), AlignDroite);
    DrawTextBoxCm(doc, 10, N, false, 8.8, 6.9, 13.0, 7.6, Format(QStringLiteral("%d"), {L.NrdbA()}), AlignGauche);

    const QString temp = LibelleUniteTemperature();
    auto etiquette2 = [](const char* a, const char* b) {
        return Format(QStringLiteral("%s %s"), {Msg(QString::fromLatin1(a)), Msg(QString::fromLatin1(b))});
    };
    // These getters give display values that match the label in temp, unlike the _Native ones used
    // for the powers below.
    const struct
    {
        double h, b;
        const char* id;
        double hiver, ete;
    } temperatures[] = {
        {7.7, 8.2, "lb_tempinterieure", L.TemperatureInterieureHiver(), L.TemperatureInterieureEte()},
        {8.2, 8.8, "lb_tempsoufflageabrege", L.TemperatureSoufflageHiver(), L.TemperatureSoufflageEte()}};
    // Both labels get the same room, the frame's width less two values: "Température intérieure Été"
    // does not hold in 3 cm.
    for (const auto& t : temperatures) {
        DrawTextBoxCm(doc, 9, G, false, 1, t.h, 5.3, t.b, etiquette2(t.id, "lb_hiver"), AlignDroite);
        DrawTextBoxCm(doc, 10, N, false, 5.4, t.h, 7.0, t.b, Format(QStringLiteral("%.2f %s"), {t.hiver, temp}),
                      AlignGauche);
        DrawTextBoxCm(doc, 9, G, false, 7.0, t.h, 11.3, t.b, etiquette2(t.id, "lb_ete"), AlignDroite);
        DrawTextBoxCm(doc, 10, N, false, 11.4, t.h, 13.0, t.b, Format(QStringLiteral("%.2f %s"), {t.ete, temp}),
                      AlignGauche);
    }

    // Frames B and C: labels inside the frame's line and wider, values narrower (a flow or a power is
    // short), so that the long flow and power labels hold at 9 pt.
    constexpr double kEtiquetteG = 13.3, kEtiquetteD = 17.6, kValeurG = 17.7;

    // Frame B: placed flows.
    const QString debit = LibelleUniteDebit();
    // The number of decimals follows the flow unit; without a session the native unit decides.
    const int decDebit = DecimalesDebit(SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE);
    // Read once and used again for the air change and both powers, so that these figures agree
    // with the supply flow printed in frame B.
    const double qSoufflage = sources.DebitSoufflagePose(L);
    const struct
    {
        double h, b;
        const char* id;
        double q;
    } debits[] = {{5.0, 5.6, "lb_debitsoufflage", qSoufflage},
                  {5.7, 6.4, "lb_debitextraction", sources.DebitReprisePose(L)},
                  {6.4, 7.1, "lb_debittransfert", sources.DebitTransfertPose(L)}};
    for (const auto& d : debits) {
        DrawTextBoxCm(doc, 9, G, false, kEtiquetteG, d.h, kEtiquetteD, d.b, Msg(QString::fromLatin1(d.id)), AlignDroite);
        // Only the printed text is converted to the display unit; d.q and qSoufflage stay native
        // for the sums below.
        DrawTextBoxCm(doc, 10, N, false, kValeurG, d.h, 19.9, d.b,
                      FormatFixed(UnitesAffichage::DebitAffiche(d.q), decDebit) + u' ' + debit, AlignGauche);
    }

    // Frame C: air change and powers, from native values.
    DrawTextBoxCm(doc, 9, G, false, kEtiquetteG, 7.5, kEtiquetteD, 8.0, Msg(QStringLiteral("lb_tauxbrassage")), AlignDroite);
    DrawTextBoxCm(doc, 10, N, false, kValeurG, 7.5, 19.9, 8.0, TexteTauxBrassage(L, qSoufflage), AlignGauche);
    DrawTextBoxCm(doc, 9, G, false, kEtiquetteG, 8.0, kEtiquetteD, 8.5, Msg(QStringLiteral("lb_puissancecalo")), AlignDroite);
    // Supply minus room temperature: a flow of 150 blown at 30 into a room at 20 gives 0.34 * 150
    // * 10 = "510.00 W". Native temperatures matter, because a difference taken in another unit
    // would scale the power.
    DrawTextBoxCm(doc, 10, N, false, kValeurG, 8.0, 19.9, 8.5,
                  Format(QStringLiteral("%.2f W"), {0.34 * qSoufflage * (L.TemperatureSoufflageHiver_Native() -
                                                                         L.TemperatureInterieureHiver_Native())}),
                  AlignGauche);
    DrawTextBoxCm(doc, 9, G, false, kEtiquetteG, 8.5, kEtiquetteD, 9.0, Msg(QStringLiteral("lb_puissancefrigo")), AlignDroite);
    // The order is the same as for heating, so cooling keeps a minus sign: 150 blown at 16 into a
    // room at 26 gives "-510.00 W".
    DrawTextBoxCm(doc, 10, N, false, kValeurG, 8.5, 19.9, 9.0,
                  Format(QStringLiteral("%.2f W"), {0.34 * qSoufflage * (L.TemperatureSoufflageEte_Native() -
                                                                         L.TemperatureInterieureEte_Native())}),
                  AlignGauche);

    // Frame D: acoustics.
    DrawTextBoxCm(doc, 14, G, true, 1, 9.6, 13, 10.6, Msg(QStringLiteral("lb_donneesacoustiques")), AlignCentre);
    DrawTextBoxCm(doc, 9, G, false, 4.0, 10.7, 7.3, 11.4, Msg(QStringLiteral("lb_coefsabine")), AlignDroite);
    DrawTextBoxCm(doc, 10, N, false, 7.5, 10.7, 13.0, 11.4, Format(QStringLiteral("%.2f"), {L.CoefSabine()}),
                  AlignGauche);
    const TBaseSpectreOctave niveaux = sources.NiveauAcoustiqueAuPointDEcoute(L);
    const TBaseSpectreOctave niveauxA = PondereOctavesA(niveaux);
    // The total is summed from the A-weighted bands, so it belongs to the dB(A) row and not to the
    // dB row.
    const double global = SommeNiveauxDb(niveauxA);
    // A NaN total stands for levels that are not available: one message then replaces the
    // listening point, the table and its rules. The Sabine coefficient above is printed either
    // way.
    if (std::isnan(global)) {
        DrawTextBoxCmItalic(doc, 10, N, true, 1, 12.0, 13, 12.5, Msg(QStringLiteral("lb_donneesAcousticIndisponible")),
                            AlignCentre);
    } else {
        QString ecoute = Msg(QStringLiteral("lb_pointdecoute")) + u' ';
        // Z is counted from mid-height, so half the room's height is added to get the height above
        // the floor: in a room 3 high, a Z of -0.3 gives 1.5 - 0.3 = 1.2. With a Z of exactly 0 or
        // one that is not finite, the height is left out of the text.
        if (L.Oreille().Z != 0 && std::isfinite(L.Oreille().Z))
            ecoute += Format(Msg(QStringLiteral("lb_etaxmdusol")),
                             {std::fabs(L.Hauteur_Native() / 2 + L.Oreille().Z)});
        DrawTextBoxCm(doc, 10, G, false, 1, 12.0, 13, 12.5, ecoute, AlignCentre);
        DrawTextBoxCm(doc, 10, G, false, 1.5, 13.2, 13, 13.7,
                      Etiquette("frmSaisieTerminaux", "lbTitrePressionAcoustique",
                                "Pression acoustique au point d'écoute (Lp)"),
                      AlignGauche);
        const double rangs[][2] = {{13.8, 14.5}, {14.5, 15.2}, {15.2, 15.9}};
        const char* entetes[] = {"f (Hz)", "dB", "dB(A)"};
        for (int r = 0; r < 3; ++r) {
            const double h = rangs[r][0];
            const double b = rangs[r][1];
            DrawTextBoxCm(doc, 8, G, false, 1.5, h, 2.8, b, QString::fromLatin1(entetes[r]), AlignCentre);
            // Bands are numbered from 1, so index 0 of the spectra is not read. Columns are 1 cm
            // wide: band 1 starts at 2.8 and band 8 at 9.8, ending at 10.8 where the total's
            // column begins.
            for (size_t bande = 1; bande <= 8; ++bande) {
                const double x = 2.8 + 1.0 * static_cast<double>(bande - 1);
                const double v = r == 0 ? FrequencesOctaves[bande] : (r == 1 ? niveaux[bande] : niveauxA[bande]);
                DrawTextBoxCm(doc, 8, r == 0 ? G : N, false, x, h, x + 1.0, b, FormatReel(0, v), AlignCentre);
            }
            // The last column holds a heading in the first row and the total in the third; the dB
            // row leaves it empty.
            if (r == 0)
                DrawTextBoxCm(doc, 8, G, false, 10.8, h, 12.7, b, Msg(QStringLiteral("lb_global")), AlignCentre);
            else if (r == 2)
                DrawTextBoxCm(doc, 8, N, false, 10.8, h, 12.7, b, FloatToStrArrondi(0, global), AlignCentre);
        }
        // The rules repeat the table's own figures: 2.8 and 10.8 are the edges of the band
        // columns, and 14.4 lies just above the second row. Moving the table means moving them
        // too.
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 1.5, 14.4, 12.5, 14.4, 1);
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 2.8, 13.7, 2.8, 15.8, 1);
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 10.8, 13.7, 10.8, 15.8, 1);
    }

    // Frame E: dimensions.
    const QString longueur = LibelleUniteLongueur();
    // Drawn before the sizes, as the boxes for height and length overlap the picture and their
    // text must stay on top.
    DrawImageFileCm(doc, SystemeCourant ? JoinPath(SystemeCourant->PathRessource(), QStringLiteral("LocalVide.png")) : QString(),
                    15.3, 10.8, 19.5, 14.8);
    const struct
    {
        double x, h;
        const char* id;
        double v;
    } dims[] = {{14.7, 10.3, "lb_largeur", L.Largeur()},
                {13.8, 12.0, "lb_hauteur", L.Hauteur()},
                {15.0, 14.0, "lb_longueur", L.Longueur()}};
    // Each size takes two lines of 0.5 cm, the label over its value: the height has its label at
    // 12.0 and its figure at 12.5.
    for (const auto& d : dims) {
        DrawTextBoxCm(doc, 9, G, false, d.x, d.h, 19.0, d.h + 0.5, Msg(QString::fromLatin1(d.id)), AlignGauche);
        DrawTextBoxCm(doc, 9, N, false, d.x, d.h + 0.5, 19.0, d.h + 1.0,
                      Format(QStringLiteral("%.2f %s"), {d.v, longueur}), AlignGauche);
    }
    return Ferme(doc);
}

/*
 * Draws a report page of up to five terminal families, one framed block each, from figures of the
 * family's first terminal. LoadPdf opens the document, loads the room into the report's jet model,
 * then calls DessineFamille once per family. Within a block a Ligne cursor carries x, y and the
 * size of the last text from one line to the next, so the drawing order fixes the layout. Supply
 * terminals also get Ak, Vk, throw and Tm, measured before drawing so that their gaps can be
 * narrowed to fit. The sound table stands at fixed offsets from the block's top, independent of
 * the cursor.
 */
#include "reports/TImpressionRapportUnites.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "catalogue/TMatriceDiffuseurReglable.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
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
#include "translation/TTranslation.h"

#include <QFileInfo>

#include <cmath>

namespace {

constexpr QRgb G = PdfCouleur::Gris;
constexpr QRgb N = PdfCouleur::Noir;
constexpr int kTaille = 8;
// The least gap after a value before the next label, so that a short value ("-") never reads as the
// sign of the label after it.
constexpr double kEcartMin = 0.2;

// The same gap narrowed by f (1 as laid out, 0 the least gap).
double AvanceeResserree(double k, double largeur, double f)
{
    // With k = 1.3 and a text 2 cm wide, the advance is 2.6 at f = 1, 2.3 at f = 0.5 and 2.2 at f
    // = 0, where the least gap takes over.
    return largeur + std::max((k - 1) * f * largeur, kEcartMin);
}

// The gaps of a line of jet figures are narrowed, in steps, until the line ends before the frame;
// only then are its texts drawn smaller.
constexpr double kResserrements[] = {1.0, 0.5, 0.0};
const QString kTiret = QStringLiteral("-");

// Reads a unit choice through a pointer to a TSession getter. The length, area and speed helpers
// below pass 1 both as source unit and as default, so without a session source and target are the
// same unit.
int Unite(int (TSession::*getter)() const, int defaut)
{
    return SessionCourante ? (SessionCourante->*getter)() : defaut;
}

double Surface(double m2)
{
    return ConvertSurface(m2, 1, Unite(&TSession::UniteSurface, 1));
}
double Vitesse(double ms)
{
    return ConvertVitesse(ms, 1, Unite(&TSession::UniteVitesse, 1));
}
double Longueur(double m)
{
    return ConvertLongueur(m, 1, Unite(&TSession::UniteLongueur, 1));
}
double PetiteLongueur(double mm)
{
    return ConvertPetiteLongueur(mm, 1, Unite(&TSession::UnitePetiteLongueur, 1));
}

// "label: " in English, "label : " in French; the value follows the trailing space.
QString AvecDeuxPoints(const QString& label)
{
    return Ponctue(label, u':') + u' ';
}

QString Etiquette(const char* id)
{
    return AvecDeuxPoints(Msg(QString::fromLatin1(id)));
}

QString EtiquetteSelection(const char* controle, const char* texteFiche)
{
    return TexteControle(QStringLiteral("frmSelectionEtendue"), QString::fromLatin1(controle),
                         QString::fromUtf8(texteFiche));
}

// Zero counts as a value; NaN, infinities and negatives do not, so the -1 used below as a starting
// value prints as "-".
bool IsValeur(double v)
{
    return std::isfinite(v) && v >= 0;
}

// Texts along one line: x is the left edge of the text last drawn, w its width, h its height.
struct Ligne
{
    PdfDocument& doc;
    double x;
    double y;
    double bas;
    double w = 0;
    double h = 0;

    // One line: a value longer than the room left before the frame is drawn smaller, never wrapped.
    void Texte(const QString& t, QRgb c, int taille = kTaille, bool gras = false)
    {
        // The box is at most 0.45 cm high and never goes below bas. The size actually drawn is
        // kept in w and h, which Avance and the callers' line steps rely on.
        const QRectF r = DrawTextBoxCm(doc, taille, c, gras, x, y, 20, std::min(bas, y + 0.45), t, AlignGauche);
        w = r.width();
        h = r.height();
    }
    // Label at x, its value right after it.
    void Paire(const QString& label, const QString& valeur)
    {
        Texte(label, G);
        x += w;
        Texte(valeur, N);
    }
    // Moves on from the last text only. After Paire, x already stands at the value, so k applies
    // to the value's width and not to the label's.
    void Avance(double k, double f = 1.0) { x += AvanceeResserree(k, w, f); }
};

// numConfig counts from 1, so configuration 1 is item 0 of the matrix. Zero, a number past the end
// or a missing matrix gives nullptr, which callers must test.
const TLigneMatriceDiffuseurReglable* LigneMatrice(int numConfig)
{
    if (!BaseTechCourante || !BaseTechCourante->Matrice || numConfig < 1 ||
        numConfig > BaseTechCourante->Matrice->lignes.Count())
        return nullptr;
    return BaseTechCourante->Matrice->lignes.Items(numConfig - 1);
}

QString MotSensAir(int sens)
{
    switch (sens) {
    case 1:
        return Msg(QStringLiteral("lb_soufflage"));
    case 3:
        return Msg(QStringLiteral("lb_reprise"));
    case 4:
        return Msg(QStringLiteral("lb_transfert"));
    case 5:
        return Msg(QStringLiteral("lb_apport"));
    case 6:
        return Msg(QStringLiteral("lb_rejet"));
    case 8:
        // Direction 8 blows and extracts at once, so it joins both words; codes without a case
        // print "-".
        return Msg(QStringLiteral("lb_soufflage")) + QStringLiteral(" & ") + Msg(QStringLiteral("lb_reprise"));
    default:
        return kTiret;
    }
}

QString MotPose(int pose)
{
    static const char* ids[] = {"lb_pose_mur", "lb_pose_plafond", "lb_pose_conduit", "lb_pose_sol"};
    return pose >= 1 && pose <= 4 ? Msg(QString::fromLatin1(ids[pose - 1])) : kTiret;
}

// Names filters 2 to 6 only. Code 1 gives "-" here, so TexteReglages words it itself as "no".
QString MotFiltre(int filtre)
{
    static const char* ids[] = {"lb_filtre_g2", "lb_filtre_g3", "lb_filtre_gx", "lb_filtre_galf", "lb_filtre_g4"};
    return filtre >= 2 && filtre <= 6 ? Msg(QString::fromLatin1(ids[filtre - 2])) : kTiret;
}

// filtre must be 2 to 6, as it indexes the table unchecked. The rows follow the same order as the
// names in MotFiltre: filter 2 reads row 0, filter 6 row 4. A filter added to one must be added to
// the other.
bool FiltreNeutre(const TBaseDiffuseur& a, int filtre)
{
    const double coef[5][3] = {{a.KFG2_grille, a.KFG2_plafonnier, a.KBG2},
                               {a.KFG3_grille, a.KFG3_plafonnier, a.KBG3},
                               {a.KFGX_grille, a.KFGX_plafonnier, a.KBGX},
                               {a.KFGALF_grille, a.KFGALF_plafonnier, a.KBGALF},
                               {a.KFG4_grille, a.KFG4_plafonnier, a.KBG4}};
    const double* k = coef[filtre - 2];
    return IsZeroEps(k[0] - 1) && IsZeroEps(k[1]) && IsZeroEps(k[2]);
}

// Lists the chosen settings as "label: value" items joined by commas. An item appears only if the
// article offers the option and the stored choice is inside its range, which also keeps the table
// lookups in bounds. With nothing to list the result is empty, and DessineFamille then gives the
// name the full width.
QString TexteReglages(const TBaseDiffuseur& a, const THypotheseCalcul& h)
{
    QStringList items;
    auto item = [&](const QString& label, const QString& valeur) {
        items << AvecDeuxPoints(label) + valeur;
    };
    const double kPdc[] = {a.K_Pdc_Ouv_0, a.K_Pdc_Ouv_25, a.K_Pdc_Ouv_50, a.K_Pdc_Ouv_100};
    static const char* registres[] = {"lb_pas_de_registre", "lb_ouverture_25P", "lb_ouverture_50P", "lb_ouverture_100P"};
    // A register position whose coefficient is below -0.0001 is left out; the small margin lets a
    // zero blurred by rounding through. Position 1 reads the first coefficient and the first
    // label.
    if (a.is_registre_disponible && h.pregistre >= 1 && h.pregistre <= 4 && kPdc[h.pregistre - 1] > -0.0001)
        item(EtiquetteSelection("lbRegistre", "Registre"), Msg(QString::fromLatin1(registres[h.pregistre - 1])));
    static const char* angles[] = {"lb_autre_angle_none", "lb_autre_angle_45", "lb_autre_angle_60"};
    if (a.is_correction_autre_angle && h.pautreAngle >= 1 && h.pautreAngle <= 3)
        item(EtiquetteSelection("lbCorrectionAngle", "Correction angle"),
             Msg(QString::fromLatin1(angles[h.pautreAngle - 1])));
    // Shown only where there is a choice: an article that must blow vertically has nothing to set.
    if (a.can_jet_vertical && !a.must_jet_vertical)
        item(EtiquetteSelection("lbJetVertical", "Utilisation en jet vertical"),
             Msg(h.pIsJetVertical ? QStringLiteral("lb_oui") : QStringLiteral("lb_non")));
    // The test for 1 has to come before FiltreNeutre, which would otherwise read row -1. A filter
    // whose coefficients change nothing is not listed.
    if (a.is_filtre_disponible && h.pfiltre >= 1 && h.pfiltre <= 6 && (h.pfiltre == 1 || !FiltreNeutre(a, h.pfiltre)))
        item(EtiquetteSelection("lbFiltre", "Filtre"), h.pfiltre == 1 ? Msg(QStringLiteral("lb_non")) : MotFiltre(h.pfiltre));
    static const char* deflexions[] = {"0°", "22°", "45°"};
    // This choice counts from 0 and indexes its table directly, unlike the two horizontal ones
    // below, which count from 1.
    if (a.is_deflexion_ailettes_verticales && h.pDeflexionAilettesVert >= 0 && h.pDeflexionAilettesVert <= 2)
        item(EtiquetteSelection("lbDeflection", "Déflexion aillettes vert."),
             QString::fromUtf8(deflexions[h.pDeflexionAilettesVert]));
    // The horizontal deflections matter only to terminals that supply air, alone (1) or combined
    // with extract (8).
    const bool soufflage = h.psens_air == 1 || h.psens_air == 8;
    static const char* chutesFixes[] = {"0°", "15°", "2x15°"};
    if (a.is_deflexion_horizontale_fixe && soufflage && h.pDeflexionHFixe >= 1 && h.pDeflexionHFixe <= 3)
        item(EtiquetteSelection("lbChuteFixe", "Correction chute fixe (ailettes horizontales)"),
             QString::fromUtf8(chutesFixes[h.pDeflexionHFixe - 1]));
    static const char* chutesReglables[] = {"0°", "20°"};
    if (a.is_deflexion_horizontale_reglable && soufflage && h.pDeflexionHReglable >= 1 && h.pDeflexionHReglable <= 2)
        item(EtiquetteSelection("lbChuteReglable", "Correction chute reglable (ailettes horizontales)"),
             QString::fromUtf8(chutesReglables[h.pDeflexionHReglable - 1]));
    // The article has one pair of limits for both nozzle angles. Limits are included, and an angle
    // outside them is not printed.
    auto dansPlage = [&](int angle) { return angle >= a.OrientableAngleMinDeg && angle <= a.OrientableAngleMaxDeg; };
    if (a.IsOrientable && dansPlage(h.pAngleBuseVerticalDeg))
        items << AvecDeuxPoints(EtiquetteSelection("lbAngleBuseVerticalDeg", "Angle Buse Vertical (°)")) +
                     QString::number(h.pAngleBuseVerticalDeg);
    if (a.IsOrientable && dansPlage(h.pAngleBuseHorizontalDeg))
        items << AvecDeuxPoints(EtiquetteSelection("lbAngleBuseHorizontalDeg", "Angle Buse Horizontal (°)")) +
                     QString::number(h.pAngleBuseHorizontalDeg);
    return items.join(QStringLiteral(", "));
}

} // namespace

// The list holds plain pointers that are read again in LoadPdf, so the families must outlive this
// piece.
TImpressionRapportUnites::TImpressionRapportUnites(const QString& pDossier, int pNumPage,
                                                   QList<const TFamilleUnique*> pListeFamilles)
    : TPieceRapport(NomFichierPiece(pDossier, QStringLiteral("~tempUnites_%d_%s"), {pNumPage})), FNumPage(pNumPage),
      FListeFamilles(std::move(pListeFamilles))
{
}

// Draws label, value, label, value on one line. xd is moved along and ends at the left edge of the
// last value, and the returned box is that value's, so a caller that passes its cursor can store
// the width and go on with Avance. The step after the first value must match the one measured in
// finLigne.
QRectF TImpressionRapportUnites::AddLtTM(PdfDocument& doc, double& xd, double& yd, double& xf, double& yf,
                                         int vFontSize, const QString& TitreLt, const QString& ValueLt,
                                         const QString& TitreTm, const QString& ValueTm, double pResserrement)
{
    QRectF r = DrawTextBoxCm(doc, vFontSize, G, false, xd, yd, xf, yf, AvecDeuxPoints(TitreLt), AlignGauche);
    xd += r.width();
    r = DrawTextBoxCm(doc, vFontSize, N, false, xd, yd, xf, yf, ValueLt, AlignGauche);
    xd += AvanceeResserree(1.3, r.width(), pResserrement);
    r = DrawTextBoxCm(doc, vFontSize, G, false, xd, yd, xf, yf, AvecDeuxPoints(TitreTm), AlignGauche);
    xd += r.width();
    return DrawTextBoxCm(doc, vFontSize, N, false, xd, yd, xf, yf, ValueTm, AlignGauche);
}

// Shares the layout of AddLtTM, so both pairs of a jet line narrow by the same rule.
QRectF TImpressionRapportUnites::AddAkVk(PdfDocument& doc, double& xd, double& yd, double& xf, double& yf,
                                         int vFontSize, const QString& TitreAk, const QString& ValueAk,
                                         const QString& TitreVk, const QString& ValueVk, double pResserrement)
{
    return AddLtTM(doc, xd, yd, xf, yf, vFontSize, TitreAk, ValueAk, TitreVk, ValueVk, pResserrement);
}

bool TImpressionRapportUnites::LoadPdf(TLocal& pLocal, bool pModeSelectionRapide)
{
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    NouvellePage(doc, FNumPage, FListeFamilles.size() != 5);
    TProjet* projet = pLocal.Pere() ? pLocal.Pere()->Pere() : ProjetCourant;
    // Must come before the blocks: DessineFamille asks the sources for jet counts and throws of
    // whichever room was loaded last.
    SourcesRapport().ChargeModele(projet, pLocal);
    // The index fixes the place on the page, so a null family leaves its block blank instead of
    // moving the next ones up. Families after the fifth are not drawn.
    for (int k = 0; k < FListeFamilles.size() && k < 5; ++k)
        if (FListeFamilles.at(k))
            DessineFamille(doc, pLocal, *FListeFamilles.at(k), k, pModeSelectionRapide);
    return Ferme(doc);
}

void TImpressionRapportUnites::DessineFamille(PdfDocument& doc, TLocal& pLocal, const TFamilleUnique& pFamille, int k,
                                              bool pModeSelectionRapide)
{
    const double W = LargeurPageCm;
    // Blocks are 4.85 cm apart and 4.7 high, leaving 0.15 between frames: the first starts at 2.9,
    // the fifth at 2.9 + 4 x 4.85 = 22.3 and ends at 27.0.
    const double T = 2.9 + 4.85 * k;
    const double C = T + 0.5;
    ISourcesRapport& sources = SourcesRapport();

    DrawStrokedRectangleCm(doc, PdfCouleur::GrisClair, 1, T, W - 1, T + 4.7, 0.5);
    DrawFilledShapeBCm(doc, PdfCouleur::Accent, PdfCouleur::Accent, 1, T, 20, T + 0.5, 1);
    DrawTextBoxCm(doc, 12, PdfCouleur::Blanc, true, 1, T, 5.4, T + 0.5, Etiquette("lb_reperes"), AlignDroite);

    // The first terminal of the family stands for all of them, as they are identical. If the list
    // is empty or the number is not in the room, only the frame and its title bar remain.
    TUnite* R = pFamille.ListeNumUnite().isEmpty() ? nullptr : pLocal.GetUniteWithNumUnite(pFamille.ListeNumUnite().first());
    if (!R)
        return;
    // The jet model is addressed by place in the room's list and not by terminal number.
    const int indexR = pLocal.ListeUnites().IndexOf(R);

    // Marks: at most 22 circles, then "...".
    double x = 5.6;
    for (int n : sources.GetReperesUnitesIdentiques(pLocal, R->NumUnite())) {
        const double x2 = x + 0.5;
        // Tested before drawing, so the dots take the place of the first circle that does not fit.
        // If the page is 21 cm wide the limit is 19.5: the 22nd circle ends at 19.33, and the 23rd
        // would end at 19.96.
        if (x2 > W - 1 - 0.5) {
            DrawTextBoxCm(doc, 10, N, true, x, T, x2, T + 0.5, QStringLiteral("..."), AlignCentre);
            break;
        }
        DrawFilledShapeACm(doc, N, N, x, T, x2, T + 0.5, 1);
        DrawTextBoxCm(doc, 10, PdfCouleur::Blanc, false, x, T + 0.05, x2, T + 0.5, Format(QStringLiteral("%d"), {n}),
                      AlignCentre);
        x += 0.63;
    }

    if (!R->Photo().isEmpty() && SystemeCourant)
        DrawImageFileCm(doc, FichierDansDossier(SystemeCourant->PathImageCatalogueQuilmo(), R->Photo()), 1.8, C, 4.2, C + 2.52);

    const THypotheseCalcul& hyp = R->Hypotheses();
    const TBaseTerminalLigne* P = R->TerminalLigne();
    // ind may be null even when P is not, and P is never null when ind is set. The pressure drop
    // below relies on the latter.
    const TBaseTerminalLigneIndicateurs* ind = P ? P->indicateurs.get() : nullptr;
    // A family gone from the catalogue keeps what the project holds; figures of the catalogue print "-".
    const auto* A = BaseTechCourante ? dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(R->IdFam()))
                                     : nullptr;
    // Same bottom as the photo; the cursor's text boxes are cut off there.
    const double bas = C + 2.52;
    Ligne l{doc, 5.1, C, bas};

    // The name stays left of the settings text when there is one; a long name wraps onto a second line
    // (the block's four text lines below still hold above the sound power table) rather than shrink.
    const QString reglages = A ? TexteReglages(*A, R->Hypotheses()) : QString();
    {
        // The same name as the positions page and every other page gives the family.
        const QString nom = GetLibelleFamille(A ? A->id_fam : R->IdFam());
        const QRectF r = DrawTextBoxCm(doc, 14, PdfCouleur::Accent, true, 5.1, C, reglages.isEmpty() ? 20 : 12.9,
                                       C + 1.2, nom, AlignGauche);
        // Moves by the height really drawn, so a name on two lines pushes all the text below it
        // down.
        l.y += r.height();
    }

    // Flows are held in the native unit, which also serves as the display unit when there is no
    // session.
    const int uDebit = Unite(&TSession::UniteDebit, UNITE_DEBIT_NATIVE);
    l.x = 5.1;
    l.Paire(Etiquette("lb_debit"), MotSensAir(hyp.psens_air) + QStringLiteral(" = ") +
                                       FormatReel(DecimalesDebit(uDebit), ConvertDebit(hyp.pDebit, UNITE_DEBIT_NATIVE, uDebit)) +
                                       u' ' + LibelleUniteDebit());
    l.y += l.h;

    l.x = 5.1;
    l.Paire(Etiquette("lb_pose"), MotPose(hyp.ppose));
    // Filter code 1 means none and adds nothing here, though the settings text may still list it.
    if (hyp.pfiltre >= 2 && hyp.pfiltre <= 6) {
        l.Avance(1.3);
        l.Paire(Etiquette("lb_filtre"), MotFiltre(hyp.pfiltre));
    }
    l.y += l.h;

    auto taille = [&](int mm) {
        if (mm < 0)
            return kTiret;
        return FormatFixed(PetiteLongueur(mm), 0) + u' ' + LibelleUnitePetiteLongueur();
    };
    l.x = 5.1;
    // Three cases. Without adjustable slots, a diameter under 1 mm means a rectangular terminal
    // printed as L and H, and a larger one a round terminal. With adjustable slots, the height
    // comes from HExt_mm, because H_mm then holds the number of slots.
    if (P && R->NombreFentesReglables() < 1 && P->D_mm < 1) {
        l.Paire(Etiquette("lb_L"), taille(P->L_mm));
        l.Avance(1.2);
        l.Paire(Etiquette("lb_H"), taille(P->H_mm));
    } else if (P && R->NombreFentesReglables() < 1) {
        l.Paire(Etiquette("lb_diametre"), taille(P->D_mm));
    } else if (P) {
        l.Paire(Etiquette("lb_L"), taille(P->L_mm));
        l.Avance(1.2);
        l.Paire(Etiquette("lb_H"), taille(P->HExt_mm));
        l.Avance(1.2);
        l.Paire(Etiquette("lb_nbfentes"), P->H_mm >= 0 ? Format(QStringLiteral("%d"), {P->H_mm}) : kTiret);
    }
    // Without a terminal line nothing was drawn above, and the step uses the previous line's
    // height, so the lines below keep their place.
    l.y += l.h;

    // Sound power and pressure drop.
    const bool acoustique = A && A->can_calcul_acoustic_in_QM3D;
    const TBaseSpectreOctave spectre = R->SpectreBandeDOctave();
    const TBaseSpectreOctave spectreA = PondereOctavesA(spectre);
    // The global level is summed from the weighted bands. It is used again for the NR figure and
    // for the last cell of the table.
    const double lwa = SommeNiveauxDb(spectreA);
    l.x = 5.1;
    l.Paire(Etiquette("lb_Lw"), acoustique && !std::isnan(lwa) ? FloatToStrArrondi(0, lwa) + QStringLiteral(" dB(A)")
                                                                : QStringLiteral("- "));
    l.Avance(1.2);
    // NR is estimated as the global dB(A) level less 5, and not below 0: 38 dB(A) gives NR 33, 3
    // dB(A) gives NR 0.
    l.Texte(acoustique && !std::isnan(lwa) ? QStringLiteral("NR ") + FloatToStrArrondi(0, std::max(0.0, lwa - 5))
                                           : QStringLiteral("NR - "),
            N);
    l.Avance(1.5);
    const int uPression = Unite(&TSession::UnitePression, 1);
    const int decPression = DecimalesPression(uPression);
    auto pression = [&](double pa) { return FormatFixed(ConvertPression(pa, 1, uPression), decPression); };
    QString pdc = kTiret;
    if (A && ind) {
        // A combined terminal has two pressure drops, printed as supply/extract when the extract
        // figures exist.
        if (A->IsCombined && P->indicateursReprise)
            pdc = pression(ind->pdc) + u'/' + pression(P->indicateursReprise->pdc) + u' ' + LibelleUnitePression();
        else
            pdc = pression(ind->pdc) + u' ' + LibelleUnitePression();
    }
    l.Paire(Etiquette("lb_pdc"), pdc);

    // Rewritten by each textesLt call, even one made only to measure, and printed at the end of
    // the block beside the sound table or its replacement text.
    QString legende;
    // The throw and Tm values of a pair, and the legend they call for.
    auto textesLt = [&](double ltHiver, double ltEte, double ak_m2, QString& valeurLt, QString& valeurTm) {
        valeurLt = kTiret;
        valeurTm = kTiret;
        legende.clear();
        // Both seasons are needed, else throw and Tm print "-". Throws that agree to the tolerance
        // of IsZeroMilli give one figure and no legend. Otherwise winter comes first: 2.5 m and
        // 3.1 m give "2.50/3.10" when shown in metres, and Tm and the legend follow the same
        // order.
        if (IsValeur(ltHiver) && IsValeur(ltEte)) {
            const double tmH = A ? TemperatureRatioTM(ltHiver, ak_m2, hyp.pVT, *A) : NAN;
            const double tmE = A ? TemperatureRatioTM(ltEte, ak_m2, hyp.pVT, *A) : NAN;
            auto tm = [](double v) { return std::isfinite(v) ? FormatFixed(v, 2) : kTiret; };
            if (IsZeroMilli(ltHiver - ltEte)) {
                valeurLt = Format(QStringLiteral("%.2f %s"), {Longueur(ltHiver), LibelleUniteLongueur()});
                valeurTm = tm(tmH);
            } else {
                valeurLt = Format(QStringLiteral("%.2f/%.2f %s"), {Longueur(ltHiver), Longueur(ltEte), LibelleUniteLongueur()});
                valeurTm = tm(tmH) + u'/' + tm(tmE);
                legende = Format(QStringLiteral("(%s / %s)"), {Msg(QStringLiteral("lb_hiver")), Msg(QStringLiteral("lb_ete"))});
            }
        }
    };
    auto paireLt = [&](const QString& suffixe, double ltHiver, double ltEte, double ak_m2, double f) {
        QString valeurLt, valeurTm;
        textesLt(ltHiver, ltEte, ak_m2, valeurLt, valeurTm);
        double xf = 20;
        double yf = std::min(bas, l.y + 0.45);
        // l.x is passed by reference and comes back at the Tm value; storing that value's width
        // keeps the cursor consistent.
        const QRectF r = AddLtTM(doc, l.x, l.y, xf, yf, kTaille, QStringLiteral("Lt") + suffixe, valeurLt,
                                 Msg(QStringLiteral("lb_tm")), valeurTm, f);
        l.w = r.width();
        l.h = r.height();
    };
    // Throw of jet j (0-based) from the room's own jet model, NaN when the model lacks that jet.
    const int nbJets = indexR >= 0 ? sources.NombreJets(indexR) : -1;
    auto ltModele = [&](int j, int saison) {
        // With no model nbJets is -1, so every jet index fails the test and gives NaN, which
        // prints as "-".
        return j < nbJets ? sources.LtModele(indexR, j, saison) : std::numeric_limits<double>::quiet_NaN();
    };

    // Where a line of jet figures ends with its gaps narrowed by f, and the least narrowing that fits.
    const double xPdc = l.x;
    const double wPdc = l.w;
    // For a pressure drop text 1.2 cm wide the figures start 2.4 cm after its left edge at f = 1,
    // 1.8 at 0.5 and 1.4 at 0.
    auto xsDe = [&](double f) { return xPdc + AvanceeResserree(2.0, wPdc, f); };
    // Adds up the widths of labels, values and gaps in the order AddAkVk, Avance and paireLt draw
    // them. Texts, text size and the factors 2.0 and 1.3 must stay the same on both sides, or a
    // line judged to fit could run past the frame. No gap follows the last value.
    auto finLigne = [&](double f, const QString& suffixe, const QString& vAk, const QString& vVk, double ltHiver,
                        double ltEte, double ak_m2) {
        auto L = [&](const QString& t) { return LargeurTexteCm(doc, kTaille, false, t); };
        QString vLt, vTm;
        textesLt(ltHiver, ltEte, ak_m2, vLt, vTm);
        return xsDe(f) + L(AvecDeuxPoints(Msg(QStringLiteral("lb_Ak")) + suffixe)) + AvanceeResserree(1.3, L(vAk), f) +
               L(AvecDeuxPoints(Msg(QStringLiteral("lb_Vk")) + suffixe)) + AvanceeResserree(1.3, L(vVk), f) +
               L(AvecDeuxPoints(QStringLiteral("Lt") + suffixe)) + AvanceeResserree(1.3, L(vLt), f) +
               L(AvecDeuxPoints(Msg(QStringLiteral("lb_tm")))) + L(vTm);
    };

    if (hyp.psens_air == 1 || hyp.psens_air == 8) {
        // Adjustable and fixed slots both go to the branch that prints one line per slot group.
        const bool fentes = R->NombreFentesReglables() > 0 || (A && A->is_diffuseur_fentes_fixes);
        if (!fentes) {
            double ltH = A && ind ? ind->lt : NAN;
            double ltE = ltH;
            // the model's throw of a terminal the catalogue no longer knows means nothing
            if (nbJets == 1 && !pModeSelectionRapide && A) {
                ltH = ltModele(0, 2);
                ltE = ltModele(0, 1);
            }
            const double ak = A && ind ? ind->Ak : NAN;
            double f = 1.0;
            // Ak and Vk are printed only with a known throw. Otherwise f stays 1 and "Lt: -"
            // follows the pressure drop directly.
            if (IsValeur(ltH) && IsValeur(ltE)) {
                const QString vAk =
                    std::isfinite(ak) ? Format(QStringLiteral("%.4f %s"), {Surface(ak), LibelleUniteSurface()}) : kTiret;
                const QString vVk =
                    ind ? Format(QStringLiteral("%.1f %s"), {Vitesse(ind->vk), LibelleUniteVitesse()}) : kTiret;
                // Steps run from widest to tightest, so the first that fits is the least
                // narrowing. If none fits, f stays 0 and the text boxes shrink the text.
                f = 0.0;
                for (double essai : kResserrements)
                    if (finLigne(essai, QString(), vAk, vVk, ltH, ltE, ak) <= W - 1) {
                        f = essai;
                        break;
                    }
                l.x = xsDe(f);
                double xf = 20;
                double yf = std::min(bas, l.y + 0.45);
                const QRectF r = AddAkVk(doc, l.x, l.y, xf, yf, kTaille, Msg(QStringLiteral("lb_Ak")), vAk,
                                         Msg(QStringLiteral("lb_Vk")), vVk, f);
                l.w = r.width();
            }
            l.Avance(1.3, f);
            paireLt(QString(), ltH, ltE, ak, f);
        } else {
            const TLigneMatriceDiffuseurReglable* M = LigneMatrice(R->NumConfigFentesReglables());
            // The slot drawing goes right under the photo, from C + 2.52, and is skipped when the
            // matrix names no file or the file is not there.
            if (M && SystemeCourant) {
                const QString schema = FichierDansDossier(SystemeCourant->PathImageFicheDim(), M->nom_schema);
                if (!M->nom_schema.isEmpty() && QFileInfo::exists(schema))
                    DrawImageFileCm(doc, schema, 1.8, C + 2.52, 4.2, C + 4.2);
            }
            // Without a setting the slot groups cannot be read: one line of "-".
            const int groupes = M ? std::min(3, M->config_count) : 1;
            // One printed line per slot group. The texts are prepared first, because the common
            // narrowing can be chosen only once all the lines are known.
            struct Groupe
            {
                QString s, vAk, vVk;
                double ltH, ltE, pAk;
            };
            QList<Groupe> lignes;
            for (int i = 1; i <= groupes; ++i) {
                // Groups count from 1 in config as in GetLtAkVkDeLigne, whereas the model's jets
                // count from 0: group i is jet i - 1.
                const QString s = M ? M->config[static_cast<size_t>(i)].lettre : QString();
                double pAk = NAN, vk = NAN, lt = NAN;
                if (M && ind && A) {
                    // Ak and throw start at -1, so a throw left unset is refused by IsValeur and
                    // prints "-".
                    double ak = -1, v = 0, t = -1;
                    GetLtAkVkDeLigne(P, i, ak, v, t);
                    pAk = DimensionMmVersMetres(A->IsCombined, ak, hyp.pLongueur_mm);
                    vk = v;
                    lt = t;
                }
                double ltH = lt;
                double ltE = lt;
                // Once the room has a model its answer stands: a group without a matching jet
                // prints "-" and does not fall back to the catalogue throw.
                if (!pModeSelectionRapide && nbJets >= 0 && A) {
                    ltH = ltModele(i - 1, 2);
                    ltE = ltModele(i - 1, 1);
                }
                // Vk is shown only together with a known Ak.
                const bool akConnu = std::isfinite(pAk) && pAk >= 0;
                lignes.append({s,
                               akConnu ? Format(QStringLiteral("%.4f %s"), {Surface(pAk), LibelleUniteSurface()}) : kTiret,
                               akConnu && std::isfinite(vk)
                                   ? Format(QStringLiteral("%.1f %s"), {Vitesse(vk), LibelleUniteVitesse()})
                                   : kTiret,
                               ltH, ltE, pAk});
            }
            // one narrowing for all groups, so that their lines start from the same x
            double f = 0.0;
            // A step is accepted only if every group's line fits, so the longest line decides for
            // all. As in the single-line case, f stays 0 when none does.
            for (double essai : kResserrements) {
                bool tient = true;
                for (const Groupe& g : lignes)
                    tient = tient && finLigne(essai, g.s, g.vAk, g.vVk, g.ltH, g.ltE, g.pAk) <= W - 1;
                if (tient) {
                    f = essai;
                    break;
                }
            }
            // The first group shares the line of sound power and pressure drop, since l.y has not
            // moved since then; each later group goes one text height lower.
            for (const Groupe& g : lignes) {
                l.x = xsDe(f);
                double xf = 20;
                double yf = std::min(bas, l.y + 0.45);
                const QRectF r = AddAkVk(doc, l.x, l.y, xf, yf, kTaille, Msg(QStringLiteral("lb_Ak")) + g.s, g.vAk,
                                         Msg(QStringLiteral("lb_Vk")) + g.s, g.vVk, f);
                l.w = r.width();
                l.Avance(1.3, f);
                paireLt(g.s, g.ltH, g.ltE, g.pAk, f);
                l.y += l.h;
            }
        }
    }

    // Octave-band sound power.
    if (acoustique) {
        DrawTextBoxCm(doc, 7, N, false, 5.1, T + 3.1, 20, T + 3.45, Msg(QStringLiteral("lb_niveaupuissance")), AlignGauche);
        // Rows on the grid of the table's lines: header above T + 3.8, the two levels below.
        for (int rang = 0; rang < 3; ++rang) {
            static const char* entetes[] = {"f (Hz)", "dB", "dB(A)"};
            // Rows start at T + 3.43, T + 3.82 and T + 4.21, and the last ends at T + 4.59, just
            // inside the frame that closes at T + 4.7.
            const double y = T + 3.43 + 0.39 * rang;
            DrawTextBoxCm(doc, 8, G, false, 5.1, y, 6.2, y + 0.38, QString::fromLatin1(entetes[rang]), AlignCentre);
            for (size_t b = 1; b <= 8; ++b) {
                // Bands are numbered 1 to 8 in the spectra. Band 1 starts at 6.2 and band 8 at
                // 13.9, ending at 15.0 where the global column begins.
                const double xb = 6.2 + 1.1 * static_cast<double>(b - 1);
                const double v = rang == 0 ? FrequencesOctaves[b] : (rang == 1 ? spectre[b] : spectreA[b]);
                DrawTextBoxCm(doc, 8, rang == 0 ? G : N, false, xb, y, xb + 1.1, y + 0.38, FormatReel(0, v), AlignCentre);
            }
            if (rang == 0)
                DrawTextBoxCm(doc, 8, G, false, 15.0, y, 17.1, y + 0.38, Msg(QStringLiteral("lb_global")), AlignCentre);
            // The global level is given only in the dB(A) row; the legend shares that row at the
            // right edge, clear of the table.
            if (rang == 2) {
                DrawTextBoxCm(doc, 8, N, false, 15.0, y, 17.1, y + 0.38, FloatToStrArrondi(0, lwa), AlignCentre);
                DrawTextBoxCm(doc, 8, G, false, W - 1 - 3.5, y, W - 1.5, y + 0.38, legende, AlignDroite);
            }
        }
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 6.35, T + 3.45, 6.35, T + 4.6, 1);
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 15.0, T + 3.45, 15.0, T + 4.6, 1);
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 5.1, T + 3.8, 17.2, T + 3.8, 1);
    } else {
        DrawTextBoxCmItalic(doc, 7, N, true, 5.1, T + 3.1, 20, T + 3.6, Msg(QStringLiteral("lb_niveauAcousticIndisponible")),
                            AlignGauche);
        // Without the table the legend moves up beside the notice, so the seasons of a double
        // throw stay explained.
        DrawTextBoxCm(doc, 8, G, false, W - 1 - 3.5, T + 3.1, W - 1.5, T + 3.7, legende, AlignDroite);
    }

    {
        // Starts at 13, just right of the 12.9 limit set for the name. The settings are escaped
        // because the text is read as HTML, where a "<" or "&" in a translated label would be
        // taken as markup.
        if (!reglages.isEmpty())
            DrawHtmlTextBoxCm(doc,
                              QStringLiteral("<b><font size=\"7\" color=\"gcBlack\">") +
                                  AvecDeuxPoints(Msg(QStringLiteral("lb_reglagesdiffuseur"))) +
                                  QStringLiteral("</font></b><font size=\"7\" color=\"gcBlack\">") +
                                  reglages.toHtmlEscaped() + QStringLiteral("</font>"),
                              AlignGauche, 13, C + 0.1, W - 1, C + 1.89);
    }
}

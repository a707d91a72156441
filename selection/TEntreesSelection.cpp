/*
 * Holds the input fields of a selection: it fills the combos for an article, shows the hypotheses
 * in them, decides which rows appear and writes the user's choices back. Init settles mounting and
 * air direction, refills the lists, then AfficheDepuisHypotheses places the choices and ends with
 * Actualise for rows and captions. Lit goes the other way, from the fields to FHypotheses;
 * Actualise must be called again for the rows to follow. A choice is a position in its list, so
 * the lists have to be filled first. Edits keep native values and convert them for their text.
 */
#include "selection/TEntreesSelection.h"

#include "catalogue/TBaseDiffuseur.h"
#include "editing/BornesSaisie.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/u_global.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "platform/NumberFormat.h"
#include "selection/TRepartition.h"
#include "shell/NumberEdit.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace MessagesTraduits;

// Message ids are empty until the translation is loaded (tests, start-up): the id's own text stands in.
QString Msg(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

QString Oui() { return Msg(lb_oui, "lb_oui"); }
QString Non() { return Msg(lb_non, "lb_non"); }

// An unknown code gives an empty text, on which Actualise keeps the direction caption it had.
QString TexteSensAir(int code)
{
    switch (code) {
    case 1: return Msg(lb_soufflage, "lb_soufflage");
    case 3: return Msg(lb_reprise, "lb_reprise");
    case 4: return Msg(lb_transfert, "lb_transfert");
    case 5: return Msg(lb_apport, "lb_apport");
    case 6: return Msg(lb_rejet, "lb_rejet");
    case 8: return Msg(lb_reprise_et_soufflage, "lb_reprise_et_soufflage");
    default: return QString();
    }
}

QString TextePose(int code)
{
    switch (code) {
    case 1: return Msg(lb_pose_mur, "lb_pose_mur");
    case 2: return Msg(lb_pose_plafond, "lb_pose_plafond");
    case 3: return Msg(lb_pose_conduit, "lb_pose_conduit");
    case 4: return Msg(lb_pose_sol, "lb_pose_sol");
    default: return QString();
    }
}

// The order matters: RemplitCombos chooses the first entry and SelectionneParIndex falls back on
// it. Code 2 therefore offers 3 before 1.
QList<int> SensPossibles(int sens_air_possible)
{
    switch (sens_air_possible) {
    case 1: return {1};
    case 2: return {3, 1};
    case 3: return {3};
    case 4: return {4};
    case 5: return {5};
    case 6: return {6};
    case 7: return {5, 6};
    case 8: return {8};
    default: return {};
    }
}

// Codes 5 and 6 offer the same two mountings and differ only in the one that comes first, which
// DeriveposeEtSens also takes when the selection leaves the mounting open.
QList<int> PosesPossibles(int pose_possible)
{
    switch (pose_possible) {
    case 1: return {1};
    case 2: return {2};
    case 3: return {3};
    case 4: return {4};
    case 5: return {1, 2};
    case 6: return {2, 1};
    default: return {};
    }
}

bool SoufflageOuMixte(int sens) { return sens == 1 || sens == 8; }

bool ValeursEgales(const QVariant& a, const QVariant& b)
{
    // An invalid value matches nothing, not even another invalid one.
    if (!a.isValid() || !b.isValid())
        return false;
    // A bool equals a number only when that number is exactly its 0 or 1: true matches 1 but not
    // 22, although 22 also converts to true.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool() && (a.typeId() == b.typeId() || a.toInt() == b.toInt());
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // Other values are compared as numbers, so an int 35 matches a double 35.0; a text that is not
    // a number matches nothing.
    return okA && okB && x == y;
}

// Native value of an edit in its display unit, and back.
double VersAffichage(EditEntree e, double v, const UnitesSelection& u)
{
    // Code 1 is the native unit of small lengths and speeds. The tolerance has no unit and passes
    // through unchanged, here as in VersNatif.
    switch (e) {
    case EditEntree::edDebit: return ConvertDebit(v, UNITE_DEBIT_NATIVE, u.debit);
    case EditEntree::edLongueur: return ConvertPetiteLongueur(v, 1, u.petiteLongueur);
    case EditEntree::edVt: return ConvertVitesse(v, 1, u.vitesse);
    case EditEntree::edTolerance: return v;
    }
    return v;
}

double VersNatif(EditEntree e, double v, const UnitesSelection& u)
{
    switch (e) {
    case EditEntree::edDebit: return ConvertDebit(v, u.debit, UNITE_DEBIT_NATIVE);
    case EditEntree::edLongueur: return ConvertPetiteLongueur(v, u.petiteLongueur, 1);
    case EditEntree::edVt: return ConvertVitesse(v, u.vitesse, 1);
    case EditEntree::edTolerance: return v;
    }
    return v;
}

QString Fixe(double v, int decimales)
{
    return FormatFixed(v, decimales);
}

// Rows are listed by position; the combos they hold, for the ones that have one.
constexpr const char* kNomsLignes[NB_LIGNES_ENTREE] = {
    "lyDebit", "lyVk2ms", "lyContrainteAcoustique", "lyLongueur", "lyEffetParoi", "lyNr", "lySensAir",
    "lyDeflection", "lyTolerance", "lyVt", "lyChuteFixe", "lyJetVertical", "lyChuteReglable",
    "lyEcartTemperature", "lyRegistre", "lyPose", "lyFiltre", "lyCorrectionAngle", "lyAngleBuseVerticalDeg",
    "lyAngleBuseHorizontalDeg", "lyGamme",
};
// Must follow the order of ComboEntree, since NomCombo indexes the table by the enum's value; the
// two other tables are tied to their enums in the same way. A forgotten name would shift those
// after it and leave a null pointer at the end.
constexpr const char* kNomsCombos[NB_COMBOS_ENTREE] = {
    "cbGamme", "cbDeflexion", "cbVk2ms", "cbEffetParoi", "cbRegistre", "cbCorrectionAngle", "cbChuteFixe",
    "cbChuteReglable", "cbContrainteAcoustique", "cbFiltre", "cbNr", "cbJetVertical", "cbEcartTemperature",
    "cbPose", "cbSensAir", "cbAngleBuseVerticalDeg", "cbAngleBuseHorizontalDeg",
};
constexpr const char* kNomsEdits[NB_EDITS_ENTREE] = {"edDebit", "edLongueur", "edTolerance", "edVt"};

// A damaged article could ask for millions of nozzle angles: more than a full turn is not offered.
constexpr int kAnglesMax = 361;

} // namespace

QString NomCombo(ComboEntree c) { return QString::fromLatin1(kNomsCombos[static_cast<int>(c)]); }
QString NomEdit(EditEntree e) { return QString::fromLatin1(kNomsEdits[static_cast<int>(e)]); }
QString NomLigne(LigneEntree l) { return QString::fromLatin1(kNomsLignes[static_cast<int>(l)]); }

UnitesSelection UnitesSelection::DeLaSession()
{
    UnitesSelection u;
    // Without a session the units keep the defaults of UnitesSelection.
    if (SessionCourante) {
        u.debit = SessionCourante->UniteDebit();
        u.petiteLongueur = SessionCourante->UnitePetiteLongueur();
        u.longueur = SessionCourante->UniteLongueur();
        u.vitesse = SessionCourante->UniteVitesse();
        u.surface = SessionCourante->UniteSurface();
        u.pression = SessionCourante->UnitePression();
        u.temperature = SessionCourante->UniteTemperature();
    }
    return u;
}

int DecimalesPetiteLongueur(int pUnite)
{
    return pUnite == 2 ? 2 : 0;
}

ContexteEntrees ContexteEntrees::Courant(bool pModification)
{
    ContexteEntrees c;
    c.unites = UnitesSelection::DeLaSession();
    c.debloquerVkInf2ms = SessionCourante && SessionCourante->DebloquerVkInf2ms();
    c.modeSelectionRapide = ModeSelectionRapide;
    c.modification = pModification;
    if (LocalCourant) {
        // Set together with the room's figures: AfficheDepuisHypotheses and Lit test it before
        // they use them. The two flows also have their own flag, as the room may be unable to give
        // one.
        c.avecLocal = true;
        c.vtLocal = LocalCourant->Vt_Native();
        c.soufflageDisponible = LocalCourant->GetDebitSoufflageDisponible(c.debitSoufflageDisponible);
        c.repriseDisponible = LocalCourant->GetDebitRepriseDisponible(c.debitRepriseDisponible);
    }
    return c;
}

void ContexteEntrees::GardePoseEtSens(int pPose, int pSensAir)
{
    // Makes Init take this mounting and direction instead of deriving them, and open the fields
    // without the selection's usage.
    gardePoseEtSens = true;
    poseGardee = pPose;
    sensAirGarde = pSensAir;
}

// Turns the position and usage asked for in the selection into the codes of the hypotheses. A code
// that no case handles leaves the hypothesis as it was.
void TEntreesSelection::DeriveposeEtSens(TSelection& pSel)
{
    THypotheseCalcul& h = pSel.FHypotheses;
    switch (pSel.FPositionnement) {
    case 1: h.ppose = 1; break;
    case 2: h.ppose = 2; break;
    // The two code lists are crossed here: position 3 is mounting 4, and position 4 is mounting 3.
    case 3: h.ppose = 4; break;
    case 4: h.ppose = 3; break;
    // Position 5 leaves the choice to the article, whose first possible mounting is taken:
    // pose_possible 6, which allows 2 and 1, gives 2.
    case 5:
        switch (pSel.pose_possible) {
        case 1: case 5: h.ppose = 1; break;
        case 2: case 6: h.ppose = 2; break;
        case 3: h.ppose = 3; break;
        case 4: h.ppose = 4; break;
        default: break;
        }
        break;
    default: break;
    }
    switch (pSel.FMode) {
    case 1: h.psens_air = 3; break;
    case 2: h.psens_air = 1; break;
    // Usage 3 accepts any direction of the article and prefers supply: sens_air_possible 2 gives 1
    // although the combo lists 3 first. Code 8 gives 1 too; as the combo then holds only 8,
    // SelectionneParIndex falls back on that entry and Lit later writes 8.
    case 3:
        switch (pSel.sens_air_possible) {
        case 1: case 2: case 8: h.psens_air = 1; break;
        case 3: h.psens_air = 3; break;
        case 4: h.psens_air = 4; break;
        case 5: case 7: h.psens_air = 5; break;
        case 6: h.psens_air = 6; break;
        default: break;
        }
        break;
    // Usage 4 knows only directions 4, 5 and 6; an article with other codes keeps the direction
    // already in the hypotheses.
    case 4:
        switch (pSel.sens_air_possible) {
        case 4: h.psens_air = 4; break;
        case 5: case 7: h.psens_air = 5; break;
        case 6: h.psens_air = 6; break;
        default: break;
        }
        break;
    default: break;
    }
}

void TEntreesSelection::Init(TSelection& pSel, const TBaseDiffuseur* pArticle, const ContexteEntrees& pCtx,
                             int pNombreUnites)
{
    // Without an article the fields, the lists and pSel all stay as they were.
    if (!pArticle)
        return;
    // Comes before the derivation and the lists, which read the possible codes and option flags
    // from pSel.
    pSel.SetFicheQuilmo(pArticle);
    if (pCtx.gardePoseEtSens) {
        pSel.FHypotheses.ppose = pCtx.poseGardee;
        pSel.FHypotheses.psens_air = pCtx.sensAirGarde;
    } else {
        DeriveposeEtSens(pSel);
    }
    RemplitCombos(pSel, pArticle, pCtx.unites);
    // Set before the display, because Actualise reads it at the end; it then holds for every later
    // refresh until the next Init.
    FOuvertureSansCriteres = pCtx.gardePoseEtSens;
    AfficheDepuisHypotheses(pSel, pCtx, pNombreUnites);
}

void TEntreesSelection::Ajoute(ComboEntree c, const QString& texte, int index, const QVariant& valeur)
{
    // index is the code that IndexChoisi gives back, valeur what ValeurChoisie gives back. Neither
    // is the entry's position in the list.
    FCombos[Idx(c)].items.append(ElementCombo{texte, TObjetCombo(index, valeur)});
}

void TEntreesSelection::RemplitCombos(const TSelection& pSel, const TBaseDiffuseur* pArticle,
                                      const UnitesSelection& pUnites)
{
    // Emptied first, so that a second Init does not add its entries after those of the previous
    // article.
    for (Combo& c : FCombos)
        c = Combo();
    using C = ComboEntree;
    Ajoute(C::cbGamme, Msg(lb_gamme_standard, "lb_gamme_standard"), 1, true);
    Ajoute(C::cbGamme, Msg(lb_gamme_etendue, "lb_gamme_etendue"), 2, false);
    // These indexes start at 0, unlike those of the other fixed lists, and the hypothesis holds
    // the index, not the degrees: 45° is stored as 2.
    Ajoute(C::cbDeflexion, QStringLiteral("0\u00B0"), 0, 0);
    Ajoute(C::cbDeflexion, QStringLiteral("22\u00B0"), 1, 22);
    Ajoute(C::cbDeflexion, QStringLiteral("45\u00B0"), 2, 45);
    for (C c : {C::cbVk2ms, C::cbEffetParoi}) {
        Ajoute(c, Oui(), 1, true);
        Ajoute(c, Non(), 2, false);
    }
    // An option keeps its index when others are missing: with only the last two registers offered,
    // positions 0 and 1 carry indexes 3 and 4. The filters below work the same way, so a position
    // must never be stored in place of an index.
    if (pSel.canPasRegistre)
        Ajoute(C::cbRegistre, Msg(lb_pas_de_registre, "lb_pas_de_registre"), 1);
    if (pSel.canRegistre25)
        Ajoute(C::cbRegistre, Msg(lb_ouverture_25P, "lb_ouverture_25P"), 2);
    if (pSel.canRegistre50)
        Ajoute(C::cbRegistre, Msg(lb_ouverture_50P, "lb_ouverture_50P"), 3);
    if (pSel.canRegistre100)
        Ajoute(C::cbRegistre, Msg(lb_ouverture_100P, "lb_ouverture_100P"), 4);
    Ajoute(C::cbCorrectionAngle, Msg(lb_autre_angle_none, "lb_autre_angle_none"), 1);
    Ajoute(C::cbCorrectionAngle, Msg(lb_autre_angle_45, "lb_autre_angle_45"), 2);
    Ajoute(C::cbCorrectionAngle, Msg(lb_autre_angle_60, "lb_autre_angle_60"), 3);
    Ajoute(C::cbChuteFixe, QStringLiteral("0\u00B0"), 1);
    Ajoute(C::cbChuteFixe, QStringLiteral("15\u00B0"), 2);
    Ajoute(C::cbChuteFixe, QStringLiteral("2x15\u00B0"), 3);
    Ajoute(C::cbChuteReglable, QStringLiteral("0\u00B0"), 1);
    Ajoute(C::cbChuteReglable, QStringLiteral("20\u00B0"), 2);
    Ajoute(C::cbContrainteAcoustique, Oui(), 1, true);
    Ajoute(C::cbContrainteAcoustique, Non(), 2, false);
    Ajoute(C::cbFiltre, Non(), 1);
    if (pSel.isFiltreG2)
        Ajoute(C::cbFiltre, Msg(lb_filtre_g2, "lb_filtre_g2"), 2);
    if (pSel.isFiltreG3)
        Ajoute(C::cbFiltre, Msg(lb_filtre_g3, "lb_filtre_g3"), 3);
    if (pSel.isFiltreGX)
        Ajoute(C::cbFiltre, Msg(lb_filtre_gx, "lb_filtre_gx"), 4);
    if (pSel.isFiltreGALF)
        Ajoute(C::cbFiltre, Msg(lb_filtre_galf, "lb_filtre_galf"), 5);
    if (pSel.isFiltreG4)
        Ajoute(C::cbFiltre, Msg(lb_filtre_g4, "lb_filtre_g4"), 6);
    // Chosen by value, not by index: Lit stores 35, not 4. The loop's bound of 9 must follow the
    // length of this array.
    const int nr[] = {20, 25, 30, 35, 40, 45, 50, 60, 85};
    for (int i = 0; i < 9; ++i)
        Ajoute(C::cbNr, FormatInt(nr[i]), i + 1, nr[i]);
    Ajoute(C::cbJetVertical, Oui(), 1, true);
    Ajoute(C::cbJetVertical, Non(), 2, false);
    // Nine differences from -20 to 20 in steps of 5: i = 4 gives 0. The value kept is the number
    // itself.
    for (int i = 0; i < 9; ++i) {
        const int t = -20 + 5 * i;
        Ajoute(C::cbEcartTemperature, Format(QStringLiteral("%.0f %s"), {double(t), LibelleTemperature(pUnites.temperature)}),
               i + 1, t);
    }
    for (int p : PosesPossibles(pSel.pose_possible))
        Ajoute(C::cbPose, TextePose(p), p);
    for (int s : SensPossibles(pSel.sens_air_possible))
        Ajoute(C::cbSensAir, TexteSensAir(s), s);
    for (C c : {C::cbAngleBuseVerticalDeg, C::cbAngleBuseHorizontalDeg}) {
        if (pArticle && pSel.IsOrientable) {
            const int pas = pArticle->OrientableAnglePasDeg;
            const int min = pArticle->OrientableAngleMinDeg;
            // Without a positive step the range cannot be walked: the minimum angle alone.
            const int max = pas > 0 ? pArticle->OrientableAngleMaxDeg : min;
            // The angle is its own index. From -30 to 30 by 15 the list is -30, -15, 0, 15, 30; a
            // maximum that no whole step reaches is left out, and one below the minimum gives an
            // empty list.
            for (int a = min, n = 0; a <= max && n < kAnglesMax; a += std::max(pas, 1), ++n)
                Ajoute(c, FormatInt(a), a);
        } else {
            Ajoute(c, QStringLiteral("0"), 0);
        }
    }
    // From here on choix is either -1 or a position within items, which lets IndexChoisi and
    // ValeurChoisie read the entry without checking its upper end. Choisit and the two
    // SelectionnePar methods keep this rule.
    for (Combo& c : FCombos)
        c.choix = c.items.isEmpty() ? -1 : 0;
}

void TEntreesSelection::Choisit(ComboEntree c, int pPosition)
{
    Combo& combo = FCombos[Idx(c)];
    // A position outside the list means no choice.
    combo.choix = pPosition >= 0 && pPosition < combo.items.size() ? pPosition : -1;
}

int TEntreesSelection::IndexChoisi(ComboEntree c) const
{
    const Combo& combo = FCombos[Idx(c)];
    // Without a choice Lit writes this -1 into the hypothesis.
    return combo.choix < 0 ? -1 : combo.items[combo.choix].objet.Index;
}

QVariant TEntreesSelection::ValeurChoisie(ComboEntree c) const
{
    const Combo& combo = FCombos[Idx(c)];
    // Without a choice the 0 reads as false or as the number 0 in Lit.
    return combo.choix < 0 ? QVariant(0) : combo.items[combo.choix].objet.Value;
}

void TEntreesSelection::SelectionneParIndex(ComboEntree c, int pIndex)
{
    Combo& combo = FCombos[Idx(c)];
    // An index that this article does not offer falls back on the first entry, so what is shown
    // can differ from the hypothesis until Lit writes it back.
    combo.choix = combo.items.isEmpty() ? -1 : 0;
    for (int i = 0; i < combo.items.size(); ++i)
        if (combo.items[i].objet.Index == pIndex) {
            combo.choix = i;
            break;
        }
}

void TEntreesSelection::SelectionneParValeur(ComboEntree c, const QVariant& pValeur)
{
    Combo& combo = FCombos[Idx(c)];
    // Same fallback as SelectionneParIndex; among equal values the first entry wins.
    combo.choix = combo.items.isEmpty() ? -1 : 0;
    for (int i = 0; i < combo.items.size(); ++i)
        if (ValeursEgales(combo.items[i].objet.Value, pValeur)) {
            combo.choix = i;
            break;
        }
}

// The rule serves both directions: Montre takes its decimals for the text shown, Saisit its bounds
// to accept or refuse what is typed.
NumberRule TEntreesSelection::Regle(EditEntree e, const UnitesSelection& pUnites)
{
    NumberRule r;
    switch (e) {
    case EditEntree::edDebit:
        r.bound = NumberBound::NonNegative;
        r.decimalsShown = DecimalesDebit(pUnites.debit);
        // The same flow range as the rooms' and terminals' flows, in the field's unit.
        r = AvecBornes(r, GrandeurBornee::Debit, pUnites.debit);
        break;
    case EditEntree::edLongueur:
        r.bound = NumberBound::Positive;
        r.decimalsShown = DecimalesPetiteLongueur(pUnites.petiteLongueur);
        break;
    case EditEntree::edTolerance:
        r.integer = true;
        r.bound = NumberBound::NonNegative;
        r.decimalsShown = 0;
        break;
    case EditEntree::edVt:
        r.bound = NumberBound::Positive;
        r.decimalsShown = 3;
        break;
    }
    return r;
}

void TEntreesSelection::Montre(EditEntree e, double pValeurNative, const UnitesSelection& pUnites)
{
    Edit& ed = FEdits[Idx(e)];
    // All the copies start from the same exact value, while the text is rounded for display.
    // Saisit compares with texteMontre and gives back montree, so entering and leaving a field
    // does not change its value.
    ed.valeur = ed.avantSaisie = ed.montree = pValeurNative;
    ed.refus.clear();
    ed.texte = ed.texteMontre = Fixe(VersAffichage(e, pValeurNative, pUnites), Regle(e, pUnites).decimalsShown);
}

bool TEntreesSelection::Saisit(EditEntree e, const QString& pTexte, const UnitesSelection& pUnites)
{
    Edit& ed = FEdits[Idx(e)];
    // The text stays as typed even when it is refused; only valeur goes back.
    ed.texte = pTexte;
    const NumberRule regle = Regle(e, pUnites);
    // The text shown typed back stands for the value shown, which may be the range's end.
    const NumberReading lu =
        ReadTypedNumber(pTexte, regle, pTexte == ed.texteMontre ? NumberSource::Shown : NumberSource::Typed);
    if (!lu.Accepted()) {
        // Its first keys ("6" of "6OO") were read on the way: the field gives back what it held
        // when the user entered it.
        ed.refus = NumberVerdictText(lu.verdict, regle);
        // A field that held 300 when entered reads 6 after "6" and returns to 300 at "6O".
        ed.valeur = ed.avantSaisie;
        return false;
    }
    ed.refus.clear();
    // The text shown typed back is the value shown, exactly (300 m³/h shown "83" l/s).
    ed.valeur = pTexte == ed.texteMontre ? ed.montree : VersNatif(e, lu.value, pUnites);
    return true;
}

// To be called when the user enters a field, before the first Saisit; otherwise a refusal goes
// back to the value of an earlier entry or of the last Montre.
void TEntreesSelection::DebutSaisie(EditEntree e)
{
    Edit& ed = FEdits[Idx(e)];
    ed.avantSaisie = ed.valeur;
}

void TEntreesSelection::AfficheDepuisHypotheses(const TSelection& pSel, const ContexteEntrees& pCtx,
                                                int pNombreUnites)
{
    const THypotheseCalcul& h = pSel.FHypotheses;
    const UnitesSelection& u = pCtx.unites;
    double debit = 0.0;
    // A positive flow in the hypotheses wins; failing that the room's available flow is proposed,
    // and 0 when there is no room or it has no such flow.
    if (h.pDebit > 0.0) {
        debit = h.pDebit;
    } else if (pCtx.avecLocal) {
        // Direction 1 takes the supply flow; every other direction, 8 included, takes the return
        // flow.
        if (h.psens_air == 1 ? pCtx.soufflageDisponible : pCtx.repriseDisponible)
            debit = h.psens_air == 1 ? pCtx.debitSoufflageDisponible : pCtx.debitRepriseDisponible;
    }
    Montre(EditEntree::edDebit, debit, u);
    Montre(EditEntree::edLongueur, h.pLongueur_mm, u);
    Montre(EditEntree::edTolerance, h.pDeltaNr, u);
    Montre(EditEntree::edVt, h.pVT, u);

    using C = ComboEntree;
    // These hypotheses hold an entry's index. Lit reads each of them back with IndexChoisi, and
    // the two lists of fields must stay matched.
    SelectionneParIndex(C::cbSensAir, h.psens_air);
    SelectionneParIndex(C::cbDeflexion, h.pDeflexionAilettesVert);
    SelectionneParIndex(C::cbRegistre, h.pregistre);
    SelectionneParIndex(C::cbCorrectionAngle, h.pautreAngle);
    SelectionneParIndex(C::cbChuteFixe, h.pDeflexionHFixe);
    SelectionneParIndex(C::cbChuteReglable, h.pDeflexionHReglable);
    SelectionneParIndex(C::cbFiltre, h.pfiltre);
    SelectionneParIndex(C::cbPose, h.ppose);
    SelectionneParIndex(C::cbAngleBuseVerticalDeg, h.pAngleBuseVerticalDeg);
    SelectionneParIndex(C::cbAngleBuseHorizontalDeg, h.pAngleBuseHorizontalDeg);
    // These hold the value itself, such as true or 35, and Lit reads them back with ValeurChoisie.
    SelectionneParValeur(C::cbGamme, h.pIsGammeStandard);
    SelectionneParValeur(C::cbVk2ms, h.pIsVkSup2ms);
    SelectionneParValeur(C::cbEffetParoi, h.pIsEffetParoi);
    SelectionneParValeur(C::cbContrainteAcoustique, h.pIsTestAcoustique);
    SelectionneParValeur(C::cbNr, h.pNR);
    SelectionneParValeur(C::cbJetVertical, h.pIsJetVertical);
    SelectionneParValeur(C::cbEcartTemperature, h.ptemperature);
    // Comes last because it reads the flow and the list sizes set above.
    Actualise(pSel, pCtx, pNombreUnites);
}

void TEntreesSelection::Actualise(const TSelection& pSel, const ContexteEntrees& pCtx, int pNombreUnites)
{
    const THypotheseCalcul& h = pSel.FHypotheses;
    const UnitesSelection& u = pCtx.unites;
    // A count of 0 would otherwise divide the flow by zero. A total of 600 for 4 terminals shows
    // 150 each.
    const int n = std::max(1, pNombreUnites);
    const double total = ConvertDebit(DebitTotal(), UNITE_DEBIT_NATIVE, u.debit);
    FLbDebitUnitaire = FormatFixed(total / n, DecimalesDebit(u.debit)) + QLatin1Char(' ') + ::LibelleDebit(u.debit);

    // Captions of the length and flow for a linear diffuser.
    FLbDebit = Format(QStringLiteral("%s (%s)"), {Msg(lb_debittotal, "lb_debittotal"), ::LibelleDebit(u.debit)});
    const QString petite = LibellePetiteLongueur(u.petiteLongueur);
    FLbLongueur = Format(QStringLiteral("%s (%s)"), {Msg(lb_longueur, "lb_longueur"), petite});
    if (pSel.IsFlagLineaire) {
        if (pSel.longueurMin > 0) {
            // Truncated, not rounded: a converted bound of 12.5 shows 12.
            const int min = static_cast<int>(std::trunc(ConvertPetiteLongueur(double(pSel.longueurMin), 1, u.petiteLongueur)));
            FLbLongueur = Format(QStringLiteral("%s\n(L > %d %s)"), {FLbLongueur, min, petite});
        }
        if (pSel.longueurMax > 0) {
            const int max = static_cast<int>(std::trunc(ConvertPetiteLongueur(double(pSel.longueurMax), 1, u.petiteLongueur)));
            // The line break comes once, before the first bound shown; when there is a minimum,
            // the maximum follows it on the same line.
            FLbLongueur = Format(pSel.longueurMin > 0 ? QStringLiteral("%s (L < %d %s)") : QStringLiteral("%s\n(L < %d %s)"),
                                 {FLbLongueur, max, petite});
        }
        // The flow per unit of length needs a positive length, which is also the divisor: 600 over
        // 1500 mm is 600 / 1.5 = 400 per metre.
        if (h.pLongueur_mm > 0.0) {
            const double metres = ConvertLongueur(h.pLongueur_mm / 1000.0, 1, u.longueur);
            FLbDebit = Format(QStringLiteral("%s\n%s %s"),
                              {Msg(lb_debittotal, "lb_debittotal"), FormatDebit(total / metres, u.debit),
                               ::LibelleDebit(u.debit) + QLatin1Char('/') + ::LibelleLongueur(u.longueur)});
        }
    }

    const int sens = h.psens_air;
    const int nbSens = Items(ComboEntree::cbSensAir).size();
    const bool supply = SoufflageOuMixte(sens);
    auto montre = [this](LigneEntree l, bool v) { FAffichees[Idx(l)] = v; };
    using L = LigneEntree;
    montre(L::lyDebit, true);
    montre(L::lyVk2ms, pCtx.debloquerVkInf2ms && supply);
    // Hidden in every case, but their fields keep their contents and Lit still reads them.
    for (L l : {L::lyContrainteAcoustique, L::lyEffetParoi, L::lyNr, L::lyTolerance, L::lyEcartTemperature, L::lyGamme})
        montre(l, false);
    montre(L::lyLongueur, pSel.IsFlagLineaire);
    // A changed terminal opens with no criterion (its direction is kept); later refills follow the
    // selection's usage, so that its air direction can be changed here.
    const int mode = FOuvertureSansCriteres ? -1 : pSel.FMode;
    // Usage 3 shows the direction even when there is only one. The others need at least two, and
    // usages 1 and 2 show it only while the direction differs from the one they ask for, 3 and 1.
    montre(L::lySensAir, mode == 3 || (nbSens > 1 && (mode == 4 || (mode == 2 && sens != 1) || (mode == 1 && sens != 3))));
    montre(L::lyDeflection, pSel.isDeflexion_Ailettes_Verticales);
    montre(L::lyVt, pCtx.modeSelectionRapide);
    montre(L::lyChuteFixe, pSel.IsDeflexionHorizontaleFixe && supply);
    // Where the vertical jet is compulsory there is nothing to choose: the row is hidden and Lit
    // forces the value to true.
    montre(L::lyJetVertical, pSel.CanJetVertical && !pSel.MustJetVertical);
    montre(L::lyChuteReglable, pSel.IsDeflexionHorizontaleReglable && supply);
    montre(L::lyRegistre, pSel.isRegistreDisponible);
    // A single possible mounting is not offered as a choice; it stays selected in the hidden
    // combo.
    montre(L::lyPose, Items(ComboEntree::cbPose).size() > 1);
    montre(L::lyFiltre, pSel.CanFiltre && (sens == 3 || sens == 5 || sens == 7 || sens == 8));
    montre(L::lyCorrectionAngle, pSel.isAutreAngleDisponible);
    montre(L::lyAngleBuseVerticalDeg, pSel.IsOrientable);
    montre(L::lyAngleBuseHorizontalDeg, pSel.IsOrientable);

    QString sensUser = TexteSensAir(sens);
    // Direction 8 is spelled out as supply & return here, while the combo keeps its own single
    // label.
    if (sens == 8)
        sensUser = Msg(lb_soufflage, "lb_soufflage") + QStringLiteral(" & ") + Msg(lb_reprise, "lb_reprise");
    if (!sensUser.isEmpty())
        FLbSensAirUser = sensUser;
}

QList<LigneEntree> TEntreesSelection::LignesAffichees() const
{
    QList<LigneEntree> r;
    // The rows come out in the order of the enum, whatever made them visible.
    for (int i = 0; i < NB_LIGNES_ENTREE; ++i)
        if (FAffichees[i])
            r.append(static_cast<LigneEntree>(i));
    return r;
}

// Writes every field into the hypotheses, those of hidden rows included. The fields themselves do
// not change.
void TEntreesSelection::Lit(TSelection& pSel, const ContexteEntrees& pCtx, int pNombreUnites) const
{
    THypotheseCalcul& h = pSel.FHypotheses;
    using C = ComboEntree;
    const double total = DebitTotal();
    // When an existing terminal is modified the flow typed is its own; otherwise it is the total
    // to share, 600 for 4 terminals giving 150 each, with a count below 1 taken as 1.
    h.pDebit = pCtx.modification ? total : total / std::max(1, pNombreUnites);
    h.pLongueur_mm = FEdits[Idx(EditEntree::edLongueur)].valeur;
    h.pDeltaNr = static_cast<int>(std::lround(FEdits[Idx(EditEntree::edTolerance)].valeur));
    // Read before pIsVkSup2ms, which depends on the new direction.
    h.psens_air = IndexChoisi(C::cbSensAir);
    // The speed comes from the field in quick selection, else from the room; with neither, pVT
    // keeps its value.
    if (pCtx.modeSelectionRapide)
        h.pVT = FEdits[Idx(EditEntree::edVt)].valeur;
    else if (pCtx.avecLocal)
        h.pVT = pCtx.vtLocal;
    h.pIsGammeStandard = ValeurChoisie(C::cbGamme).toBool();
    h.pDeflexionAilettesVert = IndexChoisi(C::cbDeflexion);
    // Only directions 1 and 8 can set it; any other gives false whatever the combo holds.
    h.pIsVkSup2ms = SoufflageOuMixte(h.psens_air) && ValeurChoisie(C::cbVk2ms).toBool();
    h.pIsEffetParoi = ValeurChoisie(C::cbEffetParoi).toBool();
    h.pregistre = IndexChoisi(C::cbRegistre);
    h.pautreAngle = IndexChoisi(C::cbCorrectionAngle);
    h.pDeflexionHFixe = IndexChoisi(C::cbChuteFixe);
    h.pDeflexionHReglable = IndexChoisi(C::cbChuteReglable);
    h.ppose = IndexChoisi(C::cbPose);
    h.pfiltre = IndexChoisi(C::cbFiltre);
    h.pIsTestAcoustique = ValeurChoisie(C::cbContrainteAcoustique).toBool();
    h.pNR = ValeurChoisie(C::cbNr).toInt();
    h.pIsJetVertical = pSel.MustJetVertical || ValeurChoisie(C::cbJetVertical).toBool();
    h.ptemperature = ValeurChoisie(C::cbEcartTemperature).toInt();
    h.pAngleBuseVerticalDeg = IndexChoisi(C::cbAngleBuseVerticalDeg);
    h.pAngleBuseHorizontalDeg = IndexChoisi(C::cbAngleBuseHorizontalDeg);
}

QString TEntreesSelection::LibelleHauteurPose(const UnitesSelection& pUnites)
{
    return Format(QStringLiteral("%s (%s)"), {Msg(lb_HauteurPose, "lb_HauteurPose"), ::LibelleLongueur(pUnites.longueur)});
}

QString TEntreesSelection::LibelleVk2ms(const UnitesSelection& pUnites)
{
    // The threshold is stored as 2.0 in speed unit 1, and converted and rounded to a whole number
    // for the caption.
    return Format(QStringLiteral("%s %.0f (%s)"),
                  {Msg(lb_Vk2ms, "lb_Vk2ms"), ConvertVitesse(2.0, 1, pUnites.vitesse), LibelleVitesse(pUnites.vitesse)});
}

QString TEntreesSelection::LibelleVt(const UnitesSelection& pUnites)
{
    return Format(QStringLiteral("%s (%s)"), {Msg(lb_vt, "lb_vt"), LibelleVitesse(pUnites.vitesse)});
}

QString TEntreesSelection::RefusHauteurPose(double pHauteur_m, double pHauteurLocal_m)
{
    // An empty text means that the height is accepted.
    if (HauteurPoseDansLocal(pHauteur_m, pHauteurLocal_m))
        return QString();
    return Msg(lb_hauteurposehorslocal, "The mounting height is outside the room.");
}

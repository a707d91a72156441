/*
 * Turns a room, its terminals and the catalogue into the texts of the room page, written in the
 * display units passed in. ResumeLocal, DisposeCarte and ValeursInsecables keep no state, while
 * TCartesUnites holds the cards and a jet model between calls. Remplit comes first: it loads the
 * room into the model and makes one card per terminal in the room's order, so a single index names
 * the terminal, its card and its jets. Carte and GroupesFentes then read throws through Portee.
 * The cards and FLocal are plain pointers into the room, so Vide has to run before the room or its
 * terminals are deleted.
 */
#include "editing/TGestionLocal.h"

#include "airflow/PorteesJetsGraphique.h"
#include "airflow/TGraphique.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_jets.h"
#include "model/uf_utilit_selection.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "translation/TTranslation.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <stdexcept>

// Takes a snapshot of the units: a later change in the session is seen only by calling this again.
// With a null session the defaults of the struct remain.
TUnitesAffichage TUnitesAffichage::De(const TSession* pSession)
{
    TUnitesAffichage u;
    if (pSession) {
        u.temperature = pSession->UniteTemperature();
        u.longueur = pSession->UniteLongueur();
        u.petiteLongueur = pSession->UnitePetiteLongueur();
        u.surface = pSession->UniteSurface();
        u.debit = pSession->UniteDebit();
        u.vitesse = pSession->UniteVitesse();
        u.pression = pSession->UnitePression();
    }
    return u;
}

namespace {

// Messages are refilled on every change of language: read through their variables.
const QString* const kTypesLocal[] = {
    &MessagesTraduits::lb_aeroportgare,    &MessagesTraduits::lb_amphiteatre,
    &MessagesTraduits::lb_bureaux,         &MessagesTraduits::lb_chambredhopital,
    &MessagesTraduits::lb_chambredhotes,   &MessagesTraduits::lb_commercesdeproximites,
    &MessagesTraduits::lb_grandessurfaces, &MessagesTraduits::lb_piscines,
    &MessagesTraduits::lb_restaurant,      &MessagesTraduits::lb_salledattente,
    &MessagesTraduits::lb_salledeclasse,   &MessagesTraduits::lb_salledereunion,
    &MessagesTraduits::lb_salledesport,
};

// Null covers three cases the callers treat alike: no catalogue, no article for the family, or an
// article that is not a diffuser.
TBaseDiffuseur* Article(TBaseTech* pBase, const TUnite& u)
{
    return pBase ? dynamic_cast<TBaseDiffuseur*>(pBase->GetArticleByIdFam(u.IdFam())) : nullptr;
}

// Setting numbers start at 1 while Items starts at 0: setting 1 is Items(0), and 0 or Count() + 1
// gives null.
const TLigneMatriceDiffuseurReglable* LigneMatrice(const TBaseTech* pBase, int numConfig)
{
    if (!pBase || !pBase->Matrice || numConfig < 1 || numConfig > pBase->Matrice->lignes.Count())
        return nullptr;
    return pBase->Matrice->lignes.Items(numConfig - 1);
}

// Adjustable slots are known from the terminal, fixed ones only from its article. The article may
// be null, in which case the terminal alone decides.
bool AFentes(const TUnite& u, const TBaseDiffuseur* a)
{
    return u.NombreFentesReglables() > 0 || (a && a->is_diffuseur_fentes_fixes);
}

// The spaces belong to the text: an unknown throw reads "Lt= - ".
const QString kTiret = QStringLiteral(" - ");

// Throw and Tm texts of a pair of throws (metres), "-" when either is unknown.
void TextesLt(double ltH, double ltE, double ak_m2, double vt, const TBaseDiffuseur& a, const QString& lettre,
              const TUnitesAffichage& u, QString& lt, QString& tm)
{
    // Written as a negated comparison so that NaN, which Portee returns for a missing jet, is
    // caught along with negative values. One unknown season is enough to replace both texts, since
    // half a pair would be misleading.
    if (!(ltH >= 0) || !(ltE >= 0)) {
        lt = Format(QStringLiteral("%s=%s"), {QStringLiteral("Lt"), kTiret});
        tm = Format(QStringLiteral("%s=%s"), {MessagesTraduits::lb_tm, kTiret});
        return;
    }
    const QString unite = LibelleLongueur(u.longueur);
    const double h = ConvertLongueur(ltH, 1, u.longueur);
    const double e = ConvertLongueur(ltE, 1, u.longueur);
    // Tm from native values: the catalogue's coefficients are for metres and square metres.
    const double tmH = TemperatureRatioTM(ltH, ak_m2, vt, a);
    const double tmE = TemperatureRatioTM(ltE, ak_m2, vt, a);
    // Seasons that agree within the tolerance share one figure, the winter one. Throws of 3.2 and
    // 3.2 m give "Lt=3.20", while 3.2 and 4.1 give "3.20/4.10" with winter first. The test is made
    // on the native metres, so the choice does not vary with the display unit.
    if (IsZeroMilli(ltH - ltE)) {
        lt = Format(QStringLiteral("%s%s=%.2f %s"), {QStringLiteral("Lt"), lettre, h, unite});
        tm = Format(QStringLiteral("%s=%.2f"), {MessagesTraduits::lb_tm, tmH});
    } else {
        lt = Format(QStringLiteral("%s%s (%s/%s)=%.2f/%.2f %s"),
                    {QStringLiteral("Lt"), lettre, MessagesTraduits::lb_smallhiver, MessagesTraduits::lb_smallete, h, e,
                     unite});
        tm = Format(QStringLiteral("%s (%s/%s)=%.2f/%.2f"),
                    {MessagesTraduits::lb_tm, MessagesTraduits::lb_smallhiver, MessagesTraduits::lb_smallete, tmH, tmE});
    }
}

// An unlisted direction gives an empty word. Carte tests the same six codes before calling,
// because its flow text would otherwise start with a caption followed by nothing.
QString MotSens(int sens)
{
    switch (sens) {
    case 1:
        return MessagesTraduits::lb_soufflage;
    case 3:
        return MessagesTraduits::lb_reprise;
    case 4:
        return MessagesTraduits::lb_transfert;
    case 5:
        return MessagesTraduits::lb_apport;
    case 6:
        return MessagesTraduits::lb_rejet;
    case 8:
        // A label shows "&&" as it stands: the single ampersand is what the user reads.
        return MessagesTraduits::lb_soufflage + QStringLiteral(" & ") + MessagesTraduits::lb_reprise;
    default:
        return QString();
    }
}

// Carte calls this for 1 to 4 only, so the empty default does not reach a card.
QString MotPose(int pose)
{
    switch (pose) {
    case 1:
        return MessagesTraduits::lb_pose_mur;
    case 2:
        return MessagesTraduits::lb_pose_plafond;
    case 3:
        return MessagesTraduits::lb_pose_conduit;
    case 4:
        return MessagesTraduits::lb_pose_sol;
    default:
        return QString();
    }
}

} // namespace

// Works in two stages: the size is tried in the title row first, then the other texts flow from
// left to right below it. Sizes come from pMesure alone, so no widget is needed to compute a
// layout or its height.
TDispositionCarte DisposeCarte(const TCarteUnite& c, int pLargeur, const std::function<int(const QString&, bool)>& pMesure)
{
    constexpr int ecart = 12;     // between two texts of a row
    constexpr int nomMinimal = 80; // the name keeps at least this beside the size
    const int largeur = std::max(pLargeur, 1);
    TDispositionCarte d;
    auto rect = [&d](TTexteCarte t) -> QRect& { return d.textes[static_cast<size_t>(t)]; };
    // Two pixels are added to each measured width. An empty size takes no width at all, and the
    // name then has the whole row without the gap of 5.
    const int lDim = c.dimensions.isEmpty() ? 0 : pMesure(c.dimensions, true) + 2;
    // In an area 200 wide, a size measured at 100 needs 102, and 102 + 80 fits: the name gets 200
    // - 102 - 5 = 93. In an area 150 wide it does not fit, so the size moves to the row below and
    // the name takes all 150.
    const bool dimEnTitre = lDim + nomMinimal <= largeur;
    if (dimEnTitre) {
        rect(TTexteCarte::Dimensions) = QRect(largeur - lDim, 0, lDim, HAUTEUR_LIGNE_CARTE);
        d.largeurNom = largeur - lDim - (lDim > 0 ? 5 : 0);
    } else {
        d.largeurNom = largeur;
    }

    int x = 0, y = HAUTEUR_LIGNE_CARTE;
    bool ligneVide = true;
    // Puts one text at the current position and moves on. The calls below therefore fix the
    // reading order, and changing their order changes the card.
    auto place = [&](TTexteCarte t, const QString& texte, bool plus) {
        // An empty text still gets a rectangle, of zero width, and leaves x and ligneVide alone,
        // so it neither leaves a gap nor starts a row.
        if (texte.isEmpty()) {
            rect(t) = QRect(x, y, 0, HAUTEUR_LIGNE_CARTE);
            return;
        }
        const int w = pMesure(texte, t == TTexteCarte::Dimensions) + 2;
        // Room for the picture counts when deciding whether the text fits, but stays out of the
        // text's rectangle: the picture goes just to the right of it.
        const int occupe = w + (plus ? LARGEUR_PLUS_INFO_CARTE : 0);
        // The first text of a row is placed even when wider than the area, otherwise it would be
        // pushed down and leave a blank row. The gap after a text is not counted: with x at 100 in
        // an area of 200, a text of 100 still fits.
        if (!ligneVide && x + occupe > largeur) {
            x = 0;
            y += HAUTEUR_LIGNE_CARTE;
        }
        rect(t) = QRect(x, y, w, HAUTEUR_LIGNE_CARTE);
        x += occupe + ecart;
        ligneVide = false;
    };
    // Does nothing on a row still empty, so a card without flow and mounting has no blank line
    // before its sound figures.
    auto nouvelleLigne = [&] {
        if (!ligneVide) {
            x = 0;
            y += HAUTEUR_LIGNE_CARTE;
            ligneVide = true;
        }
    };
    if (!dimEnTitre)
        place(TTexteCarte::Dimensions, c.dimensions, false);
    place(TTexteCarte::Debit, c.debit, false);
    place(TTexteCarte::Pose, c.pose, false);
    nouvelleLigne();
    place(TTexteCarte::Lw, c.lw, false);
    place(TTexteCarte::Pdc, c.pdc, false);
    place(TTexteCarte::Ak, c.ak, c.plusInfos);
    place(TTexteCarte::Vk, c.vk, c.plusInfos);
    place(TTexteCarte::Lt, c.lt, c.plusInfos);
    place(TTexteCarte::Tm, c.tm, false);
    // y is the top of the current row, which counts only if something stands on it. With y at 36
    // the result is 3 rows when the last one is used and 2 when it is empty; a card with no text
    // at all keeps its title row.
    d.lignes = y / HAUTEUR_LIGNE_CARTE + (ligneVide ? 0 : 1);
    return d;
}

// Replaces the breaking spaces one pattern at a time. "100 / 95 m³/h" becomes a single piece: the
// digit rule binds 100 to the slash and 95 to its unit, the slash rule binds the slash to 95, and
// the joiner closes "m³/h". Spaces between caption words are left, so the line can still wrap
// there.
QString ValeursInsecables(const QString& pLigne)
{
    static const QChar insecable(0x00A0);
    static const QChar joint(0x2060); // word joiner: no break at the slash of "m³/h"
    static const QRegularExpression egal(QStringLiteral(" = "));
    // The lookahead checks the next character without consuming it, so a following match can begin
    // with that character.
    static const QRegularExpression chiffreEspace(QStringLiteral("(\\d) (?=\\S)"));
    static const QRegularExpression barreChiffre(QStringLiteral("/ (?=[-\\d])"));
    static const QRegularExpression barreUnite(QStringLiteral("/(?=\\p{L})"));
    QString t = pLigne;
    t.replace(egal, QString(insecable) + u'=' + insecable);
    t.replace(chiffreEspace, QStringLiteral("\\1") + insecable);
    t.replace(barreChiffre, QString(u'/') + insecable);
    t.replace(barreUnite, QString(u'/') + joint);
    return t;
}

// Reads native values from the room and converts them only while formatting; the ratios and powers
// below are computed before any conversion, so they do not depend on the display units.
TResumeLocal ResumeLocal(const TLocal& L, TUnitesAffichage u)
{
    TResumeLocal r;
    r.nom = L.NomLocal();
    // Types run from 1 to 13, matching the 13 entries of kTypesLocal, hence the shift by one. A
    // value outside that range gets the unknown caption instead of reading past the table.
    const int type = L.TypeLocal();
    r.description = type >= 1 && type <= 13
                        ? MessagesTraduits::LibelleValeur(MessagesTraduits::lb_typelocal, *kTypesLocal[type - 1])
                        : MessagesTraduits::lb_typeinconnu;
    const QString longueur = LibelleLongueur(u.longueur);
    auto lg = [&](double m) { return ConvertLongueur(m, 1, u.longueur); };
    r.dimensions = Format(QStringLiteral("%s = %.2f %s, %s = %.2f %s, %s = %.2f %s"),
                          {MessagesTraduits::lb_longueur, lg(L.Longueur_Native()), longueur, MessagesTraduits::lb_largeur,
                           lg(L.Largeur_Native()), longueur, MessagesTraduits::lb_hauteur, lg(L.Hauteur_Native()),
                           longueur});
    // A room whose Vt is 0 has none set: the room page only proposes its type's.
    r.infos[1] = L.Vt_Native() > 0 ? Format(QStringLiteral("%s = %.2f %s"), {MessagesTraduits::lb_vt,
                                                                             ConvertVitesse(L.Vt_Native(), 1, u.vitesse),
                                                                             LibelleVitesse(u.vitesse)})
                                   : Format(QStringLiteral("%s = %s"), {MessagesTraduits::lb_vt, MessagesTraduits::lb_nonrenseigne});
    r.infos[9] = Format(QStringLiteral("%s = %d dB(A)"), {MessagesTraduits::lb_nr, L.NrdbA()});
    const QString temp = LibelleTemperature(u.temperature);
    auto t = [&](double c) { return ConvertTemperature(c, 1, u.temperature); };
    r.infos[3] = Format(QStringLiteral("%s %s = %.2f%s, %s = %.2f%s"),
                        {MessagesTraduits::lb_tempinterieure, MessagesTraduits::lb_hiver, t(L.TemperatureInterieureHiver_Native()),
                         temp, MessagesTraduits::lb_ete, t(L.TemperatureInterieureEte_Native()), temp});
    r.infos[8] = Format(QStringLiteral("%s %s = %.2f%s, %s = %.2f%s"),
                        {MessagesTraduits::lb_tempsoufflageabrege, MessagesTraduits::lb_hiver,
                         t(L.TemperatureSoufflageHiver_Native()), temp, MessagesTraduits::lb_ete,
                         t(L.TemperatureSoufflageEte_Native()), temp});
    const QString debit = LibelleDebit(u.debit);
    auto q = [&](double m3h) { return FormatDebit(ConvertDebit(m3h, UNITE_DEBIT_NATIVE, u.debit), u.debit); };
    const double soufflage = L.GetDebitSoufflagePoseTotal();
    // Each row names its line in infos, its caption, the flow aimed at and the flow of the
    // terminals placed. The caption is held by reference, which is enough because the table is
    // used only within this call.
    const struct
    {
        int ligne;
        const QString& id;
        double cible, pose;
    } debits[] = {{4, MessagesTraduits::lb_debitextraction, L.DebitExtraction_Native(), L.GetDebitReprisePoseTotal()},
                  {5, MessagesTraduits::lb_debitsoufflage, L.DebitSoufflage_Native(), soufflage},
                  {6, MessagesTraduits::lb_debittransfert, L.DebitTransfert_Native(), L.GetDebitTransfertPoseTotal()}};
    for (const auto& d : debits)
        r.infos[d.ligne] = Format(QStringLiteral("%s (%s) = %s / %s %s"),
                                  {d.id, MessagesTraduits::lb_ciblepose, q(d.cible), q(d.pose), debit});
    // A room of 5 x 4 x 2.5 m has 50 m³, so 300 m³/h of placed supply gives 6.00 Vol/h. The supply
    // used is that of the terminals placed, not the target.
    const double volume = L.Longueur_Native() * L.Largeur_Native() * L.Hauteur_Native();
    // A room without volume has no air change rate.
    r.infos[10] = std::isfinite(volume) && volume > 0
                      ? Format(QStringLiteral("%s = %.2f Vol/h"), {MessagesTraduits::lb_tauxbrassage, soufflage / volume})
                      : Format(QStringLiteral("%s = - Vol/h"), {MessagesTraduits::lb_tauxbrassage});
    // The sign is kept: 1000 m³/h supplied at 30 °C into a room at 20 °C gives 1000 * 0.34 * 10 =
    // 3400 W, and air supplied colder than the room gives a negative figure.
    r.infos[11] = Format(QStringLiteral("%s = %.2f W"),
                         {MessagesTraduits::lb_puissancecalo,
                          soufflage * 0.34 * (L.TemperatureSoufflageHiver_Native() - L.TemperatureInterieureHiver_Native())});
    r.infos[12] = Format(QStringLiteral("%s = %.2f W"),
                         {MessagesTraduits::lb_puissancefrigo,
                          soufflage * 0.34 * (L.TemperatureSoufflageEte_Native() - L.TemperatureInterieureEte_Native())});
    r.infos[7] = Format(QStringLiteral("%s = %.2f"), {MessagesTraduits::lb_coefsabine, L.CoefSabine()});

    const TBaseSpectreOctave niveaux = L.NiveauAcoustiqueAuPointDEcoute_dB();
    // The weighting is applied band by band before the sum; summing first would lose the band each
    // level belongs to.
    const TBaseSpectreOctave niveauxA = PondereOctavesA(niveaux);
    const double global = SommeNiveauxDb(niveauxA);
    // Bands are numbered from 1 in the spectrum and from 0 in the arrays of the summary.
    for (size_t b = 1; b <= 8; ++b) {
        r.db[b - 1] = FloatToStrArrondi(0, niveaux[b]);
        r.dbA[b - 1] = FloatToStrArrondi(0, niveauxA[b]);
    }
    r.global = FloatToStrArrondi(0, global);
    // Compares the level before it is formatted, so 35.4 against a limit of 35 counts as above. A
    // NaN level compares false and leaves the flag down; acoustiqueDisponible tells that case
    // apart.
    r.globalAuDessusNr = global > L.NrdbA();
    r.acoustiqueDisponible = !std::isnan(global);
    return r;
}

// Constructor and destructor are defined here because the header only forward declares the jet
// classes, and unique_ptr needs their full definition to delete them. FPortees is declared after
// FGraphique, so it is destroyed before the object it refers to.
TCartesUnites::TCartesUnites() = default;
TCartesUnites::~TCartesUnites() = default;

void TCartesUnites::Remplit(const TProjet& pProjet, const TLocal& pLocal, TBaseTech* pBase, TUnitesAffichage pUnites)
{
    // Released before FGraphique is replaced, because the throws were built on the old graph and
    // would be left referring to a destroyed object.
    FPortees.reset();
    FGraphique = std::make_unique<TGraphique>(CreeSourceJetsCatalogue(pBase));
    FPortees = std::make_unique<TPorteesJetsGraphique>(*FGraphique, pProjet);
    // The room is kept by address for GroupesFentes, so it must stay alive until Vide or the next
    // Remplit.
    FLocal = &pLocal;
    FBase = pBase;
    FUnites = pUnites;
    FCartes.clear();
    if (pLocal.ListeUnites().Count() == 0)
        return;
    // Has to come before the cards are built: Carte asks the model for the number of jets and
    // their throws.
    FPortees->ChargeLocal(pLocal);
    FCartes.reserve(static_cast<size_t>(pLocal.ListeUnites().Count()));
    // Each turn adds exactly one card, built or failed, which keeps card i on terminal i. Skipping
    // a failed terminal would shift the selection and the throws of those after it.
    for (int i = 0; i < pLocal.ListeUnites().Count(); ++i) {
        TUnite* t = pLocal.ListeUnites().Items(i);
        // One card that cannot be built leaves the others as they are.
        try {
            FCartes.push_back(Carte(*t, i));
        } catch (const std::exception&) {
            // The failed card still carries its terminal and selection, so selecting it works like
            // the others. Its title comes from the terminal's own family number, which needs no
            // article.
            TCarteUnite c;
            c.unite = t;
            c.enErreur = true;
            c.selectionnee = t->Selected();
            c.titre = GetLibelleFamille(t->IdFam());
            FCartes.push_back(std::move(c));
        }
    }
}

// The cards go too, since they hold terminal pointers. With FLocal and FPortees null,
// GroupesFentes then returns nothing and Portee returns NaN.
void TCartesUnites::Vide()
{
    FCartes.clear();
    FPortees.reset();
    FGraphique.reset();
    FLocal = nullptr;
}

// Writes the card and the terminal together so the two cannot disagree. An index outside the cards
// is ignored.
void TCartesUnites::Selectionne(int pIndex, bool pSelection)
{
    if (pIndex < 0 || pIndex >= static_cast<int>(FCartes.size()))
        return;
    TCarteUnite& c = FCartes[static_cast<size_t>(pIndex)];
    c.selectionnee = pSelection;
    if (c.unite)
        c.unite->SetSelected(pSelection);
}

void TCartesUnites::SelectionneTout(bool pSelection)
{
    for (int i = 0; i < static_cast<int>(FCartes.size()); ++i)
        Selectionne(i, pSelection);
}

// Jets are counted from 0; season 2 is winter and 1 is summer, as the callers use them. NaN stands
// for a missing model or jet, and TextesLt turns it into a dash.
double TCartesUnites::Portee(int pIndex, int pJet, int pSaison)
{
    if (!FPortees || pJet >= FPortees->NombreJets(pIndex))
        return std::numeric_limits<double>::quiet_NaN();
    return FPortees->PorteeJet(pIndex, pJet, pSaison);
}

// Fills the texts in stages and returns early once the remaining ones do not apply; a text left
// empty takes no room in DisposeCarte. Throws std::invalid_argument without a product line or its
// results, which Remplit turns into a failed card, so a direct caller must expect it.
TCarteUnite TCartesUnites::Carte(const TUnite& t, int pIndex)
{
    const TBaseTerminalLigne* ligne = t.TerminalLigne();
    if (!ligne || !ligne->indicateurs)
        throw std::invalid_argument("terminal without product line");
    const TBaseDiffuseur* A = Article(FBase, t);
    const TBaseTerminalLigneIndicateurs& ind = *ligne->indicateurs;
    const THypotheseCalcul& h = t.Hypotheses();
    const TUnitesAffichage& u = FUnites;
    TCarteUnite c;
    // The constness is dropped only so that Selectionne can later write the selection; nothing is
    // changed in the terminal here.
    c.unite = const_cast<TUnite*>(&t);
    c.familleConnue = A != nullptr;
    c.abrege = A ? A->AbregeLogiciel : QString();
    c.ligneValide = ind.calculok;
    c.selectionnee = t.Selected();
    c.titre = A ? GetLibelleFamille(A->id_fam) : MessagesTraduits::lb_Autre;

    const QString pl = LibellePetiteLongueur(u.petiteLongueur);
    // Rounds to a whole number after conversion, for display only: a side of 300 mm shown in
    // inches reads 12.
    auto mm = [&](int v) { return static_cast<int>(std::lround(ConvertPetiteLongueur(static_cast<double>(v), 1, u.petiteLongueur))); };
    // Without adjustable slots, a diameter below 1 mm means a rectangular terminal. With them,
    // H_mm holds the number of slots: the height is then read from HExt_mm, and H_mm is printed
    // unconverted as the count.
    if (t.NombreFentesReglables() < 1 && ligne->D_mm < 1)
        c.dimensions = Format(QStringLiteral("%s=%d %s, %s=%d %s"),
                              {MessagesTraduits::lb_L, mm(ligne->L_mm), pl, MessagesTraduits::lb_H, mm(ligne->H_mm), pl});
    else if (t.NombreFentesReglables() < 1)
        c.dimensions = Format(QStringLiteral("%s=%d %s"), {MessagesTraduits::lb_diametre, mm(ligne->D_mm), pl});
    else
        c.dimensions = Format(QStringLiteral("%s=%d %s, %s=%d %s, %s=%d"),
                              {MessagesTraduits::lb_L, mm(ligne->L_mm), pl, MessagesTraduits::lb_H, mm(ligne->HExt_mm), pl,
                               MessagesTraduits::lb_nbfentes, ligne->H_mm});

    // Other directions leave the text empty (the message itself may be empty before translation).
    if (const int s = h.psens_air; s == 1 || s == 3 || s == 4 || s == 5 || s == 6 || s == 8)
        c.debit = Format(QStringLiteral("%s %s = %s %s"),
                         {MessagesTraduits::lb_debit, MotSens(s),
                          FormatDebit(ConvertDebit(h.pDebit, UNITE_DEBIT_NATIVE, u.debit), u.debit), LibelleDebit(u.debit)});
    if (h.ppose >= 1 && h.ppose <= 4)
        c.pose = MessagesTraduits::LibelleValeur(MessagesTraduits::lb_pose, MotPose(h.ppose));

    const double lwa = SommeNiveauxDb(PondereOctavesA(t.SpectreBandeDOctave()));
    // Both conditions matter: the article must allow the acoustic calculation, and the sum must be
    // a number. Otherwise a dash is shown.
    c.lw = A && A->can_calcul_acoustic_in_QM3D && !std::isnan(lwa)
               ? Format(QStringLiteral("%s=%s dB(A)"), {MessagesTraduits::lb_Lw, FloatToStrArrondi(0, lwa)})
               : Format(QStringLiteral("%s=%s"), {MessagesTraduits::lb_Lw, kTiret});

    const QString pression = LibellePression(u.pression);
    auto pa = [&](double v) { return ConvertPression(v, 1, u.pression); };
    // A combined article shows the supply and return pressure drops as a pair, but only when its
    // line has return results; without them it falls to the single figure.
    if (!A)
        c.pdc = Format(QStringLiteral("%s=%s"), {MessagesTraduits::lb_pdc, kTiret});
    else if (A->IsCombined && ligne->indicateursReprise)
        c.pdc = Format(QStringLiteral("%s=%.0f/%.0f %s"),
                       {MessagesTraduits::lb_pdc, pa(ind.pdc), pa(ligne->indicateursReprise->pdc), pression});
    else
        c.pdc = Format(QStringLiteral("%s=%.0f %s"), {MessagesTraduits::lb_pdc, pa(ind.pdc), pression});

    // Only directions 1 and 8 blow air into the room, so only they have jet figures. The other
    // cards end here with Ak, Vk, Lt and Tm empty.
    if (h.psens_air != 1 && h.psens_air != 8)
        return c;
    if (!A) {
        c.ak = Format(QStringLiteral("%s=%s"), {MessagesTraduits::lb_Ak, kTiret});
        c.vk = Format(QStringLiteral("%s=%s"), {MessagesTraduits::lb_Vk, kTiret});
        c.lt = Format(QStringLiteral("%s=%s"), {QStringLiteral("Lt"), kTiret});
        c.tm = Format(QStringLiteral("%s=%s"), {MessagesTraduits::lb_tm, kTiret});
        return c;
    }
    if (AFentes(t, A)) {
        // The groups are read in the panel; a setting that cannot be read shows "-".
        const TLigneMatriceDiffuseurReglable* M = LigneMatrice(FBase, t.NumConfigFentesReglables());
        // The model must hold a throw for each group shown, three at most: a setting of 5 groups
        // needs 3 jets, one of 2 needs 2. The size must also be found among the article's lines.
        c.plusInfos = M && M->config_count >= 1 && FPortees &&
                      FPortees->NombreJets(pIndex) >= std::min(3, M->config_count) &&
                      const_cast<TBaseDiffuseur*>(A)->GetLigneFromDim(ligne->D_mm, ligne->L_mm, ligne->H_mm);
        // When the groups can be read, the texts stop at "=" and the picture follows them. Tm has
        // no picture and stays empty; it is given per group by GroupesFentes.
        const QString fin = c.plusInfos ? QString() : kTiret;
        c.ak = MessagesTraduits::lb_Ak + u'=' + fin;
        c.vk = MessagesTraduits::lb_Vk + u'=' + fin;
        c.lt = QStringLiteral("Lt=") + fin;
        return c;
    }
    // The line's own throw stands for both seasons, which gives a single figure. It is replaced by
    // the model's winter and summer throws only when the terminal has exactly one jet, since
    // several could not be told in one text.
    double ltH = ind.lt, ltE = ind.lt;
    if (FPortees && FPortees->NombreJets(pIndex) == 1) {
        ltH = Portee(pIndex, 0, 2);
        ltE = Portee(pIndex, 0, 1);
    }
    c.ak = Format(QStringLiteral("%s=%.4f %s"),
                  {MessagesTraduits::lb_Ak, ConvertSurface(ind.Ak, 1, u.surface), LibelleSurface(u.surface)});
    c.vk = Format(QStringLiteral("%s=%.1f %s"),
                  {MessagesTraduits::lb_Vk, ConvertVitesse(ind.vk, 1, u.vitesse), LibelleVitesse(u.vitesse)});
    TextesLt(ltH, ltE, ind.Ak, h.pVT, *A, QString(), u, c.lt, c.tm);
    return c;
}

// Runs the terminal's inputs through the article's lines, finds the one of its size, computes the
// group results on it and formats a private copy. Each failed condition returns nothing before any
// text is made.
std::optional<TGroupesFentes> TCartesUnites::GroupesFentes(int pIndex)
{
    if (!FLocal || pIndex < 0 || pIndex >= FLocal->ListeUnites().Count() || !FBase)
        return std::nullopt;
    const TUnite& t = *FLocal->ListeUnites().Items(pIndex);
    TBaseDiffuseur* A = Article(FBase, t);
    const TBaseTerminalLigne* propre = t.TerminalLigne();
    const TLigneMatriceDiffuseurReglable* M = LigneMatrice(FBase, t.NumConfigFentesReglables());
    if (!A || !propre || !M || M->config_count < 1 || !AFentes(t, A))
        return std::nullopt;
    const int groupes = std::min(3, M->config_count);
    if (!FPortees || FPortees->NombreJets(pIndex) < groupes)
        return std::nullopt;

    // The terminal's own inputs on the catalogue line of its size, as opening the project computes
    // it; the terminal's line is only read.
    const THypotheseCalcul hyp = t.Hypotheses();
    // This overwrites the results held in the article's lines, so the group computation and the
    // copy below must follow before another terminal is computed on the same article.
    A->CalculeIndicateurs(hyp, true);
    const double longueurMm = std::trunc(hyp.pLongueur_mm);
    // A linear article is made to length, so the terminal's typed length, cut to whole
    // millimetres, is compared instead of the line's: 1200.7 counts as 1200. A length that is not
    // finite falls back to the one on the terminal's line.
    const int L = A->is_flag_lineaire && std::isfinite(longueurMm) ? static_cast<int>(longueurMm) : propre->L_mm;
    int numero = 0;
    // Stops at the first line of the right size. The number starts at 1, as the group computations
    // expect, so 0 can mean not found.
    for (int i = 1; i <= A->lignes.Count() && numero == 0; ++i) {
        const TBaseTerminalLigne* c = A->lignes.Items(i - 1);
        const int Lc = A->is_flag_lineaire ? L : c->L_mm;
        if (c->D_mm == propre->D_mm && Lc == propre->L_mm && c->H_mm == propre->H_mm)
            numero = i;
    }
    if (numero == 0)
        return std::nullopt;
    // Articles with partial Ak but no adjustable slots take the computation that needs no setting
    // number; the others pass the terminal's setting.
    if (A->IsAkPartiels() && !A->is_diffuseur_fentes_reglables)
        FBase->CalculePorteeEtLwDiffuseurReglableWall(A, numero, hyp);
    else
        FBase->CalculePorteeEtLwDiffuseurReglable(A, numero, t.NumConfigFentesReglables(), hyp);
    TBaseTerminalLigne calcul;
    // Copied so that the values read below no longer depend on the article's shared line.
    calcul.CopyFrom(A->lignes.Items(numero - 1));

    TGroupesFentes r;
    r.schema = M->nom_schema;
    const TUnitesAffichage& u = FUnites;
    for (int i = 1; i <= groupes; ++i) {
        TGroupeFentes g;
        // The groups are stored from index 1, so group 1 is config[1], while its jet in the model
        // is number 0.
        g.lettre = M->config[static_cast<size_t>(i)].lettre;
        const QString lettre = LettresFentes(g.lettre);
        double pAk = -1, vk = 0, lt = -1;
        GetLtAkVkDeLigne(&calcul, i, pAk, vk, lt);
        // Brings the value to the square metres that both ConvertSurface and the Tm calculation in
        // TextesLt take.
        const double ak = DimensionMmVersMetres(A->IsCombined, pAk, hyp.pLongueur_mm);
        g.ak = Format(QStringLiteral("%s%s=%.4f %s"),
                      {MessagesTraduits::lb_Ak, lettre, ConvertSurface(ak, 1, u.surface), LibelleSurface(u.surface)});
        g.vk = Format(QStringLiteral("%s%s=%.1f %s"),
                      {MessagesTraduits::lb_Vk, lettre, ConvertVitesse(vk, 1, u.vitesse), LibelleVitesse(u.vitesse)});
        // The throws come from the jet model, so the panel agrees with a card that reads the same
        // model; Ak and Vk come from the line just computed.
        TextesLt(Portee(pIndex, i - 1, 2), Portee(pIndex, i - 1, 1), ak, hyp.pVT, *A, lettre, u, g.lt, g.tm);
        r.groupes.push_back(std::move(g));
    }
    return r;
}

/*
 * Checks the round trip between a TSelection and the input fields of TEntreesSelection. Init fills
 * combos, texts and visible rows from the hypotheses, the article and the context; Saisit takes
 * typed text; Lit writes the fields back, dividing the total flow by the number of terminals it is
 * given. The field keeps the exact value behind a rounded text, and many checks compare for strict
 * equality to prove it. Two tests go through TSelectionEtendue with a Distribution that counts its
 * calls, because there the order of layout and reading matters.
 */
#include "SelectionFixture.h"

#include "model/TSelection.h"
#include "model/u_units.h"
#include "platform/NumberRoutines.h"
#include "selection/TEntreesSelection.h"

#include <gtest/gtest.h>

#include <tuple>
#include <functional>

using namespace selection_fixture;

namespace {

// Codes of a combo's items in display order, so that comparing lists checks the order as well as
// the content.
QList<int> Index(const TEntreesSelection& e, ComboEntree c)
{
    QList<int> r;
    for (const ElementCombo& it : e.Items(c))
        r.append(it.objet.Index);
    return r;
}

// Strict comparison through tuples of references, with no tolerance on the doubles. Only the
// fields listed here count: one added to THypotheseCalcul stays unchecked until it is added to the
// tie.
bool MemeHypotheses(const THypotheseCalcul& a, const THypotheseCalcul& b)
{
    auto t = [](const THypotheseCalcul& h) {
        return std::tie(h.pDebit, h.pIsVkSup2ms, h.pIsTestAcoustique, h.pNR, h.pDeltaNr, h.pIsGammeStandard, h.psens_air,
                        h.pfiltre, h.pregistre, h.pDeflexionAilettesVert, h.pDeflexionHFixe, h.pDeflexionHReglable,
                        h.pIsJetVertical, h.ptemperature, h.pautreAngle, h.pVT, h.pIsEffetParoi, h.ppose, h.pLongueur_mm,
                        h.pAngleBuseVerticalDeg, h.pAngleBuseHorizontalDeg, h.prendreAllFertEtKamatEnGammeEtendue);
    };
    return t(a) == t(b);
}

} // namespace

// Items that depend on the capabilities: left out when the flag is off, in the order of the codes.
TEST(EntreesSelection, CombosSuiventLesCapacitesDeLArticle)
{
    struct Cas
    {
        const char* nom;
        // Applied to a fresh article before the combos are filled, as the items are built from its
        // flags at that moment.
        std::function<void(TBaseDiffuseur&)> regle;
        ComboEntree combo;
        QList<int> attendus;
    };
    // A damper coefficient of -1 drops its item. Nozzle angles include both ends, so -10 to 10 by
    // 5 gives five items; a step of 0 or below gives the minimum alone instead of looping without
    // end, and a fixed nozzle gives only 0 even with a maximum and a step set.
    const std::vector<Cas> cas = {
        {"dampers 0 and 50 only", [](TBaseDiffuseur& d) { d.K_Pdc_Ouv_0 = 1; d.K_Pdc_Ouv_100 = -1; d.K_Pdc_Ouv_25 = -1; },
         ComboEntree::cbRegistre, {1, 3}},
        {"no damper variant", [](TBaseDiffuseur& d) { d.K_Pdc_Ouv_100 = d.K_Pdc_Ouv_50 = d.K_Pdc_Ouv_25 = d.K_Pdc_Ouv_0 = -1; },
         ComboEntree::cbRegistre, {}},
        {"filters G3 and G4", [](TBaseDiffuseur& d) { d.is_filtre_disponible = true; d.KFG3_grille = 1.2; d.KBG4 = 0.5; },
         ComboEntree::cbFiltre, {1, 3, 6}},
        {"extract or supply", [](TBaseDiffuseur& d) { d.Utilisation = 2; }, ComboEntree::cbSensAir, {3, 1}},
        {"intake or exhaust", [](TBaseDiffuseur& d) { d.Utilisation = 7; }, ComboEntree::cbSensAir, {5, 6}},
        {"unknown direction", [](TBaseDiffuseur& d) { d.Utilisation = 9; }, ComboEntree::cbSensAir, {}},
        {"ceiling then wall", [](TBaseDiffuseur& d) { d.Pose = 6; }, ComboEntree::cbPose, {2, 1}},
        {"duct", [](TBaseDiffuseur& d) { d.Pose = 3; }, ComboEntree::cbPose, {3}},
        {"nozzles -10..10 by 5",
         [](TBaseDiffuseur& d) { d.IsOrientable = true; d.OrientableAngleMinDeg = -10; d.OrientableAngleMaxDeg = 10; d.OrientableAnglePasDeg = 5; },
         ComboEntree::cbAngleBuseVerticalDeg, {-10, -5, 0, 5, 10}},
        {"nozzle step 0", [](TBaseDiffuseur& d) { d.IsOrientable = true; d.OrientableAngleMinDeg = 15; d.OrientableAngleMaxDeg = 45; d.OrientableAnglePasDeg = 0; },
         ComboEntree::cbAngleBuseHorizontalDeg, {15}},
        {"nozzle step below 0", [](TBaseDiffuseur& d) { d.IsOrientable = true; d.OrientableAngleMinDeg = 15; d.OrientableAngleMaxDeg = 45; d.OrientableAnglePasDeg = -5; },
         ComboEntree::cbAngleBuseVerticalDeg, {15}},
        {"fixed nozzles", [](TBaseDiffuseur& d) { d.IsOrientable = false; d.OrientableAnglePasDeg = 5; d.OrientableAngleMaxDeg = 30; },
         ComboEntree::cbAngleBuseVerticalDeg, {0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        c.regle(*d);
        TSelection sel;
        sel.SetFicheQuilmo(d);
        TEntreesSelection e;
        e.RemplitCombos(sel, d, UnitesSelection());
        EXPECT_EQ(Index(e, c.combo), c.attendus);
        // IndexChoisi answers with the item's code, not its position, and with -1 for an empty
        // combo. A fresh selection lands on the first item, so the item order also decides the
        // default: 3 for an article that can extract or supply.
        EXPECT_EQ(e.IndexChoisi(c.combo), c.attendus.isEmpty() ? -1 : c.attendus.first());
    }
}

TEST(EntreesSelection, PoseEtSensDerivesDesCriteres)
{
    struct Cas
    {
        // Positioning 1 to 4 decides the mounting whatever the article allows, with 3 giving
        // mounting 4 and 4 giving mounting 3. Positioning 5 leaves it to posePossible: 5 gives 1,
        // 6 gives 2, 3 and 4 give themselves. Mode 1 gives direction 3 and mode 2 gives 1; modes 3
        // and 4 look at sensPossible.
        int positionnement, posePossible, mode, sensPossible;
        // A 9 here means that nothing was derived. For example {5, 3, 4, 2, 3, 9} takes mounting 3
        // from the article, but mode 4 finds no direction for sensPossible 2 and the starting
        // value stays.
        int poseAttendue, sensAttendu;
    };
    // Hypotheses start at mounting 9 and direction 9 so that "left unchanged" shows.
    const Cas cas[] = {
        {1, 2, 1, 2, 1, 3},  {2, 1, 2, 2, 2, 1},  {3, 1, 3, 3, 4, 3},  {4, 1, 3, 7, 3, 5},
        {5, 5, 3, 8, 1, 1},  {5, 6, 4, 6, 2, 6},  {5, 3, 4, 2, 3, 9},  {5, 9, 3, 9, 9, 9},
        {-1, 2, -1, 2, 9, 9}, {5, 4, 4, 7, 4, 5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.positionnement << "/" << c.posePossible << " " << c.mode << "/" << c.sensPossible);
        TSelection sel;
        sel.FPositionnement = c.positionnement;
        sel.pose_possible = c.posePossible;
        sel.FMode = c.mode;
        sel.sens_air_possible = c.sensPossible;
        sel.FHypotheses.ppose = 9;
        sel.FHypotheses.psens_air = 9;
        // Works on the selection alone: the article's possibilities are read from pose_possible
        // and sens_air_possible, which must be set beforehand.
        TEntreesSelection::DeriveposeEtSens(sel);
        EXPECT_EQ(sel.FHypotheses.ppose, c.poseAttendue);
        EXPECT_EQ(sel.FHypotheses.psens_air, c.sensAttendu);
    }
}

TEST(EntreesSelection, LignesAfficheesSelonCapacitesEtSens)
{
    using L = LigneEntree;
    struct Cas
    {
        const char* nom;
        // Receives the article, the selection and the context, since the visible rows depend on
        // all three.
        std::function<void(TBaseDiffuseur&, TSelection&, ContexteEntrees&)> regle;
        QList<L> attendues;
    };
    const std::vector<Cas> cas = {
        {"supply only, mode supply: one direction, row hidden",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees&) { d.Utilisation = 1; d.Pose = 2; s.FMode = 2; },
         {L::lyDebit}},
        {"supply only, mode 3 shows the direction",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees&) { d.Utilisation = 1; d.Pose = 2; s.FMode = 3; },
         {L::lyDebit, L::lySensAir}},
        {"Vk row for supply when unlocked",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees& c) { d.Utilisation = 1; d.Pose = 5; s.FMode = 2; c.debloquerVkInf2ms = true; },
         {L::lyDebit, L::lyVk2ms, L::lyPose}},
        {"no Vk row for extract even when unlocked; drop corrections hidden",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees& c) {
             // FMode 1 gives direction 3, which hides the Vk row and both drop rows although the
             // unlock and the two flags are on.
             d.Utilisation = 3; d.Pose = 2; s.FMode = 1; c.debloquerVkInf2ms = true;
             d.is_deflexion_horizontale_fixe = d.is_deflexion_horizontale_reglable = true; },
         {L::lyDebit}},
        {"mode 3 of a supply and extract family: supply, the direction row shown",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees& c) {
             // FMode 3 on usage 8 settles on supply, so the filter row stays out although the
             // article has filters. The next case has the same article flags with direction 8,
             // where the filter row appears and the direction row goes.
             d.Utilisation = 8; d.Pose = 2; s.FMode = 3; c.debloquerVkInf2ms = true; d.is_filtre_disponible = true;
             d.is_deflexion_horizontale_fixe = d.is_deflexion_horizontale_reglable = true; },
         {L::lyDebit, L::lyVk2ms, L::lySensAir, L::lyChuteFixe, L::lyChuteReglable}},
        {"supply and extract: Vk, drops and filter",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees& c) {
             // Direction 8 is written straight into the hypotheses and no FMode is chosen for it.
             d.Utilisation = 8; d.Pose = 2; s.FHypotheses.psens_air = 8; c.debloquerVkInf2ms = true;
             d.is_filtre_disponible = true; d.is_deflexion_horizontale_fixe = d.is_deflexion_horizontale_reglable = true; },
         {L::lyDebit, L::lyVk2ms, L::lyChuteFixe, L::lyChuteReglable, L::lyFiltre}},
        {"linear, quick selection, vertical jet possible, damper, angles",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees& c) {
             // Many capabilities are on at once, so this case also fixes the order of the rows
             // among themselves.
             d.Utilisation = 1; d.Pose = 2; s.FMode = 2; d.is_flag_lineaire = true; c.modeSelectionRapide = true;
             d.can_jet_vertical = true; d.is_registre_disponible = true; d.is_correction_autre_angle = true;
             d.IsOrientable = true; d.is_deflexion_ailettes_verticales = true; },
         {L::lyDebit, L::lyLongueur, L::lyDeflection, L::lyVt, L::lyJetVertical, L::lyRegistre, L::lyCorrectionAngle,
          L::lyAngleBuseVerticalDeg, L::lyAngleBuseHorizontalDeg}},
        {"a vertical jet that must be one is not asked",
         [](TBaseDiffuseur& d, TSelection& s, ContexteEntrees&) { d.Utilisation = 1; d.Pose = 2; s.FMode = 2; d.can_jet_vertical = d.must_jet_vertical = true; },
         {L::lyDebit}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        TSelection sel;
        ContexteEntrees ctx;
        // Has to run before Init, which works out the rows from what the rule has set.
        c.regle(*d, sel, ctx);
        TEntreesSelection e;
        e.Init(sel, d, ctx, 1);
        // List equality: a row too many or in another place fails as well as a missing one.
        EXPECT_EQ(e.LignesAffichees(), c.attendues);
        // A label shows "&&" as it stands: both directions are joined by one "&".
        EXPECT_FALSE(e.LibelleSensAirUser().contains(QStringLiteral("&&"))) << e.LibelleSensAirUser().toStdString();
        // Looks at the direction as it stands after Init, which can derive another one from FMode
        // than the case started with.
        if (sel.FHypotheses.psens_air == 8) {
            EXPECT_TRUE(e.LibelleSensAirUser().contains(QStringLiteral(" & "))) << e.LibelleSensAirUser().toStdString();
        }
    }
}

// What a page shows rounded is read back exactly as held, in every flow and small-length unit; a
// typed value is converted from the unit it was typed in.
TEST(EntreesSelection, ValeursRelues_IntactesDansChaqueUnite)
{
    for (int debit = 1; debit <= 4; ++debit)
        for (int petite = 1; petite <= 2; ++petite) {
            SCOPED_TRACE(testing::Message() << "flow unit " << debit << ", small length " << petite);
            TBaseTech base;
            TBaseDiffuseur* d = Diffuseur(base, 1);
            d->is_flag_lineaire = true;
            TSelection sel;
            sel.FMode = 2;
            // In l/s this is 83.33, shown as 83; reading that text literally would give 298.8
            // m³/h. The strict comparisons below therefore hold only if the kept value is used and
            // not its text.
            sel.FHypotheses.pDebit = 300.0;
            sel.FHypotheses.pLongueur_mm = 1000.0;
            sel.FHypotheses.pDeltaNr = 3;
            sel.FHypotheses.pNR = 40;
            sel.FHypotheses.pVT = 0.25;
            ContexteEntrees ctx;
            ctx.unites.debit = debit;
            ctx.unites.petiteLongueur = petite;
            ctx.modification = true;
            ctx.avecLocal = true;
            // Same figure as pVT above, so the result does not depend on whether Vt comes from the
            // room or from the hypotheses.
            ctx.vtLocal = 0.25;
            TEntreesSelection e;
            e.Init(sel, d, ctx, 1);
            // Copied after Init, which may itself settle mounting and direction from the criteria,
            // so that the comparison shows the effect of Lit alone.
            const THypotheseCalcul avant = sel.FHypotheses;
            e.Lit(sel, ctx, 1);
            EXPECT_TRUE(MemeHypotheses(sel.FHypotheses, avant));
            // The copy was taken after Init, so these two checks against the starting figures also
            // catch a change made by Init.
            EXPECT_EQ(sel.FHypotheses.pDebit, 300.0);
            EXPECT_EQ(sel.FHypotheses.pLongueur_mm, 1000.0);
        }
}

TEST(EntreesSelection, DebitAfficheAvecLesDecimalesDeLUnite)
{
    struct Cas
    {
        int unite;
        const char* texte;
    };
    // 900 m³/h: 250 l/s, 0,25 m³/s, 529.7 CFM.
    const Cas cas[] = {{1, "250"}, {2, "900"}, {3, "0,250"}, {4, "530"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite);
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        TSelection sel;
        sel.FHypotheses.pDebit = 900.0;
        ContexteEntrees ctx;
        ctx.unites.debit = c.unite;
        TEntreesSelection e;
        // The count of 3 leaves the total alone: the field still shows 900 m³/h in whatever unit,
        // and only Lit shares it.
        e.Init(sel, d, ctx, 3);
        EXPECT_EQ(e.Texte(EditEntree::edDebit), QString::fromUtf8(c.texte));
        // Read back unchanged, the total is shared over three new terminals.
        e.Lit(sel, ctx, 3);
        // Again the exact value is shared: 530 CFM taken literally would be about 900.5 m³/h and
        // give 300.16 per terminal.
        EXPECT_DOUBLE_EQ(sel.FHypotheses.pDebit, 300.0);
    }
}

TEST(EntreesSelection, SaisieLueDansLUniteEtRefusGardeLaValeur)
{
    TBaseTech base;
    TBaseDiffuseur* d = Diffuseur(base, 1);
    TSelection sel;
    sel.FHypotheses.pDebit = 500.0;
    ContexteEntrees ctx;
    ctx.unites.debit = 1; // l/s
    TEntreesSelection e;
    e.Init(sel, d, ctx, 1);

    // 250 l/s is 900 m³/h, which replaces the 500 held at opening.
    EXPECT_TRUE(e.Saisit(EditEntree::edDebit, QStringLiteral("250"), ctx.unites));
    e.Lit(sel, ctx, 3);
    EXPECT_DOUBLE_EQ(sel.FHypotheses.pDebit, 300.0); // 900 m³/h over three terminals
    e.DebutSaisie(EditEntree::edDebit); // left and entered again: 900 m³/h is what the field holds

    for (const char* refuse : {"abc", "", "-5", "1,000"}) {
        SCOPED_TRACE(refuse);
        EXPECT_FALSE(e.Saisit(EditEntree::edDebit, QString::fromUtf8(refuse), ctx.unites));
        EXPECT_FALSE(e.Refus(EditEntree::edDebit).isEmpty());
        // The selection holds 300 after the earlier sharing, yet a count of 1 gives 900: the total
        // lives in the entries object, and a refused text does not touch it.
        e.Lit(sel, ctx, 1);
        EXPECT_DOUBLE_EQ(sel.FHypotheses.pDebit, 900.0);
    }
    // The tolerance takes whole numbers only. Nothing in this test sets it, so the 2 expected
    // below is the default.
    EXPECT_FALSE(e.Saisit(EditEntree::edTolerance, QStringLiteral("2,5"), ctx.unites));
    e.Lit(sel, ctx, 1);
    EXPECT_EQ(sel.FHypotheses.pDeltaNr, 2);
    // The article is not marked as linear and its length row is hidden, yet a length typed through
    // Saisit is still accepted and read.
    EXPECT_TRUE(e.Saisit(EditEntree::edLongueur, QStringLiteral("1500"), ctx.unites));
    e.Lit(sel, ctx, 1);
    EXPECT_DOUBLE_EQ(sel.FHypotheses.pLongueur_mm, 1500.0);
}

TEST(EntreesSelection, CriteresForcesALaRelecture)
{
    TBaseTech base;
    TBaseDiffuseur* d = Diffuseur(base, 1);
    d->Utilisation = 2;
    d->can_jet_vertical = d->must_jet_vertical = true;
    TSelection sel;
    sel.FMode = 1; // extract
    sel.FHypotheses.pIsVkSup2ms = true;
    sel.FHypotheses.pIsJetVertical = false;
    ContexteEntrees ctx;
    TEntreesSelection e;
    e.Init(sel, d, ctx, 1);
    // Init leaves the Vk choice as the selection had it; the correction comes from Lit below.
    EXPECT_TRUE(e.ValeurChoisie(ComboEntree::cbVk2ms).toBool());
    e.Lit(sel, ctx, 1);
    EXPECT_EQ(sel.FHypotheses.psens_air, 3);
    // Extraction has no Vk criterion, so the flag is cleared on reading even though the combo
    // still says true. In the same way must_jet_vertical turns the vertical jet on over a stored
    // false.
    EXPECT_FALSE(sel.FHypotheses.pIsVkSup2ms);
    EXPECT_TRUE(sel.FHypotheses.pIsJetVertical);
}

TEST(EntreesSelection, DebitInitialDuLocalSelonLeSens)
{
    struct Cas
    {
        // With a room and new terminals the field opens on the flow available for the direction:
        // 400 for supply, 700 for extract. When that direction is not available it opens on 0,
        // whatever flow the context carries for it.
        int mode;
        bool soufflageOk, repriseOk;
        const char* attendu;
    };
    const Cas cas[] = {{2, true, true, "400"}, {1, true, true, "700"}, {2, false, true, "0"}, {1, true, false, "0"}};
    for (const Cas& c : cas) {
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        TSelection sel;
        sel.FMode = c.mode;
        ContexteEntrees ctx;
        ctx.avecLocal = true;
        ctx.soufflageDisponible = c.soufflageOk;
        ctx.debitSoufflageDisponible = 400.0;
        ctx.repriseDisponible = c.repriseOk;
        ctx.debitRepriseDisponible = 700.0;
        TEntreesSelection e;
        e.Init(sel, d, ctx, 2);
        EXPECT_EQ(e.Texte(EditEntree::edDebit), QString::fromUtf8(c.attendu));
        // The total is split over the two terminals, 400 giving "200 ". The space ends the number,
        // so that 2000 would not pass for 200.
        EXPECT_TRUE(e.LibelleDebitUnitaire().startsWith(
            QString::number(QString::fromUtf8(c.attendu).toInt() / 2) + QLatin1Char(' ')));
    }
}

TEST(EntreesSelection, LibellesDeLongueurDUnDiffuseurLineaire)
{
    struct Cas
    {
        // A bound of 0 means no bound, and its part of the label is left out.
        int min, max;
        const char* suite;
    };
    const Cas cas[] = {{500, 6000, "\n(L > 500 mm) (L < 6000 mm)"}, {500, 0, "\n(L > 500 mm)"}, {0, 3000, "\n(L < 3000 mm)"}, {0, 0, ""}};
    for (const Cas& c : cas) {
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        d->is_flag_lineaire = true;
        d->LongueurMIn = c.min;
        d->LongueurMax = c.max;
        TSelection sel;
        sel.FHypotheses.pDebit = 600.0;
        sel.FHypotheses.pLongueur_mm = 2000.0;
        TEntreesSelection e;
        e.Init(sel, d, ContexteEntrees(), 1);
        // Matching the end of the label matters for the 0/0 case: the text must stop right after
        // "(mm)", with no empty line or bracket behind it.
        EXPECT_TRUE(e.LibelleLongueur().endsWith(QStringLiteral("(mm)") + QString::fromUtf8(c.suite))) << e.LibelleLongueur().toStdString();
        // 600 m³/h over 2 m.
        EXPECT_TRUE(e.LibelleDebit().endsWith(QStringLiteral("\n300 m\u00B3/h/m"))) << e.LibelleDebit().toStdString();
    }
}

// The flow per length of a linear diffuser with the decimals of the flow unit: in m³/s it would
// print as 0 without them.
TEST(EntreesSelection, DebitParLongueurAvecLesDecimalesDeLUnite)
{
    struct Cas
    {
        // Unit 1 divides by metres and unit 2 by feet, independently of the flow unit. Rounding
        // comes after the division: 353.1 CFM over 6.56 ft is 53.8, shown as 54.
        int debit, longueur;
        const char* texte;
    };
    // 600 m³/h over 2 m (6.56 ft): 83.3 l/s, 0.0833 m³/s, 353.1 CFM.
    const Cas cas[] = {{1, 1, "83 l/s/m"},
                       {2, 1, "300 m\u00B3/h/m"},
                       {3, 1, "0,083 m\u00B3/s/m"},
                       {4, 1, "177 CFM/m"},
                       {3, 2, "0,025 m\u00B3/s/ft"},
                       {4, 2, "54 CFM/ft"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        d->is_flag_lineaire = true;
        TSelection sel;
        sel.FHypotheses.pDebit = 600.0;
        sel.FHypotheses.pLongueur_mm = 2000.0;
        ContexteEntrees ctx;
        ctx.unites.debit = c.debit;
        ctx.unites.longueur = c.longueur;
        TEntreesSelection e;
        e.Init(sel, d, ctx, 1);
        // The line break in the expected text pins the start of the number, so "183 l/s/m" could
        // not pass for "83 l/s/m".
        EXPECT_TRUE(e.LibelleDebit().endsWith(u'\n' + QString::fromUtf8(c.texte))) << e.LibelleDebit().toStdString();
    }
}

TEST(EntreesSelection, HauteurDePoseHorsDuLocalRefusee)
{
    struct Cas
    {
        double h, hauteurLocal;
        bool refusee;
    };
    // The room's height itself is accepted and 0 is not: the range is above 0 up to and including
    // the height. An empty refusal text means accepted.
    const Cas cas[] = {{2.8, 3.0, false}, {3.0, 3.0, false}, {5.0, 3.0, true}, {0.0, 3.0, true}, {-1.0, 3.0, true}};
    for (const Cas& c : cas)
        EXPECT_EQ(!TEntreesSelection::RefusHauteurPose(c.h, c.hauteurLocal).isEmpty(), c.refusee) << c.h;
}

// A new mounting lays the distribution out before the inputs are read: the typed total is shared
// over the terminals of the new layout, not over the count shown before.
TEST(EntreesSelection, ChangementDePoseRecalculeApresLaDistribution)
{
    Catalogue cat;
    TSelection sel;
    sel.FListeIdFam = {10};
    sel.FMode = 2;
    sel.FPositionnement = 2;
    Distribution dist;
    TSelectionEtendue page(sel, cat.base, dist);
    page.Ouvre(ContexteEntrees(), QString());
    dist.FNombre = 4; // the user asked for 2 x 2 on the ceiling
    // Typing a flow reads the fields with the current count and without a new layout: 1200 over 4
    // terminals is 300 each.
    page.ChangeEdit(EditEntree::edDebit, QStringLiteral("1200"));
    EXPECT_DOUBLE_EQ(sel.FHypotheses.pDebit, 300.0);

    dist.FApresMiseEnPage = 1; // a wall layout starts with one terminal
    // Opening the page has already caused layouts, so only the difference from here on counts.
    const int miseEnPage = dist.FMisesEnPage;
    const QList<ElementCombo>& poses = page.Entrees().Items(ComboEntree::cbPose);
    // ChangeCombo expects a position in the list, while 1 is the code of the wall, so the position
    // is looked up first.
    int mur = -1;
    for (int i = 0; i < poses.size(); ++i)
        if (poses[i].objet.Index == 1)
            mur = i;
    ASSERT_GE(mur, 0);
    page.ChangeCombo(ComboEntree::cbPose, mur);
    // Exactly one layout, made with the new mounting. FNombre drops from 4 to 1 only during that
    // call, so reading the fields before it would have given 1200 / 4 = 300 instead of the 1200
    // expected below.
    EXPECT_EQ(dist.FMisesEnPage, miseEnPage + 1);
    EXPECT_EQ(dist.FDernierePose, 1);
    EXPECT_EQ(sel.FHypotheses.ppose, 1);
    EXPECT_DOUBLE_EQ(sel.FHypotheses.pDebit, 1200.0);
    // The grid has to be recalculated with the new flow as well, not just the hypotheses.
    for (const LigneGrille& r : page.Modele().Grille().Lignes())
        EXPECT_DOUBLE_EQ(r.debit, 1200.0);
}

// A terminal being changed keeps the mounting and air direction it came with at entry and at every
// refill, whatever criteria the selection holds meanwhile; new terminals take the criteria's.
TEST(EntreesSelection, TerminalModifieGardePoseEtSensToutLeParcours)
{
    struct Cas
    {
        const char* nom;
        // True passes the terminal's own mounting and direction to the context through
        // GardePoseEtSens, and the criteria then no longer override them.
        bool garde;
        int pose, sens;     // after entry and after each refill
        bool rangeeSensAirEntree;  // lySensAir shown at entry
        bool rangeeSensAirEnsuite; // and after each refill
    };
    // The criteria say wall and supply; the terminal was on the ceiling, extracting. It opens with no
    // criterion applied, then the usage rule shows the air-direction row of its two-way family.
    const Cas cas[] = {{"terminal changed", true, 2, 3, false, true}, {"new terminals", false, 1, 1, false, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Catalogue cat;
        TSelection sel;
        sel.FListeIdFam = {10};
        sel.FMode = 2;
        // Criteria and hypotheses contradict each other on purpose: wall and supply here, against
        // ceiling (2) and extract (3) below. Whichever side wins shows in the values.
        sel.FPositionnement = 1;
        sel.FHypotheses.ppose = 2;
        sel.FHypotheses.psens_air = 3;
        sel.FHypotheses.pDebit = 600.0;
        ContexteEntrees ctx;
        ctx.modification = c.garde;
        if (c.garde)
            ctx.GardePoseEtSens(2, 3);
        Distribution dist;
        TSelectionEtendue page(sel, cat.base, dist);
        page.Ouvre(ctx, QString());
        const QList<LigneEntree> aLEntree = page.Entrees().LignesAffichees();
        // The checks come before the action of each round: round 0 sees the page as opened, round
        // 1 after a typed flow, round 2 after a change of distribution.
        for (int etape = 0; etape < 3; ++etape) {
            SCOPED_TRACE(etape);
            EXPECT_EQ(sel.FHypotheses.ppose, c.pose);
            EXPECT_EQ(sel.FHypotheses.psens_air, c.sens);
            // For the changed terminal this row is hidden at opening and appears with the first
            // refill, so it is compared on its own and taken out of both lists below.
            EXPECT_EQ(page.Entrees().Affichee(LigneEntree::lySensAir),
                      etape == 0 ? c.rangeeSensAirEntree : c.rangeeSensAirEnsuite);
            // The other rows stay as they were at entry.
            QList<LigneEntree> autres = page.Entrees().LignesAffichees(), autresEntree = aLEntree;
            autres.removeAll(LigneEntree::lySensAir);
            autresEntree.removeAll(LigneEntree::lySensAir);
            EXPECT_EQ(autres, autresEntree);
            // The layout must receive the same mounting as the hypotheses, or the terminals would
            // be laid out for the criteria's wall.
            EXPECT_EQ(dist.FDernierePose, c.pose);
            if (etape == 0)
                page.ChangeEdit(EditEntree::edDebit, QStringLiteral("500"));
            else
                page.ChangeDistribution();
        }
        // What is kept for the terminal is not written back into the criteria.
        EXPECT_EQ(sel.FMode, 2) << "the criteria are left as they are";
        EXPECT_EQ(sel.FPositionnement, 1);
        if (!c.rangeeSensAirEnsuite)
            continue;
        // The row shown changes the changed terminal's air direction.
        const auto& items = page.Entrees().Items(ComboEntree::cbSensAir);
        int soufflage = -1;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].objet.Index == 1)
                soufflage = i;
        ASSERT_GE(soufflage, 0);
        // A choice made by the user replaces the kept direction 3 for good: the refill that
        // follows must not bring it back.
        page.ChangeCombo(ComboEntree::cbSensAir, soufflage);
        EXPECT_EQ(sel.FHypotheses.psens_air, 1);
        page.ChangeDistribution();
        EXPECT_EQ(sel.FHypotheses.psens_air, 1);
    }
}

// Every number field, in every unit: a refused text gives back what the field held when it was
// entered (never the first keys typed on the way), a text typed back to the one shown the value
// shown, exactly; the value read is always the one the field's text says.
TEST(EntreesSelection, RefusRendLaValeurDeLEntreeDansLeChamp)
{
    struct Champ
    {
        EditEntree e;
        // In the units of the hypotheses, whatever unit the field shows.
        double natif; // held at opening
        const char* autre; // another good text
        // Starts with keys that make a good number by themselves, such as "6" before the letter O
        // or "7" before ",5", so a wrong value would be taken on the way if refusal did not undo
        // it.
        const char* refuse;
    };
    const Champ champs[] = {
        {EditEntree::edDebit, 600.0, "250", "6OO"},
        {EditEntree::edLongueur, 1500.0, "900", "15O0"},
        {EditEntree::edTolerance, 3.0, "5", "7,5"},
        {EditEntree::edVt, 0.2504, "0,5", "0,2x"},
    };
    // Reads the hypothesis behind a field as a double, so one comparison serves them all.
    auto lu = [](const THypotheseCalcul& h, EditEntree e) {
        switch (e) {
        case EditEntree::edDebit: return h.pDebit;
        case EditEntree::edLongueur: return h.pLongueur_mm;
        case EditEntree::edTolerance: return double(h.pDeltaNr);
        case EditEntree::edVt: return h.pVT;
        }
        return 0.0;
    };
    for (int debit = 1; debit <= 4; ++debit)
        for (int imperial = 1; imperial <= 2; ++imperial)
            for (const Champ& c : champs) {
                SCOPED_TRACE(testing::Message() << "flow unit " << debit << ", units " << imperial << ", field "
                                                << NomEdit(c.e).toStdString());
                TBaseTech base;
                TBaseDiffuseur* d = Diffuseur(base, 1);
                d->is_flag_lineaire = true;
                TSelection sel;
                sel.FMode = 2;
                sel.FHypotheses.pDebit = 600.0;
                sel.FHypotheses.pLongueur_mm = 1500.0;
                sel.FHypotheses.pDeltaNr = 3;
                sel.FHypotheses.pVT = 0.2504;
                ContexteEntrees ctx;
                ctx.unites.debit = debit;
                ctx.unites.petiteLongueur = imperial;
                ctx.unites.vitesse = imperial;
                ctx.modification = true;
                ctx.modeSelectionRapide = true; // Vt is read from its field
                TEntreesSelection e;
                e.Init(sel, d, ctx, 1);
                // The text as first shown, possibly rounded; typing it again must stand for the
                // exact value and not for its own digits.
                const QString montre = e.Texte(c.e);
                // Calls Lit first with a count of 1, so the flow read is the whole total. Each
                // call overwrites the hypotheses in sel.
                auto valeur = [&] {
                    e.Lit(sel, ctx, 1);
                    return lu(sel.FHypotheses, c.e);
                };
                // Begins with the empty text, as when a field is cleared, and sends the whole text
                // so far at each key. Refusals on the way are expected; only the state after the
                // last key is checked.
                auto tape = [&](const QString& texte) {
                    // Key by key, as the field sends them.
                    for (int n = 0; n <= texte.size(); ++n)
                        e.Saisit(c.e, texte.left(n), ctx.unites);
                };
                // Marks the value a refusal falls back to, so it has to come before the first key.
                e.DebutSaisie(c.e);
                tape(QString::fromUtf8(c.refuse));
                EXPECT_FALSE(e.Refus(c.e).isEmpty());
                // For "6OO" the keys pass through 6, which is accepted, and end in a refusal: the
                // flow must be 600 again, not 6.
                EXPECT_EQ(valeur(), c.natif) << "not the first keys of the refused text";
                tape(QString::fromUtf8(c.autre));
                EXPECT_TRUE(e.Refus(c.e).isEmpty());
                const double autre = valeur();
                EXPECT_NE(autre, c.natif);
                tape(montre);
                EXPECT_EQ(valeur(), c.natif) << "the text shown typed back";
                tape(QString::fromUtf8(c.autre));
                // Entering the field again moves the fallback: from here a refused text returns
                // the second value, no longer the one held at opening.
                e.DebutSaisie(c.e);
                tape(QString::fromUtf8(c.refuse));
                EXPECT_EQ(valeur(), autre) << "held when the field was entered again";
                // Delete the last character and type it again.
                tape(montre);
                tape(montre.left(montre.size() - 1));
                tape(montre);
                // The text first shown still gives the opening value exactly, although the field
                // has since been entered again with another value in it.
                EXPECT_EQ(valeur(), c.natif);
            }
}

// The flow typed for the terminals has the rooms' flow range, in the field's unit: 1,000,000 m³/h
// is the most, a flow beyond it is refused with the range and keeps the value held.
TEST(EntreesSelection, DebitAuDelaDuMaximumRefuse)
{
    struct Cas
    {
        int unite;
        const char* maximum; // accepted
        // In CFM the limit of 1,000,000 m³/h is about 588,577.8, so 588577 stays within it and
        // 588578 goes over.
        const char* audela;  // refused
    };
    // 1,000,000 m³/h shows as 277778 l/s and 277,778 m³/s, which typed would store 1,000,000.8 m³/h:
    // the last values typed that store within are a step below.
    const Cas cas[] = {{1, "277777", "277778"}, {2, "1000000", "1000001"}, {3, "277,777", "277,778"}, {3, "277,777", "1000001"}, {4, "588577", "588578"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite);
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        TSelection sel;
        sel.FHypotheses.pDebit = 900.0;
        ContexteEntrees ctx;
        ctx.unites.debit = c.unite;
        TEntreesSelection e;
        e.Init(sel, d, ctx, 1);
        EXPECT_TRUE(e.Saisit(EditEntree::edDebit, QString::fromUtf8(c.maximum), ctx.unites));
        // Makes the accepted maximum the value to fall back to; without it the refusal would
        // return the one held before it was typed.
        e.DebutSaisie(EditEntree::edDebit);
        const double tenu = e.DebitTotal();
        EXPECT_FALSE(e.Saisit(EditEntree::edDebit, QString::fromUtf8(c.audela), ctx.unites));
        // The refusal names the field's own unit, since the range is told in that unit.
        EXPECT_TRUE(e.Refus(EditEntree::edDebit).contains(LibelleDebit(c.unite))) << e.Refus(EditEntree::edDebit).toStdString();
        EXPECT_DOUBLE_EQ(e.DebitTotal(), tenu);
        const NumberRule regle = TEntreesSelection::Regle(EditEntree::edDebit, ctx.unites);
        // The text is a well-formed number, so the verdict must be the range and not the spelling.
        // Zero is within the range, as the next check shows.
        EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.audela), regle).verdict, NumberVerdict::OutOfRange);
        EXPECT_TRUE(ReadTypedNumber(QStringLiteral("0"), regle).Accepted());
        // The limit in the field's unit must be rounded downwards, or the largest text accepted
        // would convert to more than the native maximum.
        EXPECT_LE(ConvertDebit(StrToFloatSecurise(QString::fromUtf8(c.maximum)), c.unite, UNITE_DEBIT_NATIVE), 1000000.0);
    }
    // A flow held at the range's end shows one step beyond what can be typed: shown, or typed back
    // as shown, it stands for the value held, unrefused.
    for (int unite = 1; unite <= 4; ++unite) {
        SCOPED_TRACE(unite);
        TBaseTech base;
        TBaseDiffuseur* d = Diffuseur(base, 1);
        TSelection sel;
        sel.FHypotheses.pDebit = 1000000.0;
        ContexteEntrees ctx;
        ctx.unites.debit = unite;
        TEntreesSelection e;
        e.Init(sel, d, ctx, 1);
        const QString montre = e.Texte(EditEntree::edDebit);
        // Moves the field off its opening value first, so the next line has to find 1,000,000
        // again from the text. In l/s that text is 277778, which the loop above saw refused when
        // the field had opened on 900 m³/h.
        EXPECT_TRUE(e.Saisit(EditEntree::edDebit, QStringLiteral("1"), ctx.unites));
        EXPECT_TRUE(e.Saisit(EditEntree::edDebit, montre, ctx.unites)) << montre.toStdString();
        EXPECT_TRUE(e.Refus(EditEntree::edDebit).isEmpty());
        EXPECT_EQ(e.DebitTotal(), 1000000.0) << montre.toStdString();
    }
}

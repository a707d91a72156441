/*
 * Checks what a selection takes over when SetFicheQuilmo is given a diffuser: plain capabilities
 * are copied, while the partial-area, damper and filter flags are worked out from coefficients.
 * The tests fill a TBaseDiffuseur, pass its raw pointer to SetFicheQuilmo and then read the public
 * fields of the TSelection; the diffuser stays owned by the test. A second call with another or a
 * changed diffuser overwrites the earlier flags, and a null pointer leaves the checked fields as
 * they were.
 */
#include "catalogue/TBaseDiffuseur.h"
#include "model/TSelection.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// A diffuser with every capability set to a value the copy must carry over.
std::unique_ptr<TBaseDiffuseur> DiffuseurComplet()
{
    // True and false are mixed and the numbers differ from each other, so a field filled from the
    // wrong source tends to show: Pose 5 must arrive in pose_possible and Utilisation 8 in
    // sens_air_possible.
    auto d = std::make_unique<TBaseDiffuseur>();
    d->is_deflexion_ailettes_verticales = true;
    d->is_registre_disponible = true;
    d->is_deflexion_horizontale_fixe = true;
    d->is_deflexion_horizontale_reglable = false;
    d->is_flag_lineaire = true;
    d->can_jet_vertical = true;
    d->must_jet_vertical = false;
    d->Pose = 5;
    d->Utilisation = 8;
    d->is_diffuseur_fentes_reglables = true;
    d->is_diffuseur_fentes_fixes = false;
    d->is_nD = true;
    d->is_filtre_disponible = true;
    d->LongueurMIn = 600;
    d->LongueurMax = 3000;
    d->is_correction_autre_angle = true;
    d->IsOrientable = true;
    return d;
}

} // namespace

TEST(TSelection, SetFicheQuilmoCopiesTheCapabilities)
{
    const auto d = DiffuseurComplet();
    TSelection s;
    // These fields do not come from the diffuser. They get values before the call because a
    // SetFicheQuilmo that rebuilt the whole selection would lose them and fail the checks further
    // down.
    s.FPositionnement = 2;
    s.FSysteme = 3;
    s.FMode = 1;
    s.FListeIdFam = {7, 9};
    s.FPhoto = "photo.png";
    s.FHypotheses.pDebit = 123;
    s.No_Config_Fentes_Reglables = 4;
    s.SetFicheQuilmo(d.get());
    EXPECT_TRUE(s.isDeflexion_Ailettes_Verticales);
    EXPECT_TRUE(s.isRegistreDisponible);
    EXPECT_TRUE(s.IsDeflexionHorizontaleFixe);
    EXPECT_FALSE(s.IsDeflexionHorizontaleReglable);
    EXPECT_TRUE(s.IsFlagLineaire);
    EXPECT_TRUE(s.CanJetVertical);
    EXPECT_FALSE(s.MustJetVertical);
    EXPECT_EQ(s.pose_possible, 5);
    EXPECT_EQ(s.sens_air_possible, 8);
    EXPECT_TRUE(s.IsDiffuseurFentesReglables);
    EXPECT_FALSE(s.IsDiffuseurFentesFixes);
    EXPECT_TRUE(s.isND);
    EXPECT_TRUE(s.CanFiltre);
    EXPECT_EQ(s.longueurMin, 600);
    EXPECT_EQ(s.longueurMax, 3000);
    EXPECT_TRUE(s.isAutreAngleDisponible);
    EXPECT_TRUE(s.IsOrientable);
    EXPECT_FALSE(s.IsAkPartiels) << "no product line";
    // The criteria, families, inputs and slot configuration are left alone.
    EXPECT_EQ(s.FPositionnement, 2);
    EXPECT_EQ(s.FSysteme, 3);
    EXPECT_EQ(s.FMode, 1);
    EXPECT_EQ(s.FListeIdFam, (QList<int>{7, 9}));
    EXPECT_EQ(s.FPhoto, "photo.png");
    EXPECT_EQ(s.FHypotheses.pDebit, 123);
    EXPECT_EQ(s.No_Config_Fentes_Reglables, 4);

    // The flags follow the diffuser, in both directions.
    auto d2 = std::make_unique<TBaseDiffuseur>();
    // A default diffuser after a full one proves that false and 0 are written too: longueurMin
    // goes from 600 back to 0 instead of keeping the larger value.
    s.SetFicheQuilmo(d2.get());
    EXPECT_FALSE(s.isDeflexion_Ailettes_Verticales);
    EXPECT_FALSE(s.IsFlagLineaire);
    EXPECT_FALSE(s.CanFiltre);
    EXPECT_EQ(s.longueurMin, 0);
}

TEST(TSelection, PartialAreasFollowTheDiffuser)
{
    auto d = std::make_unique<TBaseDiffuseur>();
    auto ligne = std::make_unique<TBaseTerminalLigne>();
    ligne->Ak2 = 0.004;
    // The move leaves ligne empty, so the later change of Ak2 has to go through d->lignes.First().
    d->lignes.Add(std::move(ligne));
    TSelection s;
    s.SetFicheQuilmo(d.get());
    EXPECT_TRUE(s.IsAkPartiels);
    d->lignes.First()->Ak2 = 0;
    // The flag is worked out during the call, so the diffuser must be handed over again after Ak2
    // changes: 0.004 gave true, 0 gives false.
    s.SetFicheQuilmo(d.get());
    EXPECT_FALSE(s.IsAkPartiels);
}

TEST(TSelection, DamperSettingsOfferedUnlessNegative)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case { double k; bool offert; };
    // The limit lies between the two small negatives: -0.00005 still counts as zero, -0.0001 is
    // already refused. NaN is offered because ordered comparisons with it are false; a condition
    // rewritten as "k above the limit" would refuse it.
    const Case cases[] = {{0, true}, {1, true}, {-0.00005, true}, {-0.0001, false}, {-1, false}, {NaN, true}};
    for (const auto& c : cases) {
        auto d = std::make_unique<TBaseDiffuseur>();
        d->K_Pdc_Ouv_0 = c.k;
        d->K_Pdc_Ouv_25 = c.k;
        d->K_Pdc_Ouv_50 = c.k;
        d->K_Pdc_Ouv_100 = c.k;
        TSelection s;
        s.SetFicheQuilmo(d.get());
        EXPECT_EQ(s.canPasRegistre, c.offert) << c.k;
        EXPECT_EQ(s.canRegistre25, c.offert) << c.k;
        EXPECT_EQ(s.canRegistre50, c.offert) << c.k;
        EXPECT_EQ(s.canRegistre100, c.offert) << c.k;
    }
    // Each setting reads its own coefficient.
    auto d = std::make_unique<TBaseDiffuseur>();
    d->K_Pdc_Ouv_0 = -1;
    d->K_Pdc_Ouv_25 = 2;
    d->K_Pdc_Ouv_50 = -1;
    d->K_Pdc_Ouv_100 = 2;
    TSelection s;
    s.SetFicheQuilmo(d.get());
    EXPECT_FALSE(s.canPasRegistre);
    EXPECT_TRUE(s.canRegistre25);
    EXPECT_FALSE(s.canRegistre50);
    EXPECT_TRUE(s.canRegistre100);
}

TEST(TSelection, FiltersAvailableUnlessNeutral)
{
    // One filter class at a time is made non-neutral by one of its three coefficients.
    enum Filtre { G2, G3, GX, GALF, G4 };
    enum Coef { Grille, Plafonnier, B };
    for (int f = G2; f <= G4; ++f) {
        for (int c = Grille; c <= B; ++c) {
            auto d = std::make_unique<TBaseDiffuseur>();
            d->is_filtre_disponible = true;
            // Rows follow the order of Filtre and columns that of Coef, because f and c index this
            // table directly. The 5 x 3 pointers lead into d, so they are only usable while this
            // diffuser lives.
            double* coefs[5][3] = {{&d->KFG2_grille, &d->KFG2_plafonnier, &d->KBG2},
                                   {&d->KFG3_grille, &d->KFG3_plafonnier, &d->KBG3},
                                   {&d->KFGX_grille, &d->KFGX_plafonnier, &d->KBGX},
                                   {&d->KFGALF_grille, &d->KFGALF_plafonnier, &d->KBGALF},
                                   {&d->KFG4_grille, &d->KFG4_plafonnier, &d->KBG4}};
            // Neutral means 1.0 for the first coefficient and 0.0 for the other two. The nudge of
            // 0.2 below then gives 1.2 or 0.2 in exactly one place.
            for (auto& ligne : coefs) {
                *ligne[Grille] = 1.0;
                *ligne[Plafonnier] = 0.0;
                *ligne[B] = 0.0;
            }
            *coefs[f][c] += 0.2;
            TSelection s;
            // Starting from true means that the four expected false values must really have been
            // written by the call.
            s.isFiltreG2 = s.isFiltreG3 = s.isFiltreGX = s.isFiltreGALF = s.isFiltreG4 = true;
            s.SetFicheQuilmo(d.get());
            const bool attendus[5] = {f == G2, f == G3, f == GX, f == GALF, f == G4};
            EXPECT_EQ(s.isFiltreG2, attendus[G2]) << f << "/" << c;
            EXPECT_EQ(s.isFiltreG3, attendus[G3]) << f << "/" << c;
            EXPECT_EQ(s.isFiltreGX, attendus[GX]) << f << "/" << c;
            EXPECT_EQ(s.isFiltreGALF, attendus[GALF]) << f << "/" << c;
            EXPECT_EQ(s.isFiltreG4, attendus[G4]) << f << "/" << c;

            // Without the filter option, no class is available whatever the coefficients.
            d->is_filtre_disponible = false;
            s.SetFicheQuilmo(d.get());
            EXPECT_FALSE(s.isFiltreG2 || s.isFiltreG3 || s.isFiltreGX || s.isFiltreGALF || s.isFiltreG4);
        }
    }
}

TEST(TSelection, NullDiffuserChangesNothing)
{
    TSelection s;
    // Set by hand so that a reset to defaults on null would be noticed.
    s.CanFiltre = true;
    s.pose_possible = 3;
    s.SetFicheQuilmo(nullptr);
    EXPECT_TRUE(s.CanFiltre);
    EXPECT_EQ(s.pose_possible, 3);
}

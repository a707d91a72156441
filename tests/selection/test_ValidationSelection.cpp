// Entry and validation of the extended selection into a room, without a window.
#include "selection/TValidationSelection.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "selection/TRepartition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using C = ChampRepartition;

// Checks how a row chosen in the extended selection becomes terminals of a room, with no window
// involved. Entre opens a visit and finds out whether a terminal is being changed; Valide then
// either creates one terminal per position given by TRepartition, or updates that terminal in
// place. The base fixture supplies a room, a catalogue and a product line for the creation path,
// and ChangementUnite sets the number of an existing terminal in the selection to lead the same
// calls down the other path. The last tests cover the row preselected for a terminal, the buttons
// of the page and the damper notice.
constexpr int FAMILLE = 901;
constexpr int ACCESSOIRE = 902;

// A catalogue of one diffuser with one accessory, current for one test.
class Catalogue
{
public:
    Catalogue()
    {
        // Saved before the global is replaced, so that the destructor can put back whatever was
        // current.
        FAncienne = BaseTechCourante;
        auto d = std::make_unique<TBaseDiffuseur>();
        d->id_fam = FAMILLE;
        d->FormeJetDair = 3;
        auto ref = std::make_unique<TBaseAccessoire>();
        // The accessory exists twice under one id: as a reference held by the diffuser and,
        // further down, as an article of its own in the base.
        ref->id_fam = ACCESSOIRE;
        d->Accessoires.Add(std::move(ref));
        // The raw pointer is taken before the move. Moving the unique_ptr hands over ownership
        // without moving the object, so the address stays good while the base holds the article.
        Diffuseur = d.get();
        FBase.articles.Add(std::move(d));
        auto acc = std::make_unique<TBaseDiffuseur>();
        acc->id_fam = ACCESSOIRE;
        FBase.articles.Add(std::move(acc));
        BaseTechCourante = &FBase;
    }
    ~Catalogue() { BaseTechCourante = FAncienne; }
    TBaseDiffuseur* Diffuseur = nullptr;

private:
    TBaseTech FBase;
    TBaseTech* FAncienne = nullptr;
};

class ValidationSelection : public ::testing::Test
{
protected:
    // Declared first, hence built before the project and the room and destroyed after them: the
    // test catalogue is the current one for their whole life.
    Catalogue catalogue;
    TProjet projet;
    // Built from projet, which must therefore stay declared above it.
    TLocal* local = Construit::LocalSeul(projet);
    TSelection selection;
    TRepartition repartition;
    TValidationSelection visite;
    TBaseTerminalLigne ligne;
    // Counts the calls of the tree callback given to Valide; noeud keeps the terminal passed by
    // the last one.
    int arbres = 0;
    TUnite* noeud = nullptr;

    void SetUp() override
    {
        // Metres: 6 long, 4 wide, 3 high. The distributions below fit or fail against these sizes.
        local->SetLongueur_Native(6);
        local->SetLargeur_Native(4);
        local->SetHauteur_Native(3);
        selection.FHypotheses = InitHypotheseCalcul();
        selection.FPhoto = "photo.png";
        Ligne(600, 600, -1);
        // Null at the start, so a current terminal seen later was set by the validation.
        UniteCourante = nullptr;
    }

    // Nominal and outer sizes are set alike, in millimetres. A dExt of -1 means no diameter; a
    // positive one makes the line round, and its box then ignores lExt and hExt.
    void Ligne(int lExt, int hExt, int dExt)
    {
        ligne.L_mm = ligne.LExt_mm = lExt;
        ligne.H_mm = ligne.HExt_mm = hExt;
        ligne.D_mm = ligne.DExt_mm = dExt;
    }

    TResultatValidation Valide(bool fentes = false)
    {
        // Each call opens a new visit, so the terminal to change is looked up again from the
        // selection. A test that must stay within one visit calls visite directly.
        visite.Entre(selection, local);
        // The date is a fixed number, which lets the tests compare the project's modification date
        // exactly.
        return visite.Valide({catalogue.Diffuseur, &ligne, fentes}, selection, local, repartition, 46000.5,
                             [this](TUnite* u) {
                                 ++arbres;
                                 noeud = u;
                             });
    }
};

// Sizes in metres along the room's axes, against millimetres in the product line.
struct Boite
{
    double x, y, z;
};

TEST_F(ValidationSelection, NewTerminalsTakeTheirBoxByAxis)
{
    struct Cas
    {
        const char* nom;
        int pose;
        std::vector<std::pair<C, QString>> textes;
        int lExt, hExt, dExt;
        std::vector<Boite> boites;
    };
    // The box is 0.08 m thick along the normal of the surface, and the product's sizes take the
    // other two axes. An 800 x 200 line gives 0.8 x 0.2 x 0.08 on the ceiling, but 0.08 x 0.8 x
    // 0.2 on the right wall, where its length runs along Y. For a round product the diameter takes
    // both places: 250 on the front wall gives 0.25 x 0.08 x 0.25.
    const std::vector<Cas> cas = {
        {"600 x 600 line 2 x 2 on the ceiling",
         2,
         {{C::LignesPlafond, "2"}, {C::ColonnesPlafond, "2"}},
         600,
         600,
         -1,
         {{0.6, 0.6, 0.08}, {0.6, 0.6, 0.08}, {0.6, 0.6, 0.08}, {0.6, 0.6, 0.08}}},
        {"rectangular 800 x 200 on the ceiling", 2, {}, 800, 200, -1, {{0.8, 0.2, 0.08}}},
        {"round 250 on the front wall", 1, {}, 100, 100, 250, {{0.25, 0.08, 0.25}}},
        {"rectangular on the right wall", 1, {{C::ColonnesMurAvant, ""}, {C::ColonnesMurDroit, "1"}}, 800, 200, -1, {{0.08, 0.8, 0.2}}},
        {"round on the floor", 4, {}, 100, 100, 315, {{0.315, 0.315, 0.08}}},
    };
    for (const Cas& c : cas) {
        local->ListeUnites().Clear();
        Ligne(c.lExt, c.hExt, c.dExt);
        // Must come before the texts: it puts the fields back to their defaults, which is why the
        // second case gets one terminal and not the four of the first.
        repartition.Reinitialise(c.pose, local, 1, false, false);
        for (const auto& [ch, t] : c.textes)
            repartition.SetTexte(ch, t);
        const TResultatValidation r = Valide();
        // ASSERT, because the loop below indexes the created list by the expected count.
        ASSERT_EQ(r.UnitesCreees.size(), static_cast<qsizetype>(c.boites.size())) << c.nom;
        ASSERT_EQ(local->ListeUnites().Count(), static_cast<int>(c.boites.size())) << c.nom;
        for (size_t i = 0; i < c.boites.size(); ++i) {
            const TUnite* u = r.UnitesCreees[static_cast<qsizetype>(i)];
            EXPECT_NEAR(u->DimXReele(), c.boites[i].x, 1e-12) << c.nom;
            EXPECT_NEAR(u->DimYReele(), c.boites[i].y, 1e-12) << c.nom;
            EXPECT_NEAR(u->DimZReele(), c.boites[i].z, 1e-12) << c.nom;
        }
    }
}

TEST_F(ValidationSelection, NewTerminalsStandWhereTheDistributionSaysWithTheInputs)
{
    repartition.Reinitialise(2, local, 1, false, false);
    repartition.SetTexte(C::LignesPlafond, "2");
    repartition.SetTexte(C::ColonnesPlafond, "2");
    selection.FHypotheses.pDebit = 225; // 900 m³/h shared by four
    selection.FHypotheses.ppose = 2;
    ligne.indicateurs->vk = 1.25;
    const TResultatValidation r = Valide();
    int erreur = 0;
    // The expected positions come from the same distribution, called here with the room's sizes,
    // so the centres can be compared exactly.
    const QList<TDisposition> positions = repartition.CalculeDisposition(ligne, 6, 4, 3, erreur);
    ASSERT_EQ(r.UnitesCreees.size(), 4);
    std::vector<int> numeros;
    for (qsizetype i = 0; i < 4; ++i) {
        TUnite* u = r.UnitesCreees[i];
        EXPECT_EQ(u->Pere(), local);
        EXPECT_EQ(local->ListeUnites()[static_cast<int>(i)], u) << "appended in the order of the positions";
        EXPECT_EQ(u->Centre().X, positions[i].FCentre.X);
        EXPECT_EQ(u->Centre().Y, positions[i].FCentre.Y);
        EXPECT_EQ(u->Centre().Z, positions[i].FCentre.Z);
        // A ceiling terminal faces down.
        EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionBottom());
        EXPECT_EQ(u->IdFam(), FAMILLE);
        EXPECT_EQ(u->Photo(), "photo.png");
        EXPECT_EQ(u->FormeJetDAir(), 3);
        EXPECT_EQ(u->Hypotheses().pDebit, 225);
        EXPECT_EQ(u->Hypotheses().ppose, 2);
        EXPECT_EQ(u->TerminalLigne()->LExt_mm, 600);
        EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, 1.25);
        EXPECT_EQ(u->ListeAccessoires().Count(), 1) << "the project's options and the article's accessories";
        numeros.push_back(u->NumUnite());
    }
    EXPECT_EQ(numeros, (std::vector<int>{1, 2, 3, 4}));
    // indicateurs is reached through a pointer: had the terminals copied only that pointer, they
    // would now read 9 instead of 1.25.
    ligne.indicateurs->vk = 9; // the row computed again afterwards
    ligne.LExt_mm = 1;
    for (const TUnite* u : r.UnitesCreees) {
        EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, 1.25) << "each terminal holds its own copy";
        EXPECT_EQ(u->TerminalLigne()->LExt_mm, 600);
    }
    EXPECT_EQ(UniteCourante, r.UnitesCreees.last());
    EXPECT_EQ(projet.DateModification(), 46000.5);
    EXPECT_TRUE(r.OuvrirPlacement);
    EXPECT_EQ(r.CodeErreur, DISPOSITION_OK);
}

TEST_F(ValidationSelection, FiftyTerminalsRebuildTheTreeOnce)
{
    repartition.Reinitialise(2, local, 1, false, false);
    repartition.SetTexte(C::LignesPlafond, "5");
    repartition.SetTexte(C::ColonnesPlafond, "10");
    // Small enough to fit: ten columns of 0.3 m take 3 m of the 6, five rows take 1.5 m of the 4.
    Ligne(300, 300, -1);
    const TResultatValidation r = Valide();
    ASSERT_EQ(r.UnitesCreees.size(), 50);
    // Once for the whole batch, with the last terminal as its node, and not once per terminal.
    EXPECT_EQ(arbres, 1);
    EXPECT_EQ(noeud, r.UnitesCreees.last());
    EXPECT_EQ(UniteCourante, noeud);
}

TEST_F(ValidationSelection, ADistributionThatDoesNotFitCreatesNothing)
{
    struct Cas
    {
        const char* nom;
        int pose;
        std::vector<std::pair<C, QString>> textes;
        int code;
    };
    // The seven rows need 7 x 0.6 = 4.2 m for a width of 4 m; the mounting height of 5 m exceeds
    // the 3 m of the room. Each has its own code, and the code decides which captions turn red.
    const std::vector<Cas> cas = {
        {"7 ceiling rows of 0.6 m in 4 m", 2, {{C::LignesPlafond, "7"}}, 1},
        {"a mounting height of 5 m in a 3 m room", 1, {{C::HauteurPose, "5"}}, DISPOSITION_HAUTEUR_POSE_HORS_LOCAL},
    };
    const TDateTime avant = projet.DateModification();
    for (const Cas& c : cas) {
        repartition.Reinitialise(c.pose, local, 1, false, false);
        for (const auto& [ch, t] : c.textes)
            repartition.SetTexte(ch, t);
        const TResultatValidation r = Valide();
        EXPECT_EQ(r.CodeErreur, c.code) << c.nom;
        EXPECT_EQ(r.CaptionsEnRouge, TRepartition::CaptionsEnErreur(c.code)) << c.nom;
        EXPECT_FALSE(r.CaptionsEnRouge.isEmpty()) << c.nom;
        EXPECT_TRUE(r.UnitesCreees.isEmpty()) << c.nom;
        EXPECT_EQ(local->ListeUnites().Count(), 0) << c.nom;
        // The user stays on the page to correct the inputs, unlike the validations without a row,
        // which do go on to the placement.
        EXPECT_FALSE(r.OuvrirPlacement) << c.nom;
        EXPECT_FALSE(r.ProjetModifie) << c.nom;
        EXPECT_EQ(projet.DateModification(), avant) << c.nom;
        // The counter is never reset between the cases, so zero here covers all of them so far.
        EXPECT_EQ(arbres, 0) << c.nom;
    }
}

TEST_F(ValidationSelection, NoRowChangesNothingAndOpensPlacement)
{
    repartition.Reinitialise(2, local, 1, false, false);
    visite.Entre(selection, local);
    const TDateTime avant = projet.DateModification();
    // Either pointer missing is enough to count as no row, so each is left out in turn.
    for (const TLigneChoisie& choix : {TLigneChoisie{nullptr, &ligne}, TLigneChoisie{catalogue.Diffuseur, nullptr}}) {
        const TResultatValidation r = visite.Valide(choix, selection, local, repartition, 1.0);
        EXPECT_TRUE(r.OuvrirPlacement);
        EXPECT_EQ(local->ListeUnites().Count(), 0);
        EXPECT_FALSE(r.ProjetModifie);
        EXPECT_EQ(projet.DateModification(), avant);
    }
}

TEST_F(ValidationSelection, NoPositionCreatesNothingButRecordsTheChange)
{
    repartition.Reinitialise(7, local, 1, false, false); // a mounting the distribution does not know
    const TResultatValidation r = Valide();
    // No position is not an error: the code stays OK, the project is marked as modified and dated,
    // and only the terminals and the tree rebuild are absent.
    EXPECT_EQ(r.CodeErreur, DISPOSITION_OK);
    EXPECT_TRUE(r.UnitesCreees.isEmpty());
    EXPECT_EQ(local->ListeUnites().Count(), 0);
    EXPECT_EQ(arbres, 0);
    EXPECT_TRUE(r.ProjetModifie);
    EXPECT_EQ(projet.DateModification(), 46000.5);
    EXPECT_TRUE(r.OuvrirPlacement);
}

TEST_F(ValidationSelection, LinearLengthIsTruncatedIntoTheLineAndTheBox)
{
    selection.IsFlagLineaire = true;
    repartition.Reinitialise(2, local, 1, false, false);
    // 999.7 tells truncation from rounding: it must give 999 mm and a box of 0.999 m, where
    // rounding would give 1000.
    for (double longueur : {2000.0, 999.7}) {
        local->ListeUnites().Clear();
        selection.FHypotheses.pLongueur_mm = longueur;
        const TResultatValidation r = Valide();
        ASSERT_EQ(r.UnitesCreees.size(), 1);
        const TUnite* u = r.UnitesCreees[0];
        const int attendu = static_cast<int>(std::trunc(longueur));
        EXPECT_EQ(u->TerminalLigne()->L_mm, attendu);
        EXPECT_EQ(u->TerminalLigne()->LExt_mm, attendu);
        EXPECT_DOUBLE_EQ(u->DimXReele(), attendu / 1000.0);
    }
    // The typed length goes into the terminal's copy of the line; the row itself can serve for
    // another length afterwards.
    EXPECT_EQ(ligne.LExt_mm, 600) << "the row's line stays as it was";
}

TEST_F(ValidationSelection, SlotFieldsOnlyWithTheSlotPanelAndFromTheRowsCopy)
{
    repartition.Reinitialise(2, local, 1, false, false);
    selection.IsDiffuseurFentesReglables = true;
    selection.No_Config_Fentes_Reglables = 4;
    // For a slot diffuser the line's H_mm supplies the number of slots, so this 12 comes back
    // below as NombreFentesReglables.
    ligne.H_mm = 12;
    ligne.indicateurs->pAk1 = 0.011;
    ligne.indicateurs->vk1 = 2.5;
    ligne.indicateurs->lt1 = 3.25;

    const TResultatValidation sans = Valide(false);
    ASSERT_EQ(sans.UnitesCreees.size(), 1);
    // Without the panel both fields stay at -1, even though the selection describes a slot
    // diffuser with configuration 4.
    EXPECT_EQ(sans.UnitesCreees[0]->NumConfigFentesReglables(), -1);
    EXPECT_EQ(sans.UnitesCreees[0]->NombreFentesReglables(), -1);

    const TResultatValidation avec = Valide(true);
    ASSERT_EQ(avec.UnitesCreees.size(), 1);
    const TUnite* u = avec.UnitesCreees[0];
    EXPECT_EQ(u->NumConfigFentesReglables(), 4);
    EXPECT_EQ(u->NombreFentesReglables(), 12);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->pAk1, 0.011);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->vk1, 2.5);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->lt1, 3.25);

    selection.IsDiffuseurFentesReglables = false; // panel shown, but no slot diffuser
    const TResultatValidation autre = Valide(true);
    ASSERT_EQ(autre.UnitesCreees.size(), 1);
    // The two fields follow different conditions: the configuration needs only the panel, the
    // number of slots needs a slot diffuser as well.
    EXPECT_EQ(autre.UnitesCreees[0]->NumConfigFentesReglables(), 4);
    EXPECT_EQ(autre.UnitesCreees[0]->NombreFentesReglables(), -1);
}

class ChangementUnite : public ValidationSelection
{
protected:
    TUnite* unite = nullptr;

    void SetUp() override
    {
        // The base set-up must run first: it sizes the room and resets the selection that the
        // lines below complete.
        ValidationSelection::SetUp();
        Construit::Unite(*local, FAMILLE); // another terminal of the room, left alone
        unite = Construit::Unite(*local, FAMILLE);
        unite->SetPhoto("ancienne.png");
        unite->SetCentre(TPoint3DQuilmo(1, 0, 1.5));
        unite->SetNormale3D(TNormale3D(0, 0, -1));
        unite->Hypotheses().ppose = 2;
        unite->Hypotheses().psens_air = 3;
        // This number is what turns the validation into a change: Entre looks for it among the
        // room's terminals.
        selection.NumUniteEnCours = unite->NumUnite();
        // Copied whole before the flow is replaced, so the mounting and air direction remain those
        // of the terminal.
        selection.FHypotheses = unite->Hypotheses();
        selection.FHypotheses.pDebit = 900; // the typed flow, not shared
        repartition.Reinitialise(2, local, 1, true, false);
        repartition.SetTexte(C::ColonnesPlafond, "3"); // never used while a terminal is changed
    }
};

TEST_F(ChangementUnite, TheTerminalTakesTheLineAndKeepsWhatItIs)
{
    const int numero = unite->NumUnite();
    Ligne(800, 200, -1);
    const TResultatValidation r = Valide();
    EXPECT_EQ(r.UniteModifiee, unite);
    EXPECT_TRUE(r.UnitesCreees.isEmpty());
    // Still the two terminals of the set-up, although three columns were typed: the distribution
    // plays no part in a change.
    EXPECT_EQ(local->ListeUnites().Count(), 2);
    EXPECT_EQ(arbres, 0);
    EXPECT_EQ(unite->NumUnite(), numero);
    EXPECT_EQ(unite->IdFam(), FAMILLE);
    // The selection holds photo.png, but a changed terminal keeps its own photo.
    EXPECT_EQ(unite->Photo(), "ancienne.png");
    EXPECT_EQ(unite->Centre().X, 1);
    EXPECT_EQ(unite->Centre().Z, 1.5);
    EXPECT_TRUE(unite->Normale3D_Stockee().IsDirectionBottom());
    // The flow is taken as typed, with no sharing between terminals.
    EXPECT_EQ(unite->Hypotheses().pDebit, 900);
    EXPECT_EQ(unite->TerminalLigne()->LExt_mm, 800);
    EXPECT_DOUBLE_EQ(unite->DimXReele(), 0.8);
    EXPECT_DOUBLE_EQ(unite->DimYReele(), 0.2);
    EXPECT_EQ(unite->FormeJetDAir(), 3);
    EXPECT_EQ(unite->ListeAccessoires().Count(), 1);
    EXPECT_EQ(projet.DateModification(), 46000.5);
}

TEST_F(ChangementUnite, QuarterTurnsOfARectangularTerminalComeBackARoundOneLosesThem)
{
    struct Cas
    {
        const char* nom;
        double angleX, angleZ;
        int dExt;
        Boite boite;
        double angleApres;
    };
    // The boxes are those after the rotation is applied again. For 800 x 200, a quarter turn about
    // Z swaps X and Y, from 0.8 x 0.2 to 0.2 x 0.8, while a half turn about X leaves the sizes as
    // they were. A round terminal ends with no angle at all.
    const std::vector<Cas> cas = {
        {"no rotation", 0, 0, -1, {0.8, 0.2, 0.08}, 0},
        {"a quarter turn about Z", 0, 90, -1, {0.2, 0.8, 0.08}, 90},
        {"a half turn about X", 180, 0, -1, {0.8, 0.2, 0.08}, 180},
        {"round: the rotation is dropped", 0, 90, 250, {0.25, 0.25, 0.08}, 0},
    };
    for (const Cas& c : cas) {
        Ligne(800, 200, c.dExt);
        // Set again for every case, since the terminal is shared and the round case clears its
        // rotation.
        unite->SetRotation(TMyPoint3D{c.angleX, 0, c.angleZ});
        Valide();
        EXPECT_NEAR(unite->DimXReele(), c.boite.x, 1e-12) << c.nom;
        EXPECT_NEAR(unite->DimYReele(), c.boite.y, 1e-12) << c.nom;
        EXPECT_NEAR(unite->DimZReele(), c.boite.z, 1e-12) << c.nom;
        const TMyPoint3D rot = unite->Rotation();
        // Adding the three angles works because each case turns about one axis at most; the modulo
        // lets a full turn count as none.
        EXPECT_DOUBLE_EQ(std::fmod(rot.X + rot.Y + rot.Z, 360.0), c.angleApres) << c.nom;
    }
}

TEST_F(ChangementUnite, ADeletedTerminalIsNeverTouchedAndNothingIsCreated)
{
    const TEntreeSelection e = visite.Entre(selection, local);
    EXPECT_EQ(e.Unite, unite);
    EXPECT_FALSE(e.UniteDisparue);
    local->ListeUnites().Remove(unite); // deleted from page 8 while page 11 waits on the back stack
    // The pointer must not be used once the terminal has left the list, so the test drops it.
    unite = nullptr;
    // The terminal is searched in the room at each call, so a deletion during the visit gives null
    // and not an old address.
    EXPECT_EQ(visite.UniteEnCours(local), nullptr);
    // Called without the helper, whose Entre would open a new visit and lose the one during which
    // the terminal was deleted.
    const TResultatValidation r = visite.Valide({catalogue.Diffuseur, &ligne, false}, selection, local, repartition, 2.0);
    EXPECT_EQ(r.UniteModifiee, nullptr);
    EXPECT_TRUE(r.UnitesCreees.isEmpty());
    EXPECT_EQ(local->ListeUnites().Count(), 1) << "no distribution created in its place";
    EXPECT_TRUE(r.OuvrirPlacement);
    EXPECT_FALSE(r.ProjetModifie);

    const TEntreeSelection retour = visite.Entre(selection, local);
    // The selection still carries the number, and no terminal of the room answers to it: that is
    // how the entry recognises a deleted terminal.
    EXPECT_TRUE(retour.UniteDisparue) << "coming back to the page shows the placement page";
    EXPECT_EQ(retour.Unite, nullptr);
}

TEST_F(ChangementUnite, MountingAndAirDirectionKeptForTheVisit)
{
    selection.FPositionnement = -1;
    selection.FMode = -1;
    // The entry must precede the three changes below: the test shows that the kept values, 2 and
    // 3, do not follow what is written to the selection afterwards.
    visite.Entre(selection, local);
    selection.FPositionnement = 1; // the placement page puts its criteria back after the entry
    selection.FMode = 2;
    selection.FHypotheses.ppose = 1;
    EXPECT_EQ(visite.PoseConservee(), 2);
    EXPECT_EQ(visite.SensAirConserve(), 3);

    TValidationSelection nouvelles;
    TSelection s;
    s.FPositionnement = 2;
    s.FMode = 1;
    nouvelles.Entre(s, local);
    // A default selection names no terminal, so the visit is an ordinary creation whatever its
    // criteria.
    EXPECT_FALSE(nouvelles.ChangementUnite());
}

TEST(PreselectionLigne, FirstRowWithTheTerminalsSizesAndRange)
{
    struct L
    {
        int D, Lg, H;
        bool standard;
    };
    const std::vector<L> lignes = {{-1, 600, 300, true}, {-1, 1000, 100, false}, {-1, 1200, 100, true},
                                   {-1, 600, 100, true}, {-1, 600, 100, true},   {250, -1, -1, true}};
    // objets owns the lines and rangees only points at them; growing the vector moves the owners,
    // not the lines, so the pointers hold.
    std::vector<std::unique_ptr<TBaseTerminalLigne>> objets;
    QList<const TBaseTerminalLigne*> rangees;
    for (const L& l : lignes) {
        auto o = std::make_unique<TBaseTerminalLigne>();
        o->D_mm = l.D;
        o->L_mm = l.Lg;
        o->H_mm = l.H;
        o->indicateurs->is_dim_standard = l.standard;
        rangees.append(o.get());
        objets.push_back(std::move(o));
    }
    // A null row must be skipped but still counted: it shifts the lines by one, so the first one
    // has index 1.
    rangees.insert(0, nullptr);
    struct Cas
    {
        L unite;
        bool lineaire;
        int rangee;
    };
    // With the null at 0, the 600 x 100 lines stand at 4 and 5 and the first one wins. For a
    // linear product the length is ignored: a standard one stops at 3, the 1200 x 100 line, and
    // one outside the standard range at 2, the 1000 x 100 line. Without the linear flag that same
    // terminal finds nothing and gets -1, as does a length of 700.
    const std::vector<Cas> cas = {
        {{-1, 600, 100, true}, false, 4},  {{-1, 600, 100, false}, false, -1}, {{-1, 600, 100, false}, true, 2},
        {{-1, 600, 100, true}, true, 3},   {{250, -1, -1, true}, false, 6},    {{-1, 700, 300, true}, false, -1},
    };
    for (const Cas& c : cas) {
        TBaseTerminalLigne u;
        u.D_mm = c.unite.D;
        u.L_mm = c.unite.Lg;
        u.H_mm = c.unite.H;
        u.indicateurs->is_dim_standard = c.unite.standard;
        EXPECT_EQ(TValidationSelection::LignePreselectionnee(rangees, u, c.lineaire), c.rangee)
            << c.unite.Lg << " x " << c.unite.H << (c.lineaire ? " linear" : "");
    }
}

TEST(PageSelectionEtendue, ButtonsByModeAndChosenRow)
{
    struct Cas
    {
        bool rapide, ligne;
        TBoutonsSelection b;
    };
    // The first two flags depend on the mode alone. The last two also need a chosen row, and the
    // mode decides which of them is set: the third in quick selection, the fourth otherwise.
    const std::vector<Cas> cas = {
        {false, false, {true, false, false, false}},
        {false, true, {true, false, false, true}},
        {true, false, {false, true, false, false}},
        {true, true, {false, true, true, false}},
    };
    for (const Cas& c : cas) {
        const TBoutonsSelection b = BoutonsSelection(c.rapide, c.ligne);
        EXPECT_EQ(b.Annuler, c.b.Annuler) << c.rapide << c.ligne;
        EXPECT_EQ(b.NouvelleSelection, c.b.NouvelleSelection) << c.rapide << c.ligne;
        EXPECT_EQ(b.Pdf, c.b.Pdf) << c.rapide << c.ligne;
        EXPECT_EQ(b.Valider, c.b.Valider) << c.rapide << c.ligne;
    }
}

TEST(PageSelectionEtendue, DamperNoticeUntilTheProjectSaysNoMore)
{
    TProjet projet;
    EXPECT_TRUE(AfficherInfoRegistre(true, &projet, false));
    EXPECT_FALSE(AfficherInfoRegistre(false, &projet, false)) << "no damper row";
    EXPECT_FALSE(AfficherInfoRegistre(true, &projet, true)) << "quick selection";
    EXPECT_FALSE(AfficherInfoRegistre(true, nullptr, false));

    // The second argument says that Ok was pressed, the third that the box was ticked; only both
    // together silence the notice.
    FermeInfoRegistre(&projet, true, false);
    EXPECT_TRUE(AfficherInfoRegistre(true, &projet, false)) << "Ok without the box ticked";
    FermeInfoRegistre(&projet, false, true);
    EXPECT_TRUE(AfficherInfoRegistre(true, &projet, false)) << "closed beside the notice: the box is ignored";
    FermeInfoRegistre(&projet, true, true);
    EXPECT_FALSE(AfficherInfoRegistre(true, &projet, false)) << "Ok with the box ticked";
    // The choice is stored in the project, so it holds for that project and not for the whole
    // program.
    EXPECT_FALSE(projet.ShowInfoRegistre());
    // Closing the notice without a project must simply return; there is nowhere to store the
    // choice.
    FermeInfoRegistre(nullptr, true, true);
}

} // namespace

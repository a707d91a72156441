// Counts, positions and fit codes of the distribution panel, without a window.
#include "selection/TRepartition.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "common/Construit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using C = ChampRepartition;

// A rectangular line of outer length × height (mm), or a round one of outer diameter d.
struct Ligne : TBaseTerminalLigne
{
    // A dExt of -1 or 0 leaves the line rectangular. A positive one makes it round, and the fit
    // checks then use the diameter for both directions instead of lExt and hExt.
    Ligne(int lExt, int hExt, int dExt = -1)
    {
        LExt_mm = lExt;
        HExt_mm = hExt;
        DExt_mm = dExt;
    }
};

// Each test gets its own project, room and TRepartition, but the cases looped over inside one test
// share them, so a case must reset whatever the previous one left behind.
class Repartition : public ::testing::Test
{
protected:
    TProjet projet;
    // Members are initialised in declaration order, so projet has to stay above local, whose
    // initialiser uses it.
    TLocal* local = Construit::LocalSeul(projet);
    TRepartition r;

    // The expected values count on this 3 m height: it gives the proposed mounting height of 2.80
    // m, hence z = 2.8 - 1.5 = 1.3 for wall terminals.
    void SetUp() override { local->SetHauteur_Native(3); }

    // Lays out the panel for a mounting, then types texts over the counts it proposes. Fields
    // missing from textes keep their proposal: mounting 1 starts with one terminal on the front
    // wall, so a case about another wall must first empty or zero that one.
    void Pose(int pose, std::map<C, QString> textes = {})
    {
        // A typed mounting height survives Reinitialise, so without this call the height of one
        // case would leak into the next.
        r.ViderHauteurPose();
        r.Reinitialise(pose, local, 1, false, false);
        // Typing comes after Reinitialise, which rewrites the count fields and would wipe texts
        // set earlier.
        for (const auto& [c, t] : textes)
            r.SetTexte(c, t);
    }
};

// Expected centre in metres, measured from the middle of the room, and the axis the terminal
// faces. Ceiling and floor normals point into the room; wall normals point away from its middle.
struct Point
{
    double x, y, z, nx, ny, nz;
};

// Compares position by position, so the order of the result is checked too, not just its contents.
void AttendPoints(const QList<TDisposition>& l, const std::vector<Point>& attendus, const char* cas)
{
    // The size must match before indexing. A failed ASSERT leaves this helper only, so the caller
    // goes on with its next case.
    ASSERT_EQ(l.size(), static_cast<qsizetype>(attendus.size())) << cas;
    for (size_t i = 0; i < attendus.size(); ++i) {
        const TDisposition& d = l[static_cast<qsizetype>(i)];
        const Point& p = attendus[i];
        EXPECT_NEAR(d.FCentre.X, p.x, 1e-9) << cas << " #" << i;
        EXPECT_NEAR(d.FCentre.Y, p.y, 1e-9) << cas << " #" << i;
        EXPECT_NEAR(d.FCentre.Z, p.z, 1e-9) << cas << " #" << i;
        // Normals are exact unit axes, so they are compared without the tolerance that the
        // computed centres need.
        EXPECT_EQ(d.FNormale.X, p.nx) << cas << " #" << i;
        EXPECT_EQ(d.FNormale.Y, p.ny) << cas << " #" << i;
        EXPECT_EQ(d.FNormale.Z, p.nz) << cas << " #" << i;
    }
}

// X runs along the 6 m, Y along the 4 m and Z up the 3 m. Two ceiling columns sit at the centres
// of 3 m cells, x = -1.5 and 1.5. Two on the front wall or the floor are spaced by 6 / (2 + 1) = 2
// m, so x = -1 and 1. Three on a side wall are spaced by 4 / (3 + 1) = 1 m, so y = -1, 0 and 1.
TEST_F(Repartition, PositionsByFaceInARoomOf6By4By3)
{
    struct Cas
    {
        const char* nom;
        int pose;
        std::map<C, QString> textes;
        std::vector<Point> points;
    };
    // Within a grid the column changes fastest, as the 2 x 2 case shows. With every count at zero,
    // a wall or duct mounting still gives one terminal at the room centre, whereas an unknown
    // mounting gives none.
    const std::vector<Cas> cas = {
        {"ceiling emptied: one at its centre", 2, {{C::LignesPlafond, ""}, {C::ColonnesPlafond, ""}}, {{0, 0, 1.5, 0, 0, -1}}},
        {"ceiling 1 row 2 columns: cell centres", 2, {{C::ColonnesPlafond, "2"}}, {{-1.5, 0, 1.5, 0, 0, -1}, {1.5, 0, 1.5, 0, 0, -1}}},
        {"ceiling 2 x 2, rows outer",
         2,
         {{C::LignesPlafond, "2"}, {C::ColonnesPlafond, "2"}},
         {{-1.5, -1, 1.5, 0, 0, -1}, {1.5, -1, 1.5, 0, 0, -1}, {-1.5, 1, 1.5, 0, 0, -1}, {1.5, 1, 1.5, 0, 0, -1}}},
        {"front wall 2: equal gaps, default height 2.8 m", 1, {{C::ColonnesMurAvant, "2"}},
         {{-1, -2, 1.3, 0, -1, 0}, {1, -2, 1.3, 0, -1, 0}}},
        {"back wall 1 at 1.5 m", 1, {{C::ColonnesMurAvant, "0"}, {C::ColonnesMurArriere, "1"}, {C::HauteurPose, "1,5"}},
         {{0, 2, 0, 0, 1, 0}}},
        {"left and right walls run along the width", 1,
         {{C::ColonnesMurAvant, ""}, {C::ColonnesMurGauche, "1"}, {C::ColonnesMurDroit, "3"}},
         {{-3, 0, 1.3, -1, 0, 0}, {3, -1, 1.3, 1, 0, 0}, {3, 0, 1.3, 1, 0, 0}, {3, 1, 1.3, 1, 0, 0}}},
        {"floor 1 x 2: equal gaps, not cell centres", 4, {{C::ColonnesSol, "2"}}, {{-1, 0, -1.5, 0, 0, 1}, {1, 0, -1.5, 0, 0, 1}}},
        {"faces in order ceiling, walls, floor", 2,
         {{C::ColonnesMurDroit, "1"}, {C::ColonnesMurAvant, "1"}, {C::LignesSol, "1"}, {C::ColonnesSol, "1"}},
         {{0, 0, 1.5, 0, 0, -1}, {0, -2, 1.3, 0, -1, 0}, {3, 0, 1.3, 1, 0, 0}, {0, 0, -1.5, 0, 0, 1}}},
        {"duct, all zero: room centre pointing down", 3, {}, {{0, 0, 0, 0, 0, -1}}},
        {"wall, all zero: room centre", 1, {{C::ColonnesMurAvant, "0"}}, {{0, 0, 0, 0, 0, -1}}},
        {"floor emptied: one at its centre", 4, {{C::LignesSol, ""}, {C::ColonnesSol, ""}}, {{0, 0, -1.5, 0, 0, 1}}},
        {"unknown mounting, all zero: none", 7, {}, {}},
    };
    const Ligne ligne(300, 300);
    for (const Cas& c : cas) {
        Pose(c.pose, c.textes);
        // DISPOSITION_OK is -1, not 0, so starting from 0 proves that the call writes the code
        // even when everything fits.
        int erreur = 0;
        AttendPoints(r.CalculeDisposition(ligne, 6, 4, 3, erreur), c.points, c.nom);
        EXPECT_EQ(erreur, DISPOSITION_OK) << c.nom;
    }
}

// The flow is divided by the same total that sets the number of positions; if the two counts
// drifted apart, the placed terminals would not add up to the typed flow. With walls of 1, 2, 3
// and 4 the total is 10, so 900 gives 90 each and ten positions.
TEST_F(Repartition, OneCountForTheFlowAndThePositions)
{
    struct Cas
    {
        const char* nom;
        int pose;
        std::map<C, QString> textes;
        int total;
    };
    // Ceiling and floor multiply rows by columns, and walls add up. A ceiling row count that is
    // empty, 0 or negative becomes 1 under a ceiling mounting, so "-4" by 2 gives 2. Floor rows
    // emptied under that same mounting stay 0: 0 x 3 plus the one ceiling terminal gives 1. A
    // refused text leaves the proposed 1 in place, so "2,5" in front and 2 on the left give 3. The
    // total never drops below 1 here, which keeps the flow division defined.
    const std::vector<Cas> cas = {
        {"a wall below 0 counts 0", 1, {{C::ColonnesMurAvant, "2"}, {C::ColonnesMurArriere, "-1"}}, 2},
        {"ceiling rows emptied count 1", 2, {{C::LignesPlafond, ""}, {C::ColonnesPlafond, "3"}}, 3},
        {"ceiling rows 0 count 1", 2, {{C::LignesPlafond, "0"}, {C::ColonnesPlafond, "3"}}, 3},
        {"ceiling rows below 0 count as emptied", 2, {{C::LignesPlafond, "-4"}, {C::ColonnesPlafond, "2"}}, 2},
        {"floor columns emptied count 1", 4, {{C::LignesSol, "2"}, {C::ColonnesSol, "x"}}, 2},
        {"floor rows of a ceiling mounting: 0 stays 0", 2, {{C::LignesSol, ""}, {C::ColonnesSol, "3"}}, 1},
        {"text that is no integer gives back the count held (1)", 1, {{C::ColonnesMurAvant, "2,5"}, {C::ColonnesMurGauche, "2"}}, 3},
        {"all walls", 1, {{C::ColonnesMurAvant, "1"}, {C::ColonnesMurArriere, "2"}, {C::ColonnesMurGauche, "3"}, {C::ColonnesMurDroit, "4"}}, 10},
        {"nothing at all counts 1", 1, {{C::ColonnesMurAvant, "-3"}}, 1},
        {"a count above the most is refused: gives back the count held (1)", 1,
         {{C::ColonnesMurAvant, "100000"}, {C::ColonnesMurGauche, "2"}}, 3},
        {"the most is taken", 1, {{C::ColonnesMurAvant, "100"}}, COMPTE_MAXI_PAR_CHAMP},
    };
    // At 10 mm each, even 100 terminals take 1 m of a 6 m wall, so no fit code can disturb the
    // counts.
    const Ligne petite(10, 10);
    for (const Cas& c : cas) {
        Pose(c.pose, c.textes);
        EXPECT_EQ(r.NombreTotalUnites(), c.total) << c.nom;
        EXPECT_DOUBLE_EQ(r.DebitParUnite(900, false), 900.0 / c.total) << c.nom;
        EXPECT_EQ(r.DebitParUnite(900, true), 900) << c.nom << ": a changed terminal keeps the typed flow";
        int erreur = 0;
        const qsizetype n = r.CalculeDisposition(petite, 6, 4, 3, erreur).size();
        EXPECT_EQ(erreur, DISPOSITION_OK) << c.nom;
        EXPECT_EQ(n, c.total) << c.nom << ": as many positions as terminals sharing the flow";
    }
}

// Count times size is compared with the room dimension, and only a strictly larger value fails: 5
// rows x 0.6 = 3.0 m exceeds 2.9, 10 columns x 0.6 = 6.0 m still fits, 11 make 6.6 m and fail. In
// this table odd codes from 1 to 11 concern rows or height and even ones columns.
TEST_F(Repartition, FitCodesAndTheirCaptions)
{
    struct Cas
    {
        const char* nom;
        int pose;
        std::map<C, QString> textes;
        int lExt, hExt, dExt;
        int code;
        // Captions expected for the code: the face first, then its rows or columns; empty when
        // everything fits.
        QStringList rouges;
    };
    // Room 6 m long, 2.9 m wide, 3 m high.
    const std::vector<Cas> cas = {
        {"5 ceiling rows of 0.6 m", 2, {{C::LignesPlafond, "5"}}, 600, 600, -1, 1, {"lbPlafond", "lbLignes"}},
        {"a size equal to the room fits", 2, {{C::ColonnesPlafond, "10"}}, 600, 2900, -1, -1, {}},
        {"11 ceiling columns of 0.6 m", 2, {{C::ColonnesPlafond, "11"}}, 600, 600, -1, 2, {"lbPlafond", "lbColonnes"}},
        {"a round line uses its diameter both ways", 2, {{C::LignesPlafond, "2"}}, 100, 100, 1500, 1, {"lbPlafond", "lbLignes"}},
        {"front wall: too high", 1, {}, 600, 3100, -1, 3, {"lbMurAvant", "lbLignes"}},
        {"back wall: too many", 1, {{C::ColonnesMurAvant, ""}, {C::ColonnesMurArriere, "11"}}, 600, 300, -1, 6, {"lbMurArriere", "lbColonnes"}},
        {"left wall runs along the width", 1, {{C::ColonnesMurAvant, ""}, {C::ColonnesMurGauche, "5"}}, 600, 300, -1, 8, {"lbMurGauche", "lbColonnes"}},
        {"right wall too high", 1, {{C::ColonnesMurAvant, ""}, {C::ColonnesMurDroit, "1"}}, 600, 3001, -1, 9, {"lbMurDroit", "lbLignes"}},
        {"the last failing face decides", 2, {{C::LignesPlafond, "5"}, {C::ColonnesMurDroit, "5"}}, 600, 600, -1, 10, {"lbMurDroit", "lbColonnes"}},
        {"floor rows", 4, {{C::LignesSol, "5"}}, 600, 600, -1, 11, {"lbSol", "lbLignes"}},
        {"floor columns", 4, {{C::ColonnesSol, "11"}}, 600, 600, -1, 12, {"lbSol", "lbColonnes"}},
        {"mounting height above the room", 1, {{C::HauteurPose, "5"}}, 300, 300, -1, DISPOSITION_HAUTEUR_POSE_HORS_LOCAL, {"lbHauteurPose"}},
        {"mounting height below the floor", 1, {{C::HauteurPose, "-0,5"}}, 300, 300, -1, DISPOSITION_HAUTEUR_POSE_HORS_LOCAL, {"lbHauteurPose"}},
        {"mounting height at the ceiling fits", 1, {{C::HauteurPose, "3"}}, 300, 300, -1, -1, {}},
        {"a height outside the room matters only with walls", 2, {{C::HauteurPose, "5"}}, 300, 300, -1, -1, {}},
    };
    for (const Cas& c : cas) {
        Pose(c.pose, c.textes);
        int erreur = 0;
        r.CalculeDisposition(Ligne(c.lExt, c.hExt, c.dExt), 6, 2.9, 3, erreur);
        EXPECT_EQ(erreur, c.code) << c.nom;
        // The captions depend on the code alone, so they can be asked for without the panel that
        // produced it.
        EXPECT_EQ(TRepartition::CaptionsEnErreur(erreur), c.rouges) << c.nom;
    }
}

TEST_F(Repartition, MountingHeightProposedForTheRoomItWasTypedFor)
{
    local->SetHauteur_Native(3.0);
    r.Reinitialise(1, local, 1, false, false);
    EXPECT_EQ(r.Texte(C::HauteurPose), "2,80");
    r.SetTexte(C::HauteurPose, "2");
    // Changing the mounting rewrites the counts but must not replace a height the user typed.
    r.Reinitialise(2, local, 1, false, false);
    EXPECT_EQ(r.Texte(C::HauteurPose), "2") << "a typed height stays across layouts";
    EXPECT_DOUBLE_EQ(r.HauteurPoseNative(3.0), 2.0);

    // Only after this call does the next layout propose a height again.
    r.ViderHauteurPose();
    r.Reinitialise(1, local, 1, false, false);
    EXPECT_EQ(r.Texte(C::HauteurPose), "2,80") << "emptied by another page";

    // An empty or unreadable text is not taken as 0: the height used falls back to the proposal
    // for the room height passed in.
    r.SetTexte(C::HauteurPose, "");
    EXPECT_DOUBLE_EQ(r.HauteurPoseNative(3.0), 2.8);
    r.SetTexte(C::HauteurPose, "abc");
    EXPECT_DOUBLE_EQ(r.HauteurPoseNative(3.0), 2.8);
}

// A typed mounting height stays whatever room the panel is laid out for next: only the pages that
// change a room's height, or the room shown, empty it.
TEST_F(Repartition, ATypedMountingHeightStaysForAnyRoomShownNext)
{
    struct Cas
    {
        const char* nom;
        bool autreLocal;
        double hauteur;
    };
    const Cas cas[] = {
        {"the same room", false, 3.0},
        {"the same room, its height changed behind the page", false, 4.0},
        {"another room of the same height", true, 3.0},
        {"another room, higher", true, 4.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // An earlier case may have raised this shared room to 4 m, so its height is put back
        // before the new one starts.
        local->SetHauteur_Native(3.0);
        r.ViderHauteurPose();
        r.Reinitialise(1, local, 1, false, false);
        r.SetTexte(C::HauteurPose, "2");
        // The other room is added to the project's first building, so both rooms belong to the
        // same project.
        TLocal* suivant = c.autreLocal ? Construit::Local(*projet.ListeBatiments()[0]) : local;
        suivant->SetHauteur_Native(c.hauteur);
        r.Reinitialise(1, suivant, 1, false, false);
        EXPECT_EQ(r.Texte(C::HauteurPose), "2");
        EXPECT_DOUBLE_EQ(r.HauteurPoseNative(c.hauteur), 2.0);
    }
}

TEST_F(Repartition, MountingHeightKeptAcrossAChangeOfLengthUnit)
{
    local->SetHauteur_Native(3.0);
    r.Reinitialise(1, local, 1, false, false);
    r.SetTexte(C::HauteurPose, "2");
    const int pied = 2; // feet
    r.Reinitialise(1, local, pied, false, false);
    EXPECT_EQ(r.Texte(C::HauteurPose), FormatFixed(ConvertLongueur(2.0, 1, pied), 2));
    // The text holds two decimals: 2 m becomes 6.56 ft, which reads back as about 1.9995 m. Half a
    // hundredth of a foot is about 1.5 mm, hence the 0.002 tolerance.
    EXPECT_NEAR(r.HauteurPoseNative(3.0), 2.0, 0.002);
}

TEST_F(Repartition, LayoutByMounting)
{
    struct Cas
    {
        int pose;
        bool changement, rapide, panneau;
        std::vector<FaceRepartition> visibles;
        bool lignes, nombres, hauteur;
        std::map<C, QString> remplis;
    };
    using F = FaceRepartition;
    const std::vector<F> toutes = {F::Plafond, F::MurAvant, F::MurArriere, F::MurGauche, F::MurDroit, F::Sol};
    // Either flag hides the panel, yet faces and proposed counts are laid out as usual, because
    // the counts still serve. Mounting 3 hides it by itself, and the unknown mounting 9 shows
    // every face with empty counts.
    const std::vector<Cas> cas = {
        {1, false, false, true, {F::MurAvant, F::MurArriere, F::MurGauche, F::MurDroit}, false, true, true, {{C::ColonnesMurAvant, "1"}}},
        {2, false, false, true, {F::Plafond}, true, false, false, {{C::LignesPlafond, "1"}, {C::ColonnesPlafond, "1"}}},
        {3, false, false, false, toutes, true, false, false, {}},
        {4, false, false, true, {F::Sol}, true, false, false, {{C::LignesSol, "1"}, {C::ColonnesSol, "1"}}},
        {9, false, false, true, toutes, true, false, false, {}},
        {2, true, false, false, {F::Plafond}, true, false, false, {{C::LignesPlafond, "1"}, {C::ColonnesPlafond, "1"}}},
        {2, false, true, false, {F::Plafond}, true, false, false, {{C::LignesPlafond, "1"}, {C::ColonnesPlafond, "1"}}},
    };
    for (const Cas& c : cas) {
        // Without this leftover, a layout that forgot to clear the counts of the faces it does not
        // use would still pass.
        r.SetTexte(C::ColonnesMurDroit, "7"); // left from the previous layout
        const TMiseEnPageRepartition m = r.Reinitialise(c.pose, local, 1, c.changement, c.rapide);
        EXPECT_EQ(m.PanneauVisible, c.panneau) << c.pose;
        for (F f : toutes) {
            // Faces not listed must be hidden, so both outcomes are checked.
            const bool attendu = std::find(c.visibles.begin(), c.visibles.end(), f) != c.visibles.end();
            EXPECT_EQ(m.FaceVisible[static_cast<int>(f)], attendu) << c.pose << " face " << static_cast<int>(f);
        }
        EXPECT_EQ(m.LignesVisible, c.lignes) << c.pose;
        EXPECT_EQ(m.ColonnesEnNombres, c.nombres) << c.pose;
        EXPECT_EQ(m.HauteurPoseVisible, c.hauteur) << c.pose;
        // The mounting height is left out of this list because it is kept from one layout to the
        // next, unlike the counts.
        for (C ch : {C::LignesPlafond, C::ColonnesPlafond, C::ColonnesMurAvant, C::ColonnesMurArriere, C::ColonnesMurGauche,
                     C::ColonnesMurDroit, C::LignesSol, C::ColonnesSol}) {
            const auto it = c.remplis.find(ch);
            EXPECT_EQ(r.Texte(ch), it == c.remplis.end() ? QString() : it->second) << c.pose << " " << TRepartition::NomControle(ch).toStdString();
        }
    }
}

// The mounting height as typed, in the length unit of the session, against a 3 m room: the same
// rule refuses it as it is typed and at validation (code 13).
TEST_F(Repartition, MountingHeightOutsideTheRoomRefusedAsTyped)
{
    local->SetHauteur_Native(3.0);
    const int pied = 2;
    struct Cas
    {
        int unite;
        const char* texte;
        bool refusee;
    };
    // The room height itself is accepted and 3,01 is not. In feet, 9 is about 2.74 m and fits,
    // while 10 is about 3.05 m and does not, so the text must be converted before it is compared.
    // Empty and unreadable texts fall back to the proposed height and are accepted.
    const Cas cas[] = {
        {1, "2,5", false}, {1, "3", false},   {1, "3,01", true}, {1, "5", true},  {1, "-1", true},
        {1, "", false},    {1, "0", false},   {1, "abc", false}, {pied, "9", false}, {pied, "10", true},
    };
    for (const Cas& c : cas) {
        r.Reinitialise(1, local, c.unite, false, false);
        // Replaces the height left by the previous case, which is why ViderHauteurPose is not
        // needed here.
        r.SetTexte(C::HauteurPose, QString::fromUtf8(c.texte));
        EXPECT_EQ(!r.RefusHauteurPose(3.0).isEmpty(), c.refusee) << c.texte << " unit " << c.unite;
        int erreur = 0;
        // Mounting 1 proposes one front wall terminal, so the height is taken into account, and a
        // 600 x 300 line fits that wall, so no size code hides the height code.
        r.CalculeDisposition(Ligne(600, 300, 0), 6, 4, 3, erreur);
        EXPECT_EQ(erreur == DISPOSITION_HAUTEUR_POSE_HORS_LOCAL, c.refusee) << c.texte << " unit " << c.unite;
    }
}

} // namespace

/*
 * Checks the geometry, numbering, jet attachment, sound level and distance texts of a terminal
 * (TUnite) in its room. The tests place terminals by their centre, measured from the middle of the
 * room, and compare results with tables worked out by hand. Reading Normale3D can turn the stored
 * normal, box and angles, so a test that wants the state as it stands reads Normale3D_Stockee
 * instead. The catalogue and the translated texts are global state: tests that replace them put
 * the former values back.
 */
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include "common/TestEnv.h"

namespace {


// A room of 6 x 4 x 2.7 m (half sizes 3, 2, 1.35) outside any project.
struct Piece
{
    // A null parent means no building and no project, so the tests that use this room depend on
    // its own sizes and settings only.
    TLocal local{nullptr};

    TUnite* Ajoute(double x, double y, double z)
    {
        // The terminal is created inside the room, and the returned pointer is for use only: the
        // tests do not delete it.
        TUnite* u = Construit::Unite(local);
        u->SetCentre(TPoint3DQuilmo(x, y, z));
        return u;
    }
};

// Installs a technical base for the test and removes it afterwards.
struct BaseScope
{
    TBaseTech base;
    // This initialiser runs before the constructor body, so it still sees the previous base.
    // Saving it inside the body after the assignment would store the address of the test's own
    // base.
    TBaseTech* ancienne = BaseTechCourante;
    BaseScope() { BaseTechCourante = &base; }
    // Also undoes a change made during the test, such as the one that sets BaseTechCourante to
    // null to try a missing catalogue.
    ~BaseScope() { BaseTechCourante = ancienne; }

    TBaseDiffuseur* AjouteDiffuseur(int idFam)
    {
        auto* d = new TBaseDiffuseur;
        d->id_fam = idFam;
        // The article goes to the base's list as a raw pointer and is not deleted here. Apart from
        // its family number it keeps its default values.
        base.articles.Add(d);
        return d;
    }
    void AjouteLigneMatrice(int configCount)
    {
        auto* l = new TLigneMatriceDiffuseurReglable;
        l->config_count = configCount;
        // The order of the calls matters: a slot setting refers to these rows by position counted
        // from 1, so the third row added is setting 3.
        base.Matrice->lignes.Add(l);
    }
};

struct Vec
{
    double x, y, z;
};

void ExpectVec(const TMyPoint3D& p, Vec v, const std::string& ctx)
{
    // A NaN coordinate fails these checks, since no difference with NaN is within the tolerance.
    // The context text tells which table row failed.
    EXPECT_NEAR(p.X, v.x, 1e-12) << ctx;
    EXPECT_NEAR(p.Y, v.y, 1e-12) << ctx;
    EXPECT_NEAR(p.Z, v.z, 1e-12) << ctx;
}

} // namespace

TEST(UniteGeometrie, NewTerminalDefaults)
{
    TUnite u(nullptr);
    EXPECT_EQ(u.NumUnite(), 1);
    EXPECT_EQ(u.Pere(), nullptr);
    EXPECT_EQ(u.IdFam(), -1);
    ASSERT_NE(u.TerminalLigne(), nullptr);
    EXPECT_EQ(u.TerminalLigne()->L_mm, -1);
    // NaN marks a terminal that is not placed yet. Zero could not serve, because 0, 0, 0 is the
    // middle of the room and a valid position.
    EXPECT_TRUE(std::isnan(u.Centre().X) && std::isnan(u.Centre().Y) && std::isnan(u.Centre().Z));
    EXPECT_TRUE(u.Normale3D_Stockee().isNulle());
    EXPECT_EQ(u.DimXReele(), 0.0);
    EXPECT_EQ(u.NombreFentesReglables(), -1);
    EXPECT_EQ(u.NumConfigFentesReglables(), -1);
    EXPECT_EQ(u.FormeJetDAir(), -1);
    EXPECT_EQ(u.IdFamilleUnique(), -1);
    EXPECT_EQ(u.Hypotheses().pNR, 35);
    EXPECT_DOUBLE_EQ(u.Hypotheses().pVT, 0.375);
    EXPECT_FALSE(u.Selected());
    EXPECT_EQ(u.IsMur(), 0);
    EXPECT_EQ(u.Mur(), -1);
    EXPECT_FALSE(u.IsEffetCoanda());
    // The octave bands are counted from 1 to 8, here and in the sound tests below.
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(u.PressionAcoustiqueALOreille()[static_cast<size_t>(b)], 0.0);
}

TEST(UniteGeometrie, NumbersFollowTheWholeProject)
{
    TProjet projet(nullptr);
    TBatiment* b1 = Construit::Batiment(projet);
    TBatiment* b2 = Construit::Batiment(projet);
    TLocal* l1 = Construit::Local(*b1);
    TLocal* l2 = Construit::Local(*b2);
    for (int i = 0; i < 3; ++i)
        Construit::Unite(*l1);
    // Deletes by index, not by number: index 1 holds terminal number 2. The gap is not filled
    // afterwards, because the next number is the highest one plus 1, here 3 + 1 = 4.
    l1->ListeUnites().Delete(1); // numbers 1 and 3 remain
    // The number is given during construction, from the project reached through room and building.
    // The terminal is not in any list yet, so adding it to the room is a separate step.
    TUnite* u = new TUnite(l2);
    EXPECT_EQ(u->NumUnite(), 4);
    l2->ListeUnites().Add(u);
    EXPECT_EQ(l2->GetUniteWithNumUnite(4), u);
    EXPECT_EQ(l1->GetUniteWithNumUnite(2), nullptr);
    // a room without building, or a building without project: number 1
    TLocal seul(nullptr);
    EXPECT_EQ(TUnite(&seul).NumUnite(), 1);
    TBatiment sansProjet(nullptr);
    TLocal l3(&sansProjet);
    EXPECT_EQ(TUnite(&l3).NumUnite(), 1);
}

// Reading rooms and projects and copying them number their terminals as making them one by one does:
// the project's highest number + 1 each, in order; once done, a new terminal searches the project
// again (a freed highest number is given again).
TEST(UniteGeometrie, NumbersAfterReadingAndCopyingFollowTheWholeProject)
{
    TProjet projet(nullptr);
    TBatiment* b = Construit::Batiment(projet);
    TLocal* l1 = Construit::Local(*b);
    for (int i = 0; i < 3; ++i)
        Construit::Unite(*l1);
    XmlDocument doc(XmlIndent::TwoSpaces);
    // A pugi node is only a handle into its document, so doc must stay alive as long as racine is
    // read.
    pugi::xml_node racine = doc.CreateRoot("local");
    l1->SaveToXml(racine);

    // A room read into the project continues after its highest number, in reading order.
    TLocal* l2 = Construit::Local(*b);
    // Room l1 holds 1, 2 and 3, so the three terminals read here get 4, 5 and 6. The numbers of
    // the source room are not taken over, which keeps them unique in the project.
    l2->ReadXml(racine);
    ASSERT_EQ(l2->ListeUnites().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l2->ListeUnites()[i]->NumUnite(), 4 + i);
    // A copy of a room with its terminals, then of a whole building.
    TLocal* l3 = Construit::Local(*b);
    // The copy takes the next numbers, 7 to 9, so its last terminal is 9.
    l3->Assign(l1, true);
    EXPECT_EQ(l3->ListeUnites()[2]->NumUnite(), 9);
    TBatiment* b2 = Construit::Batiment(projet);
    // The first building now has three rooms of three terminals, so its copy continues from 10 to
    // 18.
    b2->Assign(b, true, true);
    QList<int> nums;
    for (const TLocal* l : b2->ListeLocaux())
        for (const TUnite* u : l->ListeUnites())
            nums << u->NumUnite();
    EXPECT_EQ(nums, (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));

    // Afterwards the highest number is searched again: freed, it is given again.
    b2->ListeLocaux()[2]->ListeUnites().Delete(2);
    // This temporary terminal is never added to a room. It only shows which number would be given:
    // 17 is the highest one left, so 18 comes back.
    EXPECT_EQ(TUnite(l1).NumUnite(), 18);
    projet.ListeBatiments().Delete(1);
    // With the whole second building gone, the highest number falls to 9.
    EXPECT_EQ(TUnite(l1).NumUnite(), 10);

    // A whole project read from its file: 1, 2, 3... in reading order across buildings.
    XmlDocument docProjet(XmlIndent::TwoSpaces);
    pugi::xml_node noeudProjet = docProjet.CreateRoot("projetquilmo_2");
    projet.SaveToXml(noeudProjet);
    TProjet lu(nullptr);
    // The project read here is separate from the first one, so counting starts again at 1 although
    // the nine saved terminals come from a project that went up to 18.
    lu.ReadXml(noeudProjet, true);
    nums.clear();
    for (const TBatiment* bl : lu.ListeBatiments())
        for (const TLocal* l : bl->ListeLocaux())
            for (const TUnite* u : l->ListeUnites())
                nums << u->NumUnite();
    EXPECT_EQ(nums, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(TUnite(lu.ListeBatiments()[0]->ListeLocaux()[0]).NumUnite(), 10);
}

TEST(UniteGeometrie, FacesOfTheCentre)
{
    struct Cas
    {
        Vec centre;
        // Number of faces the centre touches: 0 when free in the room, 1 on a face, 2 on an edge,
        // 3 in a corner.
        int isMur;
        // Face code: 1 ceiling, 2 floor, 3 and 4 the walls at negative and positive X, 5 and 6
        // those at negative and positive Y, -1 none. When several faces are touched the highest
        // code wins: ceiling, right and back wall together give 6.
        int mur;
    };
    // A face is touched when the centre is less than 0.001 m away. 1.3491 is 0.0009 below the
    // ceiling and counts, while 1.349 is 0.001 below and does not.
    const Cas cas[] = {
        {{0, 0, 1.35}, 1, 1},      {{0, 0, -1.35}, 1, 2},    {{-3, 0, 0}, 1, 3},
        {{3, 0, 0}, 1, 4},         {{0, -2, 0}, 1, 5},       {{0, 2, 0}, 1, 6},
        {{3, 0, 1.35}, 2, 4},      {{3, 2, 1.35}, 3, 6},     {{-3, -2, -1.35}, 3, 5},
        {{0, 0, 0}, 0, -1},        {{0, 0, 1.3491}, 1, 1},   {{0, 0, 1.349}, 0, -1},
        {{2.9995, 0, 0}, 1, 4},
        // a coordinate that is not a number (not placed yet) lies on no face
        {{NaN, NaN, NaN}, 0, -1}, {{NaN, 0, 1.35}, 1, 1}, {{3, NaN, NaN}, 1, 4},
    };
    Piece p;
    for (const Cas& c : cas) {
        TUnite* u = p.Ajoute(c.centre.x, c.centre.y, c.centre.z);
        const std::string ctx = std::to_string(c.centre.x) + "," + std::to_string(c.centre.y) + "," +
                                std::to_string(c.centre.z);
        EXPECT_EQ(u->IsMur(), c.isMur) << ctx;
        EXPECT_EQ(u->Mur(), c.mur) << ctx;
    }
}

TEST(UniteGeometrie, NormalDerivationTurnsBoxAndAnglesWithIt)
{
    struct Cas
    {
        const char* nom;
        Vec centre;
        // Mounting code, named in the row labels: 1 wall, 2 ceiling, 3 duct, 4 floor. In these
        // rows the normal is turned inward only when the mounting suits the face: 2 or 3 on the
        // ceiling, 4 on the floor, 1 or 3 on a wall.
        int pose;
        Vec normale;
        Vec dims;
        Vec rotation;
        Vec normaleAttendue;
        Vec dimsAttendues;
        Vec rotationAttendue;
    };
    // The three sizes differ, as do the three angles, so an exchange of the wrong pair cannot go
    // unnoticed.
    const Vec D{0.08, 0.6, 0.3};
    const Vec R{10, 20, 30};
    // Turning a normal from one axis to another exchanges the sizes and the angles of those two
    // axes. In the first row X goes to Z, so 0.08 and 0.3 change places, as do 10 and 30, while Y
    // keeps 0.6 and 20. A flip along the same axis exchanges nothing, and neither does a normal
    // that lies on no axis.
    const Cas cas[] = {
        {"ceiling, ceiling mount, normal along X", {0, 0, 1.35}, 2, {1, 0, 0}, D, R, {0, 0, -1}, {0.3, 0.6, 0.08}, {30, 20, 10}},
        {"ceiling, wall mount keeps its normal", {0, 0, 1.35}, 1, {1, 0, 0}, D, R, {1, 0, 0}, D, R},
        {"ceiling, floor mount keeps its normal", {0, 0, 1.35}, 4, {0, 1, 0}, D, R, {0, 1, 0}, D, R},
        {"ceiling, duct mount, normal along Y", {0, 0, 1.35}, 3, {0, -1, 0}, D, R, {0, 0, -1}, {0.08, 0.3, 0.6}, {10, 30, 20}},
        {"ceiling, outward normal only flips", {0, 0, 1.35}, 2, {0, 0, 1}, D, R, {0, 0, -1}, D, R},
        {"ceiling, already inward", {0, 0, 1.35}, 2, {0, 0, -1}, D, R, {0, 0, -1}, D, R},
        {"ceiling, oblique normal swaps nothing", {0, 0, 1.35}, 2, {0.7, 0.7, 0}, D, R, {0, 0, -1}, D, R},
        {"floor, floor mount, normal along Y", {0, 0, -1.35}, 4, {0, 1, 0}, D, R, {0, 0, 1}, {0.08, 0.3, 0.6}, {10, 30, 20}},
        {"floor, ceiling mount keeps", {0, 0, -1.35}, 2, {0, 1, 0}, D, R, {0, 1, 0}, D, R},
        {"floor, wall mount keeps", {0, 0, -1.35}, 1, {1, 0, 0}, D, R, {1, 0, 0}, D, R},
        {"left wall, outward normal flips", {-3, 0, 0}, 1, {-1, 0, 0}, D, R, {1, 0, 0}, D, R},
        {"right wall, normal along Y", {3, 0, 0}, 1, {0, 1, 0}, D, R, {-1, 0, 0}, {0.6, 0.08, 0.3}, {20, 10, 30}},
        {"right wall, normal along Z", {3, 0, 0}, 3, {0, 0, -1}, D, R, {-1, 0, 0}, {0.3, 0.6, 0.08}, {30, 20, 10}},
        {"right wall, ceiling mount keeps", {3, 0, 0}, 2, {0, 0, -1}, D, R, {0, 0, -1}, D, R},
        {"right wall, floor mount keeps", {3, 0, 0}, 4, {0, 0, -1}, D, R, {0, 0, -1}, D, R},
        {"front wall, normal along X", {0, -2, 0}, 1, {1, 0, 0}, D, R, {0, 1, 0}, {0.6, 0.08, 0.3}, {20, 10, 30}},
        {"back wall, normal along Z", {0, 2, 0}, 3, {0, 0, 1}, D, R, {0, -1, 0}, {0.08, 0.3, 0.6}, {10, 30, 20}},
        {"back wall, zero normal swaps nothing", {0, 2, 0}, 1, {0, 0, 0}, D, R, {0, -1, 0}, D, R},
        {"normal within 0.001 of an axis counts as that axis", {0, 0, 1.35}, 2, {0.9995, 0, 0}, D, R, {0, 0, -1}, {0.3, 0.6, 0.08}, {30, 20, 10}},
        // a normal that is not a number (a damaged file) points nowhere: turned inward, box kept
        {"ceiling, normal not a number", {0, 0, 1.35}, 2, {NaN, NaN, NaN}, D, R, {0, 0, -1}, D, R},
        {"left wall, one component not a number", {-3, 0, 0}, 1, {0, NaN, 0}, D, R, {1, 0, 0}, D, R},
        {"free in the room keeps", {0, 0, 0}, 2, {1, 0, 0}, D, R, {1, 0, 0}, D, R},
        {"edge of two faces keeps", {3, 0, 1.35}, 2, {1, 0, 0}, D, R, {1, 0, 0}, D, R},
    };
    for (const Cas& c : cas) {
        Piece p;
        TUnite* u = p.Ajoute(c.centre.x, c.centre.y, c.centre.z);
        u->Hypotheses().ppose = c.pose;
        u->SetNormale3D(TNormale3D(c.normale.x, c.normale.y, c.normale.z));
        u->SetDimXReele(c.dims.x);
        u->SetDimYReele(c.dims.y);
        u->SetDimZReele(c.dims.z);
        u->SetRotation(TMyPoint3D{c.rotation.x, c.rotation.y, c.rotation.z});
        // This call does the turning, so the mounting, box and angles must be set before it, and
        // the stored values below are only the derived ones because it came first.
        const TNormale3D n = u->Normale3D();
        ExpectVec(n, c.normaleAttendue, c.nom);
        ExpectVec(u->Normale3D_Stockee(), c.normaleAttendue, c.nom);
        ExpectVec(TMyPoint3D{u->DimXReele(), u->DimYReele(), u->DimZReele()}, c.dimsAttendues, c.nom);
        ExpectVec(u->Rotation(), c.rotationAttendue, c.nom);
        // a second reading changes nothing more
        ExpectVec(u->Normale3D(), c.normaleAttendue, c.nom);
        ExpectVec(TMyPoint3D{u->DimXReele(), u->DimYReele(), u->DimZReele()}, c.dimsAttendues, c.nom);
    }
    TUnite seul(nullptr);
    seul.SetNormale3D(TNormale3D(1, 0, 0));
    // Without a room there are no faces to compare with, so the normal is returned as it was set.
    ExpectVec(seul.Normale3D(), {1, 0, 0}, "no room");
}

TEST(UniteGeometrie, NormalDerivationOfATerminalNotFullyPlaced)
{
    // A coordinate that is not a number puts the centre on no face of that axis: a terminal placed
    // only in height on the ceiling is turned inward, one not placed at all keeps its normal.
    struct Cas
    {
        const char* nom;
        Vec centre;
        Vec normaleAttendue;
        Vec dimsAttendues;
    };
    // The NaN coordinates touch no face and the height of 1.35 touches the ceiling, which leaves
    // exactly one face. The normal then goes from X to Z, and 0.08 and 0.3 change places in the
    // box.
    const Cas cas[] = {
        {"not placed", {NaN, NaN, NaN}, {1, 0, 0}, {0.08, 0.6, 0.3}},
        {"on the ceiling, X and Y not placed", {NaN, NaN, 1.35}, {0, 0, -1}, {0.3, 0.6, 0.08}},
        {"on the ceiling, X not placed", {NaN, 0.5, 1.35}, {0, 0, -1}, {0.3, 0.6, 0.08}},
    };
    for (const Cas& c : cas) {
        Piece p;
        TUnite* u = p.Ajoute(c.centre.x, c.centre.y, c.centre.z);
        // Mounting 2 suits the ceiling; with a wall mounting the normal would be kept, and the
        // rows could not tell a placed terminal from an unplaced one.
        u->Hypotheses().ppose = 2;
        u->SetNormale3D(TNormale3D(1, 0, 0));
        u->SetDimXReele(0.08);
        u->SetDimYReele(0.6);
        u->SetDimZReele(0.3);
        ExpectVec(u->Normale3D(), c.normaleAttendue, c.nom);
        ExpectVec(TMyPoint3D{u->DimXReele(), u->DimYReele(), u->DimZReele()}, c.dimsAttendues, c.nom);
    }
}

TEST(UniteGeometrie, CopyTakesTheBoxOfTheDerivedNormal)
{
    // The source's normal is derived by the copy itself: the copy's box and angles must follow the
    // derived normal exactly as the source's do.
    Piece p;
    TUnite* source = p.Ajoute(0.5, -0.5, 1.35);
    source->Hypotheses().ppose = 2;
    source->SetNormale3D(TNormale3D(1, 0, 0));
    source->SetDimXReele(0.08);
    source->SetDimYReele(0.6);
    source->SetDimZReele(0.3);
    source->SetRotation(TMyPoint3D{10, 20, 30});
    // Only the first pass starts from a source still to be derived. From then on the source is
    // stored with its inward normal, so the second pass checks that copying it again does not
    // exchange the box once more.
    for (bool garder : {true, false}) {
        TUnite* copie = Construit::Unite(p.local);
        copie->Assign(source, garder);
        const std::string ctx = garder ? "kept coordinates" : "room centre";
        ExpectVec(source->Normale3D_Stockee(), {0, 0, -1}, ctx);
        // Read from storage, so that the check itself cannot trigger a derivation in the copy and
        // hide a copy that was left with the old normal.
        ExpectVec(copie->Normale3D_Stockee(), {0, 0, -1}, ctx);
        ExpectVec(TMyPoint3D{copie->DimXReele(), copie->DimYReele(), copie->DimZReele()}, {0.3, 0.6, 0.08}, ctx);
        ExpectVec(TMyPoint3D{source->DimXReele(), source->DimYReele(), source->DimZReele()}, {0.3, 0.6, 0.08}, ctx);
        ExpectVec(copie->Rotation(), {30, 20, 10}, ctx);
    }
}

TEST(UniteGeometrie, InverseLEtHTurnsAboutTheBlowingAxis)
{
    struct Cas
    {
        Vec dims;
        Vec rotation;
        Vec dimsAttendues;
        Vec rotationAttendue;
    };
    // An axis whose size is about 0.08 is taken as the blowing axis: the other two sizes change
    // places and its angle grows by 90, wrapping at 360, so 270 becomes 0. A size of 0.0805 is
    // still accepted. A box without such a size stays as it is.
    const Cas cas[] = {
        {{0.08, 0.3, 0.6}, {0, 0, 0}, {0.08, 0.6, 0.3}, {90, 0, 0}},
        {{0.3, 0.08, 0.6}, {0, 0, 0}, {0.6, 0.08, 0.3}, {0, 90, 0}},
        {{0.3, 0.6, 0.08}, {0, 0, 270}, {0.6, 0.3, 0.08}, {0, 0, 0}},
        {{0.0805, 0.3, 0.6}, {0, 0, 0}, {0.0805, 0.6, 0.3}, {90, 0, 0}},
        {{0.3, 0.6, 0.9}, {0, 0, 0}, {0.3, 0.6, 0.9}, {0, 0, 0}},
        // each test sees the sizes left by the previous one
        {{0.08, 0.08, 0.6}, {0, 0, 0}, {0.6, 0.08, 0.08}, {90, 0, 90}},
    };
    for (const Cas& c : cas) {
        TUnite u(nullptr);
        u.SetDimXReele(c.dims.x);
        u.SetDimYReele(c.dims.y);
        u.SetDimZReele(c.dims.z);
        u.SetRotation(TMyPoint3D{c.rotation.x, c.rotation.y, c.rotation.z});
        u.InverseLEtH();
        const std::string ctx = std::to_string(c.dims.x) + "," + std::to_string(c.dims.y);
        ExpectVec(TMyPoint3D{u.DimXReele(), u.DimYReele(), u.DimZReele()}, c.dimsAttendues, ctx);
        ExpectVec(u.Rotation(), c.rotationAttendue, ctx);
    }
}

TEST(UniteGeometrie, RotationsOfAFreeTerminal)
{
    struct Cas
    {
        // True for RotationHorizontale, which turns the normal about X and exchanges the Y and Z
        // sizes; false for RotationVerticale, which turns it about Z and exchanges the X and Y
        // sizes.
        bool horizontale;
        Vec avant;
        Vec apres;
        Vec rotationAttendue;
        Vec dimsAttendues;
    };
    const Vec D{0.1, 0.2, 0.3};
    // The angle that grows by 90 depends on where the normal pointed before the turn. A horizontal
    // turn adds to Y from a normal along Z and to Z from one along Y; a vertical turn adds to Y
    // from X and to X from Y. When the normal lies on the turning axis, normal and angles stay,
    // but the box sizes are still exchanged.
    const Cas cas[] = {
        {true, {0, 0, -1}, {0, -1, 0}, {0, 90, 0}, {0.1, 0.3, 0.2}},
        {true, {0, 0, 1}, {0, 1, 0}, {0, 90, 0}, {0.1, 0.3, 0.2}},
        {true, {0, 1, 0}, {0, 0, -1}, {0, 0, 90}, {0.1, 0.3, 0.2}},
        {true, {0, -1, 0}, {0, 0, 1}, {0, 0, 90}, {0.1, 0.3, 0.2}},
        {true, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0.1, 0.3, 0.2}},
        {false, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}, {0.2, 0.1, 0.3}},
        {false, {-1, 0, 0}, {0, -1, 0}, {0, 90, 0}, {0.2, 0.1, 0.3}},
        {false, {0, 1, 0}, {-1, 0, 0}, {90, 0, 0}, {0.2, 0.1, 0.3}},
        {false, {0, -1, 0}, {1, 0, 0}, {90, 0, 0}, {0.2, 0.1, 0.3}},
        {false, {0, 0, -1}, {0, 0, -1}, {0, 0, 0}, {0.2, 0.1, 0.3}},
    };
    for (const Cas& c : cas) {
        Piece p;
        // Clear of the six faces, as turning is refused to a terminal that lies on one.
        TUnite* u = p.Ajoute(0.5, 0.5, 0.5);
        u->SetNormale3D(TNormale3D(c.avant.x, c.avant.y, c.avant.z));
        u->SetDimXReele(D.x);
        u->SetDimYReele(D.y);
        u->SetDimZReele(D.z);
        EXPECT_TRUE(c.horizontale ? u->RotationHorizontale() : u->RotationVerticale());
        const std::string ctx = std::string(c.horizontale ? "H " : "V ") + std::to_string(c.avant.x) + "," +
                                std::to_string(c.avant.y) + "," + std::to_string(c.avant.z);
        ExpectVec(u->Normale3D_Stockee(), c.apres, ctx);
        ExpectVec(u->Rotation(), c.rotationAttendue, ctx);
        ExpectVec(TMyPoint3D{u->DimXReele(), u->DimYReele(), u->DimZReele()}, c.dimsAttendues, ctx);
    }

    // four horizontal turns of a terminal blowing down come back with Y and Z turned by 180
    Piece p;
    TUnite* u = p.Ajoute(0, 0, 0);
    u->SetNormale3D(TNormale3D(0, 0, -1));
    // The turns add to Y, Z, Y and Z in that order, because the normal alternates between the Z
    // and Y axes. Y goes 300, 30, 120 and Z goes 90, 180, so the normal is back after four turns
    // but the angles are not.
    u->SetRotation(TMyPoint3D{0, 300, 0});
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(u->RotationHorizontale());
    ExpectVec(u->Normale3D_Stockee(), {0, 0, -1}, "four turns");
    ExpectVec(u->Rotation(), {0, 120, 180}, "four turns");

    // a terminal on a face is left alone
    for (bool h : {true, false}) {
        Piece q;
        TUnite* w = q.Ajoute(0, 0, 1.35);
        w->SetNormale3D(TNormale3D(0, 0, -1));
        w->SetDimXReele(0.6);
        w->SetDimZReele(0.08);
        // The false return tells the caller that nothing was turned; normal, box and angles must
        // all be unchanged.
        EXPECT_FALSE(h ? w->RotationHorizontale() : w->RotationVerticale());
        ExpectVec(w->Normale3D_Stockee(), {0, 0, -1}, "on a face");
        ExpectVec(TMyPoint3D{w->DimXReele(), w->DimYReele(), w->DimZReele()}, {0.6, 0, 0.08}, "on a face");
        ExpectVec(w->Rotation(), {0, 0, 0}, "on a face");
    }
}

TEST(UniteGeometrie, WallAttachmentAtItsThresholds)
{
    BaseScope base;
    base.AjouteDiffuseur(1);
    struct Cas
    {
        const char* nom;
        Vec centre;
        int idFam;
        double vk;
        bool attendu;
    };
    // Attachment needs both a surface within 0.30 m and a velocity of at least 2 m/s. At a height
    // of 1.10 the ceiling is 1.35 - 1.10 = 0.25 m away, so 2.0 attaches and 1.99 does not. Walls
    // and floor count as well as the ceiling.
    const Cas cas[] = {
        {"0.25 m below the ceiling, 2 m/s", {0, 0, 1.10}, 1, 2.0, true},
        {"0.30 m below the ceiling", {0, 0, 1.05}, 1, 2.5, true},
        {"0.31 m below the ceiling", {0, 0, 1.04}, 1, 2.5, false},
        {"1.99 m/s", {0, 0, 1.10}, 1, 1.99, false},
        {"0.3 m from the left wall", {-2.7, 0, 0}, 1, 3.0, true},
        {"0.3 m from the back wall", {0, 1.7, 0}, 1, 3.0, true},
        {"0.3 m above the floor", {0, 0, -1.05}, 1, 3.0, true},
        {"centre of the room", {0, 0, 0}, 1, 9.0, false},
        {"family not in the catalogue", {0, 0, 1.10}, 7, 3.0, false},
    };
    for (const Cas& c : cas) {
        Piece p;
        TUnite* u = p.Ajoute(c.centre.x, c.centre.y, c.centre.z);
        u->SetIdFam(c.idFam);
        u->TerminalLigne()->indicateurs->vk = c.vk;
        EXPECT_EQ(u->IsEffetCoanda(), c.attendu) << c.nom;
    }
    // The BaseScope still in force puts the former base back at the end of the test. Position and
    // velocity below would attach, so the refusal can only come from the missing catalogue.
    BaseTechCourante = nullptr;
    Piece p;
    TUnite* u = p.Ajoute(0, 0, 1.10);
    u->SetIdFam(1);
    u->TerminalLigne()->indicateurs->vk = 3.0;
    EXPECT_FALSE(u->IsEffetCoanda()) << "without a catalogue";
}

TEST(UniteGeometrie, SlotDiffuserAttachmentUsesTheGroupsOfItsMatrixRow)
{
    BaseScope base;
    base.AjouteDiffuseur(5);
    base.AjouteLigneMatrice(1);
    base.AjouteLigneMatrice(2);
    base.AjouteLigneMatrice(4);
    struct Cas
    {
        // Position of the matrix row, counted from 1: settings 1, 2 and 3 lead to rows of 1, 2 and
        // 4 groups.
        int config;
        double vk1, vk2, vk3, vk4;
        bool valide;
        bool attendu;
    };
    // One group at 2 m/s or more is enough, provided the row includes it and it is among the first
    // three. Setting 2 has two groups, so 1.0 and 2.1 attach, while a third group at 9.0 is
    // ignored.
    const Cas cas[] = {
        {1, 2.0, 0, 0, 0, true, true},
        {1, 1.9, 5.0, 0, 0, true, false}, // group 2 is not part of a one-group row
        {2, 1.0, 2.1, 0, 0, true, true},
        {2, 1.0, 1.0, 9.0, 0, true, false},
        {3, 0, 0, 2.0, 0, true, true},
        {3, 0, 0, 0, 9.0, true, false}, // a fourth group is never considered
        // settings that are not a row of the matrix: no valid slot setting, so no slot jet attaches
        {0, 9, 9, 9, 9, false, false},
        {4, 9, 9, 9, 9, false, false},
        {-1, 9, 9, 9, 9, false, false},
        {1000000, 9, 9, 9, 9, false, false},
    };
    for (const Cas& c : cas) {
        Piece p;
        TUnite* u = p.Ajoute(0, 0, 1.35);
        u->SetIdFam(5);
        // With a slot count set, even the setting -1 does not fall back on the single-jet
        // velocity, which at 9.0 would attach this close to the ceiling.
        u->SetNombreFentesReglables(8);
        u->SetNumConfigFentesReglables(c.config);
        auto& ind = *u->TerminalLigne()->indicateurs;
        ind.vk = 9.0; // the single-jet velocity is not used for a slot diffuser
        ind.vk1 = c.vk1;
        ind.vk2 = c.vk2;
        ind.vk3 = c.vk3;
        ind.vk4 = c.vk4;
        EXPECT_EQ(u->IsConfigFentesValide(), c.valide) << c.config;
        EXPECT_EQ(u->IsEffetCoanda(), c.attendu) << c.config;
        // the sound at the listening point is still computed, with the directivity of a free jet
        const TBaseSpectreOctave lp = u->PressionAcoustiqueALOreille();
        EXPECT_FALSE(std::isnan(lp[1])) << c.config;
    }
}

TEST(UniteGeometrie, SoundPressureAgainstHandComputedValues)
{
    // Room 6 x 4 x 2.7 m: S = 2 (6 x 2.7 + 2.7 x 4 + 6 x 4) = 102 m²; alpha 0.15 gives
    // R = 102 x 0.15 / 0.85 = 18 m², so 4 / R = 0.22222.
    TBaseSpectreOctave lw{};
    for (int b = 1; b <= 8; ++b)
        lw[static_cast<size_t>(b)] = 50.0;
    struct Cas
    {
        const char* nom;
        double r, S, alpha, Q;
        double attendu; // NaN: no level
    };
    // The level is Lw + 10 log10(Q / (4 pi r²) + 4 / R), with R = S alpha / (1 - alpha). Below
    // about a millimetre the direct term is dropped rather than divided by nearly zero. At alpha 1
    // the reverberant term vanishes, so on the source neither term is left and there is no level.
    const Cas cas[] = {
        // 50 + 10 log10(2 / (4 pi 4) + 0.22222) = 50 + 10 log10(0.26201)
        {"r 2 m, Q 2", 2.0, 102, 0.15, 2, 44.183195},
        // 50 + 10 log10(3 / (4 pi 4) + 0.22222)
        {"r 2 m, Q 3", 2.0, 102, 0.15, 3, 44.501033},
        // on the source: reverberant field only, 50 + 10 log10(0.22222)
        {"r 0", 0.0, 102, 0.15, 2, 43.467875},
        {"r 0.0009", 0.0009, 102, 0.15, 2, 43.467875},
        // alpha 0.5: R = 102; 50 + 10 log10(2 / (4 pi) + 4 / 102) = 50 + 10 log10(0.198371)
        {"alpha 0.5, r 1", 1.0, 102, 0.5, 2, 42.974774},
        // fully absorbent room: direct field only, 50 + 10 log10(2 / (4 pi 4))
        {"alpha 1", 2.0, 102, 1.0, 2, 35.997601},
        {"alpha 1 on the source", 0.0, 102, 1.0, 2, NaN},
        {"alpha 0", 2.0, 102, 0.0, 2, NaN},
        {"alpha negative", 2.0, 102, -0.1, 2, NaN},
        {"alpha above 1", 2.0, 102, 1.2, 2, NaN},
        {"alpha NaN", 2.0, 102, NaN, 2, NaN},
        {"distance NaN", NaN, 102, 0.15, 2, NaN},
        {"no surface", 2.0, 0, 0.15, 2, NaN},
    };
    for (const Cas& c : cas) {
        const TBaseSpectreOctave lp = PressionAcoustiqueDepuisPuissance(lw, c.r, c.S, c.alpha, c.Q);
        for (int b = 1; b <= 8; ++b) {
            const double v = lp[static_cast<size_t>(b)];
            // NaN cannot be compared by nearness, so the rows without a level are tested with
            // isnan instead.
            if (std::isnan(c.attendu))
                EXPECT_TRUE(std::isnan(v)) << c.nom << " band " << b << " gave " << v;
            else
                EXPECT_NEAR(v, c.attendu, 1e-5) << c.nom << " band " << b;
        }
    }
    // a band without value stays without value, the others are computed
    lw[3] = NaN;
    const TBaseSpectreOctave lp = PressionAcoustiqueDepuisPuissance(lw, 2.0, 102, 0.15, 2);
    EXPECT_TRUE(std::isnan(lp[3]));
    EXPECT_NEAR(lp[4], 44.183195, 1e-5);
}

TEST(UniteGeometrie, SoundPressureOfATerminalInItsRoom)
{
    // No acoustic set for the line's key: every band is dbA + 10 log10(3) = 30 + 4.771213.
    // Ceiling terminal at 1.35 m, listening point at 0.15 m: r = 1.2 m, family not in the catalogue
    // so Q = 2: 34.771213 + 10 log10(2 / (4 pi 1.44) + 4 / 18) = 29.992347.
    BaseScope base;
    // The room keeps its default absorption, which the expected value takes as 0.15: 102 m² then
    // gives the 18 of the comment above.
    Piece p;
    TUnite* u = p.Ajoute(0, 0, 1.35);
    u->TerminalLigne()->indicateurs->dbA = 30.0;
    const TBaseSpectreOctave lw = u->SpectreBandeDOctave();
    const TBaseSpectreOctave lp = u->PressionAcoustiqueALOreille();
    for (int b = 1; b <= 8; ++b) {
        EXPECT_NEAR(lw[static_cast<size_t>(b)], 34.771213, 1e-5);
        EXPECT_NEAR(lp[static_cast<size_t>(b)], 29.992347, 1e-5);
    }
    // an absorption coefficient of 0 gives no level, not a silent zero
    p.local.SetCoefSabine(0.0);
    EXPECT_TRUE(std::isnan(u->PressionAcoustiqueALOreille()[1]));
    // an unplaced terminal has no distance to the listening point
    p.local.SetCoefSabine(0.15);
    TUnite* libre = p.Ajoute(NaN, NaN, NaN);
    libre->TerminalLigne()->indicateurs->dbA = 30.0;
    EXPECT_TRUE(std::isnan(libre->PressionAcoustiqueALOreille()[1]));
}

TEST(UniteGeometrie, DistanceTextsFromTheRoomOrigin)
{
    // The translated texts are shared by the whole program, so they are copied here and restored
    // at the end. The checks in between are EXPECT ones, which carry on after a failure; an ASSERT
    // would leave the function before the restoring lines.
    const QString g = MessagesTraduits::lb_apartirdumurgauche, d = MessagesTraduits::lb_apartirdumurdroit,
                  s = MessagesTraduits::lb_apartirdusol;
    MessagesTraduits::lb_apartirdumurgauche = "depuis gauche";
    MessagesTraduits::lb_apartirdumurdroit = "depuis droite";
    MessagesTraduits::lb_apartirdusol = "depuis sol";
    Piece p;
    // X 1.25 lies 4.25 m from the left wall at -3 and 1.75 m from the right one at 3. Z -1.0 lies
    // 0.35 m above the floor and 2.35 m below the ceiling.
    TUnite* u = p.Ajoute(1.25, 0.5, -1.0);
    struct Cas
    {
        Vec origine;
        QString x, xSeule, z;
    };
    // The sign of the origin's coordinate selects the wording, and the number is the distance to
    // that coordinate, without sign and with a decimal comma. NaN is not above 0, so it takes the
    // left wall and floor wording. The empty last text of the second row is not used: a positive Z
    // is checked against the ceiling text below.
    const Cas cas[] = {
        {{-3, -2, -1.35}, "depuis gauche = 4,25 m", "4,25 m", "depuis sol = 0,35 m"},
        {{3, 2, 1.35}, "depuis droite = 1,75 m", "1,75 m", ""},
        // A 0 coordinate counts from the negative side: a position is never an empty text.
        {{0, 0, 0}, "depuis gauche = 1,25 m", "1,25 m", "depuis sol = 1,00 m"},
        {{NaN, 0, NaN}, "depuis gauche = NAN m", "NAN m", "depuis sol = NAN m"},
    };
    for (const Cas& c : cas) {
        p.local.SetOrigine(TPoint3DQuilmo(c.origine.x, c.origine.y, c.origine.z));
        EXPECT_EQ(u->GetLibelleDistanceEnXALOrigine(false), c.x);
        EXPECT_EQ(u->GetLibelleDistanceEnXALOrigine(true), c.xSeule);
        if (c.origine.z > 0)
            EXPECT_EQ(u->GetLibelleDistanceEnZALOrigine(false), MessagesTraduits::lb_apartirduplafond + " = 2,35 m");
        else
            EXPECT_EQ(u->GetLibelleDistanceEnZALOrigine(false), c.z);
    }
    TUnite seul(nullptr);
    // Without a room there is no origin to measure from, so the text is empty.
    EXPECT_EQ(seul.GetLibelleDistanceEnYALOrigine(false), "");
    MessagesTraduits::lb_apartirdumurgauche = g;
    MessagesTraduits::lb_apartirdumurdroit = d;
    MessagesTraduits::lb_apartirdusol = s;
}

// A room reached straight from the tree, never shown on its description page, has its corner and
// its terminals their distances from it.
TEST(UniteGeometrie, ARoomIsMadeWithItsOriginCorner)
{
    TProjet projet(nullptr);
    auto* b = new TBatiment(&projet);
    projet.ListeBatiments().Add(b);
    // Made with the constructors instead of the Construit helpers, so the corner checked next is
    // the one the room has from its creation. The parent given here does not put the room in the
    // building's list; that is the next line.
    auto* l = new TLocal(b);
    b->ListeLocaux().Add(l);
    EXPECT_EQ(l->Origine().X, -l->Longueur_Native() / 2);
    EXPECT_EQ(l->Origine().Y, -l->Largeur_Native() / 2);
    EXPECT_EQ(l->Origine().Z, -l->Hauteur_Native() / 2);
    TUnite* u = Construit::Unite(*l);
    u->SetCentre(TPoint3DQuilmo(0, 0, 0));
    // The text checked next holds only for this length: half of 6 m places the corner at -3, which
    // is 3,00 m from the centre. ASSERT stops here if the default length changes.
    ASSERT_EQ(l->Longueur_Native(), 6.0);
    EXPECT_EQ(u->GetLibelleDistanceEnXALOrigine(true), "3,00 m");
    EXPECT_FALSE(u->GetLibelleDistanceEnYALOrigine(true).isEmpty());
    EXPECT_FALSE(u->GetLibelleDistanceEnZALOrigine(false).isEmpty());
    // The corner does not depend on having a building: X is negative here too.
    TLocal seul(nullptr);
    EXPECT_LT(seul.Origine().X, 0);
}

TEST(UniteGeometrie, ProductLineIsHandedOverAndNeverMissing)
{
    TUnite u(nullptr);
    auto ligne = std::make_unique<TBaseTerminalLigne>();
    ligne->L_mm = 825;
    // The address is noted before the move, since ligne is empty afterwards. Finding the same
    // address in the terminal shows that the line was taken over and not copied.
    TBaseTerminalLigne* brut = ligne.get();
    u.SetTerminalLigne(std::move(ligne));
    EXPECT_EQ(u.TerminalLigne(), brut);
    // Null does not remove the line: a fresh one takes its place, with L_mm at its default of -1
    // instead of 825. Code that reads TerminalLigne() can therefore rely on a line after this
    // call.
    u.SetTerminalLigne(nullptr);
    ASSERT_NE(u.TerminalLigne(), nullptr);
    EXPECT_EQ(u.TerminalLigne()->L_mm, -1);
}

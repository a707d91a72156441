/*
 * Checks the 2D scene that shows a room from above and from the front, from scale and projection
 * to layer order, selection, presses and writing moves back to the model. A typical test fills the
 * room of a PieceScene with terminals and zones, calls ConstruitScene2DCourante to build the
 * global Scene2DCourante from it, then has Dessiner fill the shape list of a TVue2D, which is
 * searched with Formes(). That order matters: the scene is built from the model as it stands, and
 * the scale coefficients are read after the view is drawn. The selection and the current room are
 * globals shared by the model, the scene and the tests, so a test sets them before the step that
 * reads them. Expected pixels are worked out again from room metres instead of being copied from a
 * drawing.
 */
#include "common/Construit.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_objets2DQuilmo.h"
#include "model/u_scenes2DQuilmo.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include "common/TestEnv.h"

namespace {

// Frame sizes of the placement page's views.
const QSizeF TAILLE_VUE(430.0, 350.0);

// A 6 x 4 x 2.7 m room made current, with the global selection state restored afterwards.
struct PieceScene
{
    // Declared before `local`, whose initialiser uses it: members are initialised in declaration
    // order, and the project has to exist before a room is made in it.
    TProjet projet{nullptr};
    TLocal* local = Construit::LocalSeul(projet);
    // The previous values of the globals are taken by the member initialisers, which run before
    // the constructor body overwrites them. Moving these reads below the assignments in the body
    // would save the test's own values.
    TLocal* ancienLocal = LocalCourant;
    bool ancienneOreille = AfficherOreille;
    int ancienneUnite = NumUniteSelectionnee;
    int ancienInterdit = NumInterditSelectionne;

    PieceScene()
    {
        LocalCourant = local;
        AfficherOreille = false;
        NumUniteSelectionnee = -1;
        NumInterditSelectionne = -1;
    }
    ~PieceScene()
    {
        // The scene goes first, while the room it was built from still exists: this body runs
        // before the members `projet` and `local` are destroyed.
        Scene2DCourante.reset();
        // These two point at objects held by the scene just released, so they are cleared with it.
        // Left set, they would dangle into the next test.
        LocalQuilmoCourant = nullptr;
        ZoneConfortQuilmoCourante = nullptr;
        LocalCourant = ancienLocal;
        AfficherOreille = ancienneOreille;
        NumUniteSelectionnee = ancienneUnite;
        NumInterditSelectionne = ancienInterdit;
    }

    // A terminal of the room: centre, sizes, stored normal, air direction, circular when dExt > 0.
    TUnite* Unite(TPoint3DQuilmo c, double dx, double dy, double dz, TNormale3D n, int sens, int dExt = -1)
    {
        TUnite* u = Construit::Unite(*local);
        u->SetCentre(c);
        u->SetDimXReele(dx);
        u->SetDimYReele(dy);
        u->SetDimZReele(dz);
        u->SetNormale3D(n);
        u->setSensDeLAirFromHypotheses(sens);
        // With the default `dExt` of -1 the terminal is drawn as a rectangle even when seen along
        // its normal; a positive diameter makes it a circle there. The line is moved into the
        // terminal, so `ligne` is empty after the call below.
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->DExt_mm = dExt;
        u->SetTerminalLigne(std::move(ligne));
        return u;
    }
    // `l` extends along X, `w` along Y and `h` along Z, around the centre. A zone at (1, 1) with l
    // = 1.0 and w = 0.5 thus covers X from 0.5 to 1.5 and Y from 0.75 to 1.25.
    TInterdit* Zone(TPoint3DQuilmo c, double l, double w, double h)
    {
        TInterdit* z = Construit::Zone(*local);
        z->SetCentre(c);
        z->SetLongueur_Native(l);
        z->SetLargeur_Native(w);
        z->SetHauteur_Native(h);
        return z;
    }
};

// A view with no shapes yet. At the default 430 x 350 size its middle is the pixel (215, 175),
// where the room's origin is projected; those two numbers come back in the expected positions of
// the tests below.
TVue2D Vue(int tag, bool pageInterdits = false, QSizeF taille = TAILLE_VUE)
{
    TVue2D v;
    v.Tag = tag;
    v.Taille = taille;
    v.PageInterdits = pageInterdits;
    return v;
}

// Shapes of the view standing for `o` with tag `tag`.
std::vector<const TForme2D*> Formes(const TVue2D& v, const TObjet2dQuilmo* o, int tag = TAG_FORME_PRINCIPALE)
{
    // The result points into `v.Formes` and follows the drawing order. Drawing the view again or
    // adding a shape may move the elements, so the list has to be asked for again afterwards.
    std::vector<const TForme2D*> r;
    for (const TForme2D& f : v.Formes)
        if (f.Objet == o && f.Tag == tag)
            r.push_back(&f);
    return r;
}

// Centred on the origin, so the faces lie at plus and minus half of each size: a 6 x 4 x 2.7 room
// has them at X = ±3, Y = ±2 and Z = ±1.35.
TLocalQuilmo Salle(double L, double W, double H)
{
    return TLocalQuilmo(0, TPoint3DQuilmo(0, 0, 0), L, W, H);
}

} // namespace

// Scale and projection ---------------------------------------------------------------------------

TEST(Scene2D, RoomFixesTheScaleOfEachView)
{
    PieceScene p;
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TScene2DQuilmo& s = *Scene2DCourante;
    TVue2D dessus = Vue(VUE_DESSUS), face = Vue(VUE_FACE);
    s.Dessiner(dessus, true, true);
    s.Dessiner(face, true, true);
    // Top view: 6 m over 85 % of 430 px limits (4 m over 85 % of 350 px needs less).
    const double coefDessus = std::max(6.0 / (0.85 * 430.0), 4.0 / (0.85 * 350.0));
    // The coefficients are metres per pixel, and the larger one is kept so that both directions
    // fit. Here 6 / 365.5 is about 0.01642 and 2.7 / 297.5 about 0.00908, so the length sets the
    // scale of the front view too.
    const double coefFace = std::max(6.0 / (0.85 * 430.0), 2.7 / (0.85 * 350.0));
    EXPECT_DOUBLE_EQ(s.Echelle.CoefVueDessus, coefDessus);
    EXPECT_DOUBLE_EQ(s.Echelle.CoefVueFace, coefFace);
    const auto piece = Formes(dessus, LocalQuilmoCourant);
    ASSERT_EQ(piece.size(), 1u);
    // The room is centred in the view. With 0.01642 m per pixel, 3 m is 182.75 px, which puts the
    // left edge at 32.25, and 2 m is about 121.8 px, which puts the top at about 53.2.
    EXPECT_NEAR(piece[0]->Rect.left(), 215.0 - 3.0 / coefDessus, 1e-9);
    EXPECT_NEAR(piece[0]->Rect.top(), 175.0 - 2.0 / coefDessus, 1e-9);
    EXPECT_NEAR(piece[0]->Rect.width(), 0.85 * 430.0, 1e-9);
    EXPECT_NEAR(piece[0]->Rect.height(), 4.0 / coefDessus, 1e-9);
    EXPECT_EQ(piece[0]->CouleurFond, 0xFFFFFFu);
    EXPECT_FALSE(piece[0]->HitTest);

    // The front view: a floor band under the room, stroked on its top side, and a band above it.
    const double ySol = 175.0 + 1.35 / coefFace;
    // The shapes are read by position below: floor band, upper band, then the room. The size check
    // has to stop the test before those reads go out of range.
    ASSERT_GE(face.Formes.size(), 3u);
    const TForme2D& sol = face.Formes[0];
    EXPECT_EQ(sol.Objet, nullptr);
    EXPECT_EQ(sol.CotesTraces, COTE_HAUT);
    EXPECT_DOUBLE_EQ(sol.EpaisseurTrait, 2.0);
    // `ySol` is about 257.2, so the band is about 93.8 px high. Ending at 349, it starts about 2
    // px above the floor line.
    EXPECT_NEAR(sol.Rect.height(), 350.0 - ySol + 1.0, 1e-9);
    EXPECT_NEAR(sol.Rect.bottom(), 349.0, 1e-9);
    const TForme2D& ciel = face.Formes[1];
    EXPECT_EQ(ciel.CouleurFond, 0xF5F5F5u);
    // From 1 px down to about 256.2, this band reaches one pixel past the top of the floor band,
    // so no gap is left between the two.
    EXPECT_NEAR(ciel.Rect.top(), 1.0, 1e-9);
    EXPECT_NEAR(ciel.Rect.height(), ySol - 2.0, 1e-9);
    EXPECT_EQ(face.Formes[2].Objet, LocalQuilmoCourant);
}

// The plan's second coordinate is the room's Z from the front and its Y from the top, and it grows
// upwards. From the front the object is 0.2 high around Z = 0.5, so its top is 0.6 and its bottom
// 0.4; from the top it is 0.4 deep around Y = 2.0, giving 2.2 and 1.8.
TEST(Scene2D, CornersAndSizesFollowTheView)
{
    TUniteQuilmo o(7, TPoint3DQuilmo(1.0, 2.0, 0.5), 0.6, 0.4, 0.2);
    o.SetVue(VUE_FACE);
    EXPECT_DOUBLE_EQ(o.TopLeft().X, 0.7);
    EXPECT_DOUBLE_EQ(o.TopLeft().Y, 0.6);
    EXPECT_DOUBLE_EQ(o.BottomRight().Y, 0.4);
    EXPECT_DOUBLE_EQ(o.HauteurSurPlan(), 0.2);
    o.SetVue(VUE_DESSUS);
    EXPECT_DOUBLE_EQ(o.TopRight().X, 1.3);
    EXPECT_DOUBLE_EQ(o.TopRight().Y, 2.2);
    EXPECT_DOUBLE_EQ(o.BottomLeft().Y, 1.8);
    EXPECT_DOUBLE_EQ(o.Centre().Y, 2.0);
    EXPECT_DOUBLE_EQ(o.LargeurSurPlan(), 0.6);
    EXPECT_DOUBLE_EQ(o.HauteurSurPlan(), 0.4);
    // A view number that is neither the top nor the front gives a height of zero, not the 0.4 of
    // the view set just before.
    o.SetVue(2);
    EXPECT_DOUBLE_EQ(o.HauteurSurPlan(), 0.0);
    // An undefined coordinate of the creation point stays undefined.
    TOreilleQuilmo e(0, TPoint3DQuilmo(NaN, 1.0, 2.0), 1, 1, 1);
    EXPECT_TRUE(std::isnan(e.CentreReel().X));
    EXPECT_DOUBLE_EQ(e.CentreReel().Z, 2.0);
}

// Inside tests -----------------------------------------------------------------------------------

TEST(Scene2D, PointReelIsInsideSnapsWithinTolerance)
{
    const TLocalQuilmo salle = Salle(6.0, 4.0, 2.7);
    struct Cas
    {
        double x;
        bool exact;
        double attendu;
    };
    const Cas cas[] = {
        {2.83, false, 3.0},   // 0.17 m from the wall: onto it
        {2.81, false, 2.81},  // 0.19 m: stays
        {2.82, false, 2.82},  // exactly 0.18 m: stays
        {-2.83, false, -3.0}, // the lower wall alike
        {-2.82, false, -2.82},
        {3.5, false, 3.0},    // beyond the wall
        {2.83, true, 2.83},   // exact: only points outside move
        {3.5, true, 3.0},
        {-3.5, true, -3.0},
        {0.0, false, 0.0},
    };
    // Y and Z stay at 0, which is 2 m and 1.35 m from the nearest faces and so far outside the
    // 0.18 m tolerance. X alone can move.
    for (const Cas& c : cas) {
        const TPoint3DQuilmo r = salle.PointReelIsInside(TPoint3DQuilmo(c.x, 0.0, 0.0), c.exact);
        EXPECT_DOUBLE_EQ(r.X, c.attendu) << c.x << (c.exact ? " exact" : "");
        EXPECT_DOUBLE_EQ(r.Y, 0.0);
    }
    // Undefined coordinates pass through.
    const TPoint3DQuilmo r = salle.PointReelIsInside(TPoint3DQuilmo(2.9, NaN, 1.3), false);
    // The axes are treated one by one: 2.9 is 0.1 m from the wall and goes to 3.0, 1.3 is 0.05 m
    // from the ceiling and goes to 1.35, and the undefined Y between them blocks neither.
    EXPECT_DOUBLE_EQ(r.X, 3.0);
    EXPECT_TRUE(std::isnan(r.Y));
    EXPECT_DOUBLE_EQ(r.Z, 1.35);
    // A room under 0.36 m: both faces are near, the upper wins.
    const TLocalQuilmo mince = Salle(6.0, 4.0, 0.3);
    EXPECT_DOUBLE_EQ(mince.PointReelIsInside(TPoint3DQuilmo(0, 0, 0.0), false).Z, 0.15);
    EXPECT_DOUBLE_EQ(mince.PointReelIsInside(TPoint3DQuilmo(0, 0, -0.1), false).Z, -0.15); // upper 0.25 m off
    EXPECT_DOUBLE_EQ(mince.PointReelIsInside(TPoint3DQuilmo(0, 0, -0.1), true).Z, -0.1);
    // Objects other than the room leave the point alone.
    const TUniteQuilmo u(1, TPoint3DQuilmo(0, 0, 0), 0.1, 0.1, 0.1);
    EXPECT_DOUBLE_EQ(u.PointReelIsInside(TPoint3DQuilmo(9, 9, 9), true).X, 9.0);
}

TEST(Scene2D, ObjetCompletIsInsideGivesTheCentreThatFits)
{
    const TLocalQuilmo salle = Salle(6.0, 4.0, 2.7);
    struct Cas
    {
        TPoint3DQuilmo centre;
        double dx, dy, dz;
        bool dedans;
        TPoint3DQuilmo attendu;
    };
    // Touching a face counts as inside: in the second row 2.7 + 0.3 gives 3.0, 1.5 + 0.5 gives 2.0
    // and 1.2 + 0.15 gives 1.35. An object sticking out is pushed back by half its size, so 2.9 +
    // 0.3 = 3.2 brings the centre to 2.7. One too large for the room is set against the lower
    // face, here at -3.0 + 3.05 = 0.05.
    const Cas cas[] = {
        {{0, 0, 0}, 6.0, 4.0, 2.7, true, {9, 9, 9}},            // as large as the room
        {{2.7, 1.5, 1.2}, 0.6, 1.0, 0.3, true, {9, 9, 9}},      // touching three faces
        {{0, 0, 0}, 6.1, 1.0, 1.0, false, {-3.0 + 3.05, 0, 0}}, // larger: on the lower face
        {{2.9, 0, 0}, 0.6, 0.6, 0.6, false, {2.7, 0, 0}},       // through the upper X face
        {{0, -1.9, -1.3}, 0.6, 0.6, 0.6, false, {0, -1.7, -1.05}},
    };
    for (const Cas& c : cas) {
        const TInterditQuilmo z(1, c.centre, c.dx, c.dy, c.dz);
        // The 9s are a marker no correction could produce. When the object fits, the point must
        // keep them; when it does not, the three coordinates are written, including those that
        // needed no change.
        TPoint3DQuilmo p(9, 9, 9);
        EXPECT_EQ(salle.ObjetCompletIsInside(z, p), c.dedans) << c.centre.X << " " << c.dx;
        EXPECT_NEAR(p.X, c.attendu.X, 1e-12);
        EXPECT_NEAR(p.Y, c.attendu.Y, 1e-12);
        EXPECT_NEAR(p.Z, c.attendu.Z, 1e-12);
    }
    // The base behaviour: never inside, the point untouched.
    const TOrigineQuilmo o(0, TPoint3DQuilmo(0, 0, 0), 1, 1, 1);
    TPoint3DQuilmo p(1, 2, 3);
    EXPECT_FALSE(o.ObjetCompletIsInside(salle, p));
    EXPECT_DOUBLE_EQ(p.X, 1.0);
}

// Terminal shapes --------------------------------------------------------------------------------

TEST(Scene2D, TerminalShapePerFormDirectionAndView)
{
    struct Cas
    {
        TNormale3D normale;
        int sens;
        int dExt;
        int vue;
        TGenreForme2D genre;
        unsigned couleur;
        bool fleche;
        // In degrees, clockwise on the screen: 0 points down, 180 up, -90 to the right and 90 to
        // the left.
        double rotation; // of the arrow
    };
    const TNormale3D bas(0, 0, -1), haut(0, 0, 1), avant(0, -1, 0), arriere(0, 1, 0), gauche(-1, 0, 0),
        droite(1, 0, 0);
    // Two conditions decide the shape. A circle needs a positive diameter and a normal along the
    // line of sight; an arrow needs a supply direction, 1 or 8 in these rows, and a normal lying
    // in the plane of the view. That is why the first row, blowing down and seen from above, has a
    // circle and no arrow.
    const Cas cas[] = {
        // A circular supply terminal in the ceiling: a circle from the top, a rectangle and a
        // downward arrow from the front.
        {bas, 1, 200, VUE_DESSUS, TGenreForme2D::Cercle, 0x27348B, false, 0},
        {bas, 1, 200, VUE_FACE, TGenreForme2D::Rectangle, 0x27348B, true, 0},
        {haut, 8, 200, VUE_FACE, TGenreForme2D::Rectangle, 0x27348B, true, 180},
        // Along Y: a circle from the front, an arrow from the top.
        {avant, 1, 200, VUE_FACE, TGenreForme2D::Cercle, 0x27348B, false, 0},
        {avant, 1, 200, VUE_DESSUS, TGenreForme2D::Rectangle, 0x27348B, true, 0},
        {arriere, 1, 200, VUE_DESSUS, TGenreForme2D::Rectangle, 0x27348B, true, 180},
        // Along X: edge-on in both views.
        {droite, 1, 200, VUE_FACE, TGenreForme2D::Rectangle, 0x27348B, true, -90},
        {gauche, 8, -1, VUE_DESSUS, TGenreForme2D::Rectangle, 0x27348B, true, 90},
        // A rectangular terminal is a rectangle seen flat too.
        {bas, 1, -1, VUE_DESSUS, TGenreForme2D::Rectangle, 0x27348B, false, 0},
        // Extract, transfer and the others: red, never an arrow.
        {bas, 2, 200, VUE_FACE, TGenreForme2D::Rectangle, 0xFF0000, false, 0},
        {droite, 3, -1, VUE_DESSUS, TGenreForme2D::Rectangle, 0xFF0000, false, 0},
        {avant, 5, 200, VUE_DESSUS, TGenreForme2D::Rectangle, 0xFF0000, false, 0},
    };
    for (const Cas& c : cas) {
        // A new fixture per row, so that the room holds a single terminal and the globals are put
        // back before the next row changes them.
        PieceScene p;
        const TUnite* u = p.Unite({0.5, -0.5, 0.2}, 0.6, 0.4, 0.3, c.normale, c.sens, c.dExt);
        ConstruitScene2DCourante(p.local, &p.projet, false);
        TVue2D v = Vue(c.vue);
        Scene2DCourante->Dessiner(v, true, false);
        const TUniteQuilmo* o = Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite());
        ASSERT_NE(o, nullptr);
        const auto formes = Formes(v, o);
        const std::string cle = std::to_string(c.normale.X) + "," + std::to_string(c.normale.Y) + ","
                                + std::to_string(c.normale.Z) + " sens " + std::to_string(c.sens) + " vue "
                                + std::to_string(c.vue);
        ASSERT_EQ(formes.size(), 1u) << cle;
        const TForme2D& f = *formes[0];
        EXPECT_EQ(f.Genre, c.genre) << cle;
        EXPECT_EQ(f.CouleurFond, c.couleur) << cle;
        EXPECT_EQ(f.CouleurTrait, c.couleur) << cle;
        EXPECT_TRUE(f.HitTest);
        EXPECT_EQ(f.Clic, TClic2D::Unite);
        const double coef = c.vue == VUE_DESSUS ? Scene2DCourante->Echelle.CoefVueDessus
                                                : Scene2DCourante->Echelle.CoefVueFace;
        // The upper edge in metres. From the top it is Y = -0.5 plus half of 0.4, that is -0.3;
        // from the front it is Z = 0.2 plus half of 0.3, that is 0.35. The left edge is 0.5 - 0.3
        // = 0.2 in both views, whatever the normal.
        const double v0 = c.vue == VUE_DESSUS ? -0.5 + 0.2 : 0.2 + 0.15;
        EXPECT_NEAR(f.Rect.left(), 215.0 + 0.2 / coef, 1e-9) << cle;
        EXPECT_NEAR(f.Rect.top(), 175.0 - v0 / coef, 1e-9) << cle;
        EXPECT_NEAR(f.Rect.width(), 0.6 / coef, 1e-9);
        const auto fleches = Formes(v, o, TAG_FLECHE);
        ASSERT_EQ(fleches.size(), c.fleche ? 1u : 0u) << cle;
        if (!c.fleche)
            continue;
        const TForme2D& a = *fleches[0];
        EXPECT_EQ(a.Remplissage, TRemplissage2D::ModeleFleche);
        EXPECT_FALSE(a.HitTest);
        EXPECT_DOUBLE_EQ(a.Rotation, c.rotation) << cle;
        EXPECT_DOUBLE_EQ(a.Rect.width(), 20.0);
        EXPECT_DOUBLE_EQ(a.Rect.height(), 18.0);
        const QRectF& r = f.Rect;
        // The arrow touches the edge through which the air leaves. Screen Y grows downwards, so an
        // arrow pointing down starts at `bottom()` and one pointing up ends at `top()`.
        if (c.rotation == 0) {
            EXPECT_NEAR(a.Rect.top(), r.bottom(), 1e-9) << cle;
            EXPECT_NEAR(a.Rect.center().x(), r.center().x(), 1e-9);
        } else if (c.rotation == 180) {
            EXPECT_NEAR(a.Rect.bottom(), r.top(), 1e-9) << cle;
        } else if (c.rotation == -90) {
            EXPECT_NEAR(a.Rect.left(), r.right(), 1e-9) << cle;
            EXPECT_NEAR(a.Rect.center().y(), r.center().y(), 1e-9);
        } else {
            EXPECT_NEAR(a.Rect.right(), r.left(), 1e-9) << cle;
        }
    }
}

TEST(Scene2D, ThinTerminalsStayVisible)
{
    PieceScene p;
    // A hall: a few centimetres are under a pixel at its scale.
    p.local->SetLongueur_Native(60.0);
    p.local->SetLargeur_Native(40.0);
    // 0.08 m thick: at least 2.5 px; 0.005 m: at least 1 px; 0.3 m wide: its own size.
    const TUnite* u = p.Unite({0, 0, 1.31}, 0.3, 0.005, 0.08, TNormale3D(0, 0, -1), 2);
    ConstruitScene2DCourante(p.local, &p.projet, false);
    TVue2D face = Vue(VUE_FACE), dessus = Vue(VUE_DESSUS);
    Scene2DCourante->Dessiner(face, true, false);
    Scene2DCourante->Dessiner(dessus, true, false);
    const TUniteQuilmo* o = Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite());
    const int iFace = TScene2DQuilmo::GetObjectFmxSurLayout(face, o);
    const int iDessus = TScene2DQuilmo::GetObjectFmxSurLayout(dessus, o);
    ASSERT_GE(iFace, 0);
    ASSERT_GE(iDessus, 0);
    // At 60 m over 365.5 px, one pixel is about 0.164 m. The 0.08 m thickness would be about 0.49
    // px and is raised to 2.5; the 0.005 m depth would be about 0.03 px and is raised to 1. The
    // 0.3 m width makes about 1.8 px and is left alone.
    EXPECT_DOUBLE_EQ(face.Formes[iFace].Rect.height(), 2.5);
    EXPECT_DOUBLE_EQ(dessus.Formes[iDessus].Rect.height(), 1.0);
    EXPECT_NEAR(dessus.Formes[iDessus].Rect.width(), 0.3 / Scene2DCourante->Echelle.CoefVueDessus, 1e-9);
}

TEST(Scene2D, TerminalMissingFromTheRoomDrawsNothing)
{
    PieceScene p;
    p.Unite({0, 0, 1.35}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    ConstruitScene2DCourante(p.local, &p.projet, false);
    auto fantome = std::make_unique<TUniteQuilmo>(99, TPoint3DQuilmo(0, 0, 0), 0.6, 0.6, 0.1);
    // Taken before the move below, which hands the object to the scene and empties `fantome`. The
    // address stays valid as long as the scene holds the object.
    const TUniteQuilmo* f = fantome.get();
    Scene2DCourante->AjouterObjet2D(std::move(fantome));
    TVue2D v = Vue(VUE_DESSUS);
    Scene2DCourante->Dessiner(v, true, false);
    EXPECT_TRUE(Formes(v, f).empty());
    EXPECT_EQ(TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(v, 99), -1);
    EXPECT_GE(TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(v, p.local->ListeUnites()[0]->NumUnite()), 0);
    // Without a current room no terminal is drawn.
    LocalCourant = nullptr;
    // Drawing looks the terminals up through `LocalCourant`, not through the room the scene was
    // built from. The same view is drawn again, so the shape found a moment ago has to disappear.
    // The fixture's destructor puts the global back.
    Scene2DCourante->Dessiner(v, true, false);
    EXPECT_EQ(TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(v, p.local->ListeUnites()[0]->NumUnite()), -1);
}

// Layers and order -------------------------------------------------------------------------------

TEST(Scene2D, LayersDrawInOrderAndADroppedTerminalOnTop)
{
    PieceScene p;
    TUnite* u1 = p.Unite({-1, 0, 1.35}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    TUnite* u2 = p.Unite({1, 0, 1.35}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 2);
    TInterdit* z = p.Zone({0, 1, -0.85}, 1, 1, 1);
    // Two switches govern the listening point: the last argument of ConstruitScene2DCourante
    // decides whether its object is made, and this global whether it is drawn. Both are needed for
    // it to show up in the list of shapes.
    AfficherOreille = true;
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TScene2DQuilmo& s = *Scene2DCourante;
    // Layers by class; the foreground holds the terminals, the listening point, the origin.
    ASSERT_EQ(s.ListeObjets2D.size(), 7u);
    // The seven objects split into one room, one occupied zone, one forbidden zone and four in the
    // foreground. The foreground keeps the order of the room's terminals, followed by the
    // listening point and the origin, and the tests below find them by index.
    ASSERT_EQ(s.ListeObjets2DArrierePlan.size(), 1u);
    EXPECT_EQ(s.ListeObjets2DArrierePlan[0], LocalQuilmoCourant);
    ASSERT_EQ(s.ListeObjets2DPlan2.size(), 1u);
    EXPECT_EQ(s.ListeObjets2DPlan2[0], ZoneConfortQuilmoCourante);
    ASSERT_EQ(s.ListeObjets2DInterdits.size(), 1u);
    ASSERT_EQ(s.ListeObjets2DPremierPlan.size(), 4u);
    EXPECT_EQ(s.ListeObjets2DPremierPlan[0]->IndexObjet(), u1->NumUnite());
    EXPECT_EQ(s.ListeObjets2DPremierPlan[1]->IndexObjet(), u2->NumUnite());
    EXPECT_NE(dynamic_cast<TOreilleQuilmo*>(s.ListeObjets2DPremierPlan[2]), nullptr);
    EXPECT_NE(dynamic_cast<TOrigineQuilmo*>(s.ListeObjets2DPremierPlan[3]), nullptr);

    TVue2D v = Vue(VUE_FACE);
    s.Dessiner(v, true, true);
    const TObjet2dQuilmo* zone = s.GetInterditQuilmoAvecSonIndex(z->NumInterdit());
    const TObjet2dQuilmo* oreille = s.ListeObjets2DPremierPlan[2];
    const TObjet2dQuilmo* origine = s.ListeObjets2DPremierPlan[3];
    const TObjet2dQuilmo* o1 = s.GetUniteQuilmoAvecSonIndex(u1->NumUnite());
    const TObjet2dQuilmo* o2 = s.GetUniteQuilmoAvecSonIndex(u2->NumUnite());
    // floor, upper band, room, occupied zone, forbidden zone, listening point, origin and its two
    // lines, supply terminal and its arrow, extract terminal.
    const std::vector<std::pair<const TObjet2dQuilmo*, int>> attendu = {
        {nullptr, 0}, {nullptr, 0}, {LocalQuilmoCourant, 0}, {ZoneConfortQuilmoCourante, 0}, {zone, 0},
        {oreille, 0}, {origine, 0}, {nullptr, 0}, {nullptr, 0}, {o1, 0}, {o1, TAG_FLECHE}, {o2, 0}};
    // The counts must agree before the loop, which reads `v.Formes` by the indices of `attendu`.
    // An arrow comes right after its own terminal, so a later terminal can cover both; the extract
    // terminal has none.
    ASSERT_EQ(v.Formes.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        EXPECT_EQ(v.Formes[i].Objet, attendu[i].first) << i;
        EXPECT_EQ(v.Formes[i].Tag, attendu[i].second) << i;
    }

    // A drop moves the terminal to the end of the room's list: the rebuilt scene draws it on top.
    auto& liste = p.local->ListeUnites();
    // The list goes from u1, u2 to u2, u1. The last shapes drawn are then u2, u1 and the arrow of
    // u1, which makes u1 the second from the end.
    liste.Move(0, liste.Count() - 1);
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TVue2D v2 = Vue(VUE_FACE);
    Scene2DCourante->Dessiner(v2, true, true);
    ASSERT_FALSE(v2.Formes.empty());
    const TForme2D& dessus = v2.Formes[v2.Formes.size() - 2]; // the arrow follows its terminal
    ASSERT_NE(dessus.Objet, nullptr);
    EXPECT_EQ(dessus.Objet->IndexObjet(), u1->NumUnite());
    EXPECT_EQ(v2.Formes.back().Tag, TAG_FLECHE);
}

TEST(Scene2D, SwitchesLeaveOutTerminalsZoneAndListeningPoint)
{
    PieceScene p;
    p.Unite({0, 0, 1.35}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    // The zone page's scene: no listening point object, terminals held but not drawn.
    ConstruitScene2DCourante(p.local, &p.projet, false);
    // The terminal and the origin. The terminal is in the scene even though the next draw leaves
    // it out: the second argument of Dessiner hides terminals and the third the occupied zone,
    // without touching the objects.
    EXPECT_EQ(Scene2DCourante->ListeObjets2DPremierPlan.size(), 2u);
    TVue2D v = Vue(VUE_DESSUS, true);
    Scene2DCourante->Dessiner(v, false, false);
    for (const TForme2D& f : v.Formes) {
        EXPECT_EQ(dynamic_cast<const TUniteQuilmo*>(f.Objet), nullptr);
        EXPECT_NE(f.Objet, ZoneConfortQuilmoCourante);
    }
    EXPECT_FALSE(Formes(v, Scene2DCourante->ListeObjets2DPremierPlan.back()).empty()); // the origin
    // The terminal page with the listening point off: its object exists but is not drawn.
    ConstruitScene2DCourante(p.local, &p.projet, true);
    const TObjet2dQuilmo* oreille = Scene2DCourante->ListeObjets2DPremierPlan[1];
    ASSERT_NE(dynamic_cast<const TOreilleQuilmo*>(oreille), nullptr);
    TVue2D w = Vue(VUE_FACE);
    Scene2DCourante->Dessiner(w, true, true);
    EXPECT_TRUE(Formes(w, oreille).empty());
    // The global is read at each draw, so the same scene shows the listening point without being
    // rebuilt.
    AfficherOreille = true;
    Scene2DCourante->Dessiner(w, true, true);
    const auto e = Formes(w, oreille);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]->Remplissage, TRemplissage2D::ModeleOreille);
    // Its top-left corner on the listening point (0, 0, 0.15 of a new room).
    EXPECT_NEAR(e[0]->Rect.left(), 215.0, 1e-9);
    EXPECT_NEAR(e[0]->Rect.top(), 175.0 - 0.15 / Scene2DCourante->Echelle.CoefVueFace, 1e-9);
    EXPECT_DOUBLE_EQ(e[0]->Rect.width(), 30.0);
}

TEST(Scene2D, OccupiedZoneFromTheComfortMargins)
{
    PieceScene p;
    p.projet.SetConfortGauche_Native(0.5);
    p.projet.SetConfortDroite_Native(1.0);
    p.projet.SetConfortAvant_Native(0.2);
    p.projet.SetConfortArriere_Native(0.6);
    p.projet.SetConfortHauteur_Native(1.8);
    // The margins are taken off the room: 6 - 0.5 - 1.0 = 4.5 along X and 4 - 0.2 - 0.6 = 3.2
    // along Y. The left margin counts from X = -3 and the front one from Y = -2, which puts the
    // centre at (-0.25, -0.2). Resting on the floor at -1.35 with a height of 1.8, it is centred
    // at Z = -0.45.
    ConstruitScene2DCourante(p.local, &p.projet, true);
    const TZoneConfortQuilmo* z = ZoneConfortQuilmoCourante;
    ASSERT_NE(z, nullptr);
    EXPECT_DOUBLE_EQ(z->DimXReele(), 4.5);
    EXPECT_DOUBLE_EQ(z->DimYReele(), 3.2);
    EXPECT_DOUBLE_EQ(z->DimZReele(), 1.8);
    EXPECT_DOUBLE_EQ(z->CentreReel().X, -3.0 + 0.5 + 2.25);
    EXPECT_DOUBLE_EQ(z->CentreReel().Y, -2.0 + 0.2 + 1.6);
    EXPECT_DOUBLE_EQ(z->CentreReel().Z, (1.8 - 2.7) / 2); // on the floor
    TVue2D face = Vue(VUE_FACE);
    Scene2DCourante->Dessiner(face, true, true);
    const auto f = Formes(face, z);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->Trait, TTrait2D::Tirets);
    EXPECT_DOUBLE_EQ(f[0]->Opacite, 0.4);
    EXPECT_EQ(f[0]->CotesTraces & COTE_BAS, 0u);
    const double coef = Scene2DCourante->Echelle.CoefVueFace;
    // The top edge stays at its true height, 0.45 m, while the height loses one stroke width. It
    // is therefore the bottom edge, the one left unstroked, that stops short of the floor line.
    EXPECT_NEAR(f[0]->Rect.height(), 1.8 / coef - f[0]->EpaisseurTrait, 1e-9);
    EXPECT_NEAR(f[0]->Rect.top(), 175.0 - (-0.45 + 0.9) / coef, 1e-9);
}

// Forbidden zones --------------------------------------------------------------------------------

TEST(Scene2D, ForbiddenZonePerPageAndSelection)
{
    PieceScene p;
    TInterdit* z = p.Zone({1, 1, -0.85}, 1.0, 0.5, 1.0);
    // `page16` stands for the zone page. The scene is rebuilt in each round with the switches that
    // page uses: no listening point, no terminals and no occupied zone.
    for (bool page16 : {false, true}) {
        ConstruitScene2DCourante(p.local, &p.projet, !page16);
        const TInterditQuilmo* o = Scene2DCourante->GetInterditQuilmoAvecSonIndex(z->NumInterdit());
        ASSERT_NE(o, nullptr);
        NumInterditSelectionne = -1;
        TVue2D v = Vue(VUE_DESSUS, page16);
        Scene2DCourante->Dessiner(v, !page16, !page16);
        auto f = Formes(v, o);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0]->CouleurFond, page16 ? 0x808080u : 0xC0C0C0u);
        EXPECT_EQ(f[0]->CouleurTrait, page16 ? 0x000000u : 0x808080u);
        EXPECT_EQ(f[0]->HitTest, page16);
        EXPECT_FALSE(f[0]->Lueur);
        const double coef = Scene2DCourante->Echelle.CoefVueDessus;
        EXPECT_NEAR(f[0]->Rect.left(), 215.0 + 0.5 / coef, 1e-9);
        EXPECT_NEAR(f[0]->Rect.height(), 0.5 / coef, 1e-9);
        // Hit-testing switched on never makes a zone pickable on the terminal page.
        Scene2DCourante->SetHitTestToAllObjects(v, true);
        EXPECT_EQ(v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o)].HitTest, page16);
        Scene2DCourante->SetHitTestToAllObjects(v, false);
        EXPECT_FALSE(v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o)].HitTest);
        // The selected zone glows until the effects are removed.
        NumInterditSelectionne = z->NumInterdit();
        Scene2DCourante->Dessiner(v, !page16, !page16);
        // The redraw has replaced the shapes `f` pointed to, so the zone is looked up again. The
        // index can then be kept to the end of the round, because removing effects changes the
        // shapes in place.
        const int i = TScene2DQuilmo::GetObjectFmxSurLayout(v, o);
        EXPECT_TRUE(v.Formes[i].Lueur);
        // The terminals' approach glow is another effect: the zone keeps its glow.
        TScene2DQuilmo::RemoveEffetZoneDApproche(v);
        EXPECT_TRUE(v.Formes[i].Lueur);
        TScene2DQuilmo::RemoveEffectsFromAllObjects(v, nullptr);
        EXPECT_FALSE(v.Formes[i].Lueur);
    }
}

TEST(Scene2D, UpdateCoordonneesWritesTheModel)
{
    PieceScene p;
    TInterdit* z = p.Zone({1, 1, -0.85}, 1.0, 0.5, 1.0);
    // A wall terminal blowing down, moved onto the left wall: it blows into the room, turned.
    TUnite* u = p.Unite({0, 0, 1.35}, 0.6, 0.4, 0.1, TNormale3D(0, 0, -1), 1);
    u->Hypotheses().ppose = 3;
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TUniteQuilmo* o = Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite());
    // Only the view's two coordinates are written.
    o->UpdateCoordonnees(TPoint3DQuilmo(1.0, NaN, 0.5), false);
    EXPECT_DOUBLE_EQ(u->Centre().X, 1.0);
    EXPECT_DOUBLE_EQ(u->Centre().Y, 0.0);
    EXPECT_DOUBLE_EQ(u->Centre().Z, 0.5);
    EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionBottom());
    // At X = -3 the terminal touches the left wall, so its normal turns from down to +X. The sizes
    // turn with it: the 0.1 thickness passes from Z to X and the 0.6 length from X to Z. The
    // scene's copy has to take the new sizes as well, or it would be drawn with the old outline.
    o->UpdateCoordonnees(TPoint3DQuilmo(-3.0, NaN, 0.5), true);
    EXPECT_DOUBLE_EQ(u->Centre().X, -3.0);
    EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionRight());
    EXPECT_DOUBLE_EQ(o->DimXReele(), u->DimXReele());
    EXPECT_DOUBLE_EQ(o->DimZReele(), u->DimZReele());
    EXPECT_DOUBLE_EQ(o->DimXReele(), 0.1); // the thickness now across the wall
    EXPECT_DOUBLE_EQ(o->DimZReele(), 0.6);

    TInterditQuilmo* oz = Scene2DCourante->GetInterditQuilmoAvecSonIndex(z->NumInterdit());
    // The X is undefined because this move comes from a view that does not show it; the zone must
    // keep its 1.0.
    oz->UpdateCoordonnees(TPoint3DQuilmo(NaN, -1.2, 0.1));
    EXPECT_DOUBLE_EQ(z->Centre().X, 1.0);
    EXPECT_DOUBLE_EQ(z->Centre().Y, -1.2);
    EXPECT_DOUBLE_EQ(z->Centre().Z, 0.1);
    // Without the model object only the copy moves.
    LocalCourant = nullptr;
    oz->UpdateCoordonnees(TPoint3DQuilmo(2.0, NaN, NaN));
    // The zone is found again through `LocalCourant` at each update. With no current room nothing
    // is written to the model, so the copy is at 2.0 while the zone stays at 1.0.
    EXPECT_DOUBLE_EQ(oz->CentreReel().X, 2.0);
    EXPECT_DOUBLE_EQ(z->Centre().X, 1.0);
}

// Selection frame and lookups ---------------------------------------------------------------------

TEST(Scene2D, SelectionFrameSurvivesRedrawAndLookupsSkipIt)
{
    PieceScene p;
    TUnite* u = p.Unite({0, 0, 1.3}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    p.local->SetNrdbA(35);
    NumUniteSelectionnee = u->NumUnite();
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TScene2DQuilmo& s = *Scene2DCourante;
    const TUniteQuilmo* o = s.GetUniteQuilmoAvecSonIndex(u->NumUnite());
    TVue2D v = Vue(VUE_FACE);
    // A view this scene drew before: the page's shapes on it stand for the scene's own objects.
    v.Scene = s.Numero;
    // A guide as the page would put it, added by hand before the first draw. It has to outlive
    // both redraws below, and lookups by object must not mistake it for the terminal although it
    // carries the same `Objet`.
    TForme2D guide;
    guide.Tag = TAG_GUIDE;
    guide.Objet = const_cast<TUniteQuilmo*>(o);
    v.Formes.push_back(guide);
    s.Dessiner(v, true, true);
    const auto cadre = Formes(v, o, TAG_CADRE_SELECTION);
    ASSERT_EQ(cadre.size(), 1u);
    const int i = TScene2DQuilmo::GetObjectFmxSurLayout(v, o);
    ASSERT_GE(i, 0);
    // The shape lies above its frame, which is 10 px larger on every side.
    EXPECT_EQ(i, static_cast<int>(v.Formes.size()) - 1);
    EXPECT_EQ(v.Formes[i].Tag, TAG_FORME_PRINCIPALE);
    EXPECT_EQ(v.Formes[i].Rect.adjusted(-10, -10, 10, 10), cadre[0]->Rect);
    EXPECT_FALSE(cadre[0]->HitTest);
    EXPECT_EQ(TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(v, u->NumUnite()), i);
    EXPECT_TRUE(s.LibellesSelection.PositionFace.startsWith("X = "));
    // Two carriage returns separate three lines of distances.
    EXPECT_EQ(s.LibellesSelection.Distance.count('\r'), 2);
    EXPECT_FALSE(s.LibellesSelection.NiveauGlobal.isEmpty());

    // Deselected and redrawn: the page's frame and guide stay, one of each.
    NumUniteSelectionnee = -1;
    // Clearing the selection number does not take the frame away; it stays until something else
    // removes it. A count of two here would mean that redraws pile up copies of the page's shapes.
    s.Dessiner(v, true, true);
    EXPECT_EQ(Formes(v, o, TAG_CADRE_SELECTION).size(), 1u);
    EXPECT_EQ(Formes(v, o, TAG_GUIDE).size(), 1u);
    // The approach glow goes, the glow of nothing else.
    v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o)].LueurApproche = true;
    TScene2DQuilmo::RemoveEffetZoneDApproche(v);
    EXPECT_FALSE(v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o)].LueurApproche);
    // The arrow of the terminal being dragged is hidden, another's stays.
    TScene2DQuilmo::RemoveEffectsFromAllObjects(v, o);
    // The arrow is made invisible, not removed, so it is still found in the list.
    ASSERT_EQ(Formes(v, o, TAG_FLECHE).size(), 1u);
    EXPECT_FALSE(Formes(v, o, TAG_FLECHE)[0]->Visible);
    // Hit-testing off for the foreground, on again.
    s.SetHitTestToAllObjects(v, false);
    EXPECT_FALSE(v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o)].HitTest);
    s.SetHitTestToAllObjects(v, true);
    EXPECT_TRUE(v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o)].HitTest);
}

TEST(Scene2D, ForbiddenZonePositionText)
{
    PieceScene p;
    TInterdit* z = p.Zone({1, 1, -0.85}, 1.0, 0.5, 1.0);
    ConstruitScene2DCourante(p.local, &p.projet, false);
    const TInterditQuilmo* o = Scene2DCourante->GetInterditQuilmoAvecSonIndex(z->NumInterdit());
    const QString t = TScene2DQuilmo::GetSelectionSurInterdit(Vue(VUE_DESSUS, true), o);
    EXPECT_EQ(t, z->GetLibelleDistanceEnXALOrigine() + "\r" + z->GetLibelleDistanceEnYALOrigine() + "\r"
                     + z->GetLibelleDistanceEnZALOrigine());
    // The text gives X, Y and Z even from the top, which shows just two of them, but a view number
    // that is neither top nor front gives no text.
    EXPECT_TRUE(TScene2DQuilmo::GetSelectionSurInterdit(Vue(2, true), o).isEmpty());
}

// Scale faults -----------------------------------------------------------------------------------

TEST(Scene2D, RoomWithoutExtentOrUnsizedViewDrawsNothing)
{
    struct Cas
    {
        double L, W, H;
        int vue;
        QSizeF taille;
    };
    // A row spoils either a size its view uses or the view itself; a default QSizeF has a width
    // and height of -1. The 6 x 0 room shows why both directions are checked: its length alone
    // would still give a positive coefficient of 6 / 365.5.
    const Cas cas[] = {
        {0.0, 0.0, 2.7, VUE_DESSUS, TAILLE_VUE}, {NaN, NaN, 2.7, VUE_DESSUS, TAILLE_VUE},
        {6.0, 0.0, 2.7, VUE_DESSUS, TAILLE_VUE}, {6.0, 4.0, 0.0, VUE_FACE, TAILLE_VUE},
        {-6.0, 4.0, 2.7, VUE_FACE, TAILLE_VUE},  {6.0, 4.0, NaN, VUE_FACE, TAILLE_VUE},
        {6.0, 4.0, 2.7, VUE_FACE, QSizeF(0, 0)}, {6.0, 4.0, 2.7, VUE_DESSUS, QSizeF()},
    };
    for (const Cas& c : cas) {
        PieceScene p;
        p.local->SetLongueur_Native(c.L);
        p.local->SetLargeur_Native(c.W);
        p.local->SetHauteur_Native(c.H);
        p.Unite({0, 0, 0}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
        p.Zone({0, 0, 0}, 1, 1, 1);
        AfficherOreille = true;
        ConstruitScene2DCourante(p.local, &p.projet, true);
        TVue2D v = Vue(c.vue, false, c.taille);
        Scene2DCourante->Dessiner(v, true, true);
        // The room holds a terminal, a zone and a listening point, so an empty list means that the
        // whole drawing was given up, bands included, and not that there was nothing to draw.
        EXPECT_TRUE(v.Formes.empty()) << c.L << " " << c.W << " " << c.H << " " << c.taille.width();
        EXPECT_FALSE(EchelleUtilisable(Scene2DCourante->Echelle, c.vue));
    }
}

TEST(Scene2D, OccupiedZoneWithoutExtentIsLeftOut)
{
    PieceScene p;
    // Margins wider than the room leave a negative width.
    p.projet.SetConfortGauche_Native(3.5);
    p.projet.SetConfortDroite_Native(3.0);
    // 6 - 3.5 - 3.0 leaves a width of -0.5 m. The zone alone is dropped: the room is still drawn,
    // and its scale does not depend on the margins.
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TVue2D v = Vue(VUE_DESSUS);
    Scene2DCourante->Dessiner(v, true, true);
    EXPECT_TRUE(Formes(v, ZoneConfortQuilmoCourante).empty());
    EXPECT_FALSE(Formes(v, LocalQuilmoCourant).empty());
    EXPECT_DOUBLE_EQ(Scene2DCourante->Echelle.CoefVueDessus, std::max(6.0 / (0.85 * 430), 4.0 / (0.85 * 350)));
}

TEST(Scene2D, NoRoomNoScene)
{
    PieceScene p;
    ConstruitScene2DCourante(nullptr, &p.projet, true);
    // Without a room there is still a scene object, just an empty one, so the page can go on
    // calling Dessiner on it.
    ASSERT_NE(Scene2DCourante, nullptr);
    EXPECT_TRUE(Scene2DCourante->ListeObjets2D.empty());
    EXPECT_EQ(LocalQuilmoCourant, nullptr);
    TVue2D v = Vue(VUE_DESSUS);
    Scene2DCourante->Dessiner(v, true, true);
    EXPECT_TRUE(v.Formes.empty());
}

// Presses -----------------------------------------------------------------------------------------

TEST(Scene2D, PressOnATerminalSelectsItAndStoresTheGrabPoint)
{
    PieceScene p;
    TUnite* u1 = p.Unite({-1, 0, 1.3}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    TUnite* u2 = p.Unite({1, 0, 1.3}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    // PieceScene does not save this global. The press below points it at a terminal that dies with
    // the fixture, so the old value is put back at the end of the test.
    TUnite* ancienneUnite = UniteCourante;
    AfficherOreille = true;
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TScene2DQuilmo& s = *Scene2DCourante;
    TVue2D v = Vue(VUE_FACE);
    s.Dessiner(v, true, true);
    TUniteQuilmo* o1 = s.GetUniteQuilmoAvecSonIndex(u1->NumUnite());
    const TUniteQuilmo* o2 = s.GetUniteQuilmoAvecSonIndex(u2->NumUnite());
    const int i1 = TScene2DQuilmo::GetObjectFmxSurLayout(v, o1);
    // Copied before the press, which moves the terminal's shape to the end of the list; after that
    // `i1` no longer designates it.
    const QPointF clic = v.Formes[i1].Rect.center();
    // Not a terminal's shape: nothing happens.
    EXPECT_FALSE(s.SaisitUnite(v, TScene2DQuilmo::GetObjectFmxSurLayout(v, LocalQuilmoCourant), clic));
    EXPECT_FALSE(s.SaisitUnite(v, -1, clic));
    EXPECT_EQ(NumUniteSelectionnee, -1);
    EXPECT_TRUE(AfficherOreille);

    ASSERT_TRUE(s.SaisitUnite(v, i1, clic));
    EXPECT_FALSE(AfficherOreille);
    EXPECT_EQ(NumUniteSelectionnee, u1->NumUnite());
    EXPECT_EQ(UniteCourante, u1);
    EXPECT_EQ(ShapeEnDeplacement, o1);
    // The grab point in room coordinates: the view's two, the third undefined.
    EXPECT_NEAR(PointSaisieReel.X, -1.0, 1e-9);
    // The click at the middle of the shape is projected back into the room and finds the
    // terminal's centre again, X = -1 and Z = 1.3. The front view says nothing about Y, which
    // stays undefined so that a later move cannot overwrite it.
    EXPECT_NEAR(PointSaisieReel.Z, 1.3, 1e-9);
    EXPECT_TRUE(std::isnan(PointSaisieReel.Y));
    EXPECT_EQ(PointSaisieEcran, clic);
    // On top, above its frame; no foreground shape hit-testable during the drag; its arrow hidden.
    const TForme2D& haut = v.Formes.back();
    EXPECT_EQ(haut.Objet, o1);
    EXPECT_EQ(haut.Tag, TAG_FORME_PRINCIPALE);
    EXPECT_EQ(v.Formes[v.Formes.size() - 2].Tag, TAG_CADRE_SELECTION);
    EXPECT_FALSE(haut.HitTest);
    // Hit-testing goes off for the other terminal as well as the dragged one, whereas just the
    // dragged one loses its arrow.
    EXPECT_FALSE(v.Formes[TScene2DQuilmo::GetObjectFmxSurLayout(v, o2)].HitTest);
    EXPECT_FALSE(Formes(v, o1, TAG_FLECHE)[0]->Visible);
    EXPECT_TRUE(Formes(v, o2, TAG_FLECHE)[0]->Visible);
    UniteCourante = ancienneUnite;
}

TEST(Scene2D, PressOnAZoneActsOnlyOnTheZonePage)
{
    PieceScene p;
    TInterdit* z = p.Zone({1, 1, -0.85}, 1.0, 0.5, 1.0);
    // Saved here because PieceScene leaves this global alone. It starts at null so that a press
    // ignored on the terminal page can be told from one that selects the zone.
    TInterdit* ancienInterdit = InterditCourant;
    InterditCourant = nullptr;
    // The terminal page has to come first: its round expects the selection to be still empty,
    // while the zone page's round fills it and leaves the grab point checked after the loop.
    for (bool page16 : {false, true}) {
        ConstruitScene2DCourante(p.local, &p.projet, !page16);
        TScene2DQuilmo& s = *Scene2DCourante;
        TVue2D v = Vue(VUE_DESSUS, page16);
        s.Dessiner(v, false, false);
        const TInterditQuilmo* o = s.GetInterditQuilmoAvecSonIndex(z->NumInterdit());
        const int i = TScene2DQuilmo::GetObjectFmxSurLayout(v, o);
        EXPECT_EQ(s.SaisitInterdit(v, i, v.Formes[i].Rect.topLeft()), page16);
        EXPECT_EQ(NumInterditSelectionne, page16 ? z->NumInterdit() : -1);
        EXPECT_EQ(InterditCourant, page16 ? z : nullptr);
        EXPECT_EQ(v.Formes.back().Objet == o && v.Formes.back().Lueur, page16);
    }
    // The press was on the top-left corner of the zone seen from above: X = 1 - 0.5 = 0.5 and Y =
    // 1 + 0.25 = 1.25, the top of the screen being the larger Y.
    EXPECT_NEAR(PointSaisieReel.X, 0.5, 1e-9);
    EXPECT_NEAR(PointSaisieReel.Y, 1.25, 1e-9);
    InterditCourant = ancienInterdit;
}

TEST(Scene2D, UndefinedPlacesAreLeftOutOfTheViewsThatShowThem)
{
    PieceScene p;
    // Undefined Z: the terminal and the listening point show from the top, not from the front.
    p.Unite({0.5, 0.5, NaN}, 0.6, 0.6, 0.1, TNormale3D(0, 0, -1), 1);
    p.Zone({NaN, 1, -0.85}, 1.0, 0.5, 1.0);
    p.local->SetOreille(TPoint3DQuilmo(0, 0, NaN));
    // An undefined X is shown by neither view, unlike an undefined Z, which matters from the front
    // alone. The forbidden zone above is in the same case as this origin.
    p.local->SetOrigine(TPoint3DQuilmo(NaN, -2, -1.35));
    AfficherOreille = true;
    ConstruitScene2DCourante(p.local, &p.projet, true);
    TScene2DQuilmo& s = *Scene2DCourante;
    const TObjet2dQuilmo* unite = s.ListeObjets2DPremierPlan[0];
    const TObjet2dQuilmo* oreille = s.ListeObjets2DPremierPlan[1];
    const TObjet2dQuilmo* origine = s.ListeObjets2DPremierPlan[2];
    const TObjet2dQuilmo* zone = s.ListeObjets2DInterdits[0];
    TVue2D dessus = Vue(VUE_DESSUS), face = Vue(VUE_FACE);
    s.Dessiner(dessus, true, true);
    s.Dessiner(face, true, true);
    EXPECT_EQ(Formes(dessus, unite).size(), 1u);
    EXPECT_TRUE(Formes(face, unite).empty());
    EXPECT_TRUE(Formes(face, unite, TAG_FLECHE).empty());
    EXPECT_EQ(Formes(dessus, oreille).size(), 1u);
    EXPECT_TRUE(Formes(face, oreille).empty());
    EXPECT_TRUE(Formes(dessus, origine).empty());
    EXPECT_TRUE(Formes(dessus, zone).empty());
    // A last check on what was drawn: an undefined coordinate must not slip into any rectangle,
    // since it would pass through the projection as NaN.
    for (const TVue2D* v : {&dessus, &face})
        for (const TForme2D& f : v->Formes)
            EXPECT_TRUE(std::isfinite(f.Rect.x()) && std::isfinite(f.Rect.y()) && std::isfinite(f.Rect.width()));
}

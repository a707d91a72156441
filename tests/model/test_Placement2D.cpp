#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TPlacement2D.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "test_SessionEnv.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include "common/TestEnv.h"

namespace {


// A 6 x 4 x 2.7 m room made current, the selection state put back afterwards.
struct Piece
{
    TProjet projet{nullptr};
    TLocal* local = Construit::LocalSeul(projet);
    TLocal* ancienLocal = LocalCourant;
    TUnite* ancienneUnite = UniteCourante;
    TInterdit* ancienInterdit = InterditCourant;
    int ancienNumUnite = NumUniteSelectionnee;
    int ancienNumInterdit = NumInterditSelectionne;
    bool ancienneOreille = AfficherOreille;

    explicit Piece(double L = 6.0, double W = 4.0, double H = 2.7)
    {
        local->SetLongueur_Native(L);
        local->SetLargeur_Native(W);
        local->SetHauteur_Native(H);
        LocalCourant = local;
        UniteCourante = nullptr;
        InterditCourant = nullptr;
        NumUniteSelectionnee = -1;
        NumInterditSelectionne = -1;
        AfficherOreille = false;
    }
    ~Piece()
    {
        Scene2DCourante.reset();
        LocalQuilmoCourant = nullptr;
        ZoneConfortQuilmoCourante = nullptr;
        ShapeEnDeplacement = nullptr;
        LocalCourant = ancienLocal;
        UniteCourante = ancienneUnite;
        InterditCourant = ancienInterdit;
        NumUniteSelectionnee = ancienNumUnite;
        NumInterditSelectionne = ancienNumInterdit;
        AfficherOreille = ancienneOreille;
    }

    // A supply terminal: centre, sizes, stored normal, mounting; circular when dExt > 0.
    TUnite* Unite(TPoint3DQuilmo c, TNormale3D n, double dx = 0.6, double dy = 0.6, double dz = 0.08, int pose = 1,
                  int dExt = -1)
    {
        TUnite* u = Construit::Unite(*local);
        u->SetCentre(c);
        u->SetDimXReele(dx);
        u->SetDimYReele(dy);
        u->SetDimZReele(dz);
        u->SetNormale3D(n);
        u->Hypotheses().ppose = pose;
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->DExt_mm = dExt;
        u->SetTerminalLigne(std::move(ligne));
        return u;
    }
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

const TNormale3D VERS_LE_BAS(0, 0, -1);

QPointF Ecran(int vue, const TPoint3DQuilmo& p)
{
    return Scene2DCourante->Echelle.Point3DReelToEcran(p, vue);
}

double Coef(int vue)
{
    return vue == VUE_FACE ? Scene2DCourante->Echelle.CoefVueFace : Scene2DCourante->Echelle.CoefVueDessus;
}

const TForme2D* Forme(TPlacement2D& c, int vue, const TObjet2dQuilmo* o)
{
    const int i = TScene2DQuilmo::GetObjectFmxSurLayout(*c.Vue(vue), o);
    return i < 0 ? nullptr : &c.Vue(vue)->Formes[i];
}

// Press on the terminal's centre in `vue`, drag it so that its centre goes to `cible`, release there.
void Glisse(TPlacement2D& c, int vue, const TUnite* u, const TPoint3DQuilmo& cible)
{
    const QPointF depart = Ecran(vue, u->Centre());
    const QPointF arrivee = Ecran(vue, cible);
    ASSERT_TRUE(c.layoutMouseDown(vue, depart));
    c.layoutMouseMove(vue, arrivee);
    c.layoutMouseUp(vue, arrivee);
}

TPlacement2D PageTerminaux()
{
    TPlacement2D c(TPage2D::Terminaux);
    c.InitScene2D();
    return c;
}

// A click on the terminal in the front view selects it; its screen centre there.
QPointF Choisit(TPlacement2D& c, const TUnite* u)
{
    const QPointF centre = Ecran(VUE_FACE, u->Centre());
    EXPECT_TRUE(c.layoutMouseDown(VUE_FACE, centre));
    c.layoutMouseUp(VUE_FACE, centre);
    return centre;
}

} // namespace

// Dragging and dropping terminals --------------------------------------------------------------------

TEST(Placement2D, DragStopsTheCentreOnTheWallAndTheOtherViewFollows)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.5, 1.0}, VERS_LE_BAS);
    TPlacement2D c(TPage2D::Terminaux);
    c.InitScene2D();
    const QPointF depart = Ecran(VUE_FACE, u->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_FACE, depart));
    EXPECT_EQ(NumUniteSelectionnee, u->NumUnite());
    EXPECT_EQ(UniteCourante, u);
    // Far beyond the +X wall: the centre stops on the wall plane, written into the model at once.
    ASSERT_TRUE(c.layoutMouseMove(VUE_FACE, depart + QPointF(400.0, 0.0)));
    EXPECT_DOUBLE_EQ(u->Centre().X, 3.0);
    EXPECT_NEAR(u->Centre().Z, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(u->Centre().Y, 0.5); // the front view does not show Y
    EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionBottom()); // the normal waits for the drop
    TUniteQuilmo* o = Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite());
    const TForme2D* face = Forme(c, VUE_FACE, o);
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->Rect.center().x(), Ecran(VUE_FACE, TPoint3DQuilmo(3.0, 0, 0)).x(), 1e-6);
    // Half the shape sticks out over the wall.
    EXPECT_GT(face->Rect.right(), Ecran(VUE_FACE, TPoint3DQuilmo(3.0, 0, 0)).x());
    const TForme2D* dessus = Forme(c, VUE_DESSUS, o);
    ASSERT_NE(dessus, nullptr);
    EXPECT_NEAR(dessus->Rect.center().x(), Ecran(VUE_DESSUS, TPoint3DQuilmo(3.0, 0, 0)).x(), 1e-6);
    EXPECT_EQ(&c.VueDessus().Formes.back(), dessus) << "the other view brings the shape to the front";
    // The guides run through the dragged terminal.
    EXPECT_TRUE(c.Guides().Visible);
    EXPECT_EQ(c.Guides().Vue, VUE_FACE);
    EXPECT_NEAR(c.Guides().XVerticale, face->Rect.center().x(), 1e-9);

    // Dropped on the wall: the blow direction turns into the room and the box turns with it.
    c.layoutMouseUp(VUE_FACE, depart + QPointF(400.0, 0.0));
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
    EXPECT_FALSE(c.Guides().Visible);
    EXPECT_DOUBLE_EQ(u->Centre().X, 3.0);
    EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionLeft());
    EXPECT_DOUBLE_EQ(u->DimXReele(), 0.08);
    EXPECT_DOUBLE_EQ(u->DimZReele(), 0.6);
    EXPECT_DOUBLE_EQ(Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite())->DimXReele(), 0.08);
}

TEST(Placement2D, DropSnapsOntoTheCeilingWithin018)
{
    struct Cas
    {
        double distance;
        double zAttendu;
        bool normaleVersLeBas;
    };
    const Cas cas[] = {{0.15, 1.35, true}, {0.20, 1.15, false}, {0.17, 1.35, true}};
    for (const Cas& k : cas) {
        Piece p;
        // Ceiling mounting with a sideways normal: landing on the ceiling turns it downwards.
        TUnite* u = p.Unite({0.0, 0.0, 0.0}, TNormale3D(1, 0, 0), 0.08, 0.6, 0.6, 2);
        TPlacement2D c = PageTerminaux();
        Glisse(c, VUE_FACE, u, TPoint3DQuilmo(1.0, 0.0, 1.35 - k.distance));
        EXPECT_NEAR(u->Centre().Z, k.zAttendu, 1e-9) << k.distance;
        EXPECT_NEAR(u->Centre().X, 1.0, 1e-9) << k.distance;
        EXPECT_EQ(u->Normale3D_Stockee().IsDirectionBottom(), k.normaleVersLeBas) << k.distance;
        EXPECT_DOUBLE_EQ(u->DimZReele(), k.normaleVersLeBas ? 0.08 : 0.6) << k.distance;
    }
}

// The zone page, or a deletion, rebuilds the scene: the terminal page's shapes then point into
// freed objects, and its next entry must drop them before reading any.
TEST(Placement2D, ViewsDrawnFromAnEarlierSceneAreDroppedBeforeBeingRead)
{
    Piece p;
    p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D terminaux = PageTerminaux();
    ASSERT_FALSE(terminaux.VueDessus().Formes.empty());
    TPlacement2D zones(TPage2D::Interdits);
    zones.InitScene2D();
    terminaux.CacheCadres();
    EXPECT_TRUE(terminaux.VueDessus().Formes.empty());
    EXPECT_TRUE(terminaux.VueFace().Formes.empty());
    // Drawn again from the scene of the day, a later hide keeps its shapes.
    terminaux.InitScene2D();
    const size_t n = terminaux.VueDessus().Formes.size();
    ASSERT_GT(n, 0u);
    terminaux.CacheCadres();
    EXPECT_EQ(terminaux.VueDessus().Formes.size(), n);
}

namespace {

// Shapes of the views whose object is not one of the current scene's (compared, never read).
int FormesOrphelines(TPlacement2D& c)
{
    int n = 0;
    for (TVue2D* v : {&c.VueDessus(), &c.VueFace()})
        for (const TForme2D& f : v->Formes) {
            if (!f.Objet)
                continue;
            bool trouve = false;
            for (const auto& o : Scene2DCourante->ListeObjets2D)
                trouve = trouve || o.get() == f.Objet;
            n += trouve ? 0 : 1;
        }
    return n;
}

// Both views drawn from the current scene, and no shape left of another (freed addresses may be
// given again to the new objects, so the pointers alone cannot tell).
bool DeLaSceneCourante(TPlacement2D& c)
{
    return c.VueDessus().Scene == Scene2DCourante->Numero && c.VueFace().Scene == Scene2DCourante->Numero
           && FormesOrphelines(c) == 0;
}

} // namespace

// A selected terminal deleted, the scene rebuilt on the same page: its selection frame must not
// survive into the new scene, where a mouse move would read its freed object.
TEST(Placement2D, ARebuildAfterADeleteKeepsNoShapeOfTheOldScene)
{
    Piece p;
    TUnite* a = p.Unite({-1.0, 0.0, 0.0}, VERS_LE_BAS);
    p.Unite({1.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    Choisit(c, a);
    ASSERT_EQ(NumUniteSelectionnee, a->NumUnite());
    p.local->ListeUnites().Remove(a);
    UniteCourante = nullptr;
    NumUniteSelectionnee = -1;
    c.InitScene2D();
    EXPECT_TRUE(DeLaSceneCourante(c));
    for (int vue : {VUE_DESSUS, VUE_FACE}) {
        c.layoutMouseMove(vue, QPointF(5, 5));
        c.layoutMouseMove(vue, Ecran(vue, TPoint3DQuilmo(1.0, 0.0, 0.0)));
    }
    c.CacheCadres();
    EXPECT_TRUE(DeLaSceneCourante(c));
    // With the room gone the scene is empty: no shape is left at all.
    LocalCourant = nullptr;
    c.InitScene2D();
    EXPECT_TRUE(c.VueDessus().Formes.empty());
    EXPECT_TRUE(c.VueFace().Formes.empty());
}

// The zone page shown while a deletion from the tree rebuilds the scene for the terminal page: a
// press on a zone of the views drawn before must not reach the freed objects.
TEST(Placement2D, AGestureOnViewsOfAnEarlierSceneDrawsThemAgainFirst)
{
    Piece p;
    p.Unite({1.0, 0.0, 0.0}, VERS_LE_BAS);
    TInterdit* z = p.Zone({-1.0, 0.0, 0.0}, 1.0, 1.0, 1.0);
    TPlacement2D zones(TPage2D::Interdits);
    zones.InitScene2D();
    const QPointF centre = Ecran(VUE_DESSUS, z->Centre());
    TPlacement2D terminaux = PageTerminaux();
    ASSERT_FALSE(DeLaSceneCourante(zones));
    EXPECT_TRUE(zones.layoutMouseDown(VUE_DESSUS, centre));
    EXPECT_TRUE(DeLaSceneCourante(zones));
    EXPECT_EQ(InterditCourant, z);
    zones.layoutMouseUp(VUE_DESSUS, centre);
    // And the other way round, with a key.
    NumUniteSelectionnee = p.local->ListeUnites()[0]->NumUnite();
    UniteCourante = p.local->ListeUnites()[0];
    ASSERT_FALSE(DeLaSceneCourante(terminaux));
    EXPECT_EQ(terminaux.ActionUniteFromKeyboard(Qt::Key_Right, Qt::ControlModifier), TActionClavier2D::Faite);
    EXPECT_TRUE(DeLaSceneCourante(terminaux));
}

TEST(Placement2D, DroppedTerminalGoesLastAndOnTop)
{
    Piece p;
    TUnite* a = p.Unite({-1.0, 0.0, 0.0}, VERS_LE_BAS);
    TUnite* b = p.Unite({1.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    Glisse(c, VUE_DESSUS, a, TPoint3DQuilmo(0.5, 0.5, NaN));
    ASSERT_EQ(p.local->ListeUnites().Count(), 2);
    EXPECT_EQ(p.local->ListeUnites()[1], a);
    EXPECT_EQ(p.local->ListeUnites()[0], b);
    TUniteQuilmo* oa = Scene2DCourante->GetUniteQuilmoAvecSonIndex(a->NumUnite());
    TUniteQuilmo* ob = Scene2DCourante->GetUniteQuilmoAvecSonIndex(b->NumUnite());
    const auto& plan = Scene2DCourante->ListeObjets2DPremierPlan;
    EXPECT_EQ(plan.back(), oa);
    // Redrawn: a's shape lies above b's.
    const TVue2D& v = c.VueDessus();
    EXPECT_GT(TScene2DQuilmo::GetObjectFmxSurLayout(v, oa), TScene2DQuilmo::GetObjectFmxSurLayout(v, ob));
    EXPECT_NEAR(a->Centre().X, 0.5, 1e-9);
    EXPECT_NEAR(a->Centre().Y, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(a->Centre().Z, 0.0);
}

TEST(Placement2D, LeavingTheViewDropsTheCornerAtThePressPoint)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    const QPointF appui = Ecran(VUE_DESSUS, u->Centre());
    const double w = Forme(c, VUE_DESSUS, Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite()))->Rect.width();
    ASSERT_TRUE(c.layoutMouseDown(VUE_DESSUS, appui));
    c.layoutMouseMove(VUE_DESSUS, appui + QPointF(50, 20));
    ASSERT_TRUE(c.layoutMouseLeave(VUE_DESSUS));
    // The top-left corner lands on the press point: the centre half a shape right of and below it.
    const TPoint3DQuilmo attendu = Scene2DCourante->Echelle.PointEcranToReel(appui + QPointF(w / 2, w / 2), VUE_DESSUS);
    EXPECT_NEAR(u->Centre().X, attendu.X, 1e-9);
    EXPECT_NEAR(u->Centre().Y, attendu.Y, 1e-9);
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
}

TEST(Placement2D, MarkerDragPlacesExactlyWithoutSnap)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    const QPointF centre = Choisit(c, u);
    ASSERT_TRUE(c.Marqueurs(VUE_FACE).Visible);
    EXPECT_NEAR(c.Marqueurs(VUE_FACE).XHorizontal, centre.x(), 1e-9);
    EXPECT_NEAR(c.Marqueurs(VUE_FACE).YVertical, centre.y(), 1e-9);
    // The front view's horizontal marker to 0.05 m from the +X wall, then up to 0.05 m under the ceiling.
    const QPointF cible = Ecran(VUE_FACE, TPoint3DQuilmo(2.95, 0, 1.30));
    ASSERT_TRUE(c.TrackMouseDown(4, QPointF(500, 400)));
    ASSERT_TRUE(c.TrackUniteMouseMove(QPointF(500 + cible.x() - centre.x(), 400)));
    EXPECT_NEAR(u->Centre().X, 2.95, 1e-9);
    EXPECT_TRUE(c.TrackMouseUp());
    ASSERT_TRUE(c.TrackMouseDown(3, QPointF(0, 0)));
    c.TrackUniteMouseMove(QPointF(0, cible.y() - centre.y()));
    c.TrackMouseUp();
    EXPECT_NEAR(u->Centre().X, 2.95, 1e-9);
    EXPECT_NEAR(u->Centre().Z, 1.30, 1e-9);
    EXPECT_EQ(c.MarqueurEnDeplacement(), 0);
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
    // A marker drag cut short by leaving the page does not hold the mouse at the next entry.
    ASSERT_TRUE(c.TrackMouseDown(2, QPointF(0, 0)));
    EXPECT_FALSE(c.layoutMouseDown(VUE_FACE, Ecran(VUE_FACE, u->Centre())));
    c.CacheCadres();
    EXPECT_TRUE(c.layoutMouseDown(VUE_FACE, Ecran(VUE_FACE, u->Centre())));
}

// While a view is zoomed its markers are hidden and none takes a drag: they are laid out for the
// normal views and would put the terminal elsewhere than the pointer.
TEST(Placement2D, NoMarkerDragWhileAViewIsZoomed)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    Choisit(c, u);
    const TPoint3DQuilmo avant = u->Centre();
    ZoomActif = true;
    for (int tag = 1; tag <= 4; ++tag) {
        EXPECT_FALSE(c.TrackMouseDown(tag, QPointF(0, 0))) << tag;
        EXPECT_FALSE(c.TrackUniteMouseMove(QPointF(40, 40))) << tag;
        EXPECT_EQ(c.MarqueurEnDeplacement(), 0) << tag;
    }
    ZoomActif = false;
    EXPECT_EQ(u->Centre().X, avant.X);
    EXPECT_EQ(u->Centre().Y, avant.Y);
    EXPECT_EQ(u->Centre().Z, avant.Z);
    EXPECT_TRUE(c.TrackMouseDown(1, QPointF(0, 0)));
    c.TrackMouseUp();
}

// Each marker slides within the drawing area that holds both views: the front view's horizontal
// one over its whole 900 px, left of the front view too; the terminal stops at the walls.
TEST(Placement2D, MarkersSlideOverTheDrawingArea)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.0, 1.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    Choisit(c, u);
    const double demi = LONGUEUR_MARQUEUR / 2;
    const struct
    {
        int tag, vue;
        QPointF pas;
        double attendu; // the marker's centre in its view's pixels
        double TMarqueurs2D::*axe;
        double TPoint3DQuilmo::*coordonnee;
        double mur;
    } cas[] = {
        {4, VUE_FACE, {-2000, 0}, demi - X_CADRE_FACE, &TMarqueurs2D::XHorizontal, &TPoint3DQuilmo::X, -3.0},
        {4, VUE_FACE, {2000, 0}, LARGEUR_ZONE_DESSIN - demi - X_CADRE_FACE, &TMarqueurs2D::XHorizontal, &TPoint3DQuilmo::X, 3.0},
        {2, VUE_DESSUS, {-2000, 0}, demi, &TMarqueurs2D::XHorizontal, &TPoint3DQuilmo::X, -3.0},
        {2, VUE_DESSUS, {2000, 0}, 430 - demi, &TMarqueurs2D::XHorizontal, &TPoint3DQuilmo::X, 3.0},
        {3, VUE_FACE, {0, 2000}, HAUTEUR_ZONE_DESSIN - demi, &TMarqueurs2D::YVertical, &TPoint3DQuilmo::Z, -1.35},
        {1, VUE_DESSUS, {0, -2000}, demi, &TMarqueurs2D::YVertical, &TPoint3DQuilmo::Y, 2.0},
    };
    for (const auto& k : cas) {
        ASSERT_TRUE(c.TrackMouseDown(k.tag, QPointF(0, 0))) << k.tag;
        ASSERT_TRUE(c.TrackUniteMouseMove(k.pas)) << k.tag;
        EXPECT_DOUBLE_EQ(c.Marqueurs(k.vue).*k.axe, k.attendu) << k.tag << " " << k.pas.x() << " " << k.pas.y();
        EXPECT_NEAR(u->Centre().*k.coordonnee, k.mur, 1e-9) << k.tag;
        c.TrackMouseUp();
    }
}

// Guides and nearest terminal ------------------------------------------------------------------------

TEST(Placement2D, GuideTurnsPurpleOnAnotherTerminalsCentre)
{
    Piece p;
    TUnite* a = p.Unite({-1.0, 0.0, 0.0}, VERS_LE_BAS);
    p.Unite({1.0, 1.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    const QPointF depart = Ecran(VUE_DESSUS, a->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_DESSUS, depart));
    EXPECT_FALSE(c.Guides().HorizontaleAlignee);
    EXPECT_FALSE(c.Guides().VerticaleAlignee);
    // Level with the other terminal (Y = 1): the horizontal guide meets its centre.
    c.layoutMouseMove(VUE_DESSUS, Ecran(VUE_DESSUS, TPoint3DQuilmo(-1.0, 1.0, NaN)));
    EXPECT_TRUE(c.Guides().HorizontaleAlignee);
    EXPECT_FALSE(c.Guides().VerticaleAlignee);
    // Two pixels off: no longer aligned.
    c.layoutMouseMove(VUE_DESSUS, Ecran(VUE_DESSUS, TPoint3DQuilmo(-1.0, 1.0, NaN)) + QPointF(0, 2));
    EXPECT_FALSE(c.Guides().HorizontaleAlignee);
    c.layoutMouseMove(VUE_DESSUS, Ecran(VUE_DESSUS, TPoint3DQuilmo(1.0, 0.0, NaN)));
    EXPECT_TRUE(c.Guides().VerticaleAlignee);
}

TEST(Placement2D, NearestRectangularTerminalWithin10Px)
{
    ScopedMessage invite(MessagesTraduits::lb_vouspouvezselectionner, QStringLiteral("Pick"));
    ScopedMessage autre(MessagesTraduits::lb_Autre, QStringLiteral("Other"));
    struct Cas
    {
        int vue;
        double ecart; // px beside the right side of the shape
        bool nomme;
    };
    const Cas cas[] = {{VUE_DESSUS, 8, true}, {VUE_DESSUS, 12, false}, {VUE_FACE, 8, true}, {VUE_FACE, 12, false}};
    for (const Cas& k : cas) {
        Piece p;
        TUnite* u = p.Unite({0.5, 0.5, 0.0}, VERS_LE_BAS);
        TPlacement2D c = PageTerminaux();
        const TForme2D* f = Forme(c, k.vue, Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite()));
        ASSERT_NE(f, nullptr);
        const QPointF point(f->Rect.right() + k.ecart, f->Rect.center().y());
        c.layoutMouseMove(k.vue, point);
        EXPECT_EQ(c.NumUniteLaPlusProche(), k.nomme ? u->NumUnite() : -1) << k.vue << " " << k.ecart;
        // A family missing from the catalogue is named as in the report.
        EXPECT_EQ(c.UniteLaPlusProche(), k.nomme ? QStringLiteral("Pick : \rOther") : QString());
        EXPECT_EQ(Forme(c, k.vue, Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite()))->LueurApproche, k.nomme);
        // A press there grabs it, or nothing.
        EXPECT_EQ(c.layoutMouseDown(k.vue, point), k.nomme);
        EXPECT_EQ(NumUniteSelectionnee, k.nomme ? u->NumUnite() : -1);
    }
}

TEST(Placement2D, NearestRectangularTerminalIsTheEarlierOfTwo)
{
    Piece p;
    TUnite* premier = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TUnite* second = p.Unite({0.3, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    // Inside both boxes, on the second one's centre: the first in the list is named.
    c.layoutMouseMove(VUE_DESSUS, Ecran(VUE_DESSUS, second->Centre()));
    EXPECT_EQ(c.NumUniteLaPlusProche(), premier->NumUnite());
}

TEST(Placement2D, NearestCircularTerminalIsTheEarlierOfTwo)
{
    Piece p;
    TUnite* premier = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS, 0.3, 0.3, 0.08, 1, 300);
    TUnite* second = p.Unite({0.25, 0.0, 0.0}, VERS_LE_BAS, 0.3, 0.3, 0.08, 1, 300);
    TPlacement2D c = PageTerminaux();
    const QPointF a = Ecran(VUE_DESSUS, premier->Centre());
    const QPointF b = Ecran(VUE_DESSUS, second->Centre());
    ASSERT_GT(b.x() - a.x(), 8.0);
    // 9 px from the first, 1 px from the second: the first still wins.
    c.layoutMouseMove(VUE_DESSUS, a + QPointF(9.0, 0.0));
    ASSERT_LT(b.x() - (a.x() + 9.0), 9.0);
    EXPECT_EQ(c.NumUniteLaPlusProche(), premier->NumUnite());
    // Beyond 10 px of both: none.
    c.layoutMouseMove(VUE_DESSUS, a + QPointF(0.0, 11.0));
    EXPECT_EQ(c.NumUniteLaPlusProche(), -1);
}

// Keys ----------------------------------------------------------------------------------------------

TEST(Placement2D, ArrowKeysMoveOnePixelInTheViewOfTheModifier)
{
    struct Cas
    {
        int key;
        Qt::KeyboardModifiers mods;
        double dx, dy, dz; // in pixels of the view's coefficient
        int vue;
    };
    const Cas cas[] = {
        {Qt::Key_Right, Qt::ControlModifier, 1, 0, 0, VUE_DESSUS},
        {Qt::Key_Up, Qt::ControlModifier, 0, 1, 0, VUE_DESSUS},
        {Qt::Key_Left, Qt::ShiftModifier, -1, 0, 0, VUE_FACE},
        {Qt::Key_Down, Qt::ShiftModifier, 0, 0, -1, VUE_FACE},
        {Qt::Key_Right, Qt::NoModifier, 0, 0, 0, VUE_FACE},
    };
    for (const Cas& k : cas) {
        Piece p;
        TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
        TPlacement2D c = PageTerminaux();
        NumUniteSelectionnee = u->NumUnite();
        UniteCourante = u;
        c.DrawScene2D();
        const double coef = Coef(k.vue);
        const TActionClavier2D r = c.ActionUniteFromKeyboard(k.key, k.mods);
        EXPECT_EQ(r, k.mods == Qt::NoModifier ? TActionClavier2D::Aucune : TActionClavier2D::Faite);
        EXPECT_NEAR(u->Centre().X, k.dx * coef, 1e-9) << k.key << " " << k.mods;
        EXPECT_NEAR(u->Centre().Y, k.dy * coef, 1e-9) << k.key << " " << k.mods;
        EXPECT_NEAR(u->Centre().Z, k.dz * coef, 1e-9) << k.key << " " << k.mods;
        if (k.mods != Qt::NoModifier) {
            EXPECT_TRUE(c.Guides().Visible);
            EXPECT_EQ(c.Guides().Vue, k.vue);
        }
    }
}

TEST(Placement2D, LeavingAFaceJumpsPastTheSnapDistance)
{
    struct Cas
    {
        TPoint3DQuilmo centre;
        TNormale3D normale;
        int key;
        Qt::KeyboardModifiers mods;
        bool saut;    // leaves the face by the jump
        double final; // expected coordinate on the axis moved
        int axe;
    };
    const double z = 1.35;
    const Cas cas[] = {
        // On the ceiling blowing down, Shift + Down leaves it for good.
        {{0, 0, z}, VERS_LE_BAS, Qt::Key_Down, Qt::ShiftModifier, true, NaN, 2},
        // 0.10 m under the ceiling: one pixel, and the drop puts it back up.
        {{0, 0, z - 0.10}, VERS_LE_BAS, Qt::Key_Down, Qt::ShiftModifier, false, z, 2},
        // On the -X wall blowing +X: Right jumps in both views.
        {{-3, 0, 0}, TNormale3D(1, 0, 0), Qt::Key_Right, Qt::ControlModifier, true, NaN, 0},
        // On the +Y wall blowing -Y: Down in the top view jumps.
        {{0, 2, 0}, TNormale3D(0, -1, 0), Qt::Key_Down, Qt::ControlModifier, true, NaN, 1},
        // Up on a ceiling terminal moves towards the ceiling: 1 px, stays on it.
        {{0, 0, z}, VERS_LE_BAS, Qt::Key_Up, Qt::ShiftModifier, false, z, 2},
    };
    for (const Cas& k : cas) {
        Piece p;
        TUnite* u = p.Unite(k.centre, k.normale, 0.6, 0.6, 0.6);
        TPlacement2D c = PageTerminaux();
        NumUniteSelectionnee = u->NumUnite();
        UniteCourante = u;
        const int vue = k.mods == Qt::ControlModifier ? VUE_DESSUS : VUE_FACE;
        const double coef = Coef(vue);
        const double avant = k.axe == 0 ? k.centre.X : k.axe == 1 ? k.centre.Y : k.centre.Z;
        c.ActionUniteFromKeyboard(k.key, k.mods);
        const double apres = k.axe == 0 ? u->Centre().X : k.axe == 1 ? u->Centre().Y : u->Centre().Z;
        if (k.saut) {
            const double pas = std::ceil(0.18 / coef);
            EXPECT_NEAR(std::abs(apres - avant), pas * coef, 1e-9) << k.key;
            EXPECT_GT(std::abs(apres - avant), 0.18);
            EXPECT_EQ(u->IsMur(), 0) << "off the face it was on";
        } else {
            EXPECT_NEAR(apres, k.final, 1e-9) << k.key;
        }
    }
}

TEST(Placement2D, KeyStepsOnAThinTerminalDoNotDrift)
{
    // In a 40 m room the 0.08 m thickness is under a pixel and drawn 2.5 px thick.
    Piece p(40.0, 20.0, 3.0);
    TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    NumUniteSelectionnee = u->NumUnite();
    UniteCourante = u;
    c.DrawScene2D();
    const TForme2D* f = Forme(c, VUE_FACE, Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite()));
    ASSERT_NE(f, nullptr);
    ASSERT_DOUBLE_EQ(f->Rect.height(), 2.5);
    for (int i = 0; i < 3; ++i) {
        c.ActionUniteFromKeyboard(Qt::Key_Left, Qt::ShiftModifier);
        c.ActionUniteFromKeyboard(Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_NEAR(u->Centre().X, 0.0, 1e-9);
    EXPECT_NEAR(u->Centre().Z, 0.0, 1e-9);
    // A click on it moves nothing either.
    const QPointF centre = Ecran(VUE_FACE, u->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_FACE, centre));
    c.layoutMouseMove(VUE_FACE, centre);
    c.layoutMouseUp(VUE_FACE, centre);
    EXPECT_NEAR(u->Centre().Z, 0.0, 1e-9);
}

TEST(Placement2D, F10RoundsTheCentreTo5CmHalfToEven)
{
    struct Cas
    {
        double entree, attendu;
    };
    const Cas cas[] = {{1.02, 1.00}, {-0.38, -0.40}, {1.33, 1.35}, {0.125, 0.10}, {-0.125, -0.10}, {0.025, 0.0}, {0.13, 0.15}};
    for (const Cas& k : cas) {
        const TPoint3DQuilmo r = TPlacement2D::ArrondiGrille({k.entree, k.entree, k.entree});
        EXPECT_NEAR(r.X, k.attendu, 1e-12) << k.entree;
    }
    EXPECT_TRUE(std::isnan(TPlacement2D::ArrondiGrille({NaN, 0.0, 0.0}).X));

    Piece p;
    TUnite* u = p.Unite({1.02, -0.38, 1.33}, TNormale3D(1, 0, 0));
    TPlacement2D c = PageTerminaux();
    NumUniteSelectionnee = u->NumUnite();
    UniteCourante = u;
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_F10, Qt::NoModifier), TActionClavier2D::Faite);
    EXPECT_NEAR(u->Centre().X, 1.00, 1e-12);
    EXPECT_NEAR(u->Centre().Y, -0.40, 1e-12);
    EXPECT_NEAR(u->Centre().Z, 1.35, 1e-12);
    // The blow direction is not re-derived, although the terminal now lies on the ceiling.
    EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionRight());
    // The scene was rebuilt from the model.
    EXPECT_NEAR(Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite())->CentreReel().X, 1.00, 1e-12);
}

TEST(Placement2D, F10OnAWallTerminalStaysInTheRoomUpTo25MmOffTheWall)
{
    struct Cas
    {
        double longueur, x;
        bool surLeMur;
    };
    const Cas cas[] = {
        {6.05, 3.0, false}, // the wall at 3.025 rounds inwards: 2.5 cm off it
        {6.06, 3.03, true}, // 3.03 rounds to 3.05, beyond the wall: clamped back onto it
    };
    for (const Cas& k : cas) {
        Piece p(k.longueur, 4.0, 2.7);
        TUnite* u = p.Unite({k.longueur / 2, 0.0, 0.0}, TNormale3D(-1, 0, 0));
        TPlacement2D c = PageTerminaux();
        NumUniteSelectionnee = u->NumUnite();
        UniteCourante = u;
        ASSERT_EQ(u->IsMur(), 1);
        c.ActionUniteFromKeyboard(Qt::Key_F10, Qt::NoModifier);
        EXPECT_NEAR(u->Centre().X, k.x, 1e-12) << k.longueur;
        EXPECT_EQ(u->IsMur(), k.surLeMur ? 1 : 0) << k.longueur;
    }
}

TEST(Placement2D, DeleteAsksOnlyWithASelection)
{
    Piece p;
    TUnite* u = p.Unite({0, 0, 0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Delete, Qt::NoModifier), TActionClavier2D::Aucune);
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_F10, Qt::NoModifier), TActionClavier2D::Aucune);
    NumUniteSelectionnee = u->NumUnite();
    UniteCourante = u;
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Delete, Qt::NoModifier), TActionClavier2D::Supprimer);
    EXPECT_EQ(p.local->ListeUnites().Count(), 1); // the page deletes after its confirmation
    // Ctrl held: Delete and other keys are left to the page's shortcuts.
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Delete, Qt::ControlModifier), TActionClavier2D::Aucune);
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_C, Qt::ControlModifier), TActionClavier2D::Aucune);
    EXPECT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Control, Qt::ControlModifier), TActionClavier2D::Faite);
    EXPECT_TRUE(c.Guides().Visible);
}

// Ctrl or Shift + arrows, then Delete and the page's confirmation: the guides and the name offered
// under the pointer go with the terminal, in either view; another terminal's delete leaves them.
TEST(Placement2D, DeletingTheSelectedTerminalClearsItsGuidesAndItsName)
{
    for (const Qt::KeyboardModifier mod : {Qt::ControlModifier, Qt::ShiftModifier}) {
        Piece p;
        TUnite* u = p.Unite({-1.0, 0.0, 0.0}, VERS_LE_BAS);
        TUnite* autre = p.Unite({1.0, 1.0, 0.5}, VERS_LE_BAS);
        TUnite* troisieme = p.Unite({0.0, -1.0, -0.5}, VERS_LE_BAS);
        TPlacement2D c = PageTerminaux();
        NumUniteSelectionnee = u->NumUnite();
        UniteCourante = u;
        c.DrawScene2D();
        ASSERT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Right, mod), TActionClavier2D::Faite);
        // The pointer rests on it: its name is offered.
        c.ChercheUniteLaPlusProche(VUE_FACE, Ecran(VUE_FACE, u->Centre()));
        ASSERT_EQ(c.NumUniteLaPlusProche(), u->NumUnite());
        ASSERT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Delete, Qt::NoModifier), TActionClavier2D::Supprimer);
        ASSERT_TRUE(c.Guides().Visible) << mod;

        // Another terminal deleted while this one stays selected: the guides stay on it.
        p.local->ListeUnites().Remove(troisieme);
        c.InitScene2D();
        EXPECT_TRUE(c.Guides().Visible) << mod;
        EXPECT_EQ(c.NumUniteLaPlusProche(), u->NumUnite()) << mod;

        // As the confirmation does: out of its room, nothing selected, the scene rebuilt.
        p.local->ListeUnites().Remove(u);
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
        c.InitScene2D();
        EXPECT_FALSE(c.Guides().Visible) << mod;
        EXPECT_EQ(c.NumUniteLaPlusProche(), -1) << mod;
        EXPECT_TRUE(c.UniteLaPlusProche().isEmpty()) << mod;
        EXPECT_FALSE(c.Marqueurs(VUE_DESSUS).Visible);
        EXPECT_FALSE(c.Marqueurs(VUE_FACE).Visible);
        // Nor does a redraw bring them back; the next terminal gets its own with the keys.
        c.DrawScene2D();
        EXPECT_FALSE(c.Guides().Visible) << mod;
        NumUniteSelectionnee = autre->NumUnite();
        UniteCourante = autre;
        c.DrawScene2D();
        EXPECT_FALSE(c.Guides().Visible) << mod;
        ASSERT_EQ(c.ActionUniteFromKeyboard(Qt::Key_Left, mod), TActionClavier2D::Faite);
        EXPECT_TRUE(c.Guides().Visible) << mod;
    }
}

// Faults mended ---------------------------------------------------------------------------------------

TEST(Placement2D, AClickOnlySelects)
{
    Piece p;
    // 0.15 m under the ceiling with a sideways normal, first of two.
    TUnite* u = p.Unite({0.0, 0.0, 1.20}, TNormale3D(1, 0, 0), 0.08, 0.6, 0.6, 2);
    TUnite* autre = p.Unite({1.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    const QPointF centre = Ecran(VUE_FACE, u->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_FACE, centre + QPointF(1, 1)));
    c.layoutMouseUp(VUE_FACE, centre + QPointF(1, 1));
    EXPECT_EQ(NumUniteSelectionnee, u->NumUnite());
    EXPECT_NEAR(u->Centre().Z, 1.20, 1e-12);
    EXPECT_TRUE(u->Normale3D_Stockee().IsDirectionRight());
    EXPECT_EQ(p.local->ListeUnites()[0], u);
    EXPECT_EQ(p.local->ListeUnites()[1], autre);
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
    // A move there and back is no drop either.
    ASSERT_TRUE(c.layoutMouseDown(VUE_FACE, centre));
    c.layoutMouseMove(VUE_FACE, centre);
    c.layoutMouseUp(VUE_FACE, centre);
    EXPECT_NEAR(u->Centre().Z, 1.20, 1e-12);
    EXPECT_EQ(p.local->ListeUnites()[0], u);
}

TEST(Placement2D, ADoubleClickMovesNothingAndTheSceneShowsItsPlace)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TUnite* autre = p.Unite({1.0, 1.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    const QPointF centre = Ecran(VUE_DESSUS, u->Centre());
    c.layoutMouseDown(VUE_DESSUS, centre);
    c.layoutMouseUp(VUE_DESSUS, centre);
    EXPECT_EQ(c.layoutDblClick(VUE_DESSUS, centre), u->NumUnite());
    // The second press of the double click, a jitter and its release.
    ASSERT_TRUE(c.layoutMouseDown(VUE_DESSUS, centre));
    c.layoutMouseMove(VUE_DESSUS, centre + QPointF(30, 0));
    c.layoutMouseUp(VUE_DESSUS, centre + QPointF(30, 0));
    EXPECT_DOUBLE_EQ(u->Centre().X, 0.0);
    EXPECT_EQ(p.local->ListeUnites()[0], u);
    EXPECT_EQ(p.local->ListeUnites()[1], autre);
    EXPECT_FALSE(c.GardeDoubleClic());
    // The drawing object and its shape are back too, not only the model.
    TUniteQuilmo* o = Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite());
    EXPECT_DOUBLE_EQ(o->CentreReel().X, 0.0);
    EXPECT_NEAR(Forme(c, VUE_DESSUS, o)->Rect.center().x(), centre.x(), 1e-9);

    // A double click whose release started no drag: the next drag is a drag.
    ASSERT_EQ(c.layoutDblClick(VUE_DESSUS, centre), u->NumUnite());
    c.layoutMouseUp(VUE_DESSUS, centre);
    EXPECT_FALSE(c.GardeDoubleClic());
    Glisse(c, VUE_DESSUS, u, TPoint3DQuilmo(1.0, 0.5, NaN));
    EXPECT_NEAR(u->Centre().X, 1.0, 1e-9);
}

TEST(Placement2D, PageEntryClearsADoubleClickGuardLeftBehind)
{
    Piece p;
    TUnite* u = p.Unite({0.0, 0.0, 0.0}, VERS_LE_BAS);
    TPlacement2D c = PageTerminaux();
    const QPointF centre = Ecran(VUE_DESSUS, u->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_DESSUS, centre));
    c.layoutMouseUp(VUE_DESSUS, centre);
    ASSERT_EQ(c.layoutDblClick(VUE_DESSUS, centre), u->NumUnite());
    // The options page opened; its release never came back. Entering the page again:
    c.EffaceGardeDoubleClic();
    c.CacheCadres();
    for (TVue2D* v : {&c.VueDessus(), &c.VueFace()})
        for (const TForme2D& f : v->Formes)
            EXPECT_NE(f.Tag, TAG_CADRE_SELECTION);
    EXPECT_FALSE(c.Guides().Visible);
    c.InitScene2D();
    Glisse(c, VUE_DESSUS, u, TPoint3DQuilmo(1.0, 0.5, NaN));
    EXPECT_NEAR(u->Centre().X, 1.0, 1e-9);
    EXPECT_NEAR(u->Centre().Y, 0.5, 1e-9);
}

TEST(Placement2D, RoomWithoutExtentOrUnsizedViewIgnoresGesturesAndKeys)
{
    struct Cas
    {
        double L, W, H;
        QSizeF taille;
    };
    const Cas cas[] = {
        {0.0, 4.0, 2.7, QSizeF(430, 350)},
        {NaN, 4.0, 2.7, QSizeF(430, 350)},
        {6.0, 4.0, -1.0, QSizeF(430, 350)},
        {6.0, 4.0, 2.7, QSizeF(0, 0)},
    };
    for (const Cas& k : cas) {
        Piece p(k.L, k.W, k.H);
        TUnite* u = p.Unite({1.02, 0.33, 0.41}, VERS_LE_BAS);
        p.Unite({-1.0, 0.0, 0.0}, VERS_LE_BAS);
        TPlacement2D c(TPage2D::Terminaux);
        c.SetTailleVues(k.taille, k.taille);
        c.InitScene2D();
        NumUniteSelectionnee = u->NumUnite();
        UniteCourante = u;
        for (int vue : {VUE_DESSUS, VUE_FACE}) {
            EXPECT_FALSE(c.layoutMouseDown(vue, QPointF(215, 175)));
            c.layoutMouseMove(vue, QPointF(300, 100));
            c.layoutMouseUp(vue, QPointF(300, 100));
            EXPECT_EQ(c.NumUniteLaPlusProche(), -1);
        }
        for (auto mods : {Qt::ControlModifier, Qt::ShiftModifier})
            for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
                c.ActionUniteFromKeyboard(key, mods);
        c.ActionUniteFromKeyboard(Qt::Key_F10, Qt::NoModifier);
        EXPECT_FALSE(c.TrackMouseDown(2, QPointF(0, 0)));
        EXPECT_DOUBLE_EQ(u->Centre().X, 1.02) << k.L << " " << k.H << " " << k.taille.width();
        EXPECT_DOUBLE_EQ(u->Centre().Y, 0.33);
        EXPECT_DOUBLE_EQ(u->Centre().Z, 0.41);
        EXPECT_EQ(p.local->ListeUnites()[0], u);
    }
}

// Forbidden zones -----------------------------------------------------------------------------------

namespace {

TPlacement2D PageInterdits()
{
    TPlacement2D c(TPage2D::Interdits);
    c.InitScene2D();
    return c;
}

} // namespace

TEST(Placement2D, ZoneAddedAtTheRoomCentreOrRefusedPerDimension)
{
    struct Cas
    {
        double l, w, h;
        bool ajoute, refusL, refusW, refusH;
    };
    const Cas cas[] = {
        {1, 1, 1, true, false, false, false},
        {6, 4, 2.7, true, false, false, false}, // exactly the room
        {7, 1, 1, false, true, false, false},
        {1, 4.5, 1, false, false, true, false},
        {1, 1, 3, false, false, false, true},
        {7, 5, 3, false, true, true, true},
        {0, 1, 1, false, false, false, false}, // not a size: no frame
        {1, NaN, 1, false, false, false, false},
        {1, 1, -2, false, false, false, false},
    };
    for (const Cas& k : cas) {
        Piece p;
        TPlacement2D c = PageInterdits();
        const TAjoutInterdit2D r = c.AjouterInterdit(k.l, k.w, k.h);
        EXPECT_EQ(r.Ajoute, k.ajoute) << k.l << " " << k.w << " " << k.h;
        EXPECT_EQ(r.RefusLongueur, k.refusL) << k.l;
        EXPECT_EQ(r.RefusLargeur, k.refusW) << k.w;
        EXPECT_EQ(r.RefusHauteur, k.refusH) << k.h;
        ASSERT_EQ(p.local->ListeInterdits().Count(), k.ajoute ? 1 : 0);
        ASSERT_EQ(Scene2DCourante->ListeObjets2DInterdits.size(), k.ajoute ? 1u : 0u);
        if (!k.ajoute) {
            EXPECT_EQ(InterditCourant, nullptr);
            continue;
        }
        const TInterdit* z = p.local->ListeInterdits()[0];
        EXPECT_EQ(InterditCourant, z);
        EXPECT_EQ(NumInterditSelectionne, z->NumInterdit());
        EXPECT_DOUBLE_EQ(z->Centre().X, 0.0);
        EXPECT_DOUBLE_EQ(z->Centre().Z, 0.0);
        EXPECT_DOUBLE_EQ(z->Longueur_Native(), k.l);
        EXPECT_DOUBLE_EQ(z->Largeur_Native(), k.w);
        EXPECT_DOUBLE_EQ(z->Hauteur_Native(), k.h);
        // Drawn at once, glowing as the selected zone.
        const TForme2D* f = Forme(c, VUE_DESSUS, Scene2DCourante->ListeObjets2DInterdits[0]);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Lueur);
    }
}

TEST(Placement2D, ZoneSizesTypedInFeetAreStoredInMetres)
{
    ScopedSession session;
    session.Session()->SetUniteLongueur(2);
    Piece p;
    TPlacement2D c = PageInterdits();
    ASSERT_TRUE(c.AjouterInterdit(10.0, 3.0, 2.0).Ajoute);
    const TInterdit* z = p.local->ListeInterdits()[0];
    EXPECT_NEAR(z->Longueur_Native(), 3.048, 1e-9);
    EXPECT_NEAR(z->Largeur_Native(), 0.9144, 1e-9);
    EXPECT_NEAR(z->Hauteur_Native(), 0.6096, 1e-9);
}

TEST(Placement2D, ZoneDragStopsAtTheWallAndNeverSnaps)
{
    Piece p;
    TInterdit* z = p.Zone({0, 0, 0}, 1.0, 1.0, 1.0);
    TInterdit* autre = p.Zone({-2, 1, 0}, 0.5, 0.5, 0.5);
    TPlacement2D c = PageInterdits();
    const QPointF depart = Ecran(VUE_DESSUS, z->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_DESSUS, depart));
    EXPECT_EQ(InterditCourant, z);
    c.layoutMouseMove(VUE_DESSUS, depart + QPointF(500, 0));
    EXPECT_DOUBLE_EQ(z->Centre().X, 2.5); // its face on the wall
    EXPECT_DOUBLE_EQ(z->Centre().Z, 0.0);
    TInterditQuilmo* o = Scene2DCourante->GetInterditQuilmoAvecSonIndex(z->NumInterdit());
    EXPECT_NEAR(Forme(c, VUE_FACE, o)->Rect.center().x(), Ecran(VUE_FACE, TPoint3DQuilmo(2.5, 0, 0)).x(), 1e-9);
    EXPECT_TRUE(Forme(c, VUE_FACE, o)->Lueur);
    // Released there it stays; the moved zone goes last.
    c.layoutMouseUp(VUE_DESSUS, depart + QPointF(500, 0));
    EXPECT_DOUBLE_EQ(z->Centre().X, 2.5);
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
    EXPECT_EQ(p.local->ListeInterdits()[1], z);
    // Dropped 0.1 m from the wall: no snap.
    const QPointF auMur = Ecran(VUE_DESSUS, z->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_DESSUS, auMur));
    c.layoutMouseMove(VUE_DESSUS, Ecran(VUE_DESSUS, TPoint3DQuilmo(2.4, 0.0, 0.0)));
    c.layoutMouseUp(VUE_DESSUS, Ecran(VUE_DESSUS, TPoint3DQuilmo(2.4, 0.0, 0.0)));
    EXPECT_NEAR(z->Centre().X, 2.4, 1e-9);
    EXPECT_EQ(p.local->ListeInterdits()[1], z);
    EXPECT_EQ(p.local->ListeInterdits()[0], autre);
    EXPECT_EQ(Scene2DCourante->ListeObjets2DInterdits.back(), o);
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
}

TEST(Placement2D, ZoneKeys)
{
    Piece p;
    TInterdit* z = p.Zone({0, 0, 0}, 1.0, 1.0, 1.0);
    TPlacement2D c = PageInterdits();
    EXPECT_EQ(c.ActionInterditFromKeyboard(Qt::Key_Delete, Qt::NoModifier), TActionClavier2D::Aucune);
    InterditCourant = z;
    NumInterditSelectionne = z->NumInterdit();
    c.DrawScene2D();
    const double coefDessus = Coef(VUE_DESSUS);
    const double coefFace = Coef(VUE_FACE);
    EXPECT_EQ(c.ActionInterditFromKeyboard(Qt::Key_Right, Qt::NoModifier), TActionClavier2D::Aucune);
    EXPECT_DOUBLE_EQ(z->Centre().X, 0.0);
    EXPECT_EQ(c.ActionInterditFromKeyboard(Qt::Key_Right, Qt::ControlModifier), TActionClavier2D::Faite);
    EXPECT_NEAR(z->Centre().X, 5 * coefDessus, 1e-9);
    EXPECT_EQ(ShapeEnDeplacement, nullptr);
    c.ActionInterditFromKeyboard(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(z->Centre().Z, 5 * coefFace, 1e-9);
    // Against the +X wall, Ctrl + Right leaves it in place.
    z->SetCentre({2.5, 0, 0});
    c.InitScene2D();
    c.ActionInterditFromKeyboard(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(z->Centre().X, 2.5);
    EXPECT_EQ(c.ActionInterditFromKeyboard(Qt::Key_Delete, Qt::NoModifier), TActionClavier2D::Supprimer);
    // F10 clamps only the centre: a face may end 2 cm beyond the wall.
    z->SetLongueur_Native(0.94);
    z->SetCentre({2.53, 0.33, 0.41});
    c.InitScene2D();
    EXPECT_EQ(c.ActionInterditFromKeyboard(Qt::Key_F10, Qt::NoModifier), TActionClavier2D::Faite);
    EXPECT_NEAR(z->Centre().X, 2.55, 1e-12);
    EXPECT_NEAR(z->Centre().Y, 0.35, 1e-12);
    EXPECT_NEAR(z->Centre().Z, 0.40, 1e-12);
    EXPECT_NEAR(z->Centre().X + 0.47 - 3.0, 0.02, 1e-12);
}

TEST(Placement2D, AClickOnAZoneKeepsTheZoneOrder)
{
    Piece p;
    TInterdit* z = p.Zone({0, 0, 0}, 1.0, 1.0, 1.0);
    TInterdit* autre = p.Zone({-2, 1, 0}, 0.5, 0.5, 0.5);
    TPlacement2D c = PageInterdits();
    const QPointF centre = Ecran(VUE_FACE, z->Centre());
    ASSERT_TRUE(c.layoutMouseDown(VUE_FACE, centre));
    c.layoutMouseUp(VUE_FACE, centre);
    EXPECT_EQ(p.local->ListeInterdits()[0], z);
    EXPECT_EQ(p.local->ListeInterdits()[1], autre);
    EXPECT_EQ(NumInterditSelectionne, z->NumInterdit());
}

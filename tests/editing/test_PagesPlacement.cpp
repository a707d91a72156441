// The terminal placement page and the forbidden-zone page driven offscreen through their component
// names: views and zoom, the listening point, the terminal actions, the zone fields and frames.
#include "BaseDemo.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "common/ControleNomme.h"
#include "common/RouteurEssai.h"
#include "common/TestEnv.h"
#include "editing/TBandeauPlacement.h"
#include "editing/TVueScene2D.h"
#include "editing/TfrmSaisieTerminaux.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_scenes2DQuilmo.h"
#include "selection/NomPropre.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QFocusEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <variant>

namespace {

// Takes the place of the main window's router. The overrides only record what the page asked for,
// so no dialog opens and nothing is deleted, and a test can then check the request itself. Page
// changes are read from the pages list inherited from RouteurEssai.
struct RouteurPlacement : RouteurEssai
{
    QStringList titres;
    QStringList questions;
    // Holds just the latest object, while titres and questions grow by one entry per request.
    // Check the list size first to be sure the object belongs to the request being tested.
    TObjetASupprimer objet;
    std::vector<std::pair<TUnite*, int>> arbre;
    // The third text is dropped, as no test here reads it.
    void DemandeSuppression(const QString& titre, const QString& question, const QString&, const TObjetASupprimer& o) override
    {
        titres << titre;
        questions << question;
        objet = o;
    }
    void UpdateProjetDansTree(TUnite* u, int t) override { arbre.emplace_back(u, t); }
};

// The globals the two pages read; a 6 x 4 x 2.7 m room, current.
struct BancPlacement
{
    // Declaration order matters: projet is built with the address of session, so session has to
    // come before it, and it is destroyed after it.
    TSession session;
    TSysteme systeme;
    RouteurPlacement routeur;
    TProjet projet{&session};
    TLocal* local = nullptr;
    // These copies are taken by the member initialisers, which run before the constructor body.
    // The body then overwrites the globals, so taking the copies any later would save the bench's
    // own pointers and the destructor would restore dangling ones.
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    IRouteur* oldRouteur = RouteurCourant;
    TBaseTech* oldBase = BaseTechCourante;

    // Builds project, building and room, then makes them current through the globals the pages
    // read. The selection is emptied explicitly because those globals outlive a test. The room is
    // centred on zero: X runs from -3 to 3, Y from -2 to 2, Z from -1.35 to 1.35, and the wall
    // positions expected in the tests follow from this.
    BancPlacement()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        // Language 1 is French. The tests that need another language set it themselves after the
        // bench is built.
        systeme.SetCurrentLanguage(1);
        RouteurCourant = &routeur;
        BaseTechCourante = &Base();
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur_Native(6.0);
        local->SetLargeur_Native(4.0);
        local->SetHauteur_Native(2.7);
        ProjetCourant = &projet;
        BatimentCourant = b;
        LocalCourant = local;
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
        InterditCourant = nullptr;
        NumInterditSelectionne = -1;
        AfficherOreille = false;
    }
    // Runs before the members are destroyed, so the scene is dropped while the project and room
    // still exist, and no global is left pointing into them. Tests declare the bench before the
    // page, so that the page is destroyed first, while the globals are still set.
    ~BancPlacement()
    {
        Scene2DCourante.reset();
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
        InterditCourant = nullptr;
        NumInterditSelectionne = -1;
        AfficherOreille = false;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        RouteurCourant = oldRouteur;
        BaseTechCourante = oldBase;
    }
    // Creates page n through its registered factory and gives it a fixed size. It neither shows
    // nor fills the page: the caller sets the model and the selection first, then calls InitForm.
    // The tests use page 8 for terminals and page 16 for forbidden zones.
    std::unique_ptr<TPageBase> Page(int n)
    {
        std::unique_ptr<TPageBase> p(RegistrePages::Pages().at(n).fabrique());
        p->resize(990, 720);
        return p;
    }
    // A ceiling supply terminal of family 1, 600 x 600 mm, blowing down.
    TUnite* Terminal(const TPoint3DQuilmo& centre, int idFam = 1)
    {
        auto* u = new TUnite(local);
        local->ListeUnites().Add(u);
        u->SetIdFam(idFam);
        u->Hypotheses().psens_air = 1;
        // The flow that tests read back: one terminal gives 300 in the supply field and two give
        // 600.
        u->Hypotheses().pDebit = 300;
        u->Hypotheses().ppose = 2;
        // The size is held twice, in millimetres here and in metres on the terminal below, so both
        // have to change together: 600 with 0.6 and 300 with 0.3.
        u->TerminalLigne()->L_mm = 600;
        u->TerminalLigne()->H_mm = 300;
        u->SetDimXReele(0.6);
        u->SetDimYReele(0.3);
        // With the centre at Z 1.31, as the tests place it, half this thickness reaches 1.31 +
        // 0.04 = 1.35, the ceiling of the 2.7 m room.
        u->SetDimZReele(0.08);
        u->SetNormale3D(TNormale3D(0, 0, -1));
        u->SetCentre(centre);
        return u;
    }
    // Page 8 shown with a terminal selected, as the project tree leaves it.
    std::unique_ptr<TPageBase> PlacementAvecTerminalChoisi()
    {
        // The selection is two globals, the pointer and the number, and both have to name the same
        // terminal. They are set before InitForm, so that the page opens with the terminal already
        // selected.
        TUnite* u = Terminal(TPoint3DQuilmo(0, 0, 1.31));
        UniteCourante = u;
        NumUniteSelectionnee = u->NumUnite();
        auto page = Page(8);
        page->InitForm();
        return page;
    }
};

// Uses isVisibleTo rather than isVisible, because most tests never show the page: the answer is
// whether the widget would appear if the page did. A name that is not found also gives false, just
// like a hidden widget.
bool Visible(QWidget* page, const char* nom)
{
    QWidget* w = Dans<QWidget>(page, nom);
    return w && w->isVisibleTo(page);
}

// Returns void because ASSERT_NE needs it. A missing widget ends this helper and marks the test as
// failed, but the calling test goes on to its next line. The click lands 5 pixels inside the
// widget's top left corner.
void Clic(QWidget* page, const char* nom)
{
    QWidget* w = Dans<QWidget>(page, nom);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// The record of a terminal's main shape in a view, -1 when it has none.
int FormeUnite(TVueScene2D* v, int num)
{
    // The value indexes Vue().Formes and also serves for v->Item(). The tests look it up again
    // after an action instead of keeping it, since a redraw can change the records. Check for -1
    // before indexing wherever the terminal may be absent.
    return TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(v->Vue(), num);
}

// A click without movement, sent to the viewport because that is the widget of a graphics view
// which receives the mouse. The position is rounded to a whole pixel, so it can be off by half a
// pixel from the point asked for.
void PresseSur(TVueScene2D* v, const QPointF& p)
{
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, p.toPoint());
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, p.toPoint());
}

// ---------------------------------------------------------------------------------------------
// Views

TEST(PagePlacement, ViewsDrawAtTheFrameSizeBeforeEverShownAndHitsReachTheirTerminal)
{
    BancPlacement b;
    // The two terminals lie on opposite sides of the centre, which leaves the middle of both views
    // free for the no-hit check below.
    TUnite* gauche = b.Terminal(TPoint3DQuilmo(-2.0, 1.0, 1.31));
    TUnite* droite = b.Terminal(TPoint3DQuilmo(2.0, -1.0, 1.31));
    auto page = b.Page(8);
    page->InitForm(); // never shown: the frame sizes set the scale
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    auto* face = Dans<TVueScene2D>(page.get(), "lyFace");
    for (TVueScene2D* v : {dessus, face}) {
        EXPECT_EQ(v->Vue().Taille, QSizeF(430, 350));
        // A shape that is not visible keeps its record but has no graphics item, so the counts
        // agree only when hidden records are left out. This is also why Item() may give null for a
        // valid index.
        EXPECT_EQ(v->NombreItems(), int(std::count_if(v->Vue().Formes.begin(), v->Vue().Formes.end(),
                                                      [](const TForme2D& f) { return f.Visible; })));
        for (TUnite* u : {gauche, droite}) {
            const int i = FormeUnite(v, u->NumUnite());
            ASSERT_GE(i, 0);
            // The hit may be another shape of the same terminal than its main one, so the object's
            // number is compared below and not the index of the shape.
            const int touche = v->FormeSous(v->Vue().Formes[i].Rect.center());
            ASSERT_GE(touche, 0);
            EXPECT_EQ(v->Vue().Formes[touche].Objet->IndexObjet(), u->NumUnite());
        }
        // The room's background and a point outside every terminal are no hit.
        EXPECT_EQ(v->FormeSous(QPointF(215, 175)), -1);
    }
    // Top view: the room 6 x 4 m fills 85 % of the limiting width.
    EXPECT_DOUBLE_EQ(Scene2DCourante->Echelle.CoefVueDessus, 6.0 / (430 * 0.85));
    // The coefficient is metres per pixel: 6 / (430 x 0.85) = 6 / 365.5, about 0.0164. The depth
    // would need only 4 / (350 x 0.85), about 0.0134, so the length is what limits. The 0.6 m
    // terminal is then about 36.6 pixels wide, with its centre near x = 215 - 122 = 93 and y = 175
    // - 61 = 114.
    const QRectF r = dessus->Vue().Formes[FormeUnite(dessus, gauche->NumUnite())].Rect;
    EXPECT_NEAR(r.width(), 0.6 / Scene2DCourante->Echelle.CoefVueDessus, 1e-9);
    EXPECT_LT(r.center().x(), 215);
    EXPECT_LT(r.center().y(), 175); // +Y is up on screen
}

TEST(PagePlacement, PressOnATerminalSelectsItAndFillsThePanelWithoutMovingIt)
{
    BancPlacement b;
    MessagesTraduits::lb_debit = QStringLiteral("Débit");
    TUnite* u = b.Terminal(TPoint3DQuilmo(-2.0, 1.0, 1.31));
    TUnite* autre = b.Terminal(TPoint3DQuilmo(2.0, -1.0, 1.31));
    auto page = b.Page(8);
    page->InitForm();
    EXPECT_FALSE(Visible(page.get(), "lyMenuActions"));
    EXPECT_TRUE(Visible(page.get(), "lyOptionsDesTerminaux")); // the way to the terminal list
    auto* face = Dans<TVueScene2D>(page.get(), "lyFace");
    const TPoint3DQuilmo avant = u->Centre();
    // The press goes through the front view, while the checks that follow cover the shared
    // selection, the panel and both views.
    PresseSur(face, face->Vue().Formes[FormeUnite(face, u->NumUnite())].Rect.center());
    EXPECT_EQ(NumUniteSelectionnee, u->NumUnite());
    EXPECT_EQ(UniteCourante, u);
    ASSERT_FALSE(b.routeur.arbre.empty());
    EXPECT_EQ(b.routeur.arbre.back(), std::make_pair(u, -1));
    EXPECT_TRUE(Visible(page.get(), "lyMenuActions"));
    EXPECT_FALSE(Visible(page.get(), "lyOptionsDesTerminaux"));
    EXPECT_TRUE(Visible(page.get(), "lbPositionDessus"));
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLongueur")->text(), QStringLiteral("600"));
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edHauteur")->text(), QStringLiteral("300"));
    EXPECT_TRUE(Dans<QLabel>(page.get(), "lbDebit")->text().contains(QStringLiteral("300")));
    EXPECT_FALSE(Dans<QLineEdit>(page.get(), "edNomUnite")->text().isEmpty());
    // Selecting is no drop: the terminal keeps its place and its rank.
    EXPECT_EQ(u->Centre().X, avant.X);
    // Compared exactly on purpose. The press was rounded to a whole pixel, worth about 0.016 m
    // here, so a position converted back from the screen and written to the model would show as a
    // small difference.
    EXPECT_EQ(u->Centre().Z, avant.Z);
    // The order is checked because a real drag moves the terminal to the end of the list, as the
    // drag test below expects. A simple press has to leave u first.
    EXPECT_EQ(b.local->ListeUnites()[0], u);
    EXPECT_EQ(b.local->ListeUnites()[1], autre);
    // The selection frame is drawn in both views.
    for (const char* nom : {"lyDessus", "lyFace"}) {
        auto* v = Dans<TVueScene2D>(page.get(), nom);
        // Exactly one frame: none would mean that the view was not redrawn, and two that an
        // earlier frame was left behind.
        EXPECT_EQ(std::count_if(v->Vue().Formes.begin(), v->Vue().Formes.end(),
                                [](const TForme2D& f) { return f.Tag == TAG_CADRE_SELECTION; }),
                  1)
            << nom;
    }
}

// ---------------------------------------------------------------------------------------------
// Zoom

TEST(PagePlacement, ZoomByTitlePositionSwitchAndCube)
{
    BancPlacement b;
    auto page = b.PlacementAvecTerminalChoisi();
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    auto* face = Dans<TVueScene2D>(page.get(), "lyFace");
    // One click and the state expected once its animation is over. Each row starts from the state
    // the row before left, so rows cannot be reordered or removed on their own. For instance, the
    // second click on lbVueDeDessus zooms out only because the first zoomed in.
    struct Etape
    {
        const char* clic;
        bool zoom;
        QSize tailleDessus, tailleFace;
        bool faceVisible, dessusVisible;
    };
    // N is the normal frame size and Z the zoomed one. Only the view being zoomed changes size;
    // the hidden one keeps N.
    const QSize N(430, 350), Z(786, 640);
    const Etape etapes[] = {
        {"imgCubeDessus", false, N, N, true, true},       // a cube does nothing unzoomed
        {"lbVueDeDessus", true, Z, N, false, true},       // title zooms its view
        {"lbVueDeDessus", false, N, N, true, true},       // clicked again while zoomed: zoom out
        {"lbPositionFace", true, N, Z, true, false},      // position label of the front view
        {"imgCubeFace", false, N, N, true, true},         // the cube zooms out
        {"imgZoomActuelDessus", true, Z, N, false, true}, // the switch zooms in
        {"imgZoomActuelDessus", false, N, N, true, true}, // and out
    };
    // The factory returns the base page type, and ZoomEnCours exists on the concrete page. The
    // same cast is used wherever a test has to wait for a zoom.
    auto* frm = dynamic_cast<TfrmSaisieTerminaux*>(page.get());
    ASSERT_NE(frm, nullptr);
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.clic);
        Clic(page.get(), e.clic);
        // The frame grows or shrinks for 0.2 s; the new scale comes at the end.
        for (int i = 0; i < 400 && frm->ZoomEnCours(); ++i)
            QTest::qWait(5);
        // The wait above is bounded at 400 turns of 5 ms, so about 2 s or ten times the animation.
        // If the zoom is still running, the test stops here, since the sizes and scales below
        // would be those of a step in between.
        ASSERT_FALSE(frm->ZoomEnCours());
        EXPECT_EQ(ZoomActif, e.zoom);
        EXPECT_EQ(dessus->Vue().Taille, QSizeF(e.tailleDessus));
        EXPECT_EQ(face->Vue().Taille, QSizeF(e.tailleFace));
        EXPECT_EQ(Visible(page.get(), "rectFace"), e.faceVisible);
        EXPECT_EQ(Visible(page.get(), "rectDessus"), e.dessusVisible);
        // A zoomed view hides the distance line under the views, and the track markers: drawn for
        // the normal views, they would move the terminal elsewhere than the pointer shows.
        EXPECT_EQ(Visible(page.get(), "lyPositionUnite"), !e.zoom);
        for (const char* marqueur : {"ImgTrackVDessus", "ImgTrackHDessus", "ImgTrackVFace", "ImgTrackHFace"})
            EXPECT_EQ(Visible(page.get(), marqueur), !e.zoom) << marqueur;
        // The scale follows the frame: the 6 x 4 room fills 85 % of the limiting direction.
        TEchelleQuilmo attendu;
        // Built with the class the page itself uses, so this checks which frame size the page
        // passes on; the formula is checked with plain numbers in the first test. Zoomed, the top
        // view gives 6 / (786 x 0.85), about 0.0090 m per pixel, against 0.0164 at normal size.
        // The hidden view keeps the scale of its normal size.
        attendu.SetCoef(6.0, 4.0, QSizeF(e.tailleDessus), VUE_DESSUS);
        attendu.SetCoef(6.0, 2.7, QSizeF(e.tailleFace), VUE_FACE);
        EXPECT_DOUBLE_EQ(Scene2DCourante->Echelle.CoefVueDessus, attendu.CoefVueDessus);
        EXPECT_DOUBLE_EQ(Scene2DCourante->Echelle.CoefVueFace, attendu.CoefVueFace);
    }
    // Entering the page again shows both views at normal size.
    Clic(page.get(), "lbVueDeFace");
    // There is no wait after this click: the flag is set as soon as the zoom is asked for, so
    // InitForm may arrive while the frame is still growing and has to bring back the normal size
    // all the same.
    ASSERT_TRUE(ZoomActif);
    page->InitForm();
    EXPECT_FALSE(ZoomActif);
    EXPECT_EQ(face->Vue().Taille, QSizeF(N));
    EXPECT_TRUE(Visible(page.get(), "rectDessus"));
}

// Around a zoom the view's drawing fades out at its old scale and back in at its new one.
TEST(PagePlacement, TheDrawingFadesOutAndBackInAroundAZoom)
{
    BancPlacement b;
    auto page = b.PlacementAvecTerminalChoisi();
    auto* frm = dynamic_cast<TfrmSaisieTerminaux*>(page.get());
    ASSERT_NE(frm, nullptr);
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    ASSERT_NE(dessus, nullptr);
    // Each opacity step is stored with the view size at that very moment, which ties the fade to
    // the change of scale. The connection is made before the first click so that no step is
    // missed.
    std::vector<std::pair<double, QSizeF>> pas;
    QObject::connect(dessus, &TVueScene2D::OpaciteChangee,
                     [&](double o) { pas.emplace_back(o, dessus->Vue().Taille); });
    const QSizeF N(430, 350), Z(786, 640);
    const struct
    {
        const char* clic;
        QSizeF avant, apres;
    } cas[] = {{"lbVueDeDessus", N, Z}, {"imgCubeDessus", Z, N}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.clic);
        // Starts each case with an empty record. The second case needs the first to have left the
        // view zoomed.
        pas.clear();
        Clic(page.get(), c.clic);
        for (int i = 0; i < 400 && frm->ZoomEnCours(); ++i)
            QTest::qWait(5);
        ASSERT_FALSE(frm->ZoomEnCours());
        // The first step at zero opacity splits the record: what comes before is the fade out at
        // the old size, and what comes after is the fade in at the new one.
        const auto noir = std::find_if(pas.begin(), pas.end(), [](const auto& p) { return p.first == 0.0; });
        ASSERT_NE(noir, pas.end()) << "faded out";
        for (auto it = pas.begin(); it != noir; ++it)
            EXPECT_EQ(it->second, c.avant);
        // The step at zero is in neither loop. Nothing can be seen at that moment, so the view may
        // hold either size then.
        for (auto it = noir + 1; it != pas.end(); ++it)
            EXPECT_EQ(it->second, c.apres);
        ASSERT_FALSE(pas.empty());
        EXPECT_EQ(pas.back().first, 1.0) << "faded back in";
        EXPECT_EQ(dessus->Opacite(), 1.0);
        // The view's opacity and that of its items are separate values, so an item left half faded
        // would not show in Opacite(). Shapes without an item are passed over.
        for (int i = 0; i < static_cast<int>(dessus->Vue().Formes.size()); ++i) {
            if (QGraphicsItem* item = dessus->Item(i)) {
                EXPECT_EQ(item->opacity(), 1.0);
            }
        }
    }
}

TEST(PagePlacement, AxisPicturesFollowTheOriginCorner)
{
    BancPlacement b;
    auto page = b.Page(8);
    struct Cas
    {
        TPoint3DQuilmo origine;
        const char* montres[4];
        const char* caches[4];
    };
    // The first origin is the corner with the lowest X, Y and Z, which wants the plain pictures.
    // The second is on the far side in X and Y, with Z at 0 rather than at the ceiling's 1.35, and
    // Z still takes the inverse picture.
    const Cas cas[] = {
        {{-3, -2, -1.35}, {"imgX", "imgX2", "imgY", "imgZ"}, {"imgXInverse", "imgXInverse2", "imgYInverse", "imgZInverse"}},
        {{3, 2, 0}, {"imgXInverse", "imgXInverse2", "imgYInverse", "imgZInverse"}, {"imgX", "imgX2", "imgY", "imgZ"}},
    };
    for (const Cas& c : cas) {
        // Changing the model alone does not touch the page: InitForm has to follow for the
        // pictures to be chosen again.
        b.local->SetOrigine(c.origine);
        page->InitForm();
        for (const char* n : c.montres)
            EXPECT_TRUE(Visible(page.get(), n)) << n;
        for (const char* n : c.caches)
            EXPECT_FALSE(Visible(page.get(), n)) << n;
    }
    // Not French: the English mounting picture.
    b.systeme.SetCurrentLanguage(2);
    page->InitForm();
    EXPECT_TRUE(Visible(page.get(), "imgPoseEn"));
    EXPECT_FALSE(Visible(page.get(), "imgPose"));
}

// ---------------------------------------------------------------------------------------------
// Listening point

TEST(PagePlacement, ListeningPointSwitchDeselectsAndShowsTheOctaveTable)
{
    BancPlacement b;
    MessagesTraduits::lb_acousticIndisponible = QStringLiteral("Niveau indisponible");
    TUnite* u = b.Terminal(TPoint3DQuilmo(0, 0, 1.31), 987654); // no sound data: undefined level
    b.local->SetOreille(TPoint3DQuilmo(1.0, 0.5, -0.2));
    // A terminal is selected first, so that the click on the ear has a selection to clear.
    UniteCourante = u;
    NumUniteSelectionnee = u->NumUnite();
    auto page = b.Page(8);
    page->InitForm();
    ASSERT_TRUE(Visible(page.get(), "lyMenuActions"));
    Clic(page.get(), "imgOreille");
    EXPECT_TRUE(AfficherOreille);
    EXPECT_EQ(NumUniteSelectionnee, -1);
    EXPECT_EQ(UniteCourante, nullptr);
    EXPECT_FALSE(Visible(page.get(), "lyMenuActions"));
    EXPECT_TRUE(Visible(page.get(), "lyOreille"));
    EXPECT_TRUE(Visible(page.get(), "lbDistance"));
    // The label repeats the coordinates given to SetOreille with two decimals and a decimal comma:
    // -0.2 reads "-0,20".
    EXPECT_EQ(Dans<QLabel>(page.get(), "lbDistance")->text(), QStringLiteral("X = 1,00 - Y = 0,50 - Z = -0,20"));
    // Undefined level: only the title, in italics; "-" in red over the drawing.
    auto* titre = Dans<QLabel>(page.get(), "lbTitrePressionAcoustique");
    EXPECT_EQ(titre->text(), QStringLiteral("Niveau indisponible"));
    EXPECT_TRUE(titre->font().italic());
    EXPECT_FALSE(Visible(page.get(), "lbDb63"));
    EXPECT_FALSE(Visible(page.get(), "lbGlobal"));
    auto* niveau = Dans<QLabel>(page.get(), "lbNiveauGlobalLocal");
    EXPECT_EQ(niveau->text(), QStringLiteral("-"));
    EXPECT_TRUE(niveau->styleSheet().contains(QStringLiteral("#FF0000")));
    // The ear is drawn in both views.
    for (const char* nom : {"lyDessus", "lyFace"}) {
        auto* v = Dans<TVueScene2D>(page.get(), nom);
        // The ear is recognised by its fill, which stands out among the shapes of the view
        // whatever its index.
        EXPECT_TRUE(std::any_of(v->Vue().Formes.begin(), v->Vue().Formes.end(),
                                [](const TForme2D& f) { return f.Remplissage == TRemplissage2D::ModeleOreille; }))
            << nom;
    }
    Clic(page.get(), "imgOreille");
    EXPECT_FALSE(AfficherOreille);
    EXPECT_FALSE(Visible(page.get(), "lyOreille"));
    auto* face = Dans<TVueScene2D>(page.get(), "lyFace");
    EXPECT_FALSE(std::any_of(face->Vue().Formes.begin(), face->Vue().Formes.end(),
                             [](const TForme2D& f) { return f.Remplissage == TRemplissage2D::ModeleOreille; }));
}

// ---------------------------------------------------------------------------------------------
// Actions

TEST(PagePlacement, ActionsOnTheSelectedTerminal)
{
    BancPlacement b;
    TUnite* u = b.Terminal(TPoint3DQuilmo(1.5, 1.0, 1.31));
    UniteCourante = u;
    NumUniteSelectionnee = u->NumUnite();
    // The bench does not reset this global, so a test that reads it starts from a fresh value. The
    // mode 2 and the positioning 3 are there to be recognised after action 6, which has to leave
    // both as it found them.
    SelectionCourante = TSelection();
    SelectionCourante.FMode = 2;
    SelectionCourante.FPositionnement = 3;
    auto page = b.Page(8);
    page->InitForm();
    EXPECT_FALSE(Visible(page.get(), "imgActionUnite03"));
    EXPECT_FALSE(Visible(page.get(), "imgActionUnite04"));

    // 5: length and height swapped.
    Clic(page.get(), "imgActionUnite05");
    // The 0.6 x 0.3 terminal becomes 0.3 x 0.6. The drawn rectangle below has to turn with it,
    // which shows that the action also redraws the view.
    EXPECT_DOUBLE_EQ(u->DimXReele(), 0.3);
    EXPECT_DOUBLE_EQ(u->DimYReele(), 0.6);
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    const QRectF r = dessus->Vue().Formes[FormeUnite(dessus, u->NumUnite())].Rect;
    EXPECT_LT(r.width(), r.height()); // the view shows it turned

    // 2: a copy at the room centre, selected.
    Clic(page.get(), "imgActionUnite02");
    ASSERT_EQ(b.local->ListeUnites().Count(), 2);
    // The copy goes to the end of the list and the original keeps index 0. The original stands at
    // X 1.5 and Y 1.0, so a copy found at zero was placed there and did not just inherit its
    // position.
    TUnite* copie = b.local->ListeUnites()[1];
    EXPECT_EQ(UniteCourante, copie);
    EXPECT_EQ(NumUniteSelectionnee, copie->NumUnite());
    EXPECT_EQ(copie->Centre().X, 0.0);
    EXPECT_EQ(copie->Centre().Y, 0.0);
    EXPECT_GE(FormeUnite(dessus, copie->NumUnite()), 0);

    // 6: the options of the copy, carried to the extended selection.
    Clic(page.get(), "imgActionUnite06");
    ASSERT_FALSE(b.routeur.pages.empty());
    EXPECT_EQ(b.routeur.pages.back(), 11);
    EXPECT_EQ(SelectionCourante.NumUniteEnCours, copie->NumUnite());
    // The list holds just the family of the selected terminal, which is 1 by default in
    // Terminal().
    EXPECT_EQ(SelectionCourante.FListeIdFam, QList<int>{1});
    EXPECT_EQ(SelectionCourante.FMode, 2); // put back after the page was shown
    EXPECT_EQ(SelectionCourante.FPositionnement, 3);

    // 1: the confirmation of the main window, with the terminal on its Yes.
    Clic(page.get(), "imgActionUnite01");
    ASSERT_EQ(b.routeur.titres.size(), 1);
    // The object to delete is a variant that can carry a terminal or a zone. The type is asserted
    // first because std::get throws when the variant holds the other one.
    ASSERT_TRUE(std::holds_alternative<TUnite*>(b.routeur.objet));
    EXPECT_EQ(std::get<TUnite*>(b.routeur.objet), copie);
    EXPECT_EQ(b.local->ListeUnites().Count(), 2); // nothing deleted by the page itself

    // The Delete key asks the same; without a selection it does nothing.
    EXPECT_TRUE(page->ActionFromKeyboard(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(b.routeur.titres.size(), 2);
    NumUniteSelectionnee = -1;
    UniteCourante = nullptr;
    // The globals were changed directly, without going through the page, so a redraw lets it take
    // note that nothing is selected any more before the key is tried again.
    page->DrawScene2D();
    EXPECT_FALSE(page->ActionFromKeyboard(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(b.routeur.titres.size(), 2);
}

TEST(PagePlacement, TerminalOfAFamilyGoneIsOtherAndItsActionsDoNothing)
{
    BancPlacement b;
    MessagesTraduits::lb_Autre = QStringLiteral("Autre");
    // The base has no family with this number, which is what makes the terminal an orphan. It can
    // still be selected and shown, under the text set for lb_Autre.
    TUnite* u = b.Terminal(TPoint3DQuilmo(1.5, 1.0, 1.31), 987654);
    UniteCourante = u;
    NumUniteSelectionnee = u->NumUnite();
    SelectionCourante = TSelection();
    auto page = b.Page(8);
    page->InitForm();
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edNomUnite")->text(), QStringLiteral("Autre"));
    // Each action would leave its own trace: a request for 01, a second terminal for 02, a length
    // of 0.3 for 05, a page change and a terminal number for 06. The checks below look for each of
    // them in turn.
    for (const char* n : {"imgActionUnite01", "imgActionUnite02", "imgActionUnite05", "imgActionUnite06"})
        Clic(page.get(), n);
    EXPECT_EQ(b.local->ListeUnites().Count(), 1);
    EXPECT_DOUBLE_EQ(u->DimXReele(), 0.6);
    EXPECT_TRUE(b.routeur.titres.isEmpty());
    EXPECT_TRUE(b.routeur.pages.empty());
    EXPECT_EQ(SelectionCourante.NumUniteEnCours, 0);
}

TEST(PagePlacement, PlacedSupplyAboveTargetIsRedBold)
{
    BancPlacement b;
    // The target is 500. One terminal of 300 stays below it and is shown plainly; the second
    // brings the total to 600, above the target, and turns the field red and bold.
    b.local->SetDebitSoufflage_Native(500);
    b.Terminal(TPoint3DQuilmo(0, 0, 1.31));
    auto page = b.Page(8);
    page->InitForm();
    auto* souf = Dans<QLineEdit>(page.get(), "edDebitPoseSouf");
    EXPECT_EQ(souf->text(), QStringLiteral("300"));
    EXPECT_FALSE(souf->font().bold());
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edDebitDefautSouf")->text(), QStringLiteral("500"));
    b.Terminal(TPoint3DQuilmo(1, 0, 1.31));
    // The second terminal was added straight to the model, so the totals are brought up to date by
    // this redraw, without entering the page again.
    page->DrawScene2D();
    EXPECT_EQ(souf->text(), QStringLiteral("600"));
    EXPECT_TRUE(souf->font().bold());
    EXPECT_TRUE(souf->styleSheet().contains(QStringLiteral("#FF0000")));
}

TEST(PagePlacement, ButtonsLeadTo3DTheSimpleSelectionAndTheTerminalList)
{
    BancPlacement b;
    b.Terminal(TPoint3DQuilmo(0, 0, 1.31));
    auto page = b.Page(8);
    page->InitForm();
    auto* img2d3d = Dans<TImageBouton>(page.get(), "img2d3d");
    ASSERT_NE(img2d3d, nullptr);
    Clic(page.get(), "img2d3d");
    Clic(page.get(), "imgPose");
    Clic(page.get(), "btOptionsDesTerminaux");
    // The whole list is compared, so a wrong order or one page change too many fails as well as a
    // missing one.
    EXPECT_EQ(b.routeur.pages, (std::vector<int>{10, 9, 14}));
}

// ---------------------------------------------------------------------------------------------
// Forbidden zones

void Ecrit(QWidget* page, const char* nom, const QString& texte)
{
    // Types as a user would. The focus event is sent by hand because a page that is not shown gets
    // none from setFocus, and the page relies on it to clear the zone selection. The text is sent
    // as keys, so the field emits textEdited, which setText would not do. The old text is deleted
    // first, so an empty texte leaves the field empty.
    auto* e = Dans<QLineEdit>(page, nom);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QFocusEvent entree(QEvent::FocusIn);
    QApplication::sendEvent(e, &entree);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texte);
}

TEST(PageInterdits, AddingAZoneByItsSizes)
{
    // The sizes are in the order length, height, width, and cadres follows that same order. The
    // texts are in the unit given by uniteLongueur, whereas longueur is in metres and is read only
    // for rows where a zone is added.
    struct Cas
    {
        const char *l, *h, *w;
        int uniteLongueur;
        bool ajoute;
        double longueur; // metres
        bool cadres[3];
    };
    // A frame marks a readable size that does not fit the room of 6 x 2.7 x 4 m. In the third row
    // 3 is over 2.7 and 5 over 4, so two frames show at once while the length stays unmarked.
    // Empty, unreadable or zero sizes add nothing and mark nothing. Ten feet are 10 x 0.3048 =
    // 3.048 m, which fits.
    const Cas cas[] = {
        {"1", "1", "1", 1, true, 1.0, {false, false, false}},
        {"7", "1", "1", 1, false, 0, {true, false, false}},   // longer than the room: its frame only
        {"1", "3", "5", 1, false, 0, {false, true, true}},    // height and depth too large
        {"6", "2,7", "4", 1, true, 6.0, {false, false, false}}, // exactly the room
        {"", "1", "1", 1, false, 0, {false, false, false}},   // empty: nothing, no frame
        {"abc", "1", "1", 1, false, 0, {false, false, false}},
        {"0", "1", "1", 1, false, 0, {false, false, false}},
        {"10", "1", "1", 2, true, 3.048, {false, false, false}}, // feet
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.l) + " " + c.h + " " + c.w);
        // A fresh room for each row, so the number of zones is 0 or 1 and no frame carries over
        // from the row before.
        BancPlacement b;
        // The unit is set before the page is created and filled, so what is typed is read in it
        // from the start.
        b.session.SetUniteLongueur(c.uniteLongueur);
        auto page = b.Page(16);
        page->InitForm();
        Ecrit(page.get(), "edLongueur", QString::fromLatin1(c.l));
        Ecrit(page.get(), "edHauteur", QString::fromUtf8(c.h));
        Ecrit(page.get(), "edLargeur", QString::fromLatin1(c.w));
        Clic(page.get(), "imgAjouter");
        EXPECT_EQ(b.local->ListeInterdits().Count(), c.ajoute ? 1 : 0);
        EXPECT_EQ(Visible(page.get(), "rectLongueur"), c.cadres[0]);
        EXPECT_EQ(Visible(page.get(), "rectHauteur"), c.cadres[1]);
        EXPECT_EQ(Visible(page.get(), "rectLargeur"), c.cadres[2]);
        if (!c.ajoute)
            continue;
        TInterdit* z = b.local->ListeInterdits()[0];
        EXPECT_NEAR(z->Longueur_Native(), c.longueur, 1e-9);
        EXPECT_EQ(z->Centre().X, 0.0);
        EXPECT_EQ(z->Centre().Y, 0.0);
        EXPECT_EQ(z->Centre().Z, 0.0);
        EXPECT_EQ(InterditCourant, z);
        EXPECT_EQ(NumInterditSelectionne, z->NumInterdit());
        EXPECT_TRUE(Visible(page.get(), "lbPositionInterdit"));
        // Drawn in both views, selected (glowing).
        for (const char* nom : {"lyDessus", "lyFace"}) {
            auto* v = Dans<TVueScene2D>(page.get(), nom);
            // The click kind is tested first, so Objet is followed only on shapes that belong to a
            // zone.
            EXPECT_TRUE(std::any_of(v->Vue().Formes.begin(), v->Vue().Formes.end(), [z](const TForme2D& f) {
                return f.Clic == TClic2D::Interdit && f.Objet->IndexObjet() == z->NumInterdit() && f.Lueur;
            })) << nom;
        }
    }
}

// A size beyond any room is refused as typed, its range named in the session's unit: no zone, no
// room frame.
TEST(PageInterdits, SizesBeyondAnyRoomAreRefusedInTheSessionsUnit)
{
    // The limits are 1000 m for length and width and 100 m for height, unlike the room's own size,
    // which is marked by a frame. "1000,01" is just over, and "0" is refused with the same range
    // in the tip. In feet the limit reads 1000 / 0.3048 = 3280.84, so 3300 is too much.
    const struct
    {
        const char* champ;
        const char* tape;
        int uniteLongueur;
        const char* borne;
    } cas[] = {{"edLongueur", "1500", 1, "1000 m"},
               {"edLargeur", "1000,01", 1, "1000 m"},
               {"edHauteur", "150", 1, "100 m"},
               {"edHauteur", "0", 1, "100 m"},
               {"edLongueur", "3300", 2, "3280,84 ft"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + " " + c.tape);
        BancPlacement b;
        b.session.SetUniteLongueur(c.uniteLongueur);
        auto page = b.Page(16);
        page->InitForm();
        Ecrit(page.get(), c.champ, QString::fromLatin1(c.tape));
        auto* ed = Dans<NumberEdit>(page.get(), c.champ);
        // The refusal shows while typing, before the add button is used. The other two fields keep
        // the valid size they start with, so the refused field alone stops the zone from being
        // added.
        EXPECT_TRUE(ed->Refused());
        EXPECT_TRUE(ed->toolTip().contains(QString::fromUtf8(c.borne))) << ed->toolTip().toStdString();
        Clic(page.get(), "imgAjouter");
        EXPECT_EQ(b.local->ListeInterdits().Count(), 0);
        for (const char* cadre : {"rectLongueur", "rectHauteur", "rectLargeur"})
            EXPECT_FALSE(Visible(page.get(), cadre)) << cadre;
    }
}

// Sizes typed for the next zone keep their length when the settings change the unit: "2,00" typed
// in metres is no 2 ft zone.
TEST(PageInterdits, TypedSizesFollowAChangeOfTheLengthUnit)
{
    BancPlacement b;
    auto page = b.Page(16);
    page->InitForm();
    Ecrit(page.get(), "edLongueur", QStringLiteral("2"));
    Ecrit(page.get(), "edHauteur", QStringLiteral("1,5"));
    Ecrit(page.get(), "edLargeur", QStringLiteral("abc"));
    b.session.SetUniteLongueur(2);
    page->InitForm();
    // 2 m are 2 / 0.3048 = 6.5617 ft and 1.5 m are 4.9213 ft, each shown with two decimals. Text
    // that is no number cannot be converted and stays as it was.
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLongueur")->text(), QStringLiteral("6,56"));
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edHauteur")->text(), QStringLiteral("4,92"));
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLargeur")->text(), QStringLiteral("abc")) << "left as typed";
    Ecrit(page.get(), "edLargeur", QStringLiteral("3,28"));
    Clic(page.get(), "imgAjouter");
    ASSERT_EQ(b.local->ListeInterdits().Count(), 1);
    const TInterdit* z = b.local->ListeInterdits().Items(0);
    // The tolerance allows for the two decimals shown: rounding costs up to 0.005 ft, about 0.0015
    // m. Read back from the field, 6.56 ft are 1.9995 m, and 3.28 ft are 0.9997 m.
    EXPECT_NEAR(z->Longueur_Native(), 2.0, 0.002);
    EXPECT_NEAR(z->Hauteur_Native(), 1.5, 0.002);
    EXPECT_NEAR(z->Largeur_Native(), 1.0, 0.002);
    // Back in metres, the sizes shown are the metres again; entering twice in one unit changes nothing.
    b.session.SetUniteLongueur(1);
    page->InitForm();
    page->InitForm();
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLongueur")->text(), QStringLiteral("2,00"));
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edHauteur")->text(), QStringLiteral("1,50"));
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLargeur")->text(), QStringLiteral("1,00"));
}

// The size fields start at one, not empty: nothing is marked before anything is typed, and
// adding at once gives a 1 x 1 x 1 m zone at the room's centre.
TEST(PageInterdits, SizeFieldsStartAtOne)
{
    BancPlacement b;
    auto page = b.Page(16);
    page->InitForm();
    for (const char* n : {"edLongueur", "edHauteur", "edLargeur"}) {
        auto* ed = Dans<NumberEdit>(page.get(), n);
        // Checked before any typing or click, so the text and the absence of a refusal are those
        // InitForm leaves.
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(ed->text(), QStringLiteral("1,00")) << n;
        EXPECT_FALSE(ed->Refused()) << n;
    }
    Clic(page.get(), "imgAjouter");
    ASSERT_EQ(b.local->ListeInterdits().Count(), 1);
    const TInterdit* z = b.local->ListeInterdits().Items(0);
    EXPECT_DOUBLE_EQ(z->Longueur_Native(), 1.0);
    EXPECT_DOUBLE_EQ(z->Hauteur_Native(), 1.0);
    EXPECT_DOUBLE_EQ(z->Largeur_Native(), 1.0);
    EXPECT_DOUBLE_EQ(z->Centre().X, 0.0);
}

TEST(PageInterdits, TypingHidesTheRefusalFrameAndFocusingClearsTheSelection)
{
    BancPlacement b;
    auto page = b.Page(16);
    page->InitForm();
    Ecrit(page.get(), "edLongueur", QStringLiteral("7"));
    Ecrit(page.get(), "edHauteur", QStringLiteral("1"));
    Ecrit(page.get(), "edLargeur", QStringLiteral("1"));
    Clic(page.get(), "imgAjouter");
    ASSERT_TRUE(Visible(page.get(), "rectLongueur"));
    // Editing the field is enough to remove its frame; the add button does not have to be used
    // again.
    Ecrit(page.get(), "edLongueur", QStringLiteral("2"));
    EXPECT_FALSE(Visible(page.get(), "rectLongueur"));
    Clic(page.get(), "imgAjouter");
    ASSERT_EQ(b.local->ListeInterdits().Count(), 1);
    ASSERT_TRUE(Visible(page.get(), "lbPositionInterdit"));
    // Once added, the zone is selected and the fields show its sizes, so the "2" typed comes back
    // formatted as "2,00".
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLongueur")->text(), QStringLiteral("2,00"));
    // Entering a field: the fields describe the next zone.
    Ecrit(page.get(), "edHauteur", QStringLiteral("0,5"));
    EXPECT_EQ(InterditCourant, nullptr);
    EXPECT_EQ(NumInterditSelectionne, -1);
    EXPECT_FALSE(Visible(page.get(), "lbPositionInterdit"));
}

// A size edited without the field taking the focus first (a text dropped on it, keys while the
// window is not active) is the next zone's too: the zone selected before is no longer shown as
// selected with a text that is not its size.
TEST(PageInterdits, EditingASizeWithoutFocusClearsTheSelection)
{
    // Ways to change the text without the field having the focus: a backspace, a typed key and a
    // dropped text. Unlike Ecrit, they send no focus event, so the page has to notice the edit
    // itself.
    enum class Edition
    {
        Retour,
        Touches,
        Depot
    };
    const struct
    {
        const char* champ;
        Edition edition;
        bool auDebut;
        const char* attendu;
    } cas[] = {{"edHauteur", Edition::Retour, false, "2,0"},
               {"edLargeur", Edition::Touches, true, "51,50"},
               {"edLongueur", Edition::Depot, true, "31,50"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.champ);
        BancPlacement b;
        auto* z = new TInterdit(b.local);
        b.local->ListeInterdits().Add(z);
        z->SetLongueur_Native(1.5);
        z->SetLargeur_Native(1.5);
        z->SetHauteur_Native(2.0);
        // With a height of 2 m, the zone reaches down to -0.35 - 1.0 = -1.35 and so stands on the
        // floor, inside the room.
        z->SetCentre(TPoint3DQuilmo(1.0, 0.5, -0.35));
        b.local->SetOrigine(TPoint3DQuilmo(-3, -2, -1.35));
        auto page = b.Page(16);
        page->InitForm();
        auto* face = Dans<TVueScene2D>(page.get(), "lyFace");
        const auto it = std::find_if(face->Vue().Formes.begin(), face->Vue().Formes.end(),
                                     [](const TForme2D& f) { return f.Clic == TClic2D::Interdit; });
        ASSERT_NE(it, face->Vue().Formes.end());
        // The zone is selected through the view and not through the fields, so no field takes the
        // focus on the way. The assertion on hasFocus below confirms it.
        PresseSur(face, it->Rect.center());
        ASSERT_EQ(InterditCourant, z);
        auto* ed = Dans<NumberEdit>(page.get(), c.champ);
        ASSERT_FALSE(ed->hasFocus());
        // The cursor decides where the text changes: the backspace needs it at the end, and the
        // typed digit at the start.
        ed->setCursorPosition(c.auDebut ? 0 : int(ed->text().size()));
        switch (c.edition) {
        case Edition::Retour: QTest::keyClick(ed, Qt::Key_Backspace); break;
        case Edition::Touches: QTest::keyClicks(ed, QStringLiteral("5")); break;
        case Edition::Depot: {
            // The drag events keep a pointer to this object and no copy, so it has to live until
            // both have been sent.
            QMimeData texte;
            texte.setText(QStringLiteral("3"));
            // One pixel from the left edge, so the dropped text lands before the first character.
            const QPoint ici(1, ed->height() / 2);
            // A drop is preceded by a drag entering the widget, so both events are sent in that
            // order, as a real drag would.
            QDragEnterEvent entree(ici, Qt::CopyAction, &texte, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(ed, &entree);
            QDropEvent depot(QPointF(ici), Qt::CopyAction, &texte, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(ed, &depot);
            break;
        }
        }
        // Makes sure that the edit really took place; without it, the checks on the selection
        // would say nothing about editing.
        ASSERT_EQ(ed->text(), QString::fromLatin1(c.attendu));
        // 51.5 and 31.5 m are larger than this room but below the 1000 m limit, so the field
        // accepts them. Whether a size fits the room is decided when the zone is added.
        EXPECT_FALSE(ed->Refused());
        EXPECT_EQ(InterditCourant, nullptr);
        EXPECT_EQ(NumInterditSelectionne, -1);
        EXPECT_FALSE(Visible(page.get(), "lbPositionInterdit"));
        // The zone keeps its sizes; the text edited stays for the next zone.
        EXPECT_DOUBLE_EQ(z->Longueur_Native(), 1.5);
        EXPECT_DOUBLE_EQ(z->Largeur_Native(), 1.5);
        EXPECT_DOUBLE_EQ(z->Hauteur_Native(), 2.0);
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.attendu));
    }
}

TEST(PageInterdits, KeysTypedInAFieldStayInTheField)
{
    BancPlacement b;
    auto page = b.Page(16);
    // This test needs the real keyboard focus. QApplication::focusWidget() gives nothing unless a
    // window of the program is active, so the page is shown, activated and waited for before
    // anything is typed.
    page->show();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->InitForm();
    for (const char* n : {"edLongueur", "edHauteur", "edLargeur"})
        Ecrit(page.get(), n, QStringLiteral("1"));
    Clic(page.get(), "imgAjouter");
    ASSERT_NE(InterditCourant, nullptr);
    // The focus is still in the last field typed: Delete belongs to it, not to the zone.
    auto* champ = Dans<QLineEdit>(page.get(), "edLargeur");
    // Giving the focus to a field that already has it sends no new FocusIn, so the zone stays
    // selected. That matters below, where Delete has to find it.
    champ->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), champ);
    EXPECT_FALSE(page->ActionFromKeyboard(Qt::Key_Delete, Qt::NoModifier));
    // Ctrl+Right would move the selected zone, but in a text field it moves the cursor, so the
    // page has to leave it alone as it does Delete.
    EXPECT_FALSE(page->ActionFromKeyboard(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_TRUE(b.routeur.titres.isEmpty());
    // Out of the fields the key deletes the selected zone, through the main window.
    champ->clearFocus();
    // Checks that the focus has really left the field, since that is all that differs from the
    // refused key above.
    ASSERT_NE(QApplication::focusWidget(), champ);
    EXPECT_TRUE(page->ActionFromKeyboard(Qt::Key_Delete, Qt::NoModifier));
    ASSERT_EQ(b.routeur.titres.size(), 1);
    ASSERT_TRUE(std::holds_alternative<TInterdit*>(b.routeur.objet));
    EXPECT_EQ(std::get<TInterdit*>(b.routeur.objet), b.local->ListeInterdits()[0]);
    // No zone selected: Delete does nothing.
    InterditCourant = nullptr;
    NumInterditSelectionne = -1;
    EXPECT_FALSE(page->ActionFromKeyboard(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(b.routeur.titres.size(), 1);
}

TEST(PageInterdits, ClickingAZoneSelectsItAndShowsItsDistances)
{
    BancPlacement b;
    auto* z = new TInterdit(b.local);
    b.local->ListeInterdits().Add(z);
    z->SetCentre(TPoint3DQuilmo(1.0, 0.5, -0.35));
    z->SetLongueur_Native(1.0);
    z->SetLargeur_Native(1.0);
    z->SetHauteur_Native(2.0);
    b.local->SetOrigine(TPoint3DQuilmo(-3, -2, -1.35));
    auto page = b.Page(16);
    page->InitForm();
    EXPECT_FALSE(Visible(page.get(), "lbPositionInterdit"));
    EXPECT_FALSE(Visible(page.get(), "lbTitreReperage"));
    auto* face = Dans<TVueScene2D>(page.get(), "lyFace");
    // The room holds a single zone, so the first shape of the zone kind belongs to it.
    const auto it = std::find_if(face->Vue().Formes.begin(), face->Vue().Formes.end(),
                                 [](const TForme2D& f) { return f.Clic == TClic2D::Interdit; });
    ASSERT_NE(it, face->Vue().Formes.end());
    PresseSur(face, it->Rect.center());
    EXPECT_EQ(InterditCourant, z);
    EXPECT_EQ(NumInterditSelectionne, z->NumInterdit());
    EXPECT_TRUE(Visible(page.get(), "lbPositionInterdit"));
    EXPECT_TRUE(Visible(page.get(), "lbTitreReperage"));
    // Two line breaks mean three lines of text. The count leaves the wording free to change.
    EXPECT_EQ(Dans<QLabel>(page.get(), "lbPositionInterdit")->text().count(QLatin1Char('\n')), 2);
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edHauteur")->text(), QStringLiteral("2,00"));
    // Nothing moved by the click.
    EXPECT_EQ(z->Centre().X, 1.0);
    EXPECT_EQ(z->Centre().Z, -0.35);
}

// The delete questions of a zone and of a terminal end with the question mark as their language
// writes it: French with a space before it, the others without.
TEST(PageInterdits, TheDeleteQuestionOfAZonePunctuatesAsTheTerminalsDoes)
{
    BancPlacement b;
    TTranslation tables;
    // The macro is a string literal that the compiler joins to the path, so the tables are read
    // from the source tree whatever the working directory.
    tables.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    // Undoes the language change even when an ASSERT leaves the test early. It first puts the
    // shared messages back in language 1, using the tables still current, and then restores the
    // previous pointer. It is declared after tables and so destroyed before it, which keeps the
    // tables alive for that call.
    struct Remet
    {
        TTranslation* t;
        ~Remet()
        {
            if (TranslationCourante)
                TranslationCourante->TranslateLesMessages(1);
            TranslationCourante = t;
        }
    } remet{TranslationCourante};
    TranslationCourante = &tables;
    auto* z = new TInterdit(b.local);
    b.local->ListeInterdits().Add(z);
    z->SetLongueur_Native(1.0);
    z->SetLargeur_Native(1.0);
    z->SetHauteur_Native(1.0);
    TUnite* u = b.Terminal(TPoint3DQuilmo(0, 0, 1.31));
    struct Cas
    {
        int langue;
        const char* zone;
    };
    // Language 8 expects the same sentence as language 1, with the space before the question mark.
    for (const Cas& c : {Cas{1, "Voulez-vous vraiment supprimer cette zone interdite ?"},
                         Cas{2, "Do you really want to delete this forbidden zone?"},
                         Cas{3, "Möchten Sie diese Sperrzone wirklich löschen?"},
                         Cas{8, "Voulez-vous vraiment supprimer cette zone interdite ?"}}) {
        SCOPED_TRACE(c.langue);
        tables.TranslateLesMessages(c.langue);
        // Cleared on each turn, so that index 0 is the question about the zone and index 1 the one
        // about the terminal.
        b.routeur.questions.clear();
        auto zones = b.Page(16);
        zones->InitForm();
        // The zone is selected after InitForm, so entering the page cannot undo it before the
        // click.
        InterditCourant = z;
        NumInterditSelectionne = z->NumInterdit();
        Clic(zones.get(), "imgSupprimer");
        UniteCourante = u;
        NumUniteSelectionnee = u->NumUnite();
        auto terminaux = b.Page(8);
        terminaux->InitForm();
        // The selection is set again and the page redrawn, so that Delete finds this terminal
        // whatever entering the page did to the selection.
        UniteCourante = u;
        NumUniteSelectionnee = u->NumUnite();
        terminaux->DrawScene2D();
        EXPECT_TRUE(terminaux->ActionFromKeyboard(Qt::Key_Delete, Qt::NoModifier));
        ASSERT_EQ(b.routeur.questions.size(), 2);
        EXPECT_EQ(b.routeur.questions[0].toStdString(), c.zone);
        const QString terminal = b.routeur.questions[1];
        // Compares the two questions with each other: with language 1 both have the space, with
        // language 2 neither has. Two texts without a question mark would also agree, so the mark
        // itself is checked just below.
        EXPECT_EQ(terminal.endsWith(QStringLiteral(" ?")), b.routeur.questions[0].endsWith(QStringLiteral(" ?")))
            << terminal.toStdString();
        EXPECT_TRUE(terminal.endsWith(u'?')) << terminal.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys through the views

QPointF Ecran(const TPoint3DQuilmo& p, int vue)
{
    return Scene2DCourante->Echelle.Point3DReelToEcran(p, vue);
}

// Drags with the left button in two moves, by way of the midpoint, so that the page gets a step on
// the way before the final position. The start has to lie on the object: a press on the background
// takes hold of nothing.
void Glisse(TVueScene2D* v, const QPointF& depart, const QPointF& arrivee)
{
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, depart.toPoint());
    QTest::mouseMove(v->viewport(), ((depart + arrivee) / 2).toPoint());
    QTest::mouseMove(v->viewport(), arrivee.toPoint());
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, arrivee.toPoint());
}

TEST(PagePlacement, DraggedNearAWallTheTerminalLandsOnItAndGoesLast)
{
    BancPlacement b;
    TUnite* u = b.Terminal(TPoint3DQuilmo(0, 0, 1.31));
    TUnite* autre = b.Terminal(TPoint3DQuilmo(-2, 1, 1.31));
    auto page = b.Page(8);
    page->InitForm();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    // Each step of the drag writes the model; the wall is only reached at the drop.
    const QPointF depart = Ecran(u->Centre(), VUE_DESSUS);
    // 0.1 m from the wall at X = 3, close enough to be drawn to it at the drop. Y at -0.5 is 1.5 m
    // from the nearest wall, so it stays where it was dropped.
    const QPointF arrivee = Ecran(TPoint3DQuilmo(2.9, -0.5, 0), VUE_DESSUS);
    QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, depart.toPoint());
    QTest::mouseMove(dessus->viewport(), arrivee.toPoint());
    // One pixel is about 0.0164 m, and the start and end points are each rounded by up to half a
    // pixel, hence the tolerance of 0.02. The value is still 2.9 here and becomes exactly 3 on
    // release.
    EXPECT_NEAR(u->Centre().X, 2.9, 0.02);
    QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, arrivee.toPoint());
    EXPECT_DOUBLE_EQ(u->Centre().X, 3.0);
    EXPECT_NEAR(u->Centre().Y, -0.5, 0.02);
    // The dragged terminal moves from first to last in the list, and the other one takes its
    // place.
    EXPECT_EQ(b.local->ListeUnites()[1], u);
    EXPECT_EQ(b.local->ListeUnites()[0], autre);
    // Both views show it where the model has it.
    for (TVueScene2D* v : {dessus, Dans<TVueScene2D>(page.get(), "lyFace")}) {
        const QRectF r = v->Vue().Formes[FormeUnite(v, u->NumUnite())].Rect;
        EXPECT_NEAR(r.center().x(), Ecran(u->Centre(), v->Vue().Tag).x(), 1.0) << v->objectName().toStdString();
        QGraphicsItem* item = v->Item(FormeUnite(v, u->NumUnite()));
        ASSERT_NE(item, nullptr);
        // The record and the graphics item each hold a position. This checks that the item on
        // screen was moved along with its record.
        EXPECT_NEAR(item->pos().x(), r.x(), 1e-9);
    }
    // Markers follow the selection.
    EXPECT_TRUE(Visible(page.get(), "ImgTrackHDessus"));
    EXPECT_TRUE(Visible(page.get(), "ImgTrackVFace"));
}

// While a terminal is dragged, the level at the listening point over the drawing is the room's at
// each step, not the one of where the drag began.
TEST(PagePlacement, TheLevelAtTheListeningPointFollowsTheDrag)
{
    BancPlacement b;
    TBaseDiffuseur* famille = Famille(3);
    ASSERT_NE(famille, nullptr);
    TUnite* u = b.Terminal(TPoint3DQuilmo(-2.5, -1.5, 1.31), 3);
    // The terminal needs real sound data for its level to be defined. The family's indicators are
    // calculated for these conditions first, then its 400 x 150 line is copied to the terminal,
    // and the same conditions are set on it. Copying the line before the calculation would take
    // over values not made for this flow.
    THypotheseCalcul h = InitHypotheseCalcul();
    h.psens_air = 1;
    h.ppose = 2;
    h.pDebit = 450;
    famille->CalculeIndicateurs(h, true);
    u->TerminalLigne()->CopyFrom(famille->GetLigneFromDim(0, 400, 150));
    u->SetHypotheses(h);
    b.local->SetOreille(TPoint3DQuilmo(2.0, 1.0, 0.2));
    UniteCourante = u;
    NumUniteSelectionnee = u->NumUnite();
    auto page = b.Page(8);
    page->InitForm();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* niveau = Dans<QLabel>(page.get(), "lbNiveauGlobalLocal");
    // Works out the expected text from the room as it is at the moment of the call, with the
    // formatting the page uses. The test is therefore about the label being up to date, not about
    // the value of the level.
    auto duLocal = [&b] {
        return TBandeauPlacement::Niveau(b.local, b.local->NiveauAcoustiqueAuPointDEcoute_dB()).Texte;
    };
    const QString auDepart = niveau->text();
    ASSERT_EQ(auDepart, duLocal());
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, Ecran(u->Centre(), VUE_DESSUS).toPoint());
    // In plan the terminal starts about 5.1 m from the listening point at (2.0, 1.0), passes the
    // centre of the room and ends about 0.2 m from it, which is enough for the level shown to
    // change.
    for (const TPoint3DQuilmo& pas : {TPoint3DQuilmo(0.0, 0.0, 0), TPoint3DQuilmo(1.8, 0.9, 0)}) {
        QTest::mouseMove(dessus->viewport(), Ecran(pas, VUE_DESSUS).toPoint());
        EXPECT_EQ(niveau->text(), duLocal()) << "at X " << u->Centre().X;
    }
    // Without a change in the text, the comparisons made during the drag would also pass with a
    // label that was never refreshed.
    EXPECT_NE(niveau->text(), auDepart) << "the drag brought the terminal near the listening point";
    QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, Ecran(TPoint3DQuilmo(1.8, 0.9, 0), VUE_DESSUS).toPoint());
    EXPECT_EQ(niveau->text(), duLocal());
}

TEST(PagePlacement, KeysMoveTheSelectedTerminalAndF10RoundsIt)
{
    BancPlacement b;
    TUnite* u = b.Terminal(TPoint3DQuilmo(1.02, -0.38, 1.31));
    UniteCourante = u;
    NumUniteSelectionnee = u->NumUnite();
    auto page = b.Page(8);
    page->InitForm();
    EXPECT_FALSE(page->ActionFromKeyboard(Qt::Key_Left, Qt::NoModifier)); // a plain arrow does nothing
    EXPECT_EQ(u->Centre().X, 1.02);
    // Ctrl and an arrow move the terminal by one pixel of the view, here about 0.0164 m, so X goes
    // from 1.02 to about 1.004. The tolerance of half a pixel tells one step from none or two.
    const double coef = Scene2DCourante->Echelle.CoefVueDessus;
    EXPECT_TRUE(page->ActionFromKeyboard(Qt::Key_Left, Qt::ControlModifier));
    EXPECT_NEAR(u->Centre().X, 1.02 - coef, 0.5 * coef);
    EXPECT_TRUE(page->ActionFromKeyboard(Qt::Key_F10, Qt::NoModifier));
    // After F10 both coordinates have to be whole multiples of 0.05 m. The start value of Y,
    // -0.38, is not one: -0.38 / 0.05 = -7.6.
    for (double c : {u->Centre().X, u->Centre().Y})
        EXPECT_NEAR(c / 0.05, std::round(c / 0.05), 1e-9) << c;
}

TEST(PagePlacement, PointerNearATerminalNamesItAndADoubleClickOpensItsOptionsWithoutMovingIt)
{
    BancPlacement b;
    MessagesTraduits::lb_vouspouvezselectionner = QStringLiteral("Vous pouvez sélectionner");
    TUnite* u = b.Terminal(TPoint3DQuilmo(0, 0, 1.31));
    auto page = b.Page(8);
    page->InitForm();
    page->show(); // moves without a button reach a shown view only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    const QRectF r = dessus->Vue().Formes[FormeUnite(dessus, u->NumUnite())].Rect;
    auto* proche = Dans<QLabel>(page.get(), "lbUniteLaPlusProche");
    // 8 pixels beyond the terminal's edge still counts as near and 30 pixels does not, so the
    // limit lies between the two and the test does not fix it exactly.
    QTest::mouseMove(dessus->viewport(), QPoint(int(r.right()) + 8, int(r.center().y())));
    EXPECT_TRUE(proche->text().startsWith(QStringLiteral("Vous pouvez sélectionner"))) << proche->text().toStdString();
    QTest::mouseMove(dessus->viewport(), QPoint(int(r.right()) + 30, int(r.center().y())));
    EXPECT_TRUE(proche->text().isEmpty());

    const TPoint3DQuilmo avant = u->Centre();
    // The double click opens the options: its release goes to that page, never to this one.
    QWidget* vp = dessus->viewport();
    const QPoint c = r.center().toPoint();
    QTest::mousePress(vp, Qt::LeftButton, {}, c);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, c);
    // Built by hand so that the sequence stops at the double click, without a release after it.
    // The press and release just before are those a real double click begins with.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(c), vp->mapToGlobal(QPointF(c)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &dbl);
    ASSERT_FALSE(b.routeur.pages.empty());
    EXPECT_EQ(b.routeur.pages.back(), 11);
    EXPECT_EQ(SelectionCourante.NumUniteEnCours, u->NumUnite());
    EXPECT_EQ(u->Centre().X, avant.X);
    EXPECT_EQ(u->Centre().Y, avant.Y);
    // Back on the page the guard is gone: the next drag stays where it was dropped.
    auto* frm = dynamic_cast<TfrmSaisieTerminaux*>(page.get());
    ASSERT_NE(frm, nullptr);
    // The double click leaves the guard up, as no release came to end it. InitForm takes it down,
    // otherwise the next drag on this page could be ignored.
    EXPECT_TRUE(frm->Placement().GardeDoubleClic());
    page->InitForm();
    EXPECT_FALSE(frm->Placement().GardeDoubleClic());
    Glisse(dessus, Ecran(u->Centre(), VUE_DESSUS), Ecran(TPoint3DQuilmo(-1.0, 0.5, 0), VUE_DESSUS));
    EXPECT_NEAR(u->Centre().X, -1.0, 0.02);
}

TEST(PageInterdits, ZoneDraggedAgainstAWallStopsOnItAndCtrlRightMovesIt)
{
    BancPlacement b;
    auto* z = new TInterdit(b.local);
    b.local->ListeInterdits().Add(z);
    z->SetCentre(TPoint3DQuilmo(0, 0, 0));
    z->SetLongueur_Native(1.0);
    z->SetLargeur_Native(1.0);
    z->SetHauteur_Native(1.0);
    auto page = b.Page(16);
    page->InitForm();
    auto* dessus = Dans<TVueScene2D>(page.get(), "lyDessus");
    // The zone starts at the centre, far enough from the walls for this first drag to end freely
    // at X = 1. Dragging also selects it, which the keys below rely on.
    Glisse(dessus, Ecran(z->Centre(), VUE_DESSUS), Ecran(TPoint3DQuilmo(1.0, 0.5, 0), VUE_DESSUS));
    EXPECT_NEAR(z->Centre().X, 1.0, 0.02);
    EXPECT_EQ(InterditCourant, z);
    const double x = z->Centre().X;
    // For a zone, Ctrl+Right moves by five pixels, 5 x 0.0164 or about 0.082 m, where the
    // terminal's key test above expects one.
    const double coef = Scene2DCourante->Echelle.CoefVueDessus;
    EXPECT_TRUE(page->ActionFromKeyboard(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_NEAR(z->Centre().X, x + 5 * coef, 0.5 * coef);
    // Far beyond the wall: its face on the wall, never beyond.
    Glisse(dessus, Ecran(z->Centre(), VUE_DESSUS), Ecran(TPoint3DQuilmo(5.0, 0.5, 0), VUE_DESSUS));
    // The wall is at 3 and half the length is 0.5, so the centre stops at 2.5. Compared exactly,
    // because the limit comes from the room and not from a pixel position.
    EXPECT_DOUBLE_EQ(z->Centre().X, 2.5);
    EXPECT_TRUE(page->ActionFromKeyboard(Qt::Key_Right, Qt::ControlModifier) || z->Centre().X == 2.5);
    EXPECT_DOUBLE_EQ(z->Centre().X, 2.5);
}

TEST(PagePlacement, AMarkerDragMovesTheTerminalAlongItsAxisWithoutSnapping)
{
    BancPlacement b;
    TUnite* u = b.Terminal(TPoint3DQuilmo(2.0, 0, 1.31));
    UniteCourante = u;
    NumUniteSelectionnee = u->NumUnite();
    auto page = b.Page(8);
    page->InitForm();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* marqueur = Dans<QWidget>(page.get(), "ImgTrackHDessus");
    ASSERT_TRUE(marqueur->isVisible());
    const double coef = Scene2DCourante->Echelle.CoefVueDessus;
    // 0.9 m to the right: 0.1 m from the wall, inside the snap distance, and no snap on release.
    const int pixels = int(std::lround(0.9 / coef));
    QTest::mousePress(marqueur, Qt::LeftButton, {}, QPoint(20, 7));
    QTest::mouseMove(marqueur, QPoint(20 + pixels, 7));
    QTest::mouseRelease(marqueur, Qt::LeftButton, {}, QPoint(20 + pixels, 7));
    EXPECT_NEAR(u->Centre().X, 2.0 + pixels * coef, coef);
    // Dropped at about the same place through the view, a terminal goes to exactly 3.0. Staying
    // below 2.99 shows that the marker leaves it where it was released.
    EXPECT_LT(u->Centre().X, 2.99);
    // Exactly zero: a horizontal marker changes X and does not write Y at all.
    EXPECT_EQ(u->Centre().Y, 0.0);
}

} // namespace

// The selected terminal's family name, in every language: whole where it fits, else cut around
// its product's own name ("Nawiewnik… Fentor"), never past the field, and whole in its tool tip.
TEST(PagePlacement, TheSelectedTerminalsNameKeepsItsProductsNameInEveryLanguage)
{
    BancPlacement b;
    TTranslation tables;
    tables.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    struct Remet
    {
        TTranslation* t;
        // Puts back the pointer alone, before tables is destroyed. The texts themselves are set
        // back to language 1 at the end of the test.
        ~Remet() { TranslationCourante = t; }
    } remet{TranslationCourante};
    TranslationCourante = &tables;
    auto page = b.Page(8);
    // The page is really shown, because the width of the name field and its font measurements have
    // to be those the user would get.
    page->show();
    for (const TBaseArticle* a : Base().articles) {
        // The base also holds articles that are not diffusers; they are skipped, as the terminals
        // tested here come from diffuser families.
        if (!dynamic_cast<const TBaseDiffuseur*>(a))
            continue;
        TUnite* u = b.Terminal(TPoint3DQuilmo(1.5, 1.0, 1.31), a->id_fam);
        // Languages are numbered from 1, and CodesLangues is indexed with the same number.
        for (int langue = 1; langue <= NbLangues; ++langue) {
            SCOPED_TRACE(std::string(CodesLangues[static_cast<size_t>(langue)]) + " " + a->nom.toStdString());
            tables.TranslateLesMessages(langue);
            UniteCourante = u;
            NumUniteSelectionnee = u->NumUnite();
            page->InitForm();
            // Delivers the events posted while the page was being filled, such as layout requests,
            // so that the field has its final width before the text is measured.
            QCoreApplication::sendPostedEvents();
            auto* nom = Dans<QLineEdit>(page.get(), "edNomUnite");
            ASSERT_NE(nom, nullptr);
            ASSERT_TRUE(nom->isVisible());
            const QString complet = GetLibelleFamille(a->id_fam);
            const QString propre = NomPropreFamille(a->id_fam);
            // Measured in pixels with the field's own font, against the room it has for text. This
            // holds for whole and cut names alike.
            EXPECT_LE(nom->fontMetrics().horizontalAdvance(nom->text()), PlaceTexteChamp(nom)) << nom->text().toStdString();
            // A name shown whole needs no tool tip, and an old one must not remain from a longer
            // name shown before. Past this point the name was cut, so the tip has to give it in
            // full.
            if (nom->text() == complet) {
                EXPECT_TRUE(nom->toolTip().isEmpty());
                continue;
            }
            EXPECT_EQ(nom->toolTip(), complet);
            // Some families may have no name of their own to keep. For those, the cut text only
            // has to fit and the tool tip to be complete.
            if (!propre.isEmpty()) {
                EXPECT_TRUE(nom->text().contains(propre)) << nom->text().toStdString();
            }
        }
        // Each family is tested alone in the room. Once its terminal is taken out, the selection
        // is cleared as well, so that the globals do not name a terminal that is no longer in the
        // list when the next one comes.
        b.local->ListeUnites().Delete(b.local->ListeUnites().IndexOf(u));
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
    }
    // The translated messages are shared by the whole program, so they go back to French while the
    // tables are still loaded. Otherwise later tests would read the last language of the loop.
    tables.TranslateLesMessages(1);
}

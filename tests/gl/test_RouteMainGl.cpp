// The main road under a real X server with OpenGL: the same walk, the 3D page included.
#include "shell/test_RouteMain.cpp"

#include "airflow/TGraphique.h"
#include "model/TUnite.h"
#include "platform/SceneView.h"
#include "vue3d/TGraphiqueScene.h"
#include "vue3d/TfrmVue3D.h"

#include <QSignalSpy>
#include <QToolButton>

namespace
{

// Sampled pixels of a hue: cold jets are blue, warm jets red.
int PixelsDeTeinte(const QImage& img, bool chaud)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 5)
        for (int x = 0; x < img.width(); x += 5) {
            const QColor c = img.pixelColor(x, y);
            n += chaud ? c.red() > c.blue() + 60 : c.blue() > c.red() + 60;
        }
    return n;
}

int Jets(TfrmVue3D& page)
{
    int n = 0;
    for (int i = 1; i <= 99; ++i)
        for (int j = 1; j <= 8; ++j)
            n += page.Graphique().dummy && page.Graphique().dummy->FindByName(TGraphiqueScene::NomJet(i, j));
    return n;
}

int Halos(TfrmVue3D& page)
{
    int n = 0;
    for (int i = 1; i <= 99; ++i)
        for (int j = 1; j <= 8; ++j)
            n += page.Graphique().dummy && page.Graphique().dummy->FindByName(TGraphiqueScene::NomHalo(i, j));
    return n;
}

TEST(RouteMain, TheExampleHallOpensIn3DWithItsJetsAndItsResidualVelocity)
{
    QOpenGLContext essai;
    if (!essai.create())
        GTEST_SKIP() << "the 3D page needs OpenGL";
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);

    // Project management, the example imported and opened from its card.
    Dans<TImageBouton>(w, "imgButton1")->click();
    ASSERT_EQ(w.PageEnCours(), 3);
    auto* browser = dynamic_cast<TfrmOuvrir*>(w.Page(3));
    ASSERT_NE(browser, nullptr);
    browser->ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
    ASSERT_EQ(SessionCourante->ListeProjets().Count(), 1);
    TProjet* exemple = SessionCourante->ListeProjets().Last();
    ASSERT_TRUE(OuvreCarte(w, exemple));

    // The hall: the room whose terminals blow helicoidal jets, two of them.
    TLocal* hall = nullptr;
    for (TBatiment* b : exemple->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            if (l->NomLocal() == QStringLiteral("Salle de sport"))
                hall = l;
    ASSERT_NE(hall, nullptr);
    // Its description, by its node of the project tree.
    QTreeWidget* arbre = w.treeProjet();
    QTreeWidgetItem* description = nullptr;
    for (QTreeWidgetItem* n : arbre->findItems(hall->NomLocal(), Qt::MatchExactly | Qt::MatchRecursive))
        for (int k = 0; k < n->childCount(); ++k)
            if (n->child(k)->data(0, Qt::UserRole).toInt() == tnDescriptionLocal)
                description = n->child(k);
    ASSERT_NE(description, nullptr);
    arbre->scrollToItem(description);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(description).center());
    ASSERT_TRUE(AttendQue([&] { return w.PageEnCours() == 7 && LocalCourant == hall; }, 5000));
    ASSERT_EQ(Dans<QLineEdit>(w, "edNomLocal")->text(), hall->NomLocal());

    // The room's next step (terminal placement), then its 3D view.
    auto* suivant = w.Page(7)->lyParent()->findChild<TImageBouton*>(QStringLiteral("imgValider"));
    ASSERT_NE(suivant, nullptr);
    suivant->click();
    ASSERT_EQ(w.PageEnCours(), 8);
    Dans<TImageBouton>(w, "img2d3d")->click();
    ASSERT_EQ(w.PageEnCours(), 10);
    auto* page = dynamic_cast<TfrmVue3D*>(w.Page(10));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w.BoutonsEnteteVisibles(), DescriptionPage(10)->boutons);

    // The summer computation ends on the page's own state, the window may close again.
    ASSERT_TRUE(AttendQue([&] { return !page->CalculEnCours() && w.CanClose(); }, 60000)) << "the jets never came";
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty()) << "the example computes without a message";
    EXPECT_EQ(GraphiqueCourant->CurrentSaison, 1);
    // Every supply terminal draws its jets; the extract grilles draw none.
    int soufflages = 0;
    for (TUnite* u : hall->ListeUnites())
        soufflages += u->Hypotheses().psens_air == 1;
    EXPECT_GE(soufflages, 2);
    EXPECT_GE(Jets(*page), soufflages);
    EXPECT_EQ(Halos(*page), 2) << "two helicoidal terminals, one halo each";
    EXPECT_TRUE(page->Graphique().isTwisted);
    QTest::qWait(50);
    ASSERT_TRUE(page->Vue()->isVisible()) << "the view made at the first entry is shown";
    const QImage ete = page->Vue()->grabFramebuffer();
    ASSERT_FALSE(ete.isNull());
    EXPECT_GT(PixelsDeTeinte(ete, false), 30) << "cold jets are drawn in the ramp's blues";

    // Winter, by its button: recomputed, the jets warm.
    Dans<QToolButton>(w, "ImageHiver")->click();
    ASSERT_TRUE(AttendQue([&] { return !page->CalculEnCours() && w.CanClose(); }, 60000));
    EXPECT_EQ(GraphiqueCourant->CurrentSaison, 2);
    EXPECT_EQ(Halos(*page), 2);
    QTest::qWait(50);
    const QImage hiver = page->Vue()->grabFramebuffer();
    EXPECT_GT(PixelsDeTeinte(hiver, true), 30) << "warm jets are drawn in the ramp's reds";

    // The residual-velocity search, shown under its button.
    Dans<QToolButton>(w, "ImageVR")->click();
    EXPECT_TRUE(page->CalculEnCours());
    EXPECT_FALSE(w.CanClose());
    ASSERT_TRUE(AttendQue([&] { return !page->CalculEnCours() && w.CanClose(); }, 180000)) << "the search never ended";
    EXPECT_FALSE(page->lbVr()->text().isEmpty());
    EXPECT_TRUE(page->lbVr()->isVisible());
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty());

    // Back to the placement page, then closing with Yes.
    Dans<QToolButton>(w, "img2d3d")->click();
    EXPECT_EQ(w.PageEnCours(), 8);
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
    ASSERT_EQ(f.Dlg.Demandes().size(), 1);
    EXPECT_TRUE(QFileInfo(f.Donnees(exemple->GUID() + QStringLiteral(".xml"))).size() > 0);
}

} // namespace

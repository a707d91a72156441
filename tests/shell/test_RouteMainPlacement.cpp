// The placement road: the example's open-plan office described on page 7, its next step to the
// placement page, a grille selected, duplicated and the copy deleted with Yes; its forbidden zones
// added and one deleted with Yes; closed, started again: what was kept is there.
#include "GestesRoute.h"

#include "editing/TfrmOuvrir.h"
#include "editing/TVueScene2D.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_scenes2DQuilmo.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RouteMain, TerminalsAndZonesPlacedInTheOpenPlanOfficeAreKept)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    int terminaux = 0;
    QString guid;
    TPoint3DQuilmo centreZone;
    TPoint3DQuilmo centreGrille;
    {
        TfrmPrincipale& w = *f.W;
        f.Dlg.SetParDefaut(mbYes); // the first run's questions
        TProjet* exemple = OuvreExemple(w);
        ASSERT_NE(exemple, nullptr);
        guid = exemple->GUID();
        TLocal* plateau = LocalNomme(exemple, QStringLiteral("Plateau de bureaux"));
        ASSERT_NE(plateau, nullptr);
        BatimentCourant = plateau->Pere();
        LocalCourant = plateau;
        w.AfficheForm(7, false);
        terminaux = plateau->ListeUnites().Count();

        // Page 7's next step: the placement page, nothing selected.
        Dans<TImageBouton>(*w.Page(7)->lyParent(), "imgValider")->click();
        ASSERT_EQ(w.PageEnCours(), 8);
        EXPECT_EQ(NumUniteSelectionnee, -1);
        QWidget& p8 = *w.Page(8)->lyParent();
        auto* dessus = Dans<TVueScene2D>(p8, "lyDessus");
        ASSERT_NE(dessus, nullptr);
        TUnite* grille = nullptr;
        for (TUnite* u : plateau->ListeUnites())
            if (u->IdFam() == 3 && !grille)
                grille = u;
        ASSERT_NE(grille, nullptr) << "the example holds wall grilles";
        const int forme = TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(dessus->Vue(), grille->NumUnite());
        ASSERT_GE(forme, 0);
        const QPoint clic = dessus->Vue().Formes[forme].Rect.center().toPoint();
        QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, clic);
        QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, clic);
        EXPECT_EQ(UniteCourante, grille);
        EXPECT_TRUE(Dans<QWidget>(p8, "lyMenuActions")->isVisible());
        EXPECT_EQ(grille->Centre().X, -7.5) << "a click moves nothing";

        // Dragged near the left end wall: dropped 0.1 m from it, it lands on it.
        const TEchelleQuilmo& e = Scene2DCourante->Echelle;
        const QPointF depart = e.Point3DReelToEcran(grille->Centre(), VUE_DESSUS);
        const QPointF arrivee = e.Point3DReelToEcran(TPoint3DQuilmo(-9.9, -3.0, 0.0), VUE_DESSUS);
        QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, depart.toPoint());
        QTest::mouseMove(dessus->viewport(), ((depart + arrivee) / 2).toPoint());
        QTest::mouseMove(dessus->viewport(), arrivee.toPoint());
        QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, arrivee.toPoint());
        EXPECT_DOUBLE_EQ(grille->Centre().X, -10.0);
        EXPECT_NEAR(grille->Centre().Y, -3.0, 0.06);
        EXPECT_EQ(plateau->ListeUnites().Last(), grille) << "a drop puts it last";

        // Shift + Down in the front view, then F10: the centre on the 5 cm grid.
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&w);
        QTest::keyClick(cible, Qt::Key_Down, Qt::ShiftModifier);
        cible = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&w);
        QTest::keyClick(cible, Qt::Key_F10);
        for (double c : {grille->Centre().X, grille->Centre().Y, grille->Centre().Z})
            EXPECT_NEAR(c / 0.05, std::round(c / 0.05), 1e-6) << c;
        centreGrille = grille->Centre();

        // Duplicated: the copy is selected at the room centre; deleted with Yes.
        Dans<TImageBouton>(p8, "imgActionUnite02")->click();
        ASSERT_EQ(plateau->ListeUnites().Count(), terminaux + 1);
        TUnite* copie = plateau->ListeUnites().Last();
        EXPECT_EQ(UniteCourante, copie);
        EXPECT_EQ(copie->Centre().X, 0.0);
        Dans<TImageBouton>(p8, "imgActionUnite01")->click();
        ASSERT_TRUE(w.lySupprimer()->isVisible());
        EXPECT_TRUE(Dans<QPushButton>(w, "btSupprimerAnnuler")->isDefault());
        w.btSupprimerOui()->click();
        EXPECT_EQ(plateau->ListeUnites().Count(), terminaux);
        EXPECT_EQ(plateau->ListeUnites().IndexOf(grille) >= 0, true);
        EXPECT_EQ(w.PageEnCours(), 8);

        // Page 16: a zone of 1 x 1 x 1 m dragged far to the right stops with its face on the wall;
        // a second one, deleted with Yes.
        w.AfficheForm(16, false);
        ASSERT_EQ(w.PageEnCours(), 16);
        QWidget& p16 = *w.Page(16)->lyParent();
        const int zones = plateau->ListeInterdits().Count();
        auto ajoute = [&] {
            Tape(p16, "edLongueur", QStringLiteral("1"));
            Tape(p16, "edHauteur", QStringLiteral("1"));
            Tape(p16, "edLargeur", QStringLiteral("1"));
            Dans<TImageBouton>(p16, "imgAjouter")->click();
        };
        ajoute();
        ASSERT_EQ(plateau->ListeInterdits().Count(), zones + 1);
        TInterdit* premiere = plateau->ListeInterdits().Last();
        {
            auto* vue = Dans<TVueScene2D>(p16, "lyDessus");
            const TEchelleQuilmo& e = Scene2DCourante->Echelle;
            const QPointF depart = e.Point3DReelToEcran(premiere->Centre(), VUE_DESSUS);
            const QPointF loin = e.Point3DReelToEcran(TPoint3DQuilmo(11.0, 0.0, 0.0), VUE_DESSUS);
            QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, depart.toPoint());
            QTest::mouseMove(vue->viewport(), loin.toPoint());
            QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, loin.toPoint());
        }
        EXPECT_DOUBLE_EQ(premiere->Centre().X, 9.5);
        ajoute();
        ASSERT_EQ(plateau->ListeInterdits().Count(), zones + 2);
        TInterdit* seconde = plateau->ListeInterdits().Last();
        EXPECT_EQ(InterditCourant, seconde);
        Dans<QWidget>(p16, "imgSupprimer")->setFocus();
        Dans<TImageBouton>(p16, "imgSupprimer")->click();
        ASSERT_TRUE(w.lySupprimer()->isVisible());
        w.btSupprimerOui()->click();
        ASSERT_EQ(plateau->ListeInterdits().Count(), zones + 1);
        ASSERT_EQ(plateau->ListeInterdits().Last(), premiere);
        centreZone = premiere->Centre();

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    // Started again: the room holds its terminals and the zone kept.
    ASSERT_TRUE(f.Demarre());
    TProjet* relu = nullptr;
    for (TProjet* p : SessionCourante->ListeProjets())
        if (p->GUID() == guid)
            relu = p;
    ASSERT_NE(relu, nullptr);
    TfrmPrincipale& w = *f.W;
    w.AfficheForm(3, false);
    QTest::mouseClick(Dans<QLabel>(w, "lbOuvrir" + Num(relu->NumProjet())), Qt::LeftButton);
    TLocal* plateau = LocalNomme(ProjetCourant, QStringLiteral("Plateau de bureaux"));
    ASSERT_NE(plateau, nullptr);
    EXPECT_EQ(plateau->ListeUnites().Count(), terminaux);
    // Numbers are given again at opening: the grille is the one on the end wall, still last.
    const TUnite* grilleRelue = plateau->ListeUnites().Last();
    ASSERT_EQ(grilleRelue->IdFam(), 3);
    EXPECT_NEAR(grilleRelue->Centre().X, centreGrille.X, 1e-9);
    EXPECT_NEAR(grilleRelue->Centre().Y, centreGrille.Y, 1e-9);
    EXPECT_NEAR(grilleRelue->Centre().Z, centreGrille.Z, 1e-9);
    ASSERT_GE(plateau->ListeInterdits().Count(), 1);
    const TInterdit* z = plateau->ListeInterdits().Last();
    EXPECT_DOUBLE_EQ(z->Longueur_Native(), 1.0);
    EXPECT_DOUBLE_EQ(z->Hauteur_Native(), 1.0);
    EXPECT_DOUBLE_EQ(z->Largeur_Native(), 1.0);
    EXPECT_DOUBLE_EQ(z->Centre().X, centreZone.X);
    EXPECT_DOUBLE_EQ(z->Centre().Y, centreZone.Y);
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}


// Page 8 with several terminals: one selected, deleted with Delete and "Oui", then the mouse moved
// over both views; the same on page 16 with a zone. The rebuilt scene must leave nothing behind
// that still points into the old one.
TEST(RouteMain, AMouseMoveAfterADeleteOnThePlacementPagesReadsNoFreedShape)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    f.Dlg.SetParDefaut(mbYes);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    TLocal* plateau = LocalNomme(exemple, QStringLiteral("Plateau de bureaux"));
    ASSERT_NE(plateau, nullptr);
    BatimentCourant = plateau->Pere();
    LocalCourant = plateau;
    w.AfficheForm(8, false);
    ASSERT_EQ(w.PageEnCours(), 8);
    const int terminaux = plateau->ListeUnites().Count();
    ASSERT_GE(terminaux, 2);
    auto* dessus = Dans<TVueScene2D>(*w.Page(8)->lyParent(), "lyDessus");
    auto* face = Dans<TVueScene2D>(*w.Page(8)->lyParent(), "lyFace");
    ASSERT_TRUE(dessus && face);
    auto balaie = [](TVueScene2D* v) {
        for (int x = 5; x < v->width(); x += 20)
            QTest::mouseMove(v->viewport(), QPoint(x, v->height() / 2));
    };
    for (bool clavier : {true, false}) {
        const TUnite* u = plateau->ListeUnites()[0];
        const int forme = TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(dessus->Vue(), u->NumUnite());
        ASSERT_GE(forme, 0);
        const QPoint clic = dessus->Vue().Formes[forme].Rect.center().toPoint();
        QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, clic);
        QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, clic);
        ASSERT_EQ(UniteCourante, u);
        if (clavier)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&w), Qt::Key_Delete);
        else
            Dans<TImageBouton>(*w.Page(8)->lyParent(), "imgActionUnite01")->click();
        ASSERT_TRUE(w.lySupprimer()->isVisible());
        w.btSupprimerOui()->click();
        ASSERT_EQ(plateau->ListeUnites().Count(), terminaux - (clavier ? 1 : 2));
        balaie(dessus);
        balaie(face);
        EXPECT_EQ(w.PageEnCours(), 8);
    }

    w.AfficheForm(16, false);
    ASSERT_EQ(w.PageEnCours(), 16);
    QWidget& p16 = *w.Page(16)->lyParent();
    const int zones = plateau->ListeInterdits().Count();
    Tape(p16, "edLongueur", QStringLiteral("1"));
    Tape(p16, "edHauteur", QStringLiteral("1"));
    Tape(p16, "edLargeur", QStringLiteral("1"));
    Dans<TImageBouton>(p16, "imgAjouter")->click();
    ASSERT_EQ(plateau->ListeInterdits().Count(), zones + 1);
    auto* dessus16 = Dans<TVueScene2D>(p16, "lyDessus");
    const QPointF centre = Scene2DCourante->Echelle.Point3DReelToEcran(plateau->ListeInterdits().Last()->Centre(), VUE_DESSUS);
    QTest::mousePress(dessus16->viewport(), Qt::LeftButton, {}, centre.toPoint());
    QTest::mouseRelease(dessus16->viewport(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_NE(InterditCourant, nullptr);
    Dans<QWidget>(p16, "imgSupprimer")->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&w), Qt::Key_Delete);
    ASSERT_TRUE(w.lySupprimer()->isVisible());
    w.btSupprimerOui()->click();
    EXPECT_EQ(plateau->ListeInterdits().Count(), zones);
    balaie(dessus16);
    balaie(Dans<TVueScene2D>(p16, "lyFace"));

    // Still on page 16, a terminal deleted from the tree rebuilds the scene for page 8: a press on
    // a zone of page 16 then meets views drawn from the scene gone.
    Tape(p16, "edLongueur", QStringLiteral("1"));
    Dans<TImageBouton>(p16, "imgAjouter")->click();
    ASSERT_EQ(plateau->ListeInterdits().Count(), zones + 1);
    QTreeWidgetItem* terminal = nullptr;
    for (QTreeWidgetItemIterator it(w.treeProjet()); *it && !terminal; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == tnTerminal)
            terminal = *it;
    ASSERT_NE(terminal, nullptr);
    // The first terminal of the tree may be another room's: counted over the project.
    auto terminauxDuProjet = [&] {
        int n = 0;
        for (TBatiment* b : exemple->ListeBatiments())
            for (TLocal* l : b->ListeLocaux())
                n += l->ListeUnites().Count();
        return n;
    };
    const int avant = terminauxDuProjet();
    Action(w, terminal, QStringLiteral("lbSupprimerTerminal"));
    ASSERT_TRUE(w.lySupprimer()->isVisible());
    w.btSupprimerOui()->click();
    EXPECT_EQ(w.PageEnCours(), 16);
    EXPECT_EQ(terminauxDuProjet(), avant - 1);
    const QPointF zone = Scene2DCourante->Echelle.Point3DReelToEcran(plateau->ListeInterdits().Last()->Centre(), VUE_DESSUS);
    QTest::mousePress(dessus16->viewport(), Qt::LeftButton, {}, zone.toPoint());
    QTest::mouseMove(dessus16->viewport(), zone.toPoint() + QPoint(5, 5));
    QTest::mouseRelease(dessus16->viewport(), Qt::LeftButton, {}, zone.toPoint() + QPoint(5, 5));
    EXPECT_EQ(InterditCourant, plateau->ListeInterdits().Last());
    // Back on page 8: the scene the zone page rebuilt is the one drawn.
    w.AfficheForm(8, false);
    balaie(dessus);
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

} // namespace

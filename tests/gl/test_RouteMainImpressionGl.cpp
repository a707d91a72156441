// The print panel on the real window with the 3D page's own pictures (under a real X server): the
// example's report printed with the default views and data sheets, opened in the viewer, its pages
// numbered in order, nothing left behind.

#include "reports/RapportCliFixture.h"
#include "shell/GestesRoute.h"

#include "editing/TfrmOuvrir.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "shell/PanneauImprimer.h"
#include "shell/TImageBouton.h"
#include "vue3d/CapturesVue3D.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(RouteMain, ThePrintPanelPrintsTheExampleWithThe3DPagesPictures)
{
    if (!CapturesVue3D().IsUsable())
        GTEST_SKIP() << "no OpenGL context";
    VisionneuseRemplacee visionneuse;
    const QStringList& ouverts = visionneuse.ouverts;

    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);

    w.findChild<TImageBouton*>("imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
    p->findChild<QPushButton*>("btImprimerOui")->click();
    ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }, 120000));
    EXPECT_EQ(fini.takeFirst().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Termine));
    const QString rapport = f.Donnees(exemple->NomProjet() + ".pdf");
    ASSERT_EQ(ouverts, QStringList{rapport});
    const int locaux = exemple->CombienDeLocauxDansLeProjet();
    // each room with terminals: its page, families, positions and two pages of views
    EXPECT_GE(VerifieRapport(rapport, "print panel"), 5 * locaux);
    EXPECT_TRUE(Restes(f).isEmpty()) << Restes(f).join(' ').toStdString();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w.CanClose());
    GardePourInspection(rapport, "panneau_vues.pdf");
}

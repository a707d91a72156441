// The road through the room management page: the example project's office, two grilles ticked
// and given a new flow; the school restaurant's slot panel; a terminal deleted with Yes; then a
// restart that finds the changes kept.
#include "GestesRoute.h"

#include "editing/TfrmOuvrir.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "shell/NumberEdit.h"
#include "shell/TImageBouton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void Clic(TfrmPrincipale& w, const QString& nom)
{
    auto* x = Dans<QWidget>(w, nom);
    ASSERT_NE(x, nullptr);
    QTest::mouseClick(x, Qt::LeftButton, {}, QPoint(x->width() / 2, x->height() / 2));
}

TProjet* Exemple()
{
    for (TProjet* p : SessionCourante->ListeProjets())
        if (LocalNomme(p, QStringLiteral("Plateau de bureaux")))
            return p;
    return nullptr;
}

} // namespace

TEST(RouteMain, RoomManagementChangesTerminalsAndKeepsThem)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    int terminauxRestaurant = 0;
    QString nomExemple;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        Dans<TImageBouton>(w, "imgButton1")->click();
        ASSERT_EQ(w.PageEnCours(), 3);
        auto* browser = dynamic_cast<TfrmOuvrir*>(w.Page(3));
        ASSERT_NE(browser, nullptr);
        browser->ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
        TProjet* exemple = Exemple();
        ASSERT_NE(exemple, nullptr);
        nomExemple = exemple->NomProjet();
        ASSERT_TRUE(OuvreCarte(w, exemple));

        // The open-plan office: the first two wall grilles ticked, their flow changed.
        TLocal* bureaux = LocalNomme(exemple, QStringLiteral("Plateau de bureaux"));
        ASSERT_NE(bureaux, nullptr);
        LocalCourant = bureaux;
        w.AfficheForm(14, false);
        ASSERT_EQ(w.PageEnCours(), 14);
        // Laid out, as the user sees it: the name is cut to the width the page gives it.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(Sur<QLabel>(w, 14, "lbNomLocal")->text(), bureaux->NomLocal());
        Clic(w, "lyCardUnite00");
        Clic(w, "lyCardUnite01");
        EXPECT_EQ(Dans<QLabel>(w, "lbNbUnitesSelectionnees")->text(), "2");
        Dans<NumberEdit>(w, "edDebit")->setText(QStringLiteral("320"));
        f.Dlg.Efface();
        Clic(w, "Label5");
        EXPECT_DOUBLE_EQ(bureaux->ListeUnites()[0]->Hypotheses().pDebit, 320);
        EXPECT_DOUBLE_EQ(bureaux->ListeUnites()[1]->Hypotheses().pDebit, 320);
        EXPECT_DOUBLE_EQ(bureaux->ListeUnites()[2]->Hypotheses().pDebit, 300);
        EXPECT_EQ(f.Dlg.Demandes().size(), 1) << "the change is confirmed";
        EXPECT_TRUE(Dans<QCheckBox>(w, "cbSelectUnite00")->isChecked());
        EXPECT_TRUE(Dans<QCheckBox>(w, "cbSelectUnite01")->isChecked());
        EXPECT_FALSE(Dans<QCheckBox>(w, "cbSelectUnite02")->isChecked());
        EXPECT_TRUE(Dans<QLabel>(w, "lbInfoDebit01")->text().contains(QStringLiteral("320")));

        // The school restaurant: the slot panel of its first slot diffuser.
        TLocal* restaurant = LocalNomme(exemple, QStringLiteral("Restaurant scolaire"));
        ASSERT_NE(restaurant, nullptr);
        LocalCourant = restaurant;
        w.AfficheForm(14, false);
        // Cards follow each other at their height and a gap of 5, the third after two.
        EXPECT_EQ(Dans<QWidget>(w, "lyCardUnite02")->y(), 2 * (Dans<QWidget>(w, "lyCardUnite00")->height() + 5));
        auto* plus = Dans<QAbstractButton>(w, "imgCardMoreInfoAk00");
        ASSERT_NE(plus, nullptr);
        plus->click();
        EXPECT_TRUE(Dans<QWidget>(w, "lyInfoAk")->isVisible());
        EXPECT_FALSE(Dans<QLabel>(w, "lbInfo2Lt")->text().isEmpty());

        // Its last terminal deleted, answering Yes: the page comes back without it.
        terminauxRestaurant = restaurant->ListeUnites().Count();
        // The last card is made once the list is scrolled down to it.
        auto* barre = Dans<QScrollArea>(w, "sbListeUnites")->verticalScrollBar();
        barre->setValue(barre->maximum());
        Clic(w, "lyCardUnite" + Num(terminauxRestaurant - 1));
        Clic(w, "lbSupprimerSelection");
        Dans<QAbstractButton>(w, "btSupprimerOui")->click();
        EXPECT_EQ(restaurant->ListeUnites().Count(), terminauxRestaurant - 1);
        EXPECT_EQ(w.PageEnCours(), 14);
        EXPECT_EQ(w.findChild<QWidget*>("lyCardUnite" + Num(terminauxRestaurant - 1)), nullptr);

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    Dans<TImageBouton>(w, "imgButton1")->click();
    TProjet* exemple = ProjetNomme(nomExemple);
    ASSERT_NE(exemple, nullptr);
    ASSERT_TRUE(OuvreCarte(w, exemple));
    TLocal* bureaux = LocalNomme(exemple, QStringLiteral("Plateau de bureaux"));
    ASSERT_NE(bureaux, nullptr);
    EXPECT_DOUBLE_EQ(bureaux->ListeUnites()[0]->Hypotheses().pDebit, 320);
    EXPECT_DOUBLE_EQ(bureaux->ListeUnites()[1]->Hypotheses().pDebit, 320);
    EXPECT_EQ(LocalNomme(exemple, QStringLiteral("Restaurant scolaire"))->ListeUnites().Count(), terminauxRestaurant - 1);
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

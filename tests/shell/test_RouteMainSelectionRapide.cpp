// The quick selection on the main road: from the home page without a project, a proposal of the
// simple selection, a flow typed on the extended selection, a row clicked, the PDF button, Print: the
// report holds the chosen product's family page and its data sheet, opened in the viewer; the session
// keeps no project of it, before and after a restart.

#include "GestesRoute.h"

#include "reports/RapportFixture.h"

#include "catalogue/TBaseDiffuseur.h"
#include "model/MessagesTraduits.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "reports/AssemblageRapport.h"
#include "shell/NumberEdit.h"
#include "shell/PanneauImprimer.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "translation/TTranslation.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(RouteMain, QuickSelectionPrintsTheChosenProduct)
{
    VisionneuseRemplacee visionneuse;
    const QStringList& ouverts = visionneuse.ouverts;
    const auto appelsImages = std::make_shared<int>(0);
    ImagesRemplacees images([appelsImages] { return std::make_unique<ImagesUnies>(appelsImages); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    int projets = 0;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        projets = SessionCourante->ListeProjets().Count();

        // The home page's terminal selection: a temporary project, the simple selection.
        QTest::mouseClick(Sur<TImageBouton>(w, 1, "imgButton2"), Qt::LeftButton);
        ASSERT_EQ(w.PageEnCours(), 9);
        ASSERT_TRUE(ModeSelectionRapide);
        ASSERT_NE(ProjetCourant, nullptr);
        EXPECT_LT(SessionCourante->ListeProjets().IndexOf(ProjetCourant), 0);

        // The first proposal with rows for the flow typed.
        QTableView* grille = nullptr;
        bool trouve = false;
        for (int carte = 1; carte <= 3 && !trouve; ++carte) {
            if (w.PageEnCours() != 9)
                w.GoBack();
            ASSERT_EQ(w.PageEnCours(), 9);
            auto* photo = Sur(w, 9, QStringLiteral("Image%1").arg(carte));
            if (!photo || !photo->isVisible())
                continue;
            QTest::mouseClick(photo, Qt::LeftButton);
            ASSERT_EQ(w.PageEnCours(), 11);
            grille = Sur<QTableView>(w, 11, "sgSelectionSimple");
            ASSERT_NE(grille, nullptr);
            auto* debit = Sur<NumberEdit>(w, 11, "edDebit");
            ASSERT_NE(debit, nullptr);
            debit->setFocus();
            debit->selectAll();
            QTest::keyClick(debit, Qt::Key_Delete);
            QTest::keyClicks(debit, "250");
            trouve = grille->model() && grille->model()->rowCount() > 0;
        }
        ASSERT_TRUE(trouve) << "a proposal of the demo catalogue has rows for 250";
        auto* pdf = Sur<TImageBouton>(w, 11, "imgPdf");
        ASSERT_NE(pdf, nullptr);
        EXPECT_FALSE(pdf->isVisible()) << "no row chosen yet";
        const QRect cellule = grille->visualRect(grille->model()->index(0, 1));
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, cellule.center());
        const TLigneGrilleChoisie choix = SelectionCourante.FLigneGrille;
        ASSERT_NE(choix.Article, nullptr);
        ASSERT_NE(choix.Ligne, nullptr);
        ASSERT_TRUE(pdf->isVisible());
        QTest::mouseClick(pdf, Qt::LeftButton);

        PanneauImprimer* p = PanneauImprimer::Existant();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isVisible());
        auto* nom = Dans<QLineEdit>(*p, "edNomFichierPdf");
        EXPECT_EQ(nom->text(), MessagesTraduits::lb_selection);
        QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
        Dans<QPushButton>(*p, "btImprimerOui")->click();
        ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }, 60000));
        EXPECT_EQ(fini.first().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Termine));
        const QString rapport = f.Donnees(MessagesTraduits::lb_selection + ".pdf");
        ASSERT_EQ(ouverts, QStringList{rapport});
        ASSERT_TRUE(QFileInfo::exists(rapport));
        EXPECT_EQ(*appelsImages, 0) << "no room or 3D picture in a quick selection";

        // The product chosen, on the only family page, then its data sheet.
        const QString page = TextePdf(rapport, 1).simplified();
        EXPECT_TRUE(MotsDansLOrdre(page, GetLibelleFamille(choix.Article->id_fam))) << page.toStdString();
        EXPECT_TRUE(page.contains("P.1")) << page.toStdString();
        EXPECT_TRUE(page.contains("250")) << page.toStdString();
        const int pages = PagesPdf(rapport);
        ASSERT_GE(pages, 1);
        EXPECT_FALSE(TextePdf(rapport, 2, pages).contains("P.2"));
        EXPECT_EQ(SessionCourante->ListeProjets().Count(), projets);

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();
    // The chosen row's article was in the catalogue freed with the window: the next window of the
    // process starts with no selection.
    EXPECT_EQ(SelectionCourante.FLigneGrille.Article, nullptr);
    EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne, nullptr);
    EXPECT_TRUE(SelectionCourante.FListeIdFam.isEmpty());

    // Started again: still no project of the quick selection.
    ASSERT_TRUE(f.Demarre());
    EXPECT_EQ(SessionCourante->ListeProjets().Count(), projets);
    f.W->close();
    f.Ferme();
}

// Two windows in one process, each with a quick selection: the first window's end frees its
// temporary project, and the second window's quick selection must not free it again.
TEST(RouteMain, TwoWindowsInOneProcessEachStartAQuickSelection)
{
    FenetreDemarree f;
    for (int fenetre = 0; fenetre < 2; ++fenetre) {
        ASSERT_TRUE(f.Demarre()) << fenetre;
        TfrmPrincipale& w = *f.W;
        if (auto* pays = w.findChild<QComboBox*>("cbCountry"); pays && pays->isVisible())
            ChoisitLaFrance(w);
        QTest::mouseClick(Sur<TImageBouton>(w, 1, "imgButton2"), Qt::LeftButton);
        ASSERT_EQ(w.PageEnCours(), 9) << fenetre;
        ASSERT_TRUE(ModeSelectionRapide);
        ASSERT_NE(ProjetCourant, nullptr);
        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
        f.Ferme();
        EXPECT_EQ(ProjetCourant, nullptr);
        EXPECT_FALSE(ModeSelectionRapide);
    }
}

// The extended selection on the main road: from a room of the example project, a family proposed
// as the simple selection leaves it, a flow typed, a row chosen, 2 x 2 on the ceiling, validated:
// four terminals stand in the room, the placement page is shown, and they are still there after a
// restart.
#include "GestesRoute.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "editing/TfrmOuvrir.h"
#include "editing/TVueScene2D.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_scenes2DQuilmo.h"
#include "selection/TGrilleResultats.h"
#include "shell/NumberEdit.h"
#include "shell/TImageBouton.h"
#include "shell/TablePages.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"
#include "shell/TfrmAide.h"
#include "shell/TPageBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first family of the demo catalogue offered in France that takes a damper; 0 when none.
int FamilleAvecRegistreDeDemo()
{
    for (int i = 0; i < BaseTechCourante->articles.Count(); ++i) {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->articles[i]);
        if (d && d->is_registre_disponible && d->isOkForPays(1, true))
            return d->id_fam;
    }
    return 0;
}

// France chosen, the example opened, its first room current; nullptr when the example did not open.
TProjet* OuvreExempleEnSalle1(TfrmPrincipale& w)
{
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    if (exemple)
        LocalCourant = exemple->ListeBatiments()[0]->ListeLocaux()[0];
    return exemple;
}

} // namespace

TEST(RouteMain, ExtendedSelectionPutsFourTerminalsOnTheCeiling)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString nomProjet;
    int avant = 0;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        TProjet* exemple = OuvreExemple(w);
        ASSERT_NE(exemple, nullptr);
        nomProjet = exemple->NomProjet();
        TLocal* local = exemple->ListeBatiments()[0]->ListeLocaux()[0];
        LocalCourant = local;
        avant = local->ListeUnites().Count();

        // The first family of the catalogue that offers rows on the ceiling for 1200 m³/h.
        QTableView* grille = nullptr;
        bool trouve = false;
        for (int i = 0; i < BaseTechCourante->articles.Count() && !trouve; ++i) {
            const auto* d = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->articles[i]);
            if (!d)
                continue;
            Propose(d->id_fam);
            w.AfficheForm(11, false);
            ASSERT_EQ(w.PageEnCours(), 11);
            grille = Dans<QTableView>(w, "sgSelectionSimple");
            ASSERT_NE(grille, nullptr);
            if (SelectionCourante.FHypotheses.ppose != 2)
                continue;
            Tape<NumberEdit>(w, "edDebit", "1200");
            trouve = grille->model() && grille->model()->rowCount() > 0;
        }
        ASSERT_TRUE(trouve) << "a ceiling family of the demo catalogue qualifies";
        Tape<NumberEdit>(w, "edLignesPlafond", "2");
        Tape<NumberEdit>(w, "edColonnesPlafond", "2");
        EXPECT_EQ(Dans<QLabel>(w, "lbTotalUnites")->text(), "4");
        // A row is chosen by a click only.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(0, 1)).center());
        auto* valider = Dans<TImageBouton>(w, "imgValider");
        ASSERT_TRUE(valider->isVisible());
        valider->click();
        EXPECT_EQ(w.PageEnCours(), 8);
        ASSERT_EQ(local->ListeUnites().Count(), avant + 4);
        for (int i = avant; i < avant + 4; ++i)
            EXPECT_DOUBLE_EQ(local->ListeUnites()[i]->Hypotheses().pDebit, 300.0);

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    // Started again: the project still holds the four terminals.
    ASSERT_TRUE(f.Demarre());
    TProjet* repris = RouvreProjet(*f.W, nomProjet);
    ASSERT_NE(repris, nullptr);
    EXPECT_EQ(repris->ListeBatiments()[0]->ListeLocaux()[0]->ListeUnites().Count(), avant + 4);
    f.Dlg.Repond({mbYes});
    f.W->close();
}

// The damper notice on the main road: a family offering a damper shows it over the window; "do not
// show again" and Ok keep it away from this project, also after a restart.
TEST(RouteMain, DamperNoticeStaysAwayFromTheProjectOnceAsked)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString nomProjet;
    int famille = 0;
    {
        TfrmPrincipale& w = *f.W;
        TProjet* exemple = OuvreExempleEnSalle1(w);
        ASSERT_NE(exemple, nullptr);
        ASSERT_TRUE(exemple->ShowInfoRegistre());
        nomProjet = exemple->NomProjet();
        famille = FamilleAvecRegistreDeDemo();
        ASSERT_NE(famille, 0) << "the demo catalogue has a family with a damper";
        Propose(famille);
        w.AfficheForm(11, false);
        auto* notice = Dans<QWidget>(w, "lyInfoRegistre");
        ASSERT_TRUE(notice->isVisible());
        if (const QString dossier = qEnvironmentVariable("QUILMO_APERCU_SORTIE"); !dossier.isEmpty()) {
            QTest::qWait(800);
            w.grab().save(QDir(dossier).filePath(QStringLiteral("page11_registre_fr.png")));
        }
        QTest::mouseClick(Dans<QCheckBox>(w, "cbShowInfoRegistre"), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(Dans<QPushButton>(w, "btOk"), Qt::LeftButton);
        EXPECT_FALSE(notice->isVisible());
        EXPECT_FALSE(exemple->ShowInfoRegistre());
        w.AfficheForm(9, false);
        Propose(famille);
        w.AfficheForm(11, false);
        EXPECT_FALSE(notice->isVisible()) << "not again for this project";
        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    ASSERT_TRUE(f.Demarre());
    TProjet* repris = RouvreProjet(*f.W, nomProjet);
    ASSERT_NE(repris, nullptr);
    EXPECT_FALSE(repris->ShowInfoRegistre());
    LocalCourant = repris->ListeBatiments()[0]->ListeLocaux()[0];
    Propose(famille);
    f.W->AfficheForm(11, false);
    EXPECT_FALSE(Dans<QWidget>(*f.W, "lyInfoRegistre")->isVisible());
    f.Dlg.Repond({mbYes});
    f.W->close();
}

// The damper notice stands over the whole window: a click on the header's help button closes it
// and opens the help at once, and the notice's answer is not stored without Ok.
TEST(RouteMain, AClickOnTheHelpButtonOverTheDamperNoticeReachesIt)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    TProjet* exemple = OuvreExempleEnSalle1(w);
    ASSERT_NE(exemple, nullptr);
    ASSERT_TRUE(exemple->ShowInfoRegistre());
    const int famille = FamilleAvecRegistreDeDemo();
    ASSERT_NE(famille, 0);
    Propose(famille);
    w.AfficheForm(11, false);
    auto* notice = Dans<QWidget>(w, "lyInfoRegistre");
    ASSERT_TRUE(notice->isVisible());
    auto* aide = w.findChild<TImageBouton*>(QStringLiteral("imgAide"));
    ASSERT_TRUE(aide && aide->isVisible());
    // Through the window, as a pointer does: the layer under the notice lies over the button.
    ASSERT_NE(w.windowHandle(), nullptr);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, aide->mapTo(&w, aide->rect().center()));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(w.frmAide()->Affichee()) << "the first click opened the help";
    EXPECT_TRUE(exemple->ShowInfoRegistre());
    f.Dlg.Repond({mbYes});
    w.close();
}

// Each product of the catalogue in every language: every input of page 11 stands in its column,
// left edges in line, and no combo is narrower than its longest setting (the Russian "no damper"
// once was); with a flow that gives rows, the results grid's columns stand within its view and
// each header holds its caption (the Russian pressure drop once stood past the view's edge).
TEST(RouteMain, EveryInputOfPage11StandsWholeInItsColumn)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    TProjet* exemple = OuvreExempleEnSalle1(w);
    ASSERT_NE(exemple, nullptr);
    exemple->SetShowInfoRegistre(false);
    int registres = 0;
    int grilles = 0;
    for (int langue = 1; langue <= NbLangues; ++langue) {
        w.ChangeLangue(1, langue);
        for (int i = 0; i < BaseTechCourante->articles.Count(); ++i) {
            const auto* d = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->articles[i]);
            if (!d || !d->isOkForPays(1, true))
                continue;
            SCOPED_TRACE(QStringLiteral("language %1, family %2").arg(langue).arg(d->id_fam).toStdString());
            w.AfficheForm(9, false);
            Propose(d->id_fam);
            SelectionCourante.FHypotheses.pDebit = 600;
            w.AfficheForm(11, false);
            QCoreApplication::processEvents();
            auto* grille = Dans<QTableView>(w, "sgSelectionSimple");
            if (grille->isVisible() && grille->model() && grille->model()->rowCount() > 0) {
                ++grilles;
                for (const TMalAjuste& m : ControlesMalAjustes(grille, w.size()))
                    ADD_FAILURE() << m.Ligne(11).toStdString();
                // The page of the family shown with the most columns, to look at: $QUILMO_APERCU_SORTIE.
                const QString dossier = qEnvironmentVariable("QUILMO_APERCU_SORTIE");
                if (!dossier.isEmpty() && d->id_fam == 1) {
                    QTest::qWait(800);
                    w.grab().save(QDir(dossier).filePath(
                        QStringLiteral("page11_grille_%1.png").arg(QLatin1String(CodesLangues[static_cast<size_t>(langue)]))));
                }
            }
            auto* colonne = Dans<QWidget>(w, "lyPrincipale");
            int gauche = -1;
            const auto verifie = [&](QWidget* c) {
                const QRect g(c->mapTo(colonne, QPoint(0, 0)), c->size());
                if (gauche < 0)
                    gauche = g.left();
                EXPECT_EQ(g.left(), gauche) << c->objectName().toStdString();
                EXPECT_LE(g.right(), colonne->width() - 1) << c->objectName().toStdString();
            };
            for (QComboBox* cb : colonne->findChildren<QComboBox*>()) {
                if (!cb->isVisibleTo(colonne))
                    continue;
                verifie(cb);
                // The field beside the arrow holds every setting whole.
                QStyleOptionComboBox o;
                o.initFrom(cb);
                o.rect = cb->rect();
                o.frame = true;
                const int champ = cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb).width();
                for (int k = 0; k < cb->count(); ++k)
                    EXPECT_LE(cb->fontMetrics().horizontalAdvance(cb->itemText(k)), champ)
                        << cb->objectName().toStdString() << ": " << cb->itemText(k).toStdString();
                registres += cb->objectName() == QLatin1String("cbRegistre");
            }
            for (NumberEdit* ed : colonne->findChildren<NumberEdit*>())
                if (ed->isVisibleTo(colonne))
                    verifie(ed);
        }
    }
    EXPECT_GT(registres, 0) << "a product with a damper was shown";
    EXPECT_GT(grilles, NbLangues) << "products with rows were shown";
    f.Dlg.Repond({mbYes});
    w.close();
}

// A slot diffuser of the demo catalogue in each language: its grid, its slot panel with the second
// setting chosen and a ceiling that cannot hold a hundred rows, whose captions turn red. The window
// is saved into $QUILMO_APERCU_SORTIE when set, to look at.
TEST(RouteMain, SlotPanelAndARedFaceInFrenchAndEnglish)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    TProjet* exemple = OuvreExempleEnSalle1(w);
    ASSERT_NE(exemple, nullptr);
    exemple->SetShowInfoRegistre(false);

    struct Langue
    {
        int langue;
        const char* fichier;
        const char* chute; // the pressure drop's header
    };
    for (const Langue& l : {Langue{1, "page11_fr.png", "Perte de charge"}, Langue{2, "page11_en.png", "Pressure drop"}}) {
        w.ChangeLangue(1, l.langue);
        QTableView* grille = nullptr;
        bool trouve = false;
        for (int i = 0; i < BaseTechCourante->articles.Count() && !trouve; ++i) {
            const auto* d = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->articles[i]);
            if (!d || !d->is_diffuseur_fentes_reglables || !d->isOkForPays(1, true))
                continue;
            Propose(d->id_fam);
            w.AfficheForm(11, false);
            grille = Dans<QTableView>(w, "sgSelectionSimple");
            if (SelectionCourante.FHypotheses.ppose != 2)
                continue;
            Tape<NumberEdit>(w, "edDebit", "600");
            if (!grille->model() || grille->model()->rowCount() == 0)
                continue;
            // A row is chosen by a click only.
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(0, 1)).center());
            trouve = Dans<QWidget>(w, "lyAkPartiel")->isVisible();
        }
        ASSERT_TRUE(trouve) << "a slot diffuser of the demo catalogue shows its slot panel";
        EXPECT_TRUE(grille->model()->headerData(colPdc, Qt::Horizontal).toString().startsWith(QString::fromLatin1(l.chute)));
        // The counts share the flow and refill the grid: 600 each again, the row chosen after them.
        Tape<NumberEdit>(w, "edLignesPlafond", "100");
        Tape<NumberEdit>(w, "edDebit", "60000");
        ASSERT_GT(grille->model()->rowCount(), 0);
        // A row is chosen by a click only.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(0, 1)).center());
        auto* deuxieme = Dans<QPushButton>(w, "PbC2");
        if (deuxieme->isVisible())
            QTest::mouseClick(deuxieme, Qt::LeftButton);
        const int avant = LocalCourant->ListeUnites().Count();
        auto* valider = Dans<TImageBouton>(w, "imgValider");
        ASSERT_TRUE(valider->isVisible());
        valider->click();
        ASSERT_EQ(w.PageEnCours(), 11) << "nothing fits: the page stays";
        EXPECT_EQ(LocalCourant->ListeUnites().Count(), avant);
        for (const char* nom : {"lbPlafond", "lbLignes"}) {
            auto* c = Dans<QLabel>(w, QString::fromLatin1(nom));
            EXPECT_TRUE(c->font().bold()) << nom;
            EXPECT_EQ(c->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0)) << nom;
        }
        EXPECT_TRUE(Dans<QWidget>(w, "lyAkPartiel")->isVisible());
        const QString dossier = qEnvironmentVariable("QUILMO_APERCU_SORTIE");
        if (!dossier.isEmpty()) {
            QTest::qWait(800); // the page's fade-in
            w.grab().save(QDir(dossier).filePath(QString::fromLatin1(l.fichier)));
        }
    }
    f.Dlg.Repond({mbYes});
    w.close();
}

// Changing a placed terminal from the placement page: the header has no help while page 11 is about
// that terminal, and the placement page shown on cancel has its own header back, help included.
TEST(RouteMain, HelpButtonLeftOutWhileATerminalIsChanged)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    exemple->SetShowInfoRegistre(false);
    TLocal* plateau = LocalNomme(exemple, QStringLiteral("Plateau de bureaux"));
    ASSERT_NE(plateau, nullptr);
    BatimentCourant = plateau->Pere();
    LocalCourant = plateau;
    ASSERT_GT(plateau->ListeUnites().Count(), 0);
    TUnite* u = plateau->ListeUnites()[0];

    Propose(u->IdFam());
    w.AfficheForm(11, false);
    EXPECT_EQ(w.BoutonsEnteteVisibles(), DescriptionPage(11)->boutons) << "new terminals keep the help";

    w.AfficheForm(7, false);
    Dans<TImageBouton>(*w.Page(7)->lyParent(), "imgValider")->click();
    ASSERT_EQ(w.PageEnCours(), 8);
    QWidget& p8 = *w.Page(8)->lyParent();
    auto* dessus = Dans<TVueScene2D>(p8, "lyDessus");
    const int forme = TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(dessus->Vue(), u->NumUnite());
    ASSERT_GE(forme, 0);
    const QPoint clic = dessus->Vue().Formes[forme].Rect.center().toPoint();
    QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, clic);
    QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, clic);
    ASSERT_EQ(UniteCourante, u);
    Dans<TImageBouton>(p8, "imgActionUnite06")->click();
    ASSERT_EQ(w.PageEnCours(), 11);
    EXPECT_EQ(w.BoutonsEnteteVisibles(), DescriptionPage(11)->boutons & ~beAide);

    Dans<TImageBouton>(*w.Page(11)->lyParent(), "imgCancel")->click();
    ASSERT_EQ(w.PageEnCours(), 8);
    EXPECT_EQ(w.BoutonsEnteteVisibles(), DescriptionPage(8)->boutons);
    f.Dlg.Repond({mbYes});
    w.close();
}

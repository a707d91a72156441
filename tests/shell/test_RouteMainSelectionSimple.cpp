// The simple selection's road: the example project's room, "add a terminal" from the tree's menu,
// the proposals of its type, a card to the extended selection, the catalogue panel, a data sheet
// opened; after a restart the page starts again from its first criteria.
#include "GestesRoute.h"

#include "catalogue/u_selectionSimple.h"
#include "editing/TfrmOuvrir.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "platform/DesktopOpen.h"
#include "shell/TexteCoupe.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{

TEST(RouteMain, SimpleSelectionFromARoomOfTheExample)
{
    VisionneuseRemplacee visionneuse;
    const QStringList& ouverts = visionneuse.ouverts;
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);

        // The example project imported and opened.
        TProjet* exemple = OuvreExemple(w);
        ASSERT_NE(exemple, nullptr);

        // A room whose type has a scenario for wall, ventilation and supply.
        TLocal* piece = nullptr;
        for (TBatiment* b : exemple->ListeBatiments())
            for (TLocal* l : b->ListeLocaux())
                if (!piece && SelectionSimpleCourante->FindScenario(l->TypeLocal(), 1, 3, 2))
                    piece = l;
        ASSERT_NE(piece, nullptr);
        const int terminaux = piece->ListeUnites().Count();
        QTreeWidgetItem* noeud = NoeudDe(w.treeProjet(), tnLocal, piece->NomLocal());
        ASSERT_NE(noeud, nullptr);
        Action(w, noeud, "lbAjouterTerminalLocal");
        ASSERT_EQ(w.PageEnCours(), 9);
        ASSERT_EQ(LocalCourant, piece);

        // The proposals of its type: the first card shows the first family of the scenario's list.
        const TScenario* s = SelectionSimpleCourante->FindScenario(piece->TypeLocal(), 1, 3, 2);
        ASSERT_FALSE(s->IdFam01().isEmpty());
        EXPECT_TRUE(Sur(w, 9, "imgMurNeg")->isVisible());
        EXPECT_TRUE(Sur(w, 9, "lyRes1")->isVisible());
        EXPECT_FALSE(Sur(w, 9, "lbPasDeResultats")->isVisible());
        EXPECT_EQ(Sur<QLabel>(w, 9, "Text1")->text(), GetLibelleFamille(s->IdFam01().first()));
        EXPECT_FALSE(Sur<QLabel>(w, 9, "lbDescription01")->text().isEmpty());
        EXPECT_FALSE(Sur<QLabel>(w, 9, "Image1")->pixmap().isNull()) << "the demo photo";

        // Its data sheet in the desktop's viewer: the demo's French sheet.
        auto* pdf = Sur<TImageBouton>(w, 9, "Image4");
        ASSERT_TRUE(pdf->isVisible());
        QTest::mouseClick(pdf, Qt::LeftButton);
        ASSERT_EQ(ouverts.size(), 1);
        EXPECT_TRUE(ouverts[0].endsWith("FR.pdf")) << ouverts[0].toStdString();
        EXPECT_TRUE(QFileInfo(ouverts[0]).size() > 500);
        EXPECT_EQ(w.PageEnCours(), 9);

        // The card's photo: the extended selection for the scenario's whole list.
        QTest::mouseClick(Sur(w, 9, "Image1"), Qt::LeftButton);
        EXPECT_EQ(w.PageEnCours(), 11);
        EXPECT_EQ(SelectionCourante.FListeIdFam, s->IdFam01());
        w.GoBack();
        ASSERT_EQ(w.PageEnCours(), 9);

        // The catalogue panel: every product that fits, then one group of the tree.
        QTest::mouseClick(Sur(w, 9, "lyBtPlusResultats"), Qt::LeftButton);
        auto* arbre = Sur<QTreeWidget>(w, 9, "TvSatin");
        ASSERT_GT(arbre->topLevelItemCount(), 0);
        auto* grille = Sur(w, 9, "lyListeUnites");
        const int tous = static_cast<int>(grille->findChildren<QWidget*>(QRegularExpression("^lyCard\\d+$"),
                                                                          Qt::FindDirectChildrenOnly).size());
        EXPECT_GT(tous, 0);
        EXPECT_EQ(grille->height(), (tous + 1) / 2 * 100);
        QTreeWidgetItem* groupe = arbre->topLevelItem(arbre->topLevelItemCount() - 1);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(groupe).center());
        auto* titre = Sur<TTexteCoupe>(w, 9, "lbTitreCard00");
        ASSERT_NE(titre, nullptr);
        // The whole name, as the tree shows it; the card may show it cut to its width.
        const QString famille = titre->TexteComplet();
        EXPECT_TRUE(titre->text() == famille || titre->toolTip() == famille) << titre->text().toStdString();
        if (const QString dossier = qEnvironmentVariable("QUILMO_APERCU_SORTIE"); !dossier.isEmpty()) {
            QTest::qWait(800);
            w.grab().save(QDir(dossier).filePath(QStringLiteral("page9_catalogue.png")));
        }
        bool sousLeGroupe = false;
        for (int i = 0; i < groupe->childCount(); ++i)
            for (int j = 0; j < groupe->child(i)->childCount(); ++j)
                sousLeGroupe = sousLeGroupe || groupe->child(i)->child(j)->text(0) == famille;
        EXPECT_TRUE(sousLeGroupe) << famille.toStdString();
        if (auto* icone = Sur<TImageBouton>(w, 9, "imgPdfCard00"); icone && icone->isVisible()) {
            QTest::mouseClick(icone, Qt::LeftButton);
            EXPECT_EQ(ouverts.size(), 2);
        }
        QTest::mouseClick(Sur(w, 9, "lyCard00"), Qt::LeftButton);
        EXPECT_EQ(w.PageEnCours(), 11);
        ASSERT_EQ(SelectionCourante.FListeIdFam.size(), 1);
        EXPECT_EQ(GetLibelleFamille(SelectionCourante.FListeIdFam[0]), famille);
        EXPECT_EQ(piece->ListeUnites().Count(), terminaux) << "choosing adds nothing yet";

        // Another criterion, kept while the program runs.
        w.GoBack();
        QTest::mouseClick(Sur(w, 9, "imgPlafond"), Qt::LeftButton);
        w.AfficheForm(1, false);
        w.AfficheForm(9, false);
        EXPECT_TRUE(Sur(w, 9, "imgPlafondNeg")->isVisible());
        EXPECT_FALSE(Sur(w, 9, "lyPlusResultats")->isVisible());

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    // Started again: the page begins from wall, ventilation, supply.
    ASSERT_TRUE(f.Demarre());
    f.W->AfficheForm(9, false);
    EXPECT_TRUE(Sur(*f.W, 9, "imgMurNeg")->isVisible());
    EXPECT_TRUE(Sur(*f.W, 9, "imgVmcNeg")->isVisible());
    EXPECT_TRUE(Sur(*f.W, 9, "imgSoufflageNeg")->isVisible());
    f.Dlg.Repond({mbYes});
    f.W->close();
    f.Ferme();
}

} // namespace

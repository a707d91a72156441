// The road of long names: a folder, a project, a building and a room named with 96 characters of
// words, then 16,000 of words and of one word (pasted, or read from a received file). Every page
// that shows them and every delete panel that names them keeps the window's width, its names inside
// the page, cut with the whole name in their tool tip, and the panel's buttons in sight.
#include "GestesRoute.h"

#include "editing/TNavigateurProjets.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "shell/TImageBouton.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>

namespace
{

const QString kPhrase =
    QStringLiteral("Rehabilitación integral del Hospital Universitario La Paz, edificio norte, fase 2, climatización");

QString Repete(const QString& motif, int taille)
{
    QString t;
    while (t.size() < taille)
        t += motif;
    return t.left(taille).trimmed();
}

// The visible control of this name: the browser and the main window have panels of the same names.
template <typename T>
T* Vu(TfrmPrincipale& w, const QString& nom)
{
    for (T* x : w.findChildren<T*>(nom))
        if (x->isVisible())
            return x;
    ADD_FAILURE() << "no visible " << nom.toStdString();
    return nullptr;
}

QRect DansFenetre(const QWidget* x)
{
    return QRect(x->mapTo(x->window(), QPoint(0, 0)), x->size());
}

// The page shown: the window no wider, and every label that shows a beginning of the name within
// the page's width, the name whole or cut with the whole name in its tool tip.
void VerifiePage(TfrmPrincipale& w, int page, const QString& nom)
{
    SCOPED_TRACE(QStringLiteral("page %1").arg(page).toStdString());
    QTest::qWait(30);
    EXPECT_EQ(w.width(), 1280);
    QWidget* racine = w.Page(page)->lyParent();
    const QRect cadre(racine->mapTo(&w, QPoint(0, 0)), racine->size());
    const QString debut = nom.left(10);
    int vus = 0;
    for (QLabel* l : racine->findChildren<QLabel*>()) {
        if (!l->isVisible() || !l->text().startsWith(debut))
            continue;
        ++vus;
        const QRect r = DansFenetre(l);
        EXPECT_GE(r.left(), cadre.left()) << l->objectName().toStdString();
        EXPECT_LE(r.right(), cadre.right()) << l->objectName().toStdString();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << l->objectName().toStdString();
        if (l->text() != nom) {
            EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << l->objectName().toStdString();
            EXPECT_EQ(l->toolTip(), nom) << l->objectName().toStdString();
        }
    }
    // A sideways scroll bar would hide a row's buttons.
    for (QScrollArea* s : racine->findChildren<QScrollArea*>()) {
        if (s->isVisible()) {
            EXPECT_FALSE(s->horizontalScrollBar()->isVisible()) << s->objectName().toStdString();
        }
    }
    if (page == 12 || page == 13 || page == 14) {
        EXPECT_GT(vus, 0) << "the page shows the name";
    }
}

// The delete panel shown: its title ends with the closing quote, cut with the whole title in its
// tool tip, and the panel's Yes and Cancel are in the window; then Cancel.
void VerifiePanneau(TfrmPrincipale& w, const char* titre, const char* oui, const char* annuler, const QString& debut,
                    const QString& nom)
{
    SCOPED_TRACE(titre);
    QTest::qWait(10);
    auto* lb = Vu<QLabel>(w, QString::fromLatin1(titre));
    auto* btOui = Vu<QPushButton>(w, QString::fromLatin1(oui));
    auto* btAnnuler = Vu<QPushButton>(w, QString::fromLatin1(annuler));
    ASSERT_TRUE(lb && btOui && btAnnuler);
    const QString complet = debut + QLatin1Char(' ') + EntreGuillemets(nom);
    EXPECT_TRUE(lb->text().endsWith(EntreGuillemets(QString()).right(1))) << lb->text().toStdString();
    EXPECT_TRUE(lb->text().startsWith(debut + QLatin1Char(' ') + EntreGuillemets(QString()).left(1)));
    if (lb->text() != complet) {
        EXPECT_TRUE(lb->text().contains(QChar(0x2026)));
        EXPECT_EQ(lb->toolTip(), complet);
    }
    // Shown whole in its label: no line runs past its edge, no line falls below it.
    const QRect place = lb->contentsRect();
    const QRect texte = lb->fontMetrics().boundingRect(QRect(0, 0, place.width(), INT_MAX / 4), Qt::TextWordWrap, lb->text());
    EXPECT_LE(texte.width(), place.width());
    EXPECT_LE(texte.height(), place.height());
    const QWidget* panneau = lb->parentWidget();
    EXPECT_TRUE(w.rect().contains(DansFenetre(panneau))) << panneau->height();
    for (QPushButton* b : {btOui, btAnnuler})
        EXPECT_TRUE(w.rect().contains(DansFenetre(b))) << b->objectName().toStdString();
    EXPECT_EQ(w.width(), 1280);
    btAnnuler->click();
}

struct Cas
{
    const char* nom;
    QString texte;
};

TEST(RouteMain, LongNamesKeepTheWindowsWidthAndThePanelsButtons)
{
    for (const Cas& c : {Cas{"96 characters of words", kPhrase},
                         Cas{"16,000 characters of words", Repete(kPhrase + QLatin1Char(' '), 16000)},
                         Cas{"16,000 characters in one word", Repete(QStringLiteral("Rehabilitacióndelhospital"), 16000)}}) {
        SCOPED_TRACE(c.nom);
        const QString& nom = c.texte;
        FenetreDemarree f;
        ASSERT_TRUE(f.Demarre());
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        Dans<TImageBouton>(w, "imgButton1")->click();
        ASSERT_EQ(w.PageEnCours(), 3);
        // The window's width from here on.
        w.resize(1280, 800);
        auto* arbre = Dans<QTreeView>(w, "treeProjets");
        ASSERT_NE(arbre, nullptr);

        // A folder from the menu of the root, its name pasted.
        const QModelIndexList racine = RangsDuTexte(arbre, "Projets en cours");
        ASSERT_EQ(racine.size(), 1);
        arbre->setCurrentIndex(racine.first());
        Dans<TImageBouton>(w, "imgDeplacer")->click();
        QTest::mouseClick(Vu<QLabel>(w, "lbCreer"), Qt::LeftButton);
        Vu<QLineEdit>(w, "edNomDossier")->setText(nom);
        Vu<QPushButton>(w, "btValider")->click();

        // A new project; its name, its building's and its room's as a received file gives them.
        Dans<TImageBouton>(w, "imgFondDefautNew")->click();
        ASSERT_EQ(w.PageEnCours(), 2);
        TProjet* projet = ProjetCourant;
        ASSERT_NE(projet, nullptr);
        w.AfficheForm(12, false);
        if (projet->ListeBatiments().Count() == 0)
            Dans<QWidget>(w, "lyAjouterBatiment")->findChild<TImageBouton*>()->click();
        ASSERT_GE(projet->ListeBatiments().Count(), 1);
        TBatiment* batiment = projet->ListeBatiments()[0];
        BatimentCourant = batiment;
        w.AfficheForm(13, false);
        if (batiment->ListeLocaux().Count() == 0)
            Dans<QWidget>(w, "lyAjouterLocal")->findChild<TImageBouton*>()->click();
        ASSERT_GE(batiment->ListeLocaux().Count(), 1);
        TLocal* local = batiment->ListeLocaux()[0];
        projet->SetNomProjet(nom);
        batiment->SetNomBatiment(nom);
        local->SetNomLocal(nom);
        w.AfficheProjetDansTree(projet);
        BatimentCourant = batiment;
        LocalCourant = local;

        // Every page that shows them.
        for (int page : {2, 12, 13, 7, 14, 8, 16}) {
            // As the tree's node of the page sets them: the project's page forgets the building.
            BatimentCourant = batiment;
            LocalCourant = local;
            w.AfficheForm(page, false);
            EXPECT_EQ(w.PageEnCours(), page);
            if (w.PageEnCours() == page)
                VerifiePage(w, page, nom);
        }

        // The delete panels: a building from its card, a room from its card and from its page.
        w.AfficheForm(12, false);
        Dans<TImageBouton>(w, QStringLiteral("imgBouton%1_2").arg(batiment->NumBatiment()))->click();
        VerifiePanneau(w, "lbSupprTitre", "btSupprimerOui", "btSupprimerAnnuler", MessagesTraduits::lb_supprimer, nom);
        BatimentCourant = batiment;
        w.AfficheForm(13, false);
        Sur<TImageBouton>(w, 13, QStringLiteral("imgBouton%1_2").arg(local->NumLocal()))->click();
        VerifiePanneau(w, "lbSupprTitre", "btSupprimerOui", "btSupprimerAnnuler", MessagesTraduits::lb_supprimer, nom);
        LocalCourant = local;
        w.AfficheForm(14, false);
        Dans<TImageBouton>(w, "imgSupprimer")->click();
        VerifiePanneau(w, "lbSupprTitre", "btSupprimerOui", "btSupprimerAnnuler", MessagesTraduits::lb_supprimer, nom);
        // And from the tree's menu.
        for (const auto& [tag, entree] : {std::pair{int(tnBatiment), "lbSupprimerBatiment"}, {int(tnLocal), "lbSupprimerLocal"}}) {
            QTreeWidgetItem* noeud = NoeudDe(w.treeProjet(), tag, nom);
            ASSERT_NE(noeud, nullptr);
            Action(w, noeud, QString::fromLatin1(entree));
            VerifiePanneau(w, "lbSupprTitre", "btSupprimerOui", "btSupprimerAnnuler", MessagesTraduits::lb_supprimer, nom);
        }

        // The browser: the project's card and its delete panel, the folder's delete panel.
        w.AfficheForm(3, false);
        VerifiePage(w, 3, nom);
        Dans<TImageBouton>(w, "imgSuppr" + TNavigateurProjets::NomPartie(QString(), projet->NumProjet()))->click();
        VerifiePanneau(w, "lbSupprimerProjetTitre", "btSupprimerProjetOui", "btSupprimerProjetAnnuler", MessagesTraduits::lb_supprimer, nom);
        QModelIndex dossier;
        for (const QModelIndex& n : RangsDuTexte(arbre, nom))
            if (reinterpret_cast<FolderNode*>(n.data(Qt::UserRole).value<quintptr>())->Tag == TagDossier)
                dossier = n;
        ASSERT_TRUE(dossier.isValid());
        arbre->setCurrentIndex(dossier);
        Dans<TImageBouton>(w, "imgDeplacer")->click();
        QTest::mouseClick(Vu<QLabel>(w, "lbSupprimer"), Qt::LeftButton);
        VerifiePanneau(w, "lbTexteSupprimer", "btSupprimerOui", "btSupprimerAnnuler", Ponctue(MessagesTraduits::lb_voulezvoussupprimer, u':'), nom);
        EXPECT_EQ(RangsDuTexte(arbre, nom).size(), 2) << "Cancel kept the folder";

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
}

} // namespace

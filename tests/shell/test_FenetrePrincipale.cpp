// The main window: router and back stack, the room-dimension question, project and print trees,
// the action menu and its panels, deletions, closing and the final save.
#include "GestesRoute.h"

#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "platform/NumberFormat.h"
#include "platform/ZipArchive.h"
#include "shell/Configuration.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "shell/TablePages.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace
{

// A page that counts the shell's calls into it.
class TPageEspion : public TPageBase
{
public:
    explicit TPageEspion(const char* forme) : TPageBase(QString::fromLatin1(forme)) {}
    void InitForm() override { ++init; }
    void ClearCardsListeUnites() override { ++clearCards; }
    void ViderHauteurPose() override { ++viderHauteur; }
    void InitScene2D() override { ++initScene; }
    void DrawScene2D() override { ++drawScene; }
    void AfficheProjet(TProjet*) override { ++afficheProjet; }
    void AfficheBatiment(TBatiment*) override { ++afficheBatiment; }
    int init = 0, clearCards = 0, viderHauteur = 0, initScene = 0, drawScene = 0, afficheProjet = 0,
        afficheBatiment = 0;
};

struct Projet
{
    TProjet* p;
    QList<TBatiment*> b;
    QList<TLocal*> l;
};

// A project in the session: `batiments` buildings named B1.., each with `locaux` rooms L11...
Projet FaitProjet(int batiments, int locaux)
{
    Projet r;
    r.p = new TProjet(SessionCourante);
    r.p->SetNomProjet(QStringLiteral("P"));
    SessionCourante->ListeProjets().Add(r.p);
    for (int i = 1; i <= batiments; ++i) {
        r.b << Construit::Batiment(*r.p, QStringLiteral("B%1").arg(i));
        for (int j = 1; j <= locaux; ++j)
            r.l << Construit::Local(*r.b.last(), QStringLiteral("L%1%2").arg(i).arg(j));
    }
    ProjetCourant = r.p;
    return r;
}

// The tree as "tag:text" lines, depth first, children indented.
QStringList Noeuds(QTreeWidget* t)
{
    QStringList r;
    std::function<void(QTreeWidgetItem*, int)> f = [&](QTreeWidgetItem* n, int p) {
        QString ligne = QString(p * 2, ' ') + QString::number(n->data(0, Qt::UserRole).toInt()) + ":" + n->text(0);
        if (n->data(0, Qt::CheckStateRole).isValid())
            ligne += n->checkState(0) == Qt::Checked ? " [x]" : " [ ]";
        r << ligne;
        for (int i = 0; i < n->childCount(); ++i)
            f(n->child(i), p + 1);
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        f(t->topLevelItem(i), 0);
    return r;
}

// Selects a node as the user does and lets the selection run.
void Selectionne(TfrmPrincipale& w, QTreeWidgetItem* n)
{
    w.treeProjet()->setCurrentItem(n);
    QTest::qWait(1);
    QCoreApplication::processEvents();
}

class FenetrePrincipale : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(f.Demarre()); }
    TfrmPrincipale& W() { return *f.W; }
    FenetreDemarree f;
};

TEST_F(FenetrePrincipale, BackStackFollowsTheRouterRules)
{
    struct Pas
    {
        int page;     // >= 0: AfficheForm(page, false); -1: GoBack; -2: home button
        int attendu;  // page shown afterwards
        QList<int> pile;
    };
    const Pas pas[] = {
        {3, 3, {1}},  {2, 2, {1, 3}}, {-2, 1, {1, 3}}, {6, 6, {1, 3, 1}}, {-1, 1, {1, 3}},
        {-1, 1, {1, 3}},                // GoBack on the home page does nothing
        {14, 14, {1, 3, 1}}, {14, 14, {1, 3, 1, 14}}, // the same page again pushes itself
        {-1, 14, {1, 3, 1}}, {-1, 1, {1, 3}},
        {4, 1, {1, 3}}, {15, 1, {1, 3}}, {99, 1, {1, 3}}, // numbers that name no page change nothing
    };
    // Page 14 shows a room, made current as its node in the tree does it.
    const Projet pr = FaitProjet(1, 1);
    int i = 0;
    for (const Pas& p : pas) {
        if (p.page == 14)
            LocalCourant = pr.l[0];
        if (p.page >= 0)
            W().AfficheForm(p.page, false);
        else if (p.page == -1)
            W().GoBack();
        else
            W().imgHomeClick();
        EXPECT_EQ(W().PageEnCours(), p.attendu) << "step " << i;
        EXPECT_EQ(W().PagesPrecedentes(), p.pile) << "step " << i;
        ++i;
    }
    // A number of no page left the header of the home page; on a first run (no settings file yet)
    // the country chooser hides the settings button until a country is confirmed.
    EXPECT_EQ(W().BoutonsEnteteVisibles(), DescriptionPage(1)->boutons & ~beParams);
    EXPECT_EQ(W().XImgParams(), 16);
    EXPECT_EQ(W().XImgCad(), 72);
    W().AfficheForm(3, false);
    EXPECT_EQ(W().XImgParams(), 72);
    EXPECT_EQ(W().XImgCad(), 127);
}

TEST_F(FenetrePrincipale, LeavingHooksRunForPages14And19)
{
    auto* p14 = new TPageEspion("frmGestionLocal");
    auto* p19 = new TPageEspion("frmOptionsTerminaux");
    W().InstallePage(14, p14);
    W().InstallePage(19, p19);
    W().AfficheForm(14, false);
    EXPECT_EQ(p14->init, 1);
    EXPECT_EQ(p14->clearCards, 0);
    W().AfficheForm(14, false); // shown again
    EXPECT_EQ(p14->clearCards, 1);
    W().AfficheForm(19, false);
    EXPECT_EQ(p14->clearCards, 2);
    EXPECT_EQ(p19->clearCards, 0);
    W().AfficheForm(2, false);
    EXPECT_EQ(p19->clearCards, 1);
    EXPECT_EQ(p14->clearCards, 2);
}

TEST_F(FenetrePrincipale, PendingRoomDimensionsAreAskedOnceBeforeTheNavigation)
{
    auto* p11 = new TPageEspion("frmSelectionEtendue");
    W().InstallePage(11, p11);
    Projet pr = FaitProjet(1, 1);
    LocalCourant = pr.l[0];
    for (TBoutonMessage reponse : {mbNo, mbYes}) {
        f.Dlg.Efface();
        const int vides = p11->viderHauteur;
        const double avant = LocalCourant->Longueur_Native();
        LocalCourant->NewLongueur = avant + 2.0;
        LocalCourant->NewLargeur = LocalCourant->Largeur_Native();
        LocalCourant->NewHauteur = LocalCourant->Hauteur_Native();
        DimensionsLocalModifiees = true;
        f.Dlg.Repond({reponse});
        W().AfficheForm(2, false);
        // Yes applies the typed dimensions; No drops them.
        EXPECT_DOUBLE_EQ(LocalCourant->Longueur_Native(), reponse == mbYes ? avant + 2.0 : avant);
        EXPECT_EQ(W().PageEnCours(), 2) << "the navigation goes on";
        ASSERT_EQ(f.Dlg.Demandes().size(), 1);
        EXPECT_EQ(f.Dlg.Demandes()[0].texte, MessagesTraduits::lb_modifierdimensionlocal);
        EXPECT_EQ(f.Dlg.Demandes()[0].boutons, mbYes | mbNo);
        EXPECT_EQ(f.Dlg.Demandes()[0].defaut, mbNo);
        EXPECT_FALSE(DimensionsLocalModifiees);
        EXPECT_EQ(p11->viderHauteur, vides + (reponse == mbYes ? 1 : 0));
        W().AfficheForm(1, false);
        EXPECT_EQ(f.Dlg.Demandes().size(), 1) << "asked once";
    }
    // A dimension that is no positive number: Yes is refused and said, the room keeps its size.
    f.Dlg.Efface();
    const double longueur = LocalCourant->Longueur_Native();
    LocalCourant->NewLongueur = -1.0;
    DimensionsLocalModifiees = true;
    f.Dlg.Repond({mbYes});
    W().AfficheForm(2, false);
    EXPECT_DOUBLE_EQ(LocalCourant->Longueur_Native(), longueur);
    ASSERT_EQ(f.Dlg.Demandes().size(), 2);
    EXPECT_EQ(f.Dlg.Demandes()[1].texte, MessagesTraduits::lb_dimensionslocalrefusees);
    EXPECT_EQ(W().PageEnCours(), 2);

    // Without a current room there is nothing to ask.
    LocalCourant = nullptr;
    DimensionsLocalModifiees = true;
    f.Dlg.Efface();
    W().AfficheForm(6, false);
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
    EXPECT_FALSE(DimensionsLocalModifiees);
}

TEST_F(FenetrePrincipale, ProjectAndPrintTreesListTheProject)
{
    Projet pr = FaitProjet(1, 1);
    pr.l[0]->SetImprimer(false);
    W().AfficheProjetDansTree(pr.p);
    using namespace MessagesTraduits;
    const QStringList attendu = {
        "1:P",
        "  2:" + lb_decriptionduprojet,
        "  10:" + lb_optionsdesterminaux,
        "  3:B1",
        "    4:L11",
        "      5:" + lb_decriptiondulocal,
        "      6:" + lb_interdits,
        "      8:" + lb_terminaux,
    };
    EXPECT_EQ(Noeuds(W().treeProjet()), attendu);
    EXPECT_EQ(W().treeProjet()->currentItem(), nullptr) << "nothing selected after a rebuild";

    // Only terminals of a family the catalogue has get a node.
    ASSERT_NE(BaseTechCourante->GetArticleByIdFam(1), nullptr);
    Construit::Unite(*pr.l[0], 1);
    Construit::Unite(*pr.l[0], 987654);
    W().AfficheProjetDansTree(pr.p);
    const QStringList noeuds = Noeuds(W().treeProjet());
    EXPECT_EQ(noeuds.size(), attendu.size() + 1);
    EXPECT_EQ(noeuds.last(), "        9:" + GetLibelleFamille(1));

    QTreeWidget impression;
    W().AfficheProjetDansTree(&impression, pr.p);
    EXPECT_EQ(Noeuds(&impression), (QStringList{"3:B1", "  4:L11 [ ]"}));
}

TEST_F(FenetrePrincipale, UpdateRenamesAndHighlightsWithoutNavigating)
{
    Projet pr = FaitProjet(1, 1);
    W().AfficheProjetDansTree(pr.p);
    W().AfficheForm(12, false);
    W().UpdateProjetDansTree(pr.l[0], 6);
    QTreeWidgetItem* n = W().treeProjet()->currentItem();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->data(0, Qt::UserRole).toInt(), 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(W().PageEnCours(), 12) << "highlighting never navigates";

    pr.p->SetNomProjet(QStringLiteral("Renommé"));
    W().UpdateProjetDansTree(pr.p, 2);
    EXPECT_EQ(W().treeProjet()->topLevelItem(0)->text(0), "Renommé");
    EXPECT_EQ(W().treeProjet()->currentItem(), n) << "2 highlights nothing";
    W().UpdateProjetDansTree(pr.p, 10);
    EXPECT_EQ(W().treeProjet()->currentItem()->data(0, Qt::UserRole).toInt(), 10);
}

TEST_F(FenetrePrincipale, SelectingNodesMakesTheirObjectCurrentAndOpensTheirPage)
{
    auto* p8 = new TPageEspion("frmSaisieTerminaux");
    auto* p11 = new TPageEspion("frmSelectionEtendue");
    W().InstallePage(8, p8);
    W().InstallePage(11, p11);
    Projet pr = FaitProjet(2, 1);
    TUnite* u2 = Construit::Unite(*pr.l[1], 1);
    W().AfficheProjetDansTree(pr.p);
    QTreeWidget* t = W().treeProjet();

    Selectionne(W(), NoeudDe(t, tnBatiment, "B2"));
    EXPECT_EQ(BatimentCourant, pr.b[1]);
    EXPECT_EQ(W().PageEnCours(), 13);

    CameraVue3DSauvegardee.Drapeau = true;
    Selectionne(W(), NoeudDe(t, tnLocal, "L11"));
    EXPECT_EQ(LocalCourant, pr.l[0]);
    EXPECT_EQ(W().PageEnCours(), 14);
    EXPECT_FALSE(CameraVue3DSauvegardee.Drapeau) << "a room change forgets the saved camera";
    EXPECT_EQ(p11->viderHauteur, 1);

    // A terminal of another room: that room becomes current, page 8 with the terminal selected.
    Selectionne(W(), NoeudDe(t, tnTerminal, GetLibelleFamille(1)));
    EXPECT_EQ(LocalCourant, pr.l[1]);
    EXPECT_EQ(UniteCourante, u2);
    EXPECT_EQ(NumUniteSelectionnee, u2->NumUnite());
    EXPECT_EQ(W().PageEnCours(), 8);

    // The terminals node of the room shown on page 8 redraws the scene and clears the selection.
    const int dessins = p8->drawScene;
    const int entrees = p8->init;
    QTreeWidgetItem* terminaux = NoeudDe(t, tnLocal, "L21")->child(2);
    Selectionne(W(), terminaux);
    EXPECT_EQ(p8->drawScene, dessins + 1);
    EXPECT_EQ(p8->init, entrees);
    EXPECT_EQ(UniteCourante, nullptr);
    EXPECT_EQ(NumUniteSelectionnee, -1);

    // Project, description and options nodes: their pages. The tree changes no current object;
    // the project management page forgets the room, the project page takes the first one.
    struct CasNoeud
    {
        int tag, page;
        TLocal* local;
    };
    for (const CasNoeud c : {CasNoeud{tnProjet, 12, nullptr}, CasNoeud{tnDescriptionProjet, 2, pr.l[0]},
                              CasNoeud{tnOptions, 19, pr.l[0]}}) {
        QTreeWidgetItem* n = c.tag == tnProjet ? t->topLevelItem(0)
                                               : t->topLevelItem(0)->child(c.tag == tnDescriptionProjet ? 0 : 1);
        Selectionne(W(), n);
        EXPECT_EQ(W().PageEnCours(), c.page) << c.tag;
        EXPECT_EQ(LocalCourant, c.local) << c.tag;
    }
}

TEST_F(FenetrePrincipale, ActionMenuOffersTheEntriesOfTheSelectedNode)
{
    Projet pr = FaitProjet(1, 1);
    Construit::Unite(*pr.l[0], 1);
    W().AfficheProjetDansTree(pr.p);
    QTreeWidget* t = W().treeProjet();
    using E = QList<QPair<QString, bool>>;
    struct Cas
    {
        QTreeWidgetItem* noeud;
        E entrees;
    };
    const Cas cas[] = {
        {nullptr, E{{"lbAjouterBatiment", true}}},
        {NoeudDe(t, tnBatiment, "B1"),
         E{{"lbAjouterBatiment", true}, {"lbRenommerBatiment", true}, {"lbDupliquerBatiment", true},
           {"lbDupliquerBatimentSansTerminaux", true}, {"lbSupprimerBatiment", true}, {"lbAjouterLocalBatiment", true}}},
        {NoeudDe(t, tnLocal, "L11"),
         E{{"lbAjouterLocal", true}, {"lbDeplacerLocal", false}, {"lbDupliquerLocal", true},
           {"lbDupliquerDescriptionLocal", true}, {"lbSupprimerLocal", true}, {"lbAjouterTerminalLocal", true}}},
        {NoeudDe(t, tnTerminal, GetLibelleFamille(1)),
         E{{"lbAjouterTerminal", true}, {"lbDupliquerTerminal", true}, {"lbSupprimerTerminal", true}}},
        {t->topLevelItem(0)->child(0), E{}},
    };
    for (const Cas& c : cas) {
        W().treeProjet()->blockSignals(true);
        W().treeProjet()->setCurrentItem(c.noeud);
        if (!c.noeud)
            W().treeProjet()->clearSelection();
        W().treeProjet()->blockSignals(false);
        W().AfficheMenuActions();
        EXPECT_EQ(W().EntreesMenuVisibles(), c.entrees) << (c.noeud ? c.noeud->text(0).toStdString() : "none");
        EXPECT_TRUE(W().HoteModal()->EstOuvert());
        EXPECT_EQ(W().HoteModal()->OpaciteVoile(), 0.0) << "no overlay under the menu";
        W().FermeMenuActions();
    }
}

// The "..." button stands only where its menu has an entry: a zones node, a description or the
// project would open a menu with its title alone.
TEST_F(FenetrePrincipale, TheActionButtonStandsOnlyWhereItsMenuOffersSomething)
{
    Projet pr = FaitProjet(1, 1);
    Construit::Unite(*pr.l[0], 1);
    W().AfficheProjetDansTree(pr.p);
    QTreeWidget* t = W().treeProjet();
    auto* bouton = W().findChild<QWidget*>(QStringLiteral("imgActions"));
    ASSERT_NE(bouton, nullptr);
    EXPECT_FALSE(bouton->isHidden()) << "no node: the menu adds a building";
    auto local = [t] { return NoeudDe(t, tnLocal, "L11"); };
    struct Cas
    {
        const char* quoi;
        std::function<QTreeWidgetItem*()> noeud;
        bool montre;
    };
    const Cas cas[] = {
        {"project", [t] { return t->topLevelItem(0); }, false},
        {"project description", [t] { return t->topLevelItem(0)->child(0); }, false},
        {"options", [t] { return t->topLevelItem(0)->child(1); }, false},
        {"building", [t] { return NoeudDe(t, tnBatiment, "B1"); }, true},
        {"room", local, true},
        {"room description", [local] { return local()->child(0); }, false},
        {"forbidden zones", [local] { return local()->child(1); }, false},
        {"terminals", [local] { return local()->child(2); }, false},
        {"terminal", [t] { return NoeudDe(t, tnTerminal, GetLibelleFamille(1)); }, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // A fresh tree: the page the last node opened may have rebuilt it.
        W().AfficheProjetDansTree(pr.p);
        QTreeWidgetItem* n = c.noeud();
        ASSERT_NE(n, nullptr);
        Selectionne(W(), n);
        ASSERT_TRUE(t->currentItem() && t->currentItem()->isSelected());
        EXPECT_EQ(!bouton->isHidden(), c.montre);
        W().AfficheMenuActions();
        EXPECT_EQ(!W().EntreesMenuVisibles().isEmpty(), c.montre);
        W().FermeMenuActions();
    }
    // Page 16 selects its room's zones node itself.
    W().UpdateProjetDansTree(pr.l[0], tnInterdits);
    EXPECT_TRUE(bouton->isHidden());
    W().AfficheProjetDansTree(pr.p);
    EXPECT_FALSE(bouton->isHidden()) << "a rebuilt tree has no node selected";
}

TEST_F(FenetrePrincipale, RenamingToAnotherBuildingsNameAppendsTwoOnlyForOneOther)
{
    Projet pr = FaitProjet(3, 0);
    pr.b[1]->SetNomBatiment(QStringLiteral("Nord"));
    struct Cas
    {
        const char* autre3; // name of the third building
        const char* tape;
        const char* attendu;
    };
    const Cas cas[] = {
        {"Sud", "NORD", "NORD (2)"},  // one other "Nord", whatever the case
        {"nord", "Nord", "Nord"},     // two others: the name stays as typed
        {"Sud", "Est", "Est"},
    };
    for (const Cas& c : cas) {
        pr.b[0]->SetNomBatiment(QStringLiteral("B1"));
        pr.b[2]->SetNomBatiment(QString::fromLatin1(c.autre3));
        W().AfficheProjetDansTree(pr.p);
        Action(W(), NoeudDe(W().treeProjet(), tnBatiment, "B1"), "lbRenommerBatiment");
        ASSERT_TRUE(W().lyRenommer()->isVisible());
        EXPECT_EQ(W().edNouveauNom()->text(), "B1");
        W().edNouveauNom()->setText(QString::fromLatin1(c.tape));
        QTest::keyClick(W().edNouveauNom(), Qt::Key_Return);
        EXPECT_EQ(pr.b[0]->NomBatiment(), QString::fromLatin1(c.attendu)) << c.tape;
        EXPECT_FALSE(W().HoteModal()->EstOuvert());
        EXPECT_NE(NoeudDe(W().treeProjet(), tnBatiment, QString::fromLatin1(c.attendu)), nullptr);
    }
    // Empty: the panel stays; Escape closes it without renaming.
    Action(W(), NoeudDe(W().treeProjet(), tnBatiment, "Est"), "lbRenommerBatiment");
    W().edNouveauNom()->clear();
    W().btRenommerValider()->click();
    EXPECT_TRUE(W().lyRenommer()->isVisible());
    W().edNouveauNom()->setText(QStringLiteral("Autre"));
    QTest::keyClick(W().edNouveauNom(), Qt::Key_Escape);
    EXPECT_FALSE(W().HoteModal()->EstOuvert());
    EXPECT_EQ(pr.b[0]->NomBatiment(), "Est");
}

// The tree's menu changes what the page shown stands for: the page shows the change, and a key typed
// there edits the new state, never the texts shown before.
TEST_F(FenetrePrincipale, TheTreeMenuTellsThePageShownWhatChanged)
{
    Projet pr = FaitProjet(2, 1);
    W().AfficheProjetDansTree(pr.p);
    BatimentCourant = pr.b[0];
    W().AfficheForm(13, false);
    auto* ed = W().findChild<QLineEdit*>("edNomBatiment");
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), "B1");
    auto renomme = [&](const QString& ancien, const QString& nouveau) {
        Action(W(), NoeudDe(W().treeProjet(), tnBatiment, ancien), "lbRenommerBatiment");
        W().edNouveauNom()->setText(nouveau);
        QTest::keyClick(W().edNouveauNom(), Qt::Key_Return);
    };
    renomme("B1", "Gymnase");
    ASSERT_EQ(pr.b[0]->NomBatiment(), "Gymnase");
    EXPECT_EQ(ed->text(), "Gymnase");
    ed->end(false);
    QTest::keyClicks(ed, " B");
    EXPECT_EQ(pr.b[0]->NomBatiment(), "Gymnase B");
    EXPECT_NE(NoeudDe(W().treeProjet(), tnBatiment, "Gymnase B"), nullptr);

    // Project management: the building's card follows a rename.
    W().AfficheForm(12, false);
    renomme("Gymnase B", "Salle");
    auto* carte = W().findChild<QLabel*>(QStringLiteral("lbNomBatiment%1").arg(pr.b[0]->NumBatiment()));
    ASSERT_NE(carte, nullptr);
    EXPECT_EQ(carte->text(), "Salle");

    // Added from the menu: the new building is current and its page shows it; typing names it.
    Action(W(), NoeudDe(W().treeProjet(), tnBatiment, "Salle"), "lbAjouterBatiment");
    ASSERT_EQ(pr.p->ListeBatiments().Count(), 3);
    TBatiment* nouveau = pr.p->ListeBatiments().Items(2);
    EXPECT_EQ(BatimentCourant, nouveau);
    EXPECT_EQ(W().PageEnCours(), 13);
    EXPECT_EQ(ed->text(), nouveau->NomBatiment());
    ed->end(false);
    QTest::keyClicks(ed, "x");
    EXPECT_TRUE(nouveau->NomBatiment().endsWith("x")) << nouveau->NomBatiment().toStdString();
    EXPECT_EQ(pr.b[0]->NomBatiment(), "Salle");
    EXPECT_EQ(pr.b[1]->NomBatiment(), "B2");
}

TEST_F(FenetrePrincipale, MovingARoomListsOnlyTheOtherBuildings)
{
    Projet pr = FaitProjet(3, 1);
    W().AfficheProjetDansTree(pr.p);
    Action(W(), NoeudDe(W().treeProjet(), tnLocal, "L21"), "lbDeplacerLocal");
    ASSERT_TRUE(W().lyDeplacer()->isVisible());
    ASSERT_EQ(W().cbBatiments()->count(), 2);
    EXPECT_EQ(W().cbBatiments()->itemText(0), "B1");
    EXPECT_EQ(W().cbBatiments()->itemText(1), "B3");
    W().cbBatiments()->setCurrentIndex(1);
    W().btDeplacerValider()->click();
    EXPECT_EQ(pr.b[1]->ListeLocaux().Count(), 0);
    ASSERT_EQ(pr.b[2]->ListeLocaux().Count(), 2);
    EXPECT_EQ(pr.b[2]->ListeLocaux().Items(1), pr.l[1]);
    EXPECT_EQ(pr.l[1]->Pere(), pr.b[2]);
    EXPECT_EQ(NoeudDe(W().treeProjet(), tnLocal, "L21")->parent()->text(0), "B3");
}

TEST_F(FenetrePrincipale, DuplicatingABuildingWithoutTerminalsCopiesItsRooms)
{
    Projet pr = FaitProjet(1, 2);
    Construit::Unite(*pr.l[0], 1);
    W().AfficheProjetDansTree(pr.p);
    Action(W(), NoeudDe(W().treeProjet(), tnBatiment, "B1"), "lbDupliquerBatimentSansTerminaux");
    ASSERT_EQ(pr.p->ListeBatiments().Count(), 2);
    TBatiment* copie = pr.p->ListeBatiments().Items(1);
    ASSERT_EQ(copie->ListeLocaux().Count(), 2);
    EXPECT_EQ(copie->ListeLocaux().Items(0)->ListeUnites().Count(), 0);
    EXPECT_EQ(pr.l[0]->ListeUnites().Count(), 1);
    EXPECT_FALSE(W().HoteModal()->EstOuvert());
}

TEST_F(FenetrePrincipale, DeleteConfirmationDefaultsToCancel)
{
    Projet pr = FaitProjet(2, 1);
    W().AfficheProjetDansTree(pr.p);
    BatimentCourant = pr.b[1];
    Action(W(), NoeudDe(W().treeProjet(), tnLocal, "L11"), "lbSupprimerLocal");
    ASSERT_TRUE(W().lySupprimer()->isVisible());
    EXPECT_TRUE(W().findChild<QPushButton*>("btSupprimerAnnuler")->isDefault());
    EXPECT_FALSE(W().btSupprimerOui()->isDefault());
    EXPECT_EQ(BatimentCourant, pr.b[0]) << "the room's building becomes current";
    // Enter on the default button cancels.
    QTest::keyClick(W().findChild<QPushButton*>("btSupprimerAnnuler"), Qt::Key_Return);
    EXPECT_FALSE(W().HoteModal()->EstOuvert());
    EXPECT_EQ(pr.b[0]->ListeLocaux().Count(), 1);
    // Yes deletes the room from its own building.
    BatimentCourant = pr.b[1];
    Action(W(), NoeudDe(W().treeProjet(), tnLocal, "L11"), "lbSupprimerLocal");
    W().btSupprimerOui()->click();
    EXPECT_EQ(pr.b[0]->ListeLocaux().Count(), 0);
    EXPECT_EQ(pr.b[1]->ListeLocaux().Count(), 1);
    EXPECT_EQ(BatimentCourant, pr.b[0]);
    EXPECT_EQ(NoeudDe(W().treeProjet(), tnLocal, "L11"), nullptr);
}

TEST_F(FenetrePrincipale, DeletingWhatAPageShowsLeavesNoPointerIntoIt)
{
    struct Cas
    {
        const char* quoi;   // "batiment", "local", "terminal", "liste" (the selected terminals of a page)
        int page;           // page shown when deleting
        int pageApres;
    };
    const Cas cas[] = {
        {"batiment", 13, 12}, {"batiment", 14, 12}, {"batiment", 8, 12},
        {"local", 14, 13},    {"local", 7, 13},     {"local", 16, 13},  {"local", 8, 13},
        {"terminal", 8, 8},   {"liste", 14, 14},    {"liste", 19, 19},
    };
    auto* p8 = new TPageEspion("frmSaisieTerminaux");
    W().InstallePage(8, p8);
    for (const Cas& c : cas) {
        const int scenes = p8->initScene;
        Projet pr = FaitProjet(2, 2);
        TUnite* u = Construit::Unite(*pr.l[0], 1);
        auto* z = new TInterdit(pr.l[0]);
        pr.l[0]->ListeInterdits().Add(z);
        BatimentCourant = pr.b[0];
        LocalCourant = pr.l[0];
        UniteCourante = u;
        NumUniteSelectionnee = u->NumUnite();
        InterditCourant = z;
        NumInterditSelectionne = z->NumInterdit();
        W().AfficheProjetDansTree(pr.p);
        W().AfficheForm(c.page, false);
        const std::string nom = std::string(c.quoi) + " on " + std::to_string(c.page);
        QTreeWidget* t = W().treeProjet();
        if (std::string(c.quoi) == "batiment")
            Action(W(), NoeudDe(t, tnBatiment, "B1"), "lbSupprimerBatiment");
        else if (std::string(c.quoi) == "local")
            Action(W(), NoeudDe(t, tnLocal, "L11"), "lbSupprimerLocal");
        else if (std::string(c.quoi) == "terminal")
            Action(W(), NoeudDe(t, tnTerminal, GetLibelleFamille(1)), "lbSupprimerTerminal");
        else
            W().DemandeSuppression("t", "d", "s", TObjetASupprimer(QList<TUnite*>{u}));
        ASSERT_TRUE(W().lySupprimer()->isVisible()) << nom;
        W().btSupprimerOui()->click();
        EXPECT_EQ(W().PageEnCours(), c.pageApres) << nom;
        EXPECT_GT(p8->initScene, scenes) << nom << ": the 2D scene is rebuilt without what was deleted";
        EXPECT_EQ(UniteCourante, nullptr) << nom;
        EXPECT_EQ(NumUniteSelectionnee, -1) << nom;
        const bool terminaux = std::string(c.quoi) == "terminal" || std::string(c.quoi) == "liste";
        if (!terminaux) {
            EXPECT_EQ(LocalCourant, nullptr) << nom;
            EXPECT_EQ(InterditCourant, nullptr) << nom;
            EXPECT_EQ(NumInterditSelectionne, -1) << nom;
        } else {
            EXPECT_EQ(pr.l[0]->ListeUnites().Count(), 0) << nom;
            EXPECT_EQ(LocalCourant, pr.l[0]);
        }
        if (std::string(c.quoi) == "batiment") {
            EXPECT_EQ(BatimentCourant, nullptr) << nom;
        }
        if (std::string(c.quoi) == "local") {
            EXPECT_EQ(BatimentCourant, pr.b[0]) << nom;
        }
        W().AfficheForm(1, false);
        SessionCourante->ListeProjets().Remove(pr.p);
        ProjetCourant = nullptr;
    }
}

// Pages 12, 13, 14 and 7 visited, then a delete from the tree's menu on page 7: the way back passes
// over the pages of a room or a building that is no longer current; "select all" on the room page,
// where it once led, reached freed terminals.
TEST_F(FenetrePrincipale, TheWayBackPassesOverThePagesOfWhatWasDeleted)
{
    struct Cas
    {
        const char* quoi;  // "B1", "L11" or "L12", deleted
        int pageApres;     // after "Oui"
        int retour;        // after the way back
    };
    const Cas cas[] = {{"B1", 12, 12}, {"L11", 13, 13}, {"L12", 7, 14}};
    for (const Cas& c : cas) {
        Projet pr = FaitProjet(1, 2);
        for (int i = 0; i < 3; ++i)
            Construit::Unite(*pr.l[0], 1);
        W().AfficheProjetDansTree(pr.p);
        // Each made current as its node in the tree does it.
        W().AfficheForm(12, false);
        BatimentCourant = pr.b[0];
        W().AfficheForm(13, false);
        LocalCourant = pr.l[0];
        W().AfficheForm(14, false);
        W().AfficheForm(7, false);
        const bool batiment = QByteArray(c.quoi) == "B1";
        Action(W(), NoeudDe(W().treeProjet(), batiment ? tnBatiment : tnLocal, c.quoi),
               batiment ? "lbSupprimerBatiment" : "lbSupprimerLocal");
        ASSERT_TRUE(W().lySupprimer()->isVisible()) << c.quoi;
        W().btSupprimerOui()->click();
        EXPECT_EQ(W().PageEnCours(), c.pageApres) << c.quoi;
        W().GoBack();
        EXPECT_EQ(W().PageEnCours(), c.retour) << c.quoi;
        if (W().PageEnCours() == 14) {
            QTest::mouseClick(Dans<QWidget>(W(), "lbSelectionnerTous"), Qt::LeftButton);
            // Only a room still in the project is looked at.
            ASSERT_EQ(LocalCourant, pr.l[0]) << c.quoi;
            for (TUnite* u : pr.l[0]->ListeUnites())
                EXPECT_TRUE(u->Selected()) << c.quoi;
        }
        W().AfficheForm(1, false);
        SessionCourante->ListeProjets().Remove(pr.p);
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
    }
}

TEST_F(FenetrePrincipale, DeletingATerminalOfAnotherRoomTakesItFromItsOwnRoom)
{
    Projet pr = FaitProjet(1, 2);
    TUnite* u = Construit::Unite(*pr.l[1], 1);
    Construit::Unite(*pr.l[0], 1);
    LocalCourant = pr.l[0];
    W().AfficheProjetDansTree(pr.p);
    W().AfficheForm(8, false);
    W().DemandeSuppression("t", "d", "s", TObjetASupprimer(u));
    W().btSupprimerOui()->click();
    EXPECT_EQ(pr.l[1]->ListeUnites().Count(), 0);
    EXPECT_EQ(pr.l[0]->ListeUnites().Count(), 1);
}

TEST_F(FenetrePrincipale, ClosingAsksAndNoOrCancelWritesNothing)
{
    for (TBoutonMessage r : {mbNo, mbCancel}) {
        f.Dlg.Repond({r});
        EXPECT_FALSE(W().close());
        EXPECT_TRUE(W().isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(f.Donnees("session.xml")));
    EXPECT_FALSE(QFileInfo::exists(f.Donnees("directories.xml")));
}

TEST_F(FenetrePrincipale, YesWithoutProjectWritesSettingsAndTreeAndKeepsAnOlderBackup)
{
    // An older backup and only the two files of every run: the backup stays as it was.
    QDir().mkpath(f.Documents(""));
    QFile vieux(f.Documents("backup_projets_quilmo_3d.zip"));
    ASSERT_TRUE(vieux.open(QIODevice::WriteOnly));
    vieux.write("old");
    vieux.close();
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(W().close());
    EXPECT_TRUE(QFileInfo::exists(f.Donnees("session.xml")));
    EXPECT_TRUE(QFileInfo::exists(f.Donnees("directories.xml")));
    const QStringList xml = QDir(f.Donnees("")).entryList({"*.xml"}, QDir::Files);
    EXPECT_EQ(xml.size(), 2) << xml.join(",").toStdString();
    QFile relu(f.Documents("backup_projets_quilmo_3d.zip"));
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), "old");
    EXPECT_EQ(f.Dlg.Demandes().size(), 1) << "no error to report";
}

TEST_F(FenetrePrincipale, AFailingStepOfTheFinalSaveIsReportedAndTheOthersRun)
{
    Projet pr = FaitProjet(1, 1);
    // A folder where the project file goes: that one write fails.
    ASSERT_TRUE(QDir().mkpath(f.Donnees(pr.p->GUID() + ".xml")));
    // Documents is a file: there can be no backup folder.
    QDir(f.Home() + "home/Documents").removeRecursively();
    QFile bloque(f.Home() + "home/Documents");
    ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
    bloque.close();
    // Two more XML files, so a backup would be made.
    for (const char* nom : {"a.xml", "b.xml"}) {
        QFile x(f.Donnees(nom));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write("<x/>");
    }
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(W().close());
    EXPECT_TRUE(QFileInfo(f.Donnees("session.xml")).size() > 0) << "the settings are still written";
    EXPECT_TRUE(QFileInfo::exists(f.Donnees("directories.xml")));
    ASSERT_EQ(f.Dlg.Demandes().size(), 2);
    const TDemandeMessage& e = f.Dlg.Demandes()[1];
    EXPECT_EQ(e.type, TTypeMessage::Erreur);
    EXPECT_TRUE(e.details.contains(MessagesTraduits::lb_projetnonenregistre)) << e.details.toStdString();
    EXPECT_TRUE(e.details.contains(MessagesTraduits::lb_pasdedossierdocuments)) << e.details.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/backup_projets_quilmo_3d.zip"));
}

// The documents folder is there but the backup's folder name is taken by a file: said so, with the
// file's path, rather than "no Documents folder"; the file is left as it was.
TEST_F(FenetrePrincipale, ABackupFolderThatIsAFileIsNamed)
{
    Projet pr = FaitProjet(1, 1);
    const QString cible = f.Home() + "home/Documents/Quilmo 3D";
    QDir(cible).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(f.Home() + "home/Documents"));
    QFile bloque(cible);
    ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
    bloque.write("notes");
    bloque.close();
    for (const char* nom : {"a.xml", "b.xml"}) {
        QFile x(f.Donnees(nom));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write("<x/>");
    }
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(W().close());
    ASSERT_EQ(f.Dlg.Demandes().size(), 2);
    const TDemandeMessage& e = f.Dlg.Demandes()[1];
    EXPECT_TRUE(e.details.contains(Format(MessagesTraduits::lb_dossierdocumentsestunfichier,
                                          {QDir::toNativeSeparators(cible)})))
        << e.details.toStdString();
    EXPECT_FALSE(e.details.contains(MessagesTraduits::lb_pasdedossierdocuments)) << e.details.toStdString();
    QFile relu(cible);
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), "notes");
}

TEST_F(FenetrePrincipale, HomeButtonReportsAFailedProjectSaveAndSkipsAQuickSelection)
{
    Projet pr = FaitProjet(1, 1);
    W().AfficheForm(2, false);
    // The page change may have written the project already: a folder in its place makes the save fail.
    ASSERT_NE(DataModuleQuilmo, nullptr);
    DataModuleQuilmo->AttendEnregistrements();
    QFile::remove(f.Donnees(pr.p->GUID() + ".xml"));
    ASSERT_TRUE(QDir().mkpath(f.Donnees(pr.p->GUID() + ".xml")));
    W().imgHomeClick();
    EXPECT_EQ(W().PageEnCours(), 1);
    ASSERT_EQ(f.Dlg.Demandes().size(), 1);
    EXPECT_EQ(f.Dlg.Demandes()[0].texte, MessagesTraduits::lb_projetnonenregistre);
    QDir(f.Donnees(pr.p->GUID() + ".xml")).removeRecursively();

    W().AfficheForm(2, false);
    W().imgHomeClick();
    EXPECT_TRUE(QFileInfo::exists(f.Donnees(pr.p->GUID() + ".xml")));

    auto* rapide = new TProjet();
    ProjetCourant = rapide;
    ModeSelectionRapide = true;
    W().AfficheForm(2, false);
    W().imgHomeClick();
    EXPECT_FALSE(QFileInfo::exists(f.Donnees(rapide->GUID() + ".xml")));
    // Freed with the window, written by the final save.
    f.Dlg.Efface();
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(W().close());
    EXPECT_TRUE(QFileInfo::exists(f.Donnees(rapide->GUID() + ".xml")));
}

// The CAD library's link: opened by the desktop, or its address is named in an error.
TEST_F(FenetrePrincipale, TheCadLinkTheDesktopDoesNotOpenIsNamedInAnError)
{
    const QUrl adresse(QString::fromLatin1(kAdresseCad));
    for (const bool navigateur : {true, false}) {
        QList<QUrl> demandes;
        ReplaceDesktopOpener([&](const QUrl& u) {
            demandes << u;
            return navigateur;
        });
        f.Dlg.Efface();
        Dans<TImageBouton>(W(), "imgCad")->click();
        ReplaceDesktopOpener(nullptr);
        EXPECT_EQ(demandes, QList<QUrl>{adresse}) << navigateur;
        if (navigateur) {
            EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
            continue;
        }
        ASSERT_EQ(f.Dlg.Demandes().size(), 1);
        EXPECT_EQ(f.Dlg.Demandes()[0].type, TTypeMessage::Erreur);
        EXPECT_EQ(f.Dlg.Demandes()[0].texte, Format(MessagesTraduits::lb_adressenonouverte, {adresse.toDisplayString()}));
        EXPECT_TRUE(f.Dlg.Demandes()[0].texte.contains(adresse.toDisplayString())) << f.Dlg.Demandes()[0].texte.toStdString();
    }
}

TEST(FenetrePrincipaleArborescence, TheFinalSaveNeverWritesAnEmptyTreeOverTheUsersFolders)
{
    FenetreDemarree f;
    QDir().mkpath(f.Donnees(""));
    const QByteArray dossiers =
        "<?xml version=\"1.0\"?>\n<directories><dir nom=\"Clients\" index=\"1\"><dir nom=\"2026\" index=\"2\"/></dir></directories>\n";
    QFile d(f.Donnees("directories.xml"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(dossiers);
    d.close();
    ASSERT_TRUE(f.Demarre());
    ASSERT_EQ(f.W->ArbreDossiers().Count(), 1) << "read at loading";
    EXPECT_EQ(f.W->ArbreDossiers().Item(0)->Count(), 1);
    f.W->ArbreDossiers().Clear();
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(f.W->close());
    QFile relu(f.Donnees("directories.xml"));
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), dossiers);
}

TEST(FenetrePrincipaleChargement, ClosingWhileLoadingIsIgnored)
{
    FenetreDemarree f;
    f.W = std::make_unique<TfrmPrincipale>();
    f.W->show();
    // The loader thread runs; its hand-over has not come yet.
    EXPECT_FALSE(f.W->CanClose());
    EXPECT_FALSE(f.W->close());
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
    EXPECT_TRUE(AttendQue([&] { return f.W->PageEnCours() == 1; }));
    EXPECT_TRUE(f.W->CanClose());
}

TEST(FenetrePrincipaleChargement, WithoutTheResourceFolderItSaysWhichAndCanClose)
{
    FenetreDemarree f(QStringLiteral("/nonexistent/quilmo-ressource/"));
    f.W = std::make_unique<TfrmPrincipale>();
    f.W->show();
    ASSERT_EQ(f.Dlg.Demandes().size(), 1);
    EXPECT_EQ(f.Dlg.Demandes()[0].type, TTypeMessage::Erreur);
    EXPECT_TRUE(f.Dlg.Demandes()[0].details.contains("/nonexistent/quilmo-ressource/"));
    EXPECT_TRUE(f.W->CanClose());
    EXPECT_TRUE(f.W->close());
    EXPECT_EQ(f.Dlg.Demandes().size(), 1) << "no closing question, nothing to save";
    // The window asked the application to end with 1: the application's loop, as the program runs
    // it, takes that request. Left pending, it would end every event loop of the tests after this one.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    garde.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 1);
}

} // namespace

// Page 9 offscreen, driven by its component names over the small catalogue.
#include "CatalogueSimpleEssai.h"

#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "selection/TfrmSelectionSimple.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "model/FolderTree.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives a TfrmSelectionSimple offscreen with simulated clicks, keys and hover events, then checks
// what the page shows and what it leaves in SelectionCourante. The fixture points the program's
// globals at its own small catalogue, room and router before it builds the page, and puts them
// back afterwards. The router only records the page numbers asked of it, and the desktop opener is
// replaced by a function that records file paths, so a test reads navigation and opened sheets
// from two lists. Widgets are found by object name, which makes those names part of what the tests
// fix.
class RouteurPage : public IRouteur
{
public:
    // fenetre is declared before hote, so the window is already built when hote receives its
    // address, and it is destroyed after hote.
    RouteurPage() : hote(&fenetre) {}
    void AfficheForm(int pForm, bool) override { pages << pForm; }
    void GoBack() override { pages << -1; }
    // With nothing recorded the answer is 9, the page under test; after GoBack it is the -1 that
    // GoBack pushed.
    int PageEnCours() const override { return pages.isEmpty() ? 9 : pages.last(); }
    bool CanClose() const override { return true; }
    void SetCanClose(bool) override {}
    void AfficheProjetDansTree(TProjet*) override {}
    void AfficheProjetDansTree(QTreeWidget*, TProjet*) override {}
    void UpdateProjetDansTree(TProjet*, int) override {}
    void UpdateProjetDansTree(TBatiment*, int) override {}
    void UpdateProjetDansTree(TLocal*, int) override {}
    void UpdateProjetDansTree(TUnite*, int) override {}
    void MontreNoeudCourant() override {}
    THoteModal* HoteModal() override { return &hote; }
    void DemandeSuppression(const QString&, const QString&, const QString&, const TObjetASupprimer&) override {}
    QWidget* lyFond() override { return &fenetre; }
    FolderTree& ArbreDossiers() override { return arbre; }
    void SetInitialDirToDialog(QFileDialog*) override {}
    void SauvegardeFinale() override {}

    QWidget fenetre;
    THoteModal hote;
    FolderTree arbre;
    QList<int> pages;
};

// The small catalogue as the program's current one, the page shown in a window.
class PageSelectionSimple : public SelectionSimpleFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below read its resources, base,
        // scenarios, index and room.
        SelectionSimpleFixture::SetUp();
        systeme.SetPathRessource(resources);
        systeme.SetPathImageCatalogueQuilmo(resources + "Photo/");
        systeme.SetPathPdf(resources + "Pdf/");
        systeme.SetCurrentLanguage(1);
        systeme.SetCurrentCountry(1);
        // The globals are set before the page is built, so both its constructor and InitForm run
        // on this catalogue.
        SystemeCourant = &systeme;
        BaseTechCourante = &base;
        SelectionSimpleCourante = &scenarios;
        ProduitsNextPageCourants = index.get();
        RouteurCourant = &routeur;
        LocalCourant = &local;
        ModeExecution = 2; // the program's: debug-only articles hidden
        // The function captures the fixture and reads visionneuse at each call, so a test can make
        // the desktop refuse a file after SetUp has run.
        ReplaceDesktopOpener([this](const QUrl& u) {
            ouverts << u.toLocalFile();
            return visionneuse;
        });
        page = std::make_unique<TfrmSelectionSimple>();
        page->resize(1100, 700);
        // isVisible() is true only when the ancestors are shown as well, so Visible() and
        // Choisies() depend on this show().
        page->show();
        page->InitForm();
    }
    void TearDown() override
    {
        // The page goes first, while the globals still point at living objects. The opener
        // follows, since it holds a pointer to this fixture.
        page.reset();
        ReplaceDesktopOpener(nullptr);
        SystemeCourant = ancienSysteme;
        BaseTechCourante = ancienneBase;
        SelectionSimpleCourante = anciensScenarios;
        ProduitsNextPageCourants = ancienIndex;
        RouteurCourant = ancienRouteur;
        // Unlike the other globals, the room has no saved value: it goes back to null.
        LocalCourant = nullptr;
        ModeExecution = ancienMode;
    }

    template <typename T = QWidget>
    T* W(const QString& nom) const
    {
        T* w = page->lyParent()->findChild<T*>(nom);
        // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_NE(w, nullptr) << nom.toStdString();
        return w;
    }
    // A name that does not exist is a failure recorded by W, not just a false, so
    // EXPECT_FALSE(Visible(...)) cannot pass on a misspelt name.
    bool Visible(const QString& nom) const { return W(nom) && W(nom)->isVisible(); }
    // The chosen image of each group, by its name.
    QStringList Choisies() const
    {
        QStringList n;
        for (TImageBouton* b : page->lyParent()->findChildren<TImageBouton*>())
            if (b->objectName().endsWith("Neg") && b->isVisible())
                n << b->objectName();
        // findChildren follows the widget tree; sorting lets the tests compare with a list in
        // alphabetical order.
        n.sort();
        return n;
    }
    // Product cards shown, by title.
    QStringList Cartes() const
    {
        QStringList t;
        // The number is padded to two digits, so k = 0 looks for lbTitreCard00. Absent cards are
        // skipped without a failure because W is not used here, and a card beyond the twentieth
        // would not be listed.
        for (int k = 0; k < 20; ++k)
            if (auto* l = page->lyParent()->findChild<QLabel*>(QString("lbTitreCard%1").arg(k, 2, 10, QChar('0'))))
                t << l->text();
        return t;
    }

    TSysteme systeme;
    RouteurPage routeur;
    QStringList ouverts;
    bool visionneuse = true; // whether the desktop opens what it is asked to
    std::unique_ptr<TfrmSelectionSimple> page;
    // These initialisers run when the fixture is constructed, before SetUp, and so catch the
    // globals as they were before the test changed them.
    TSysteme* ancienSysteme = SystemeCourant;
    TBaseTech* ancienneBase = BaseTechCourante;
    TSelectionSimple* anciensScenarios = SelectionSimpleCourante;
    TProduitsNextPage* ancienIndex = ProduitsNextPageCourants;
    IRouteur* ancienRouteur = RouteurCourant;
    int ancienMode = ModeExecution;
};

} // namespace

TEST_F(PageSelectionSimple, FirstEntryShowsTheDefaultCriteriaAndTheirProposals)
{
    // The page was made with wall, ventilation, supply; the fixture's room has no row for the wall.
    EXPECT_EQ(Choisies(), QStringList({"imgMurNeg", "imgSoufflageNeg", "imgVmcNeg"}));
    // The plain image of a chosen value is hidden while its "Neg" twin shows, so one click target
    // per value is visible.
    EXPECT_FALSE(Visible("imgMur"));
    EXPECT_TRUE(Visible("imgPlafond"));
    EXPECT_TRUE(Visible("lbPasDeResultats"));
    for (const char* c : {"lyRes1", "lyRes2", "lyRes3"})
        EXPECT_FALSE(Visible(c)) << c;
    EXPECT_FALSE(Visible("imgValider"));
    EXPECT_FALSE(Visible("lyPlusResultats"));
    // The button that opens the catalogue panel shows while the panel is closed, and hides once it
    // is open.
    EXPECT_TRUE(Visible("lyBtPlusResultats"));

    // Ceiling: two families on the first card, the third family unknown.
    QTest::mouseClick(W<TImageBouton>("imgPlafond"), Qt::LeftButton);
    EXPECT_EQ(Choisies(), QStringList({"imgPlafondNeg", "imgSoufflageNeg", "imgVmcNeg"}));
    EXPECT_TRUE(Visible("lyRes1"));
    EXPECT_FALSE(Visible("lyRes2"));
    EXPECT_FALSE(Visible("lyRes3"));
    EXPECT_FALSE(Visible("lbPasDeResultats"));
    EXPECT_EQ(W<QLabel>("Text1")->text(), "lb_idFam_1");
    EXPECT_EQ(W<QLabel>("lbDescription01")->text(), QString::fromUtf8("carré"));
    EXPECT_FALSE(W<QLabel>("Image1")->pixmap().isNull()) << "the photo found in another casing";
    EXPECT_TRUE(Visible("Image4"));

    // The data-sheet icon opens the sheet only.
    QTest::mouseClick(W<TImageBouton>("Image4"), Qt::LeftButton);
    ASSERT_EQ(ouverts.size(), 1);
    EXPECT_EQ(ouverts[0], resources + "Pdf/AAAFR.pdf");
    // A click on the card itself would have recorded page 11, so the empty list shows that the
    // icon's click did not reach the card as well.
    EXPECT_TRUE(routeur.pages.isEmpty());
}

// No program of the desktop opens the sheet: the user is told which file, from either card.
TEST_F(PageSelectionSimple, ASheetTheDesktopDoesNotOpenIsNamedInAnError)
{
    DialoguesEnregistres dlg(mbOK);
    MessagesTraduits::lb_fichiernonouvert = QStringLiteral("pas ouvert : %s");
    visionneuse = false;
    QTest::mouseClick(W<TImageBouton>("imgPlafond"), Qt::LeftButton);
    QTest::mouseClick(W("lyBtPlusResultats"), Qt::LeftButton);
    // The message names the file with the platform's separators, whereas the recorded path keeps
    // the forward slashes of toLocalFile().
    const QString fiche = QDir::toNativeSeparators(resources + "Pdf/AAAFR.pdf");
    for (const char* icone : {"Image4", "imgPdfCard00"}) {
        // Emptied for each icon, so that the count of one below belongs to this click alone.
        dlg.Efface();
        QTest::mouseClick(W(icone), Qt::LeftButton);
        ASSERT_EQ(dlg.Demandes().size(), 1) << icone;
        EXPECT_EQ(dlg.Demandes()[0].type, TTypeMessage::Erreur) << icone;
        EXPECT_EQ(dlg.Demandes()[0].texte, "pas ouvert : " + fiche) << icone;
    }
    // Two entries, one per icon: the opener is tried each time before the error appears.
    EXPECT_EQ(ouverts, QStringList({resources + "Pdf/AAAFR.pdf", resources + "Pdf/AAAFR.pdf"}));
}

TEST_F(PageSelectionSimple, PhotoTitleAndFrameOfACardOpenTheExtendedSelectionAlike)
{
    QTest::mouseClick(W<TImageBouton>("imgPlafond"), Qt::LeftButton);
    // The frame thickens under the mouse and is thin again at the next lookup.
    QEvent entree(QEvent::Enter);
    // Sent directly, since offscreen there is no pointer to enter the frame.
    QApplication::sendEvent(W("lyRes1"), &entree);
    EXPECT_EQ(W("rectRes1")->property("epaisseurTrait").toInt(), 2);
    // The detour by another value is needed: choosing the ceiling while it is already chosen
    // starts no lookup, and the frame would stay thick.
    QTest::mouseClick(W<TImageBouton>("imgSol"), Qt::LeftButton);
    QTest::mouseClick(W<TImageBouton>("imgPlafond"), Qt::LeftButton);
    EXPECT_EQ(W("rectRes1")->property("epaisseurTrait").toInt(), 1);
    for (const char* partie : {"Image1", "Text1", "rectRes1"}) {
        // Cleared before each part, otherwise the families and page left by the previous click
        // would let a dead part pass.
        SelectionCourante.FListeIdFam.clear();
        routeur.pages.clear();
        QTest::mouseClick(W(partie), Qt::LeftButton);
        EXPECT_EQ(routeur.pages, QList<int>({11})) << partie;
        EXPECT_EQ(SelectionCourante.FListeIdFam, QList<int>({1, 2})) << partie;
        EXPECT_EQ(SelectionCourante.FPhoto, "DP.AAA.JPG") << partie;
    }
}

TEST_F(PageSelectionSimple, ChoosingTheChosenValueChangesNothingAndAllOpensTheCatalogue)
{
    QTest::mouseClick(W<TImageBouton>("imgPlafond"), Qt::LeftButton);
    // The chosen image again: the same card stays (no new lookup clears it).
    page->findChild<QLabel*>("Text1")->setText("marque");
    QTest::mouseClick(W<TImageBouton>("imgPlafondNeg"), Qt::LeftButton);
    // A lookup would have written lb_idFam_1 over the marker.
    EXPECT_EQ(W<QLabel>("Text1")->text(), "marque");

    QTest::mouseClick(W<TImageBouton>("imgPositionSelectAll"), Qt::LeftButton);
    EXPECT_EQ(SelectionCourante.FPositionnement, 5);
    EXPECT_FALSE(Visible("lyRes1"));
    EXPECT_TRUE(Visible("lbPasDeResultats"));
    EXPECT_TRUE(Visible("lyPlusResultats"));
    EXPECT_FALSE(Visible("lyBtPlusResultats"));
    auto* arbre = W<QTreeWidget>("TvSatin");
    ASSERT_EQ(arbre->topLevelItemCount(), 2);
    EXPECT_EQ(arbre->topLevelItem(0)->text(0), "Plafonniers");
    // Tree order, not id order: the first group holds families 1 and 3, the second holds family 2.
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_1", "lb_idFam_3", "lb_idFam_2"}));
    // Two cards to a row of 100: three cards need two rows, hence 200.
    EXPECT_EQ(W("lyListeUnites")->height(), 200);

    // A family-group node, then "all products" again.
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(arbre->topLevelItem(1)).center());
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_2"}));
    QTest::mouseClick(W("Layout1"), Qt::LeftButton);
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_1", "lb_idFam_3", "lb_idFam_2"}));
    // The keys walk the tree too: down from the first group reaches its first family.
    arbre->setFocus();
    arbre->setCurrentItem(arbre->topLevelItem(0));
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_1", "lb_idFam_3"}));
    // Down moves to the next visible row, so this also requires the first group to be expanded;
    // collapsed, the key would reach the second group.
    QTest::keyClick(arbre, Qt::Key_Down);
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_1"}));
    QTest::mouseClick(W("Layout1"), Qt::LeftButton);
    EXPECT_EQ(arbre->currentItem(), nullptr);
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_1", "lb_idFam_3", "lb_idFam_2"}));

    // While the panel is open a criterion rebuilds it: the wall keeps the wall product only.
    QTest::mouseClick(W<TImageBouton>("imgMur"), Qt::LeftButton);
    EXPECT_TRUE(Visible("lyPlusResultats"));
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_2"}));
    // The ceiling group has no product left for the wall, so its root goes too.
    EXPECT_EQ(arbre->topLevelItemCount(), 1);

    // A product card: its sheet icon only where a sheet exists, its click hands its family.
    EXPECT_FALSE(Visible("imgPdfCard00")) << "BBB has no French sheet";
    QTest::mouseClick(W("lyCard00"), Qt::LeftButton);
    EXPECT_EQ(routeur.pages, QList<int>({11}));
    EXPECT_EQ(SelectionCourante.FListeIdFam, QList<int>({2}));
    // Family 2 has no photo file, so the choice hands over an empty photo.
    EXPECT_EQ(SelectionCourante.FPhoto, QString());
    // Its description and photo are parts of the card.
    for (const char* partie : {"lbTextCard00", "imgCard00"}) {
        routeur.pages.clear();
        SelectionCourante.FListeIdFam.clear();
        QTest::mouseClick(W(partie), Qt::LeftButton);
        EXPECT_EQ(routeur.pages, QList<int>({11})) << partie;
        EXPECT_EQ(SelectionCourante.FListeIdFam, QList<int>({2})) << partie;
    }
}

TEST_F(PageSelectionSimple, ComingBackKeepsTheCriteriaResetsTheInputsAndClosesThePanel)
{
    QTest::mouseClick(W<TImageBouton>("imgPlafond"), Qt::LeftButton);
    QTest::mouseClick(W("lyBtPlusResultats"), Qt::LeftButton);
    EXPECT_TRUE(Visible("lyPlusResultats"));
    EXPECT_EQ(Cartes(), QStringList({"lb_idFam_1", "lb_idFam_3"}));
    QTest::mouseClick(W("imgPdfCard00"), Qt::LeftButton);
    EXPECT_EQ(ouverts, QStringList({resources + "Pdf/AAAFR.pdf"}));

    SelectionCourante.FHypotheses.pDebit = 777;
    SelectionCourante.No_Config_Fentes_Reglables = 2;
    // A second InitForm on the same page object stands for coming back to it.
    page->InitForm();
    EXPECT_EQ(Choisies(), QStringList({"imgPlafondNeg", "imgSoufflageNeg", "imgVmcNeg"}));
    EXPECT_EQ(SelectionCourante.FHypotheses.pDebit, THypotheseCalcul().pDebit);
    EXPECT_EQ(SelectionCourante.No_Config_Fentes_Reglables, 0);
    EXPECT_FALSE(Visible("lyPlusResultats"));
    EXPECT_TRUE(Visible("lyRes1"));

    // Without a room nothing is proposed.
    LocalCourant = nullptr;
    // The room is read again at each entry, so the proposals of the previous one disappear.
    page->InitForm();
    EXPECT_FALSE(Visible("lyRes1"));
    EXPECT_TRUE(Visible("lbPasDeResultats"));

    QTest::mouseClick(W("imgCancel"), Qt::LeftButton);
    // The only navigation of the whole test: opening the panel and the sheet recorded none.
    EXPECT_EQ(routeur.pages, QList<int>({-1}));
}

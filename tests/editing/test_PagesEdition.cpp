// The home, browser, project, room and management pages driven offscreen through their component
// names: fill, leave, come back, the values are there in the session's units.
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "catalogue/u_selectionSimple.h"
#include "common/ControleNomme.h"
#include "common/QStringLisible.h"
#include "common/TestEnv.h"
#include "editing/TEditionLocal.h"
#include "editing/TfrmOuvrir.h"
#include "editing/TNavigateurProjets.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/FileRoutines.h"
#include "platform/XmlDocument.h"
#include "shell/ChoixFichier.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TexteElide.h"
#include "shell/VerificationAjustement.h"
#include "shell/THoteModal.h"
#include "shell/TPageBase.h"
#include "shell/TImageBouton.h"
#include "translation/ChoixPays.h"
#include "translation/LocaleOrvan.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QImage>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class RouteurPagesEdition : public IRouteur
{
public:
    // The window is declared before the panel host, so it is built before its address is handed
    // over and is destroyed after the host.
    RouteurPagesEdition() : hote(&fenetre) { fenetre.resize(1200, 800); }
    void AfficheForm(int pForm, bool pBack) override
    {
        pages << pForm;
        retours << pBack;
    }
    // A return is recorded as -1, which is no page number, so it can be told from a page asked for
    // by number. It adds nothing to retours.
    void GoBack() override { pages << -1; }
    // Until a page has been asked for, the answer is 1, the number the home page has in the
    // registry.
    int PageEnCours() const override { return pages.isEmpty() ? 1 : pages.last(); }
    bool CanClose() const override { return true; }
    void SetCanClose(bool) override {}
    // A null project is recorded like any other. The home page test relies on this to see that the
    // tree was told to drop its project.
    void AfficheProjetDansTree(TProjet* p) override { arbres << p; }
    void AfficheProjetDansTree(QTreeWidget*, TProjet*) override {}
    void UpdateProjetDansTree(TProjet*, int) override {}
    // The only tree update that is recorded: the building name test reads it. The overloads for
    // projects, rooms and terminals accept the call and do nothing.
    void UpdateProjetDansTree(TBatiment* b, int) override { batimentsRenommes << b; }
    void UpdateProjetDansTree(TLocal*, int) override {}
    void UpdateProjetDansTree(TUnite*, int) override {}
    void MontreNoeudCourant() override {}
    THoteModal* HoteModal() override { return &hote; }
    // The request is only recorded and nothing is deleted, so after a click on a delete button the
    // object is still in its list. The kept objet lets a test check which type was asked for.
    void DemandeSuppression(const QString& titre, const QString& description, const QString&,
                            const TObjetASupprimer& o) override
    {
        suppressions << titre;
        descriptions << description;
        objet = o;
    }
    QWidget* lyFond() override { return &fenetre; }
    FolderTree& ArbreDossiers() override { return arbre; }
    // The run's folder as the main window keeps it.
    void SetInitialDirToDialog(QFileDialog* d) override
    {
        // With no folder recorded yet the dialog keeps its own starting folder, instead of being
        // sent to an empty path.
        if (!dossierDialogues.isEmpty())
            d->setDirectory(dossierDialogues);
    }
    void SetDossierDialogues(const QString& d) override { dossierDialogues = d; }
    void SauvegardeFinale() override {}

    // The folder shared by the file dialogs. Pages change it through SetDossierDialogues, and a
    // test may set it directly to give the first dialog a known start.
    QString dossierDialogues;
    QWidget fenetre;
    THoteModal hote;
    FolderTree arbre;
    QList<int> pages;
    QList<bool> retours;
    QList<TProjet*> arbres;
    QList<TBatiment*> batimentsRenommes;
    QStringList suppressions;
    QStringList descriptions;
    TObjetASupprimer objet;
};

// The globals a page needs, in a fresh home folder; the page of number n made as the program does.
struct Banc
{
    // Declared first, so the temporary home is there before the session, the system and the data
    // module are built, and goes away after them.
    TempHome home;
    TSession session;
    TSysteme systeme;
    TDataModuleQuilmo module;
    RouteurPagesEdition routeur;
    DialoguesEnregistres dlg{mbNo};
    // These four initialisers run before the constructor's body, so they hold the globals as they
    // were before the body points them at this object's members.
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    TDataModuleQuilmo* oldModule = DataModuleQuilmo;
    IRouteur* oldRouteur = RouteurCourant;

    // Puts the globals in a known state, because an earlier test of the same process may have left
    // others. The texts are set here since no translation is loaded in most tests, and the tests
    // compare what the page shows with these exact words.
    Banc()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        DataModuleQuilmo = &module;
        RouteurCourant = &routeur;
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        DimensionsLocalModifiees = false;
        ModeSelectionRapide = false;
        MessagesTraduits::lb_projetsencours = "Projets en cours";
        MessagesTraduits::lb_nouveauprojet = "Nouveau projet";
        MessagesTraduits::lb_localsourd = "Local sourd";
        MessagesTraduits::lb_personnalise = "Personnalisé";
        MessagesTraduits::lb_localmoyen = "Local moyen";
        MessagesTraduits::lb_bureaux = "Bureaux";
        MessagesTraduits::lb_piscines = "Piscines";
    }
    // The current pointers are cleared first: they may point into the session's projects, and the
    // session member is destroyed as soon as this body ends. The globals that were there before
    // are then put back for the next test.
    ~Banc()
    {
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        DimensionsLocalModifiees = false;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        DataModuleQuilmo = oldModule;
        RouteurCourant = oldRouteur;
    }
    // The caller owns the page. Declared after the Banc in each test, it is destroyed before the
    // session and the router it works with. Numbers used here: 1 home, 2 project, 3 browser, 6
    // settings, 7 room, 12 the project's buildings, 13 a building's rooms. The page is neither
    // shown nor filled: the test calls InitForm, and show when it needs visibility or positions.
    std::unique_ptr<TPageBase> Page(int n)
    {
        std::unique_ptr<TPageBase> p(RegistrePages::Pages().at(n).fabrique());
        p->resize(1200, 800);
        return p;
    }
    // A project of the session with one building and one room, current.
    TProjet* Projet()
    {
        // Each object is given its parent when built and is then added to the parent's list; both
        // steps are needed. The tests lean on the defaults these objects start with: a room of 6 x
        // 4 x 2.7 m with an absorption of 0.15, and a project with margins of 0.5 m, a height of
        // 1.8 m, 19 °C inside and 35 °C blown in winter. UniteCourante stays null.
        auto* p = new TProjet(&session);
        session.ListeProjets().Add(p);
        auto* b = new TBatiment(p);
        p->ListeBatiments().Add(b);
        auto* l = new TLocal(b);
        b->ListeLocaux().Add(l);
        ProjetCourant = p;
        BatimentCourant = b;
        LocalCourant = l;
        return p;
    }
};

// A panel of the page: shown in the main window's layer of panels, it lives there.
template <typename T>
T* Panneau(Banc& b, QWidget* page, const QString& nom)
{
    // The page is searched first, then the router's window. When neither has the name the test is
    // marked failed but runs on with a null pointer, so a caller that goes on using the panel
    // should check it.
    T* w = page->findChild<T*>(nom);
    if (!w)
        w = b.routeur.fenetre.findChild<T*>(nom);
    EXPECT_NE(w, nullptr) << nom.toStdString();
    return w;
}

// Types into an edit as the user does: enters it, and every key writes the page back.
void Tape(QWidget* page, const QString& nom, const QString& texte)
{
    // The assertion leaves this function only, not the test that called it: after a wrong name the
    // test goes on with nothing typed.
    auto* e = Dans<QLineEdit>(page, nom);
    ASSERT_NE(e, nullptr);
    // The focus event is sent by hand, because setFocus gives the focus only in a shown and active
    // window and most pages here are never shown.
    QFocusEvent entree(QEvent::FocusIn);
    QApplication::sendEvent(e, &entree);
    e->selectAll();
    // Deleting first means the page sees the empty text and then every beginning of the new one:
    // "21" is written back as "", "2" and "21". An empty text argument therefore just empties the
    // field.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texte);
}

// ---------------------------------------------------------------------------------------------
// Room page

TEST(PageLocal, OpeningChangesNothingAndUntouchedValuesStayExactInFeet)
{
    // In feet, 5 m shows as 16,40, and 16.40 x 0.3048 is 4.9987 m. A page that wrote all its
    // fields back from their texts would spoil the stored length as soon as the name is typed, so
    // the comparisons below are exact on purpose.
    Banc b;
    b.session.SetUniteLongueur(2);
    TProjet* p = b.Projet();
    TLocal* l = LocalCourant;
    l->SetLongueur_Native(5.0);
    l->SetLargeur_Native(3.7);
    l->SetVt_Native(0.2504);
    l->SetCoefSabine(0.333);
    // A marker: opening the page must leave this date alone, and the first real edit must raise
    // it.
    p->SetDateModification(40000.0);
    auto page = b.Page(7);
    page->InitForm();
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLongueur")->text(), "16,40");
    EXPECT_DOUBLE_EQ(p->DateModification(), 40000.0) << "opening is no edit";
    EXPECT_EQ(l->Longueur_Native(), 5.0);

    Tape(page.get(), "edNomLocal", "Bureau");
    EXPECT_EQ(l->NomLocal(), "Bureau");
    EXPECT_EQ(l->Longueur_Native(), 5.0) << "not 4.9987";
    EXPECT_EQ(l->Largeur_Native(), 3.7);
    EXPECT_EQ(l->Vt_Native(), 0.2504);
    EXPECT_EQ(l->CoefSabine(), 0.333);
    EXPECT_GT(p->DateModification(), 40000.0);

    // An edited value is taken as typed, in the session's unit.
    Tape(page.get(), "edLongueur", "10");
    // 10 ft is 3.048 m. The width, not typed in, must still be exactly 3.7 and not the value its
    // two shown decimals stand for.
    EXPECT_NEAR(l->Longueur_Native(), 3.048, 1e-12);
    EXPECT_EQ(l->Largeur_Native(), 3.7);
    // The origin follows the corner of the new dimensions.
    EXPECT_NEAR(l->Origine().X, -3.048 / 2, 1e-12);

    // Leave and come back: the values are there in feet.
    page->InitForm();
    // The field now shows the stored value formatted again, so the typed "10" comes back as
    // "10,00".
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edLongueur")->text(), "10,00");
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edNomLocal")->text(), "Bureau");
}

TEST(PageLocal, ARoomRenamedElsewhereKeepsItsNameWhenAnotherFieldIsTyped)
{
    Banc b;
    b.Projet();
    LocalCourant->SetNomLocal("Classe 1");
    auto page = b.Page(7);
    page->InitForm();
    // The page is not told of this change, so its name field still holds "Classe 1". Typing a
    // length must write the length alone, or the old name would come back.
    LocalCourant->SetNomLocal("Classe 2");
    Tape(page.get(), "edLongueur", "7");
    EXPECT_DOUBLE_EQ(LocalCourant->Longueur_Native(), 7.0);
    EXPECT_EQ(LocalCourant->NomLocal(), "Classe 2");
    // Typing in the name field itself does replace the name given elsewhere: the last edit by the
    // user wins for that field.
    Tape(page.get(), "edNomLocal", "Classe 3");
    EXPECT_EQ(LocalCourant->NomLocal(), "Classe 3");
}

TEST(PageLocal, AbsorptionPresetsAndCustomValue)
{
    Banc b;
    b.Projet();
    auto page = b.Page(7);
    page->InitForm();
    auto* cb = Dans<QComboBox>(page.get(), "cbSabine");
    // A new room's absorption is 0.15, which the list names "Local moyen".
    EXPECT_EQ(cb->currentText(), "Local moyen");
    struct Cas
    {
        const char* tape;
        const char* item;
        double stocke;
    };
    // Both the comma and the point are read as decimal marks. 0.3 matches no preset, so the list
    // falls to "Personnalisé"; 0.25 is the value of "Local sourd", so typing it selects that
    // entry. The stored value is the typed one in both cases.
    for (const Cas& c : {Cas{"0,3", "Personnalisé", 0.3}, Cas{"0.25", "Local sourd", 0.25}}) {
        Tape(page.get(), "edSabine", c.tape);
        EXPECT_EQ(cb->currentText(), c.item) << c.tape;
        EXPECT_DOUBLE_EQ(LocalCourant->CoefSabine(), c.stocke) << c.tape;
    }
}

TEST(PageLocal, NewRoomShowsTheLeftFrontFloorCornerAndACheckedCornerMovesTheOrigin)
{
    Banc b;
    b.Projet();
    auto page = b.Page(7);
    page->InitForm();
    EXPECT_TRUE(Dans<QRadioButton>(page.get(), "rbPos5")->isChecked());
    EXPECT_FALSE(Dans<QWidget>(page.get(), "lyImgGaAvSo")->isHidden());
    EXPECT_TRUE(Dans<QWidget>(page.get(), "lyImgDrArSo")->isHidden());
    // The origin is measured from the centre of the room. For the right, back, floor corner of a 6
    // x 4 x 2.7 m room this gives 6/2, 4/2 and -2.7/2, that is 3, 2 and -1.35. The mark of the
    // corner left must go as the new one appears.
    Dans<QRadioButton>(page.get(), "rbPos7")->setChecked(true);
    EXPECT_DOUBLE_EQ(LocalCourant->Origine().X, 3.0);
    EXPECT_DOUBLE_EQ(LocalCourant->Origine().Y, 2.0);
    EXPECT_DOUBLE_EQ(LocalCourant->Origine().Z, -1.35);
    EXPECT_FALSE(Dans<QWidget>(page.get(), "lyImgDrArSo")->isHidden());
    EXPECT_TRUE(Dans<QWidget>(page.get(), "lyImgGaAvSo")->isHidden());
}

// The main window is 1280 wide and its project tree takes 290 of it.
TEST(PageLocal, EveryCornerStaysOnItsPlaceOfTheRoomDrawingAndThePageFitsTheWindow)
{
    Banc b;
    b.Projet();
    auto page = b.Page(7);
    // The widest captions are the translated ones: the page must fit in both languages.
    std::vector<QString> messages;
    // The translation below overwrites these global texts, so they are copied here in list order
    // and put back in the same order once the widths are checked.
    for (const auto& m : MessagesTraduits::Liste())
        messages.push_back(*m.texte);
    TTranslation traduction;
    TPageBase* fiche = page.get();
    // The translation is given this page alone as the application's forms, so only its controls
    // are collected and translated. The texts are gathered before the file is loaded, and the
    // controls are synchronised before a language is applied.
    traduction.SetFichesApplication([fiche] { return QList<QObject*>{fiche}; });
    traduction.GetTextesDesFiches();
    traduction.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    ASSERT_TRUE(traduction.ErreursChargement().isEmpty());
    traduction.SynchroniseControls();
    // Laid out as the main window does: beside the 290-wide project tree, in a 1280 x 800 window.
    QWidget fenetre;
    auto* ligne = new QHBoxLayout(&fenetre);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(0);
    auto* arbre = new QWidget(&fenetre);
    arbre->setFixedWidth(290);
    ligne->addWidget(arbre);
    auto* zone = new QWidget(&fenetre);
    auto* lz = new QVBoxLayout(zone);
    lz->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(zone, 1);
    fenetre.resize(1280, 800);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    // Only the page's root widget is moved into the zone; the page object itself stays outside and
    // still fills it through InitForm.
    QWidget* racine = page->lyParent();
    racine->setParent(zone);
    lz->addWidget(racine);
    racine->show();
    // Each language is applied to the controls and the messages before InitForm, so that texts the
    // page sets itself are in that language too. Language 1 comes last, and the page keeps those
    // captions for the checks of the drawing.
    for (int langue : {LangueAnglais, 1}) {
        traduction.TranslateLesControls(langue);
        traduction.TranslateLesMessages(langue);
        page->InitForm();
        ligne->activate();
        QApplication::processEvents();
        // The page has 1280 - 290 = 990 pixels beside the tree. The window width is checked as
        // well, because a layout whose minimum is larger than its top-level window makes the
        // window grow instead of cutting its contents.
        EXPECT_LE(racine->minimumSizeHint().width(), 1280 - 290) << langue;
        EXPECT_EQ(fenetre.width(), 1280) << langue;
    }
    int k = 0;
    for (const auto& m : MessagesTraduits::Liste())
        *m.texte = messages[k++];
    // The root goes back into the page: the lookups below start from the page, and the root would
    // otherwise be destroyed with the window above, which ends before the page does.
    racine->setParent(page.get());
    page->layout()->addWidget(racine);
    racine->show();
    page->resize(1280 - 290, 700);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* dessin = Dans<QWidget>(page.get(), "Image16");
    ASSERT_NE(dessin, nullptr);
    EXPECT_TRUE(dessin->isVisible());
    const QRect cadre = dessin->rect();
    // Indexed by the number in the button's name, 1 to 8, so entry 0 stays unused.
    QRect boutons[9];
    for (int i = 1; i <= 8; ++i) {
        auto* rb = Dans<QRadioButton>(page.get(), QStringLiteral("rbPos%1").arg(i));
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isVisible()) << i;
        EXPECT_GT(rb->width(), 0) << i;
        EXPECT_GT(rb->height(), 0) << i;
        // Every rectangle is expressed in the drawing's coordinates, so buttons with different
        // parents can be compared with each other and with the drawing's frame. Each button is
        // compared with those before it, which covers every pair once.
        boutons[i] = QRect(rb->mapTo(dessin, QPoint(0, 0)), rb->size());
        EXPECT_TRUE(cadre.contains(boutons[i])) << i;
        for (int j = 1; j < i; ++j)
            EXPECT_FALSE(boutons[i].intersects(boutons[j])) << i << " over " << j;
    }
    // Left of right, front below back, ceiling above floor: rbPos1..4 ceiling, 5..8 floor.
    const auto x = [&](int i) { return boutons[i].center().x(); };
    const auto y = [&](int i) { return boutons[i].center().y(); };
    EXPECT_LT(x(1), x(4));
    EXPECT_LT(x(6), x(7));
    // Screen y grows downwards, so a corner drawn lower, at the front, has the larger y.
    EXPECT_GT(y(1), y(2));
    EXPECT_GT(y(8), y(7));
    // Buttons i and i + 4 are the ceiling and floor ends of the same vertical edge: 1 and 5, 2 and
    // 6, 3 and 7, 4 and 8.
    for (int i = 1; i <= 4; ++i)
        EXPECT_LT(y(i), y(i + 4)) << i;

    // The mark of the origin sits under its button; choosing another corner moves no button.
    for (const auto& [rb, marque] : {std::pair{"rbPos5", "lyImgGaAvSo"}, std::pair{"rbPos3", "lyImgDrArPl"}}) {
        // rbPos5 is already checked for a new room, so the first round checks the page as it opens
        // and the second one a real change of corner.
        Dans<QRadioButton>(page.get(), rb)->setChecked(true);
        auto* m = Dans<QWidget>(page.get(), marque);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->isVisible()) << marque;
        EXPECT_GT(m->width(), 0) << marque;
        // The button's number is the last character of its name: "rbPos3" gives 3, the index of
        // its recorded rectangle.
        const int n = QString::fromLatin1(rb).right(1).toInt();
        const QPoint ecart = QRect(m->mapTo(dessin, QPoint(0, 0)), m->size()).center() - boutons[n].center();
        // Two pixels are allowed, horizontal and vertical added together, because the centre of an
        // even size falls half a pixel to one side.
        EXPECT_LE(ecart.manhattanLength(), 2) << marque;
        for (int i = 1; i <= 8; ++i) {
            auto* b2 = Dans<QRadioButton>(page.get(), QStringLiteral("rbPos%1").arg(i));
            // Compared with the rectangles taken before any corner was chosen, so a mark that
            // pushed the layout would be seen on whichever button moved.
            EXPECT_EQ(QRect(b2->mapTo(dessin, QPoint(0, 0)), b2->size()), boutons[i]) << rb << " " << i;
        }
    }
}

TEST(PageLocal, TypedDimensionsOfARoomWithTerminalsWaitForTheQuestion)
{
    Banc b;
    b.Projet();
    TLocal* l = LocalCourant;
    // One terminal is enough for the page to hold the new dimensions back instead of changing the
    // room under it.
    l->ListeUnites().Add(new TUnite(l));
    auto page = b.Page(7);
    page->InitForm();
    Tape(page.get(), "edLongueur", "8");
    // The typed 8 goes to NewLongueur and raises the flag while the room keeps its 6 m. Typing the
    // present length again, even written "6,00", lowers the flag, since there is then nothing to
    // ask about.
    EXPECT_TRUE(DimensionsLocalModifiees);
    EXPECT_EQ(l->Longueur_Native(), 6.0);
    EXPECT_EQ(l->NewLongueur, 8.0);
    Tape(page.get(), "edLongueur", "6,00");
    EXPECT_FALSE(DimensionsLocalModifiees);
}

TEST(PageLocal, TypeTileFillsVtAndNrFromTheRoomUsage)
{
    Banc b;
    TApplicationsVentil apps;
    ASSERT_TRUE(apps.LoadFromCsvApplications(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/")));
    // The global is pointed at a local table, so the previous one is kept and put back at the end
    // of the test.
    TApplicationsVentil* old = ApplicationsVentilCourantes;
    ApplicationsVentilCourantes = &apps;
    b.Projet();
    auto page = b.Page(7);
    page->InitForm();
    auto* tuile = page->findChild<TImageBouton*>(QStringLiteral("Image8"));
    ASSERT_NE(tuile, nullptr);
    tuile->click();
    EXPECT_EQ(LocalCourant->TypeLocal(), 8);
    // The expected speed and noise level are read from the same table as the page uses, so new
    // figures in the file do not break the test. What stays fixed is that tile Image8 stands for
    // usage 8, shown as "Piscines".
    const TApplicationVentil* piscine = apps.FindApplication(8);
    ASSERT_NE(piscine, nullptr);
    EXPECT_NEAR(LocalCourant->Vt_Native(), piscine->Vt(), 5e-4);
    EXPECT_EQ(LocalCourant->NrdbA(), piscine->NiveaudBA());
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edTypeLocal")->text(), "Piscines");
    ApplicationsVentilCourantes = old;
}

TEST(PageLocal, ATerminalWithNoValidLineLeftIsMarkedNotComputed)
{
    Banc b;
    // The country is set before the catalogue is loaded for that same country, 1.
    b.systeme.SetCurrentCountry(1);
    TBaseTech base;
    base.LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"), QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"),
                      1, true);
    TBaseTech* old = BaseTechCourante;
    BaseTechCourante = &base;
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")));
    // The example project is read with no session as its parent. It is declared after the
    // catalogue, so it is destroyed while the catalogue still exists.
    TProjet p(nullptr);
    p.ReadXml(doc.FindRoot("projetquilmo_2"), false);
    TLocal* classe = p.ListeBatiments()[0]->ListeLocaux()[0];
    ASSERT_GE(classe->ListeUnites().Count(), 2);
    // A first calculation sets the starting point: every terminal of the room finds a line.
    // Without it a false calculok at the end could be a state that was there from the start.
    RecalculeUnitesPourVt(classe);
    for (TUnite* u : classe->ListeUnites())
        EXPECT_TRUE(u->TerminalLigne()->indicateurs->calculok) << u->IdFam();
    // A flow no line of the article takes: the old figures must not stand for the new inputs.
    TUnite* u = classe->ListeUnites()[0];
    // The flow is set directly in the terminal's inputs, so nothing is recalculated until the
    // room's speed changes and the whole room is run again.
    u->Hypotheses().pDebit = 1.0;
    classe->SetVt_Native(0.3);
    RecalculeUnitesPourVt(classe);
    EXPECT_FALSE(u->TerminalLigne()->indicateurs->calculok);
    // The new speed is written into the inputs even though no line was found: the terminal shows
    // what was asked for, marked as not computed.
    EXPECT_DOUBLE_EQ(u->Hypotheses().pVT, 0.3);
    BaseTechCourante = old;
}

// ---------------------------------------------------------------------------------------------
// Project page

TEST(PageProjet, FieldsAreWrittenAsTypedAndShownAgain)
{
    Banc b;
    b.session.SetUniteLongueur(2);
    TProjet* p = b.Projet();
    auto page = b.Page(2);
    page->InitForm();
    Tape(page.get(), "edNomProjet", "College Nord");
    Tape(page.get(), "edReference", "REF-7");
    // 3.28 ft is 0.999744 m, which the tolerance below allows for. Shown again, it is divided back
    // and rounds to the typed "3,28".
    Tape(page.get(), "edConfortAvant", "3,28");
    EXPECT_EQ(p->NomProjet(), "College Nord");
    EXPECT_EQ(p->Reference(), "REF-7");
    EXPECT_NEAR(p->ConfortAvant_Native(), 3.28 * 0.3048, 1e-4);
    page->InitForm();
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edNomProjet")->text(), "College Nord");
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edConfortAvant")->text(), "3,28");
}

// What another part of the window changed while the page was shown is never written back over
// by a key typed in another field.
TEST(PageProjet, ATextChangedElsewhereIsKeptWhenAnotherFieldIsTyped)
{
    Banc b;
    TProjet* p = b.Projet();
    p->SetNomProjet("Ancien");
    p->SetAdresse("1 rue Haute");
    auto page = b.Page(2);
    page->InitForm();
    // Neither change is announced to the page and InitForm is not called again, so both fields
    // still hold their old texts when the client's name is typed. Only the field typed in may
    // reach the project.
    p->SetNomProjet("Nouveau");
    p->SetAdresse("2 rue Basse");
    Tape(page.get(), "edNomClient", "Client");
    EXPECT_EQ(p->NomClient(), "Client");
    EXPECT_EQ(p->NomProjet(), "Nouveau");
    EXPECT_EQ(p->Adresse(), "2 rue Basse");
    // The field typed in is written as typed.
    Tape(page.get(), "edAdresse", "3 place Neuve");
    EXPECT_EQ(p->Adresse(), "3 place Neuve");
    EXPECT_EQ(p->NomProjet(), "Nouveau");
}

TEST(PageProjet, UntouchedTemperaturesAndMarginsStayExactInImperialUnits)
{
    Banc b;
    b.session.SetUniteLongueur(2);
    b.session.SetUniteTemperature(2);
    TProjet* p = b.Projet();
    TBatiment* bat = p->ListeBatiments()[0];
    bat->ListeLocaux().Add(new TLocal(bat)); // two rooms: a temperature change would ask
    auto page = b.Page(2);
    page->InitForm();
    Tape(page.get(), "edNomProjet", "Imperial");
    // These defaults do not survive a trip through their text in feet: 0.5 m shows as 1,64, which
    // is 0.49987 m, and 1.8 m as 5,91, which is 1.8014 m. Equality therefore proves that typing
    // the name did not read these fields back.
    EXPECT_EQ(p->ConfortAvant_Native(), 0.5);
    EXPECT_EQ(p->ConfortHauteur_Native(), 1.8);
    EXPECT_EQ(p->TemperateureInterieureHiver_Native(), 19);
    EXPECT_EQ(p->TemperatureSoufflageHiver_Native(), 35);
    // A maximum height of 0 is how the question's band is closed. With two rooms in the building,
    // a temperature taken for a change would have opened it.
    EXPECT_EQ(Dans<QWidget>(page.get(), "lyWarning")->maximumHeight(), 0) << "no temperature was edited";
}

TEST(PageProjet, NewProjectGetsABuildingAndARoomAndTemperaturesAreCopiedOrAsked)
{
    Banc b;
    auto* p = new TProjet(&b.session);
    b.session.ListeProjets().Add(p);
    ProjetCourant = p;
    auto page = b.Page(2);
    // The project has no building yet: showing the page creates one with one room. That room
    // becomes the current one, while no building is made current.
    page->InitForm();
    ASSERT_EQ(p->ListeBatiments().Count(), 1);
    ASSERT_EQ(p->ListeBatiments()[0]->ListeLocaux().Count(), 1);
    EXPECT_EQ(LocalCourant, p->ListeBatiments()[0]->ListeLocaux()[0]);
    EXPECT_EQ(BatimentCourant, nullptr);
    // One room, no terminal: copied at once.
    Tape(page.get(), "edTempInterieureHiver", "21");
    EXPECT_DOUBLE_EQ(LocalCourant->TemperatureInterieureHiver_Native(), 21.0);
    // A second room: the band asks; No leaves the rooms alone.
    TBatiment* bat = p->ListeBatiments()[0];
    bat->ListeLocaux().Add(new TLocal(bat));
    Tape(page.get(), "edTempInterieureHiver", "18");
    // With a second room the change is no longer copied by itself. 21 was copied before, so
    // finding 21 again after No shows that 18 never reached the first room.
    EXPECT_TRUE(Dans<QWidget>(page.get(), "lyWarning")->maximumHeight() > 0);
    Dans<QPushButton>(page.get(), "btNon")->click();
    EXPECT_EQ(Dans<QWidget>(page.get(), "lyWarning")->maximumHeight(), 0);
    EXPECT_DOUBLE_EQ(bat->ListeLocaux()[0]->TemperatureInterieureHiver_Native(), 21.0);
    Tape(page.get(), "edTempInterieureHiver", "17");
    // Yes copies to every room of the project's building: the first goes from 21 to 17 and the one
    // added later takes 17 as well.
    Dans<QPushButton>(page.get(), "btOui")->click();
    for (TLocal* l : bat->ListeLocaux())
        EXPECT_DOUBLE_EQ(l->TemperatureInterieureHiver_Native(), 17.0);
}

TEST(PageProjet, ATemperatureTypedBackToItsEntryValueClosesTheQuestionAndTheBandMovesNoField)
{
    Banc b;
    TProjet* p = b.Projet();
    TBatiment* bat = p->ListeBatiments()[0];
    bat->ListeLocaux().Add(new TLocal(bat)); // two rooms: a change asks
    // The rooms hold 30 while the project holds 35, so a copy made by mistake would show at once.
    for (TLocal* l : bat->ListeLocaux())
        l->SetTemperatureSoufflageHiver_Native(30); // the rooms' own values
    auto page = b.Page(2);
    // The page is shown because the test looks at visibility and at the field's position, which
    // need a page that has been laid out.
    page->show();
    page->InitForm();
    auto* bande = Dans<QWidget>(page.get(), "lyWarning");
    auto* champ = Dans<QLineEdit>(page.get(), "edTempSoufflageHiver");
    ASSERT_EQ(champ->text(), "35");
    QApplication::processEvents();
    // Where the field stands before the band opens. It must stand there while the band is fully
    // open, which is true only if the band covers the page instead of taking room in its layout.
    const QPoint place = champ->mapTo(page.get(), QPoint());

    // Over "35" the user types 35: the band opens at the "3" as before...
    auto* e = champ;
    // The keys are sent one by one instead of through Tape, because the band must be examined
    // between the "3" and the "5".
    QFocusEvent entree(QEvent::FocusIn);
    QApplication::sendEvent(e, &entree);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_3);
    EXPECT_GT(bande->maximumHeight(), 0);
    // The band opens gradually up to 96 pixels, so its full height is read after a wait. Closing
    // is checked with no wait: the height must be 0 as soon as the key has been handled.
    QTest::qWait(300); // the band's opening
    EXPECT_EQ(bande->maximumHeight(), 96);
    EXPECT_EQ(champ->mapTo(page.get(), QPoint()), place) << "the band lies over the page";
    EXPECT_TRUE(bande->isVisible());
    // ... and closes at the "5": nothing is left to copy.
    QTest::keyClick(e, Qt::Key_5);
    EXPECT_EQ(bande->maximumHeight(), 0);
    EXPECT_FALSE(bande->isVisible());
    EXPECT_EQ(p->TemperatureSoufflageHiver_Native(), 35);
    for (TLocal* l : bat->ListeLocaux())
        EXPECT_EQ(l->TemperatureSoufflageHiver_Native(), 30.0) << "the rooms keep their own";

    // A real change asks again; answered, its value is the one typed back to.
    Tape(page.get(), "edTempSoufflageHiver", "36");
    // The reference for a change is the last value answered for. Before the question it is 35, so
    // 36 asks. After No it is 36, so 36 typed again ends with the band closed, even though the "3"
    // on the way opened it, and 35 now counts as a change.
    EXPECT_GT(bande->maximumHeight(), 0);
    Dans<QPushButton>(page.get(), "btNon")->click();
    Tape(page.get(), "edTempSoufflageHiver", "36");
    EXPECT_EQ(bande->maximumHeight(), 0) << "36 after No asks nothing";
    Tape(page.get(), "edTempSoufflageHiver", "35");
    EXPECT_GT(bande->maximumHeight(), 0) << "35 now differs from what was answered";
    for (TLocal* l : bat->ListeLocaux())
        EXPECT_EQ(l->TemperatureSoufflageHiver_Native(), 30.0);
}

TEST(PageProjet, APictureThatDoesNotDecodeShowsTheImportButtonAndIsKept)
{
    Banc b;
    TProjet* p = b.Projet();
    // Bytes that are no image. The page offers the import button as if there were no picture, but
    // must not empty the stored data just because it cannot draw it.
    p->SetVisuel("pas une image");
    auto page = b.Page(2);
    page->InitForm();
    EXPECT_FALSE(Dans<QWidget>(page.get(), "lyBoutonImporter")->isHidden());
    EXPECT_TRUE(Dans<QWidget>(page.get(), "imgVisuel")->isHidden());
    EXPECT_EQ(p->Visuel(), "pas une image");
}

// ---------------------------------------------------------------------------------------------
// Typed numbers on both pages

// The field is marked in the invalid red with a reason.
bool Marque(QWidget* page, const QString& nom)
{
    auto* e = Dans<NumberEdit>(page, nom);
    // All three signs are required: the refused property, the invalid colour in the style sheet
    // and a reason in the tool tip. A field that never had the property reads as false.
    return e && e->property("refuse").toBool() && e->styleSheet().contains(CouleursQuilmo::Invalide.name()) &&
           !e->toolTip().isEmpty();
}

TEST(PageProjet, ARefusedNumberLeavesTheProjectAndItsRoomsAndIsMarked)
{
    struct Cas
    {
        const char* champ;
        const char* tape;
        const char* juste; // then typed right: stored, the mark goes
    };
    // Some of these texts are plain numbers and are refused all the same: "28.5" in a field of
    // whole degrees, "3,5" for a margin where "3" is accepted, 0 for the height. "1,000" must be
    // taken neither as 1 nor as 1000.
    const Cas cas[] = {{"edTempSoufflageHiver", "28.5", "-40"}, {"edTempSoufflageHiver", "abc", "28"},
                       {"edTempInterieureHiver", "1,000", "20"}, {"edConfortGauche", "-2", "1"},
                       {"edConfortGauche", "99999999", "5,4"},   {"edConfortAvant", "3,5", "3"},
                       {"edConfortHauteur", "0", "2"}};
    for (const Cas& c : cas) {
        // A new bench and page for each case, so no value or mark is left over from the case
        // before.
        Banc b;
        TProjet* p = b.Projet();
        auto page = b.Page(2);
        page->InitForm();
        // The project has a single room and no terminal, so an accepted temperature would be
        // copied into it at once. Its value at entry is kept to show that a refused one leaves no
        // trace there.
        const double tempLocal = LocalCourant->TemperatureSoufflageHiver_Native();
        Tape(page.get(), c.champ, c.tape);
        EXPECT_TRUE(Marque(page.get(), c.champ)) << c.champ << " " << c.tape;
        // The keys on the way can read well: "28.5" passes through "2" and "28". Once the whole
        // text is refused the project must hold the 35 it had at entry, not the 28 of a moment
        // before, and the same goes for the room below.
        EXPECT_EQ(p->TemperatureSoufflageHiver_Native(), 35) << c.tape;
        EXPECT_EQ(p->TemperateureInterieureHiver_Native(), 19) << c.tape;
        EXPECT_EQ(p->ConfortGauche_Native(), 0.5) << c.tape;
        EXPECT_EQ(p->ConfortAvant_Native(), 0.5) << c.tape;
        EXPECT_EQ(p->ConfortHauteur_Native(), 1.8) << c.tape;
        EXPECT_EQ(LocalCourant->TemperatureSoufflageHiver_Native(), tempLocal) << "nothing copied into the room";
        EXPECT_EQ(Dans<QWidget>(page.get(), "lyWarning")->maximumHeight(), 0);

        Tape(page.get(), c.champ, c.juste);
        EXPECT_FALSE(Marque(page.get(), c.champ)) << c.champ << " " << c.juste;
        // After a good value a length field has no tool tip at all, while a temperature field
        // still has one. An empty tool tip is therefore not a general sign that a field is
        // unmarked.
        EXPECT_EQ(page->findChild<NumberEdit*>(c.champ)->toolTip().isEmpty(),
                  !QString::fromLatin1(c.champ).startsWith("edTemp"))
            << "a whole-number field says so";
        // Picks the getter from the field's name, with the height as the last choice. A field
        // added to the table above needs its own branch here, or it would be compared with the
        // height.
        const double stocke = QString::fromLatin1(c.champ) == "edTempSoufflageHiver"    ? p->TemperatureSoufflageHiver_Native()
                              : QString::fromLatin1(c.champ) == "edTempInterieureHiver" ? p->TemperateureInterieureHiver_Native()
                              : QString::fromLatin1(c.champ) == "edConfortGauche"       ? p->ConfortGauche_Native()
                              : QString::fromLatin1(c.champ) == "edConfortAvant"        ? p->ConfortAvant_Native()
                                                                                        : p->ConfortHauteur_Native();
        // The expected number comes from the typed text itself with the comma turned into a point:
        // "5,4" gives 5.4. This works because the session is in metres and °C.
        EXPECT_DOUBLE_EQ(stocke, QString::fromLatin1(c.juste).replace(',', '.').toDouble()) << c.champ;
    }
}

// A value physics does not allow is refused like a text that does not read, its range named in the
// session's unit; a value at a bound is stored.
TEST(SaisieBornee, ValuesOutsideTheirRangeAreRefusedOnTheProjectAndRoomPages)
{
    struct Cas
    {
        // The number of the page to open, 7 for the room and 2 for the project; it also decides
        // which side checks run after a refusal.
        int page;
        const char* champ;
        bool imperial; // ft, °F, ft/s, cfm
        const char* tape;
        bool refuse;
        // Stored value (native) of the field, and the bounds the reason names when refused.
        std::function<double()> stocke;
        double attendu; // when accepted
        // Pieces the tool tip must contain, each a bound with its unit. A case may list just one
        // of the two bounds, and an accepted case lists none.
        std::vector<const char*> bornes;
    };
    // The room and the project are read when the function is called, not when the table is built:
    // at that time no bench exists, and each case later makes a new project.
    auto L = [] { return LocalCourant; };
    auto P = [] { return ProjetCourant; };
    const std::function<double()> vt = [L] { return L()->Vt_Native(); };
    const std::function<double()> nr = [L] { return double(L()->NrdbA()); };
    const std::function<double()> hauteur = [L] { return L()->Hauteur_Native(); };
    const std::function<double()> longueur = [L] { return L()->Longueur_Native(); };
    const std::function<double()> tsh = [L] { return L()->TemperatureSoufflageHiver_Native(); };
    const std::function<double()> tih = [L] { return L()->TemperatureInterieureHiver_Native(); };
    const std::function<double()> qs = [L] { return L()->DebitSoufflage_Native(); };
    const std::function<double()> ptsh = [P] { return double(P()->TemperatureSoufflageHiver_Native()); };
    const std::function<double()> ptie = [P] { return double(P()->TemperateureInterieureEte_Native()); };
    // The cases sit on both sides of each bound. For edVt, 0 is accepted although the range named
    // starts at 0,05 m/s, while 0,01 is refused. In other units the limit is the last shown step
    // that stays inside: 330 ft is 100.58 m and is refused with 328,08 ft named, as 328.08 ft is
    // 99.999 m. The temperature bounds convert exactly, -50 °C to -58 °F and 100 °C to 212 °F, so
    // 213 and -59 are just outside.
    const Cas cas[] = {
        {7, "edVt", false, "-0,2", true, vt, 0, {"0,05 m/s", "3 m/s"}},
        {7, "edVt", false, "3,5", true, vt, 0, {"0,05 m/s", "3 m/s"}},
        {7, "edVt", false, "0,01", true, vt, 0, {"0,05 m/s", "3 m/s"}},
        {7, "edVt", false, "0", false, vt, 0, {}},
        {7, "edVt", false, "0,05", false, vt, 0.05, {}},
        {7, "edVt", false, "3", false, vt, 3, {}},
        {7, "edVt", true, "10", true, vt, 0, {"0,164 ft/s", "9,842 ft/s"}},
        // 9,843 ft/s would store 3,0001 m/s.
        {7, "edVt", true, "9,843", true, vt, 0, {"0,164 ft/s", "9,842 ft/s"}},
        {7, "edVt", true, "9,842", false, vt, 2.9998, {}},
        {7, "edNr", false, "-40", true, nr, 0, {"0 dB(A)", "120 dB(A)"}},
        {7, "edNr", false, "121", true, nr, 0, {"120 dB(A)"}},
        {7, "edNr", false, "120", false, nr, 120, {}},
        {7, "edHauteur", false, "600", true, hauteur, 0, {"100 m"}},
        {7, "edHauteur", false, "0", true, hauteur, 0, {"100 m"}},
        {7, "edHauteur", false, "100", false, hauteur, 100, {}},
        {7, "edHauteur", true, "330", true, hauteur, 0, {"328,08 ft"}},
        {7, "edLongueur", false, "1000,5", true, longueur, 0, {"1000 m"}},
        {7, "edLongueur", false, "1000", false, longueur, 1000, {}},
        {7, "edTemperatureSoufflageHiver", false, "999", true, tsh, 0, {"-50 °C", "100 °C"}},
        {7, "edTemperatureSoufflageHiver", false, "-50", false, tsh, -50, {}},
        {7, "edTemperatureInterieureHiver", true, "213", true, tih, 0, {"-58 °F", "212 °F"}},
        {7, "edTemperatureInterieureHiver", true, "212", false, tih, 100, {}},
        {7, "edDebitSoufflage", false, "1000001", true, qs, 0, {"0 m³/h", "1000000 m³/h"}},
        {7, "edDebitSoufflage", false, "1000000", false, qs, 1000000, {}},
        // 588578 CFM would store 1000000,39 m³/h.
        {7, "edDebitSoufflage", true, "588578", true, qs, 0, {"588577 CFM"}},
        {7, "edDebitSoufflage", true, "588577", false, qs, 999998.6914, {}},
        {2, "edTempSoufflageHiver", false, "999", true, ptsh, 0, {"-50 °C", "100 °C"}},
        {2, "edTempSoufflageHiver", false, "-51", true, ptsh, 0, {"-50 °C", "100 °C"}},
        {2, "edTempSoufflageHiver", false, "100", false, ptsh, 100, {}},
        {2, "edTempInterieureEte", true, "-59", true, ptie, 0, {"-58 °F", "212 °F"}},
        {2, "edTempInterieureEte", true, "-58", false, ptie, -50, {}},
    };
    for (const Cas& c : cas) {
        Banc b;
        // The four units are set before the page is filled, so the field shown, the typed text and
        // the bounds in the reason are all in the imperial unit.
        if (c.imperial) {
            b.session.SetUniteLongueur(2);
            b.session.SetUniteTemperature(2);
            b.session.SetUniteVitesse(2);
            b.session.SetUniteDebit(4);
        }
        TProjet* p = b.Projet();
        TBatiment* bat = p->ListeBatiments()[0];
        bat->ListeLocaux().Add(new TLocal(bat)); // a change of the defaults would ask
        // Known values inside the range, so that the page opens unmarked and the check after a
        // refusal on the room page has a fixed speed to compare with.
        LocalCourant->SetVt_Native(0.25);
        LocalCourant->SetNrdbA(35);
        auto page = b.Page(c.page);
        page->InitForm();
        const QString montre = Dans<QLineEdit>(page.get(), c.champ)->text();
        // Read after InitForm and before any key: this is the value a refusal must leave in place.
        const double avant = c.stocke();
        Tape(page.get(), c.champ, QString::fromUtf8(c.tape));
        const std::string nom = std::string(c.champ) + " " + c.tape + (c.imperial ? " imperial" : "");
        EXPECT_EQ(Marque(page.get(), c.champ), c.refuse) << nom;
        if (!c.refuse) {
            // The tolerance takes in the conversion: 9,842 ft/s stores 2.99984 m/s where the table
            // says 2.9998.
            EXPECT_NEAR(c.stocke(), c.attendu, 1e-3) << nom;
            continue;
        }
        // Equality matters because a refused text often has an acceptable beginning: "3,5" passes
        // through "3", and "1000001" through "100000". Neither may be what remains.
        EXPECT_EQ(c.stocke(), avant) << nom << ": the value held at entry stays";
        const QString raison = Dans<NumberEdit>(page.get(), c.champ)->toolTip();
        for (const char* borne : c.bornes)
            EXPECT_TRUE(raison.contains(QString::fromUtf8(borne))) << nom << ": " << raison.toStdString();
        // The project page has two rooms here, so a temperature accepted on the way opens the
        // band. Once the text is refused the band must be closed again and both rooms still at 35.
        if (c.page == 2) {
            EXPECT_EQ(Dans<QWidget>(page.get(), "lyWarning")->maximumHeight(), 0) << nom << ": nothing to copy";
            for (TLocal* l : bat->ListeLocaux())
                EXPECT_EQ(l->TemperatureSoufflageHiver_Native(), 35.0) << nom;
        } else {
            EXPECT_EQ(LocalCourant->Vt_Native(), 0.25) << nom;
        }
        // Filling the page again drops the refused text: the field returns to what it showed
        // before typing, without a mark.
        page->InitForm();
        EXPECT_EQ(Dans<QLineEdit>(page.get(), c.champ)->text(), montre) << nom << ": shown again as it was";
        EXPECT_FALSE(Marque(page.get(), c.champ)) << nom;
    }
}

// A value held at the range's end (a file's) shows one step beyond what can be typed in l/s, m³/s,
// CFM or ft/s: it is shown unmarked and kept exactly, and only that text typed anew is refused.
TEST(SaisieBornee, ValuesHeldAtTheRangesEndAreShownUnmarked)
{
    for (int unite = 1; unite <= 4; ++unite) {
        Banc b;
        b.session.SetUniteDebit(unite);
        // The speed is in unit 1 when the flow is in unit 2 and in unit 2 otherwise, so both speed
        // units meet the upper bound within the four rounds.
        b.session.SetUniteVitesse(unite == 2 ? 1 : 2);
        b.Projet();
        TLocal* l = LocalCourant;
        // The upper bounds themselves, set by code. In ft/s, 3 m/s is 9.8425 and shows as 9,843,
        // and 1000000 m³/h is 588577.8 CFM and shows as 588578. Typed from nothing, both of those
        // texts are refused.
        l->SetDebitSoufflage_Native(1000000);
        l->SetVt_Native(3);
        auto page = b.Page(7);
        page->InitForm();
        const std::string nom = "flow unit " + std::to_string(unite);
        EXPECT_FALSE(Marque(page.get(), "edDebitSoufflage")) << nom;
        EXPECT_FALSE(Marque(page.get(), "edVt")) << nom;
        // Typing the name makes the page write, which is where a value read back from its rounded
        // text would be lost or marked.
        Tape(page.get(), "edNomLocal", "Hall");
        EXPECT_FALSE(Marque(page.get(), "edDebitSoufflage")) << nom;
        EXPECT_EQ(l->DebitSoufflage_Native(), 1000000.0) << nom;
        EXPECT_EQ(l->Vt_Native(), 3.0) << nom;
        // Typed back as it shows after another value, it stands for the value held.
        const QString montre = Dans<QLineEdit>(page.get(), "edDebitSoufflage")->text();
        // Another value goes in first, so the field really changes. The shown text typed again
        // then has to lead back to exactly 1000000, not to the slightly larger number it spells.
        Tape(page.get(), "edDebitSoufflage", "1000");
        Tape(page.get(), "edDebitSoufflage", montre);
        EXPECT_FALSE(Marque(page.get(), "edDebitSoufflage")) << nom << " " << montre.toStdString();
        EXPECT_EQ(l->DebitSoufflage_Native(), 1000000.0) << nom;
    }
}

// A value out of range read from a project file is kept as read: only typing is judged.
TEST(SaisieBornee, ValuesReadFromAFileOutOfRangeAreKept)
{
    Banc b;
    b.Projet();
    TLocal* l = LocalCourant;
    // All three lie above what can be typed: 3 m/s, 120 dB(A) and 100 m. They are set by code,
    // then two other fields are typed in; the page must neither bring them down to the bound nor
    // refuse the new flow because of them.
    l->SetVt_Native(5);
    l->SetNrdbA(150);
    l->SetHauteur_Native(150);
    auto page = b.Page(7);
    page->InitForm();
    Tape(page.get(), "edNomLocal", "Hall");
    Tape(page.get(), "edDebitSoufflage", "500");
    EXPECT_EQ(l->Vt_Native(), 5.0);
    EXPECT_EQ(l->NrdbA(), 150);
    EXPECT_EQ(l->Hauteur_Native(), 150.0);
    EXPECT_EQ(l->DebitSoufflage_Native(), 500.0);
}

TEST(PageProjet, CodeShowingTheProjectAgainClearsTheMarksAndWritesNothing)
{
    Banc b;
    TProjet* p = b.Projet();
    auto page = b.Page(2);
    page->InitForm();
    Tape(page.get(), "edConfortDroite", "x");
    ASSERT_TRUE(Marque(page.get(), "edConfortDroite"));
    // Taken after the refused typing, so the comparison below covers only the second InitForm.
    const double date = p->DateModification();
    page->InitForm();
    EXPECT_FALSE(Marque(page.get(), "edConfortDroite"));
    // The stored margin of 0.5 m is formatted again in place of the "x".
    EXPECT_EQ(Dans<QLineEdit>(page.get(), "edConfortDroite")->text(), "0,50");
    EXPECT_EQ(p->ConfortDroite_Native(), 0.5);
    EXPECT_EQ(p->DateModification(), date);
}

TEST(PageLocal, ARefusedNumberLeavesTheRoomAndIsMarked)
{
    Banc b;
    b.Projet();
    TLocal* l = LocalCourant;
    l->SetDebitSoufflage_Native(800);
    l->SetNrdbA(40);
    l->SetOrigine(TPoint3DQuilmo(3, 2, 1.35)); // the right, back, ceiling corner
    auto page = b.Page(7);
    page->InitForm();
    struct Cas
    {
        const char* champ;
        const char* tape;
    };
    // "1,000" and "1,500.5" are refused whatever the comma was meant to be, so a flow of one
    // thousand can never be stored as 1. "0,8" is a good number but too small for a width, and
    // "45,5" is not whole.
    const Cas refuses[] = {{"edDebitSoufflage", "1,000"}, {"edDebitSoufflage", "1,500.5"},
                           {"edDebitSoufflage", "abc"},   {"edDebitSoufflage", "-40"},
                           {"edLongueur", "0"},           {"edLargeur", "-3"},
                           {"edLargeur", "0,8"},          {"edHauteur", "0"},
                           {"edSabine", "-1"},            {"edNr", "45,5"}};
    // One page serves all the cases, so the InitForm at the end of each round is needed: it
    // removes the mark and shows the stored value before the next field is typed in.
    for (const Cas& c : refuses) {
        Tape(page.get(), c.champ, c.tape);
        EXPECT_TRUE(Marque(page.get(), c.champ)) << c.champ << " " << c.tape;
        EXPECT_EQ(l->DebitSoufflage_Native(), 800.0) << c.tape;
        EXPECT_EQ(l->Longueur_Native(), 6.0) << c.tape;
        EXPECT_EQ(l->Largeur_Native(), 4.0) << c.tape;
        EXPECT_EQ(l->Hauteur_Native(), 2.7) << c.tape;
        EXPECT_EQ(l->CoefSabine(), 0.15) << c.tape;
        EXPECT_EQ(l->NrdbA(), 40) << c.tape;
        // The origin depends on the dimensions, so a refused length, width or height must not move
        // it. The room was given the corner at 3, 2, 1.35, which the page recognises as rbPos3,
        // and that button must stay checked.
        EXPECT_EQ(l->Origine().X, 3.0) << c.tape;
        EXPECT_EQ(l->Origine().Y, 2.0) << c.tape;
        EXPECT_EQ(l->Origine().Z, 1.35) << c.tape;
        EXPECT_TRUE(Dans<QRadioButton>(page.get(), "rbPos3")->isChecked()) << c.tape;
        page->InitForm(); // shows the stored values again
        EXPECT_FALSE(Marque(page.get(), c.champ)) << c.champ;
    }
    EXPECT_EQ(Dans<QComboBox>(page.get(), "cbSabine")->currentText(), "Local moyen");
    Tape(page.get(), "edDebitSoufflage", "1500");
    EXPECT_EQ(l->DebitSoufflage_Native(), 1500.0);
    EXPECT_FALSE(Marque(page.get(), "edDebitSoufflage"));
    // Code setting a text writes nothing back.
    auto* interfacePage = dynamic_cast<IPageLocal*>(page.get());
    ASSERT_NE(interfacePage, nullptr);
    // Unlike Tape this sends neither a focus event nor keys, so it stands for a text set by the
    // program. The flow typed before, 1500, has to remain.
    interfacePage->SetText(ControleLocal::edDebitSoufflage, "900");
    EXPECT_EQ(l->DebitSoufflage_Native(), 1500.0);
}

// ---------------------------------------------------------------------------------------------
// Management pages

TEST(PagesGestion, BuildingCardsAddDuplicateAndMove)
{
    Banc b;
    TProjet* p = b.Projet();
    auto page = b.Page(12);
    page->InitForm();
    // The page of the buildings works on no room: filling it drops the current room that Projet
    // had set.
    EXPECT_EQ(LocalCourant, nullptr);
    auto* fond = Dans<QWidget>(page.get(), "lyFond");
    // Each card is 56 pixels high, so one building and the add card need 2 x 56 = 112.
    EXPECT_EQ(fond->minimumHeight(), 2 * 56) << "one building and the add card";
    // Add through the card, then duplicate the first building with its room.
    auto* ajout = page->findChild<QWidget*>("lyAjouterBatiment")->findChild<TImageBouton*>();
    ASSERT_NE(ajout, nullptr);
    ajout->click();
    ASSERT_EQ(p->ListeBatiments().Count(), 2);
    // A card's buttons are named after the building's number and an action. On this page _1
    // duplicates, _2 asks for deletion, _3 moves down and _4 moves up.
    const QString premier = QStringLiteral("imgBouton%1_").arg(p->ListeBatiments()[0]->NumBatiment());
    // A low marker date: moving up the building that is already first must change nothing, so the
    // project must not count as modified.
    p->SetDateModification(1.0);
    Dans<TImageBouton>(page.get(), premier + "4")->click(); // up, already first
    EXPECT_DOUBLE_EQ(p->DateModification(), 1.0);
    TBatiment* b1 = p->ListeBatiments()[0];
    Dans<TImageBouton>(page.get(), premier + "3")->click(); // down
    EXPECT_EQ(p->ListeBatiments()[1], b1);
    // The copy is added at the end of the list, wherever the original stands, with its room copied
    // too and a name of its own.
    Dans<TImageBouton>(page.get(), QStringLiteral("imgBouton%1_1").arg(b1->NumBatiment()))->click();
    ASSERT_EQ(p->ListeBatiments().Count(), 3);
    EXPECT_EQ(p->ListeBatiments()[2]->ListeLocaux().Count(), 1);
    EXPECT_NE(p->ListeBatiments()[2]->NomBatiment(), b1->NomBatiment());
    MessagesTraduits::lb_confirmationsupprimerbatiment = "Do you really want to delete this building";
    // The page only asks the router, which here records the request, so the building stays. The
    // message is set without a question mark: the page adds it, and in English no space comes
    // before it.
    Dans<TImageBouton>(page.get(), QStringLiteral("imgBouton%1_2").arg(b1->NumBatiment()))->click();
    ASSERT_EQ(b.routeur.suppressions.size(), 1);
    EXPECT_EQ(b.routeur.descriptions.last(), "Do you really want to delete this building?") << "English spacing";
    EXPECT_TRUE(std::holds_alternative<TBatiment*>(b.routeur.objet));
}

TEST(PagesGestion, RoomCardsAndTheBuildingName)
{
    Banc b;
    TProjet* p = b.Projet();
    TBatiment* bat = p->ListeBatiments()[0];
    auto page = b.Page(13);
    page->InitForm();
    Tape(page.get(), "edNomBatiment", "");
    EXPECT_EQ(bat->NomBatiment(), "???");
    Tape(page.get(), "edNomBatiment", "Aile est");
    EXPECT_EQ(bat->NomBatiment(), "Aile est");
    TLocal* l = bat->ListeLocaux()[0];
    l->SetNomLocal("Classe");
    // The room was renamed behind the page, so the cards are made again before one of them is
    // used.
    page->InitForm();
    // On the room cards _1 duplicates. The copy of "Classe" is named "Classe (2)", so the two can
    // be told apart.
    Dans<TImageBouton>(page.get(), QStringLiteral("imgBouton%1_1").arg(l->NumLocal()))->click();
    ASSERT_EQ(bat->ListeLocaux().Count(), 2);
    EXPECT_EQ(bat->ListeLocaux()[1]->NomLocal(), "Classe (2)");
    Dans<TImageBouton>(page.get(), QStringLiteral("imgBouton%1_6").arg(l->NumLocal()))->click();
    EXPECT_EQ(LocalCourant, l);
    EXPECT_EQ(b.routeur.pages.last(), 16);
    // Cleared so that the click below has to set it again. The two ways in differ only by their
    // target: button _6 leads to page 16 and the room's name to page 7, and both make the room
    // current first.
    LocalCourant = nullptr;
    QTest::mouseClick(Dans<QLabel>(page.get(), QStringLiteral("lbNomLocal%1").arg(l->NumLocal())), Qt::LeftButton);
    EXPECT_EQ(LocalCourant, l);
    EXPECT_EQ(b.routeur.pages.last(), 7);
}

// The tree renames the building shown (the router then calls the page's hook): the page shows the
// new name, a key that edits nothing writes nothing, a key typed edits the new name.
TEST(PagesGestion, ABuildingRenamedFromTheTreeIsShownAndNeverWrittenBackOver)
{
    Banc b;
    TProjet* p = b.Projet();
    TBatiment* bat = p->ListeBatiments()[0];
    bat->SetNomBatiment("Aile est");
    auto page = b.Page(13);
    page->InitForm();
    auto* ed = Dans<QLineEdit>(page.get(), "edNomBatiment");
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), "Aile est");

    bat->SetNomBatiment("Aile ouest");
    // The field still shows "Aile est" here. A page that wrote its text back on any key would undo
    // the renaming with the first of these, though none of them changes the text.
    for (Qt::Key k : {Qt::Key_End, Qt::Key_Left, Qt::Key_Shift, Qt::Key_Tab})
        QTest::keyClick(ed, k);
    EXPECT_EQ(bat->NomBatiment(), "Aile ouest") << "a key that edits nothing writes nothing";

    // The hook the router calls after a renaming; the page reads the building's name again.
    page->ObjetsModifies();
    EXPECT_EQ(ed->text(), "Aile ouest");
    ed->setFocus();
    // The cursor is put at the end with nothing selected, so the 2 is added to the name instead of
    // replacing it.
    ed->end(false);
    QTest::keyClick(ed, Qt::Key_2);
    EXPECT_EQ(bat->NomBatiment(), "Aile ouest2");
    // The page tells the router which building it renamed, so the tree can follow; this is the
    // opposite direction of the hook above.
    EXPECT_EQ(b.routeur.batimentsRenommes.last(), bat);

    // Project management: the card of the building reads its new name.
    auto gestion = b.Page(12);
    gestion->InitForm();
    bat->SetNomBatiment("Aile sud");
    gestion->ObjetsModifies();
    auto* carte = Dans<QLabel>(gestion.get(), QStringLiteral("lbNomBatiment%1").arg(bat->NumBatiment()));
    ASSERT_NE(carte, nullptr);
    EXPECT_EQ(carte->text(), "Aile sud");
}

// ---------------------------------------------------------------------------------------------
// Home and browser

TEST(PageAccueil, FirstRunChooserWritesTheSettingsAndIsNotShownAgain)
{
    Banc b;
    // Country 11 with language 8 is entry 1 of the chooser. It is set before the page is filled,
    // because the chooser preselects from these two values.
    b.systeme.SetCurrentCountry(11);
    b.systeme.SetCurrentLanguage(8);
    auto page = b.Page(1);
    page->InitForm();
    auto* cb = Dans<QComboBox>(page.get(), "cbCountry");
    EXPECT_FALSE(Dans<QWidget>(page.get(), "LayoutMap")->isHidden());
    EXPECT_EQ(cb->currentIndex(), 1) << "Belgique (Français)";
    EXPECT_FALSE(QFileInfo::exists(GetCheminDonneesUtilisateur("session.xml")));
    // Entry 15 stands for country 12 and language 14. The choice reaches the running system at
    // once, while the settings file waits for the validation.
    cb->setCurrentIndex(15);
    EXPECT_EQ(b.systeme.CurrentCountry(), 12);
    EXPECT_EQ(b.systeme.CurrentLanguage(), 14);
    EXPECT_FALSE(QFileInfo::exists(GetCheminDonneesUtilisateur("session.xml"))) << "nothing written before Yes";
    Dans<TImageBouton>(page.get(), "imgValider")->click();
    QFile f(GetCheminDonneesUtilisateur("session.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("<pays>12</pays>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<langue>14</langue>"));
    // Once validated, the same page filled again shows the home band in place of the chooser.
    page->InitForm();
    EXPECT_TRUE(Dans<QWidget>(page.get(), "LayoutMap")->isHidden());
    EXPECT_FALSE(Dans<QWidget>(page.get(), "lyBand1")->isHidden());
    // Project management: the browser; terminal selection: a temporary project and page 9.
    Dans<TImageBouton>(page.get(), "imgButton2")->click();
    EXPECT_TRUE(ModeSelectionRapide);
    EXPECT_EQ(b.routeur.pages.last(), 9);
    // Emptied so that the list then holds only what the next click adds, a single null project.
    b.routeur.arbres.clear();
    // Leaving quick selection frees its temporary project. The tree and the current project must
    // both let go of it before the browser is opened.
    Dans<TImageBouton>(page.get(), "imgButton1")->click();
    EXPECT_FALSE(ModeSelectionRapide);
    EXPECT_EQ(b.routeur.arbres, QList<TProjet*>{nullptr}) << "no tree node into the freed project";
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_EQ(b.routeur.pages.last(), 3);
}

// The system's locale as the program reads it at start-up, the first-run chooser kept as
// preselected and validated, the settings page after it: the country written in the settings file
// and the one the catalogue filters by are the country of the entry shown, on every page.
TEST(PageAccueil, TheCountryStoredAndUsedIsTheOneTheChooserShowsForEveryLocale)
{
    // Several locales may lead to one entry, as nb_NO and nn_NO do. Country 12 is shared by many
    // entries, so there the language tells them apart: 12 with 14 is Polska, 12 with 15 is
    // Portugal.
    const struct
    {
        const char* locale;
        const char* entree;
        int pays, langue;
    } cas[] = {
        {"da_DK", "Danmark (dansk)", 13, 10},
        {"nb_NO", "Norge (norsk)", 15, 11},
        {"nn_NO", "Norge (norsk)", 15, 11},
        {"sv_SE", "Sverige (svenska)", 14, 12},
        {"fi_FI", "Suomi (suomi)", 16, 13},
        {"fr_CA", "Canada (Français)", 9, 7},
        {"en_CA", "Canada (English)", 9, 2},
        {"en_GB", "United Kingdom (English)", 2, 2},
        {"en_US", "United States (English)", 8, 2},
        {"zh_CN", "China (English)", 10, 2},
        {"fr_FR", "France", 1, 1},
        {"fr_BE", "Belgique (Français)", 11, 8},
        {"nl_BE", "België (Nederlands)", 11, 4},
        {"de_DE", "Deutschland", 3, 3},
        {"es_ES", "España", 5, 5},
        {"it_IT", "Italia", 6, 6},
        {"nl_NL", "Netherland", 4, 4},
        {"fr_CH", "Autre (Français)", 12, 1},
        {"ru_RU", "Другие (русский язык)", 12, 9},
        {"ar_AE", "Middle East (English)", 7, 2},
        {"pl_PL", "Polska (polski)", 12, 14},
        {"pt_PT", "Portugal (português)", 12, 15},
        {"cs_CZ", "Česko (čeština)", 12, 16},
        {"ro_RO", "România (română)", 12, 17},
        {"pt_BR", "Portugal (português)", 12, 15},
        {"ja_JP", "Other (English)", 12, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.locale);
        Banc b;
        // The locale is handed in through the platform adapter, so each row is tested the same way
        // whatever the locale of the machine.
        TLocaleOrvan locale(std::make_unique<TPlatformLocaleOrvan>(QLocale(QString::fromLatin1(c.locale))));
        b.systeme.SetCurrentCountry(locale.GetPaysOrvan());
        b.systeme.SetCurrentLanguage(locale.GetLangueOrvan());
        // Run after both values are set and before the page is made: it brings the stored pair in
        // line with an entry of the chooser. The check before the validation depends on it, since
        // no click has happened by then.
        b.session.SettleCountryAndLanguage();
        auto accueil = b.Page(1);
        accueil->InitForm();
        auto* cb = Dans<QComboBox>(accueil.get(), "cbCountry");
        EXPECT_EQ(cb->currentText(), QString::fromUtf8(c.entree));
        EXPECT_EQ(b.systeme.CurrentCountry(), c.pays) << "the catalogue's country before validating";
        Dans<TImageBouton>(accueil.get(), "imgValider")->click();
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(GetCheminDonneesUtilisateur("session.xml")));
        EXPECT_EQ(XmlChildText(doc.FindRoot("quilmo_2"), "pays"), QString::number(c.pays));
        EXPECT_EQ(XmlChildText(doc.FindRoot("quilmo_2"), "langue"), QString::number(c.langue));

        // The next run reads it back; the settings page shows the same entry.
        TSession relue;
        // A new session and a new system, so nothing of the first run can be seen except through
        // the settings file.
        TSysteme systeme;
        TSession* session = SessionCourante;
        TSysteme* systemeAvant = SystemeCourant;
        SessionCourante = &relue;
        SystemeCourant = &systeme;
        // The order is that of a start: the locale's values first, then the file, which takes
        // their place, then the settling of the pair.
        systeme.SetCurrentCountry(locale.GetPaysOrvan());
        systeme.SetCurrentLanguage(locale.GetLangueOrvan());
        relue.ReadXml(doc.FindRoot("quilmo_2"));
        relue.SettleCountryAndLanguage();
        EXPECT_EQ(systeme.CurrentCountry(), c.pays);
        EXPECT_EQ(systeme.CurrentLanguage(), c.langue);
        auto parametres = b.Page(6);
        parametres->InitForm();
        EXPECT_EQ(Dans<QComboBox>(parametres.get(), "cbCountry")->currentText(), QString::fromUtf8(c.entree));
        // The page is destroyed before the globals are put back, since it was made with this
        // second session and system, which end with the round.
        parametres.reset();
        SessionCourante = session;
        SystemeCourant = systemeAvant;
    }

    // Every locale the system can have: the country used is the one of the entry shown.
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // No page is made for these. The chooser's own preselection function gives the entry that
        // would be shown for the settled pair, and its country must be the one in use.
        TSession s;
        TSysteme systeme;
        TSysteme* avant = SystemeCourant;
        SystemeCourant = &systeme;
        TLocaleOrvan locale(std::make_unique<TPlatformLocaleOrvan>(l));
        systeme.SetCurrentCountry(locale.GetPaysOrvan());
        systeme.SetCurrentLanguage(locale.GetLangueOrvan());
        s.SettleCountryAndLanguage();
        const TEntreePays& e =
            EntreesPays[size_t(IndexPaysPreselectionne(systeme.CurrentCountry(), systeme.CurrentLanguage()))];
        EXPECT_EQ(systeme.CurrentCountry(), e.pays) << l.name().toStdString() << " shows " << e.texte;
        SystemeCourant = avant;
    }
}

// A settings file that lists a project whose file is gone (a crash before its first save): the
// browser shows its card as missing, with nothing to open, and its cross removes the entry.
TEST(PageNavigateur, AProjectWhoseFileIsMissingHasACardSayingSoThatRemovesIt)
{
    Banc b;
    MessagesTraduits::lb_fichierprojetmanquant = QStringLiteral("Fichier du projet manquant");
    auto* present = new TProjet(&b.session);
    b.session.ListeProjets().Add(present);
    present->SetNomProjet("Présent");
    present->SetDossierParent(0);
    // This project is written to disk and the next one is not; that is the only difference that
    // matters between them, and it leaves the second with an entry in the session but no file.
    ASSERT_TRUE(b.module.SaveXmlProjet(present));
    auto* perdu = new TProjet(&b.session);
    b.session.ListeProjets().Add(perdu);
    perdu->SetNomProjet("Nouveau projet");
    perdu->SetDossierParent(0);
    auto page = b.Page(3);
    // Browser tests that fill the session before making the page call this before InitForm, so the
    // tree and the cards take in the projects already there.
    page->ArborescenceChargee();
    page->InitForm();
    // Gives the number part shared by the names of a card's parts, written with at least two
    // digits: project 7 has "card07" and "imgSuppr07".
    auto num = [](const TProjet* p) { return TNavigateurProjets::NomPartie(QString(), p->NumProjet()); };
    const QString n = num(perdu);
    auto* manquant = page->findChild<QLabel*>("lbFichierManquant" + n);
    ASSERT_NE(manquant, nullptr) << "the entry is shown, never left out";
    EXPECT_EQ(manquant->text(), "Fichier du projet manquant");
    EXPECT_EQ(manquant->toolTip(), CheminFichierProjet(perdu));
    // The whole name: the card may show it cut after a word.
    EXPECT_EQ(Dans<QLabel>(page.get(), "lbNomProjet" + n)->property(ProprieteTexteComplet).toString(), "Nouveau projet");
    // Searched with findChild because absence is what is expected here: it returns null without
    // failing the test.
    EXPECT_EQ(page->findChild<QWidget*>("lbOuvrir" + n), nullptr) << "nothing to open";
    EXPECT_EQ(page->findChild<QWidget*>("lbFichierManquant" + num(present)), nullptr);
    EXPECT_NE(page->findChild<QWidget*>("lbOuvrir" + num(present)), nullptr);

    Dans<TImageBouton>(page.get(), "imgSuppr" + n)->click();
    // The confirmation is a panel in the window's layer, so it is not found under the page. The
    // entry goes although there is no file to delete.
    Panneau<QPushButton>(b, page.get(), "btSupprimerProjetOui")->click();
    EXPECT_EQ(b.session.ListeProjets().Count(), 1);
    EXPECT_EQ(page->findChild<QWidget*>("card" + n), nullptr);
    // The settings file on disk is read to show that the removal was saved at once and that the
    // other project is still listed.
    QFile settings(GetCheminDonneesUtilisateur("session.xml"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray xml = settings.readAll();
    EXPECT_FALSE(xml.contains("<nomprojet>Nouveau projet</nomprojet>"));
    EXPECT_TRUE(xml.contains("<nomprojet>Présent</nomprojet>"));
}

TEST(PageNavigateur, FirstEntryNewProjectCardAndDeletePanelDefaultingToCancel)
{
    Banc b;
    auto page = b.Page(3);
    page->InitForm();
    auto* tree = Dans<QTreeView>(page.get(), "treeProjets");
    // With nothing in the session the tree still has its root, whose caption is the text set by
    // the bench.
    ASSERT_EQ(tree->model()->rowCount(), 1);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "Projets en cours");
    auto* neuf = Dans<TImageBouton>(page.get(), "imgFondDefautNew");
    neuf->click();
    ASSERT_NE(ProjetCourant, nullptr);
    EXPECT_EQ(b.routeur.pages.last(), 2);
    TProjet* p = ProjetCourant;
    // The new project gets its file here, so on the next InitForm its card is an ordinary one.
    ASSERT_TRUE(b.module.SaveXmlProjet(p));
    page->InitForm();
    // The same number part as NomPartie gives, written out by hand: 7 becomes "07" and 12 stays
    // "12".
    const QString n = p->NumProjet() > 9 ? QString::number(p->NumProjet()) : "0" + QString::number(p->NumProjet());
    Dans<QWidget>(page.get(), "card" + n);
    Dans<TImageBouton>(page.get(), "imgSuppr" + n)->click();
    auto* annuler = Panneau<QPushButton>(b, page.get(), "btSupprimerProjetAnnuler");
    ASSERT_NE(annuler, nullptr);
    // Cancel is the default button, so pressing Enter in the panel deletes nothing.
    EXPECT_TRUE(annuler->isDefault());
    EXPECT_FALSE(Panneau<QPushButton>(b, page.get(), "btSupprimerProjetOui")->isDefault());
    annuler->click();
    EXPECT_EQ(b.session.ListeProjets().Count(), 1);
    Dans<TImageBouton>(page.get(), "imgSuppr" + n)->click();
    Panneau<QPushButton>(b, page.get(), "btSupprimerProjetOui")->click();
    EXPECT_EQ(b.session.ListeProjets().Count(), 0);
    // The deleted project was the current one, so the current pointer must be cleared with it.
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("card" + n), nullptr);
}

// The folder menu opened on the root, on a new folder, on a project and back, its move list of
// different lengths: at each opening every entry shown has its full height and is what the mouse
// finds over it, and the menu is as high as its parts, whatever the previous opening showed.
TEST(PageNavigateur, TheFolderMenuIsAsHighAsTheEntriesOfEachOpening)
{
    Banc b;
    auto* projet = new TProjet(&b.session);
    b.session.ListeProjets().Add(projet);
    projet->SetNomProjet("Projet");
    projet->SetDossierParent(0);
    ASSERT_TRUE(b.module.SaveXmlProjet(projet));
    auto page = b.Page(3);
    // In the window, as the router puts it: the menu opens under the page's folder button.
    page->setParent(&b.routeur.fenetre);
    // Both the page and the window are shown, because heights, visibility and the widget under a
    // point are only meaningful once the layouts have run. The page stays owned by the test:
    // destroyed first, it removes itself from the window.
    page->show();
    b.routeur.fenetre.show();
    page->ArborescenceChargee();
    page->InitForm();
    auto* tree = Dans<QTreeView>(page.get(), "treeProjets");
    auto* dossiers = Dans<TImageBouton>(page.get(), "imgDeplacer");
    auto* ouvrir = dynamic_cast<TfrmOuvrir*>(page.get());
    ASSERT_TRUE(tree && dossiers && ouvrir);

    const QStringList entrees = {"lyPopupCreer", "lyPopupRenommer", "lyPopupSupprimer", "lyPopupDupliquer"};
    // Selects the node by its text and opens the menu with the folder button. The checks inside
    // are EXPECT because an ASSERT needs a function that returns nothing, and this one returns the
    // menu.
    auto ouvre = [&](const QString& noeud) {
        const QModelIndexList n = RangsDuTexte(tree, noeud);
        EXPECT_EQ(n.size(), 1) << noeud.toStdString();
        if (n.size() == 1)
            tree->setCurrentIndex(n.first());
        dossiers->click();
        // Lets the layout take in the entries just shown or hidden before anything is measured.
        QCoreApplication::processEvents();
        return Panneau<QWidget>(b, page.get(), "lyMenu");
    };
    auto verifie = [&](QWidget* menu, const QStringList& montrees) {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        for (const QString& nom : entrees) {
            auto* e = Panneau<QWidget>(b, page.get(), nom);
            ASSERT_NE(e, nullptr);
            // Both ways: an entry in the list must be visible, and one missing from it must be
            // hidden.
            EXPECT_EQ(e->isVisible(), montrees.contains(nom)) << nom.toStdString();
            if (!e->isVisible())
                continue;
            EXPECT_EQ(e->height(), e->sizeHint().height()) << nom.toStdString();
            auto* lb = e->findChild<QLabel*>();
            ASSERT_NE(lb, nullptr);
            // The centre of the label, in window coordinates. If another widget lay over the
            // entry, childAt would return that one, though the entry itself counts as visible.
            const QPoint centre = lb->mapTo(&b.routeur.fenetre, lb->rect().center());
            EXPECT_EQ(b.routeur.fenetre.childAt(centre), lb) << nom.toStdString() << ": the mouse finds it";
        }
        // Its frame, margins, the parts shown one under the other, and the spaces between them.
        QLayout* ly = menu->layout();
        // Starts with the frame, which is the height outside the contents rectangle, and the
        // layout's upper and lower margins. The visible parts are added next; hidden ones take no
        // room.
        int somme = menu->height() - menu->contentsRect().height() + ly->contentsMargins().top() +
                    ly->contentsMargins().bottom();
        int parties = 0;
        for (int i = 0; i < ly->count(); ++i)
            if (QWidget* partie = ly->itemAt(i)->widget(); partie && partie->isVisible()) {
                EXPECT_EQ(partie->height(), partie->sizeHint().height()) << partie->objectName().toStdString();
                somme += partie->height();
                ++parties;
            }
        // There is one space fewer than there are parts: three parts have two spaces, and the max
        // keeps an empty menu from counting -1.
        somme += std::max(0, parties - 1) * ly->spacing();
        EXPECT_EQ(menu->height(), somme);
    };
    const QStringList racine = {"lyPopupCreer"};
    // The root only offers creation, a folder also renaming and deletion, and a project creation
    // and duplication.
    const QStringList dossier = {"lyPopupCreer", "lyPopupRenommer", "lyPopupSupprimer"};
    const QStringList unProjet = {"lyPopupCreer", "lyPopupDupliquer"};

    {
        SCOPED_TRACE("the root");
        verifie(ouvre("Projets en cours"), racine);
    }
    // A folder created from the menu, as the user does: it is selected.
    QTest::mouseClick(Panneau<QLabel>(b, page.get(), "lbCreer"), Qt::LeftButton);
    // The name is typed in the panel that the menu opens. The new folder becomes the selected
    // node, which the next assertion checks.
    Tape(Panneau<QWidget>(b, page.get(), "lyNouveauDossier"), "edNomDossier", "Dossier A");
    Panneau<QPushButton>(b, page.get(), "btValider")->click();
    ASSERT_EQ(tree->currentIndex().data().toString(), "Dossier A");
    struct Etape
    {
        const char* noeud;
        const QStringList& montrees;
    };
    // The order makes the menu both grow and shrink between openings, so a height or a hidden
    // entry kept from the opening before would show up.
    for (const Etape& e : {Etape{"Dossier A", dossier}, Etape{"Projet", unProjet}, Etape{"Projets en cours", racine},
                           Etape{"Projet", unProjet}, Etape{"Dossier A", dossier}, Etape{"Projets en cours", racine},
                           Etape{"Dossier A", dossier}}) {
        SCOPED_TRACE(e.noeud);
        // Closed before each opening, so every round measures a newly opened menu and not one left
        // on the screen.
        ouvrir->FermeMenuDossiers();
        verifie(ouvre(QString::fromUtf8(e.noeud)), e.montrees);
    }
}

// The lines a word-wrapped label lays its text out in, whatever fonts draw them.
int LignesDuTitre(const QLabel* lb)
{
    QTextLayout disposition(lb->text(), lb->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    disposition.setTextOption(option);
    disposition.beginLayout();
    int n = 0;
    // An invalid line marks the end of the text. Each line needs its width before the next is
    // created, because the width decides where the following line starts.
    for (QTextLine l = disposition.createLine(); l.isValid(); l = disposition.createLine(), ++n)
        l.setLineWidth(lb->contentsRect().width());
    disposition.endLayout();
    return n;
}

// Names the user must read, long ones included: the project delete panel's title keeps its
// closing quote and gives the whole title in its tool tip where it cuts the name; the move list
// cuts a folder of 200 characters after a word, whole in its tool tip, and has no sideways scroll
// bar over its second row. Nothing the fitting check measures there is a misfit.
TEST(PageNavigateur, LongNamesInTheDeletePanelAndTheMoveListAreWholeOrCutWithTheirTip)
{
    Banc b;
    // The bench does not set this text, and the title expected below begins with it.
    MessagesTraduits::lb_supprimer = "Supprimer";
    QString longNom;
    while (longNom.size() < 200)
        longNom += "Bâtiment administratif extension nord ";
    // Cut to exactly the length wanted; trimming keeps a space from being left at the end if the
    // cut falls there.
    longNom = longNom.left(200).trimmed();
    auto* projet = new TProjet(&b.session);
    b.session.ListeProjets().Add(projet);
    projet->SetNomProjet("Projet");
    projet->SetDossierParent(0);
    ASSERT_TRUE(b.module.SaveXmlProjet(projet));
    auto page = b.Page(3);
    page->setParent(&b.routeur.fenetre);
    page->show();
    b.routeur.fenetre.resize(1280, 800);
    b.routeur.fenetre.show();
    page->ArborescenceChargee();
    page->InitForm();
    auto* tree = Dans<QTreeView>(page.get(), "treeProjets");
    auto* ouvrir = dynamic_cast<TfrmOuvrir*>(page.get());
    ASSERT_TRUE(tree && ouvrir);
    auto selectionne = [&](const QString& texte) {
        const QModelIndexList n = RangsDuTexte(tree, texte);
        ASSERT_EQ(n.size(), 1) << texte.toStdString();
        tree->setCurrentIndex(n.first());
    };
    auto misfits = [&](QWidget* racine) {
        // One failure per control found, so a single run lists every misfit instead of stopping at
        // the first.
        for (const TMalAjuste& m : ControlesMalAjustes(racine, b.routeur.fenetre.size()))
            ADD_FAILURE() << m.Ligne(3).toStdString();
    };
    // Two folders from the menu of the root: the long one, then a short one.
    for (const QString& nom : {longNom, QStringLiteral("Dossier B")}) {
        // The root is selected again each time: a folder just created becomes the selection, and
        // the second folder would otherwise be made inside the first.
        selectionne("Projets en cours");
        Dans<TImageBouton>(page.get(), "imgDeplacer")->click();
        QTest::mouseClick(Panneau<QLabel>(b, page.get(), "lbCreer"), Qt::LeftButton);
        // Pasted: the keyboard of the tests types only ASCII.
        Panneau<QLineEdit>(b, page.get(), "edNomDossier")->setText(nom);
        Panneau<QPushButton>(b, page.get(), "btValider")->click();
    }

    // Ideographs drawn by a fallback font whose lines are taller than the title font's.
    QString nomCjk;
    while (nomCjk.size() < 120)
        nomCjk += QString::fromUtf8("北京国际机场航站楼改造项目第二期工程");
    // The closing quote, taken from a quoted letter, so the check does not depend on which
    // quotation marks are in use.
    const QString fin = EntreGuillemets("x").right(1);
    selectionne("Projets en cours");
    for (const QString& nom : {QStringLiteral("Exemple - Groupe scolaire des Tilleuls"), longNom, nomCjk}) {
        SCOPED_TRACE(nom.toStdString());
        // The project is renamed without filling the page again, so the panel has to read the name
        // when it opens.
        projet->SetNomProjet(nom);
        const QString titre = "Supprimer " + EntreGuillemets(nom);
        Dans<TImageBouton>(page.get(), "imgSuppr" + TNavigateurProjets::NomPartie(QString(), projet->NumProjet()))->click();
        QCoreApplication::processEvents();
        auto* panneau = Panneau<QWidget>(b, page.get(), "lySupprimerProjet");
        auto* lb = Panneau<QLabel>(b, page.get(), "lbSupprimerProjetTitre");
        ASSERT_TRUE(panneau && lb && lb->isVisible());
        EXPECT_TRUE(lb->text().endsWith(fin)) << lb->text().toStdString();
        // The tool tip is required only when the label does not carry the whole title; a short
        // name needs none.
        if (lb->text() != titre) {
            EXPECT_EQ(lb->toolTip(), titre);
        }
        // QRect's right is the last column inside, hence the + 1 when it is compared with the edge
        // given by a width.
        EXPECT_LE(lb->mapTo(panneau, QPoint(lb->width(), 0)).x(), panneau->contentsRect().right() + 1);
        // The label is as tall as the lines it shows, and a long name fills the three it may take.
        const QRect texte =
            lb->fontMetrics().boundingRect(QRect(0, 0, lb->contentsRect().width(), 1 << 20), Qt::TextWordWrap, lb->text());
        EXPECT_LE(texte.height(), lb->contentsRect().height());
        if (nom != QStringLiteral("Exemple - Groupe scolaire des Tilleuls")) {
            EXPECT_EQ(LignesDuTitre(lb), 3);
        }
        misfits(panneau);
        ouvrir->FermeMenuDossiers();
    }
    projet->SetNomProjet("Projet");

    selectionne("Projet");
    Dans<TImageBouton>(page.get(), "imgDeplacer")->click();
    QCoreApplication::processEvents();
    auto* liste = Panneau<QScrollArea>(b, page.get(), "vsbDossiers");
    ASSERT_NE(liste, nullptr);
    // A sideways scroll bar would take its height from the bottom of the list, just where the
    // second row is.
    EXPECT_FALSE(liste->horizontalScrollBar()->isVisible());
    QStringList noms;
    for (int i = 0; i < 2; ++i) {
        auto* rang = Panneau<QLabel>(b, page.get(), QStringLiteral("lbDossier0%1").arg(i));
        ASSERT_NE(rang, nullptr);
        const QRect r(rang->mapTo(liste->viewport(), QPoint(0, 0)), rang->size());
        // The row's rectangle is measured in the viewport, so a row partly hidden by the edge of
        // the list fails here.
        EXPECT_TRUE(liste->viewport()->rect().contains(r)) << i << ": the row shows whole";
        // A label that cuts its text keeps the whole of it in this property. Without the property,
        // what is shown is taken as the whole name.
        noms << (rang->property(ProprieteTexteComplet).isValid() ? rang->property(ProprieteTexteComplet).toString()
                                                                   : rang->text());
        if (rang->text() != noms.last()) {
            EXPECT_EQ(rang->toolTip(), noms.last());
        }
    }
    // The two folders come in the order they were created, each with its full name, the long one
    // included.
    EXPECT_EQ(noms, QStringList({longNom, "Dossier B"}));
    misfits(Panneau<QWidget>(b, page.get(), "lyMenu"));
}

// ---------------------------------------------------------------------------------------------
// File dialogs share the folder of the last file chosen

// Replaces the file dialog for the life of the object: each dialog's starting folder is recorded,
// and the answers are given in order ("" cancels).
struct ChoixEnregistres
{
    QStringList reponses;
    QStringList dossiersProposes;
    explicit ChoixEnregistres(QStringList r) : reponses(std::move(r))
    {
        // The function holds this object's address, so the object has to stay where it was built.
        // It records where the dialog would open before giving the answer, and once the answers
        // run out it gives an empty one, which cancels.
        RemplaceChoixFichier([this](QFileDialog& d) {
            dossiersProposes << QDir(d.directory()).absolutePath();
            return reponses.isEmpty() ? QString() : reponses.takeFirst();
        });
    }
    // Removes the function, which would otherwise be called after the object it points to is gone.
    ~ChoixEnregistres() { RemplaceChoixFichier(nullptr); }
};

TEST(DossierDialogues, TheFolderOfAFileChosenOnOnePageIsWhereTheOtherPageDialogOpens)
{
    Banc b;
    QDir racine(b.home.Path());
    ASSERT_TRUE(racine.mkpath("projets") && racine.mkpath("images"));
    const QString dossierProjets = racine.absoluteFilePath("projets");
    const QString dossierImages = racine.absoluteFilePath("images");
    const QString projet = dossierProjets + "/importe.qm3d";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), projet));
    const QString image = dossierImages + "/visuel.png";
    QImage petite(8, 6, QImage::Format_RGB32);
    petite.fill(Qt::red);
    ASSERT_TRUE(petite.save(image));
    // A known start for the first dialog; from here on only the pages change it.
    b.routeur.dossierDialogues = racine.absolutePath();

    // Import from "projets", cancel a picture, take a picture from "images", then import again.
    ChoixEnregistres choix({projet, QString(), image, QString()});
    auto ouvrir = b.Page(3);
    ouvrir->InitForm();
    Dans<TImageBouton>(ouvrir.get(), "imgImport")->click();
    ASSERT_EQ(b.session.ListeProjets().Count(), 1) << "the chosen project is imported";

    // A second project, made current, whose picture is still empty: this is what tells the
    // cancelled click from the successful one.
    b.Projet();
    auto projetPage = b.Page(2);
    projetPage->InitForm();
    auto* importerVisuel = Dans<QPushButton>(projetPage.get(), "lyBoutonImporter");
    importerVisuel->click();
    EXPECT_TRUE(ProjetCourant->Visuel().isEmpty());
    importerVisuel->click();
    EXPECT_FALSE(ProjetCourant->Visuel().isEmpty()) << "the chosen picture is loaded";

    Dans<TImageBouton>(ouvrir.get(), "imgImport")->click();

    // The folder each dialog should open in: the start, then "projets" after the import, "projets"
    // again because the picture was cancelled, and "images" after the picture was taken, this last
    // one on the browser page.
    const QStringList attendus{racine.absolutePath(), dossierProjets, dossierProjets, dossierImages};
    EXPECT_EQ(choix.dossiersProposes.join(" | ").toStdString(), attendus.join(" | ").toStdString())
        << "a cancelled dialog leaves the folder as it was";
    EXPECT_EQ(b.routeur.dossierDialogues, dossierImages);
}

} // namespace

// A default temperature is stored in whole °C: left, its field shows what is stored (150 °F is kept
// as 66 °C, 151 °F), and a refused text stays as typed.
TEST(PageProjet, ALeftTemperatureFieldShowsTheStoredValue)
{
    struct Cas
    {
        int unite; // 1 °C, 2 °F
        const char* tape;
        const char* montre; // after leaving the field
        int stocke;         // °C
    };
    // 150 °F is 65.6 °C, stored as 66, which is 150.8 °F and shows as 151. 101 °F is 38.3 °C,
    // stored as 38, which is 100.4 °F and shows as 100. "28.5" and "abc" are refused, so the text
    // stays and the project keeps its 19 °C.
    const Cas cas[] = {{2, "150", "151", 66}, {2, "151", "151", 66}, {2, "101", "100", 38},
                       {2, "-58", "-58", -50}, {1, "21", "21", 21},  {2, "28.5", "28.5", 19},
                       {2, "abc", "abc", 19}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        Banc b;
        b.session.SetUniteTemperature(c.unite);
        TProjet* p = b.Projet();
        auto page = b.Page(2);
        page->InitForm();
        Tape(page.get(), "edTempInterieureHiver", c.tape);
        auto* e = Dans<NumberEdit>(page.get(), "edTempInterieureHiver");
        // Return ends the editing as leaving the field does. Before it, the field holds the text
        // exactly as typed.
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.montre));
        EXPECT_EQ(p->TemperateureInterieureHiver_Native(), c.stocke);
        // Another field typed in afterwards keeps the temperature.
        Tape(page.get(), "edNomProjet", "Suite");
        // The field may show a refused text at this point, so writing in another field must not
        // read it back.
        EXPECT_EQ(p->TemperateureInterieureHiver_Native(), c.stocke);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.montre));
    }
}

// A long project name is cut on its card after a word, and the mouse over the name finds it, so that
// its tool tip gives the whole name.
// A folder of many projects: the cards made are the box's and one screen more, the first projects in
// the session's order; scrolling down makes the next ones, down to the last project, each in its
// place in the grid.
TEST(PageNavigateur, AFoldersCardsAreMadeAsTheyComeIntoView)
{
    Banc b;
    constexpr int kProjets = 400;
    QList<TProjet*> projets;
    // None of these projects is saved: a card is made for a project of the session whether or not
    // it has a file.
    for (int i = 0; i < kProjets; ++i) {
        auto* p = new TProjet(&b.session);
        b.session.ListeProjets().Add(p);
        p->SetNomProjet(QStringLiteral("Projet %1").arg(i));
        p->SetDossierParent(0);
        projets.append(p);
    }
    auto page = b.Page(3);
    page->resize(1280, 800);
    page->show();
    page->ArborescenceChargee();
    page->InitForm();
    QCoreApplication::processEvents();
    auto* boite = Dans<QScrollArea>(page.get(), "VertScrollBox");
    ASSERT_NE(boite, nullptr);
    auto carte = [&](int i) -> QWidget* {
        if (i >= kProjets)
            return nullptr;
        return page->findChild<QWidget*>("card" + TNavigateurProjets::NomPartie(QString(), projets[i]->NumProjet()));
    };
    // Counts from the first project up to the first one without a card. Cards are made in the
    // session's order, so this is the number made; a gap would stop the count and fail the test.
    auto faites = [&] {
        int n = 0;
        while (n < kProjets && carte(n))
            ++n;
        return n;
    };
    // A card takes 183 x 205 pixels with its spacing, the same steps as in the positions checked
    // below. One row is added for the row cut by the bottom edge.
    const int colonnes = boite->viewport()->width() / 183;
    const int rangees = boite->viewport()->height() / 205 + 1;
    ASSERT_GT(colonnes, 1);
    const int debut = faites();
    // The + 1 stands for the new-project card, which takes a place in the grid but is not counted
    // by faites.
    EXPECT_GE(debut + 1, colonnes * rangees) << "the box is full";
    EXPECT_LT(debut, kProjets / 2) << "not every card at once";

    QScrollBar* barre = boite->verticalScrollBar();
    // Each pass scrolls to the present end, which lets the next cards be made and so moves the end
    // further. The count of passes is bounded, so a list that stops growing fails the assertion
    // instead of looping for ever.
    for (int tour = 0; tour < kProjets && faites() < kProjets; ++tour) {
        barre->setValue(barre->maximum());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(faites(), kProjets);
    // The new-project card first, then the projects row by row.
    for (int i : {0, colonnes - 1, colonnes, kProjets - 1}) {
        // Place 0 belongs to the new-project card. With 6 columns, project 5 has place 6, that is
        // column 0 of row 1, so it stands at 0, 205. The chosen indexes cover the end of the first
        // row and the start of the second.
        const int place = i + 1;
        EXPECT_EQ(carte(i)->pos(), QPoint(place % colonnes * 183, place / colonnes * 205)) << i;
    }
}

// Many folders: the move list makes the rows its box shows and one box more, then the next ones as
// it is scrolled, down to the last destination, each with its destination's name in order.
TEST(PageNavigateur, TheMoveListsRowsAreMadeAsTheyComeIntoView)
{
    Banc b;
    auto page = b.Page(3);
    page->setParent(&b.routeur.fenetre);
    page->show();
    b.routeur.fenetre.resize(1280, 800);
    b.routeur.fenetre.show();
    auto* ouvrir = dynamic_cast<TfrmOuvrir*>(page.get());
    ASSERT_NE(ouvrir, nullptr);
    page->InitForm();
    FolderNode* racine = ouvrir->Navigateur().Arbre().Item(0);
    for (int i = 0; i < 300; ++i)
        ouvrir->Navigateur().CreeDossier(QStringLiteral("Dossier %1").arg(i), TagDossier, racine);
    // The folders were made through the navigator and not through the page, so the page is filled
    // again before its tree is searched.
    page->InitForm();
    auto* tree = Dans<QTreeView>(page.get(), "treeProjets");
    const QModelIndexList choisi = RangsDuTexte(tree, "Dossier 0");
    // One match only: the text is compared whole, so "Dossier 0" does not also find "Dossier 10".
    ASSERT_EQ(choisi.size(), 1);
    tree->setCurrentIndex(choisi.first());
    // The expected names come from the navigator's own list of destinations for the selected
    // folder, so the test checks which rows are made and in what order, not which folders qualify.
    QStringList attendus;
    for (const TDossiers& d : ouvrir->Navigateur().DestinationsDeplacement(ouvrir->Navigateur().NodeEnCours()))
        attendus << d.Nom;
    ASSERT_EQ(attendus.size(), 300);

    Dans<TImageBouton>(page.get(), "imgDeplacer")->click();
    QCoreApplication::processEvents();
    auto* liste = Panneau<QScrollArea>(b, page.get(), "vsbDossiers");
    ASSERT_NE(liste, nullptr);
    // The menu lives in the window's layer of panels.
    auto rang = [&](int i) {
        // At least two digits, filled with zeros: row 7 is "lbDossier07" and row 123 is
        // "lbDossier123".
        return liste->findChild<QLabel*>(QStringLiteral("lbDossier%1").arg(i, 2, 10, QLatin1Char('0')));
    };
    auto faits = [&] {
        int n = 0;
        while (n < attendus.size() && rang(n))
            ++n;
        return n;
    };
    const int debut = faits();
    // A row is 27 pixels high, so the quotient is the number of rows that fit whole in the box.
    EXPECT_GE(debut, liste->viewport()->height() / 27) << "the list's box is full";
    EXPECT_LT(debut, attendus.size() / 2) << "not every row at once";
    QScrollBar* barre = liste->verticalScrollBar();
    for (int tour = 0; tour < attendus.size() && faits() < attendus.size(); ++tour) {
        barre->setValue(barre->maximum());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(faits(), attendus.size());
    // Row debut is the first one that was missing when the menu opened, so this checks the join
    // between the first batch and the rows made by scrolling, as well as both ends.
    for (int i : {0, debut, static_cast<int>(attendus.size()) - 1}) {
        QLabel* lb = rang(i);
        const QString nom = lb->property(ProprieteTexteComplet).isValid() ? lb->property(ProprieteTexteComplet).toString()
                                                                           : lb->text();
        EXPECT_EQ(nom, attendus.at(i)) << i;
    }
}

TEST(PageNavigateur, AProjectsLongNameIsCutOnItsCardAndShownWholeInItsTip)
{
    Banc b;
    // Long enough to be cut on a card, while the tool tip must give it back unchanged.
    const QString nom = QStringLiteral("Exemple - Groupe scolaire des Tilleuls, extension 2027");
    auto* p = new TProjet(&b.session);
    b.session.ListeProjets().Add(p);
    p->SetNomProjet(nom);
    p->SetDossierParent(0);
    ASSERT_TRUE(b.module.SaveXmlProjet(p));
    auto page = b.Page(3);
    page->show();
    page->ArborescenceChargee();
    page->InitForm();
    QCoreApplication::processEvents();
    auto* lb = Dans<QLabel>(page.get(), "lbNomProjet" + TNavigateurProjets::NomPartie(QString(), p->NumProjet()));
    ASSERT_NE(lb, nullptr);
    ASSERT_TRUE(lb->isVisible());
    // The shown text must end with the single ellipsis character, not with three points.
    EXPECT_TRUE(lb->text().endsWith(QChar(0x2026))) << lb->text().toStdString();
    EXPECT_EQ(lb->toolTip(), nom);
    // childAt returns the innermost widget at that point. If anything lay over the label, the
    // mouse would not reach it and the tool tip holding the whole name would never open.
    EXPECT_EQ(page->childAt(lb->mapTo(page.get(), lb->rect().center())), lb) << "the mouse finds the name";
    for (const TMalAjuste& m : ControlesMalAjustes(page.get()))
        ADD_FAILURE() << m.Ligne(3).toStdString();
}

// The pieces every page shares: registration, the entry fade, image buttons, the message dialogs
// and the layer of modal panels.
#include "common/RouteurEssai.h"
#include "shell/ControlesPage.h"
#include "shell/TPageProvisoire.h"
#include "shell/Dialogues.h"

#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QMainWindow>
#include <QPointer>
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "shell/TablePages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace
{

// The smallest concrete page: nothing to initialise, and a fade length in milliseconds chosen by
// the test, where 0 means no fade.
class TfrmEssai : public TPageBase
{
public:
    explicit TfrmEssai(int duree = 300) : TPageBase(QStringLiteral("frmEssai")), FDuree(duree) {}
    void InitForm() override {}
    int DureeFonduEntree() const override { return FDuree; }

private:
    int FDuree;
};

// Waits, processing events, until `cond` holds or `ms` pass.
template <typename F>
bool Attend(F cond, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    // qWait runs the event loop, which timers and animations need to advance; a plain sleep would
    // freeze the very state being waited for.
    while (!cond() && t.elapsed() < ms)
        QTest::qWait(10);
    // Judged once more after the loop, so a condition met during the last wait still counts.
    return cond();
}

TEST(PageRegistry, EveryPageNumberHasAFormOfItsName)
{
    const auto& pages = RegistrePages::Pages();
    // Has to run before the test that registers page 901 twice, since that one leaves a conflict
    // in this same list; gtest keeps the order of definition unless told to shuffle.
    EXPECT_TRUE(RegistrePages::Conflits().isEmpty()) << RegistrePages::Conflits().join(", ").toStdString();
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero == 0)
            continue; // the loading page is the shell's own
        auto it = pages.find(d.numero);
        ASSERT_NE(it, pages.end()) << d.numero;
        // The factory hands over a raw pointer that the caller owns, so each page is deleted at
        // the end of its turn.
        std::unique_ptr<TPageBase> page(it->second.fabrique());
        ASSERT_NE(page, nullptr) << d.numero;
        EXPECT_EQ(page->objectName(), QString::fromLatin1(d.forme)) << d.numero;
        ASSERT_NE(page->lyParent(), nullptr);
        EXPECT_EQ(page->lyParent()->objectName(), "lyParent");
        EXPECT_EQ(page->lyParent()->parent(), page.get());
    }
    // These numbers are gaps in the table: the lookup answers null for them, as for a negative
    // number, so a caller must test the result.
    for (int sansPage : {4, 5, 15, 17, 18, 20, -1})
        EXPECT_EQ(DescriptionPage(sansPage), nullptr) << sansPage;
}

TEST(PageRegistry, APlaceholderNamesItselfAndOffersTheWayBack)
{
    // Pages reach the router through the global RouteurCourant. A recording one takes its place
    // here, and the former one is put back at the end because this one dies with the test.
    RouteurEssai routeur;
    IRouteur* avant = RouteurCourant;
    RouteurCourant = &routeur;
    TPageProvisoire page(13);
    EXPECT_EQ(page.objectName(), "frmGestionBatiment");
    auto* titre = page.lyParent()->findChild<QLabel*>("lbTitrePage");
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->text(), QString::fromUtf8("Gestion du bâtiment"));
    auto* retour = page.lyParent()->findChild<TImageBouton*>("imgRetour");
    ASSERT_NE(retour, nullptr);
    // click() emits its signal before returning, so the router's count can be read on the next
    // line.
    retour->click();
    EXPECT_EQ(routeur.retours, 1);

    // The home page's placeholder reaches every other page.
    TPageProvisoire accueil(1);
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero <= 1)
            continue;
        // The number is padded to two digits: page 7 is looked up as btPage07, page 13 as
        // btPage13.
        auto* bt = accueil.lyParent()->findChild<QAbstractButton*>(QStringLiteral("btPage%1").arg(d.numero, 2, 10, QLatin1Char('0')));
        ASSERT_NE(bt, nullptr) << d.numero;
        bt->click();
        // Only the latest request is compared, so each button answers for its own page.
        EXPECT_EQ(routeur.pages.back(), d.numero);
    }
    RouteurCourant = avant;
}

TEST(PageRegistry, ARealPageReplacesThePlaceholderAndTwoRealPagesConflict)
{
    // Numbers far from the page table, so the program's own registrations stay untouched.
    auto fabrique = [] { return static_cast<TPageBase*>(new TfrmEssai()); };
    // Only the class names are compared here, so one factory serves every registration. The last
    // argument, true, marks a placeholder.
    EXPECT_TRUE(EnregistrePage(901, "TProvisoire901", fabrique, true));
    // Taking over from a placeholder succeeds and is no conflict.
    EXPECT_TRUE(EnregistrePage(901, "TVraie901", fabrique));
    EXPECT_EQ(RegistrePages::Pages().at(901).classe, "TVraie901");
    EXPECT_FALSE(RegistrePages::Pages().at(901).provisoire);
    // A placeholder registered after the real page does not take its place (static order is free).
    EXPECT_TRUE(EnregistrePage(901, "TProvisoireTardif", fabrique, true));
    EXPECT_EQ(RegistrePages::Pages().at(901).classe, "TVraie901");

    // Counted just before the refused registration, so the check holds whatever conflicts were
    // recorded earlier.
    const int avant = static_cast<int>(RegistrePages::Conflits().size());
    // Between two real pages the first one registered stays. The second gets false, and the
    // recorded conflict names both classes so that each can be found.
    EXPECT_FALSE(EnregistrePage(901, "TAutre901", fabrique));
    ASSERT_EQ(RegistrePages::Conflits().size(), avant + 1);
    EXPECT_TRUE(RegistrePages::Conflits().last().contains("TVraie901"));
    EXPECT_TRUE(RegistrePages::Conflits().last().contains("TAutre901"));
    EXPECT_EQ(RegistrePages::Pages().at(901).classe, "TVraie901");
}

TEST(ControlesPage, NamesOfControlsBuiltInCodeAndTheirTag)
{
    const struct
    {
        // The counter is padded to at least two digits and never cut: 7 gives card07, 123 gives
        // card123.
        int compteur;
        const char* nom;
    } cas[] = {{0, "card00"}, {7, "card07"}, {10, "card10"}, {123, "card123"}};
    for (const auto& c : cas)
        EXPECT_EQ(NomControle("card", c.compteur), QString::fromLatin1(c.nom)) << c.compteur;

    QWidget conteneur;
    auto* sous = new QWidget(&conteneur);
    for (int i = 0; i < 12; ++i) {
        auto* l = new QLabel(sous);
        // The new label is already among the children of its parent, hence the minus one: the
        // names run from lbCarte00 to lbCarte11 and the tags from 100 to 111.
        l->setObjectName(NomControle("lbCarte", sous->children().size() - 1));
        SetTag(l, 100 + i);
    }
    // The labels are grandchildren of the container, so the search has to go down through the
    // levels.
    QLabel* dixieme = TrouveControle<QLabel>(&conteneur, "lbCarte", 10);
    ASSERT_NE(dixieme, nullptr);
    EXPECT_EQ(Tag(dixieme), 110);
    EXPECT_EQ(TrouveControle<QLabel>(&conteneur, "lbCarte", 12), nullptr);
    // A widget without a tag and a null pointer both read as 0, so a tag of 0 cannot be told from
    // no tag.
    EXPECT_EQ(Tag(&conteneur), 0);
    EXPECT_EQ(Tag(nullptr), 0);
}

TEST(PageBase, EntryFadeRisesToOpaqueThenLeavesNoEffect)
{
    TfrmEssai page(120);
    page.resize(200, 100);
    page.show();
    page.FonduEntree();
    auto* effet = qobject_cast<QGraphicsOpacityEffect*>(page.lyParent()->graphicsEffect());
    ASSERT_NE(effet, nullptr);
    // Read before the event loop has run again, when the fade has barely begun.
    EXPECT_LT(effet->opacity(), 0.5);
    // The end of the fade takes the effect off the page, and Qt deletes an effect it removes, so
    // effet must not be used after this line.
    EXPECT_TRUE(Attend([&] { return page.lyParent()->graphicsEffect() == nullptr; }));

    // Shown again while fading: one effect, no crash, and it still ends.
    page.FonduEntree();
    page.FonduEntree();
    EXPECT_TRUE(Attend([&] { return page.lyParent()->graphicsEffect() == nullptr; }));

    // With a duration of 0 no effect is installed, not even for a moment.
    TfrmEssai sansFondu(0);
    sansFondu.FonduEntree();
    EXPECT_EQ(sansFondu.lyParent()->graphicsEffect(), nullptr);
}

TEST(ImageBouton, HoverRaisesTheOpacityAndLeavingLowersIt)
{
    QWidget fenetre;
    auto* bt = new TImageBouton(QStringLiteral("imgHome"), TPictogramme::Accueil, 32, &fenetre);
    bt->SetElargissement(1.2);
    fenetre.resize(100, 100);
    fenetre.show();
    EXPECT_DOUBLE_EQ(bt->OpaciteRepos(), 0.7);
    EXPECT_EQ(bt->Survol(), 0.0);
    // The hint must leave room for the enlarged picture: 32 × 1.2 = 38.4, rounded to 38 pixels.
    EXPECT_GE(bt->sizeHint().width(), qRound(32 * 1.2));

    // The enter and leave events are sent by hand, so the result does not hang on where the real
    // mouse pointer is. Survol moves gradually between 0 and 1, hence the waits.
    QEnterEvent entre(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(bt, &entre);
    EXPECT_TRUE(Attend([&] { return bt->Survol() >= 1.0; }, 1000));
    QEvent sort(QEvent::Leave);
    QApplication::sendEvent(bt, &sort);
    EXPECT_TRUE(Attend([&] { return bt->Survol() <= 0.0; }, 1000));

    QSignalSpy clics(bt, &TImageBouton::clicked);
    QTest::mouseClick(bt, Qt::LeftButton);
    EXPECT_EQ(clics.count(), 1);
    // Qt gives no clicks to a disabled widget, so the count must stay at 1.
    bt->setEnabled(false);
    QTest::mouseClick(bt, Qt::LeftButton);
    EXPECT_EQ(clics.count(), 1);
}

TEST(Dialogues, ConfirmationsDefaultToNoAndTheReplacementRecordsEachRequest)
{
    // While it lives, this object answers in place of the real boxes: first the queued answers in
    // order, then the default given here.
    DialoguesEnregistres dlg(mbNo);
    dlg.Repond({mbYes, mbCancel});
    EXPECT_TRUE(DemandeOuiNon(QStringLiteral("Supprimer ?")));
    EXPECT_EQ(DemandeOuiNonAnnuler(QStringLiteral("Quitter ?")), mbCancel);
    EXPECT_FALSE(DemandeOuiNon(QStringLiteral("Encore ?"))); // no answer queued: the default, No
    AfficheErreur(QStringLiteral("Erreur"), QStringLiteral("fichier.csv"));

    const auto& d = dlg.Demandes();
    // An ASSERT, because the loop below reads four entries by index.
    ASSERT_EQ(d.size(), 4);
    struct Attendu
    {
        TTypeMessage type;
        TBoutonsMessage boutons;
        TBoutonMessage defaut;
        const char* texte;
    };
    // Each confirmation must have No as its default button, so that pressing Return by habit
    // confirms nothing.
    const Attendu attendus[] = {
        {TTypeMessage::Confirmation, mbYes | mbNo, mbNo, "Supprimer ?"},
        {TTypeMessage::Confirmation, mbYes | mbNo | mbCancel, mbNo, "Quitter ?"},
        {TTypeMessage::Confirmation, mbYes | mbNo, mbNo, "Encore ?"},
        {TTypeMessage::Erreur, mbOK, mbOK, "Erreur"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d[i].type, attendus[i].type) << i;
        EXPECT_EQ(d[i].boutons, attendus[i].boutons) << i;
        EXPECT_EQ(d[i].defaut, attendus[i].defaut) << i;
        EXPECT_EQ(d[i].texte, QString::fromUtf8(attendus[i].texte)) << i;
    }
    EXPECT_EQ(d[3].details, "fichier.csv");
}

TEST(Dialogues, AnAnswerTheDialogDoesNotOfferIsNeverGiven)
{
    // The default answer is Yes this time. The OK box falls back to its own button, while the
    // question, which does offer Yes, receives it.
    DialoguesEnregistres dlg(mbYes);
    // An OK box cannot answer Yes.
    EXPECT_EQ(MessageDlg({TTypeMessage::Information, mbOK, mbOK, QStringLiteral("Info"), {}}), mbOK);
    EXPECT_TRUE(DemandeOuiNon(QStringLiteral("Oui ?")));
}

// A question asked while no window is active (the update check at start-up) stands centred over the
// main window, not in the middle of the screen.
TEST(Dialogues, AQuestionWithNoActiveWindowStandsOverTheMainWindow)
{
    QMainWindow fenetre;
    // Small and near the screen's corner, so that the window's centre and the screen's lie far
    // apart: on a 1920 by 1080 screen, about (170, 120) against (960, 540). Otherwise the final
    // check could not tell the two placements apart.
    fenetre.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().topLeft().x() + 20,
                        QGuiApplication::primaryScreen()->availableGeometry().topLeft().y() + 20, 300, 200);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    ASSERT_NE(fenetre.frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    QPoint centre;
    QWidget* parent = nullptr;
    // The question blocks in its own event loop. This timer, queued beforehand, fires inside that
    // loop, measures the box and closes it, which lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        centre = box->frameGeometry().center();
        parent = box->parentWidget();
        box->close();
    });
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    DemandeOuiNonAnnuler(QStringLiteral("Installer la nouvelle version ?"));
    // Also fails if no box was seen, since parent then stays null.
    EXPECT_EQ(parent, &fenetre);
    EXPECT_LE((centre - fenetre.frameGeometry().center()).manhattanLength(), 4)
        << centre.x() << "," << centre.y();
}

TEST(Dialogues, AWarningThatDoesNotWaitIsRecordedAndShowsWithoutBlocking)
{
    {
        // The inner block ends the recorder's life, so the same call made after it opens a real
        // box.
        DialoguesEnregistres dlg(mbNo);
        AfficheAvertissementSansAttendre(QStringLiteral("Refus"));
        ASSERT_EQ(dlg.Demandes().size(), 1);
        EXPECT_EQ(dlg.Demandes()[0].type, TTypeMessage::Avertissement);
        EXPECT_EQ(dlg.Demandes()[0].texte, "Refus");
    }
    // Real box: the call returns at once with the box shown, and closing it deletes it.
    AfficheAvertissementSansAttendre(QStringLiteral("Refus"));
    QMessageBox* box = nullptr;
    // The call gives back no pointer, so the box is found by its object name among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "dlgAvertissement" && w->isVisible())
            box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Refus");
    // A QPointer turns null when its object is destroyed, whereas box itself would dangle.
    QPointer<QMessageBox> garde(box);
    box->close();
    // Closing only schedules the deletion, and no event loop is running here to carry it out, so
    // the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garde.isNull());
}

TEST(HoteModal, PanelOverTheOverlayClosesByAClickOutsideOrEscape)
{
    QWidget fenetre;
    fenetre.resize(800, 600);
    // The host belongs to the window. The panel has no parent until OverlayShow places it in the
    // host, which then owns it.
    auto* hote = new THoteModal(&fenetre);
    auto* panneau = new QLabel(QStringLiteral("Supprimer ?"));
    panneau->setFixedSize(200, 100);
    fenetre.show();
    QSignalSpy fermetures(hote, &THoteModal::Fermeture);

    hote->OverlayShow(panneau);
    EXPECT_TRUE(hote->isVisible());
    EXPECT_EQ(hote->geometry(), fenetre.rect());
    EXPECT_EQ(panneau->parentWidget(), hote);
    // QRect works in whole pixels: the 200 by 100 panel sits at (300, 250), and both centres come
    // to (399, 299).
    EXPECT_EQ(panneau->geometry().center(), QRect(0, 0, 800, 600).center());
    EXPECT_TRUE(Attend([&] { return hote->OpaciteVoile() >= 0.59; }, 1000));

    // A click on the panel keeps it; a click outside closes.
    QTest::mouseClick(panneau, Qt::LeftButton);
    EXPECT_TRUE(hote->isVisible());
    QTest::mouseClick(hote, Qt::LeftButton, {}, QPoint(5, 5));
    // Closing takes effect at once, with no fade to wait for.
    EXPECT_FALSE(hote->isVisible());
    EXPECT_FALSE(panneau->isVisible());
    EXPECT_EQ(fermetures.count(), 1);

    // The window grows: the panel stays centred.
    hote->OverlayShow(panneau);
    fenetre.resize(1000, 700);
    QApplication::processEvents();
    // The host follows the window's new size, and the panel's centre moves from (399, 299) to
    // (499, 349).
    EXPECT_EQ(hote->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(panneau->geometry().center(), QRect(0, 0, 1000, 700).center());
    QTest::keyClick(hote, Qt::Key_Escape);
    EXPECT_FALSE(hote->isVisible());
    EXPECT_EQ(fermetures.count(), 2);
}

// A panel that only informs lets the click that closes it go on to what it landed on; any other
// panel keeps it, and each showing starts without the pass.
TEST(HoteModal, AClickOutsideAnInformingPanelClosesItAndReachesWhatLiesUnder)
{
    QWidget fenetre;
    fenetre.resize(800, 600);
    // The button is created before the host, so the host is stacked above it. Its rectangle holds
    // the point (30, 20), which lies well outside the centred panel.
    auto* bouton = new QPushButton(QStringLiteral("Aide"), &fenetre);
    bouton->setGeometry(10, 10, 80, 30);
    auto* hote = new THoteModal(&fenetre);
    auto* panneau = new QLabel(QStringLiteral("Registre"));
    panneau->setFixedSize(200, 100);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    QSignalSpy clics(bouton, &QPushButton::clicked);
    struct Cas
    {
        const char* quoi;
        bool traversant;
        int clics;
    };
    for (const Cas& c : {Cas{"a panel that asks", false, 0}, Cas{"a panel that informs", true, 1}}) {
        SCOPED_TRACE(c.quoi);
        clics.clear();
        hote->OverlayShow(panneau);
        // Set after OverlayShow, because each showing resets it to false; set earlier, it would be
        // lost.
        hote->SetClicTraversant(c.traversant);
        // Through the window: the layer lies over the button.
        QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, QPoint(30, 20));
        EXPECT_FALSE(hote->isVisible());
        EXPECT_EQ(clics.count(), c.clics);
        // A press passed on without its release would leave the button looking held down.
        EXPECT_FALSE(bouton->isDown());
    }
    // A click on the informing panel itself keeps it; the next showing does not pass clicks on.
    hote->OverlayShow(panneau);
    hote->SetClicTraversant(true);
    // The host fills the window from its origin, so the panel's geometry within the host is also
    // its position in the window.
    QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, panneau->geometry().center());
    EXPECT_TRUE(hote->isVisible());
    // Shown again without being closed first and without asking for the pass: the value set for
    // the previous showing must not survive.
    hote->OverlayShow(panneau);
    clics.clear();
    QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_FALSE(hote->isVisible());
    EXPECT_EQ(clics.count(), 0);
    // Pressed outside and let go over the panel: closed, and nothing under the panel is clicked.
    hote->OverlayShow(panneau);
    hote->SetClicTraversant(true);
    // The button now lies right under the panel, so a release passed on by mistake would land on
    // it.
    bouton->setGeometry(panneau->geometry());
    QTest::mousePress(fenetre.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(fenetre.windowHandle(), Qt::LeftButton, {}, panneau->geometry().center());
    EXPECT_FALSE(hote->isVisible());
    EXPECT_EQ(clics.count(), 0);
}

TEST(HoteModal, MenuWithoutOverlayAndOnePanelAtATime)
{
    QWidget fenetre;
    fenetre.resize(800, 600);
    auto* hote = new THoteModal(&fenetre);
    auto* menu = new QLabel(QStringLiteral("Actions..."));
    menu->setFixedSize(150, 120);
    auto* panneau = new QLabel(QStringLiteral("Renommer"));
    panneau->setFixedSize(200, 100);
    fenetre.show();

    // The menu is 150 wide, so from x = 790 it would stick out of the 800-pixel window. It is
    // moved left to 650, making its last pixel 799, while y = 20 fits and is kept.
    hote->MontreSansVoile(menu, QPoint(790, 20));
    EXPECT_EQ(hote->OpaciteVoile(), 0.0);
    // The veil fades in gradually, so one wrongly started would still read 0 at first; the second
    // reading, after a wait, would catch it.
    QTest::qWait(50);
    EXPECT_EQ(hote->OpaciteVoile(), 0.0);
    // Kept inside the window.
    EXPECT_EQ(menu->geometry().right(), 799);
    EXPECT_EQ(menu->y(), 20);

    // Showing a second panel hides the first by itself, with no call to Ferme in between.
    hote->OverlayShow(panneau);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_EQ(hote->PanneauCourant(), panneau);
    hote->Ferme();
    EXPECT_EQ(hote->PanneauCourant(), nullptr);
}

} // namespace

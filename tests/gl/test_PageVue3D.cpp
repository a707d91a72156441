#include "airflow/JetFixture.h"
#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "platform/GraphicsProbe.h"
#include "platform/SceneView.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "translation/TTranslation.h"
#include "vue3d/TfrmVue3D.h"

#include "common/RouteurEssai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The main window as the page sees it: records what the page asks, the 3D page being shown.
struct RouteurTest : RouteurEssai
{
    int PageEnCours() const override { return 10; }
};

// A project with two rooms: an office with a four-way diffuser and a wall grille, and a second room.
struct ProjetTest
{
    TBaseTech base;
    TProjet projet{nullptr};
    TLocal* bureau = nullptr;
    TLocal* autre = nullptr;

    static TLocal* Piece(TBatiment* b, double L, double W, double H)
    {
        auto* local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur(L);
        local->SetLargeur(W);
        local->SetHauteur(H);
        local->SetTemperatureInterieureEte(25);
        local->SetTemperatureSoufflageEte(17);
        local->SetTemperatureInterieureHiver(20);
        local->SetTemperatureSoufflageHiver(30);
        return local;
    }
    static TUnite* Terminal(TLocal* local, int forme, TMyPoint3D c, TNormale3D n)
    {
        auto* t = new TUnite(local);
        local->ListeUnites().Add(t);
        t->SetIdFam(1);
        t->SetFormeJetDAir(forme);
        t->Hypotheses().psens_air = 1;
        t->Hypotheses().pDebit = 300;
        t->Hypotheses().pVT = 0.25;
        t->SetCentre(c);
        t->SetNormale3D(n);
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->LExt_mm = 600;
        ligne->HExt_mm = 600;
        ligne->indicateurs->calculok = true;
        t->SetTerminalLigne(std::move(ligne));
        return t;
    }
    ProjetTest()
    {
        projet.SetConfortGauche(0.5);
        projet.SetConfortDroite(0.5);
        projet.SetConfortAvant(0.5);
        projet.SetConfortArriere(0.5);
        projet.SetConfortHauteur(1.8);
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        bureau = Piece(b, 6, 4, 2.7);
        Terminal(bureau, 2, {-1.5, 0, 1.35}, {0, 0, -1});
        Terminal(bureau, 1, {3, 1, 0.8}, {-1, 0, 0});
        autre = Piece(b, 10, 8, 3);
        Terminal(autre, 2, {0, 0, 1.5}, {0, 0, -1});
    }
};

class PageVue3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ancienRouteur = RouteurCourant;
        RouteurCourant = &routeur;
        routeur.fond.resize(1280, 800);
        ancienProjet = ProjetCourant;
        ancienLocal = LocalCourant;
        ancienGraphique = GraphiqueCourant;
        ProjetCourant = &donnees.projet;
        LocalCourant = donnees.bureau;
        GraphiqueCourant = &salle.g;
        ancienSysteme = SystemeCourant;
        page = std::make_unique<TfrmVue3D>();
        page->Graphique().PathRessource = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");
        // The router moves the page's root into the main window's page area.
        page->lyParent()->setParent(&routeur.fond);
        page->lyParent()->setGeometry(0, 0, 1280, 800);
        routeur.fond.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&routeur.fond));
    }
    void TearDown() override
    {
        if (page)
            page->AttendsCalcul();
        page.reset();
        RouteurCourant = ancienRouteur;
        ProjetCourant = ancienProjet;
        LocalCourant = ancienLocal;
        GraphiqueCourant = ancienGraphique;
        SystemeCourant = ancienSysteme;
    }
    // Shows the page and waits for its scene.
    void Entre()
    {
        QSignalSpy spy(page.get(), &TfrmVue3D::SceneAffichee);
        page->InitForm();
        ASSERT_TRUE(spy.wait(30000));
    }
    void Garde(const QString& nom)
    {
        const QByteArray dir = qgetenv("QUILMO_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(100);  // the view's pending repaint
        page->Vue()->grabFramebuffer();
        // What the X server shows (the screen's composition of the 3D view and its overlays).
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), QDir(QString::fromLocal8Bit(dir)).filePath(nom)});
    }
    int Bleus(const QImage& img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7) {
                const QColor c = img.pixelColor(x, y);
                n += c.blue() > c.red() + 60;
            }
        return n;
    }

    RouteurTest routeur;
    ProjetTest donnees;
    Salle salle{1, 1, 1};
    std::unique_ptr<TfrmVue3D> page;
    IRouteur* ancienRouteur = nullptr;
    TProjet* ancienProjet = nullptr;
    TLocal* ancienLocal = nullptr;
    TGraphique* ancienGraphique = nullptr;
    TSysteme* ancienSysteme = nullptr;
};

} // namespace

TEST_F(PageVue3D, EnteringComputesOnAWorkerAndShowsTheRoom)
{
    Entre();
    EXPECT_EQ(routeur.canClose, (std::vector<bool>{false, true}));
    EXPECT_FALSE(page->CalculEnCours());
    ASSERT_NE(page->Graphique().dummy, nullptr);
    EXPECT_NE(page->Graphique().dummy->FindByName(QStringLiteral("MeshJetDair00010001")), nullptr);
    EXPECT_EQ(page->Graphique().TabMeshFace.size(), 2u);
    QApplication::processEvents();
    const QImage img = page->Vue()->grabFramebuffer();
    EXPECT_GT(Bleus(img), 50);
    Garde(QStringLiteral("page_ete.png"));
    EXPECT_FALSE(routeur.fond.findChild<QWidget*>(QStringLiteral("lyWainting"))->isVisible());
}

TEST_F(PageVue3D, TheCurrentSeasonsButtonDoesNothingTheOtherOneRecomputes)
{
    Entre();
    routeur.canClose.clear();
    page->ImageEteClick();
    EXPECT_FALSE(page->CalculEnCours());
    EXPECT_TRUE(routeur.canClose.empty());
    QSignalSpy spy(page.get(), &TfrmVue3D::SceneAffichee);
    page->ImageHiverClick();
    EXPECT_TRUE(page->CalculEnCours());
    EXPECT_FALSE(routeur.ferme);
    // While it computes the page's model is an empty room: nothing can read the jets.
    EXPECT_EQ(GraphiqueCourant->local->Unites.Count(), 0);
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_TRUE(routeur.ferme);
    EXPECT_EQ(GraphiqueCourant->CurrentSaison, 2);
    EXPECT_EQ(GraphiqueCourant->local->Unites.Count(), 2);
    auto* jet = dynamic_cast<SceneMeshNode*>(page->Graphique().dummy->FindByName(QStringLiteral("MeshJetDair00010001")));
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->Material->Name, QStringLiteral("LightMaterialSourcePaletteChaud"));
    Garde(QStringLiteral("page_hiver.png"));
}

TEST_F(PageVue3D, TheCameraLeftOnARoomComesBackOnlyForThatRoom)
{
    TfrmVue3D::Cameras().Raz();
    Entre();
    page->Graphique().DummyCam->RotationDeg = QVector3D(-120, 30, 0);
    page->Graphique().camera->Position.setZ(-7.5f);
    page->img2d3dClick();
    EXPECT_EQ(routeur.pages, (std::vector<int>{8}));
    Entre();
    EXPECT_EQ(page->Graphique().DummyCam->RotationDeg, QVector3D(-120, 30, 0));
    EXPECT_FLOAT_EQ(page->Graphique().camera->Position.z(), -7.5f);
    // Another room of the same project opens on its fitted front view.
    LocalCourant = donnees.autre;
    Entre();
    EXPECT_EQ(page->Graphique().DummyCam->RotationDeg, QVector3D(-90, 0, 0));
    EXPECT_NE(page->Graphique().camera->Position.z(), -7.5f);
    // Another project forgets every room.
    ProjetTest autreProjet;
    ProjetCourant = &autreProjet.projet;
    LocalCourant = autreProjet.bureau;
    Entre();
    EXPECT_EQ(page->Graphique().DummyCam->RotationDeg, QVector3D(-90, 0, 0));
    ProjetCourant = &donnees.projet;
    LocalCourant = donnees.bureau;
    Entre();
    EXPECT_EQ(page->Graphique().DummyCam->RotationDeg, QVector3D(-90, 0, 0));
}

TEST_F(PageVue3D, TheTemperatureButtonRecoloursWithoutComputing)
{
    Entre();
    routeur.canClose.clear();
    page->ImageTemperatureClick();
    EXPECT_FALSE(page->CalculEnCours());
    EXPECT_TRUE(routeur.canClose.empty());
    EXPECT_TRUE(page->Graphique().isDegradeTemperature);
    EXPECT_TRUE(page->Graphique().EtatLegende().Froid);
    // The temperature legend is drawn over the view, at the bottom left.
    const QImage img = page->Vue()->grabFramebuffer();
    const SceneViews::LegendLayout lay =
        SceneViews::PlaceLegends(QSizeF(page->Vue()->size()), true, page->Graphique().isTwisted);
    EXPECT_EQ(img.pixelColor(lay.Temperature.topLeft().toPoint() + QPoint(2, 2)), QColor(0xF5, 0xF5, 0xF5));
    Garde(QStringLiteral("page_degrade.png"));
    // Switching seasons keeps the colouring and recolours the jets with the warm supply's palette.
    QSignalSpy spy(page.get(), &TfrmVue3D::SceneAffichee);
    page->ImageHiverClick();
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_TRUE(page->Graphique().isDegradeTemperature);
    EXPECT_FALSE(page->Graphique().EtatLegende().Froid);
    auto* jet = dynamic_cast<SceneMeshNode*>(page->Graphique().dummy->FindByName(QStringLiteral("MeshJetDair00010001")));
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->Material->Name, QStringLiteral("LightMaterialSourcePaletteChaud"));
}

TEST_F(PageVue3D, AFailingComputationIsShownAndClosingComesBack)
{
    // A terminal velocity that cannot be: the jets of this source throw.
    struct SourcePanne final : ISourceJets
    {
        bool Article(const TGraphiqueUnite&, TArticleJet&) override { return true; }
        bool GetLtAkVk(const TGraphiqueJet&, double&, double&, double&) override
        {
            throw std::runtime_error("panne du catalogue");
        }
        double CoefficientLtDeltaT(const TGraphiqueUnite&, double) override { return 1; }
        const TLigneMatriceDiffuseurReglable* LigneMatrice(int) override { return nullptr; }
    };
    salle.g.SetSource(std::make_shared<SourcePanne>());
    DialoguesEnregistres dialogues(mbOK);
    Entre();
    EXPECT_TRUE(routeur.ferme);
    ASSERT_EQ(dialogues.Demandes().size(), 1);
    EXPECT_EQ(dialogues.Demandes()[0].type, TTypeMessage::Erreur);
    EXPECT_TRUE(dialogues.Demandes()[0].details.contains(QStringLiteral("panne du catalogue")));
    // The room is still shown, without jets.
    EXPECT_NE(page->Graphique().MeshSol, nullptr);
}

TEST_F(PageVue3D, TheResidualVelocityIsSearchedAndShown)
{
    // The result's texts, as the translation tables would give them; put back at the end.
    using namespace MessagesTraduits;
    struct Texte
    {
        QString& cible;
        QString ancien;
        Texte(QString& c, const char* t) : cible(c), ancien(c) { cible = QString::fromLatin1(t); }
        ~Texte() { cible = ancien; }
    };
    Texte t1(lb_ete, "Summer"), t2(lb_infovr, "mean residual velocity"), t3(lb_inferieureOuEgale, "<="),
        t4(lb_caDepasse, "overshoot"), t5(lb_VrHorsRecherche, "beyond"), t6(lb_VrSansDebitSoufflage, "no supply"),
        t7(lb_ZoneConfortSansVolume, "no zone"), t8(lb_resultatvr, "%s: %s %s %.2f %s"),
        t9(lb_rechercherVr, "Find the residual velocity"), t10(lb_Calcul_VR, "Computing...");
    Entre();
    // The button's caption says what it does; "computing" only while a search runs.
    auto* legende = routeur.fond.findChild<QLabel*>(QStringLiteral("LabelVR"));
    ASSERT_NE(legende, nullptr);
    EXPECT_EQ(legende->text(), "Find the residual velocity");
    routeur.canClose.clear();
    QSignalSpy spy(page.get(), &TfrmVue3D::SceneAffichee);
    page->ImageVRClick();
    EXPECT_TRUE(page->CalculEnCours());
    EXPECT_EQ(legende->text(), "Computing...");
    EXPECT_TRUE(routeur.fond.findChild<QWidget*>(QStringLiteral("ProgressBarVR"))->isVisible());
    ASSERT_TRUE(spy.wait(120000));
    EXPECT_EQ(routeur.canClose, (std::vector<bool>{false, true}));
    const QString texte = page->lbVr()->text();
    EXPECT_FALSE(texte.isEmpty());
    EXPECT_EQ(legende->text(), "Find the residual velocity");
    if (texte.startsWith(lb_ete)) {
        EXPECT_TRUE(texte.startsWith("Summer: ")) << texte.toStdString();
    }
    // A stored velocity is the room's and is in the text; an overshoot flags the room.
    if (texte.startsWith(lb_ete)) {
        EXPECT_GT(donnees.bureau->VrEte(), 0);
        EXPECT_FALSE(donnees.bureau->VrEteIncorrecte());
    } else if (texte == lb_caDepasse) {
        EXPECT_TRUE(donnees.bureau->VrEteIncorrecte());
    }
    Garde(QStringLiteral("page_vr.png"));
}

TEST_F(PageVue3D, ThePageSpeaksFrenchAndEnglish)
{
    // Harvested, read and matched as the shell does it, while the page's root belongs to the page.
    TTranslation traduction;
    page->lyParent()->setParent(page.get());
    TfrmVue3D* fiche = page.get();
    traduction.SetFichesApplication([fiche] { return QList<QObject*>{fiche}; });
    traduction.GetTextesDesFiches();
    traduction.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/Traduction/"));
    ASSERT_TRUE(traduction.ErreursChargement().isEmpty()) << traduction.ErreursChargement().join(' ').toStdString();
    traduction.SynchroniseControls();
    auto* ete = page->findChild<QToolButton*>(QStringLiteral("ImageEte"));
    ASSERT_NE(ete, nullptr);
    struct Langue
    {
        int numero;
        const char* ete;
        const char* fichier;
    };
    for (const Langue& l : {Langue{2, "Summer", "page_en.png"}, Langue{1, "Eté", "page_fr.png"}}) {
        traduction.TranslateLesControls(l.numero);
        traduction.TranslateLesMessages(l.numero);
        EXPECT_EQ(ete->text(), QString::fromUtf8(l.ete));
        page->lyParent()->setParent(&routeur.fond);
        page->lyParent()->setGeometry(0, 0, 1280, 800);
        page->lyParent()->show();
        page->Graphique().isDegradeTemperature = true;
        Entre();
        Garde(QString::fromLatin1(l.fichier));
        page->lyParent()->setParent(page.get());
    }
}

TEST_F(PageVue3D, HalosTurnOnlyWhileThePageIsSeenAndRepaintOnlyWhenTheyMove)
{
    // The office has no helicoidal jet: nothing ticks, nothing is repainted while idle.
    Entre();
    QTest::qWait(100);
    EXPECT_FALSE(page->TickerActif());
    QSignalSpy images(page->Vue(), &QOpenGLWidget::frameSwapped);
    // The entry's own frames come first, later on a loaded machine; then nothing is drawn while idle.
    bool calme = false;
    for (int essai = 0; essai < 30 && !calme; ++essai) {
        images.clear();
        QTest::qWait(300);
        calme = images.count() == 0;
    }
    EXPECT_TRUE(calme) << "the page still repaints while nothing moves";

    // A swirl diffuser: its halo turns one degree every ninth frame, and only then is a frame drawn.
    ProjetTest::Terminal(donnees.autre, 4, {0, 2, 1.5}, {0, 0, -1});
    LocalCourant = donnees.autre;
    Entre();
    QTest::qWait(50);
    ASSERT_TRUE(page->Graphique().isTwisted);
    EXPECT_TRUE(page->TickerActif());
    images.clear();
    QTest::qWait(1500);
    // At 60 ticks a second, 1.5 s hold some 90 ticks and 10 turning steps; a timer under load
    // ticks less, never more.
    EXPECT_GE(images.count(), 1);
    EXPECT_LE(images.count(), 12);
    int tours = 0;
    for (int i = 0; i < page->Graphique().dummy->ChildCount(); ++i)
        if (page->Graphique().dummy->Child(i)->NodeType() == SceneNode::Type::Particles)
            tours = std::max(tours, page->Graphique().dummy->Child(i)->Tag);
    EXPECT_GE(tours, 1);

    // Hidden page: the ticker stops; a computation stops it too.
    page->lyParent()->hide();
    QTest::qWait(50);
    EXPECT_FALSE(page->TickerActif());
    page->lyParent()->show();
    QTest::qWait(50);
    EXPECT_TRUE(page->TickerActif());
    page->ImageHiverClick();
    EXPECT_FALSE(page->TickerActif());
    QSignalSpy fin(page.get(), &TfrmVue3D::SceneAffichee);
    ASSERT_TRUE(fin.wait(30000));
    QTest::qWait(50);
    EXPECT_TRUE(page->TickerActif());
}

TEST_F(PageVue3D, CopyPutsThePictureOnTheClipboardAndSaysSo)
{
    Entre();
    DialoguesEnregistres dialogues(mbOK);
    QGuiApplication::clipboard()->clear();
    page->ImageCopierClick();
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), page->Vue()->PixelSize());
    EXPECT_GT(Bleus(img), 50);
    ASSERT_EQ(dialogues.Demandes().size(), 1);
    EXPECT_EQ(dialogues.Demandes()[0].type, TTypeMessage::Information);
}

TEST_F(PageVue3D, WithoutACurrentRoomThePageShowsAnEmptySceneAndKeepsWorking)
{
    LocalCourant = nullptr;
    Entre();
    EXPECT_TRUE(routeur.ferme);
    ASSERT_NE(page->Graphique().camera, nullptr);
    EXPECT_TRUE(page->Graphique().TabMeshFace.empty());
    page->ImageTopClick();
    page->ImageTemperatureClick();
    page->ImageVRClick();  // no room: nothing to search
    EXPECT_FALSE(page->CalculEnCours());
    QApplication::processEvents();
    EXPECT_FALSE(page->Vue()->grabFramebuffer().isNull());
    // Then a room again.
    LocalCourant = donnees.bureau;
    Entre();
    EXPECT_EQ(page->Graphique().TabMeshFace.size(), 2u);
}

// The start-up's OpenGL probe runs in a child process; the page waits for its answer at the first
// entry, the window drawing meanwhile, and an event that enters the page during the wait makes no
// second view.
TEST_F(PageVue3D, TheFirstEntryWaitsForTheProbesAnswerAndMakesOneView)
{
    StartGraphicsProbe("/bin/sh", {"-c", "sleep 0.5; echo keep"}, std::chrono::seconds(20), std::chrono::seconds(20));
    int tours = 0;
    SetGraphicsProbeWait([&] {
        if (++tours == 3)
            page->InitForm();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    Entre();
    SetGraphicsProbeWait({});
    ResetGraphicsProbe();
    EXPECT_GE(tours, 3);
    ASSERT_NE(page->Vue(), nullptr);
    EXPECT_EQ(page->lyParent()->findChildren<SceneView*>().size(), 1);
    EXPECT_EQ(page->lyParent()->findChild<QLabel*>(QStringLiteral("lbVue3DIndisponible")), nullptr);
    EXPECT_EQ(page->Graphique().TabMeshFace.size(), 2u);
}

// A probe that crashed (or hung, or was killed) says the driver is not to be loaded here: the page
// says the view is not available and stays usable, as where no context can be made.
TEST_F(PageVue3D, AProbeThatCrashedLeavesTheMessageInPlaceOfTheView)
{
    StartGraphicsProbe("/bin/sh", {"-c", "kill -SEGV $$"}, std::chrono::seconds(20), std::chrono::seconds(20));
    page->InitForm();
    const QString raison = SceneView::Unavailable();
    ResetGraphicsProbe();
    EXPECT_FALSE(raison.isEmpty());
    EXPECT_EQ(page->Vue(), nullptr);
    EXPECT_EQ(page->lyParent()->findChild<SceneView*>(), nullptr);
    auto* message = page->lyParent()->findChild<QLabel*>(QStringLiteral("lbVue3DIndisponible"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), MessagesTraduits::lb_vue3dindisponible);
    EXPECT_FALSE(page->CalculEnCours());
}

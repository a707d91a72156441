// Where Qt can make no OpenGL context at all (this executable runs on Qt's minimal platform): the
// 3D page says that the view is not available here and refuses whatever would draw, and the
// report's pictures say the same. Nothing crashes, nothing is computed for nothing.
#include "airflow/TGraphique.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/SceneView.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "translation/TTranslation.h"
#include "vue3d/CapturesVue3D.h"
#include "vue3d/TfrmVue3D.h"

#include "common/RouteurEssai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QToolButton>

#include <functional>

namespace {

const QString kTraduction = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/");

// The shipped message tables in one language for the life of the object, then the old texts back.
class Messages
{
public:
    explicit Messages(int langue)
    {
        for (const auto& e : MessagesTraduits::Liste())
            FAnciens.push_back(*e.texte);
        FTraduction.LoadCsv(kTraduction);
        FTraduction.TranslateLesMessages(langue);
    }
    ~Messages()
    {
        int k = 0;
        for (const auto& e : MessagesTraduits::Liste())
            *e.texte = FAnciens[k++];
    }

private:
    TTranslation FTraduction;
    std::vector<QString> FAnciens;
};

struct Langue
{
    int numero;
    const char* debut;  // how the message begins in that language
};
const Langue kLangues[] = {{1, "La vue 3D n'est pas disponible"}, {2, "The 3D view is not available"}};

// The page as the main window holds it, with a room of one terminal.
class PageSansOpenGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ancienRouteur = RouteurCourant;
        ancienProjet = ProjetCourant;
        ancienLocal = LocalCourant;
        ancienGraphique = GraphiqueCourant;
        RouteurCourant = &routeur;
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur(6);
        local->SetLargeur(4);
        local->SetHauteur(2.7);
        auto* t = new TUnite(local);
        local->ListeUnites().Add(t);
        ProjetCourant = &projet;
        LocalCourant = local;
        GraphiqueCourant = &modele;
        routeur.fond.resize(1280, 800);
    }
    void TearDown() override
    {
        page.reset();
        RouteurCourant = ancienRouteur;
        ProjetCourant = ancienProjet;
        LocalCourant = ancienLocal;
        GraphiqueCourant = ancienGraphique;
    }
    void Cree()
    {
        page = std::make_unique<TfrmVue3D>();
        page->lyParent()->setParent(&routeur.fond);
        page->lyParent()->setGeometry(0, 0, 1280, 800);
        routeur.fond.show();
    }
    QLabel* Message() const { return page->lyParent()->findChild<QLabel*>(QStringLiteral("lbVue3DIndisponible")); }

    RouteurEssai routeur;
    TProjet projet{nullptr};
    TLocal* local = nullptr;
    TGraphique modele;
    std::unique_ptr<TfrmVue3D> page;
    IRouteur* ancienRouteur = nullptr;
    TProjet* ancienProjet = nullptr;
    TLocal* ancienLocal = nullptr;
    TGraphique* ancienGraphique = nullptr;
};

} // namespace

TEST(VueSansOpenGL, TheViewKnowsItCannotBeShownAndSaysWhy)
{
    EXPECT_FALSE(SceneView::Unavailable().isEmpty());
}

TEST_F(PageSansOpenGL, TheMessageStandsInPlaceOfTheViewInFrenchAndEnglish)
{
    Cree();
    // Start-up asks nothing of OpenGL: view or message comes at the first entry.
    EXPECT_EQ(Message(), nullptr);
    QString precedent;
    for (const Langue& l : kLangues) {
        Messages m(l.numero);
        page->InitForm();
        EXPECT_EQ(page->Vue(), nullptr);
        EXPECT_EQ(page->lyParent()->findChild<SceneView*>(), nullptr);
        ASSERT_NE(Message(), nullptr);
        EXPECT_TRUE(Message()->isVisible());
        EXPECT_EQ(Message()->text(), MessagesTraduits::lb_vue3dindisponible);
        EXPECT_TRUE(Message()->text().startsWith(QString::fromUtf8(l.debut))) << Message()->text().toStdString();
        EXPECT_NE(Message()->text(), precedent);
        precedent = Message()->text();
        // To look at it: QUILMO_SHOTS=<folder> (the offscreen platform draws its text).
        if (const QByteArray dir = qgetenv("QUILMO_SHOTS"); !dir.isEmpty()) {
            const QString nom = QStringLiteral("vue3d_indisponible_%1.png").arg(l.numero);
            routeur.fond.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(nom));
        }
    }
    // Entering computed nothing: no worker ran, closing was never held, the model is as it was.
    EXPECT_FALSE(page->CalculEnCours());
    EXPECT_TRUE(routeur.canClose.empty());
    ASSERT_NE(modele.local, nullptr);
    EXPECT_EQ(modele.local->Unites.Count(), 0) << "the room was loaded into the model";
    EXPECT_FALSE(page->TickerActif());
}

TEST_F(PageSansOpenGL, EveryActionThatWouldDrawIsRefusedWithTheMessage)
{
    Cree();
    Messages m(2);
    page->InitForm();
    const std::pair<const char*, std::function<void(TfrmVue3D&)>> actions[] = {
        {"winter", [](TfrmVue3D& p) { p.ImageHiverClick(); }},
        {"summer", [](TfrmVue3D& p) { p.ImageEteClick(); }},
        {"top view", [](TfrmVue3D& p) { p.ImageTopClick(); }},
        {"left view", [](TfrmVue3D& p) { p.ImageLeftClick(); }},
        {"temperature", [](TfrmVue3D& p) { p.ImageTemperatureClick(); }},
        {"copy", [](TfrmVue3D& p) { p.ImageCopierClick(); }},
        {"residual velocity", [](TfrmVue3D& p) { p.ImageVRClick(); }},
    };
    for (const auto& [nom, action] : actions) {
        DialoguesEnregistres dlg(mbOK);
        action(*page);
        ASSERT_EQ(dlg.Demandes().size(), 1) << nom;
        EXPECT_EQ(dlg.Demandes().first().texte, MessagesTraduits::lb_vue3dindisponible) << nom;
        EXPECT_EQ(dlg.Demandes().first().type, TTypeMessage::Avertissement) << nom;
        EXPECT_FALSE(page->CalculEnCours()) << nom;
        EXPECT_FALSE(page->TickerActif()) << nom;
    }
    EXPECT_TRUE(routeur.canClose.empty());
    ASSERT_NE(modele.local, nullptr);
    EXPECT_EQ(modele.local->Unites.Count(), 0) << "the room was loaded into the model";
    EXPECT_EQ(local->VrEte(), 0);

    // The tools are greyed out, the way back stays.
    for (QToolButton* b : page->lyParent()->findChildren<QToolButton*>())
        EXPECT_EQ(b->isEnabled(), b->objectName() == QLatin1String("img2d3d")) << b->objectName().toStdString();
    DialoguesEnregistres dlg(mbOK);
    page->img2d3dClick();
    EXPECT_TRUE(dlg.Demandes().isEmpty());
    EXPECT_EQ(routeur.pages, (std::vector<int>{8}));
}

TEST_F(PageSansOpenGL, TheReportsPicturesSayTheSameAndComputeNothing)
{
    Cree();
    for (const Langue& l : kLangues) {
        Messages m(l.numero);
        page->InitForm();
        CapturesVue3D captures;
        EXPECT_FALSE(captures.IsUsable());
        EXPECT_EQ(captures.ErrorText(), Message()->text());
        EXPECT_TRUE(captures.ErrorText().startsWith(QString::fromUtf8(l.debut)));
        EXPECT_FALSE(captures.Reason().isEmpty());

        const std::pair<const char*, std::function<QImage()>> images[] = {
            {"front", [&] { return captures.MakeScreenShotVueAvant(projet, *local, 1); }},
            {"back", [&] { return captures.MakeScreenShotVueArriere(projet, *local, 2); }},
            {"left", [&] { return captures.MakeScreenShotVueGauche(projet, *local, 1); }},
            {"right", [&] { return captures.MakeScreenShotVueDroite(projet, *local, 1); }},
            {"bottom", [&] { return captures.MakeScreenShotVueDessous(projet, *local, 1); }},
            {"top", [&] { return captures.MakeScreenShotVueDessus(projet, *local, 1); }},
            {"three-quarter", [&] { return captures.MakeScreenShotVueTroisQuart(projet, *local, 1); }},
            {"numbers", [&] { return captures.MakeScreenShotWithNumeros(projet, *local); }},
        };
        for (const auto& [nom, image] : images)
            EXPECT_TRUE(image().isNull()) << nom;
    }
    // A model handed in is left as it was: no season computed for a picture that cannot be made.
    CapturesVue3D captures;
    TGraphique charge;
    charge.LoadFromScene2DQuilmo(projet, *local);
    const int saison = charge.CurrentSaison;
    EXPECT_TRUE(captures.Capture(charge, saison == 1 ? 2 : 1, 1, true, false, CapturesVue3D::TailleVue).isNull());
    EXPECT_EQ(charge.CurrentSaison, saison);
}

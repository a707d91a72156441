#include "SallesExemple.h"

#include "platform/SceneCapture.h"
#include "platform/SceneProjection.h"
#include "vue3d/TGraphiqueScene.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const QString Ressource = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");
const QSize Taille(1280, 800);

// Saves the picture when QUILMO_SHOTS names a folder, to look at it.
void Garde(const QImage& img, const QString& name)
{
    const QByteArray dir = qgetenv("QUILMO_SHOTS");
    if (!dir.isEmpty())
        img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

struct Rendu
{
    std::unique_ptr<Salle> salle;
    Scene scene;
    TGraphiqueScene graph;

    Rendu(std::unique_ptr<Salle> s, int saison, bool degrade = false) : salle(std::move(s)), graph(&salle->g)
    {
        graph.PathRessource = Ressource;
        graph.ViewportPixels = Taille;
        graph.isDegradeTemperature = degrade;
        salle->g.CurrentSaison = saison;
        salle->g.CalculeJetsDairs(saison);
        graph.CreateScene3D(scene);
    }
    QPointF Ecran(const TMyPoint3D& p) const
    {
        return *SceneProjection(*graph.camera, Taille).ToScreen(QVector3D(float(p.X), float(p.Y), float(p.Z)));
    }
};

// Pixels around a jet's sections that are not the background, the floor or the walls: the jet's.
struct Teintes
{
    int bleus = 0, rouges = 0, total = 0;
};
Teintes TeintesDesJets(const Rendu& r, const QImage& img)
{
    Teintes t;
    for (const TGraphiqueUnite* u : r.salle->g.local->Unites)
        for (const TGraphiqueJet* j : u->Jets)
            for (int k = 2; k < j->NbAmes(); k += 2) {
                const QPointF p = r.Ecran(j->Ame(k).centre);
                if (!QRectF(0, 0, Taille.width(), Taille.height()).contains(p))
                    continue;
                const QColor c = img.pixelColor(p.toPoint());
                ++t.total;
                if (c.blue() > c.red() + 40)
                    ++t.bleus;
                if (c.red() > c.blue() + 40)
                    ++t.rouges;
            }
    return t;
}

class SceneSalles : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { capture = new SceneCapture(); }
    static void TearDownTestSuite()
    {
        delete capture;
        capture = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(capture->IsUsable()) << capture->ErrorText().toStdString(); }
    static SceneCapture* capture;
};
SceneCapture* SceneSalles::capture = nullptr;

} // namespace

TEST_F(SceneSalles, SummerJetsShowInTheColdRampAndWinterJetsInTheWarmOne)
{
    struct Case
    {
        int saison;
        const char* fichier;
    };
    for (const Case& c : {Case{1, "bureau_ete.png"}, Case{2, "bureau_hiver.png"}}) {
        Rendu r(SalleBureau(), c.saison);
        const QImage img = capture->Capture(r.scene, Taille);
        Garde(img, QString::fromLatin1(c.fichier));
        ASSERT_EQ(img.size(), Taille);
        const Teintes t = TeintesDesJets(r, img);
        ASSERT_GT(t.total, 8);
        // The palettes are lit, so hues are checked with a margin, on most of the sections seen.
        if (c.saison == 1) {
            EXPECT_GT(t.bleus, t.total * 2 / 3) << t.bleus << "/" << t.total;
            EXPECT_EQ(t.rouges, 0);
        } else {
            EXPECT_GT(t.rouges, t.total * 2 / 3) << t.rouges << "/" << t.total;
            EXPECT_EQ(t.bleus, 0);
        }
    }
}

TEST_F(SceneSalles, TheRoomIsSeenWithItsFloorAndItsFrame)
{
    Rendu r(SalleBureau(), 1);
    const QImage img = capture->Capture(r.scene, Taille);
    Garde(img, QStringLiteral("bureau_sol.png"));
    // Along the floor's middle line some of the parquet (warm brown) shows between the jets.
    const TGraphiqueLocal& l = *r.salle->g.local;
    int parquet = 0;
    for (double y = l.front() + 0.1; y < l.back(); y += 0.1) {
        const QColor c = img.pixelColor(r.Ecran({0, y, l.Bottom()}).toPoint());
        parquet += c.red() > c.blue() + 30 && c.red() > 120;
    }
    EXPECT_GT(parquet, 3);
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::white));
    // The black frame at the front bottom right corner of the room (the axes marker is at the left).
    const QPointF coin = r.Ecran({l.Right(), l.front(), l.Bottom()});
    int noirs = 0;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            noirs += img.pixelColor(coin.toPoint() + QPoint(dx, dy)).lightness() < 60;
    EXPECT_GT(noirs, 3);
    EXPECT_GT(capture->LastStats().Triangles, 8 * 2 * 60u);
}

TEST_F(SceneSalles, HallShowsItsHalosAndBothLegends)
{
    Rendu r(SalleHall(), 1, true);
    const QImage img = capture->Capture(r.scene, Taille);
    Garde(img, QStringLiteral("hall_degrade.png"));
    ASSERT_TRUE(r.graph.isTwisted);
    const SceneViews::LegendLayout lay = SceneViews::PlaceLegends(QSizeF(Taille), true, true);
    // Legend backgrounds ($F5F5F5) at their top left corners, inside the padding.
    EXPECT_EQ(img.pixelColor(lay.Temperature.topLeft().toPoint() + QPoint(2, 2)), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(img.pixelColor(lay.Twisted.topLeft().toPoint() + QPoint(2, 2)), QColor(0xF5, 0xF5, 0xF5));
    // The temperature legend's ramp: cold at the left end, lighter at the right.
    const QPoint rampe = lay.Temperature.topLeft().toPoint() + QPoint(8, 31);
    const QColor gauche = img.pixelColor(rampe), droite = img.pixelColor(rampe + QPoint(100, 0));
    EXPECT_GT(gauche.blue(), gauche.red() + 60);
    EXPECT_GT(droite.lightness(), gauche.lightness());
    // Without the gradient only the halo legend shows, at the bottom.
    Rendu plain(SalleHall(), 1, false);
    const QImage img2 = capture->Capture(plain.scene, Taille);
    Garde(img2, QStringLiteral("hall.png"));
    const SceneViews::LegendLayout lay2 = SceneViews::PlaceLegends(QSizeF(Taille), false, true);
    EXPECT_EQ(img2.pixelColor(lay2.Twisted.topLeft().toPoint() + QPoint(2, 2)), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_NE(img2.pixelColor(lay.Temperature.topLeft().toPoint() + QPoint(2, 2)), QColor(0xF5, 0xF5, 0xF5));
}

TEST_F(SceneSalles, TheSixViewsGiveSixDifferentPictures)
{
    Rendu r(SalleBureau(), 1);
    std::vector<QImage> vues;
    for (int v = 1; v <= 6; ++v) {
        r.graph.SetCamera(v);
        vues.push_back(capture->Capture(r.scene, Taille, 0));
        Garde(vues.back(), QStringLiteral("vue%1.png").arg(v));
    }
    for (size_t a = 0; a < vues.size(); ++a)
        for (size_t b = a + 1; b < vues.size(); ++b)
            EXPECT_NE(vues[a], vues[b]) << a + 1 << " " << b + 1;
}

TEST_F(SceneSalles, HaloParticlesAreDrawnWhereTheCloudIs)
{
    Rendu r(SalleHall(), 1);
    // The bowls hide most of their halo: compare the room without the jets, with and without halos.
    std::vector<SceneParticlesNode*> halos;
    r.scene.Root().Visit([&halos](SceneNode& n) {
        if (n.Name().startsWith(QLatin1String("MeshJetDair")))
            n.Visible = false;
        if (n.NodeType() == SceneNode::Type::Particles)
            halos.push_back(static_cast<SceneParticlesNode*>(&n));
    });
    ASSERT_EQ(halos.size(), 2u);
    const QImage avec = capture->Capture(r.scene, Taille, 0);
    Garde(avec, QStringLiteral("hall_halos.png"));
    for (SceneParticlesNode* h : halos)
        h->Visible = false;
    const QImage sans = capture->Capture(r.scene, Taille, 0);
    // Every changed pixel lies near a particle's projection, and there are many of them.
    QImage pres(Taille, QImage::Format_Grayscale8);
    pres.fill(0);
    for (SceneParticlesNode* h : halos)
        for (const QVector3D& c : h->Centers)
            if (const auto e = SceneProjection(*r.graph.camera, Taille).ToScreen(c))
                for (int dx = -4; dx <= 4; ++dx)
                    for (int dy = -4; dy <= 4; ++dy) {
                        const QPoint q = e->toPoint() + QPoint(dx, dy);
                        if (pres.rect().contains(q))
                            pres.setPixel(q, 255);
                    }
    int changes = 0, horsNuage = 0;
    for (int y = 0; y < Taille.height(); ++y)
        for (int x = 0; x < Taille.width(); ++x)
            if (avec.pixel(x, y) != sans.pixel(x, y)) {
                ++changes;
                horsNuage += qGray(pres.pixel(x, y)) == 0;
            }
    EXPECT_GT(changes, 100);
    EXPECT_EQ(horsNuage, 0);
}

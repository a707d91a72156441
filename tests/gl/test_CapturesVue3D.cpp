#include "SallesExemple.h"

#include "platform/SceneProjection.h"
#include "vue3d/CapturesVue3D.h"
#include "vue3d/PlacementReperes.h"
#include "vue3d/TGraphiqueScene.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const QString Ressource = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");

void Garde(const QImage& img, const QString& name)
{
    const QByteArray dir = qgetenv("QUILMO_SHOTS");
    if (!dir.isEmpty())
        img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

} // namespace

TEST(CapturesVue3D, TheReportViewsHaveTheFrameSizeAndDiffer)
{
    CapturesVue3D captures;
    captures.PathRessource = Ressource;
    ASSERT_TRUE(captures.IsUsable()) << captures.Reason().toStdString();
    auto salle = SalleBureau();
    const int vues[] = {SceneViews::VueAvant, SceneViews::VueArriere, SceneViews::VueDessus, CapturesVue3D::VueTroisQuart};
    std::vector<QImage> images;
    for (int v : vues) {
        images.push_back(captures.Capture(salle->g, 2, v, true, false, CapturesVue3D::TailleVue));
        Garde(images.back(), QStringLiteral("rapport_vue%1.png").arg(v));
        EXPECT_EQ(images.back().size(), CapturesVue3D::TailleVue);
        EXPECT_EQ(salle->g.CurrentSaison, 2);  // a winter picture leaves the model in winter
    }
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << vues[a] << " " << vues[b];
    // The same room and season give the same picture.
    EXPECT_EQ(captures.Capture(salle->g, 2, SceneViews::VueAvant, true, false, CapturesVue3D::TailleVue), images[0]);
}

TEST(CapturesVue3D, TheNumberedPictureCirclesEachTerminalInTheRoomsOrder)
{
    CapturesVue3D captures;
    captures.PathRessource = Ressource;
    auto salle = std::make_unique<Salle>(6, 4, 2.7);
    ZoneOccupee(*salle);
    salle->Place({-2, 0, 1.35}, {0, 0, -1}, 2, 600, 600);
    salle->Place({0, 0, 1.35}, {0, 0, -1}, 2, 600, 600);
    salle->Place({2, 0, 1.35}, {0, 0, -1}, 2, 600, 600);
    const QImage img = captures.Capture(salle->g, 1, SceneViews::VueAvant, false, true, CapturesVue3D::TailleNumeros);
    Garde(img, QStringLiteral("rapport_numeros.png"));
    ASSERT_EQ(img.size(), CapturesVue3D::TailleNumeros);
    // Where the circles are: the scene as the capture built it.
    Scene scene;
    TGraphiqueScene graph(&salle->g);
    graph.PathRessource = Ressource;
    graph.ViewportPixels = CapturesVue3D::TailleNumeros;
    graph.CreateScene3D(scene);
    // The circles keep the printed frame's proportions: placed in the frame's pixels, drawn Echelle
    // times larger in the picture, like the room itself.
    const double k = CapturesVue3D::Echelle;
    QList<QPointF> ancres;
    for (int i = 1; i <= 3; ++i) {
        const auto b = graph.GetScreenBounds(i);
        ASSERT_TRUE(b);
        ancres << b->center() / k;
    }
    const PlacementReperes placement(QSizeF(img.width() / k, img.height() / k), CapturesVue3D::DiametreRepere,
                                     CapturesVue3D::EcartReperes);
    const QList<QPointF> centres = placement.Place(ancres);
    auto at = [&](const QPointF& centre, double dx, double dy) {
        return img.pixelColor(((centre + QPointF(dx, dy)) * k).toPoint());
    };
    const double r = CapturesVue3D::DiametreRepere / 2;
    double dernierX = -1;
    for (int i = 0; i < 3; ++i) {
        const QPointF c = centres[i];
        EXPECT_GT(c.x(), dernierX);  // 1, 2, 3 from left to right as placed
        dernierX = c.x();
        // Black inside the circle's rim on every side, away from the white number.
        for (const QPointF& rim : {QPointF(r - 4, 0), QPointF(4 - r, 0), QPointF(0, r - 4), QPointF(0, 4 - r)})
            EXPECT_LT(at(c, rim.x(), rim.y()).lightness(), 40) << i + 1 << " " << rim.x() << "," << rim.y();
        // White figure pixels somewhere in the circle's middle.
        int blancs = 0;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -6; dy <= 6; ++dy)
                blancs += at(c, dx, dy).lightness() > 200;
        EXPECT_GT(blancs, 5) << i + 1;
    }
    // No jets were computed: the picture shows none.
    EXPECT_EQ(graph.dummy->FindByName(QStringLiteral("MeshJetDair00010001")), nullptr);
}

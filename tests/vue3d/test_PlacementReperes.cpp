// The numbered circles of the report's room picture: apart, inside the picture, near their terminal.
#include "vue3d/CapturesVue3D.h"
#include "vue3d/PlacementReperes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Cas
{
    const char* nom;
    QList<QPointF> ancres;
    // Farthest a circle may go from its terminal (in diameters) in this layout.
    double loinMax;
};

QList<QPointF> Rangee(int n, QPointF depart, QPointF pas)
{
    QList<QPointF> l;
    for (int i = 0; i < n; ++i)
        l << depart + pas * i;
    return l;
}

QList<QPointF> Grille(int colonnes, int lignes, QPointF depart, QPointF pas)
{
    QList<QPointF> l;
    for (int j = 0; j < lignes; ++j)
        for (int i = 0; i < colonnes; ++i)
            l << depart + QPointF(pas.x() * i, pas.y() * j);
    return l;
}

} // namespace

TEST(PlacementReperes, NoTwoCirclesOverlapAndEachStaysInThePicture)
{
    const QSizeF cadre(CapturesVue3D::TailleNumeros.width() / CapturesVue3D::Echelle,
                       CapturesVue3D::TailleNumeros.height() / CapturesVue3D::Echelle);
    const PlacementReperes placement(cadre, CapturesVue3D::DiametreRepere, CapturesVue3D::EcartReperes);
    const double D = CapturesVue3D::DiametreRepere;
    const Cas cas[] = {
        {"one terminal", {QPointF(380, 100)}, 1.0},
        // the restaurant: two rows of terminals seen from the front, close on the ceiling
        {"two close rows", Rangee(6, {120, 90}, {60, 0}) + Rangee(6, {140, 104}, {60, 0}), 3.0},
        // the gymnasium: a wide room, 12 terminals squeezed into a thin band of the picture
        {"a thin band", Rangee(12, {60, 150}, {14, 1}), 6.0},
        {"a grid of 30", Grille(6, 5, {200, 80}, {30, 12}), 8.0},
        {"all on one point", Rangee(8, {380, 190}, {0, 0}), 5.0},
        {"in the corners", {QPointF(0, 0), QPointF(cadre.width(), 0), QPointF(0, cadre.height()),
                            QPointF(cadre.width(), cadre.height()), QPointF(2, 2)}, 3.0},
    };
    for (const Cas& c : cas) {
        const QList<QPointF> centres = placement.Place(c.ancres);
        ASSERT_EQ(centres.size(), c.ancres.size()) << c.nom;
        for (qsizetype i = 0; i < centres.size(); ++i) {
            EXPECT_TRUE(placement.DansLeCadre(centres[i])) << c.nom << " circle " << i + 1;
            const double loin = std::hypot(centres[i].x() - c.ancres[i].x(), centres[i].y() - c.ancres[i].y());
            EXPECT_LE(loin, c.loinMax * D) << c.nom << " circle " << i + 1;
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(centres[i].x() - centres[j].x(), centres[i].y() - centres[j].y()),
                          D + CapturesVue3D::EcartReperes - 1e-6)
                    << c.nom << " circles " << j + 1 << " and " << i + 1;
        }
    }
}

TEST(PlacementReperes, ALoneCircleSitsBelowRightOfItsTerminalWithoutCoveringIt)
{
    const PlacementReperes placement(QSizeF(760, 384), 24, 3);
    const QPointF a(300, 100);
    const QPointF c = placement.Place({a}).first();
    EXPECT_GT(c.x(), a.x());
    EXPECT_GT(c.y(), a.y());
    EXPECT_GE(std::hypot(c.x() - a.x(), c.y() - a.y()), 12.0); // the terminal's centre stays visible
    EXPECT_LT(std::hypot(c.x() - a.x(), c.y() - a.y()), placement.DistanceSansTrait()); // and no line needed
}

TEST(PlacementReperes, ThePicturesKeepTheProportionsOfTheirBoxesOnThePage)
{
    // The numbered picture fills 19 x 9.6 cm of the room page, a view 19 x 10 cm of a picture page.
    auto rapport = [](const QSize& s) { return double(s.width()) / s.height(); };
    EXPECT_NEAR(rapport(CapturesVue3D::TailleNumeros), 19.0 / 9.6, 0.01);
    EXPECT_NEAR(rapport(CapturesVue3D::TailleVue), 19.0 / 10.0, 0.01);
}

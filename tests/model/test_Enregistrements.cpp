/*
 * Checks small model types whose results can be worked out by hand: points with unset coordinates,
 * direction tests on a vector, family numbering, the scaling between room and screen, and the ring
 * of points round a line's end. Every test builds its own objects, so none depends on another or
 * on files. NaN stands for an unset coordinate throughout, and this lets a point picked in one
 * view be completed by a pick in the other. Expected values are compared exactly where they are
 * copied or set, and within a tolerance where they are computed.
 */
#include "model/TEchelleQuilmo.h"
#include "model/TFamillesUniques.h"
#include "model/TMyCercle3D.h"
#include "model/uf_utilit_geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include "common/TestEnv.h"

namespace {
}

TEST(TPoint3DQuilmo, InitAndMergeOfSetCoordinates)
{
    TPoint3DQuilmo p(5, 6, 7);
    // A NaN argument leaves its coordinate as it was, so (5, 6, 7) becomes (1, 6, 2). Three NaN
    // therefore change nothing, and only Init() makes a coordinate unset again.
    p.SetXYZ(1, NaN, 2);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 6);
    EXPECT_EQ(p.Z, 2);
    p.SetXYZ(NaN, NaN, NaN);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 6);
    EXPECT_EQ(p.Z, 2);
    p.Init();
    EXPECT_TRUE(std::isnan(p.X) && std::isnan(p.Y) && std::isnan(p.Z));
    // Merging into an unset point sets only what is given: X stays NaN while Y becomes -3.
    p.SetXYZ(NaN, -3, NaN);
    EXPECT_TRUE(std::isnan(p.X));
    EXPECT_EQ(p.Y, -3);

    TPoint2DQuilmo q;
    q.SetXY(4, -2);
    EXPECT_EQ(q.X, 4);
    EXPECT_EQ(q.Y, -2);
    // Unlike the 3D point, the 2D one goes back to zero, so after Init() it cannot be told from a
    // point placed at the origin.
    q.Init();
    EXPECT_EQ(q.X, 0);
    EXPECT_EQ(q.Y, 0);
}

TEST(TNormale3D, DirectionsWithinAMillimetre)
{
    struct Case
    {
        double x, y, z;
        bool left, right, front, back, top, bottom, verticale, horizontale, nulle;
    };
    // The rows sit on both sides of the tolerance: 1.0009 is still a unit vector to the back,
    // while 0.998, off by 0.002, has no direction at all. A null vector, or one with components up
    // to 0.0009, is neither vertical nor horizontal. The oblique row lies in the horizontal plane
    // and still does not count as horizontal, because that needs one of the four axis directions.
    const Case cases[] = {
        {1, 0, 0, false, true, false, false, false, false, false, true, false},
        {0.9995, 0, 0, false, true, false, false, false, false, false, true, false},
        {0.998, 0, 0, false, false, false, false, false, false, false, false, false},
        {-1, 0, 0, true, false, false, false, false, false, false, true, false},
        {0, -1, 0, false, false, true, false, false, false, false, true, false},
        {0, 1.0009, 0, false, false, false, true, false, false, false, true, false},
        {0, 0, 1, false, false, false, false, true, false, true, false, false},
        {0, 0, -1, false, false, false, false, false, true, true, false, false},
        {0, 0, 0, false, false, false, false, false, false, false, false, true},
        {0.0009, -0.0009, 0.0005, false, false, false, false, false, false, false, false, true},
        {0.7071, 0.7071, 0, false, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        TNormale3D n;
        n.SetNormale3D(c.x, c.y, c.z);
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
        EXPECT_EQ(n.IsDirectionLeft(), c.left) << at;
        EXPECT_EQ(n.IsDirectionRight(), c.right) << at;
        EXPECT_EQ(n.IsDirectionFront(), c.front) << at;
        EXPECT_EQ(n.IsDirectionBack(), c.back) << at;
        EXPECT_EQ(n.IsDirectionTop(), c.top) << at;
        EXPECT_EQ(n.IsDirectionBottom(), c.bottom) << at;
        EXPECT_EQ(n.IsDirectionVerticale(), c.verticale) << at;
        EXPECT_EQ(n.IsDirectionHorizontale(), c.horizontale) << at;
        EXPECT_EQ(n.isNulle(), c.nulle) << at;
    }
}

TEST(TDrapeauEtPoint3D, ResetClearsFlagAndValues)
{
    TDrapeauEtPoint3D camera{true, -12.5, 30, 45};
    RazDrapeauEtPoint3D(camera);
    EXPECT_FALSE(camera.Drapeau);
    EXPECT_EQ(camera.X, 0);
    EXPECT_EQ(camera.Y, 0);
    EXPECT_EQ(camera.Z, 0);
}

TEST(TFamillesUniques, NewIdsAndMembership)
{
    TFamillesUniques familles;
    EXPECT_EQ(familles.GetNewIdFamille(), 1);
    EXPECT_FALSE(familles.IsNumUniteDejaPresent(3));

    auto f1 = std::make_unique<TFamilleUnique>();
    EXPECT_EQ(f1->IdFamille(), 0);
    EXPECT_TRUE(f1->ListeNumUnite().isEmpty());
    f1->SetIdFamille(1);
    f1->ListeNumUnite() << 3 << 7;
    // The list takes the family over and f1 is null afterwards, so the id and the unit numbers
    // have to be set before this call.
    familles.ListeFamillesUniques().Add(std::move(f1));
    auto f4 = std::make_unique<TFamilleUnique>();
    f4->SetIdFamille(4);
    f4->ListeNumUnite() << 12;
    familles.ListeFamillesUniques().Add(std::move(f4));
    // The new id is one above the largest, here 4 + 1; the free ids 2 and 3 are not reused.
    EXPECT_EQ(familles.GetNewIdFamille(), 5);
    for (int n : {3, 7, 12})
        EXPECT_TRUE(familles.IsNumUniteDejaPresent(n)) << n;
    // 1 and 4 are family ids here, not unit numbers, so finding them would mean that the wrong
    // field is searched.
    for (int n : {0, 1, 4, 5})
        EXPECT_FALSE(familles.IsNumUniteDejaPresent(n)) << n;

    // Negative ids do not count.
    TFamillesUniques negatives;
    auto f = std::make_unique<TFamilleUnique>();
    // One above the largest id would give -7; the answer 1 shows that the search starts from zero.
    f->SetIdFamille(-8);
    negatives.ListeFamillesUniques().Add(std::move(f));
    EXPECT_EQ(negatives.GetNewIdFamille(), 1);
}

TEST(TEchelleQuilmo, ScaleOfTheTopAndFrontViews)
{
    TEchelleQuilmo e;
    // A coefficient is a real length per pixel, with the object fitted into 85 % of the image.
    // Both sides agree here: 10 / (0.85 * 1000) and 6 / (0.85 * 600) are each 10 / 850. The real
    // origin falls on the middle of the image, (500, 300).
    e.SetCoef(10, 6, QSizeF(1000, 600), VUE_DESSUS);
    EXPECT_EQ(e.LargeurImage, 1000);
    EXPECT_EQ(e.HauteurImage, 600);
    EXPECT_NEAR(e.CoefVueDessus, 10.0 / 850.0, 1e-15);
    EXPECT_EQ(e.CoefVueFace, 0);
    EXPECT_EQ(e.DecalageDessus.X, 500);
    EXPECT_EQ(e.DecalageDessus.Y, 300);
    const QPointF centre = e.Point3DReelToEcran(TPoint3DQuilmo(0, 0, 0), VUE_DESSUS);
    EXPECT_DOUBLE_EQ(centre.x(), 500);
    EXPECT_DOUBLE_EQ(centre.y(), 300);
    // The room's corner (+5, +3) is drawn at the margin: right and up.
    const QPointF coin = e.Point3DReelToEcran(TPoint3DQuilmo(5, 3, 99), VUE_DESSUS);
    // 5 * 850 / 10 = 425 pixels right of 500, and 3 * 85 = 255 pixels above 300, since screen Y
    // grows downwards. The height of 99 plays no part in the top view.
    EXPECT_NEAR(coin.x(), 925, 1e-9);
    EXPECT_NEAR(coin.y(), 45, 1e-9);

    // The larger coefficient wins: a tall object in the front view is fitted on its height.
    e.SetCoef(2, 6, QSizeF(1000, 600), VUE_FACE);
    // The width alone would need 2 / 850, about 0.0024, and the height 6 / 510, about 0.0118.
    // Taking the smaller one would push the height out of the image.
    EXPECT_NEAR(e.CoefVueFace, 6.0 / 510.0, 1e-15);
    EXPECT_NEAR(e.CoefVueDessus, 10.0 / 850.0, 1e-15) << "the other view is left alone";
    // The front view drops Y, so the 42 must leave no trace, and Z goes up the screen: 3 * 85 =
    // 255 pixels above the middle.
    const QPointF haut = e.Point3DReelToEcran(TPoint3DQuilmo(1, 42, 3), VUE_FACE);
    EXPECT_NEAR(haut.x(), 500 + 1 / e.CoefVueFace, 1e-9);
    EXPECT_NEAR(haut.y(), 300 - 3 / e.CoefVueFace, 1e-9);
    TPoint2DQuilmo p2;
    p2.SetXY(1, 3);
    const QPointF haut2 = e.PointReelToEcran(p2, VUE_FACE);
    EXPECT_NEAR(haut2.x(), haut.x(), 1e-9);
    EXPECT_NEAR(haut2.y(), haut.y(), 1e-9);

    // Another view number only records the size.
    TEchelleQuilmo autre;
    autre.SetCoef(10, 6, QSizeF(800, 400), 2);
    EXPECT_EQ(autre.LargeurImage, 800);
    EXPECT_EQ(autre.CoefVueDessus, 0);
    EXPECT_EQ(autre.CoefVueFace, 0);
    EXPECT_EQ(autre.DecalageDessus.X, 0);
}

TEST(TEchelleQuilmo, ConversionsRoundTripAndUnknownViews)
{
    TEchelleQuilmo e;
    e.SetCoef(10, 6, QSizeF(1000, 600), VUE_DESSUS);
    // The two views keep separate coefficients and offsets in one object, so this call must not
    // disturb the top view set just before.
    e.SetCoef(10, 3, QSizeF(800, 500), VUE_FACE);
    for (int vue : {VUE_DESSUS, VUE_FACE}) {
        for (const QPointF& ecran : {QPointF(123.5, 77.25), QPointF(0, 0), QPointF(999, 599)}) {
            const TPoint3DQuilmo reel = e.PointEcranToReel(ecran, vue);
            const QPointF retour = e.Point3DReelToEcran(reel, vue);
            EXPECT_NEAR(retour.x(), ecran.x(), 1e-9) << vue;
            EXPECT_NEAR(retour.y(), ecran.y(), 1e-9) << vue;
        }
        EXPECT_NEAR(e.DimensionEcranToReel(e.DimensionReeleToEcran(2.5, vue), vue), 2.5, 1e-12);
    }
    // The top view gives X and Y, the front view X and Z; the other coordinate is unset.
    const TPoint3DQuilmo dessus = e.PointEcranToReel(QPointF(500 + 85, 300 - 42.5), VUE_DESSUS);
    EXPECT_NEAR(dessus.X, 1.0, 1e-12);
    EXPECT_NEAR(dessus.Y, 0.5, 1e-12);
    EXPECT_TRUE(std::isnan(dessus.Z));
    // The front view's middle is (400, 250), so X is 0. Its coefficient comes from the width, as
    // 10 / 680 is larger than 3 / 425.
    const TPoint3DQuilmo face = e.PointEcranToReel(QPointF(400, 250 - 10), VUE_FACE);
    EXPECT_NEAR(face.X, 0, 1e-12);
    EXPECT_TRUE(std::isnan(face.Y));
    EXPECT_NEAR(face.Z, 10 * e.CoefVueFace, 1e-12);
    // A point picked in one view merges into the point of the other.
    TPoint3DQuilmo p = dessus;
    // The front pick has no Y, so 0.5 from the top view survives, while X is replaced by the later
    // pick.
    p.SetXYZ(face.X, face.Y, face.Z);
    EXPECT_NEAR(p.X, 0, 1e-12);
    EXPECT_NEAR(p.Y, 0.5, 1e-12);
    EXPECT_NEAR(p.Z, face.Z, 1e-12);

    // An unknown view gives zero for lengths and screen points, but an entirely unset point for
    // real coordinates, so merging that point changes nothing.
    EXPECT_EQ(e.DimensionReeleToEcran(3, 2), 0);
    EXPECT_EQ(e.DimensionEcranToReel(3, 0), 0);
    EXPECT_EQ(e.Point3DReelToEcran(TPoint3DQuilmo(1, 2, 3), 2), QPointF(0, 0));
    TPoint2DQuilmo p2;
    p2.SetXY(1, 2);
    EXPECT_EQ(e.PointReelToEcran(p2, 4), QPointF(0, 0));
    const TPoint3DQuilmo aucun = e.PointEcranToReel(QPointF(10, 10), 2);
    EXPECT_TRUE(std::isnan(aucun.X) && std::isnan(aucun.Y) && std::isnan(aucun.Z));
}

TEST(TMyCercle3D, EllipseAcrossTheDirection)
{
    // The ring is centred on the second point, (0, 0, 1), and its points start at index 1: n
    // points make a table of n + 1 entries.
    const TMyCercle3D c(4, {0, 0, 0}, {0, 0, 1}, 1, 1);
    ASSERT_EQ(c.nbpoint, 4);
    ASSERT_EQ(c.tab.size(), 5u);
    EXPECT_EQ(c.tab[0].X, 0);
    EXPECT_EQ(c.tab[0].Y, 0);
    EXPECT_EQ(c.tab[0].Z, 0);
    // Computed as (-1,0,1), (0,1,1), (1,0,1), (0,-1,1), stored reversed since the direction points up.
    const TMyPoint3D attendus[] = {{0, -1, 1}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(c.tab[i + 1].X, attendus[i].X, 1e-12) << i + 1;
        EXPECT_NEAR(c.tab[i + 1].Y, attendus[i].Y, 1e-12) << i + 1;
        EXPECT_NEAR(c.tab[i + 1].Z, attendus[i].Z, 1e-12) << i + 1;
    }
}

TEST(TMyCercle3D, PointsLieOnTheEllipseSquareToTheDirection)
{
    struct Case { TMyPoint3D p1, p2; double rx, ry; };
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}, 0.5, 0.25},     // along X
        {{0, 0, 0}, {-3, 0, 0}, 0.5, 0.25},    // along -X
        {{1, 1, 1}, {1, 4, 1}, 0.3, 0.3},      // along Y: the third choice of axes
        {{0, 0, 2}, {0, 0, -1}, 0.4, 0.2},     // downwards
        {{0, 0, 0}, {1, 2, -2}, 0.6, 0.1},     // oblique
    };
    for (const auto& c : cases) {
        // Twelve is a multiple of four, so the evenly spaced points fall on the ends of both axes.
        // The farthest and nearest distances are then exactly the two radii, which a count such as
        // 10 would not give.
        const TMyCercle3D cercle(12, c.p1, c.p2, c.rx, c.ry);
        ASSERT_EQ(cercle.tab.size(), 13u);
        TMyPoint3D d = Vecteur3D(c.p2, c.p1);
        Normalise3D(d);
        double plusLoin = 0;
        double plusPres = 1e9;
        for (int i = 1; i <= 12; ++i) {
            const TMyPoint3D r = Vecteur3D(cercle.tab[static_cast<size_t>(i)], c.p2);
            EXPECT_NEAR(ProduitScalaire3D(r, d), 0, 1e-12) << "in the plane square to the direction";
            const double l = std::sqrt(ProduitScalaire3D(r, r));
            plusLoin = std::max(plusLoin, l);
            plusPres = std::min(plusPres, l);
        }
        EXPECT_NEAR(plusLoin, std::max(c.rx, c.ry), 1e-12);
        EXPECT_NEAR(plusPres, std::min(c.rx, c.ry), 1e-12);
    }
    // Opposite directions give the same winding seen along the direction.
    const TMyCercle3D plus(8, {0, 0, 0}, {5, 0, 0}, 1, 1);
    const TMyCercle3D moins(8, {0, 0, 0}, {-5, 0, 0}, 1, 1);
    // True when the step from the first ring point to the second turns right-handed about dir. For
    // the four-point ring above, (0, -1) then (1, 0) gives a cross product of +1 along Z. Each
    // ring is measured against its own direction, so equal answers mean the same winding for
    // someone looking along it.
    auto sens = [](const TMyCercle3D& cercle, const TMyPoint3D& centre, const TMyPoint3D& dir) {
        const TMyPoint3D a = Vecteur3D(cercle.tab[1], centre);
        const TMyPoint3D b = Vecteur3D(cercle.tab[2], centre);
        return ProduitScalaire3D(ProduitVectoriel3D(a, b), dir) > 0;
    };
    EXPECT_EQ(sens(plus, {5, 0, 0}, {1, 0, 0}), sens(moins, {-5, 0, 0}, {-1, 0, 0}));

    // With no points asked for, only the entry at index 0 remains.
    const TMyCercle3D vide(0, {0, 0, 0}, {1, 0, 0}, 1, 1);
    EXPECT_EQ(vide.tab.size(), 1u);
}

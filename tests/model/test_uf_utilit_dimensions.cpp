#include "model/TUnite.h"
#include "model/uf_utilit_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CasAxe
{
    TNormale3D normale;
    double L, H, D;
    double X, Y, Z;
};

} // namespace

TEST(UtilitDimensions, BoxByBlowingAxis)
{
    const double e = 0.08;
    const CasAxe cas[] = {
        {{0, 0, -1}, 0.6, 0.3, 0, 0.6, 0.3, e},     // ceiling, rectangular
        {{0, 0, 1}, 0.6, 0.3, 0.25, 0.25, 0.25, e}, // floor, round
        {{0, -1, 0}, 0.6, 0.3, 0, 0.6, e, 0.3},     // front wall
        {{0, 1, 0}, 0, 0, 0.25, 0.25, e, 0.25},     // back wall, round
        {{1, 0, 0}, 0.6, 0.3, 0, e, 0.6, 0.3},      // left wall
        {{-1, 0, 0}, 0, 0, 0.4, e, 0.4, 0.4},       // right wall, round
    };
    for (const CasAxe& c : cas) {
        TMyPoint3D b{-1, -1, -1};
        ASSERT_TRUE(BoiteParAxe(AxeDeSoufflage(c.normale), c.L, c.H, c.D, b));
        EXPECT_DOUBLE_EQ(b.X, c.X) << c.normale.X << c.normale.Y << c.normale.Z;
        EXPECT_DOUBLE_EQ(b.Y, c.Y) << c.normale.X << c.normale.Y << c.normale.Z;
        EXPECT_DOUBLE_EQ(b.Z, c.Z) << c.normale.X << c.normale.Y << c.normale.Z;
    }
    // Along no axis the box is left as it was.
    TMyPoint3D b{1, 2, 3};
    EXPECT_EQ(AxeDeSoufflage(TNormale3D(0.7, 0.7, 0)), AxeSoufflage::Aucun);
    EXPECT_FALSE(BoiteParAxe(AxeSoufflage::Aucun, 0.6, 0.3, 0, b));
    EXPECT_EQ(b.X, 1);
    EXPECT_EQ(b.Z, 3);
    // A D that is not a number sizes as round.
    ASSERT_TRUE(BoiteParAxe(AxeSoufflage::Z, 0.6, 0.3, std::nan(""), b));
    EXPECT_TRUE(std::isnan(b.X));
    EXPECT_EQ(b.Z, 0.08);
}

TEST(UtilitDimensions, NewSizesTurnARectangleBackAndDropARoundsRotation)
{
    TUnite u(nullptr);
    u.SetNormale3D(TNormale3D(0, -1, 0)); // front wall
    u.SetRotation(TMyPoint3D{180, 0, 0});
    SetNouvellesDimensions(&u, 0.6, 0.3, 0);
    // Two quarter turns in the wall's plane: the box comes back as sized, turned by 180 degrees.
    EXPECT_DOUBLE_EQ(u.DimXReele(), 0.6);
    EXPECT_DOUBLE_EQ(u.DimYReele(), 0.08);
    EXPECT_DOUBLE_EQ(u.DimZReele(), 0.3);
    EXPECT_DOUBLE_EQ(u.Rotation().X + u.Rotation().Y + u.Rotation().Z, 180);

    u.SetRotation(TMyPoint3D{0, 0, 90});
    u.SetNormale3D(TNormale3D(0, 0, -1)); // ceiling, a quarter turn about Z swaps L and H
    SetNouvellesDimensions(&u, 0.6, 0.3, 0);
    EXPECT_DOUBLE_EQ(u.DimXReele(), 0.3);
    EXPECT_DOUBLE_EQ(u.DimYReele(), 0.6);
    EXPECT_DOUBLE_EQ(u.Rotation().Z, 90);

    SetNouvellesDimensions(&u, 0, 0, 0.25);
    EXPECT_DOUBLE_EQ(u.DimXReele(), 0.25);
    EXPECT_DOUBLE_EQ(u.DimYReele(), 0.25);
    EXPECT_DOUBLE_EQ(u.DimZReele(), 0.08);
    EXPECT_EQ(u.Rotation().Z, 0);

    // A damaged angle turns a bounded number of times.
    u.SetRotation(TMyPoint3D{1e300, 0, 0});
    u.SetNormale3D(TNormale3D(1, 0, 0));
    EXPECT_NO_THROW(SetNouvellesDimensions(&u, 0.6, 0.3, 0));
    SetNouvellesDimensions(nullptr, 1, 1, 0);
}

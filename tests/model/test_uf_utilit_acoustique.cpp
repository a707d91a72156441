#include "model/uf_utilit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();

TBaseSpectreOctave Spectre(std::initializer_list<double> bands)
{
    TBaseSpectreOctave s{};
    size_t i = 1;
    for (double b : bands)
        s[i++] = b;
    return s;
}
} // namespace

TEST(PonderationA, OctaveCentresToATenthOfADecibel)
{
    struct Case { double f; double expected; };
    const Case cases[] = {{63, -26.2}, {125, -16.2}, {250, -8.7}, {500, -3.2},
                          {1000, 0.0}, {2000, 1.2},  {4000, 1.0}, {8000, -1.1}};
    for (const auto& c : cases)
        EXPECT_NEAR(PonderationA(c.f), c.expected, 0.05) << c.f;
    EXPECT_NEAR(PonderationA(1000), 0.0, 0.01);
    // The curve has its maximum between 2 and 4 kHz and falls steeply at both ends.
    EXPECT_GT(PonderationA(2500), PonderationA(1000));
    EXPECT_LT(PonderationA(20), -50);
    EXPECT_LT(PonderationA(20000), -9);
}

TEST(PonderationA, FailuresGiveZero)
{
    for (double f : {0.0, NaN, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(PonderationA(f), 0.0) << f;
}

TEST(SpectresOctaves, AWeightingKeepsNaNBands)
{
    const TBaseSpectreOctave s = Spectre({50, 50, NaN, 50, 50, 50, 50, 50});
    const TBaseSpectreOctave a = PondereOctavesA(s);
    for (int b = 1; b <= 8; ++b) {
        if (b == 3)
            EXPECT_TRUE(std::isnan(a[3]));
        else
            EXPECT_NEAR(a[static_cast<size_t>(b)], 50 + PonderationA(FrequencesOctaves[static_cast<size_t>(b)]), 1e-12) << b;
    }
    EXPECT_NEAR(a[1], 50 - 26.2, 0.05);
    EXPECT_NEAR(a[5], 50, 0.01);
}

TEST(SpectresOctaves, EnergeticSum)
{
    struct Case { const char* what; TBaseSpectreOctave s; double expected; };
    const double tenLog8 = 10 * std::log10(8.0);
    const Case cases[] = {
        {"eight equal bands", Spectre({40, 40, 40, 40, 40, 40, 40, 40}), 40 + tenLog8},
        {"one band dominates", Spectre({80, 0, 0, 0, 0, 0, 0, 0}), 10 * std::log10(1e8 + 7)},
        {"two equal bands, rest silent", Spectre({-200, -200, 30, 30, -200, -200, -200, -200}),
         30 + 10 * std::log10(2.0)},
        {"all zero", Spectre({0, 0, 0, 0, 0, 0, 0, 0}), tenLog8},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SommeNiveauxDb(c.s), c.expected, 1e-9) << c.what;
    EXPECT_TRUE(std::isnan(SommeNiveauxDb(Spectre({40, 40, 40, NaN, 40, 40, 40, 40}))));
    const double minusInf = -std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(SommeNiveauxDb(Spectre({minusInf, minusInf, minusInf, minusInf, minusInf, minusInf,
                                                    minusInf, minusInf}))));
    // Index 0 is not a band.
    TBaseSpectreOctave s = Spectre({40, 40, 40, 40, 40, 40, 40, 40});
    s[0] = 500;
    EXPECT_NEAR(SommeNiveauxDb(s), 40 + tenLog8, 1e-9);
}

TEST(DimensionMmVersMetres, LengthInMillimetres)
{
    EXPECT_NEAR(DimensionMmVersMetres(false, 0.02, 1500), 0.03, 1e-15);
    EXPECT_NEAR(DimensionMmVersMetres(true, 0.02, 1500), 0.015, 1e-15);
    EXPECT_EQ(DimensionMmVersMetres(false, 0.02, 0), 0.0);
    EXPECT_NEAR(DimensionMmVersMetres(false, -4, 250), -1, 1e-15);
}

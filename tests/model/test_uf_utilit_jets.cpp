/*
 * Checks the jet helpers against hand-worked values and at the edges of their input: distances
 * near zero, lengths of zero and jet numbers that do not exist.
 */
#include "catalogue/TBaseTerminalLigne.h"
#include "model/uf_utilit_jets.h"

#include <gtest/gtest.h>

TEST(RapportPuissances, ThresholdAndFlag)
{
    // kC * Ak^kA / x^kB, times 2 Vt without the flag.
    EXPECT_DOUBLE_EQ(RapportPuissances(true, 2.0, 0.04, 0.25, 0.5, 1.0, 3.0), 3.0 * 0.2 / 2.0);
    // Here 2 Vt is 0.5, so 3 * 0.2 / 2 = 0.3 is halved to 0.15.
    EXPECT_DOUBLE_EQ(RapportPuissances(false, 2.0, 0.04, 0.25, 0.5, 1.0, 3.0), 2 * 0.25 * 3.0 * 0.2 / 2.0);
    EXPECT_DOUBLE_EQ(RapportPuissances(true, 4.0, 9.0, 1.0, 0.5, 2.0, 1.0), 3.0 / 16.0);
    // At a distance of 0.01 or less the ratio is 0, which avoids dividing by zero.
    for (double x : {0.01, 0.0, -3.0})
        EXPECT_EQ(RapportPuissances(false, x, 1, 1, 1, 1, 1), 0.0) << x;
    EXPECT_GT(RapportPuissances(true, 0.0101, 1, 1, 1, 1, 1), 0.0);
}

TEST(DimensionMmVersMetres, LengthInMillimetres)
{
    EXPECT_NEAR(DimensionMmVersMetres(false, 0.02, 1500), 0.03, 1e-15);
    // The flag halves the result: 0.02 * 1.5 m = 0.03 becomes 0.015.
    EXPECT_NEAR(DimensionMmVersMetres(true, 0.02, 1500), 0.015, 1e-15);
    EXPECT_EQ(DimensionMmVersMetres(false, 0.02, 0), 0.0);
    EXPECT_NEAR(DimensionMmVersMetres(false, -4, 250), -1, 1e-15);
}

TEST(ReglesProduit, LtAkVkOfEachJet)
{
    TBaseTerminalLigne ligne;
    ASSERT_TRUE(ligne.indicateurs);
    auto& ind = *ligne.indicateurs;
    // Distinct values per jet expose a mixed-up slot.
    ind.pAk1 = 0.11; ind.vk1 = 1.1; ind.lt1 = 11;
    ind.pAk2 = 0.22; ind.vk2 = 2.2; ind.lt2 = 22;
    ind.pAk3 = 0.33; ind.vk3 = 3.3; ind.lt3 = 33;
    ind.pAk4 = 0.44; ind.vk4 = 4.4; ind.lt4 = 44;
    for (int jet = 1; jet <= 4; ++jet) {
        double ak = -9, vk = -9, lt = -9;
        GetLtAkVkDeLigne(&ligne, jet, ak, vk, lt);
        EXPECT_DOUBLE_EQ(ak, 0.11 * jet);
        EXPECT_DOUBLE_EQ(vk, 1.1 * jet);
        EXPECT_DOUBLE_EQ(lt, 11.0 * jet);
    }
    // Outside 1 to 4, the -9 markers must survive.
    for (int jet : {0, 5, -1}) {
        double ak = -9, vk = -9, lt = -9;
        GetLtAkVkDeLigne(&ligne, jet, ak, vk, lt);
        EXPECT_EQ(ak, -9);
        EXPECT_EQ(vk, -9);
        EXPECT_EQ(lt, -9);
    }
    double ak = -9, vk = -9, lt = -9;
    GetLtAkVkDeLigne(nullptr, 1, ak, vk, lt);
    EXPECT_EQ(ak, -9);
}

/*
 * Checks the A-weighting curve, the energetic sum of octave levels and the octave spectrum of an
 * air terminal. Spectra are arrays whose bands run from 1 to 8, with index 0 unused. The terminal
 * spectrum depends on shared state: it looks up a third-octave set by its key in the global
 * BaseTechCourante, so these tests swap that pointer and put it back at the end. Expected values
 * are computed again here from the decibel formulas.
 */
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/uf_utilit_acoustique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include "common/TestEnv.h"

namespace {

// Fills the bands from index 1 and leaves index 0, and any band not given, at 0. The index is not
// checked, so a caller passes eight values at most.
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
    // Half a tenth of tolerance, because the reference values are themselves rounded to a tenth.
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
        // Band 3 needs its own test: NaN is near nothing, not even itself, so EXPECT_NEAR would
        // fail on it.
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
    // The sum is 10 log10 of the added powers 10^(L/10). Eight bands at 40 dB give 40 + 9.03 =
    // 49.03. Zero decibels is a power of 1, not silence, so eight zeros still give 9.03; the rows
    // that need silence use -200.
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
    // With no power at all the logarithm is minus infinity, and that must come out as NaN, not as
    // a level.
    EXPECT_TRUE(std::isnan(SommeNiveauxDb(Spectre({minusInf, minusInf, minusInf, minusInf, minusInf, minusInf,
                                                    minusInf, minusInf}))));
    // Index 0 is not a band.
    TBaseSpectreOctave s = Spectre({40, 40, 40, 40, 40, 40, 40, 40});
    s[0] = 500;
    EXPECT_NEAR(SommeNiveauxDb(s), 40 + tenLog8, 1e-9);
}

namespace {

// A technical base with two acoustic sets, installed as the current one for one test.
class BaseTechDeTest
{
public:
    // Keeps the previous base so that the destructor can put it back. FBase owns the test base,
    // and the destructor body runs before its members go, so the global pointer never outlives
    // what it points to.
    BaseTechDeTest()
    {
        FAncienne = BaseTechCourante;
        FBase = std::make_unique<TBaseTech>();
        BaseTechCourante = FBase.get();
    }
    ~BaseTechDeTest() { BaseTechCourante = FAncienne; }
    void AjouteJeu(const QString& abrege, double niveau)
    {
        auto jeu = std::make_unique<TBaseJeuAc>();
        jeu->abrege = abrege;
        // Third octaves also count from 1. A different level at each index makes a lookup shifted
        // by one band show up in the result.
        for (size_t k = 1; k < jeu->TabAc.size(); ++k)
            jeu->TabAc[k] = niveau - static_cast<double>(k); // falls by 1 dB per third octave
        FBase->Acous.Add(std::move(jeu));
    }

private:
    TBaseTech* FAncienne = nullptr;
    std::unique_ptr<TBaseTech> FBase;
};

double SommeDe3(double a, double b, double c)
{
    return 10 * std::log10(std::pow(10, a / 10) + std::pow(10, b / 10) + std::pow(10, c / 10));
}

} // namespace

TEST(SpectreOctaveTerminal, KeysByAirDirection)
{
    BaseTechDeTest base;
    base.AjouteJeu("SOUF", 0);
    base.AjouteJeu("REP", 10);
    base.AjouteJeu("APP", 20);
    base.AjouteJeu("REJ", 30);
    TBaseTerminalLigne ligne;
    ligne.AbregeKoctSoufflage = "SOUF";
    ligne.AbregeKoctReprise = "REP";
    ligne.AbregeKoctApport = "APP";
    ligne.AbregeKoctRejet = "REJ";
    ligne.indicateurs->dbA = 30;
    ligne.indicateursReprise->dbA = 25;

    // Octave b gathers the third octaves 3b-2 to 3b. For band 1 with a set level of 0 and 30
    // dB(A), these are 29, 28 and 27 dB, which add up to about 32.85 dB.
    auto attendu = [](double niveauJeu, double dbA, int bande) {
        const int k = 3 * bande;
        return SommeDe3(niveauJeu - (k - 2) + dbA, niveauJeu - (k - 1) + dbA, niveauJeu - k + dbA);
    };
    struct Case { int sens; double niveauJeu; };
    // Directions 3 and 4 take the extract set but still the level of indicateurs, 30. The 25 in
    // indicateursReprise serves direction 8 alone, and the two levels differ so that a mix-up
    // would show.
    for (const Case& c : {Case{1, 0}, Case{3, 10}, Case{4, 10}, Case{5, 20}, Case{6, 30}}) {
        const TBaseSpectreOctave s = GetSpectreOctaveTerminal(c.sens, &ligne);
        for (int b = 1; b <= 8; ++b)
            EXPECT_NEAR(s[static_cast<size_t>(b)], attendu(c.niveauJeu, 30, b), 1e-9) << c.sens << " band " << b;
    }
    // Supply and extract: the two spectra add energetically.
    const TBaseSpectreOctave s8 = GetSpectreOctaveTerminal(8, &ligne);
    for (int b = 1; b <= 8; ++b) {
        const double soufflage = attendu(0, 30, b);
        const double reprise = attendu(10, 25, b);
        EXPECT_NEAR(s8[static_cast<size_t>(b)],
                    10 * std::log10(std::pow(10, soufflage / 10) + std::pow(10, reprise / 10)), 1e-9);
    }
}

TEST(SpectreOctaveTerminal, MissingSetsAndEqualSpectra)
{
    BaseTechDeTest base;
    TBaseTerminalLigne ligne;
    ligne.AbregeKoctSoufflage = "ABSENT";
    ligne.indicateurs->dbA = 30;
    // No set for the key: every band is dbA + 10 log10(3).
    for (int sens : {1, 2, 7, 0}) {
        const TBaseSpectreOctave s = GetSpectreOctaveTerminal(sens, &ligne);
        for (int b = 1; b <= 8; ++b)
            EXPECT_NEAR(s[static_cast<size_t>(b)], 30 + 10 * std::log10(3.0), 1e-9) << sens;
        EXPECT_NEAR(s[1], 34.77, 0.005);
    }
    // Direction 8 with two equal spectra: 3.01 dB above either.
    ligne.AbregeKoctReprise = "ABSENT";
    ligne.indicateursReprise->dbA = 30;
    const TBaseSpectreOctave s = GetSpectreOctaveTerminal(8, &ligne);
    for (int b = 1; b <= 8; ++b)
        EXPECT_NEAR(s[static_cast<size_t>(b)], 30 + 10 * std::log10(3.0) + 10 * std::log10(2.0), 1e-9);

    EXPECT_EQ(GetSpectreOctaveTerminal(1, nullptr), TBaseSpectreOctave{});
}

TEST(SpectreOctaveTerminal, FailedComputationGivesZeros)
{
    BaseTechDeTest base;
    base.AjouteJeu("SOUF", 0);
    base.AjouteJeu("REP", 10);
    TBaseTerminalLigne ligne;
    ligne.AbregeKoctSoufflage = "SOUF";
    ligne.AbregeKoctReprise = "REP";
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    struct Case { const char* what; int sens; double dbA; double dbAReprise; };
    // A level of 5000 is finite, but 10^500 exceeds what a double can hold, so the sum becomes
    // infinite. One failing value clears the whole spectrum instead of leaving some bands filled.
    const Case cases[] = {
        {"supply level not a number", 1, NaN, 20},
        {"supply level infinite", 1, Inf, 20},
        {"energetic sum overflows", 1, 5000, 20},
        {"extract level not a number", 8, 20, NaN},
        {"extract sum overflows", 8, 20, 5000},
        {"extract direction, level not a number", 3, NaN, 20},
    };
    for (const auto& c : cases) {
        ligne.indicateurs->dbA = c.dbA;
        ligne.indicateursReprise->dbA = c.dbAReprise;
        EXPECT_EQ(GetSpectreOctaveTerminal(c.sens, &ligne), TBaseSpectreOctave{}) << c.what;
    }
    // The same line with sound levels gives a spectrum again.
    ligne.indicateurs->dbA = 20;
    ligne.indicateursReprise->dbA = 20;
    for (int sens : {1, 3, 8})
        EXPECT_GT(GetSpectreOctaveTerminal(sens, &ligne)[1], 20.0) << sens;
}

TEST(SpectreOctaveTerminal, NoTechnicalBaseGivesZeros)
{
    TBaseTech* ancienne = BaseTechCourante;
    // Set by hand because BaseTechDeTest always installs a base. The check below is an EXPECT,
    // which does not return on failure, so the pointer is restored either way.
    BaseTechCourante = nullptr;
    TBaseTerminalLigne ligne;
    ligne.indicateurs->dbA = 30;
    EXPECT_EQ(GetSpectreOctaveTerminal(1, &ligne), TBaseSpectreOctave{});
    BaseTechCourante = ancienne;
}

/*
 * Pins the exact text the number formatters give, with a comma as decimal separator: fixed,
 * scientific and general notation, then a printf-like function taking a pattern and a braced
 * argument list. The fixed cases form a table run through one parameterized test; the others
 * compare directly. A change in rounding, sign or exponent width fails here.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

struct FixedCase { double x; int n; const char* expected; };

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, WritesCommaAndRoundsHalfAwayOnDecimalValue)
{
    const auto& c = GetParam();
    // Rounding follows the decimal value, not the stored bits: 2.675 is held slightly below the
    // tie in binary, yet 2,68 is expected.
    EXPECT_EQ(FormatFixed(c.x, c.n).toStdString(), c.expected) << c.x;
}

// A result that rounds to zero loses its minus sign: -0.001 gives 0,00. The lambda names cases by
// index because gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Cases, FormatFixedTest, ::testing::Values(
    FixedCase{1.5, 2, "1,50"}, FixedCase{0.125, 2, "0,13"}, FixedCase{2.675, 2, "2,68"},
    FixedCase{-0.125, 2, "-0,13"}, FixedCase{0.0, 2, "0,00"}, FixedCase{-0.001, 2, "0,00"},
    FixedCase{9.995, 2, "10,00"}, FixedCase{999.9999, 3, "1000,000"}, FixedCase{12.0, 0, "12"},
    FixedCase{2.5, 0, "3"}, FixedCase{0.0004, 4, "0,0004"}, FixedCase{0.00004, 4, "0,0000"},
    FixedCase{0.00005, 4, "0,0001"}, FixedCase{1234567.891, 1, "1234567,9"},
    FixedCase{1e20, 2, "100000000000000000000,00"}, FixedCase{3.14159, 4, "3,1416"}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return "case" + std::to_string(info.index); });

TEST(FormatFixed, NonFiniteValuesHaveWords)
{
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "NAN");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "INF");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST(FormatScientific, OneDigitTwoDecimalsThreeExponentDigits)
{
    EXPECT_EQ(FormatScientific(1234567, 2), "1,23E+006");
    EXPECT_EQ(FormatScientific(2000000, 2), "2,00E+006");
    EXPECT_EQ(FormatScientific(0.0000012, 2), "1,20E-006");
    // The mantissa 9.996 rounds to 10.00, so it becomes 1,00 and the exponent moves from 10 to 11.
    EXPECT_EQ(FormatScientific(-9.996e10, 2), "-1,00E+011");
    EXPECT_EQ(FormatScientific(0.0, 2), "0,00E+000");
    EXPECT_EQ(FormatScientific(1.5e-300, 1), "1,5E-300");
}

TEST(FormatGeneral, ShortestTextUpToPrecision)
{
    EXPECT_EQ(FormatGeneral(1.5), "1,5");
    // The sum is 0.30000000000000004 in binary; at fifteen significant digits the error
    // disappears.
    EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0,3");
    EXPECT_EQ(FormatGeneral(100.0), "100");
    EXPECT_EQ(FormatGeneral(-0.00001), "-0,00001");
    EXPECT_EQ(FormatGeneral(0.000001), "1E-6");
    EXPECT_EQ(FormatGeneral(1.5e20), "1,5E20");
    EXPECT_EQ(FormatGeneral(123456789012345.0), "123456789012345");
    EXPECT_EQ(FormatGeneral(0.0), "0");
    EXPECT_EQ(FormatGeneral(2.0 / 3.0), "0,666666666666667");
}

TEST(Format, DirectivesOfThePatterns)
{
    EXPECT_EQ(Format("%d", {42}), "42");
    EXPECT_EQ(Format("%.2f", {1.005}), "1,01");
    EXPECT_EQ(Format("%.4f m", {0.5}), "0,5000 m");
    EXPECT_EQ(Format("%f", {3.14159}), "3,14");
    EXPECT_EQ(Format("%s %s", {QString("Copie de"), QString("Projet")}), "Copie de Projet");
    EXPECT_EQ(Format("%s0%d", {QString("lb"), 5}), "lb05");
    EXPECT_EQ(Format("%5d|%-4s|", {7, QString("ab")}), "    7|ab  |");
    // On an integer, the precision is a minimum digit count filled with zeros.
    EXPECT_EQ(Format("%.3d", {7}), "007");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("%x", {255}), "FF");
    EXPECT_EQ(Format("%d", {2.6}), "3");
    EXPECT_EQ(Format("%.2e", {1234567.0}), "1,23E+006");
}

TEST(Format, MissingArgumentsAndUnknownDirectivesDoNotThrow)
{
    EXPECT_EQ(Format("a %d b %s", {1}), "a 1 b ");
    EXPECT_EQ(Format("%q and %", {}), "%q and %");
    EXPECT_EQ(Format("%d", {QString("abc")}), "0");
}

/*
 * Checks the numeric helpers with tables of inputs and expected results: zero tests, four-way
 * minimum and maximum, rounding, binomials, trimming of zeros, and conversions between numbers and
 * text. The two rounding rules differ and must stay apart: ArrondiDecimales sends ties to even,
 * while FormatReel sends them away from zero. The text parsers never report an error; input they
 * refuse reads as 0 or false, and a final loop feeds them random bytes.
 */
#include "platform/NumberRoutines.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include "common/TestEnv.h"

namespace {
const double Inf = std::numeric_limits<double>::infinity();
struct FloatCase { const char* text; double expected; };
} // namespace

TEST(IsZero, BoundsAndNaN)
{
    struct Case { double x; bool eps; bool milli; };
    // Both limits are exclusive: 9e-18 is zero for the strict test but 1e-17 is not, and 0.000999
    // is zero for the loose one but 0.001 is not.
    const Case cases[] = {
        {0.0, true, true},           {-0.0, true, true},        {9e-18, true, true},
        {-9e-18, true, true},        {1e-17, false, true},      {-1e-17, false, true},
        {0.000999, false, true},     {-0.000999, false, true},  {0.001, false, false},
        {-0.001, false, false},      {1.0, false, false},       {Inf, false, false},
        {-Inf, false, false},
        // A value never computed (NaN) must read as zero for both tests.
        {NaN, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsZeroEps(c.x), c.eps) << c.x;
        EXPECT_EQ(IsZeroMilli(c.x), c.milli) << c.x;
    }
}

TEST(MinMax4, EachPositionCanWin)
{
    struct Case { double a, b, c, d, mn, mx; };
    // The first four rows put the minimum and the maximum once in each of the four positions, so
    // an argument left out of the comparison shows up.
    const Case cases[] = {
        {1, 2, 3, 4, 1, 4}, {4, 3, 2, 1, 1, 4}, {3, 1, 4, 2, 1, 4}, {2, 4, 1, 3, 1, 4},
        {-1, -1, -1, -1, -1, -1}, {0.5, -7, 12, 0, -7, 12}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Min4(c.a, c.b, c.c, c.d), c.mn);
        EXPECT_DOUBLE_EQ(Max4(c.a, c.b, c.c, c.d), c.mx);
    }
    EXPECT_DOUBLE_EQ(MmToM(1500), 1.5);
    EXPECT_DOUBLE_EQ(MmToM(-2), -0.002);
}

TEST(ArrondiDecimales, TiesToEvenAndFailures)
{
    struct Case { int n; double x; double expected; };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A negative n rounds left of the
    // separator: 125 at -1 is 12.5 tens, hence 12 tens or 120. NaN, infinity and 1e19, which is
    // beyond a signed 64-bit integer, give 0.
    const Case cases[] = {
        {0, 2.5, 2},       {0, 3.5, 4},     {0, -2.5, -2},   {0, -3.5, -4},   {0, 2.4999, 2},
        {2, 1.005, 1.0},   // 100.49999... in binary
        {2, 1.2345, 1.23}, {2, 1.2351, 1.24}, {2, 0.125, 0.12}, {2, 0.375, 0.38},
        {3, 1.23456, 1.235}, {1, 12.25, 12.2}, {-1, 125, 120}, {-1, 135, 140},
        {2, NaN, 0},       {2, Inf, 0},      {0, 1e19, 0},    {0, -1e19, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ArrondiDecimales(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST(Combinaison, BinomialCoefficients)
{
    struct Case { int n, k; qint64 expected; };
    // A negative k counts as no choice at all and gives 0, while k = 0 gives 1, even for n = 0.
    const Case cases[] = {{5, 2, 10}, {5, 0, 1}, {5, 4, 5}, {5, 5, 1}, {5, 1, 5}, {5, 3, 10},
                          {6, 3, 20}, {10, 4, 210}, {20, 10, 184756}, {0, 0, 1}, {5, -1, 0},
                          {30, 15, 155117520}};
    for (const auto& c : cases)
        EXPECT_EQ(Combinaison(c.n, c.k), c.expected) << c.n << " " << c.k;
    // Rows of Pascal's triangle add up to 2^n.
    for (int n = 0; n <= 25; ++n) {
        qint64 sum = 0;
        for (int k = 0; k <= n; ++k)
            sum += Combinaison(n, k);
        // Row 4, for example, is 1 + 4 + 6 + 4 + 1 = 16. The 1 is widened to 64 bits before the
        // shift to match the type of the sum.
        EXPECT_EQ(sum, qint64(1) << n) << n;
    }
}

TEST(SupprimeZerosFinaux, DecimalPartOnly)
{
    struct Case { const char* in; const char* out; };
    // Zeros go only from the end of the decimal part, before an exponent if there is one, and the
    // separator goes too once nothing follows it. So 100,00 becomes 100, while 100 and 1,05 stay
    // whole.
    const Case cases[] = {{"100,50", "100,5"}, {"100,00", "100"},   {"1,50E+003", "1,5E+003"},
                          {"10", "10"},         {"100", "100"},      {"2,00E-006", "2E-006"},
                          {"1.500", "1.5"},     {"0,", "0"},         {"", ""},
                          {"-0,0", "-0"},       {"1,05", "1,05"},    {"NAN", "NAN"},
                          {"1,0e5", "1e5"}};
    for (const auto& c : cases) {
        // The routine edits its argument in place, so each case needs its own modifiable string.
        QString s = QString::fromUtf8(c.in);
        SupprimeZerosFinaux(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(FormatReel, FixedOrScientific)
{
    struct Case { int n; double x; const char* expected; };
    // Scientific form starts above 1000000 and below 1e-5, except that 1e-18 counts as zero. Its
    // mantissa keeps at most two decimals: 0.0000012345 with n = 4 gives 1,23E-006. In fixed form
    // a small value can vanish: 0.000012345 at four decimals is 0.
    const Case cases[] = {
        {2, 0.0, "0"},           {2, 2.50, "2,5"},          {3, 0.0000012, "1,2E-006"},
        {2, 1234567, "1,23E+006"}, {2, 2000000, "2E+006"},   {2, 1000000, "1000000"},
        {2, -1234567, "-1,23E+006"}, {2, 0.00001, "0"},      // 1e-5 itself stays fixed
        {4, 0.0000012345, "1,23E-006"}, {4, 0.000012345, "0"}, {2, 0.125, "0,13"},   {0, 2.5, "3"},
        {2, 100.5, "100,5"},      {3, -0.0005, "-0,001"},    {2, NaN, "NAN"},
        {2, 1e-18, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatReel(c.n, c.x), QString::fromUtf8(c.expected)) << c.n << " " << c.x;
}

TEST(FloatToStrArrondi, ShortestTextOfTheRoundedValue)
{
    struct Case { int n; double x; const char* expected; };
    // The results agree with ArrondiDecimales followed by the general format: 1.005 gives 1, and
    // infinity and 1e19 give 0. NaN is the exception, with an empty text.
    const Case cases[] = {{2, NaN, ""},       {2, 1.005, "1"},        {2, 1.2351, "1,24"},
                          {0, 2.5, "2"},      {0, 3.5, "4"},          {3, 0.1 + 0.2, "0,3"},
                          {2, -12.345678, "-12,35"}, {1, 1e19, "0"},   {2, Inf, "0"},
                          {4, 0.00012, "0,0001"}, {6, 0.0000015, "2E-6"}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrArrondi(c.n, c.x), QString::fromUtf8(c.expected)) << c.n << " " << c.x;
}

TEST(StrToFloatSecurise, BothSeparatorsNoThrow)
{
    // The whole text must be one number: 12abc gives 0, not 12. Comma and point both serve as
    // decimal separator, but only one may occur, so 1.000,5 gives 0. Outer spaces are ignored and
    // an overflow such as 1e999 gives 0.
    const FloatCase cases[] = {
        {"2.5", 2.5}, {"2,5", 2.5}, {"", 0}, {"1.000,5", 0}, {"1,5E3", 1500}, {"1.5e-3", 0.0015},
        {"-3", -3}, {"  4,25  ", 4.25}, {"+7", 7}, {"abc", 0}, {"12abc", 0}, {"1e999", 0},
        {",5", 0.5}, {"5,", 5}, {"-", 0}, {"1e", 0}, {"NAN", 0}, {"INF", 0}, {"1,2,3", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatSecurise(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(StrToIntSecurise, DecimalIntegersOf32BitsOnly)
{
    struct Case { const char* text; int expected; };
    // Values outside the signed 32-bit range give 0 instead of wrapping. A leading space is
    // accepted, a trailing one is not, and hexadecimal prefixes are refused.
    const Case cases[] = {{"", 0}, {"12.5", 0}, {"4294967296", 0}, {"2147483648", 0}, {"2147483647", 2147483647},
                          {"-2147483648", -2147483648}, {"-3", -3}, {"+5", 5}, {"+-5", 0}, {" 8", 8},
                          {"8 ", 0}, {"0x10", 0}, {"$10", 0}, {"abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntSecurise(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(StrToBoolSecurise, NumbersAndWords)
{
    // Any non-zero number is true, but only the comma works as separator here: 0,5 is true and 0.5
    // is false, unlike in StrToFloatSecurise.
    for (const char* t : {"-1", "1", "TRUE", "true", "True", "2", "0,5"})
        EXPECT_TRUE(StrToBoolSecurise(QString::fromLatin1(t))) << t;
    for (const char* t : {"0", "false", "yes", "", "0,0", "0.5", "vrai"})
        EXPECT_FALSE(StrToBoolSecurise(QString::fromLatin1(t))) << t;
}

TEST(Conversions, RandomBytesNeverThrow)
{
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced. Lengths
    // run from 0 to 11.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 5000; ++i) {
        QByteArray b(static_cast<int>(rng.bounded(12)), '\0');
        for (auto& c : b)
            c = static_cast<char>(rng.bounded(256));
        const QString s = QString::fromLatin1(b);
        EXPECT_NO_THROW({
            (void)StrToFloatSecurise(s);
            (void)StrToIntSecurise(s);
            (void)StrToBoolSecurise(s);
        });
    }
}

/*
 * Pins down how the cells of a semicolon-separated table become fields, numbers and flags, and how
 * values are written back. The splitters keep text as written; the number readers take a comma or
 * a point, work out simple formulas and fall back to 0 instead of failing. Tables of cases fix
 * exact results, then the random tests hold splitters, readers and FormatReel against one another.
 */
#include "platform/NumberRoutines.h"
#include "platform/TableCells.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include "common/TestEnv.h"

namespace {
} // namespace

TEST(SplitPointVirgule, FieldsKeptAsWritten)
{
    struct Case { const char* line; QStringList expected; };
    // An empty line has no field at all, while a lone separator has two. Quotes do not protect a
    // semicolon, and spaces are kept.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;b;", {"a", "b", ""}},
        {";", {"", ""}},
        {"a;;c", {"a", "", "c"}},
        {" a ; \"b;c\" ", {" a ", " \"b", "c\" "}},
        {"1,5;2.5;x", {"1,5", "2.5", "x"}}};
    for (const auto& c : cases)
        EXPECT_EQ(SplitPointVirgule(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(GetChampCsv, NthField)
{
    struct Case { int n; const char* line; const char* expected; };
    // Fields count from 1. A number outside the line gives an empty text, the same answer as a
    // field that is there but empty.
    const Case cases[] = {
        {3, "a;b", ""}, {2, "a;b", "b"}, {2, "a;;c", ""}, {1, "a;b", "a"}, {3, "a;;c", "c"},
        {1, "", ""},    {2, "a;b;", "b"}, {3, "a;b;", ""}, {4, "a;b;", ""}, {0, "a;b", ""},
        {-1, "a;b", ""}, {1, "abc", "abc"}, {2, "abc", ""}, {2, "x; y ;z", " y "}};
    for (const auto& c : cases)
        EXPECT_EQ(GetChampCsv(c.n, QString::fromUtf8(c.line)), QString::fromUtf8(c.expected))
            << c.n << " " << c.line;
}

TEST(SplitCsvColumns, RestOfTheLineInTheLastCell)
{
    struct Case { const char* line; int n; QStringList expected; };
    // The first n - 1 pieces fill the first cells and the rest stays uncut: 1;2;3;4;5 into 3 gives
    // 1, 2 and 3;4;5, so the last column may hold semicolons.
    const Case cases[] = {
        {"1;2;3", 3, {"1", "2", "3"}},
        {"1;2;3;4;5", 3, {"1", "2", "3;4;5"}},
        {"1;2;", 3, {"1", "2", ""}},
        // Fewer separators than columns: middle cells empty, last piece in the last cell.
        {"1;2", 4, {"1", "", "", "2"}},
        {"abc", 3, {"", "", "abc"}},
        {"", 2, {"", ""}},
        {"a;b", 1, {"a;b"}},
        {"a;b", 0, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(SplitCsvColumns(QString::fromUtf8(c.line), c.n), c.expected) << c.line << " " << c.n;
}

TEST(StrCharCount, Occurrences)
{
    EXPECT_EQ(StrCharCount("a;b;;c", ';'), 3);
    EXPECT_EQ(StrCharCount("", ';'), 0);
    EXPECT_EQ(StrCharCount(QString::fromUtf8("été"), QChar(0xE9)), 2);
}

TEST(StrToFloatCsv, NumbersAndFormulas)
{
    struct Case { const char* text; double expected; };
    // Operators have no precedence: 2+3*4 is (2+3)*4 = 20. A missing operand counts as 0, and
    // division by zero, overflow and the words NAN and INF give 0.
    const Case cases[] = {
        {"1,5", 1.5},     {"1.5", 1.5},      {"", 0},          {"3 m", 3},        {"12abc", 12},
        {"abc", 0},       {"  4.25", 4.25},  {"1e-3", 0.001},  {"1E3", 1000},     {"1,5E2", 150},
        {"-1e-3", -0.001}, {"5.", 5},        {".5", 0.5},      {".", 0},          {"1.5.3", 1.5},
        {"1e", 1},        {"1e+", 1},       {"NAN", 0},       {"INF", 0},        {"1e999", 0},
        // Formulas, strictly left to right.
        {"2+3", 5},       {"2+3*4", 20},     {"-5", -5},       {"+5", 5},         {"10/4", 2.5},
        {"1/0", 0},       {"10-2-3", 5},     {"2*0,5", 1},     {"3*", 0},         {"*3", 0},
        {" 2 + 3 ", 5},   {"1e-3*2", -4},    // "1e" then "-3" then "*2": the flag set by '*' wins
        // A sign after 'e' clears the flag: the whole text is one number and reading stops early.
        {"2*1e-3", 2},    {"2+1e-3", 2},     {" +-1e-5", 0},   {" -1e-5", -1e-5}, {"+1e-5", 1e-5},     {"2/1E+3", 2},    {"-2.7", -2.7},    {"1e300*1e300", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatCsv(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(StrToIntBoolCsv, TruncationAndSign)
{
    struct Case { const char* text; int i; bool b; };
    // The number is cut towards zero, so -2.7 gives -2, and 3e9, too large for an int, gives 0.
    // The flag is true when the cut value is above 0, which makes both 0,5 and -1 false.
    const Case cases[] = {{"-2.7", -2, false}, {"2,7", 2, true},  {"0,5", 0, false}, {"1", 1, true},
                          {"-1", -1, false},   {"", 0, false},    {"x", 0, false},   {"3e9", 0, false},
                          {"2147483647", 2147483647, true},       {"-2147483648", -2147483647 - 1, false},
                          {"1*3", 3, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(StrToIntCsv(QString::fromUtf8(c.text)), c.i) << c.text;
        EXPECT_EQ(StrToBoolCsv(QString::fromUtf8(c.text)), c.b) << c.text;
    }
}

TEST(CsvWriters, BoolIntFloat)
{
    EXPECT_EQ(BoolToCsv(true), "1");
    EXPECT_EQ(BoolToCsv(false), "0");
    struct IntCase { int i; const char* expected; };
    // Zero and negative values are written as an empty cell, so -3 would read back as 0.
    for (const IntCase& c : {IntCase{0, ""}, IntCase{-3, ""}, IntCase{7, "7"}, IntCase{123456, "123456"}})
        EXPECT_EQ(IntToCsv(c.i), QString::fromUtf8(c.expected)) << c.i;
    struct FloatCase { int n; double x; const char* expected; };
    // Trailing zeros are dropped, and 0, NaN and a value as small as 5e-18 become an empty cell.
    const FloatCase cases[] = {{2, 0.0, ""}, {2, NaN, ""}, {2, 5e-18, ""}, {2, 2.5, "2,5"},
                               {3, 0.125, "0,125"}, {2, 0.125, "0,13"}, {2, -1.0, "-1"},
                               {2, 2000000, "2E+006"}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToCsv(c.n, c.x), QString::fromUtf8(c.expected)) << c.x;
}

TEST(CsvWriters, RoundTripThroughTheReader)
{
    // Each value fits in four decimals and stays below 1e6, so nothing is rounded away; 999999.5
    // lies just under the scientific form.
    const double values[] = {1.5, -2.25, 1234.5678, 0.001, 999999.5, 42};
    for (double v : values)
        EXPECT_DOUBLE_EQ(StrToFloatCsv(FloatToCsv(4, v)), v) << v;
    for (int i : {1, 7, 2147483647})
        EXPECT_EQ(StrToIntCsv(IntToCsv(i)), i);
    EXPECT_TRUE(StrToBoolCsv(BoolToCsv(true)));
    EXPECT_FALSE(StrToBoolCsv(BoolToCsv(false)));
}

TEST(CellCodecs, RandomBytesNeverThrowNorCrash)
{
    // The fixed seed makes a failing text come up again on the next run.
    QRandomGenerator rng(20261212);
    const char alphabet[] = "0123456789.,;+-*/eE xa";
    for (int i = 0; i < 20000; ++i) {
        QString s;
        const int len = static_cast<int>(rng.bounded(16));
        for (int k = 0; k < len; ++k) {
            // Half of the texts from number-like characters, half from any byte.
            if (i % 2 == 0)
                s += QLatin1Char(alphabet[rng.bounded(static_cast<int>(sizeof alphabet - 1))]);
            else
                s += QChar(static_cast<ushort>(rng.bounded(256)));
        }
        // The field number runs from 0 to one past the last field, so both ends are also asked for
        // out of range.
        EXPECT_NO_THROW({
            const double v = StrToFloatCsv(s);
            EXPECT_TRUE(std::isfinite(v)) << s.toStdString();
            (void)StrToIntCsv(s);
            (void)StrToBoolCsv(s);
            const QStringList fields = SplitPointVirgule(s);
            EXPECT_EQ(fields.size(), s.isEmpty() ? 0 : StrCharCount(s, ';') + 1);
            for (int n = 0; n <= fields.size() + 1; ++n)
                EXPECT_EQ(GetChampCsv(n, s), n >= 1 && n <= fields.size() ? fields[n - 1] : QString());
            EXPECT_EQ(SplitCsvColumns(s, 3).size(), 3);
        }) << s.toStdString();
    }
}

TEST(FormatReel, RandomValuesReadBackThroughTheCellReader)
{
    QRandomGenerator rng(4242);
    for (int i = 0; i < 20000; ++i) {
        const double mantisse = rng.generateDouble() * 10.0;
        const int exposant = static_cast<int>(rng.bounded(30)) - 15;
        const double x = (rng.bounded(2) ? -1 : 1) * mantisse * std::pow(10.0, exposant);
        const int n = static_cast<int>(rng.bounded(7));
        const QString texte = FormatReel(n, x);
        ASSERT_FALSE(texte.contains('.')) << texte.toStdString();
        const double relu = StrToFloatCsv(texte);
        const double a = std::fabs(x);
        // In the scientific ranges the mantissa keeps two decimals, so rounding costs at most
        // 0.005 on a leading digit of 1. Elsewhere n decimals cost at most half a unit of the last
        // one: 0.005 for n = 2. Values under 1e-17 take that branch too, since reading them as 0
        // stays within it.
        if (a > 1e6 || (a < 1e-5 && a >= 1e-17))
            EXPECT_NEAR(relu, x, 0.00501 * a) << texte.toStdString();  // three significant digits
        else
            EXPECT_NEAR(relu, x, 0.5 * std::pow(10.0, -n) * (1 + 1e-9) + 1e-9 * a) << texte.toStdString();
    }
}

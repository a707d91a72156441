/*
 * Checks the quick number reader for table cells against the general readers, cell by cell, and
 * the function that tells text from numbers. Row wraps one split line and reads it by column as
 * text, real, integer or boolean. The quick reader may refuse a cell, and Row must then still give
 * the general result.
 */
#include "catalogue/BaseTechCsv.h"
#include "platform/TableCells.h"

#include <gtest/gtest.h>

#include <cmath>

// The loader's quick reading of plain cells must give exactly what the general readers give.
TEST(BaseTechCsv, CellsReadAsTheGeneralReadersReadThem)
{
    // The list mixes plain numbers with edge cases: both decimal signs, leading zeros, values
    // around the 32-bit limits, stray spaces, fractions and trailing letters.
    const QStringList cells = {"0",      "12",     "-5",          "-0",          "0,0624",      "1.5",
                               "0,1",    "00012",  "123456789012", "2147483647", "2147483648",  "-2147483649",
                               "-2,7",   "3,",     ",5",          "1,2,3",       "1e5",         "2*1e-3",
                               "12abc",  "",       "-",           " 7",          "7 ",          "60,123456789012345678",
                               "1/4",    "2+3*4",  "abc",         "+3",          "0,30000000000000004"};
    BaseTechLoadReport report;
    const QString fichier = "f.csv";
    const BaseTechCsv::Row row(cells, 2, fichier, &report);
    for (int c = 0; c < cells.size(); ++c)
    {
        const QString& cell = cells.at(c);
        const double attendu = StrToFloatCsv(cell);
        double v = 12345.0;
        // A refusal is allowed, so v is compared only when the reader accepts the cell.
        if (BaseTechCsv::ReadPlainNumber(cell, v))
        {
            EXPECT_EQ(v, attendu) << cell.toStdString();
            // Minus zero equals zero under ==, so the sign is compared on its own.
            EXPECT_EQ(std::signbit(v), std::signbit(attendu)) << cell.toStdString();
        }
        EXPECT_EQ(row.R(c), attendu) << cell.toStdString();
        EXPECT_EQ(row.I(c), StrToIntCsv(cell)) << cell.toStdString();
        EXPECT_EQ(row.B(c), StrToBoolCsv(cell)) << cell.toStdString();
    }
    // the quick path takes the usual cells
    double v = 0;
    EXPECT_TRUE(BaseTechCsv::ReadPlainNumber("0,0624", v));
    EXPECT_TRUE(BaseTechCsv::ReadPlainNumber("-12", v));
    EXPECT_FALSE(BaseTechCsv::ReadPlainNumber("1e5", v));
    // cells past the end of the row read as empty
    EXPECT_EQ(row.T(cells.size()), "");
    EXPECT_EQ(row.R(cells.size() + 5), 0.0);
    EXPECT_EQ(row.I(-1), 0);
}

TEST(BaseTechCsv, TextInNumberCells)
{
    struct Cas { const char* cell; bool texte; };
    const Cas cas[] = {{"", false},     {"12", false},  {"-0,5", false}, {"2*1e-3", false}, {"1 / 4", false},
                       {"abc", true},   {"12abc", true}, {"3 m", true},  {"1;2", true},     {"é", true},
                       {"0x10", true},  {"1E+5", false}};
    // Expressions such as "1 / 4" count as numbers, while "0x10" and "12abc" count as text.
    for (const Cas& c : cas)
        EXPECT_EQ(BaseTechCsv::IsTextInNumberCell(QString::fromUtf8(c.cell)), c.texte) << c.cell;
}

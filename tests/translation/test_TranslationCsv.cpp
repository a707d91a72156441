/*
 * Checks the reader and the writer of the semicolon-separated translation tables, one line at a
 * time and then as whole files. The single-line cases run through both the parser and the raw
 * splitter, which must agree on the cells. The round trip then sends rows through the writer's
 * bytes and back. Two rules run through it all: a quote has meaning only at the start of a cell,
 * and a vertical tab in the file stands for a line break in the text.
 */
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

namespace
{

struct LigneCas
{
    const char* nom;
    QString ligne;
    QStringList cellules;
};

TEST(TranslationCsv, LinesSplitIntoCells)
{
    // A closing separator ends the last cell instead of opening another, hence two cells for
    // "a;b;" and three for "a;b;;".
    const LigneCas cas[] = {
        {"plain", "a;b;c", {"a", "b", "c"}},
        {"empty cells kept inside", "a;;c", {"a", "", "c"}},
        {"closing separator adds no cell", "a;b;", {"a", "b"}},
        {"two closing separators add one empty cell", "a;b;;", {"a", "b", ""}},
        {"leading empty cell", ";b", {"", "b"}},
        {"lone separator", ";", {""}},
        {"empty line has no cell", "", {}},
        {"quoted separator", "\"a;b\";c", {"a;b", "c"}},
        {"doubled quote", "\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
        {"quote not at start is plain", "a\"b;c", {"a\"b", "c"}},
        {"quoted empty", "\"\";x", {"", "x"}},
        {"vertical tab becomes CR LF", "\"one\vtwo\";x", {"one\r\ntwo", "x"}},
        {"vertical tab in plain cell", "one\vtwo", {"one\r\ntwo"}},
        {"text after closing quote kept", "\"ab\"cd;e", {"abcd", "e"}},
        {"unclosed quote ends with line", "\"ab;cd", {"ab;cd"}},
        {"spaces kept", " a ; b ", {" a ", " b "}},
        {"accented text", "é;Română", {"é", "Română"}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ParseTranslationCsvLine(c.ligne), c.cellules) << c.nom;
        // The cells as they stand give the line back, and each reads as its cell.
        bool pointVirguleFinal = false;
        // The splitter keeps quotes and vertical tabs as written. The flag is needed because "a;b"
        // and "a;b;" split into the same two cells.
        const QStringList bruts = SplitTranslationCsvLine(c.ligne, &pointVirguleFinal);
        EXPECT_EQ(bruts.join(u';') + (pointVirguleFinal ? ";" : ""), c.ligne) << c.nom;
        // Fatal, because the loop below indexes both lists with k.
        ASSERT_EQ(bruts.size(), c.cellules.size()) << c.nom;
        for (qsizetype k = 0; k < bruts.size(); ++k)
            EXPECT_EQ(ParseTranslationCsvCell(bruts[k]), c.cellules[k]) << c.nom;
    }
}

// Every text survives a write and a read, line breaks coming back as CR LF.
TEST(TranslationCsv, WriteThenReadGivesTheSameCells)
{
    // No row ends with an empty cell, because the reader would take its separator as a closing one
    // and return a shorter row.
    const QList<QStringList> rows = {
        {"Id", "FR", "EN"},
        {"lb_a", "semi;colon", "quote \" inside"},
        {"lb_b", "\"starts with quote", "ends with quote\""},
        {"lb_c", "two\r\nlines", "three\nmixed\rbreaks"},
        {"lb_d", "", "only english"},
        {"lb_e", "Température à l'intérieur", "Română ăîșț"},
        {"lb_f", "both \" and\r\nbreak;", "x"},
    };
    const QByteArray bytes = FormatTranslationCsv(rows);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QList<QStringList> back = ParseTranslationCsv(text);
    ASSERT_EQ(back.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList attendu = rows[r];
        for (QString& cell : attendu) {
            // CR LF has to be folded first: replacing '\r' before it would turn one break into
            // two. "three\nmixed\rbreaks" ends as "three\r\nmixed\r\nbreaks".
            cell.replace("\r\n", "\n");
            cell.replace('\r', '\n');
            cell.replace("\n", "\r\n");
        }
        EXPECT_EQ(back[r], attendu) << r;
    }
}

TEST(TranslationCsv, WriterQuotesOnlyWhatNeedsIt)
{
    struct Cas
    {
        QStringList cellules;
        QString ligne;
    };
    const Cas cas[] = {
        {{"a", "b c", ""}, "a;b c;"},
        {{"a;b"}, "\"a;b\""},
        {{"x\"y"}, "\"x\"\"y\""},
        {{"1\r\n2"}, "\"1\v2\""},
        {{"", "", "z"}, ";;z"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FormatTranslationCsvLine(c.cellules), c.ligne) << c.ligne.toStdString();

    const QByteArray bytes = FormatTranslationCsv({{"a"}, {"b", "c"}});
    // The literal is cut after \xBF because "a" is a hexadecimal digit and would be read as part
    // of the escape. Rows are not padded to a common width.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF" "a\r\nb;c\r\n"));
}

TEST(TranslationCsv, WidthIsTheWidestRow)
{
    EXPECT_EQ(TranslationCsvWidth({}), 0);
    // The rows have 2, 3, 0 and 1 cells, the closing separator of the second adding none.
    EXPECT_EQ(TranslationCsvWidth(ParseTranslationCsv("a;b\r\na;b;c;\r\n\r\na")), 3);
    // A quoted separator does not widen the row.
    EXPECT_EQ(TranslationCsvWidth(ParseTranslationCsv("a;\"b;c\"\r\n")), 2);
}

} // namespace

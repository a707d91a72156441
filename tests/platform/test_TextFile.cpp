/*
 * Covers decoding bytes to text, encoding back to Windows-1252, cutting text into lines and
 * reading a file as lines. A byte order mark picks the encoding; without one, bytes count as
 * Windows-1252 unless the caller names another.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(TextFile, ByteOrderMarkDecidesElseWindows1252)
{
    // "é€" in each encoding.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC")), QString::fromUtf8("é€"));
    // The length is given because the bytes contain a zero, where a plain C string would end.
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6)), QString::fromUtf8("é€"));
    EXPECT_EQ(DecodeText(QByteArray("\xFE\xFF\x00\xE9\x20\xAC", 6)), QString::fromUtf8("é€"));
    EXPECT_EQ(DecodeText(QByteArray("\xE9\x80")), QString::fromUtf8("é€"));
    EXPECT_EQ(DecodeText(QByteArray("\xC3\xA9"), TextEncoding::Utf8), QString::fromUtf8("é"));
}

TEST(TextFile, Windows1252HighControlRangeIsNotLatin1)
{
    EXPECT_EQ(DecodeWindows1252("\x92\x93\x94\x9C"), QString::fromUtf8("\u2019\u201C\u201D\u0153"));
    EXPECT_EQ(DecodeWindows1252("\x81").at(0).unicode(), 0x81);
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("œ€é\u4E2D")), QByteArray("\x9C\x80\xE9?"));
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Bytes without a character, such as 0x81, decode to the code point of the same number, which
    // lets all 256 come back unchanged.
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
}

TEST(TextFile, SplitLinesAtEveryKindOfBreak)
{
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n"), QStringList{"a"});
    EXPECT_EQ(SplitLines("a\n\nb"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").isEmpty());
}

TEST(TextFile, ReadTextLinesReportsMissingFile)
{
    // Filled beforehand to show that a failed read empties the list, so old lines cannot pass for
    // the file's content.
    QStringList lines{"left over"};
    QString err;
    EXPECT_FALSE(ReadTextLines("/nonexistent/file.csv", lines, TextEncoding::Auto, &err));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(err.isEmpty());

    QTemporaryDir dir;
    QFile f(dir.filePath("t.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("id;libell\xE9\r\n1;caf\xE9\r\n");
    f.close();
    ASSERT_TRUE(ReadTextLines(f.fileName(), lines));
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("id;libellé"), QString::fromUtf8("1;café")}));
}

TEST(TextFile, FolderInPlaceOfATableIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList lines{"left over"};
    QString err;
    EXPECT_FALSE(ReadTextLines(dir.path(), lines, TextEncoding::Auto, &err));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(err.isEmpty());
}

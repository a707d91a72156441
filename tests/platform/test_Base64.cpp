/*
 * Checks the conversions between pictures or files and Base64 text by a round trip each, and that
 * input holding no picture comes back as a null image.
 */
#include "common/TestEnv.h"
#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

TEST(Base64, PictureRoundTripAndLineLayout)
{
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(5, 5, 20, 10, QColor(242, 186, 31));
    p.end();
    const QByteArray b64 = BitmapVersBase64(img);
    const QList<QByteArray> lines = b64.split('\n');
    ASSERT_GT(lines.size(), 1);
    // The last line is left out because it may be shorter. Splitting at the line feed leaves the
    // carriage return on each earlier piece, hence 76 + 1 = 77.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 77) << "76 characters and a carriage return";
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    const QImage back = Base64VersBitmap(b64);
    ASSERT_FALSE(back.isNull());
    // QImage equality also compares the pixel format, so the decoded picture is first brought to
    // that of the source.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), img);
}

TEST(Base64, FileBytesAndBadInput)
{
    TempHome home;
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes.append(static_cast<char>(i * 7));
    QFile f(home.Path() + "f.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QByteArray b64 = FichierVersBase64(f.fileName());
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(b64).replace("\r\n", "")), bytes);
    EXPECT_TRUE(FichierVersBase64(home.Path() + "missing.bin").isEmpty());
    EXPECT_TRUE(Base64VersBitmap("not a picture at all").isNull());
    EXPECT_TRUE(Base64VersBitmap(QByteArray("aGVsbG8gd29ybGQ=")).isNull());
    EXPECT_TRUE(Base64VersBitmap(QByteArray()).isNull());
}

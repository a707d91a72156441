/*
 * Checks the conversions from text to numbers and booleans, the version text, the program's
 * folders, and pictures and files as Base64. Unusable input is expected to give a neutral result
 * (0, false, empty text or a null picture) and never an exception, so callers can go without error
 * handling. The path tests work inside a temporary home and set environment variables for one
 * scope only, so they leave the user's own folders alone.
 */
#include "common/TestEnv.h"
#include "model/TSysteme.h"
#include "model/uf_utilit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>

struct FloatCase { const char* text; double expected; };

TEST(StrToFloatSecurise, BothSeparatorsNoThrow)
{
    // Either separator may mark the decimals, but only one may appear: "1.000,5" and "1,2,3" give
    // 0. Blanks around the number are accepted, while trailing letters, an unfinished exponent,
    // NAN, INF and the overflowing "1e999" also give 0.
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
    // 2147483648 is one above the largest 32-bit value and must give 0, not wrap to −2147483648.
    // Blanks are treated unlike in the float conversion: one in front is accepted, one behind
    // makes the text invalid.
    const Case cases[] = {{"", 0}, {"12.5", 0}, {"4294967296", 0}, {"2147483648", 0}, {"2147483647", 2147483647},
                          {"-2147483648", -2147483648}, {"-3", -3}, {"+5", 5}, {"+-5", 0}, {" 8", 8},
                          {"8 ", 0}, {"0x10", 0}, {"$10", 0}, {"abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntSecurise(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(StrToBoolSecurise, NumbersAndWords)
{
    // A number other than zero is true, and so is the word TRUE in any of these spellings. Only
    // the comma works as decimal separator here: "0,5" is true, while "0.5" in the next list is
    // false, as are other words.
    for (const char* t : {"-1", "1", "TRUE", "true", "True", "2", "0,5"})
        EXPECT_TRUE(StrToBoolSecurise(QString::fromLatin1(t))) << t;
    for (const char* t : {"0", "false", "yes", "", "0,0", "0.5", "vrai"})
        EXPECT_FALSE(StrToBoolSecurise(QString::fromLatin1(t))) << t;
}

TEST(Conversions, RandomBytesNeverThrow)
{
    // The fixed seed gives the same 5000 texts on each run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 5000; ++i) {
        // The bound is exclusive: lengths run from 0 to 11, empty text included.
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

TEST(GetVersionLogiciel, NumbersOfTheFileVersion)
{
    // The parts are compared with each other and not with fixed numbers, so the test holds when
    // the version changes.
    const QString four = GetVersionLogiciel(4);
    const QStringList parts = four.split('.');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(GetVersionLogiciel(2), parts[0] + "." + parts[1]);
    EXPECT_EQ(GetVersionLogiciel(1), parts[0]);
    // The requested count is limited to what exists: zero and negative counts give empty text, and
    // 9 gives the same four parts as 4.
    EXPECT_EQ(GetVersionLogiciel(0), "");
    EXPECT_EQ(GetVersionLogiciel(-1), "");
    EXPECT_EQ(GetVersionLogiciel(9), four);
}

TEST(Paths, UserDataFolderIsCreatedOnce)
{
    TempHome home;
    ASSERT_TRUE(home.IsValid());
    const QString folder = home.Path() + "data/Quilmo3D/";
    // The folder must be absent beforehand, otherwise the check after the call would not show that
    // asking for a path creates it.
    ASSERT_FALSE(QDir(folder).exists());
    const QString p = GetCheminDonneesUtilisateur("session.xml");
    EXPECT_EQ(p, folder + "session.xml");
    EXPECT_TRUE(QDir(folder).exists());
    // With the folder already there, the second call must give the same path and not fail.
    EXPECT_EQ(GetCheminDonneesUtilisateur("session.xml"), p);
}

TEST(Paths, UserDataFolderThatCannotBeMadeGivesEmptyText)
{
    TempHome home;
    // A file where the data folder should be.
    QFile blocker(home.Path() + "blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made below a regular file, whatever the user's rights, so this failure can
    // be relied on even when running as root.
    ScopedEnv env("XDG_DATA_HOME", (home.Path() + "blocker").toUtf8());
    EXPECT_EQ(GetCheminDonneesUtilisateur("session.xml"), "");
}

TEST(Paths, SpecialFolders)
{
    TempHome home;
    EXPECT_EQ(GetDossierSpecial(CSIDL_PERSONAL), home.Path() + "home/Documents/");
    EXPECT_EQ(GetDossierSpecial(CSIDL_APPDATA), home.Path() + "data/");
    // An unknown folder number gives empty text, not a default folder.
    EXPECT_EQ(GetDossierSpecial(12345), "");
}

TEST(Paths, SystemFoldersBelowTheResourceFolder)
{
    TSysteme sys;
    EXPECT_EQ(sys.CurrentCountry(), -1);
    EXPECT_EQ(sys.CurrentLanguage(), -1);
    EXPECT_TRUE(sys.PathRessource().isEmpty());
    {
        ScopedEnv env("QUILMO3D_RESSOURCE", "");
        // The folder is passed without a final slash, yet the paths below come out with one, so
        // file names can be appended directly.
        sys.InitChemins("/opt/quilmo");
    }
    EXPECT_EQ(sys.PathExe(), "/opt/quilmo/");
    EXPECT_EQ(sys.PathRessource(), "/opt/quilmo/Ressource/");
    EXPECT_EQ(sys.PathBaseTech(), "/opt/quilmo/Ressource/BaseTech/");
    EXPECT_EQ(sys.PathTraduction(), "/opt/quilmo/Ressource/Traduction/");
    EXPECT_EQ(sys.PathImage(), "/opt/quilmo/Ressource/Photo/");
    EXPECT_EQ(sys.PathImageCatalogueQuilmo(), "/opt/quilmo/Ressource/Photo/CatalogueQuilmo/");
    EXPECT_EQ(sys.PathImageFicheDim(), "/opt/quilmo/Ressource/Photo_FicheDim/");
    EXPECT_EQ(sys.PathPdf(), "/opt/quilmo/Ressource/Pdf/");
    EXPECT_EQ(sys.PathAide(), "/opt/quilmo/Ressource/Help/");
    {
        // The variable replaces the resource folder that would come from the program's folder. It
        // is gone again when the getters are called, so InitChemins must have stored its value.
        ScopedEnv env("QUILMO3D_RESSOURCE", "/data/res");
        sys.InitChemins("/opt/quilmo/");
    }
    EXPECT_EQ(sys.PathRessource(), "/data/res/");
    EXPECT_EQ(sys.PathPdf(), "/data/res/Pdf/");
    // A slash is added only where the first part lacks one.
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
}

TEST(Base64, PictureRoundTripAndLineLayout)
{
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(5, 5, 20, 10, QColor(242, 186, 31));
    // The painter must let go of the picture before it is encoded.
    p.end();
    const QByteArray b64 = BitmapVersBase64(img);
    const QList<QByteArray> lines = b64.split('\n');
    ASSERT_GT(lines.size(), 1);
    // Splitting at the line feed leaves the carriage return on each line, hence 76 + 1 = 77. The
    // last line is left out because it may be shorter.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 77) << "76 characters and a carriage return";
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    const QImage back = Base64VersBitmap(b64);
    ASSERT_FALSE(back.isNull());
    // Decoding may choose another pixel format, so the format is aligned before the exact
    // comparison, which includes the transparent pixels.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), img);
}

TEST(Base64, FileBytesAndBadInput)
{
    TempHome home;
    QByteArray bytes;
    // Steps of 7 wrap modulo 256 and reach every byte value within the first 256 bytes. The 300
    // bytes become 400 characters, enough for several lines.
    for (int i = 0; i < 300; ++i)
        bytes.append(static_cast<char>(i * 7));
    QFile f(home.Path() + "f.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QByteArray b64 = FichierVersBase64(f.fileName());
    // The line breaks are removed from a copy, since replace() changes the array it is called on.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(b64).replace("\r\n", "")), bytes);
    EXPECT_TRUE(FichierVersBase64(home.Path() + "missing.bin").isEmpty());
    EXPECT_TRUE(Base64VersBitmap("not a picture at all").isNull());
    EXPECT_TRUE(Base64VersBitmap(QByteArray("aGVsbG8gd29ybGQ=")).isNull());
    EXPECT_TRUE(Base64VersBitmap(QByteArray()).isNull());
}

/*
 * Checks the file helpers against real files: reading text in several encodings, detecting locks,
 * making folders, building file names, finding resources and resolving where a save will land.
 * Most tests build a small tree in a temporary folder and compare returned paths as exact text, so
 * final slashes and unresolved parts count. Tests of the user's folders use a TempHome instead,
 * and expect the answers to lie inside it. Failure is mostly reported as an empty text or an empty
 * optional, which the tests check beside the good cases.
 */
#include "common/TestEnv.h"
#include "common/TexteRepete.h"
#include "platform/FileRoutines.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Returns the full path of the written file, or an empty text when it cannot be opened, which
// callers may assert on. The file is closed when f goes out of scope, so its bytes are on disk
// before the caller reads them.
QString Ecrit(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

} // namespace

TEST(Fichiers, FirstLineInEachEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case { const char* name; QByteArray bytes; QString ansi; bool isUtf8; QString utf8; };
    // Each file is read as ANSI and, where isUtf8 is set, as UTF-8 too. In Windows-1252 0xE9 is é
    // and 0x80 is €, while the two UTF-8 bytes of é read as ANSI give two letters. A byte order
    // mark overrides the ANSI reading. The UTF-16 case needs its length, 2 + 4 x 2 = 10, because
    // the literal contains zero bytes. The literals are split after the mark because the letters
    // that follow are hex digits and would join the escape.
    const Case cases[] = {
        {"ansi.txt", QByteArray("caf\xE9 \x80;2\r\nligne 2\r\n"), QString::fromUtf8("café €;2"), false, QString()},
        {"utf8.txt", QByteArray("caf\xC3\xA9\nx"), QString::fromUtf8("cafÃ©"), true, QString::fromUtf8("café")},
        {"bom.txt", QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n"), QString::fromUtf8("café"), true, QString::fromUtf8("café")},
        {"utf16.txt", QByteArray("\xFF\xFE" "a\0b\0\n\0c\0", 10), QStringLiteral("ab"), true, QStringLiteral("ab")},
        {"empty.txt", QByteArray(), QString(), true, QString()},
        {"lf-only.txt", QByteArray("\nsecond"), QString(), true, QString()},
    };
    for (const auto& c : cases) {
        const QString path = Ecrit(dir, QString::fromLatin1(c.name), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(LirePremiereLigne(path), c.ansi) << c.name;
        if (c.isUtf8) {
            EXPECT_EQ(LirePremiereLigneUtf8(path), c.utf8) << c.name;
        }
    }
    EXPECT_EQ(LirePremiereLigne(dir.filePath("missing.txt")), QString());
    EXPECT_EQ(LirePremiereLigneUtf8(dir.filePath("missing.txt")), QString());
}

TEST(Fichiers, ChargeListeDepuisFichier)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString table = Ecrit(dir, "t.csv", QByteArray("h1;h2\r\n\x80;1\r\n\r\nlast"));
    // The old text shows that a successful load clears the error.
    QString erreur = "stale";
    auto lines = ChargeListeDepuisFichier(table, TextEncoding::Auto, &erreur);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(erreur.isEmpty());
    // The blank line in the middle is kept, and the last line counts although no line break ends
    // it.
    EXPECT_EQ(*lines, (QStringList{"h1;h2", QString::fromUtf8("€;1"), "", "last"}));

    const QString utf8 = Ecrit(dir, "u.csv", QByteArray("\xC3\xA9t\xC3\xA9\n"));
    lines = ChargeListeDepuisFichier(utf8, TextEncoding::Utf8);
    ASSERT_TRUE(lines);
    // A final line break ends the last line and adds no empty one after it.
    EXPECT_EQ(*lines, QStringList{QString::fromUtf8("été")});

    // An empty file gives no list and no error; a missing one gives no list and says why.
    const QString vide = Ecrit(dir, "vide.csv", QByteArray());
    erreur = "stale";
    // Both an empty and a missing file give no list, so a caller must look at the error text to
    // tell them apart.
    EXPECT_FALSE(ChargeListeDepuisFichier(vide, TextEncoding::Auto, &erreur));
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_FALSE(ChargeListeDepuisFichier(dir.filePath("absent.csv"), TextEncoding::Auto, &erreur));
    EXPECT_TRUE(erreur.contains("absent.csv")) << erreur.toStdString();
}

TEST(Fichiers, LockedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(IsFichierVerrouille(dir.filePath("absent.pdf")));
    const QString pdf = Ecrit(dir, "r.pdf", "%PDF");
    EXPECT_FALSE(IsFichierVerrouille(pdf));
    EXPECT_EQ(QFileInfo(pdf).size(), 4) << "the test must not truncate the file";

    // Another holder of an exclusive lock makes the file "in use".
    const int fd = ::open(QFile::encodeName(pdf).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file description, so a second open conflicts with it even
    // within the same process. LOCK_NB makes the test fail rather than hang if the lock is held
    // elsewhere.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFichierVerrouille(pdf));
    ::flock(fd, LOCK_UN);
    // The descriptor is still open here: it is the lock that makes the file busy, not the fact
    // that someone has it open.
    EXPECT_FALSE(IsFichierVerrouille(pdf));
    ::close(fd);

    // A folder cannot be opened for writing.
    EXPECT_TRUE(IsFichierVerrouille(dir.path()));
}

TEST(Fichiers, SubFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path() + "/";
    const QString made = CreeSousDossier(base, "Quilmo 3D");
    EXPECT_EQ(made, base + "Quilmo 3D/");
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(CreeSousDossier(base, "Quilmo 3D"), made) << "an existing folder is fine";
    // Missing parents are made as well, and a name that already ends with a slash does not get a
    // second one.
    EXPECT_EQ(CreeSousDossier(base, "a/b/"), base + "a/b/");
    // Plain concatenation: no separator is added between base and name.
    EXPECT_EQ(CreeSousDossier(dir.path() + "/x", "y"), dir.path() + "/xy/");
    // A file in the way cannot become a folder.
    Ecrit(dir, "fichier", "x");
    EXPECT_EQ(CreeSousDossier(base, "fichier"), QString());
    EXPECT_EQ(CreeSousDossier(base + "fichier/", "sous"), QString());
}

TEST(Fichiers, DocumentsFolder)
{
    TempHome home;
    ASSERT_TRUE(home.IsValid());
    const QString documents = GetDossierSpecial(CSIDL_PERSONAL);
    ASSERT_FALSE(documents.isEmpty());
    // This must hold before the next step creates a folder, or the test would write into the real
    // Documents folder.
    ASSERT_TRUE(documents.startsWith(home.Path()));
    const QString made = CreeDossierDocuments(nullptr, "Quilmo 3D");
    EXPECT_EQ(made, documents + "Quilmo 3D/");
    EXPECT_TRUE(QFileInfo(made).isDir());
}

TEST(Fichiers, ValidFileNames)
{
    struct Case { const char* in; const char* out; };
    // Each forbidden character becomes one underscore, so the length stays the same: seven
    // characters give seven underscores. Accents, spaces and double dots inside a name are kept.
    const Case cases[] = {{"a/b:c", "a_b_c"}, {"\\*?\"<>|", "_______"}, {"Projet été 2026.pdf", "Projet été 2026.pdf"},
                          {"", ""}, {"a..b", "a..b"}};
    for (const auto& c : cases)
        EXPECT_EQ(NomFichierValide(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Fichiers, FileNamesMadeFromANameHoldInTheSystemsLimit)
{
    // The limit counts UTF-8 bytes with the extension included. 251 letters and the 4 bytes of
    // .pdf make 255 and fit, while a 252nd letter is dropped.
    const struct
    {
        const char* quoi;
        QString nom;
        QString attendu; // when not a cut of the limit's length
    } cas[] = {
        {"short", QStringLiteral("Projet"), QStringLiteral("Projet.pdf")},
        {"empty", QString(), QStringLiteral(".pdf")},
        {"exactly the limit", Repete(QStringLiteral("a"), 251), Repete(QStringLiteral("a"), 251) + ".pdf"},
        {"one byte past", Repete(QStringLiteral("a"), 252), Repete(QStringLiteral("a"), 251) + ".pdf"},
        {"ASCII words", Repete(QStringLiteral("Lot "), 16000), {}},
        {"2-byte letters", Repete(QString::fromUtf8("é"), 16000), {}},
        {"3-byte letters", Repete(QString::fromUtf8("中"), 16000), {}},
        {"a letter and its accent", Repete(QStringLiteral("e\u0301"), 16000), {}},
        {"4-byte pictographs", Repete(QString::fromUtf8("\U0001F3E5"), 16000), {}},
        {"flags of two pictographs", Repete(QString::fromUtf8("\U0001F1EB\U0001F1F7"), 16000), {}},
    };
    for (const auto& c : cas) {
        const QString borne = NomFichierBorne(c.nom, QStringLiteral(".pdf"));
        EXPECT_TRUE(borne.endsWith(QStringLiteral(".pdf"))) << c.quoi;
        EXPECT_LE(borne.toUtf8().size(), kOctetsNomFichier) << c.quoi;
        // A null expected text, written {} in the table, sends the case on to the general checks
        // below; a case with a fixed answer ends here.
        if (!c.attendu.isNull() || c.nom.isEmpty()) {
            EXPECT_EQ(borne, c.attendu) << c.quoi;
            continue;
        }
        const QString debut = borne.chopped(4);
        EXPECT_TRUE(c.nom.startsWith(debut)) << c.quoi;
        // as much as the limit lets in, cut between characters the reader sees as one
        EXPECT_GT(borne.toUtf8().size(), kOctetsNomFichier - 9) << c.quoi;
        // The finder runs over the full name, since the end of the shortened one would count as a
        // boundary wherever the cut fell. A flag takes 8 bytes, so 31 of them fill 248 of the 251
        // bytes available, and a 32nd must go whole rather than by halves.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, c.nom);
        graphemes.setPosition(debut.size());
        EXPECT_TRUE(graphemes.isAtBoundary()) << c.quoi;
        EXPECT_FALSE(debut.back().isSpace()) << c.quoi;
    }
}

TEST(Fichiers, APathForAMessageIsCutInItsMiddle)
{
    EXPECT_EQ(CheminCoupeAuMilieu(QStringLiteral("/home/a/b.pdf"), 80), QStringLiteral("/home/a/b.pdf"));
    QString long_ = QStringLiteral("/home/utilisateur/");
    // Each repeat holds an e followed by a combining accent, which a cut made by length alone
    // could separate.
    while (long_.size() < 16000)
        long_ += QStringLiteral("Re\u0301habilitation");
    long_ += QStringLiteral(".pdf");
    const QString coupe = CheminCoupeAuMilieu(long_, 80);
    // The length asked is 80 and the test allows two units more.
    EXPECT_LE(coupe.size(), 82);
    EXPECT_TRUE(coupe.startsWith(QStringLiteral("/home/utilisateur/")));
    EXPECT_TRUE(coupe.endsWith(QStringLiteral(".pdf")));
    const qsizetype points = coupe.indexOf(QChar(0x2026));
    // The neighbours of the ellipsis are read by index next, so it must have been found, and not
    // at the very start.
    ASSERT_GT(points, 0);
    // neither side parts a letter from its accent
    EXPECT_FALSE(coupe.at(points + 1).isMark());
    // The text before the ellipsis is an unchanged beginning of the path, so the same index in the
    // full path gives the first character dropped.
    EXPECT_FALSE(long_.at(points).isMark());
    EXPECT_TRUE(long_.startsWith(coupe.left(points)));
    EXPECT_TRUE(long_.endsWith(coupe.mid(points + 1)));
}

TEST(Fichiers, ProgramFolder)
{
    const QString exe = GetCheminExe();
    EXPECT_TRUE(exe.endsWith('/'));
    EXPECT_TRUE(QFileInfo(exe).isDir());
    EXPECT_TRUE(QFileInfo::exists(exe + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

TEST(Paths, UserDataFolderIsCreatedOnce)
{
    TempHome home;
    ASSERT_TRUE(home.IsValid());
    const QString folder = home.Path() + "data/Quilmo3D/";
    // The folder must be absent at first, because asking for the path is what creates it.
    ASSERT_FALSE(QDir(folder).exists());
    const QString p = GetCheminDonneesUtilisateur("session.xml");
    EXPECT_EQ(p, folder + "session.xml");
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(GetCheminDonneesUtilisateur("session.xml"), p);
}

TEST(Paths, UserDataFolderThatCannotBeMadeGivesEmptyText)
{
    TempHome home;
    // A file where the data folder should be.
    QFile blocker(home.Path() + "blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file in the way makes the creation fail even for root, whom missing permissions
    // would not stop.
    ScopedEnv env("XDG_DATA_HOME", (home.Path() + "blocker").toUtf8());
    EXPECT_EQ(GetCheminDonneesUtilisateur("session.xml"), "");
}

TEST(Paths, SpecialFolders)
{
    TempHome home;
    EXPECT_EQ(GetDossierSpecial(CSIDL_PERSONAL), home.Path() + "home/Documents/");
    EXPECT_EQ(GetDossierSpecial(CSIDL_APPDATA), home.Path() + "data/");
    // An unknown folder number gives an empty text, not some default folder.
    EXPECT_EQ(GetDossierSpecial(12345), "");
}

TEST(Fichiers, FichierDansDossierIgnoresCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Where the file system distinguishes case, opening qd4fr.PDF directly would miss this file.
    // The helper must return the name as it is on disk, not as it was asked.
    Ecrit(dir, "QD4FR.pdf", "x");
    Ecrit(dir, "Fentes_8_8D.PNG", "x");
    ASSERT_TRUE(QDir(dir.path()).mkpath("Sous/Dossier"));
    Ecrit(dir, "Sous/Dossier/Photo.JPG", "x");
    const QString base = dir.path() + "/";
    struct Cas
    {
        QString dossier, nom, attendu;
    };
    const Cas cas[] = {
        {base, "QD4FR.pdf", base + "QD4FR.pdf"},                  // exact name
        {base, "qd4fr.PDF", base + "QD4FR.pdf"},                  // other casing finds the file
        {dir.path(), "fentes_8_8d.png", base + "Fentes_8_8D.PNG"}, // folder without its final "/"
        {base, "absent.pdf", base + "absent.pdf"},                // no match: the exact path, absent
        {base, "", base},                                          // no name: the folder
        {base + "nulle/", "QD4FR.pdf", base + "nulle/QD4FR.pdf"},  // missing folder
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FichierDansDossier(c.dossier, c.nom), c.attendu) << c.dossier.toStdString() << " " << c.nom.toStdString();
}

// Names read from a project, an exchange file or a catalogue table that would reach another file
// than one directly in the resource folder: each is "not found", even where a file lies at the
// path it spells.
TEST(Fichiers, HostileNamesAreNotFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString racine = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(racine + "Photo/Sous"));
    // The targets really exist, both beside the photo folder and below it, so a refusal cannot
    // come merely from a missing file.
    ASSERT_FALSE(Ecrit(dir, "secret.jpg", "s").isEmpty());
    ASSERT_FALSE(Ecrit(dir, "Photo/Sous/Sous.jpg", "x").isEmpty());
    ASSERT_FALSE(Ecrit(dir, "Photo/ok.jpg", "x").isEmpty());
    const QString photos = racine + "Photo/";
    const QString absolu = racine + "secret.jpg";
    // Backslashes and drive prefixes are refused although Linux takes them as ordinary characters.
    // The name with a zero character would be cut to ok.jpg by C file functions, and so appear
    // valid.
    const QString hostiles[] = {
        "../secret.jpg",
        "..\\secret.jpg",
        "Sous/../../secret.jpg",
        "../../../../../../.." + absolu,
        absolu,
        "/etc/passwd",
        "\\\\serveur\\partage\\secret.jpg",
        "C:secret.jpg",
        "c:\\secret.jpg",
        "Sous/Sous.jpg",
        "Sous\\Sous.jpg",
        "..",
        ".",
        QString("ok.jpg") + QChar(0) + "/../../secret.jpg",
        "ok.jpg\n",
    };
    for (const QString& nom : hostiles) {
        EXPECT_FALSE(IsNomFichierSimple(nom)) << nom.toStdString();
        EXPECT_EQ(TrouveFichierSansCasse(photos, nom), "") << nom.toStdString();
        const QString chemin = FichierDansDossier(photos, nom);
        // FichierDansDossier gives a path even when nothing matches, so the check is that no file
        // lies there. Testing for mere existence would not do, since a name such as two dots can
        // lead to a folder.
        EXPECT_FALSE(QFileInfo(chemin).isFile()) << nom.toStdString() << " -> " << chemin.toStdString();
    }
    // Plain names still find their file, whatever its case.
    for (const QString& nom : {QStringLiteral("ok.jpg"), QStringLiteral("OK.JPG"), QStringLiteral(".ok"),
                               QStringLiteral("a..b.jpg"), QStringLiteral("caf\u00e9 (2).jpg")})
        EXPECT_TRUE(IsNomFichierSimple(nom)) << nom.toStdString();
    EXPECT_EQ(TrouveFichierSansCasse(photos, "OK.JPG"), photos + "ok.jpg");
    EXPECT_EQ(FichierDansDossier(photos, "Ok.Jpg"), photos + "ok.jpg");
    EXPECT_FALSE(IsNomFichierSimple(""));
    // A folder of that name is no file.
    EXPECT_EQ(TrouveFichierSansCasse(photos, "sous"), "");
}

// Where a save lands: links at the name followed to the end, a dangling one to the file it would
// create, the folder resolved as the system resolves it; a hard link and a plain name stay.
TEST(Fichiers, WriteTargetFollowsEveryLinkAtTheName)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The temporary folder may itself lie behind a link, and WriteTarget resolves folders, so the
    // expected paths must start from the canonical one.
    const QString d = QFileInfo(tmp.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(d).mkpath("o/sous"));
    ASSERT_FALSE(Ecrit(tmp, "proj.qm3d", "project").isEmpty());
    const QByteArray base = QFile::encodeName(d);
    // The target is stored exactly as written, so a relative one counts from the folder of the
    // link: ../proj.qm3d inside o means proj.qm3d in the root of the test tree.
    auto lien = [&](const char* cible, const char* nom) { return ::symlink(cible, (base + '/' + nom).constData()) == 0; };
    ASSERT_TRUE(lien("../proj.qm3d", "o/relatif.pdf"));
    ASSERT_TRUE(lien((base + "/proj.qm3d").constData(), "absolu.pdf"));
    ASSERT_TRUE(lien("o/relatif.pdf", "chaine.pdf"));
    ASSERT_TRUE(lien("absent/neuf.pdf", "o/pendant.pdf"));
    ASSERT_TRUE(lien("o/sous", "dossier"));
    ASSERT_TRUE(lien("boucle.pdf", "boucle.pdf"));
    ASSERT_TRUE(lien("absent", "perdu"));
    // A hard link is a second name for the same file and holds no target to follow, so it stays
    // its own write target.
    ASSERT_EQ(::link((base + "/proj.qm3d").constData(), (base + "/o/dur.pdf").constData()), 0);
    // For chaine.pdf the path goes through o/relatif.pdf to proj.qm3d. For dossier/../x.pdf the
    // link is entered first, giving o/sous, whose parent is o; merely striking out the text
    // dossier/.. would give x.pdf in the root instead.
    const struct
    {
        const char* chemin;
        QString attendu;
    } cas[] = {
        {"proj.qm3d", d + "/proj.qm3d"},
        {"o/rien.pdf", d + "/o/rien.pdf"},
        {"o/relatif.pdf", d + "/proj.qm3d"},
        {"absolu.pdf", d + "/proj.qm3d"},
        {"chaine.pdf", d + "/proj.qm3d"},
        {"o/pendant.pdf", d + "/o/absent/neuf.pdf"},
        {"dossier/x.pdf", d + "/o/sous/x.pdf"},
        {"dossier/../x.pdf", d + "/o/x.pdf"}, // the link's parent, not the name's
        {"o/./sous/../relatif.pdf", d + "/proj.qm3d"},
        {"o/dur.pdf", d + "/o/dur.pdf"},
        {"boucle.pdf", d + "/boucle.pdf"},
        {"perdu/../x.pdf", d + "/perdu/../x.pdf"}, // no folder the system can reach, not d/x.pdf
    };
    for (const auto& c : cas)
        EXPECT_EQ(WriteTarget(d + "/" + c.chemin), c.attendu) << c.chemin;
    // Every name on the way, each as the system resolves its folder: what the checks of a save see.
    EXPECT_EQ(WriteTargetChain(d + "/chaine.pdf"), (QStringList{d + "/chaine.pdf", d + "/o/relatif.pdf", d + "/proj.qm3d"}));
    // The chain begins with the name in its resolved folder, not with the path as it was given.
    EXPECT_EQ(WriteTargetChain(d + "/dossier/../pendant.pdf"), (QStringList{d + "/o/pendant.pdf", d + "/o/absent/neuf.pdf"}));
    EXPECT_EQ(WriteTargetChain(d + "/o/dur.pdf"), QStringList{d + "/o/dur.pdf"});
    // The loop gives the starting name and one more entry for each of the 40 links followed.
    EXPECT_EQ(WriteTargetChain(d + "/boucle.pdf").size(), 41) << "the system's 40 links, then no further";
    // A relative path from the current folder.
    const QString ici = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(d + "/o"));
    EXPECT_EQ(WriteTarget("relatif.pdf"), d + "/proj.qm3d");
    // Single dots and doubled slashes go, but .. stays, because lien could be a link whose parent
    // is not the folder written before it.
    EXPECT_EQ(AbsolutePathAsGiven("./lien/.././/x.pdf"), d + "/o/lien/../x.pdf");
    // The current folder is shared by the whole process; left here, later tests would run from a
    // folder that is deleted with tmp.
    QDir::setCurrent(ici);
    // An empty path stays empty and does not become the current folder.
    EXPECT_EQ(WriteTarget(QString()), QString());
    EXPECT_TRUE(WriteTargetChain(QString()).isEmpty());
    EXPECT_EQ(AbsolutePathAsGiven("/a//b/./../c/"), "/a/b/../c");
}

TEST(Paths, TheDataFoldersAreTheOneInUseAndTheDefault)
{
    TempHome home;
    // The folder in use comes first, then the default one under the home folder.
    EXPECT_EQ(DossiersDonneesProgramme(),
              (QStringList{home.Path() + "data/Quilmo3D/", home.Path() + "home/.local/share/Quilmo3D/"}));
    // Listing the folders creates none, unlike GetCheminDonneesUtilisateur.
    EXPECT_FALSE(QFileInfo::exists(home.Path() + "data/Quilmo3D"));
    ScopedEnv defaut("XDG_DATA_HOME", (home.Path() + "home/.local/share").toUtf8());
    // When the variable names the default location, both are the same folder and it is listed
    // once.
    EXPECT_EQ(DossiersDonneesProgramme(), QStringList{home.Path() + "home/.local/share/Quilmo3D/"});
}

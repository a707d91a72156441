/*
 * Checks how the two selection tables are read and searched: scenarios from selectionSimple.csv
 * and room applications from Applications_Vt_Nr.csv. Single lines are first given straight to
 * LitLigneCsv to fix the cell rules; then small files written to a temporary folder go through the
 * loaders, and the entries are looked up. Tests that depend on the global SystemeCourant replace
 * it and must put it back, since the other tests of the process share it. One test reads the
 * shipped applications table instead and checks its values.
 */
#include "catalogue/u_selectionSimple.h"
#include "model/TSysteme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// The file is opened without text translation, so line ends and non-ASCII bytes reach the loader
// exactly as given. It is closed on return, before a loader opens it. A failed ASSERT leaves only
// this helper, not the calling test.
void EcritFichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Keeps the commas of a list inside parentheses; in a bare braced list they would split the
// arguments of an EXPECT macro.
QList<int> L(std::initializer_list<int> v) { return QList<int>(v); }

// SystemeCourant for the duration of a test, pointing at a resource folder.
class SystemeTemporaire
{
public:
    explicit SystemeTemporaire(const QString& pathRessource, int langue = 1)
    {
        // The previous system is saved before anything replaces it, so the destructor can restore
        // it, null included.
        FAncien = SystemeCourant;
        FSysteme = std::make_unique<TSysteme>();
        FSysteme->SetPathRessource(pathRessource);
        FSysteme->SetCurrentLanguage(langue);
        SystemeCourant = FSysteme.get();
    }
    // The global is restored in the destructor's body, before the member FSysteme is destroyed, so
    // it never points to a freed system.
    ~SystemeTemporaire() { SystemeCourant = FAncien; }
    TSysteme* Systeme() { return FSysteme.get(); }

private:
    TSysteme* FAncien = nullptr;
    std::unique_ptr<TSysteme> FSysteme;
};

} // namespace

TEST(TScenario, CellsAreCutFromTheLeftAndTheLastTakesTheRest)
{
    struct Case {
        const char* ligne;
        int type, pos, sys, usage;
        QList<int> f1, f2, f3;
    };
    // Six cells are cut at ';' and whatever remains is the seventh. In "1;2" the first cut takes
    // 1; the remaining "2" has no ';' after it, so the middle cells read as 0 or empty and 2 lands
    // in the third family list. Within a family cell '|' separates the ids: "12|0|-3|x|14" keeps
    // 12 and 14, dropping zero, negatives and text, while "3|3" keeps both duplicates.
    const Case cases[] = {
        {"3;2;1;2;1|6;2;5", 3, 2, 1, 2, L({1, 6}), L({2}), L({5})},
        {"1;2", 1, 0, 0, 0, L({}), L({}), L({2})},
        {"4;1;3;1;12|0|-3|x|14;;7", 4, 1, 3, 1, L({12, 14}), L({}), L({7})},
        {"4;1;3;1;;3;", 4, 1, 3, 1, L({}), L({3}), L({})},
        // A further ';' stays in the last cell: "5;6" is no id, 7 is.
        {"9;4;2;4;1;2;5;6|7", 9, 4, 2, 4, L({1}), L({2}), L({7})},
        {"2;2;2;2;3|3;4;4", 2, 2, 2, 2, L({3, 3}), L({4}), L({4})},
        {"a;b;c;d;e;f;g", 0, 0, 0, 0, L({}), L({}), L({})},
        {"", 0, 0, 0, 0, L({}), L({}), L({})},
    };
    for (const Case& c : cases) {
        TScenario s;
        s.LitLigneCsv(QString::fromLatin1(c.ligne));
        EXPECT_EQ(s.IdTypeTertiaire(), c.type) << c.ligne;
        EXPECT_EQ(s.IdPositionnement(), c.pos) << c.ligne;
        EXPECT_EQ(s.IdSysteme(), c.sys) << c.ligne;
        EXPECT_EQ(s.IdUsage(), c.usage) << c.ligne;
        EXPECT_EQ(s.IdFam01(), c.f1) << c.ligne;
        EXPECT_EQ(s.IdFam02(), c.f2) << c.ligne;
        EXPECT_EQ(s.IdFam03(), c.f3) << c.ligne;
    }
}

TEST(TSelectionSimple, LoadsAfterTheHeaderAndFindsTheFirstOfEqualScenarios)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Five lines follow the header, one of them blank, so four scenarios are expected. The first
    // two share the key 3, 2, 1, 2 and differ only in their families, which shows which one a
    // search returns.
    EcritFichier(dir.filePath("selectionSimple.csv"),
                 "type;pos;sys;usage;fam1;fam2;fam3\r\n"
                 "3;2;1;2;1;2;\r\n"
                 "3;2;1;2;9;9;9\r\n"
                 "3;2;3;2;5;;\r\n"
                 "\r\n"
                 "11;1;3;1;7;;\r\n");
    TSelectionSimple sel;
    sel.LoadFromCsvSelectionSimple(dir.path() + "/");
    ASSERT_EQ(sel.ListeScenarii().Count(), 4);

    const TScenario* s = sel.FindScenario(3, 2, 1, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, sel.ListeScenarii().Items(0));
    EXPECT_EQ(s->IdFam01(), L({1}));

    // Each argument is compared with its own field.
    EXPECT_EQ(sel.FindScenario(3, 2, 3, 2), sel.ListeScenarii().Items(2));
    // This is the key of the first scenario with type and position exchanged. The next check
    // exchanges position and system, and the one with 3 last exchanges system and usage, so a
    // comparison with the wrong field would find a match.
    EXPECT_EQ(sel.FindScenario(2, 3, 1, 2), nullptr);
    EXPECT_EQ(sel.FindScenario(3, 1, 2, 2), nullptr);
    EXPECT_EQ(sel.FindScenario(11, 1, 3, 1), sel.ListeScenarii().Items(3));
    EXPECT_EQ(sel.FindScenario(11, 1, 1, 3), nullptr);

    // Loading again appends a second copy; the first copy still answers.
    sel.LoadFromCsvSelectionSimple(dir.path() + "/");
    EXPECT_EQ(sel.ListeScenarii().Count(), 8);
    EXPECT_EQ(sel.FindScenario(3, 2, 1, 2), sel.ListeScenarii().Items(0));
}

TEST(TSelectionSimple, MissingEmptyOrHeaderOnlyFileGivesNoScenario)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/";
    // The contents are an empty file, a header alone and a lone UTF-8 byte-order mark.
    for (const QByteArray& contenu : {QByteArray(), QByteArray("type;pos;sys;usage;f1;f2;f3\n"), QByteArray("\xEF\xBB\xBF")}) {
        EcritFichier(dir.filePath("selectionSimple.csv"), contenu);
        TSelectionSimple sel;
        sel.LoadFromCsvSelectionSimple(path);
        EXPECT_EQ(sel.ListeScenarii().Count(), 0) << contenu.constData();
        // A blank line parsed as a scenario would have four zeros as its key, so this search would
        // find one created by mistake.
        EXPECT_EQ(sel.FindScenario(0, 0, 0, 0), nullptr);
    }
    QFile::remove(dir.filePath("selectionSimple.csv"));
    TSelectionSimple sel;
    sel.LoadFromCsvSelectionSimple(path);
    EXPECT_EQ(sel.ListeScenarii().Count(), 0);
}

TEST(TSelectionSimple, LoaderWithoutArgumentReadsTheCurrentResourceFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EcritFichier(dir.filePath("selectionSimple.csv"), "h\n1;1;1;1;4;;\n");
    {
        // The inner block ends the replacement of the global before the null case below saves and
        // changes it by hand.
        SystemeTemporaire sys(dir.path() + "/");
        TSelectionSimple sel;
        sel.LoadFromCsvSelectionSimple();
        ASSERT_EQ(sel.ListeScenarii().Count(), 1);
        EXPECT_EQ(sel.ListeScenarii().Items(0)->IdFam01(), L({4}));
    }
    TSysteme* ancien = SystemeCourant;
    // Without a current system there is no folder to read, and the loader must leave the list
    // empty. The check that follows is an EXPECT, which does not leave the test, so the line
    // restoring the global is still reached.
    SystemeCourant = nullptr;
    TSelectionSimple sel;
    sel.LoadFromCsvSelectionSimple();
    EXPECT_EQ(sel.ListeScenarii().Count(), 0);
    SystemeCourant = ancien;
}

TEST(TApplicationVentil, CellsOfAnApplicationLine)
{
    struct Case {
        const char* ligne;
        int id;
        double vt;
        int nr, dba;
        const char* fr;
        const char* pl;
    };
    // The speed accepts a decimal comma or point, and text in a number cell reads as 0. The last
    // label takes the rest of the line, as in "Pl;extra". A line with no ';' at all goes entirely
    // into that label, so "8" gives id 0 and the Polish label "8".
    const Case cases[] = {
        {"5;Chambre;0,25;25;30;Room;De;Nl;Es;It;Ru;Dk;No;Se;Fi;Pl", 5, 0.25, 25, 30, "Chambre", "Pl"},
        {"6;Magasin;0.3;40;45;e;d;n;s;i;r;k;o;w;f;Pl;extra", 6, 0.3, 40, 45, "Magasin", "Pl;extra"},
        {"7;X;vite;NR;;e", 7, 0.0, 0, 0, "X", "e"},
        {"8", 0, 0.0, 0, 0, "", "8"},
    };
    for (const Case& c : cases) {
        TApplicationVentil a;
        a.LitLigneCsv(QString::fromUtf8(c.ligne));
        EXPECT_EQ(a.IdLocal(), c.id) << c.ligne;
        EXPECT_DOUBLE_EQ(a.Vt(), c.vt) << c.ligne;
        EXPECT_EQ(a.Nr(), c.nr) << c.ligne;
        EXPECT_EQ(a.NiveaudBA(), c.dba) << c.ligne;
        EXPECT_EQ(a.GetLibelleLangue(1), QString::fromUtf8(c.fr)) << c.ligne;
        EXPECT_EQ(a.GetLibelleLangue(14), QString::fromUtf8(c.pl)) << c.ligne;
    }
    // An application that has read no line has id 1, unlike the 0 that an unreadable id cell
    // gives.
    TApplicationVentil neuf;
    EXPECT_EQ(neuf.IdLocal(), 1);
    EXPECT_EQ(neuf.Vt(), 0.0);
}

TEST(TApplicationVentil, LabelFollowsTheCurrentLanguage)
{
    TApplicationVentil a;
    a.LitLigneCsv("3;fr;0,2;35;40;en;de;nl;es;it;ru;dk;no;se;fi;pl");
    struct Case { int langue; const char* attendu; };
    // Language numbers do not follow the columns throughout: 7 falls back to the French label and
    // Russian is 9. Languages 8 and 15 to 17 have no label, and 0 and 18 are out of range; all of
    // these give an empty string.
    const Case cases[] = {{1, "fr"}, {2, "en"}, {3, "de"}, {4, "nl"}, {5, "es"}, {6, "it"}, {7, "fr"},
                          {8, ""},   {9, "ru"}, {10, "dk"}, {11, "no"}, {12, "se"}, {13, "fi"}, {14, "pl"},
                          {15, ""},  {16, ""}, {17, ""},  {0, ""},   {18, ""}};
    SystemeTemporaire sys(QString(), 1);
    for (const Case& c : cases) {
        // Libelle() must follow the change at once on an application already read, so the label
        // cannot be fixed when the line is parsed.
        sys.Systeme()->SetCurrentLanguage(c.langue);
        EXPECT_EQ(a.Libelle(), QString::fromLatin1(c.attendu)) << c.langue;
        EXPECT_EQ(a.GetLibelleLangue(c.langue), QString::fromLatin1(c.attendu)) << c.langue;
    }
}

TEST(TApplicationsVentil, LoadsEncodingsAndFindsTheFirstEntryOfAType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Without a byte-order mark the table is in Windows-1252: 0xE9 is e acute.
    EcritFichier(dir.filePath("Applications_Vt_Nr.csv"),
                 "IdLocal;FR;Vt;NR;dBA;EN;DE;NL;ES;IT;RU;DK;NO;SE;FI;PL\r\n"
                 "5;Chambre d'h\xF4tes;0,25;25;30;Guest room;;;;;;;;;;\r\n"
                 "3;Bureaux;0.2;35;40;Offices;;;;;;;;;;\r\n"
                 "5;Doublon;0,5;50;55;Duplicate;;;;;;;;;;\r\n");
    TApplicationsVentil apps;
    apps.LoadFromCsvApplications(dir.path() + "/");
    ASSERT_EQ(apps.Liste().Count(), 3);
    const TApplicationVentil* a = apps.FindApplication(5);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->Vt(), 0.25);
    EXPECT_EQ(a->NiveaudBA(), 30);
    // The byte 0xF4 of the file must come out as "ô". The values 0.25 and 30 above also show that
    // the first line of type 5 won over the later duplicate.
    EXPECT_EQ(a->GetLibelleLangue(1), QString::fromUtf8("Chambre d'hôtes"));
    EXPECT_EQ(apps.FindApplication(3)->Vt(), 0.2);
    EXPECT_EQ(apps.FindApplication(4), nullptr);

    // With a UTF-8 mark the same bytes are read as UTF-8.
    EcritFichier(dir.filePath("Applications_Vt_Nr.csv"),
                 "\xEF\xBB\xBFh\n4;Chambre d'h\xC3\xB4pital;0,15;25;30;Hospital room;;;;;\xD0\x91;;;;;\n");
    TApplicationsVentil utf8;
    utf8.LoadFromCsvApplications(dir.path() + "/");
    ASSERT_EQ(utf8.Liste().Count(), 1);
    EXPECT_EQ(utf8.FindApplication(4)->GetLibelleLangue(1), QString::fromUtf8("Chambre d'hôpital"));
    // Five separators after the English label skip German, Dutch, Spanish and Italian and lead to
    // the Russian column, which is language 9.
    EXPECT_EQ(utf8.FindApplication(4)->GetLibelleLangue(9), QString::fromUtf8("Б"));

    QFile::remove(dir.filePath("Applications_Vt_Nr.csv"));
    TApplicationsVentil vide;
    vide.LoadFromCsvApplications(dir.path() + "/");
    EXPECT_EQ(vide.Liste().Count(), 0);
    EXPECT_EQ(vide.FindApplication(1), nullptr);
}

TEST(ShippedRoomApplications, EveryRoomTypeOnceWithLabelsAndPlausibleValues)
{
    TApplicationsVentil apps;
    apps.LoadFromCsvApplications(QStringLiteral(QUILMO_SOURCE_DIR) + "Ressource/");
    ASSERT_EQ(apps.Liste().Count(), 13);
    for (int type = 1; type <= 13; ++type) {
        const TApplicationVentil* a = apps.FindApplication(type);
        ASSERT_NE(a, nullptr) << type;
        // Thirteen entries, with type n found at index n - 1, leave no room for a duplicate or a
        // gap.
        EXPECT_EQ(apps.Liste().Items(type - 1), a) << "one line per type, in type order";
        EXPECT_GE(a->Vt(), 0.1) << type;
        EXPECT_LE(a->Vt(), 0.5) << type;
        EXPECT_GE(a->Nr(), 20) << type;
        EXPECT_LE(a->Nr(), 50) << type;
        // The shipped table keeps the dBA level 5 above the NR value, so NR 25 goes with 30 dBA; a
        // new line must respect this.
        EXPECT_EQ(a->NiveaudBA(), a->Nr() + 5) << type;
        // The list leaves out 8 and 15 to 17, which have no label column.
        for (int langue : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
            EXPECT_FALSE(a->GetLibelleLangue(langue).trimmed().isEmpty()) << type << " " << langue;
        // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding it would mean
        // the file was read in the wrong encoding.
        EXPECT_FALSE(a->GetLibelleLangue(1).contains(QChar(0xFFFD))) << type;
    }
}

TEST(SelectionTables, ATableThatExistsButCannotBeReadIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder in place of the file: it exists and cannot be read as a table.
    ASSERT_TRUE(QDir(dir.path()).mkdir("selectionSimple.csv"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Applications_Vt_Nr.csv"));
    TSelectionSimple sel;
    QString erreur;
    EXPECT_FALSE(sel.LoadFromCsvSelectionSimple(dir.path() + "/", &erreur));
    EXPECT_TRUE(erreur.contains("selectionSimple.csv")) << erreur.toStdString();
    EXPECT_EQ(sel.ListeScenarii().Count(), 0);
    TApplicationsVentil apps;
    // Cleared so that the next check sees only the message of the second loader.
    erreur.clear();
    EXPECT_FALSE(apps.LoadFromCsvApplications(dir.path() + "/", &erreur));
    EXPECT_TRUE(erreur.contains("Applications_Vt_Nr.csv")) << erreur.toStdString();

    // Missing files are no error.
    QTemporaryDir vide;
    // The error pointer is optional, and the same objects can load again after a failure.
    EXPECT_TRUE(sel.LoadFromCsvSelectionSimple(vide.path() + "/"));
    EXPECT_TRUE(apps.LoadFromCsvApplications(vide.path() + "/"));
}

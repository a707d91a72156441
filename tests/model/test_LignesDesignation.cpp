/*
 * Checks the tables that turn characteristic and condition keys into labels, and the blacklist of
 * default options. A folder's two CSV files are read when the table object is built, and faults
 * are gathered in Erreurs() while whatever could be read stays usable. The label's column is
 * chosen at each lookup from the language of the global SystemeCourant, which the tests swap
 * through a scoped object. Some tests read the demo resources; the others write small files into a
 * temporary folder that must exist before the tables are built.
 */
#include "model/TLignesDesignation.h"
#include "model/TLignesKmat.h"
#include "model/TSysteme.h"
#include "model/u_global.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include "common/TestEnv.h"

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// Eleven cells, the key and ten languages. The first line of a label file is dropped whatever it
// holds, so test rows have to come after it.
const QByteArray kEntete("Champ_DESIG_CARAC;FR;EN;DE;NL;ES;IT;RU;DK;NO;SE\r\n");

// SystemeCourant with a chosen language for the life of the object (none with nullopt).
class LangueCourante
{
public:
    // The previous global is kept before it is replaced, and so nested objects restore it in
    // reverse order. With nullopt the pointer itself is null, which is a different case from a
    // system whose language is -1.
    explicit LangueCourante(std::optional<int> langue) : FAncien(SystemeCourant)
    {
        FSysteme.SetCurrentLanguage(langue.value_or(-1));
        SystemeCourant = langue ? &FSysteme : nullptr;
    }
    ~LangueCourante() { SystemeCourant = FAncien; }
    // A copy would restore the global a second time, and SystemeCourant would still point into the
    // first object.
    LangueCourante(const LangueCourante&) = delete;
    LangueCourante& operator=(const LangueCourante&) = delete;
    // Acts on the system the global already points to, so the next lookup sees the new language.
    // It has no effect on lookups when the object was made with nullopt.
    void Change(int langue) { FSysteme.SetCurrentLanguage(langue); }

private:
    TSysteme FSysteme;
    TSysteme* FAncien;
};

// Returns void because ASSERT_TRUE needs it; a failed open leaves this helper only, and the
// calling test goes on. The file is flushed and closed when f goes out of scope, so it is complete
// for a reader built afterwards.
void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// A folder holding the two label files given (nullopt: the file is absent).
struct Dossier
{
    // The folder is deleted with this object, so it has to stay alive until the tables have been
    // read.
    QTemporaryDir dir;
    Dossier(const std::optional<QByteArray>& carac, const std::optional<QByteArray>& cond)
    {
        if (carac)
            Ecrit(dir.filePath("LibellesCarac.csv"), *carac);
        if (cond)
            Ecrit(dir.filePath("LibellesCond.csv"), *cond);
    }
    // QTemporaryDir gives its path without a final slash, and the tables expect one on the folder
    // they are given.
    QString Chemin() const { return dir.path() + "/"; }
};

// Lists the cells in the order of the header's columns, so that a value landing in the wrong
// column shows up in a comparison.
QStringList Champs(const TLigneDesignation* l)
{
    return {l->Champ_DESIG_CARAC, l->LIBELLE_CARAC_FR, l->LIBELLE_CARAC_EN, l->LIBELLE_CARAC_DE,
            l->LIBELLE_CARAC_NL,  l->LIBELLE_CARAC_ES, l->LIBELLE_CARAC_IT, l->LIBELLE_CARAC_RU,
            l->LIBELLE_CARAC_DK,  l->LIBELLE_CARAC_NO, l->LIBELLE_CARAC_SE};
}

} // namespace

TEST(LignesDesignation, ShippedTablesLabelEveryDemoCharacteristicAndConditionInEveryLanguage)
{
    const TLignesDesignation d(kDemoRessource);
    EXPECT_TRUE(d.Erreurs().isEmpty()) << d.Erreurs().join('\n').toStdString();
    const TLignesKmat kmat(kDemoRessource);
    ASSERT_TRUE(kmat.Erreurs().isEmpty());
    int lignes = 0;
    for (const auto* table : {&kmat.LignesKmatTerminaux(), &kmat.LignesKmatAccessoires(), &kmat.LignesKmatRal()})
        for (const TLigneKmat* l : *table) {
            ++lignes;
            for (int langue = 1; langue <= 17; ++langue) {
                LangueCourante lc(langue);
                EXPECT_FALSE(d.GetLibelleCaracWithID(l->Desig_Carac).trimmed().isEmpty())
                    << l->Desig_Carac.toStdString() << " language " << langue;
                EXPECT_FALSE(d.GetLibelleCondWithID(l->Id_Cond).trimmed().isEmpty())
                    << l->Id_Cond.toStdString() << " language " << langue;
            }
        }
    // Guards the loops above: with empty tables they would check nothing and still pass.
    EXPECT_GT(lignes, 50);
    LangueCourante fr(1);
    EXPECT_EQ(d.GetLibelleCaracWithID("Z_FINITION"), QString::fromUtf8("Finition"));
    EXPECT_EQ(d.GetLibelleCondWithID("INO"), QString::fromUtf8("Acier inoxydable"));
    fr.Change(2);
    EXPECT_EQ(d.GetLibelleCondWithID("INO"), "Stainless steel");
    fr.Change(9);
    EXPECT_EQ(d.GetLibelleCondWithID("INO"), QString::fromUtf8("Нержавеющая сталь"));
    // German reads the English column, its own one filled all the same.
    fr.Change(3);
    EXPECT_EQ(d.GetLibelleCondWithID("INO"), "Stainless steel");
    // The lookups above have already shown that INO exists, so this loop cannot pass for want of
    // the row.
    for (const TLigneDesignation* l : d.LignesDesignationCond()) {
        if (l->Champ_DESIG_CARAC == QLatin1String("INO")) {
            EXPECT_EQ(l->LIBELLE_CARAC_DE, "Edelstahl");
        }
    }
}

TEST(LignesDesignation, ShippedBlacklistExcludesOneDemoCharacteristicOnly)
{
    const QStringList liste = LitListeNoireOptionsParDefaut(kDemoRessource + "blackListeOptionsParDefaut.csv");
    ASSERT_EQ(liste.size(), 1);
    const TLignesKmat kmat(kDemoRessource);
    QStringList exclues, gardees;
    for (const auto* table : {&kmat.LignesKmatTerminaux(), &kmat.LignesKmatAccessoires()})
        for (const TLigneKmat* l : *table) {
            // Each designation goes to one of the two lists, once, however many rows share it.
            QStringList& dans = EstDansListeNoireOptionsParDefaut(l->Desig_Carac, liste) ? exclues : gardees;
            if (!dans.contains(l->Desig_Carac))
                dans << l->Desig_Carac;
        }
    // Equality proves two things: nothing else is excluded, and the single entry really occurs in
    // the demo tables with the same spelling.
    EXPECT_EQ(exclues, liste);
    EXPECT_GT(gardees.size(), 10);
}

TEST(LignesDesignation, LinesAreCutIntoElevenFieldsAfterTheHeader)
{
    // The header holds a real key: it is still no row.
    const QByteArray carac = kBom + "K0;fr0;en0;;;;;;;;\r\n"
                             "K1;fr;en;de;nl;es;it;ru;dk;no;se\r\n"
                             "\r\n"
                             "K2;seul\r\n"
                             "K3;fr;en;de;nl;es;it;ru;dk;no;se;plus\n"
                             " K4 ; fr ;\"en\";;;;;;;;\r";
    const Dossier dossier(carac, kEntete);
    const TLignesDesignation d(dossier.Chemin());
    // Five rows: K1, the blank line, K2, K3 and K4. A blank line is a row of eleven empty cells,
    // and CR LF, LF or a final CR may end a line without leaving a trace in the last cell.
    ASSERT_EQ(d.LignesDesignationCarac().Count(), 5);
    const QStringList vide = {"", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(Champs(d.LignesDesignationCarac()[0]),
              QStringList({"K1", "fr", "en", "de", "nl", "es", "it", "ru", "dk", "no", "se"}));
    EXPECT_EQ(Champs(d.LignesDesignationCarac()[1]), QStringList(vide) << "");
    // Cells are cut off from the left and the last column takes whatever remains. In "K2;seul" the
    // remainder is "seul", so it lands in SE and not in FR; for the same reason K3 keeps "se;plus"
    // whole.
    EXPECT_EQ(Champs(d.LignesDesignationCarac()[2]), QStringList({"K2"}) << QStringList(vide).mid(1) << "seul");
    EXPECT_EQ(d.LignesDesignationCarac()[3]->LIBELLE_CARAC_SE, "se;plus");
    // Blanks and quotes belong to the value: nothing is trimmed or unquoted, not even in the key.
    EXPECT_EQ(Champs(d.LignesDesignationCarac()[4]),
              QStringList({" K4 ", " fr ", "\"en\"", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(d.LignesDesignationCond().Count(), 0);
    LangueCourante fr(1);
    EXPECT_EQ(d.GetLibelleCaracWithID("K0"), "");
    EXPECT_EQ(d.GetLibelleCaracWithID("K1"), "fr");
}

TEST(LignesDesignation, LanguageChoosesTheColumnAtEachCall)
{
    const Dossier dossier(kEntete, kEntete + "C;fr;en;de;nl;es;it;ru;dk;no;se\r\n");
    const TLignesDesignation d(dossier.Chemin());
    struct Cas
    {
        std::optional<int> langue;
        QString libelle;
    };
    // 3, 4 and 5 read English although the de, nl and es cells are filled; no language in this
    // list returns those three. 7 and 8 share French with 1, and a number without a column of its
    // own, or no system at all, gives English.
    const Cas cas[] = {
        {1, "fr"},  {7, "fr"},  {8, "fr"},  {2, "en"},  {3, "en"},  {4, "en"},  {5, "en"},          {6, "it"},
        {9, "ru"},  {10, "dk"}, {11, "no"}, {12, "se"}, {13, "en"}, {17, "en"}, {-1, "en"},         {0, "en"},
        {std::nullopt, "en"},
    };
    for (const Cas& c : cas) {
        LangueCourante lc(c.langue);
        EXPECT_EQ(d.GetLibelleCondWithID("C"), c.libelle) << c.langue.value_or(-99);
        EXPECT_EQ(d.GetLibelleCaracWithID("C"), "") << "the tables are apart";
    }
    LangueCourante lc(1);
    EXPECT_EQ(d.GetLibelleCondWithID("C"), "fr");
    // The same table object answers in the new language without being read again.
    lc.Change(12);
    EXPECT_EQ(d.GetLibelleCondWithID("C"), "se");
}

TEST(LignesDesignation, LookUpTakesTheFirstExactKeyAndNeverAnotherColumn)
{
    // The second Z_A row has an Italian cell and the first has none, which tells "first row wins"
    // apart from "first filled cell wins".
    const Dossier dossier(kEntete + "Z_A;premier;first;;;;;;;;\r\n"
                                    "Z_A;second;second;;;;secondo;;;;\r\n"
                                    "Z_B;;english only;Deutsch;;;;;;;\r\n"
                                    "Z_C ;blanc;blank;;;;;;;;\r\n",
                          std::nullopt);
    const TLignesDesignation d(dossier.Chemin());
    struct Cas
    {
        int langue;
        QString cle;
        QString libelle;
    };
    // Language 6 on Z_A gives an empty label, not "secondo", and French on Z_B does not fall back
    // to English. The key must match in case and blanks: "Z_C" misses the row stored as "Z_C ".
    const Cas cas[] = {
        {1, "Z_A", "premier"}, {2, "Z_A", "first"},  {6, "Z_A", ""},  {1, "z_a", ""},          {1, "Z_B", ""},
        {2, "Z_B", "english only"}, {3, "Z_B", "english only"}, {6, "Z_B", ""}, {1, "Z_C", ""},
        {1, "Z_C ", "blanc"},  {1, "", ""},          {1, "Z_INCONNU", ""},
    };
    for (const Cas& c : cas) {
        LangueCourante lc(c.langue);
        EXPECT_EQ(d.GetLibelleCaracWithID(c.cle), c.libelle) << c.cle.toStdString() << " " << c.langue;
    }
}

TEST(LignesDesignation, DamagedFilesAreReportedAndReadAsFarAsTheyGo)
{
    struct Cas
    {
        const char* nom;
        std::optional<QByteArray> carac;
        QString erreur; // part of a report line about LibellesCarac.csv
        int lignes;
        // Counts the reports of both files; the condition file is valid in every case, so they all
        // come from the other one.
        int nbErreurs;
    };
    const Cas cas[] = {
        {"missing", std::nullopt, "LibellesCarac.csv: missing", 0, 1},
        {"empty", QByteArray(), "LibellesCarac.csv: empty", 0, 1},
        {"byte-order mark only", kBom, "LibellesCarac.csv: empty", 0, 1},
        {"header only", kBom + kEntete, "LibellesCarac.csv: header only", 0, 1},
        {"Windows-1252", kEntete + "Z_A;Mat\xE9riau;Material;;;;;;;;\r\n", "LibellesCarac.csv: not valid UTF-8", 1, 1},
        {"missing columns", kEntete + "Z_A;fr;en;;;;;;;;\r\nZ_B;fr;en\r\nZ_C\r\n",
         "LibellesCarac.csv: 2 line(s) with fewer than 11 cells (first: line 3)", 3, 1},
        {"binary", QByteArray("\x00\xFF\x01;\x00\r\n\xFE", 8), "LibellesCarac.csv: not valid UTF-8", 1, 2},
    };
    for (const Cas& c : cas) {
        const Dossier dossier(c.carac, kEntete + "C;fr;en;;;;;;;;\r\n");
        const TLignesDesignation d(dossier.Chemin());
        EXPECT_EQ(d.LignesDesignationCarac().Count(), c.lignes) << c.nom;
        const QString rapport = d.Erreurs().join('|');
        EXPECT_EQ(d.Erreurs().size(), c.nbErreurs) << c.nom << ": " << rapport.toStdString();
        EXPECT_TRUE(rapport.contains(c.erreur)) << c.nom << ": " << rapport.toStdString();
        // The condition table beside it still answers.
        LangueCourante fr(1);
        EXPECT_EQ(d.GetLibelleCondWithID("C"), "fr") << c.nom;
        EXPECT_EQ(d.GetLibelleCaracWithID("Z_INCONNU"), "") << c.nom;
    }
}

TEST(LignesDesignation, FolderMissingOrAFolderInPlaceOfAFileIsReported)
{
    QTemporaryDir dir;
    // The name exists but cannot be read as a file, which is a different failure from a missing
    // one. It costs one report and leaves the condition table usable.
    ASSERT_TRUE(QDir(dir.path()).mkdir("LibellesCarac.csv"));
    Ecrit(dir.filePath("LibellesCond.csv"), kEntete + "C;fr;en;;;;;;;;\r\n");
    const TLignesDesignation d(dir.path() + "/");
    // Has to stop the test on failure, since the first report is indexed just below.
    ASSERT_EQ(d.Erreurs().size(), 1);
    EXPECT_TRUE(d.Erreurs()[0].contains("LibellesCarac.csv")) << d.Erreurs()[0].toStdString();
    EXPECT_EQ(d.LignesDesignationCond().Count(), 1);

    // No folder given and no SystemeCourant: both files reported, nothing read.
    LangueCourante aucun(std::nullopt);
    // Built without a folder, the tables take it from SystemeCourant, so the global must be null
    // before this line.
    const TLignesDesignation sans;
    EXPECT_EQ(sans.Erreurs().size(), 2);
    EXPECT_EQ(sans.GetLibelleCaracWithID("Z_A"), "");
}

TEST(LignesDesignation, ReadsTheResourceFolderOfTheSystem)
{
    LangueCourante lc(2);
    // The path has to be set before the tables are built, because they read the files in their
    // constructor.
    SystemeCourant->SetPathRessource(kDemoRessource);
    const TLignesDesignation d;
    EXPECT_TRUE(d.Erreurs().isEmpty());
    EXPECT_EQ(d.GetLibelleCaracWithID("Z_RAL"), "RAL colour");
}

TEST(ListeNoireOptions, MatchesTheWholeDesignationWhateverItsCase)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath("blackListeOptionsParDefaut.csv");
    // The first line is an entry like the others; every line is taken as it stands, blanks kept:
    // an entry with a trailing or leading blank excludes nothing real.
    Ecrit(chemin, kBom + "Z_PREMIER\r\nz_finition \r\n\r\n Z_SOCLE\r\nZ_COUPE");
    // The byte-order mark must not stick to the first entry, a blank line in the middle stays as
    // an empty entry, and the last line counts without a line break.
    const QStringList liste = LitListeNoireOptionsParDefaut(chemin);
    EXPECT_EQ(liste, QStringList({"Z_PREMIER", "z_finition ", "", " Z_SOCLE", "Z_COUPE"}));
    struct Cas
    {
        QString desig;
        bool exclue;
    };
    // The comparison ignores case but covers the whole text: neither the shorter "Z_COUP" nor the
    // longer "Z_COUPE_X" matches "Z_COUPE".
    const Cas cas[] = {
        {"Z_PREMIER", true},   {"Z_FINITION", false}, {"Z_FINITION ", true}, {"Z_Finition ", true},
        {"Z_SOCLE", false},    {" z_socle", true},    {"Z_COUPE", true},     {"Z_COUP", false},
        {"Z_COUPE_X", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EstDansListeNoireOptionsParDefaut(c.desig, liste), c.exclue) << c.desig.toStdString();

    // Without a list argument the global one decides.
    const QStringList ancienne = ListeNoireOptionsParDefaut;
    // The global is shared by the whole test program, so it is put back at the end. The checks in
    // between use EXPECT, which goes on after a failure; an ASSERT would leave before the old list
    // is restored.
    ListeNoireOptionsParDefaut = {QStringLiteral("Z_X")};
    EXPECT_TRUE(EstDansListeNoireOptionsParDefaut("z_x"));
    EXPECT_FALSE(EstDansListeNoireOptionsParDefaut("Z_FINITION"));
    ListeNoireOptionsParDefaut = ancienne;
}

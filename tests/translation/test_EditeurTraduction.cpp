/*
 * Checks an editor of translation tables, which shows messages and form controls as two grids and
 * saves them to CSV files. A test builds a temporary folder of tables, has LoadCsv read it, and
 * calls Charge to fill the grids before it edits, filters, imports or translates. Results are read
 * from the grids, or from disk through a second TTranslation after Sauvegarde, so that a value
 * held just in memory cannot pass. Column 0 holds the key in both grids; controls have a native
 * text in column 1, so language 3 is column 3 for messages and column 4 for controls. The later
 * tests start from fixture files merged with texts harvested from a form, and compare the saved
 * files byte for byte.
 */
#include "common/TestEnv.h"
#include "translation/EditeurTraduction.h"
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace
{

using G = TGrilleTraduction;

// Languages are numbered from 1, so entry 0 of CodesLangues is skipped. Controls get the extra
// "Native" column before them.
QStringList Entete(bool controls)
{
    QStringList e{"Id"};
    if (controls)
        e << "Native";
    for (int l = 1; l <= NbLangues; ++l)
        e << CodesLangues[static_cast<size_t>(l)];
    return e;
}

// Does not create folders: the target folder must exist. The file is closed when f goes out of
// scope, so it can be read as soon as this returns.
bool Ecrit(const QString& chemin, const QList<QStringList>& rows)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(FormatTranslationCsv(rows)) > 0;
}

// Writes the bytes untouched and creates the missing parent folders first, which the tests with
// subfolders rely on.
bool EcritBrut(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// A copy of small tables in a temporary folder, loaded as the program loads them.
struct Tables
{
    // The files must be on disk before LoadCsv, and the table loaded before Charge fills the
    // grids. The rows are shorter than their header on purpose: the cells they lack read as empty,
    // such as the German of lb_largeur.
    Tables()
    {
        Ecrit(dir.path() + "/Messages.csv",
              {Entete(false),
               {"lb_longueur", "Longueur", "Length", "L\u00e4nge"},
               {"lb_largeur", "Largeur", "Width"},
               {"lb_hauteur", "Hauteur", "Height", "H\u00f6he"},
               {"lb_vieux", "Vieux", "Old"}});
        Ecrit(dir.path() + "/Controls.csv",
              {Entete(true),
               {"frmLocal.lbLongueur.Text", "Longueur", "Longueur", "Length"},
               {"frmLocal.edNom.TextPrompt", "Nom du local", "Nom du local", "Room name"},
               {"frmProjet.lbTitre.Text", "Projet", "Projet", "Project"}});
        t.LoadCsv(dir.path() + "/");
        e.Charge();
    }
    QTemporaryDir dir;
    TTranslation t;
    // Works on t itself, not on a copy: a row deleted through e disappears from t.Messages. It is
    // declared after t because it is built from it.
    TEditeurTraduction e{t};
};

// Keeps the table's order, so a comparison also catches rows that were moved.
QStringList Ids(const TTranslation& t)
{
    QStringList r;
    for (const TTranslationLigne* l : t.Messages)
        r << l->id;
    return r;
}

} // namespace

TEST(EditeurTraduction, GridsShowTheTablesAndNameTheirLanguages)
{
    Tables b;
    ASSERT_EQ(b.e.NbLignes(G::Messages), 4);
    ASSERT_EQ(b.e.NbLignes(G::Controls), 3);
    EXPECT_EQ(b.e.NbColonnes(G::Messages), NbLangues + 1);
    EXPECT_EQ(b.e.NbColonnes(G::Controls), NbLangues + 2);
    EXPECT_EQ(b.e.Cellule(G::Messages, 0, 3), "L\u00e4nge");
    EXPECT_EQ(b.e.Cellule(G::Controls, 1, 1), "Nom du local");
    EXPECT_EQ(b.e.Cellule(G::Controls, 1, 3), "Room name");
    // Column <-> language, for both grids (their texts start at different columns).
    const struct { G g; int colonne; int langue; } cas[] = {
        {G::Messages, 0, -1}, {G::Messages, 1, 1}, {G::Messages, 3, 3}, {G::Messages, 17, 17},
        {G::Controls, 0, -1}, {G::Controls, 1, -1}, {G::Controls, 2, 1}, {G::Controls, 18, 17},
        {G::Controls, 19, -1}, {G::Messages, -1, -1}};
    for (const auto& c : cas) {
        EXPECT_EQ(b.e.GetLangueDeColonne(c.g, c.colonne), c.langue) << c.colonne;
        // Several columns answer -1, so the way back is checked just where a language exists.
        if (c.langue > 0) {
            EXPECT_EQ(b.e.GetColonneDeLangue(c.g, c.langue), c.colonne) << c.langue;
        }
    }
    // Languages run from 1 to 17; 0 and 18 are the values just outside.
    EXPECT_EQ(b.e.GetColonneDeLangue(G::Messages, 0), -1);
    EXPECT_EQ(b.e.GetColonneDeLangue(G::Messages, 18), -1);
}

TEST(EditeurTraduction, SaveWithAFilterOnKeepsTheHiddenRows)
{
    Tables b;
    // Column 3 is German here, and this row had no cell for it in the file.
    ASSERT_TRUE(b.e.SetCellule(G::Messages, 1, 3, "Breite"));
    ASSERT_TRUE(b.e.SetCellule(G::Controls, 2, 4, "Projekt"));
    QString erreur;
    // A filter on each grid in turn, a save under each.
    b.e.FiltreControls("projet", "frmProjet");
    EXPECT_FALSE(b.e.LigneVisible(G::Controls, 0));
    EXPECT_TRUE(b.e.LigneVisible(G::Controls, 2));
    ASSERT_TRUE(b.e.Sauvegarde(erreur)) << erreur.toStdString();
    TTranslation premier;
    premier.LoadCsv(b.dir.path() + "/");
    EXPECT_EQ(premier.Controls.Count(), 3);
    // This hides row 1, whose German cell was edited above, so the second save runs with an edited
    // row out of sight.
    b.e.FiltreMessages("HAUT");
    EXPECT_FALSE(b.e.LigneVisible(G::Messages, 0));
    EXPECT_FALSE(b.e.LigneVisible(G::Messages, 1));
    EXPECT_TRUE(b.e.LigneVisible(G::Messages, 2));
    ASSERT_TRUE(b.e.Sauvegarde(erreur)) << erreur.toStdString();

    // A new object reads the folder, so what follows is what reached the disk.
    TTranslation relu;
    relu.LoadCsv(b.dir.path() + "/");
    EXPECT_EQ(Ids(relu), QStringList({"lb_longueur", "lb_largeur", "lb_hauteur", "lb_vieux"}));
    ASSERT_EQ(relu.Messages.Count(), 4);
    EXPECT_EQ(relu.Messages[0]->tabtexte[3], "L\u00e4nge");
    EXPECT_EQ(relu.Messages[1]->tabtexte[3], "Breite");
    EXPECT_EQ(relu.Messages[2]->tabtexte[3], "H\u00f6he");
    EXPECT_EQ(relu.Messages[3]->tabtexte[2], "Old");
    ASSERT_EQ(relu.Controls.Count(), 3);
    EXPECT_EQ(relu.Controls[0]->id, "frmLocal.lbLongueur.Text");
    EXPECT_EQ(relu.Controls[0]->tabtexte[2], "Length");
    EXPECT_EQ(relu.Controls[1]->textefiche, "Nom du local");
    EXPECT_EQ(relu.Controls[2]->tabtexte[3], "Projekt");
}

TEST(EditeurTraduction, FiltersMatchAnyTextWithoutRegardToCase)
{
    Tables b;
    // In "on*eur" the star stands for any run of characters, so it finds "Longueur". Read as a
    // regular expression it would need "o", some "n" and then "eur" in a row, and would find
    // nothing.
    const struct { const char* texte; std::vector<bool> vus; } messages[] = {
        {"", {true, true, true, true}},
        {"LB_", {true, true, true, true}},       // the id counts
        {"width", {false, true, false, false}}, // any language
        {"\u00e4", {true, false, false, false}},
        {"on*eur", {true, false, false, false}}, // the typed text is a pattern itself
        {"nulle part", {false, false, false, false}},
    };
    for (const auto& c : messages) {
        b.e.FiltreMessages(QString::fromUtf8(c.texte));
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(b.e.LigneVisible(G::Messages, r), c.vus[static_cast<size_t>(r)]) << c.texte << " row " << r;
        // One filter at a time: the other grid shows every row again.
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(b.e.LigneVisible(G::Controls, r));
    }
    // The text and the form must both match: "projet" under frmLocal shows nothing, although a row
    // of frmProjet contains it. An empty form name and "PAS DE FILTRE" both mean no limit by form.
    const struct { const char* texte; const char* forme; std::vector<bool> vus; } controls[] = {
        {"", "PAS DE FILTRE", {true, true, true}},
        {"", "frmLocal", {true, true, false}},
        {"ROOM", "", {false, true, false}},
        {"frmLocal", "", {false, false, false}}, // the key is not searched
        {"projet", "frmLocal", {false, false, false}},
        {"", "frmLoc", {false, false, false}},   // a whole form name, not a part of it
    };
    for (const auto& c : controls) {
        b.e.FiltreControls(c.texte, c.forme);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(b.e.LigneVisible(G::Controls, r), c.vus[static_cast<size_t>(r)])
                << c.texte << "/" << c.forme << " row " << r;
    }
    // The entry for no filter comes first, then each form once, even though frmLocal has two rows.
    EXPECT_EQ(b.e.FormesControls(), QStringList({"PAS DE FILTRE", "frmLocal", "frmProjet"}));
}

TEST(EditeurTraduction, AddAndDelChangeGridAndTableTogether)
{
    Tables b;
    // Del acts on exactly one valid row.
    const QList<int> refus[] = {{}, {0, 2}, {-1}, {4}, {7}};
    for (const QList<int>& selection : refus)
        EXPECT_FALSE(b.e.SupprimeLigneMessage(selection));
    EXPECT_EQ(b.t.Messages.Count(), 4);
    // Two cells of one row are one row.
    EXPECT_TRUE(b.e.SupprimeLigneMessage({1, 1}));
    EXPECT_EQ(Ids(b.t), QStringList({"lb_longueur", "lb_hauteur", "lb_vieux"}));
    // The rows below a deleted one move up: lb_hauteur goes from row 2 to row 1, in the grid as in
    // the table.
    EXPECT_EQ(b.e.Cellule(G::Messages, 1, 0), "lb_hauteur");
    EXPECT_EQ(b.e.NbLignes(G::Messages), 3);

    // A new row goes after the three that are left, and its index is returned so that the caller
    // can fill it.
    const int r = b.e.AjouteLigneMessage("lb_nouveau");
    EXPECT_EQ(r, 3);
    EXPECT_TRUE(b.e.LigneVisible(G::Messages, r));
    ASSERT_TRUE(b.e.SetCellule(G::Messages, r, 2, "New"));
    QString erreur;
    ASSERT_TRUE(b.e.Sauvegarde(erreur));
    TTranslation relu;
    relu.LoadCsv(b.dir.path() + "/");
    EXPECT_EQ(Ids(relu), QStringList({"lb_longueur", "lb_hauteur", "lb_vieux", "lb_nouveau"}));
    EXPECT_EQ(relu.Messages[1]->tabtexte[3], "H\u00f6he");
    EXPECT_EQ(relu.Messages[3]->tabtexte[2], "New");
}

TEST(EditeurTraduction, FirstAddOnAnEmptyTableWritesAWholeFile)
{
    QTemporaryDir dir;
    TTranslation t;
    // The folder is empty: loading without files leaves empty tables that can still be edited and
    // saved.
    t.LoadCsv(dir.path() + "/");
    TEditeurTraduction e(t);
    e.Charge();
    ASSERT_EQ(e.NbLignes(G::Messages), 0);
    EXPECT_FALSE(e.SupprimeLigneMessage({0}));
    // Without an id the row starts unnamed; its key is then typed into column 0 like another cell.
    EXPECT_EQ(e.AjouteLigneMessage(), 0);
    e.SetCellule(G::Messages, 0, 0, "lb_premier");
    e.SetCellule(G::Messages, 0, 1, "Premier");
    QString erreur;
    ASSERT_TRUE(e.Sauvegarde(erreur));
    QFile f(dir.path() + "/Messages.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A byte order mark would stick to the first cell and make "Id" differ from the expected
    // header, so it is removed before parsing.
    const QList<QStringList> rows = ParseTranslationCsv(QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], Entete(false));
    EXPECT_EQ(rows[1].value(0), "lb_premier");
    EXPECT_EQ(rows[1].value(1), "Premier");
    // No control line: no controls file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/Controls.csv"));
    // Column 3 is a proper language column of this grid, so the refusal comes from there being no
    // rows.
    EXPECT_FALSE(e.CopieColonneNative(3));
}

TEST(EditeurTraduction, CopyOfTheNativeColumn)
{
    Tables b;
    // Not a column, the key, the native column itself, and the index just past the last column.
    for (int refusee : {-1, 0, 1, NbLangues + 2})
        EXPECT_FALSE(b.e.CopieColonneNative(refusee)) << refusee;
    ASSERT_TRUE(b.e.CopieColonneNative(4)); // DE
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(b.e.Cellule(G::Controls, r, 4), b.e.Cellule(G::Controls, r, 1)) << r;
    // The neighbouring column keeps its text.
    EXPECT_EQ(b.e.Cellule(G::Controls, 0, 3), "Length");
}

TEST(EditeurTraduction, ImportOfAColumnMatchesRowsByTheirFirstCell)
{
    Tables b;
    // Another table whose columns are in another order; one key twice (the later wins), one
    // unknown key, one of ours missing.
    const QString autre = b.dir.path() + "/autre/Controls.csv";
    // The folder "autre" does not exist yet, hence EcritBrut, which creates it.
    ASSERT_TRUE(EcritBrut(autre, FormatTranslationCsv({{"Id", "DE", "Native", "EN"},
                                                       {"frmLocal.lbLongueur.Text", "Lange", "x", "Len"},
                                                       {"frmLocal.lbLongueur.Text", "L\u00e4nge", "x", "Len"},
                                                       {"frmInconnu.lb.Text", "Fremd", "", ""},
                                                       {"frmProjet.lbTitre.Text", "Projekt", "", ""}})));
    // The file has no line for this key, so this text must outlive the import.
    b.e.SetCellule(G::Controls, 1, 4, "Raumname");
    QString erreur;
    // Two of our rows are filled, 0 and 2. The repeated key counts once and the unknown one adds
    // no row.
    EXPECT_EQ(b.e.ImporteColonne(G::Controls, 4, autre, erreur), 2) << erreur.toStdString();
    EXPECT_EQ(b.e.Cellule(G::Controls, 0, 4), "L\u00e4nge");
    EXPECT_EQ(b.e.Cellule(G::Controls, 1, 4), "Raumname");
    EXPECT_EQ(b.e.Cellule(G::Controls, 2, 4), "Projekt");
    // The EN column comes from the file's EN column, not from its position.
    EXPECT_EQ(b.e.ImporteColonne(G::Controls, 3, autre, erreur), 2);
    EXPECT_EQ(b.e.Cellule(G::Controls, 0, 3), "Len");
    // An empty cell in the file is imported too: "Project" is replaced by nothing. A key missing
    // from the file, by contrast, leaves its row alone.
    EXPECT_EQ(b.e.Cellule(G::Controls, 2, 3), "");

    // Refusals leave the grid as it was.
    const struct { QString fichier; int colonne; } refus[] = {
        {autre, 5},                                 // the file has no ES column
        {autre, 0},                                 // the key column is never imported
        {b.dir.path() + "/absent/Controls.csv", 4}, // no such file
    };
    for (const auto& c : refus) {
        // Cleared each time, so that a message from the previous refusal cannot pass for this
        // one's.
        erreur.clear();
        EXPECT_EQ(b.e.ImporteColonne(G::Controls, c.colonne, c.fichier, erreur), -1) << c.colonne;
        EXPECT_FALSE(erreur.isEmpty());
    }
    EXPECT_EQ(b.e.Cellule(G::Controls, 0, 4), "L\u00e4nge");
}

TEST(EditeurTraduction, PunctuationSuffixes)
{
    // The number tells which suffix was found, and the form with a space has its own: " :" is 6,
    // ":" is 5. Taking ":" first in "Longueur :" would leave a space at the end. A text that is
    // nothing but a suffix becomes empty, and -1 means that nothing was removed.
    const struct { const char* texte; int position; const char* reste; } cas[] = {
        {"Longueur :", 6, "Longueur"}, {"Longueur:", 5, "Longueur"}, {"Quoi ?", 2, "Quoi"},
        {"Quoi?", 1, "Quoi"},          {"Non !", 4, "Non"},          {"Suite ...", 8, "Suite"},
        {"Suite...", 7, "Suite"},      {"a =", 10, "a"},             {"a=", 9, "a"},
        {"Longueur", -1, "Longueur"},  {"", -1, ""},                 {"?", 1, ""},
    };
    for (const auto& c : cas) {
        QString t = QString::fromUtf8(c.texte);
        // The call shortens t in place, so the next check reads what is left of it.
        EXPECT_EQ(TEditeurTraduction::RetireSuffixePonctuation(t), c.position) << c.texte;
        EXPECT_EQ(t, QString::fromUtf8(c.reste)) << c.texte;
    }
}

TEST(EditeurTraduction, AutomaticTranslationFromTheLibrary)
{
    Tables b;
    // Library 1: "Longueur" -> Länge, "Hauteur ?" -> Höhe ?; library 2 knows "Largeur".
    const QString lib1 = b.dir.path() + "/lib1";
    const QString lib2 = b.dir.path() + "/lib2";
    QDir().mkpath(lib1);
    QDir().mkpath(lib2);
    ASSERT_TRUE(Ecrit(lib1 + "/Messages.csv", {Entete(false),
                                               {"a", "LONGUEUR", "Length", "L\u00e4nge"},
                                               {"b", "Hauteur ?", "Height ?", "H\u00f6he ?"},
                                               {"c", "Largeur", "Width", ""}}));
    ASSERT_TRUE(Ecrit(lib2 + "/Controls.csv", {Entete(true), {"k", "x", "Largeur", "Width", "Breite"}}));
    // The first folder does not exist. It must be passed over without stopping the search in the
    // two others.
    b.t.ListeLibrary << b.dir.path() + "/absente" << lib1 << lib2;
    const int de = b.e.GetColonneDeLangue(G::Messages, 3);
    // A row with a suffix of its own keeps it; a library text's suffix goes.
    b.e.SetCellule(G::Messages, 0, 1, "Longueur :");
    b.e.SetCellule(G::Messages, 0, de, "");
    b.e.SetCellule(G::Messages, 2, de, "");
    b.e.SetCellule(G::Messages, 3, de, "Alt");
    // Three empty cells are filled. Row 1 finds "Largeur" in the first library without a German
    // text, so the search goes on to the second, which gives "Breite". Row 2 finds "Hauteur ?" and
    // drops the question mark. Row 3 is not empty and stays.
    EXPECT_EQ(b.e.TraduitColonneAuto(G::Messages, de, false), 3);
    EXPECT_EQ(b.e.Cellule(G::Messages, 0, de), "L\u00e4nge :");
    EXPECT_EQ(b.e.Cellule(G::Messages, 1, de), "Breite");
    EXPECT_EQ(b.e.Cellule(G::Messages, 2, de), "H\u00f6he");
    EXPECT_EQ(b.e.Cellule(G::Messages, 3, de), "Alt");

    // All rows: a filled cell is replaced when the library knows its French text.
    b.e.SetCellule(G::Messages, 1, de, "Falsch");
    // Rows 0 to 2 are written again and counted, changed or not. "Vieux" is in no library, so row
    // 3 keeps its text even in this mode.
    EXPECT_EQ(b.e.TraduitColonneAuto(G::Messages, de, true), 3);
    EXPECT_EQ(b.e.Cellule(G::Messages, 1, de), "Breite");
    EXPECT_EQ(b.e.Cellule(G::Messages, 3, de), "Alt");
    // A column without language does nothing.
    EXPECT_EQ(b.e.TraduitColonneAuto(G::Messages, 0, true), 0);
    // Controls read their French text from their own FR column.
    b.e.SetCellule(G::Controls, 0, 1, "autre");
    EXPECT_EQ(b.e.TraduitColonneAuto(G::Controls, b.e.GetColonneDeLangue(G::Controls, 3), false), 1);
    EXPECT_EQ(b.e.Cellule(G::Controls, 0, 4), "L\u00e4nge");
}

TEST(EditeurTraduction, SourceScanMarksTheIdsOurCodeUses)
{
    Tables b;
    QTemporaryDir src;
    // Three ways to use an id: a qualified name, a string passed to a call, and a format whose %d
    // stands for a number.
    ASSERT_TRUE(EcritBrut(src.path() + "/editing/Page.cpp",
                          "x = MessagesTraduits::lb_longueur;\nTranslateMessage(QStringLiteral(\"lb_nouveau\"));\n"
                          "auto f = QString(\"lb_idFam_%d\");\n"));
    // Here the ids are macro arguments. lb_hauteur has a row and lb_ajout has none.
    ASSERT_TRUE(EcritBrut(src.path() + "/model/Ids.def", "QUILMO_MESSAGE(lb_hauteur)\nQUILMO_MESSAGE(lb_ajout)\n"));
    // Not a C++ file: not read.
    ASSERT_TRUE(EcritBrut(src.path() + "/notes.txt", "MessagesTraduits::lb_largeur"));
    // These become rows 4 and 5. The first fits "lb_idFam_%d"; the second does not, since x is no
    // number.
    b.e.AjouteLigneMessage("lb_idFam_12");
    b.e.AjouteLigneMessage("lb_idFam_x");

    const auto r = b.e.ScanneSources(src.path());
    EXPECT_EQ(r.fichiers, 2);
    EXPECT_TRUE(r.erreurs.isEmpty());
    // Used but without a row, in the order the files are read.
    EXPECT_EQ(r.absents, QStringList({"lb_nouveau", "lb_ajout"}));
    // Row 1 is named in the text file alone and row 3 nowhere, so both stay unmarked.
    const bool attendus[] = {true, false, true, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.e.MessageUtilise(i), attendus[i]) << b.e.Cellule(G::Messages, i, 0).toStdString();

    // A folder that does not exist: said, every mark cleared.
    const auto sans = b.e.ScanneSources(src.path() + "/absent");
    EXPECT_FALSE(sans.erreurs.isEmpty());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(b.e.MessageUtilise(i));
}

TEST(EditeurTraduction, AFailedWriteIsReportedAndKeepsTheOldFiles)
{
    Tables b;
    QFile avant(b.dir.path() + "/Messages.csv");
    ASSERT_TRUE(avant.open(QIODevice::ReadOnly));
    // The bytes as they were before the save, to be found again unchanged after it.
    const QByteArray ancien = avant.readAll();
    avant.close();
    // Makes the new content far larger than the 64 bytes allowed below, so the write cannot fit.
    b.e.SetCellule(G::Messages, 0, 3, QString(4000, u'x'));
    // A read-only folder stops an ordinary user; the size limit stops root as well.
    QFile::setPermissions(b.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString erreur;
    {
        // The inner braces end the limit's life right after the save, before the test goes on
        // using files.
        FileSizeLimit limite(64);
        EXPECT_FALSE(b.e.Sauvegarde(erreur));
    }
    // The write permission has to come back, or the temporary folder could not delete its contents
    // at the end.
    QFile::setPermissions(b.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(erreur.isEmpty());
    QFile apres(b.dir.path() + "/Messages.csv");
    ASSERT_TRUE(apres.open(QIODevice::ReadOnly));
    EXPECT_EQ(apres.readAll(), ancien);
}

// ---- Save into the files as read ---------------------------------------------------------------------

namespace
{

// A missing file and an empty one both give an empty array, so callers that must tell them apart
// test for existence as well.
QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// setProperty on a plain QObject creates a dynamic property, so a form can be imitated without
// real widgets. The parent owns the new object and deletes it.
QObject* ControleEditeur(QObject* parent, const char* nom, const char* propriete, const char* texte)
{
    auto* o = new QObject(parent);
    o->setObjectName(nom);
    o->setProperty(propriete, QString::fromUtf8(texte));
    return o;
}

// The fixture's tables copied into a temporary folder and loaded as the program loads them: the
// form's harvest (in an order that is not the file's) merged with them, then the editor opened.
// The controls grid shows the harvest: lbLongueur, edNom, btValider, lbNouveau (no line in the file).
struct TablesLues
{
    // The order is shared: avant and the table of expected results in the save test use the same
    // indexes.
    static constexpr const char* kFichiers[] = {"Messages.csv", "Controls.csv", "Library.csv"};

    TablesLues()
    {
        for (const char* nom : kFichiers) {
            const QString source = FixturePath(QStringLiteral("translation/editeur/") + nom);
            avant << Lit(source);
            // A constructor cannot use ASSERT, which returns a value-less return from the
            // function, so a failed copy is noted and the test goes on.
            EXPECT_TRUE(QFile::copy(source, Chemin(nom))) << nom;
        }
        fiche.setObjectName("frmTest");
        ControleEditeur(&fiche, "lbLongueur", "text", "Longueur");
        ControleEditeur(&fiche, "edNom", "placeholderText", "Nom du local");
        ControleEditeur(&fiche, "btValider", "text", "Valider");
        ControleEditeur(&fiche, "lbNouveau", "text", "Sans traduction");
        // The callback captures this, so a TablesLues must stay where it was built.
        t.SetFichesApplication([this] { return QList<QObject*>{&fiche}; });
        // The order counts: the files are loaded, the form's texts harvested, and the two merged.
        // Charge comes last because the controls grid shows the merged result.
        t.LoadCsv(dir.path() + "/");
        t.InitFormToNoTranslate();
        t.GetTextesDesFiches();
        t.SynchroniseControls();
        e.Charge();
    }
    QString Chemin(const char* nom) const { return dir.path() + "/" + nom; }

    QTemporaryDir dir;
    QList<QByteArray> avant;
    // Declared before t, so it is still alive when t, which can reach it through the callback, is
    // destroyed.
    QObject fiche;
    TTranslation t;
    TEditeurTraduction e{t};
};

// Finds a row by its key, so that the tests do not depend on its place in the fixture. A missing
// key fails the test and gives -1.
int LigneMessage(const TEditeurTraduction& e, const QString& id)
{
    for (int r = 0; r < e.NbLignes(G::Messages); ++r)
        if (e.Cellule(G::Messages, r, 0) == id)
            return r;
    ADD_FAILURE() << "no row " << id.toStdString();
    return -1;
}

// The old text must occur exactly once. If it were absent, the expected bytes would equal the
// original ones and a lost edit would pass; if it occurred twice, both places would be replaced.
QByteArray Remplace(QByteArray octets, const QByteArray& ancien, const QByteArray& nouveau)
{
    EXPECT_EQ(octets.count(ancien), 1) << ancien.toStdString();
    return octets.replace(ancien, nouveau);
}

} // namespace

TEST(EditeurTraduction, SaveWritesOnlyWhatChangedIntoTheFilesAsRead)
{
    using Attendu = std::function<std::optional<QByteArray>(const QByteArray&)>;
    // Each expectation turns a file's original bytes into those wanted after the save. No value
    // means that the file must not exist.
    const Attendu inchange = [](const QByteArray& a) { return a; };
    const Attendu absent = [](const QByteArray&) { return std::nullopt; };
    const struct
    {
        const char* nom;
        std::function<void(TEditeurTraduction&)> action;
        Attendu messages, controls, library;
    } cas[] = {
        {"nothing changed", [](TEditeurTraduction&) {}, inchange, inchange, inchange},
        {"one message cell: that cell only, the other cells keep their quotes",
         [](TEditeurTraduction& e) { e.SetCellule(G::Messages, LigneMessage(e, "lb_inutile"), 2, "Simple"); },
         [](const QByteArray& a) { return Remplace(a, "\"Quoted\";Plain\n", "\"Quoted\";Simple\n"); }, inchange,
         inchange},
        {"one cell past a short line's end",
         [](TEditeurTraduction& e) { e.SetCellule(G::Messages, LigneMessage(e, "lb_final"), 4, "Einde"); },
         [](const QByteArray& a) { return Remplace(a, "lb_final;Fin;End;\n", "lb_final;Fin;End;;Einde;\n"); },
         inchange, inchange},
        {"a cell after a quote never closed: that line written whole, readable",
         [](TEditeurTraduction& e) { e.SetCellule(G::Messages, LigneMessage(e, "lb_ouvert"), 4, "Einde"); },
         [](const QByteArray& a) {
             // The open quote had swallowed the separator, so "Sans fin;Open" is a single cell.
             // Closing the quote keeps it so; languages 2 and 3 are empty and "Einde" is language
             // 4. The 13 separators after it complete the 17 languages.
             return Remplace(a, "lb_ouvert;\"Sans fin;Open\n",
                             "lb_ouvert;\"Sans fin;Open\";;;Einde" + QByteArray(NbLangues - 4, ';') + "\n");
         },
         inchange, inchange},
        {"one control cell, in a file whose order is not the form's",
         [](TEditeurTraduction& e) { e.SetCellule(G::Controls, 0, 4, "Laenge"); }, inchange,
         [](const QByteArray& a) { return Remplace(a, "Length;L\xC3\xA4nge\r\n", "Length;Laenge\r\n"); }, inchange},
        {"a message added lands at the end, with the file's line end",
         [](TEditeurTraduction& e) {
             // A new line is written at full width: the key, language 1, then 16 separators for
             // the rest.
             const int r = e.AjouteLigneMessage("lb_nouveau");
             e.SetCellule(G::Messages, r, 1, "Nouveau");
         },
         [](const QByteArray& a) { return a + "lb_nouveau;Nouveau" + QByteArray(NbLangues - 1, ';') + "\n"; },
         inchange, inchange},
        {"a harvested key without a line, once edited, lands at the end",
         [](TEditeurTraduction& e) { e.SetCellule(G::Controls, 3, 3, "No translation"); }, inchange,
         [](const QByteArray& a) {
             // The fixture's last line has no line end, so one is written before the new line and
             // none after it. The row holds the key, the native text, an empty French cell and the
             // English one; 15 separators lead to the last language, column 18.
             return a + "\r\nfrmTest.lbNouveau.Text;Sans traduction;;No translation" + QByteArray(NbLangues - 2, ';');
         },
         inchange},
        {"a message deleted leaves its row only",
         [](TEditeurTraduction& e) { e.SupprimeLigneMessage({LigneMessage(e, "lb_final")}); },
         [](const QByteArray& a) { return Remplace(a, "lb_final;Fin;End;\n", ""); }, inchange, inchange},
        {"every message deleted: no file",
         [](TEditeurTraduction& e) {
             // Row 0 is deleted again and again, as the next row moves into its place.
             while (e.NbLignes(G::Messages) > 0)
                 e.SupprimeLigneMessage({0});
         },
         absent, inchange, inchange},
        {"a library folder added to the empty list",
         [](TEditeurTraduction& e) { e.Bibliotheque() << QString::fromUtf8("D:/Bibliothèque"); }, inchange, inchange,
         [](const QByteArray&) { return QByteArray("D:/Biblioth\xE8que\r\n"); }},
    };
    for (const auto& c : cas) {
        // New files, table and editor for each case, so that no edit carries over to the next.
        TablesLues b;
        c.action(b.e);
        QString erreur;
        ASSERT_TRUE(b.e.Sauvegarde(erreur)) << c.nom << ": " << erreur.toStdString();
        const Attendu* attendus[] = {&c.messages, &c.controls, &c.library};
        for (int i = 0; i < 3; ++i) {
            const QString chemin = b.Chemin(TablesLues::kFichiers[i]);
            // Worked out from the bytes read before the copy, not from the saved file.
            const std::optional<QByteArray> attendu = (*attendus[i])(b.avant[i]);
            EXPECT_EQ(QFile::exists(chemin), attendu.has_value()) << c.nom << ", " << TablesLues::kFichiers[i];
            // Without this test a missing file would read as empty bytes and add a second,
            // misleading failure.
            if (attendu && QFile::exists(chemin)) {
                EXPECT_EQ(Lit(chemin), *attendu) << c.nom << ", " << TablesLues::kFichiers[i];
            }
        }
        // What was written reads back as the editor showed it.
        TTranslation relu;
        relu.LoadCsv(b.dir.path() + "/");
        EXPECT_TRUE(relu.ErreursChargement().isEmpty()) << c.nom;
        EXPECT_EQ(relu.Messages.Count(), b.e.NbLignes(G::Messages)) << c.nom;
        // Bounded by both counts, because the EXPECT above does not stop the test when they
        // differ. In the messages grid the language number is also the column.
        for (int r = 0; r < relu.Messages.Count() && r < b.e.NbLignes(G::Messages); ++r)
            for (int l = 1; l <= NbLangues; ++l)
                EXPECT_EQ(relu.Messages[r]->tabtexte[static_cast<size_t>(l)], b.e.Cellule(G::Messages, r, l)) << c.nom;
        // In the last case this also shows that the accented letter, stored as the single byte E8,
        // is read back as the same character.
        EXPECT_EQ(relu.ListeLibrary, b.e.Bibliotheque()) << c.nom;
    }
}

TEST(EditeurTraduction, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    TablesLues b;
    b.e.SetCellule(G::Messages, LigneMessage(b.e, "lb_inutile"), 2, "Simple");
    b.e.SetCellule(G::Controls, 0, 4, "Laenge");
    // A folder where Controls.csv stood: no file can replace it, even for root.
    ASSERT_TRUE(QFile::remove(b.Chemin("Controls.csv")));
    ASSERT_TRUE(QDir(b.dir.path()).mkdir("Controls.csv"));
    QString erreur;
    EXPECT_FALSE(b.e.Sauvegarde(erreur));
    EXPECT_TRUE(erreur.contains("Controls.csv")) << erreur.toStdString();
    EXPECT_TRUE(QFileInfo(b.Chemin("Controls.csv")).isDir());
    // The failure on one file does not hold back the others: the message edit is on disk, and the
    // untouched library list keeps its bytes.
    EXPECT_EQ(Lit(b.Chemin("Messages.csv")), Remplace(b.avant[0], "\"Quoted\";Plain\n", "\"Quoted\";Simple\n"));
    ASSERT_TRUE(QFile::exists(b.Chemin("Library.csv")));
    EXPECT_EQ(Lit(b.Chemin("Library.csv")), b.avant[2]);

    // Once the folder is gone the next save writes the control cell, and the messages once only.
    ASSERT_TRUE(QDir(b.Chemin("Controls.csv")).removeRecursively());
    // Puts the fixture's file back, so the expected result can again be worked out from the bytes
    // in avant.
    ASSERT_TRUE(QFile::copy(FixturePath("translation/editeur/Controls.csv"), b.Chemin("Controls.csv")));
    ASSERT_TRUE(b.e.Sauvegarde(erreur)) << erreur.toStdString();
    // The control edit was not dropped by the failed save and is written now, without being typed
    // again.
    EXPECT_EQ(Lit(b.Chemin("Controls.csv")), Remplace(b.avant[1], "Length;L\xC3\xA4nge\r\n", "Length;Laenge\r\n"));
    EXPECT_EQ(Lit(b.Chemin("Messages.csv")), Remplace(b.avant[0], "\"Quoted\";Plain\n", "\"Quoted\";Simple\n"));
}

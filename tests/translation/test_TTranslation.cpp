/*
 * Checks the translation tables end to end: reading and writing the CSV files, looking up messages
 * and control texts, and rewriting the texts of forms. Forms are stood in for by plain QObject
 * trees whose texts are dynamic properties. Their path through the code is load, harvest of the
 * form texts, merge of harvest and table, then translation, and that order matters because each
 * step works on the list the one before left behind. Two things are shared by the whole process:
 * the MessagesTraduits strings, which each refill overwrites, and the TranslationCourante pointer,
 * which tests aim at a local object and must reset before that object goes.
 */
#include "translation/TTranslation.h"

#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace
{

// The folder ends with "/", and the load test relies on it: it chops that character off and
// expects pathcsv to come back equal to this string.
QString Fixtures()
{
    return FixturePath("translation/tables/");
}

// A control of a form as the pages have them: a text, a placeholder and a tool tip, held as
// properties of the object (a page's widgets declare them; here they are dynamic).
QObject* NouveauControle(QObject* parent, const QString& nom, const QString& texte = {}, const QString& invite = {},
                         const QString& bulle = {})
{
    // The parent owns the control and deletes it, so no test frees one by hand.
    auto* o = new QObject(parent);
    o->setObjectName(nom);
    // An empty QString is still a valid value, so the property exists even when the text is empty.
    // The harvest therefore gives edNom a "Text" key although only its placeholder is filled.
    o->setProperty("text", texte);
    o->setProperty("placeholderText", invite);
    o->setProperty("toolTip", bulle);
    return o;
}

// A layout: a tool tip, and a property named like a text that holds no text.
QObject* NouveauConteneur(QObject* parent, const QString& nom = {})
{
    auto* o = new QObject(parent);
    o->setObjectName(nom);
    o->setProperty("toolTip", QString());
    // A number under the name of a text property: the harvest has to look at the type of the
    // value, not just at whether the property exists, or lyGroupe would gain a "Text" key.
    o->setProperty("text", 7);
    return o;
}

// A borrowed view of a control. Each reader fetches the property again, so the same view shows the
// new text after a change of language.
struct Lu
{
    QObject* o;
    QString text() const { return o->property("text").toString(); }
    QString placeholderText() const { return o->property("placeholderText").toString(); }
    QString toolTip() const { return o->property("toolTip").toString(); }
};

Lu Controle(QObject* racine, const char* chemin)
{
    // The search goes through all levels, so lbLargeur is found from the form although two layouts
    // lie between them.
    QObject* o = racine->findChild<QObject*>(QString::fromLatin1(chemin));
    // The failure is recorded without stopping the test, and the root is returned in place of the
    // missing control so that the call chained on the result does not go through a null pointer.
    if (!o)
        ADD_FAILURE() << "no control " << chemin;
    return Lu{o ? o : racine};
}

// The test form "frmTest", in the layout its keys describe:
//   lbLongueur  "Longueur", tool tip "Longueur du local"
//   (unnamed layout) > lyGroupe (named, tool tip only) > lbLargeur "Largeur"
//   edNom       placeholder "Nom du local"
//   btValider   "Valider"
//   lbVide      empty text
//   lbNouveau   "Sans traduction" (no line in the table)
//   qt_interne  Qt's own helper object, with a text
std::unique_ptr<QObject> CreeFiche(const QString& nom = QStringLiteral("frmTest"))
{
    // The returned pointer owns the whole tree through the parent links. Tests that hand the raw
    // pointer to a Banc declare the form first, so it outlives the list that refers to it.
    auto fiche = std::make_unique<QObject>();
    fiche->setObjectName(nom);
    NouveauControle(fiche.get(), "lbLongueur", "Longueur", {}, "Longueur du local");
    QObject* anonyme = NouveauConteneur(fiche.get());
    QObject* groupe = NouveauConteneur(anonyme, "lyGroupe");
    NouveauControle(groupe, "lbLargeur", "Largeur");
    NouveauControle(fiche.get(), "edNom", {}, "Nom du local");
    NouveauControle(fiche.get(), "btValider", "Valider");
    NouveauControle(fiche.get(), "lbVide");
    NouveauControle(fiche.get(), "lbNouveau", "Sans traduction");
    NouveauControle(fiche.get(), "qt_interne", "interne");
    return fiche;
}

// The keys in list order, duplicates included, so comparing the result with an expected list
// checks the order of the harvest as well as its content.
QStringList Cles(const TTranslation& t)
{
    QStringList cles;
    for (const TTranslationLigne* l : t.Controls)
        cles << l->id;
    return cles;
}

// First line whose id matches exactly, or null. Kept apart from LigneControle because an absent
// key is the expected result in the merge test.
const TTranslationLigne* TrouveControle(const TTranslation& t, const QString& cle)
{
    for (const TTranslationLigne* l : t.Controls)
        if (l->id == cle)
            return l;
    return nullptr;
}

// The line of a key that must exist; a failure and a blank line otherwise.
const TTranslationLigne* LigneControle(const TTranslation& t, const QString& cle)
{
    // Static, so the address returned for a missing key stays valid after the call and the caller
    // can go on reading fields from a blank line.
    static const TTranslationLigne vide;
    const TTranslationLigne* l = TrouveControle(t, cle);
    if (!l)
        ADD_FAILURE() << "no line " << cle.toStdString();
    return l ? l : &vide;
}

// Puts the UTF-8 byte-order mark in front as raw bytes, then the encoded text. Used both to make
// input files and to state the exact bytes a save must produce.
QByteArray Utf8Bom(const QString& texte)
{
    return QByteArray("\xEF\xBB\xBF") + texte.toUtf8();
}

// Replaces what the file held, and counts a short write as a failure. The file is closed when f
// goes out of scope, so a load that follows sees the complete content. The folder must already
// exist.
bool EcritFichier(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// 18 cells: the id, then 17 languages. A language number is thus the index of its column, from 1
// for FR, 2 for EN and 3 for DE to 17 for RO, and tabtexte uses the same index with slot 0 left
// out.
const QString kEnteteMessages = "Id;FR;EN;DE;NL;ES;IT;CA;BE;RU;DK;NO;SE;FI;PL;PT;CS;RO";
// 19 cells, one more than the messages: the form's own text sits between the id and FR, so
// language n is read from column n + 1 but still stored in tabtexte[n].
const QString kEnteteControls = "Id;Native;FR;EN;DE;NL;ES;IT;CA;BE;RU;DK;NO;SE;FI;PL;PT;CS;RO";

// A translation object wired to a set of forms, recording the caption and the messages it shows.
struct Banc
{
    TTranslation t;
    QList<QObject*> fiches;
    QString caption;
    QStringList messages;

    Banc()
    {
        // The callbacks capture this, so a Banc has to stay where it was built; a copy would call
        // back into the first object. The list of forms is read at each call, which lets a test
        // fill fiches after construction.
        t.SetFichesApplication([this] { return fiches; });
        t.SetCaptionPrincipale([this](const QString& c) { caption = c; });
        t.SetAfficheMessage([this](const QString& m) { messages << m; });
    }

    // The start-up sequence of the loading page.
    void Demarre(int langue)
    {
        // The tables come first so that the merge has stored texts to give to the harvested keys.
        // The exclusions must be in place before the harvest, or the excluded forms would get keys
        // and be translated.
        t.LoadCsv(Fixtures());
        t.InitFormToNoTranslate();
        t.AddFormToNoTranslate("frmTranslation");
        t.AddFormToNoTranslate("DataModuleQuilmo");
        t.GetTextesDesFiches();
        // Joins the two kinds of lines now in Controls, those read from the file and those
        // harvested from the forms. It has to run before the translation, which would otherwise
        // find two lines for one key.
        t.SynchroniseControls();
        t.TranslateLesMessages(langue);
        t.TranslateLesControls(langue);
    }
};

// ---- Reading the tables --------------------------------------------------------------------------

TEST(TTranslation, LoadCsvReadsTheThreeTables)
{
    TTranslation t;
    t.LoadCsv(Fixtures().chopped(1)); // a folder given without its closing "/"
    EXPECT_EQ(t.pathcsv, Fixtures());

    // A fatal check, because the lines below index into the list up to entry 9, the last of ten.
    ASSERT_EQ(t.Messages.Count(), 10);
    const TTranslationLigne* m = t.Messages[0];
    EXPECT_EQ(m->id, "lb_xmlerror");
    EXPECT_EQ(m->tabtexte[1], "Moteur XML absent");
    EXPECT_EQ(m->tabtexte[2], "XML engine missing");
    EXPECT_EQ(m->tabtexte[3], "XML-Modul fehlt");
    EXPECT_TRUE(m->tabtexte[4].isEmpty());
    EXPECT_TRUE(m->isCsv);
    EXPECT_TRUE(m->oldid.isEmpty());

    // Quoted cells, and a short line whose missing texts are empty.
    const TTranslationLigne* citation = t.Messages[5];
    EXPECT_EQ(citation->id, "lb_citation");
    EXPECT_EQ(citation->tabtexte[1], "Dit \"oui\"; puis non");
    EXPECT_EQ(citation->tabtexte[2], "Said \"yes\"; then no");
    const TTranslationLigne* deux = t.Messages[6];
    EXPECT_EQ(deux->tabtexte[1], "Ligne 1\r\nLigne 2");
    for (int l = 3; l <= NbLangues; ++l)
        EXPECT_TRUE(deux->tabtexte[static_cast<size_t>(l)].isEmpty()) << l;
    // The last language is the last column.
    EXPECT_EQ(t.Messages[9]->tabtexte[17], QString::fromUtf8("Română"));

    ASSERT_EQ(t.Controls.Count(), 9);
    const TTranslationLigne* c = t.Controls[0];
    EXPECT_EQ(c->id, "frmTest.lbLongueur.Text");
    // The "Native" cell goes into its own field and not into tabtexte, so the languages keep the
    // same numbers in both tables.
    EXPECT_EQ(c->textefiche, "Longueur");
    EXPECT_EQ(c->tabtexte[1], "Longueur");
    EXPECT_EQ(c->tabtexte[2], "Length");
    EXPECT_EQ(c->tabtexte[3], QString::fromUtf8("Länge"));
    EXPECT_TRUE(c->oldid.isEmpty());
    EXPECT_TRUE(c->isCsv);

    // Library: the system's code page, every line as it stands, an empty line an empty entry.
    EXPECT_EQ(t.ListeLibrary,
              QStringList({QString::fromUtf8("C:/Traductions/Références"), "", "/srv/partage/textes"}));
}

// A folder that does not exist is no error for the caller: the load returns normally and the three
// lists are empty.
TEST(TTranslation, MissingFolderGivesEmptyTables)
{
    QTemporaryDir dir;
    TTranslation t;
    t.LoadCsv(dir.path() + "/absent/");
    EXPECT_EQ(t.Messages.Count(), 0);
    EXPECT_EQ(t.Controls.Count(), 0);
    EXPECT_TRUE(t.ListeLibrary.isEmpty());
}

// A table is used only when its widest line has its exact width; otherwise it is ignored whole.
TEST(TTranslation, TableOfTheWrongWidthIsIgnoredWhole)
{
    struct Cas
    {
        const char* nom;
        QString fichier;
        QByteArray contenu;
        int messages;
        int controls;
    };
    // Three cells where the table has 18. Width is judged on the widest line, here the header, so
    // a short line is accepted and its missing texts are empty.
    const QString ligneMessage = "lb_a;A;B";
    const QString ligneControl = "f.c.Text;N;A;B";
    // Expected counts leave out the header, so a header alone gives 0. A closing ";" does not open
    // another cell: 17 separators plus the closing one still make 18 cells. The line "lb_b"
    // followed by 18 times ";x" makes 19 cells, and that single line rejects the file along with
    // the correct line before it.
    const Cas cas[] = {
        {"messages of 18 cells", "Messages.csv", Utf8Bom(kEnteteMessages + "\r\n" + ligneMessage + "\r\n"), 1, 0},
        {"closing ';' on every line", "Messages.csv",
         Utf8Bom(kEnteteMessages + ";\r\n" + ligneMessage + ";\r\n"), 1, 0},
        {"without byte-order mark", "Messages.csv", (kEnteteMessages + "\r\nlb_é;é;e\r\n").toUtf8(), 1, 0},
        {"LF line ends", "Messages.csv", Utf8Bom(kEnteteMessages + "\n" + ligneMessage + "\n"), 1, 0},
        {"header of 19 cells", "Messages.csv", Utf8Bom(kEnteteMessages + ";XX\r\n" + ligneMessage + "\r\n"), 0, 0},
        {"one line of 19 cells", "Messages.csv",
         Utf8Bom(kEnteteMessages + "\r\n" + ligneMessage + "\r\nlb_b" + QString(";x").repeated(18) + "\r\n"), 0,
         0},
        {"messages narrower than 18", "Messages.csv", Utf8Bom("Id;FR;EN\r\n" + ligneMessage + "\r\n"), 0, 0},
        {"empty messages file", "Messages.csv", QByteArray(), 0, 0},
        {"byte-order mark only", "Messages.csv", QByteArray("\xEF\xBB\xBF"), 0, 0},
        {"header only", "Messages.csv", Utf8Bom(kEnteteMessages + "\r\n"), 0, 0},
        {"controls of 19 cells", "Controls.csv", Utf8Bom(kEnteteControls + "\r\n" + ligneControl + "\r\n"), 0, 1},
        {"controls with the messages' width", "Controls.csv",
         Utf8Bom(kEnteteMessages + "\r\n" + ligneControl + "\r\n"), 0, 0},
        {"controls of 20 cells", "Controls.csv",
         Utf8Bom(kEnteteControls + ";XX\r\n" + ligneControl + "\r\n"), 0, 0},
    };
    for (const auto& c : cas) {
        // A new folder for each case, so it holds one table at most and the count of the other
        // must stay 0.
        QTemporaryDir dir;
        ASSERT_TRUE(EcritFichier(dir.path() + "/" + c.fichier, c.contenu)) << c.nom;
        TTranslation t;
        t.LoadCsv(dir.path() + "/");
        EXPECT_EQ(t.Messages.Count(), c.messages) << c.nom;
        EXPECT_EQ(t.Controls.Count(), c.controls) << c.nom;
    }
}

// ---- Writing the tables ----------------------------------------------------------------------------

TEST(TTranslation, SaveThenLoadGivesTheSameTables)
{
    TTranslation source;
    source.LoadCsv(Fixtures());
    // Texts the writer must quote or encode.
    auto extra = std::make_unique<TTranslationLigne>();
    extra->id = "lb_extra";
    extra->tabtexte[1] = "\"guillemets\" ; et\r\nligne";
    extra->tabtexte[17] = "dernier";
    // The list takes ownership and extra is null afterwards, so the texts have to be set before
    // this line.
    source.Messages.Add(std::move(extra));
    source.ListeLibrary << QString::fromUtf8("D:/Bibliothèque");

    QTemporaryDir dir;
    // Redirected before the save, which writes into pathcsv: left alone, it would overwrite the
    // fixtures. Neither of the two folder levels exists yet, so the save must also create the
    // path.
    source.pathcsv = dir.path() + "/nouveau/dossier/";
    ASSERT_TRUE(source.SaveCsv());

    TTranslation relu;
    relu.LoadCsv(source.pathcsv);
    // Fatal when the counts differ, since the loop indexes both lists with the same i.
    ASSERT_EQ(relu.Messages.Count(), source.Messages.Count());
    for (int i = 0; i < source.Messages.Count(); ++i) {
        EXPECT_EQ(relu.Messages[i]->id, source.Messages[i]->id);
        EXPECT_EQ(relu.Messages[i]->tabtexte, source.Messages[i]->tabtexte) << i;
    }
    ASSERT_EQ(relu.Controls.Count(), source.Controls.Count());
    for (int i = 0; i < source.Controls.Count(); ++i) {
        EXPECT_EQ(relu.Controls[i]->id, source.Controls[i]->id);
        EXPECT_EQ(relu.Controls[i]->textefiche, source.Controls[i]->textefiche);
        EXPECT_EQ(relu.Controls[i]->tabtexte, source.Controls[i]->tabtexte) << i;
    }
    EXPECT_EQ(relu.ListeLibrary, source.ListeLibrary);

    // The files as written: header, byte-order mark, CR LF, no quotes around empty cells.
    QFile f(source.pathcsv + "Messages.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(octets.startsWith(Utf8Bom(kEnteteMessages + "\r\nlb_xmlerror;Moteur XML absent;")));
    // A message without any text is its id followed by one separator for each language, 17 in all,
    // which gives the 18 cells the loader asks for.
    EXPECT_TRUE(octets.contains("\r\nlb_vide" + QByteArray(NbLangues, ';') + "\r\n"));
    // One CR LF for each message plus one for the header: 10 fixture lines and the added one give
    // 12. Two of the texts contain a line break of their own, so the count also proves that a
    // break inside a cell is not written as a bare CR LF.
    EXPECT_EQ(octets.count("\r\n"), source.Messages.Count() + 1);
    QFile fc(source.pathcsv + "Controls.csv");
    ASSERT_TRUE(fc.open(QIODevice::ReadOnly));
    const QByteArray controls = fc.readAll();
    // After the id, the native text and the first three languages, 14 languages remain empty,
    // hence NbLangues - 3 separators before the line end.
    EXPECT_TRUE(controls.startsWith(
        Utf8Bom(kEnteteControls + "\r\nfrmTest.lbLongueur.Text;Longueur;Longueur;Length;" + QString::fromUtf8("Länge") +
                QString(NbLangues - 3, u';') + "\r\n")));
    EXPECT_EQ(controls.count("\r\n"), source.Controls.Count() + 1);
    QFile lib(source.pathcsv + "Library.csv");
    ASSERT_TRUE(lib.open(QIODevice::ReadOnly));
    // Unlike the two tables, the library is written in a single-byte encoding: the "è" must be one
    // byte here, where UTF-8 would use two.
    EXPECT_TRUE(lib.readAll().contains(EncodeWindows1252(QString::fromUtf8("D:/Bibliothèque")) + "\r\n"));
}

// Saving an empty list removes its file, and that counts as success. The object has loaded
// nothing, so old content in the folder does not hold the deletion back.
TEST(TTranslation, SaveOfEmptyListsLeavesNoFile)
{
    QTemporaryDir dir;
    const QString chemin = dir.path() + "/";
    for (const char* nom : {"Messages.csv", "Controls.csv", "Library.csv"})
        ASSERT_TRUE(EcritFichier(chemin + nom, "old"));
    TTranslation t;
    t.pathcsv = chemin;
    EXPECT_TRUE(t.SaveCsv());
    for (const char* nom : {"Messages.csv", "Controls.csv", "Library.csv"})
        EXPECT_FALSE(QFile::exists(chemin + nom)) << nom;
}

TEST(TTranslation, SaveReplacesTheOldFilesWhole)
{
    QTemporaryDir dir;
    const QString chemin = dir.path() + "/";
    TTranslation ancien;
    ancien.LoadCsv(Fixtures());
    // Without this change of folder the save below would rewrite the fixture files themselves.
    ancien.pathcsv = chemin;
    ASSERT_TRUE(ancien.SaveCsv());

    TTranslation t;
    t.pathcsv = chemin;
    auto m = std::make_unique<TTranslationLigne>();
    m->id = "lb_seul";
    m->tabtexte[2] = "Only";
    t.Messages.Add(std::move(m));
    // The arguments are the harvest key, the current id and the form's own text; the last of these
    // comes back as textefiche after the reload.
    t.AddLigneControl("f.c.Text", "f.c.Text", "Natif", true);
    ASSERT_TRUE(t.SaveCsv());

    TTranslation relu;
    relu.LoadCsv(chemin);
    // The ten messages saved first are gone: a save replaces the file and does not add to it.
    ASSERT_EQ(relu.Messages.Count(), 1);
    EXPECT_EQ(relu.Messages[0]->id, "lb_seul");
    ASSERT_EQ(relu.Controls.Count(), 1);
    EXPECT_EQ(relu.Controls[0]->textefiche, "Natif");
    // The library list was empty: its old file is gone.
    EXPECT_FALSE(QFile::exists(chemin + "Library.csv"));
    EXPECT_TRUE(relu.ListeLibrary.isEmpty());
}

TEST(TTranslation, SaveWithoutFolderWritesNothing)
{
    QTemporaryDir dir;
    const QString avant = QDir::currentPath();
    // With an empty pathcsv, file names would resolve against the current folder. Moving into a
    // temporary one makes a stray write or deletion visible without touching real files.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(EcritFichier("Messages.csv", "old"));
    TTranslation t;
    t.ListeLibrary << "a";
    QString erreur;
    EXPECT_FALSE(t.SaveCsv(&erreur));
    EXPECT_FALSE(erreur.isEmpty());
    // The message list is empty, which in a normal save deletes the file. That it survives shows
    // the refusal comes before any file is touched.
    EXPECT_TRUE(QFile::exists("Messages.csv"));
    EXPECT_FALSE(QFile::exists("Library.csv"));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow, and before the temporary folder is removed.
    QDir::setCurrent(avant);
}

TEST(TTranslation, SaveIntoAFolderThatCannotBeCreatedReportsIt)
{
    QTemporaryDir dir;
    // An ordinary file takes the place of a parent folder, so creating "sous" below it has to fail
    // whatever the user's rights are.
    ASSERT_TRUE(EcritFichier(dir.path() + "/fichier", "x"));
    Banc b;
    b.t.pathcsv = dir.path() + "/fichier/sous/";
    b.t.ListeLibrary << "a";
    QString erreur;
    EXPECT_FALSE(b.t.SaveCsv(&erreur));
    EXPECT_FALSE(erreur.isEmpty());
    // The error is reported twice over, through the caller's string and through the message
    // callback, and shown once even though three files were to be written.
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_EQ(b.messages[0], QString::fromUtf8("problème création ") + b.t.pathcsv);
}

// ---- Message lookup ----------------------------------------------------------------------------------

TEST(TTranslation, MessageLookupWithFallbacks)
{
    struct Cas
    {
        const char* id;
        int langue;
        QString attendu;
    };
    const Cas cas[] = {
        {"lb_xmlerror", 1, "Moteur XML absent"},
        {"lb_xmlerror", 3, "XML-Modul fehlt"},
        {"LB_XMLERROR", 2, "XML engine missing"},  // letters a to z ignore case
        {"Lb_XmlError", 3, "XML-Modul fehlt"},
        {"lb_nouveauprojet", 3, "New project"},    // empty in German: English
        {"lb_vide", 1, "lb_vide"},                 // empty in both: the id itself
        {"lb_inconnu", 1, "lb_inconnu"},           // no line: the id itself
        {"lb_double", 1, "Premier"},               // the first line of an id wins
        {"lb_roumain", 17, QString::fromUtf8("Română")},
        {"lb_roumain", 16, "Romanian"},
        {"lb_supprimerUnitésSelectionnées", 1, QString::fromUtf8("Supprimer la sélection")},
        // Other letters compare exactly.
        {"lb_supprimerUnitÉsSelectionnÉes", 1, QString::fromUtf8("lb_supprimerUnitÉsSelectionnÉes")},
        // A language outside 1..17 reads English.
        {"lb_xmlerror", 0, "XML engine missing"},
        {"lb_xmlerror", 18, "XML engine missing"},
        {"lb_xmlerror", -1, "XML engine missing"},
        {"lb_xmlerror", 1000000, "XML engine missing"},
    };
    TTranslation t;
    t.LoadCsv(Fixtures());
    for (const auto& c : cas) {
        // Setting the field is enough: TranslateMessage reads language at each call, with no
        // refill of the message variables beforehand.
        t.language = c.langue;
        // The accented ids take two bytes for "é" in UTF-8; read as Latin-1 they would become
        // other characters and match no line.
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(t.TranslateMessage(id), c.attendu) << c.id << " " << c.langue;
    }
}

TEST(TTranslation, EmptyFolderLeavesEveryMessageItsOwnId)
{
    QTemporaryDir dir;
    TTranslation t;
    t.LoadCsv(dir.path() + "/");
    // The variables may still hold texts from an earlier test. The refill has to overwrite every
    // one of them, with its id when the table has no line for it.
    t.TranslateLesMessages(1);
    for (const auto& e : MessagesTraduits::Liste())
        EXPECT_EQ(*e.texte, e.id);
}

TEST(TTranslation, ChangeOfLanguageRefillsTheMessages)
{
    TTranslation t;
    t.LoadCsv(Fixtures());
    t.TranslateLesMessages(1);
    EXPECT_EQ(t.language, 1);
    EXPECT_EQ(MessagesTraduits::lb_xmlerror, "Moteur XML absent");
    EXPECT_EQ(MessagesTraduits::lb_nouveauprojet, "Nouveau projet");
    EXPECT_EQ(MessagesTraduits::lb_supprimerUnitésSelectionnées, QString::fromUtf8("Supprimer la sélection"));
    EXPECT_EQ(MessagesTraduits::lb_pasdeconnexion, "lb_pasdeconnexion");

    t.TranslateLesMessages(3);
    EXPECT_EQ(t.language, 3);
    EXPECT_EQ(MessagesTraduits::lb_xmlerror, "XML-Modul fehlt");
    // No German text exists, so the English one must replace the French left by the first call;
    // leaving the variable alone would mix two languages.
    EXPECT_EQ(MessagesTraduits::lb_nouveauprojet, "New project");
    EXPECT_EQ(MessagesTraduits::lb_supprimerUnitésSelectionnées, "Delete the selection");
    EXPECT_EQ(MessagesTraduits::lb_pasdeconnexion, "lb_pasdeconnexion");
}

TEST(TTranslation, FamilyNames)
{
    struct Cas
    {
        int famille;
        int langue;
        QString attendu;
    };
    // The number is appended to "lb_idFam_" and looked up as an ordinary message. Zero, negative
    // and large numbers are not clamped, so they show the id that was built.
    const Cas cas[] = {
        {12, 1, QString::fromUtf8("Diffuseur à fentes")},
        {12, 3, "Schlitzauslass"},
        {12, 5, "Slot diffuser"},
        {0, 1, "lb_idFam_0"},
        {-4, 1, "lb_idFam_-4"},
        {120, 1, "lb_idFam_120"},
    };
    TTranslation t;
    t.LoadCsv(Fixtures());
    // A borrowed pointer to a local object. It is set back to null below, before t is destroyed,
    // and the null state then serves for the last check.
    TranslationCourante = &t;
    for (const auto& c : cas) {
        t.language = c.langue;
        EXPECT_EQ(GetLibelleFamille(c.famille), c.attendu) << c.famille << " " << c.langue;
    }
    TranslationCourante = nullptr;
    // Without translation tables a family shows its id.
    EXPECT_EQ(GetLibelleFamille(12), "lb_idFam_12");
}

// ---- Form texts --------------------------------------------------------------------------------------

TEST(TTranslation, HarvestKeysEveryNamedTextOfTheForm)
{
    auto fiche = CreeFiche();
    TTranslation t;
    t.GetTextesDesComponents(fiche.get(), "frmTest");
    // Owner order; a nested control is keyed under the form, not its layout; the unnamed layout,
    // a number property and Qt's helper object give no key.
    const QStringList attendues = {
        "frmTest.lbLongueur.Text",  "frmTest.lbLongueur.TextPrompt", "frmTest.lbLongueur.Hint",
        "frmTest.lyGroupe.Hint",    "frmTest.lbLargeur.Text",        "frmTest.lbLargeur.TextPrompt",
        "frmTest.lbLargeur.Hint",   "frmTest.edNom.Text",            "frmTest.edNom.TextPrompt",
        "frmTest.edNom.Hint",       "frmTest.btValider.Text",        "frmTest.btValider.TextPrompt",
        "frmTest.btValider.Hint",   "frmTest.lbVide.Text",           "frmTest.lbVide.TextPrompt",
        "frmTest.lbVide.Hint",      "frmTest.lbNouveau.Text",        "frmTest.lbNouveau.TextPrompt",
        "frmTest.lbNouveau.Hint",
    };
    // 19 keys: six controls give three each, and lyGroupe gives one for its tool tip. Empty texts
    // get keys as well, as lbVide shows.
    EXPECT_EQ(Cles(t), attendues);
    for (const TTranslationLigne* l : t.Controls) {
        // At harvest both keys are the same. oldid keeps the key as the form knows it, so the line
        // can still be found if its id is changed later.
        EXPECT_EQ(l->oldid, l->id);
        EXPECT_FALSE(l->isCsv);
        EXPECT_TRUE(l->isOk);
    }
    EXPECT_EQ(LigneControle(t, "frmTest.lbLongueur.Text")->textefiche, "Longueur");
    EXPECT_EQ(LigneControle(t, "frmTest.lbLongueur.Hint")->textefiche, "Longueur du local");
    EXPECT_EQ(LigneControle(t, "frmTest.edNom.TextPrompt")->textefiche, "Nom du local");
    EXPECT_EQ(LigneControle(t, "frmTest.lbLargeur.Text")->textefiche, "Largeur");
    EXPECT_TRUE(LigneControle(t, "frmTest.lbVide.Text")->textefiche.isEmpty());
}

TEST(TTranslation, DynamicTextPropertiesAreHarvestedToo)
{
    QObject fiche;
    auto* lb = new QObject(&fiche);
    lb->setObjectName("lbTitre");
    lb->setProperty("text", QStringLiteral("Titre"));
    lb->setProperty("toolTip", 3); // not a text
    TTranslation t;
    t.GetTextesDesComponents(&fiche, "frmX");
    EXPECT_EQ(Cles(t), QStringList{"frmX.lbTitre.Text"});
    // Translates the suffix of a key into the name of the property: "Text" to text, "Hint" to
    // toolTip. The result is null for a property that holds no text, for an unknown suffix and for
    // a null object. The expected QByteArray makes the comparison one of content, not of
    // addresses.
    EXPECT_EQ(GetInfoProprieteComposant(lb, "Text"), QByteArray("text"));
    EXPECT_EQ(GetInfoProprieteComposant(lb, "Hint"), nullptr);
    EXPECT_EQ(GetInfoProprieteComposant(lb, "Caption"), nullptr);
    EXPECT_EQ(GetInfoProprieteComposant(nullptr, "Text"), nullptr);
}

TEST(TTranslation, MergeKeepsTheFormsKeysWithTheStoredTexts)
{
    auto fiche = CreeFiche();
    TTranslation t;
    t.LoadCsv(Fixtures());
    const int lus = t.Controls.Count();
    t.GetTextesDesComponents(fiche.get(), "frmTest");
    // The harvest appends to the lines already read, so the difference is what the form gave: with
    // 9 lines read and 19 harvested the list holds 28, and the merge must bring it back to 19.
    const int recoltes = t.Controls.Count() - lus;
    t.SynchroniseControls();

    // Exactly the harvested keys, with the forms' native texts, all marked as table lines now.
    ASSERT_EQ(t.Controls.Count(), recoltes);
    for (const TTranslationLigne* l : t.Controls) {
        EXPECT_TRUE(l->isCsv);
        EXPECT_TRUE(l->id.startsWith("frmTest.")) << l->id.toStdString();
    }
    // This key is in the table but its form is not among those harvested, so the merge drops it.
    EXPECT_EQ(TrouveControle(t, "frmAncien.lbDisparu.Text"), nullptr);

    const TTranslationLigne* longueur = LigneControle(t, "frmTest.lbLongueur.Text");
    EXPECT_EQ(longueur->textefiche, "Longueur");
    EXPECT_EQ(longueur->tabtexte[2], "Length");
    EXPECT_EQ(longueur->tabtexte[3], QString::fromUtf8("Länge"));
    // Two lines of one key: the later one's texts win.
    const TTranslationLigne* valider = LigneControle(t, "frmTest.btValider.Text");
    EXPECT_EQ(valider->tabtexte[2], "Confirm");
    EXPECT_EQ(valider->tabtexte[3], QString::fromUtf8("Bestätigen"));
    // A key the table lacks: no texts.
    const TTranslationLigne* nouveau = LigneControle(t, "frmTest.lbNouveau.Text");
    EXPECT_EQ(nouveau->textefiche, "Sans traduction");
    for (int l = 1; l <= NbLangues; ++l)
        EXPECT_TRUE(nouveau->tabtexte[static_cast<size_t>(l)].isEmpty());
}

TEST(TTranslation, ControlLookup)
{
    TTranslation t;
    t.AddLigneControl("f.a.Text", "f.a.Text", "Natif", true);
    // Last() means the line just added, so each text must be set before the next AddLigneControl.
    t.Controls.Last()->tabtexte[1] = "Français";
    t.Controls.Last()->tabtexte[2] = "English";
    t.AddLigneControl("f.vide.Text", "f.vide.Text", "", true);
    t.Controls.Last()->tabtexte[2] = "Ignored";
    t.AddLigneControl("f.seul.Text", "f.seul.Text", "Natif seul", true);
    // A key renamed in the table: its harvest key still finds it, before any line of that id.
    t.AddLigneControl("f.b.Text", "f.renomme.Text", "B", true);
    t.Controls.Last()->tabtexte[2] = "Renamed";
    // A second candidate for "f.b.Text", matching by id while the line before matches by harvest
    // key. Its empty harvest key keeps it out of the first comparison.
    t.AddLigneControl("", "f.b.Text", "B", true);
    t.Controls.Last()->tabtexte[2] = "By id";

    struct Cas
    {
        const char* cle;
        int langue;
        bool connue;
        QString attendu;
    };
    const Cas cas[] = {
        {"f.a.Text", 1, true, QString::fromUtf8("Français")},
        {"f.a.Text", 4, true, "English"},
        {"f.a.Text", 99, true, "English"},
        {"F.A.TEXT", 1, false, ""},           // keys are exact
        {"f.vide.Text", 2, true, ""},         // no native text: stays empty
        {"f.seul.Text", 1, true, "Natif seul"}, // no translation: the form's own text
        {"f.b.Text", 2, true, "Renamed"},
        {"f.renomme.Text", 2, true, "Renamed"},
        {"f.absent.Text", 1, false, ""},
    };
    for (const auto& c : cas) {
        t.language = c.langue;
        // Starts as the opposite of the expected answer, so a lookup that forgets to set ok fails.
        // The flag is what separates an unknown key from a known one whose text is empty, since
        // both return an empty string.
        bool ok = !c.connue;
        EXPECT_EQ(t.TranslateControl(c.cle, ok), c.attendu) << c.cle;
        EXPECT_EQ(ok, c.connue) << c.cle;
    }
}

TEST(TTranslation, StartUpTranslatesTheFormsAndTheCaption)
{
    auto fiche = CreeFiche();
    auto exclue = CreeFiche("FRMTRANSLATION"); // excluded whatever the case of its letters
    Banc b;
    b.fiches = {fiche.get(), exclue.get()};
    b.Demarre(2);

    EXPECT_EQ(Controle(fiche.get(), "lbLongueur").text(), "Length");
    EXPECT_EQ(Controle(fiche.get(), "lbLongueur").toolTip(), "Room length");
    EXPECT_EQ(Controle(fiche.get(), "edNom").placeholderText(), "Room name");
    EXPECT_EQ(Controle(fiche.get(), "btValider").text(), "Confirm");
    // Keys without a translation keep the form's own texts.
    EXPECT_EQ(Controle(fiche.get(), "lbLargeur").text(), "Largeur");
    EXPECT_EQ(Controle(fiche.get(), "lbNouveau").text(), "Sans traduction");
    EXPECT_TRUE(Controle(fiche.get(), "lbVide").text().isEmpty());
    // Qt's helper object is left alone.
    EXPECT_EQ(Controle(fiche.get(), "qt_interne").text(), "interne");
    // The excluded form is neither harvested nor translated.
    EXPECT_EQ(Controle(exclue.get(), "lbLongueur").text(), "Longueur");
    for (const TTranslationLigne* l : b.t.Controls)
        EXPECT_TRUE(l->id.startsWith("frmTest.")) << l->id.toStdString();

    EXPECT_EQ(MessagesTraduits::lb_xmlerror, "XML engine missing");
    // Built from the version macros of the build, so the expected caption follows a change of
    // version without an edit here.
    EXPECT_EQ(b.caption, QString("Skarvion Quilmo 3D (v.%1.%2.%3.%4)")
                             .arg(QUILMO_VERSION_MAJOR)
                             .arg(QUILMO_VERSION_MINOR)
                             .arg(QUILMO_VERSION_PATCH)
                             .arg(QUILMO_VERSION_TWEAK));
    EXPECT_EQ(b.caption, TexteCaptionPrincipale());
    EXPECT_TRUE(b.messages.isEmpty());
}

TEST(TTranslation, ChangeOfLanguageRewritesTheFormTexts)
{
    auto fiche = CreeFiche();
    Banc b;
    b.fiches = {fiche.get()};
    b.Demarre(2);
    ASSERT_EQ(Controle(fiche.get(), "lbLongueur").text(), "Length");

    struct Etape
    {
        int langue;
        QString longueur;
        QString valider;
        QString bulle;
    };
    // The steps come back to French after German and English. This works only if each text is
    // found through its key; a lookup based on the text now shown would fail from the second step
    // on. The German tool tip is empty, hence "Room length" at step 3.
    const Etape etapes[] = {
        {1, "Longueur", "Valider", "Longueur du local"},
        {3, QString::fromUtf8("Länge"), QString::fromUtf8("Bestätigen"), "Room length"},
        {0, "Length", "Confirm", "Room length"}, // damaged settings: English
        {18, "Length", "Confirm", "Room length"},
        {1, "Longueur", "Valider", "Longueur du local"},
    };
    for (const auto& e : etapes) {
        b.t.TranslateLesControls(e.langue);
        // An out-of-range number is stored as given. The fall back to English happens when a text
        // is read, not by correcting the field.
        EXPECT_EQ(b.t.language, e.langue);
        EXPECT_EQ(Controle(fiche.get(), "lbLongueur").text(), e.longueur) << e.langue;
        EXPECT_EQ(Controle(fiche.get(), "btValider").text(), e.valider) << e.langue;
        EXPECT_EQ(Controle(fiche.get(), "lbLongueur").toolTip(), e.bulle) << e.langue;
        EXPECT_EQ(Controle(fiche.get(), "lbLargeur").text(), "Largeur") << e.langue;
    }

    // A control created after the harvest has no key and keeps what the page gave it.
    NouveauControle(fiche.get(), "lbCarte", "Carte 1");
    // The new control has no line in Controls, and an unknown key must leave the property
    // untouched rather than write the empty string the lookup returns.
    b.t.TranslateLesControls(3);
    EXPECT_EQ(Controle(fiche.get(), "lbCarte").text(), "Carte 1");
}

// A missing "Controls.csv" must not blank the forms.
TEST(TTranslation, WithoutControlTableTheFormsKeepTheirTexts)
{
    QTemporaryDir dir;
    auto fiche = CreeFiche();
    Banc b;
    b.fiches = {fiche.get()};
    b.t.LoadCsv(dir.path() + "/");
    b.t.GetTextesDesFiches();
    b.t.SynchroniseControls();
    // The merged lines have a native text but no translation, so the lookup goes from German to
    // English and ends at the form's own text.
    b.t.TranslateLesControls(3);
    EXPECT_EQ(Controle(fiche.get(), "lbLongueur").text(), "Longueur");
    EXPECT_EQ(Controle(fiche.get(), "lbLongueur").toolTip(), "Longueur du local");
    EXPECT_EQ(Controle(fiche.get(), "edNom").placeholderText(), "Nom du local");
    EXPECT_EQ(Controle(fiche.get(), "btValider").text(), "Valider");
}

TEST(TTranslation, ExcludedFormsListHoldsTwentyNames)
{
    Banc b;
    b.t.InitFormToNoTranslate();
    for (int i = 1; i <= 20; ++i)
        b.t.AddFormToNoTranslate(QString("frm%1").arg(i));
    EXPECT_EQ(b.t.NbFormDoNotTranslate, 20);
    EXPECT_TRUE(b.messages.isEmpty());
    // One name too many: it is refused with a message, and the twenty already held stay as they
    // are.
    b.t.AddFormToNoTranslate("frm21");
    EXPECT_EQ(b.t.NbFormDoNotTranslate, 20);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_EQ(b.messages[0], QString::fromUtf8("ca dépend, ca depasse"));
    // The last accepted name, in other letter case, shows that the search covers the final slot
    // and ignores case.
    EXPECT_TRUE(b.t.IsFormToNoTranslate("FRM20"));
    EXPECT_FALSE(b.t.IsFormToNoTranslate("frm21"));

    b.t.InitFormToNoTranslate();
    EXPECT_EQ(b.t.NbFormDoNotTranslate, 0);
    EXPECT_FALSE(b.t.IsFormToNoTranslate("frm1"));
    // Resetting empties the slots as well as the counter. Names are stored from index 1.
    EXPECT_TRUE(b.t.TabFormDoNotTranslate[1].isEmpty());
}

TEST(TTranslation, PunctuationFollowsTheLanguage)
{
    TTranslation t;
    // The previous pointer is kept and restored at the end, since t is local and the pointer would
    // otherwise outlive it.
    TTranslation* avant = TranslationCourante;
    // Languages 1, 7 and 8 put a space before the sign, the others attach it directly. Polish,
    // number 14, checks that the rule is a choice of languages and not a range starting at 7.
    const struct
    {
        int langue;
        QChar signe;
        const char* attendu;
    } cas[] = {
        {1, u':', "Date de création :"}, {1, u'?', "Date de création ?"}, {2, u':', "Date de création:"},
        {2, u'?', "Date de création?"},  {3, u'!', "Date de création!"},  {2, u';', "Date de création;"},
        // Canadian and Belgian French are French texts too.
        {7, u'?', "Date de création ?"}, {8, u':', "Date de création :"}, {14, u'?', "Date de création?"},
    };
    TranslationCourante = &t;
    for (const auto& c : cas) {
        t.language = c.langue;
        EXPECT_EQ(Ponctue(QString::fromUtf8("Date de création"), c.signe), QString::fromUtf8(c.attendu)) << c.langue;
    }
    TranslationCourante = nullptr;
    EXPECT_EQ(Ponctue(QStringLiteral("Creation date"), u':'), "Creation date:") << "no tables: English";
    TranslationCourante = avant;
}

TEST(TTranslation, QuotationMarksFollowTheLanguage)
{
    TTranslation t;
    TTranslation* avant = TranslationCourante;
    // In the French variants a no-break space stands on each side of the text, inside the marks,
    // so a line cannot break between a mark and the word next to it.
    const struct
    {
        int langue;
        const char* attendu;
    } cas[] = {
        {1, "\u00AB\u00A0Salle 1\u00A0\u00BB"}, {7, "\u00AB\u00A0Salle 1\u00A0\u00BB"},
        {8, "\u00AB\u00A0Salle 1\u00A0\u00BB"}, {2, "\"Salle 1\""}, {3, "\"Salle 1\""},
    };
    TranslationCourante = &t;
    for (const auto& c : cas) {
        t.language = c.langue;
        EXPECT_EQ(EntreGuillemets(QStringLiteral("Salle 1")), QString::fromUtf8(c.attendu)) << c.langue;
    }
    TranslationCourante = nullptr;
    EXPECT_EQ(EntreGuillemets(QStringLiteral("Room 1")), "\"Room 1\"") << "no tables: English";
    TranslationCourante = avant;
}

// Slot groups keep the matrix's French D/G in French (France, Canada, Belgium) and read R/L elsewhere;
// other letters and texts that are not group codes are left alone.
TEST(TTranslation, SlotLettersReadRightLeftOutsideFrench)
{
    // Each letter is replaced on its own and the counts stay: "2D+2G+2V" becomes "2R+2L+2V", where
    // V has no counterpart. "Design" starts with D but does not have the form of a group code, so
    // it must come back whole.
    const struct
    {
        int langue;
        const char* code;
        const char* attendu;
    } cas[] = {
        {1, "4D+4G", "4D+4G"}, {7, "4D+4G", "4D+4G"}, {8, "G", "G"},         {2, "4D+4G", "4R+4L"},
        {3, "D", "R"},         {14, "G", "L"},        {2, "2D+2G+2V", "2R+2L+2V"}, {2, "V", "V"},
        {2, "Design", "Design"}, {2, "", ""},
    };
    // The language is passed as an argument, so this test needs neither tables nor the shared
    // pointer.
    for (const auto& c : cas)
        EXPECT_EQ(LettresFentes(QString::fromLatin1(c.code), c.langue), QString::fromLatin1(c.attendu))
            << c.langue << " " << c.code;
}

} // namespace

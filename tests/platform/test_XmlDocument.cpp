/*
 * Checks the XML layer built on pugixml: typed values are written under a parent node, read back
 * from the tree, then often saved to bytes and loaded into a second document to prove that nothing
 * is lost. Readers return whether the child exists and leave the caller's variable alone when it
 * does not. Loads and saves report failure through a return value and an error text. The file
 * tests work in temporary folders and compare raw bytes, and the last test compares writing in
 * pieces with saving the whole tree.
 */
#include "platform/XmlDocument.h"

#include "common/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function, and on failure it leaves only this helper: the calling test
// goes on. The data reaches the disk when f is destroyed on return.
void WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(XmlDocument, WritersUseTheFileFormats)
{
    struct Case
    {
        const char* what;
        std::function<void(pugi::xml_node)> write;
        const char* text;
    };
    // Decimals are written with a comma whatever the number of digits. -0.125 is exact in binary,
    // a true tie, and goes away from zero to "-0,13". A date keeps fifteen significant digits,
    // five before the comma and ten after it in "46000,1234567891", and drops the comma when it is
    // whole. XmlWriteBool gives -1 for true, XmlWriteBoolWord the word.
    const Case cases[] = {
        {"negative int", [](pugi::xml_node p) { XmlWriteInt(p, "v", -1); }, "-1"},
        {"int", [](pugi::xml_node p) { XmlWriteInt(p, "v", 2147483647); }, "2147483647"},
        {"two decimals", [](pugi::xml_node p) { XmlWriteFloat(p, "v", 0.5, 2); }, "0,50"},
        {"two decimals rounded", [](pugi::xml_node p) { XmlWriteFloat(p, "v", 1.8288, 2); }, "1,83"},
        {"four decimals", [](pugi::xml_node p) { XmlWriteFloat(p, "v", 1.8288, 4); }, "1,8288"},
        {"negative decimal", [](pugi::xml_node p) { XmlWriteFloat(p, "v", -0.125, 2); }, "-0,13"},
        {"date and time", [](pugi::xml_node p) { XmlWriteDate(p, "v", 46000.75); }, "46000,75"},
        {"whole date", [](pugi::xml_node p) { XmlWriteDate(p, "v", 46000.0); }, "46000"},
        {"date fifteen digits", [](pugi::xml_node p) { XmlWriteDate(p, "v", 46000.123456789123456); },
         "46000,1234567891"},
        {"true", [](pugi::xml_node p) { XmlWriteBool(p, "v", true); }, "-1"},
        {"false", [](pugi::xml_node p) { XmlWriteBool(p, "v", false); }, "0"},
        {"true word", [](pugi::xml_node p) { XmlWriteBoolWord(p, "v", true); }, "true"},
        {"false word", [](pugi::xml_node p) { XmlWriteBoolWord(p, "v", false); }, "false"},
        {"text", [](pugi::xml_node p) { XmlWriteString(p, "v", QString::fromUtf8("Salle é & <b>")); },
         "Salle é & <b>"},
        {"bytes", [](pugi::xml_node p) { XmlWriteBytes(p, "v", QByteArray("iVBOR+/=")); }, "iVBOR+/="},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        pugi::xml_node root = doc.CreateRoot("r");
        c.write(root);
        EXPECT_EQ(XmlChildText(root, "v"), QString::fromUtf8(c.text)) << c.what;
        // The same text survives a save and a load.
        XmlDocument back;
        // Loading into a second document proves that the escapes for & and < are undone and that é
        // survives the encoding, which the tree in memory cannot show.
        ASSERT_TRUE(back.LoadFromData(doc.SaveToData())) << c.what;
        EXPECT_EQ(XmlChildText(back.DocumentElement(), "v"), QString::fromUtf8(c.text)) << c.what;
    }
}

TEST(XmlDocument, BooleanReaderAcceptsBothForms)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // Numbers other than 0 count as true, with spaces around them ignored, and so does "true" in
    // the letter cases tried. Other words and an empty text are false, not an error.
    const Case cases[] = {{"-1", true},   {"0", false},     {"1", true},     {"2", true},   {"True", true},
                          {"TRUE", true}, {"true", true},   {"false", false}, {"yes", false}, {"", false},
                          {"0,0", false}, {" -1 ", true}};
    for (const Case& c : cases) {
        XmlDocument doc;
        pugi::xml_node root = doc.CreateRoot("r");
        root.append_child("b").text().set(c.text);
        // Starting from the opposite of the expected value makes a reader that leaves the variable
        // untouched fail the case.
        bool value = !c.expected;
        EXPECT_TRUE(XmlReadBool(root, "b", value)) << c.text;
        EXPECT_EQ(value, c.expected) << "'" << c.text << "'";
    }
}

TEST(XmlDocument, NumberReadersAcceptBothDecimalSeparators)
{
    struct Case
    {
        const char* text;
        double real;
        int integer;
    };
    // An integer is read only when the whole text is one: "46000,75" gives 0 and not 46000, and
    // "1.5E3" gives 0 although it reads as 1500 as a real.
    const Case cases[] = {{"0,5", 0.5, 0},       {"0.5", 0.5, 0},   {"46000,75", 46000.75, 0},
                          {"-12", -12.0, -12},   {"abc", 0.0, 0},   {"", 0.0, 0},
                          {"1.5E3", 1500.0, 0},  {"35", 35.0, 35}};
    for (const Case& c : cases) {
        XmlDocument doc;
        pugi::xml_node root = doc.CreateRoot("r");
        root.append_child("x").text().set(c.text);
        double real = 99.0;
        int integer = 99;
        TDateTime date = 99.0;
        // True means that the child was found, not that its text was a number: "abc" and the empty
        // text also return true and set 0, replacing the 99 put there before.
        EXPECT_TRUE(XmlReadFloat(root, "x", real));
        EXPECT_TRUE(XmlReadInt(root, "x", integer));
        EXPECT_TRUE(XmlReadDate(root, "x", date));
        EXPECT_DOUBLE_EQ(real, c.real) << c.text;
        EXPECT_DOUBLE_EQ(date, c.real) << c.text;
        EXPECT_EQ(integer, c.integer) << c.text;
    }
}

TEST(XmlDocument, MissingChildKeepsTheValue)
{
    XmlDocument doc;
    pugi::xml_node root = doc.CreateRoot("r");
    root.append_child("present").text().set("7");
    int i = 5;
    double d = 1.5;
    bool b = true;
    QString s = QStringLiteral("keep");
    QByteArray bytes("keep");
    EXPECT_FALSE(XmlReadInt(root, "absent", i));
    EXPECT_FALSE(XmlReadFloat(root, "absent", d));
    EXPECT_FALSE(XmlReadBool(root, "absent", b));
    EXPECT_FALSE(XmlReadString(root, "absent", s));
    EXPECT_FALSE(XmlReadBytes(root, "absent", bytes));
    // Element names are case-sensitive: "Present" is not "present".
    EXPECT_FALSE(XmlReadInt(root, "Present", i));
    // A null parent reads nothing and writes nothing.
    EXPECT_FALSE(XmlReadInt(pugi::xml_node(), "present", i));
    // The null parent is reported by the return value, so a writer can be called on the result of
    // a failed lookup without a crash.
    EXPECT_FALSE(XmlWriteInt(pugi::xml_node(), "x", 1));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, QStringLiteral("keep"));
    EXPECT_EQ(bytes, QByteArray("keep"));
    // The same child read under its exact name succeeds, which shows that the refusals above came
    // from the name or the parent and not from the document.
    EXPECT_TRUE(XmlReadInt(root, "present", i));
    EXPECT_EQ(i, 7);
}

TEST(XmlDocument, SavedDocumentHasDeclarationAndIndentation)
{
    struct Case
    {
        XmlIndent indent;
        const char* expected;
    };
    // The expected texts are exact bytes: line feeds only, one after the last closing tag, no byte
    // order mark, and one tab or two spaces for each level below the root.
    const Case cases[] = {
        {XmlIndent::Tab,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<version>5</version>\n\t<projets>\n"
         "\t\t<projet>\n\t\t\t<nomprojet>Ecole</nomprojet>\n\t\t</projet>\n\t</projets>\n</quilmo_2>\n"},
        {XmlIndent::TwoSpaces,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n  <version>5</version>\n  <projets>\n"
         "    <projet>\n      <nomprojet>Ecole</nomprojet>\n    </projet>\n  </projets>\n</quilmo_2>\n"},
    };
    for (const Case& c : cases) {
        XmlDocument doc(c.indent);
        pugi::xml_node root = doc.CreateRoot("quilmo_2");
        XmlWriteInt(root, "version", 5);
        // XmlAddChild returns the node it adds, so the calls nest from the outside in: projets,
        // then projet inside it, then the text element.
        XmlWriteString(XmlAddChild(XmlAddChild(root, "projets"), "projet"), "nomprojet", QStringLiteral("Ecole"));
        EXPECT_EQ(doc.SaveToData(), QByteArray(c.expected));
    }
}

TEST(XmlDocument, CreateRootReplacesThePreviousContent)
{
    XmlDocument doc;
    XmlWriteInt(doc.CreateRoot("first"), "a", 1);
    pugi::xml_node root = doc.CreateRoot("second");
    EXPECT_STREQ(doc.DocumentElement().name(), "second");
    // A pugixml node converts to false when it is null, so this reads as "no such root".
    EXPECT_FALSE(doc.FindRoot("first"));
    EXPECT_FALSE(root.first_child());
    doc.Clear();
    EXPECT_FALSE(doc.DocumentElement());
}

TEST(XmlDocument, TextsAndAttributesSurviveEscaping)
{
    // The newline is the hard part for the attribute: XML turns a raw line break inside an
    // attribute value into a space, so it comes back only if it is written as a character
    // reference. The quotes matter there too, since one of them would end the value.
    const QString tricky = QString::fromUtf8("Dupont & fils \"l'usine\" <nord> — Zürich\nligne 2");
    XmlDocument doc;
    pugi::xml_node root = doc.CreateRoot("directories");
    XmlWriteString(root, "adresse", tricky);
    pugi::xml_node dir = XmlAddChild(root, "dir");
    XmlSetAttribute(dir, "nom", tricky);
    XmlSetAttribute(dir, "index", QStringLiteral("3"));
    XmlSetAttribute(dir, "index", QStringLiteral("4")); // set, not added twice

    XmlDocument back;
    QString err;
    ASSERT_TRUE(back.LoadFromData(doc.SaveToData(), &err)) << err.toStdString();
    pugi::xml_node r = back.FindRoot("directories");
    EXPECT_EQ(XmlChildText(r, "adresse"), tricky);
    EXPECT_EQ(XmlAttribute(r.child("dir"), "nom"), tricky);
    EXPECT_EQ(XmlAttribute(r.child("dir"), "index"), QStringLiteral("4"));
    EXPECT_FALSE(XmlHasAttribute(r.child("dir"), "absent"));
    // Qt compares a null string equal to an empty one, so this result does not tell a missing
    // attribute from an empty one; XmlHasAttribute above does.
    EXPECT_EQ(XmlAttribute(r.child("dir"), "absent"), QString());
}

TEST(XmlDocument, ValueOfOnlySpacesSurvivesAndIndentationIsNoValue)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    pugi::xml_node root = doc.CreateRoot("unite");
    // By default pugixml drops text made only of white space, which would turn this value into an
    // empty one. The loader has to keep it here, yet not keep the line breaks and spaces that
    // indent the child of "options" below.
    XmlWriteString(root, "idcond", QStringLiteral(" "));
    XmlWriteString(root, "nom", QStringLiteral("  deux  "));
    pugi::xml_node options = XmlAddChild(root, "options");
    XmlWriteInt(options, "option", 3);

    XmlDocument back;
    ASSERT_TRUE(back.LoadFromData(doc.SaveToData()));
    pugi::xml_node r = back.FindRoot("unite");
    EXPECT_EQ(XmlChildText(r, "idcond"), QStringLiteral(" "));
    EXPECT_EQ(XmlChildText(r, "nom"), QStringLiteral("  deux  "));
    // The indentation between child elements does not turn into text nodes.
    EXPECT_EQ(XmlText(r.child("options")), QString());
    EXPECT_EQ(XmlChildText(r.child("options"), "option"), QStringLiteral("3"));
}

TEST(XmlDocument, ReadsAHandWrittenFileWithCrLfAndTabs)
{
    XmlDocument doc;
    QString err;
    ASSERT_TRUE(doc.LoadFromFile(FixturePath("model/xml_crlf_tabs.xml"), &err)) << err.toStdString();
    pugi::xml_node root = doc.FindRoot("quilmo_2");
    ASSERT_TRUE(root);
    // The starting values differ from those expected, so a reader that returns true without
    // storing anything is noticed.
    int version = 0;
    bool majauto = false;
    double date = 0;
    EXPECT_TRUE(XmlReadInt(root, "version", version));
    EXPECT_TRUE(XmlReadBool(root, "majauto", majauto));
    EXPECT_TRUE(XmlReadDate(root, "datecreation", date));
    EXPECT_EQ(version, 4);
    EXPECT_TRUE(majauto);
    // The fraction is a part of a day: 0.5625 × 24 = 13.5, so half past one in the afternoon. It
    // is 9/16, exact in binary.
    EXPECT_DOUBLE_EQ(date, 45123.5625);
    EXPECT_EQ(XmlChildText(root, "nomprojet"), QString::fromUtf8("Hôpital Nord"));
}

TEST(XmlDocument, LoadFailuresAreReportedAndLeaveTheDocumentEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* file;
        const char* content; // nullptr: no file at all
    };
    // Besides broken markup, a file without a root element is refused, whether empty, blank or
    // holding just the declaration, and so is one with two, as XML allows a single root.
    const Case cases[] = {
        {"missing.xml", nullptr},
        {"truncated.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<version>5</ver"},
        {"empty.xml", ""},
        {"blank.xml", "   \n\t\n"},
        {"declaration_only.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {"two_roots.xml", "<a></a><b></b>"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        if (c.content)
            WriteAll(path, QByteArray(c.content));
        XmlDocument doc;
        // The document holds something before the load, so the empty tree checked below proves
        // that a failed load clears the old content and does not leave it to be taken for the
        // file's.
        XmlWriteInt(doc.CreateRoot("old"), "x", 1);
        QString err;
        EXPECT_FALSE(doc.LoadFromFile(path, &err)) << c.file;
        EXPECT_FALSE(err.isEmpty()) << c.file;
        // The message must name the file, since a caller may show it without further context.
        EXPECT_TRUE(err.contains(path)) << c.file;
        EXPECT_FALSE(doc.DocumentElement()) << c.file;
    }
}

TEST(XmlDocument, SaveReplacesTheFileAndReportsFailures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("session.xml"));
    WriteAll(path, QByteArray("old content"));

    XmlDocument doc;
    XmlWriteInt(doc.CreateRoot("quilmo_2"), "version", 5);
    QString err;
    ASSERT_TRUE(doc.SaveToFile(path, &err)) << err.toStdString();
    // The file must hold the very bytes of SaveToData, with nothing of "old content" left.
    EXPECT_EQ(ReadAll(path), doc.SaveToData());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("session.xml")});

    // A folder that does not exist: reported, nothing created.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/session.xml"));
    err.clear();
    EXPECT_FALSE(doc.SaveToFile(nowhere, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    // A folder standing where the file should go is left alone.
    const QString folder = dir.filePath(QStringLiteral("taken.xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Emptied again, otherwise the message of the save before would satisfy the check that this
    // one gives its own.
    err.clear();
    EXPECT_FALSE(doc.SaveToFile(folder, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(XmlDocument, FailedSaveKeepsTheOldFileWhole)
{
    // A write that fails in the buffer (small file) and one that fails while writing (large file):
    // either way the save says so and the old file stays as it was, with no temporary left behind.
    struct Case
    {
        int elements;
        long long limit;
    };
    // The declaration alone takes 38 bytes, so even one element passes a limit of 12, and 0 lets
    // nothing through. 5000 elements of at least 8 bytes each make over 40000 bytes, so 4096 is
    // reached partway through the output.
    const Case cases[] = {{1, 12}, {1, 0}, {5000, 4096}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("directories.xml"));
        WriteAll(path, QByteArray("<directories/>"));
        XmlDocument doc;
        pugi::xml_node root = doc.CreateRoot("directories");
        for (int i = 0; i < c.elements; ++i)
            XmlWriteInt(root, "x", i);
        QString err;
        bool ok = true;
        {
            // The limit lasts as long as this object. The braces end it before the checks and the
            // second save, and the old file is written before it starts.
            FileSizeLimit limite(c.limit);
            ok = doc.SaveToFile(path, &err);
        }
        EXPECT_FALSE(ok) << c.elements << " elements, limit " << c.limit;
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(ReadAll(path), QByteArray("<directories/>"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("directories.xml")});
        // Without the limit the same save goes through.
        EXPECT_TRUE(doc.SaveToFile(path, &err)) << err.toStdString();
        // The successful save must really replace the file, which also shows that the failure
        // above came from the limit and not from the path or the document.
        EXPECT_NE(ReadAll(path), QByteArray("<directories/>"));
    }
}

TEST(XmlDocument, DamagedFileIsCopiedBesideItUnderAFreshName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("session.xml"));
    // A path with no file gives an empty name, the same answer that the checks below treat as a
    // copy that failed.
    EXPECT_EQ(XmlKeepDamagedCopy(path), QString()); // nothing to keep
    WriteAll(path, QByteArray("<quilmo_2><vers"));
    const QString first = XmlKeepDamagedCopy(path);
    // Two copies taken one right after the other must still get different names, or the second
    // would overwrite the first.
    const QString second = XmlKeepDamagedCopy(path);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("session.xml.damaged-")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(ReadAll(first), QByteArray("<quilmo_2><vers"));
    EXPECT_EQ(ReadAll(second), QByteArray("<quilmo_2><vers"));
    // The damaged file is copied, not moved: it stays in place with its bytes unchanged.
    EXPECT_EQ(ReadAll(path), QByteArray("<quilmo_2><vers"));
}

TEST(XmlDocument, ReadsFilesWithAByteOrderMark)
{
    const QString texte = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<quilmo_2>\r\n\t<nomprojet>Hôpital € Nord</nomprojet>\r\n"
        "\t<datecreation>45123,5625</datecreation>\r\n</quilmo_2>\r\n");
    QByteArray utf16le("\xFF\xFE", 2);
    // The replacement works on a copy because QString::replace changes the string itself, and
    // texte is still needed for the UTF-8 cases. The declaration has to agree with the bytes that
    // follow.
    const QString texte16 = QString(texte).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    for (QChar c : texte16) {
        // Low byte first, as the FF FE mark announces: the euro sign, U+20AC, becomes AC then 20.
        utf16le.append(static_cast<char>(c.unicode() & 0xFF));
        utf16le.append(static_cast<char>(c.unicode() >> 8));
    }
    struct Case
    {
        const char* what;
        QByteArray data;
        QString nom;
    };
    const QString nom = QString::fromUtf8("Hôpital € Nord");
    // The mark is optional for UTF-8, and the declared encoding decides when there is none. The
    // ISO-8859-1 case has its own text because that set has no euro sign: there F4 is ô and A7 is
    // §. Its date uses a point where the others use a comma, and must give the same number.
    const Case cases[] = {
        {"UTF-8 without mark", texte.toUtf8(), nom},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + texte.toUtf8(), nom},
        {"UTF-16 little-endian with mark", utf16le, nom},
        {"ISO-8859-1 as declared",
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<quilmo_2><nomprojet>H\xF4pital \xA7 Nord"
                    "</nomprojet><datecreation>45123.5625</datecreation></quilmo_2>"),
         QString::fromUtf8("Hôpital § Nord")},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        QString err;
        ASSERT_TRUE(doc.LoadFromData(c.data, &err)) << c.what << ": " << err.toStdString();
        pugi::xml_node root = doc.FindRoot("quilmo_2");
        ASSERT_TRUE(root) << c.what;
        EXPECT_EQ(XmlChildText(root, "nomprojet"), c.nom) << c.what;
        double date = 0;
        EXPECT_TRUE(XmlReadDate(root, "datecreation", date)) << c.what;
        EXPECT_DOUBLE_EQ(date, 45123.5625) << c.what;
        // Saved again, it is UTF-8 and its declaration says so; read back, the text is the same.
        const QByteArray sauve = doc.SaveToData();
        EXPECT_TRUE(sauve.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << c.what;
        XmlDocument relu;
        ASSERT_TRUE(relu.LoadFromData(sauve)) << c.what;
        EXPECT_EQ(XmlChildText(relu.FindRoot("quilmo_2"), "nomprojet"), c.nom) << c.what;
    }
}

TEST(XmlDocument, WrittenInPiecesGivesTheBytesOfTheWholeDocument)
{
    // The same document built twice: once whole and saved, once written in pieces, with elements
    // marked done at several depths (one holding attributes, one left empty, one followed by more
    // children of its parent), a child written as text, and what was never marked done.
    const auto construit = [](XmlDocument& doc, bool morceaux) {
        // With a writer in pieces, an element marked done leaves the tree, so its node must not be
        // used afterwards. racine and liste still receive children later and are therefore not
        // marked.
        pugi::xml_node racine = doc.CreateRoot("racine");
        XmlWriteString(racine, "nom", QString::fromUtf8("a & b < c > \"d\" é"));
        pugi::xml_node liste = XmlAddChild(racine, "liste");
        XmlSetAttribute(liste, "type", QStringLiteral("x\"y"));
        for (int i = 0; i < 3; ++i) {
            pugi::xml_node e = XmlAddChild(liste, "element");
            XmlWriteInt(e, "numero", i);
            // Only the middle element has an empty child, so the pieces cover elements with and
            // without nested ones.
            if (i == 1)
                XmlAddChild(e, "vide");
            if (morceaux)
                XmlElementDone(e);
        }
        // The output pointer is null when no writer in pieces is attached, and the child is then
        // added as a node. Otherwise the text must match what a save would give, indentation and
        // line feed included: brut lies two levels below the root, so depth 2 gives four spaces.
        if (const XmlRawOutput brut = XmlRawChild(liste); brut.out) {
            *brut.out += QByteArray(brut.depth * 2, ' ') + "<brut>1</brut>\n";
        } else {
            XmlWriteInt(liste, "brut", 1);
        }
        // Marked done while it has no children, it must come out as a save writes an empty
        // element.
        pugi::xml_node vide = XmlAddChild(racine, "vide");
        if (morceaux)
            XmlElementDone(vide);
        XmlWriteBool(racine, "fin", true);
    };
    XmlDocument entier(XmlIndent::TwoSpaces);
    construit(entier, false);
    const QByteArray attendu = entier.SaveToData();
    // Makes sure that the reference holds the element in the form the raw branch writes by hand;
    // without it the comparison would have nothing to check that branch against.
    ASSERT_TRUE(attendu.contains("<brut>1</brut>")) << attendu.toStdString();

    XmlDocument doc(XmlIndent::TwoSpaces);
    QByteArray octets;
    {
        // The writer must be attached before the tree is built, since XmlElementDone and
        // XmlRawChild depend on it while elements are being added.
        XmlPieceWriter morceaux(doc, octets);
        construit(doc, true);
        // Writes what was never marked done, here "fin" and the closing tag of the root, so octets
        // is complete only after this call.
        morceaux.Finish();
    }
    EXPECT_EQ(octets, attendu);
    EXPECT_FALSE(doc.Document().first_child()) << "every piece leaves the tree once written";

    // No writer in pieces: marking an element done changes nothing and gives no output.
    XmlDocument seul(XmlIndent::TwoSpaces);
    // The calls to XmlElementDone are made here too, so code that builds a tree can mark elements
    // without knowing how it will be saved.
    construit(seul, true);
    EXPECT_EQ(seul.SaveToData(), attendu);
}

/*
 * Checks how the folder tree of the browser is written to and read from directories.xml, and how
 * it is searched, walked and changed in memory. Helpers turn a tree into lines of text, so whole
 * trees compare as string lists. SaveRepertoiresToXml takes a tree to the file, while LoadXml or
 * an XmlDocument followed by IterateNodes takes the file back to a tree. Tests that touch the user
 * data path create a TempHome first. The last tests feed very deep or wrongly encoded files and
 * count the reported errors and the copies kept.
 */
#include "model/FolderTree.h"
#include "model/TDataModuleQuilmo.h"
#include "platform/FileRoutines.h"

#include "common/TestEnv.h"
#include "test_SessionEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

// One line per node, indented by depth: "tag|text|number".
void Decrit(const FolderNode* n, int depth, QStringList& out)
{
    out << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("%1|%2|%3").arg(n->Tag).arg(n->Text).arg(n->DataInteger);
    for (int i = 0; i < n->Count(); ++i)
        Decrit(n->Child(i), depth + 1, out);
}

// Flattens the whole tree in depth-first order. With sansProjets the result is what a saved file
// can give back, since saving leaves out projects and everything below them.
QStringList Decrit(const FolderTree& t, bool sansProjets = false)
{
    QStringList out;
    for (int i = 0; i < t.Count(); ++i)
        Decrit(t.Item(i), 0, out);
    if (sansProjets) {
        // Drop project lines and anything indented below them.
        QStringList kept;
        // -1 means no project is being skipped; otherwise this is the indentation of the last
        // project line met.
        int skipDepth = -1;
        for (const QString& l : out) {
            // Depth here is the number of leading spaces, two per level. Only comparisons use it,
            // so it needs no division.
            const int depth = static_cast<int>(l.indexOf(QRegularExpression(QStringLiteral("\\S"))));
            if (skipDepth >= 0 && depth > skipDepth)
                continue;
            // A line no deeper than the project ends the skip before it is tested itself, so a
            // project right after another is dropped too. In the tree of Remplit, "Ecole Nord" at
            // 4 spaces drops "under a project" at 6, and "Bureaux" at 2 is kept.
            skipDepth = -1;
            if (l.trimmed().startsWith(QStringLiteral("3|"))) {
                skipDepth = depth;
                continue;
            }
            kept << l;
        }
        return kept;
    }
    return out;
}

// The special folder of the browser holding two user folders, the first of which holds a third;
// projects hang in several places, one of them with a node below it.
void Remplit(FolderTree& t)
{
    FolderNode* spe = t.AddNode(nullptr, TagDossierSpecial, QStringLiteral("Projets en cours"), 0);
    FolderNode* a = t.AddNode(spe, TagDossier, QStringLiteral("Ecoles"), 1);
    t.AddNode(a, TagDossier, QStringLiteral("Primaires"), 4);
    FolderNode* p = t.AddNode(a, TagProjet, QStringLiteral("Ecole Nord"), 1);
    // A folder below a project has no place in the file, because its parent is not written. It
    // shows that the whole branch goes, not just the project.
    t.AddNode(p, TagDossier, QStringLiteral("under a project"), 9);
    t.AddNode(spe, TagDossier, QStringLiteral("Bureaux"), 2);
    t.AddNode(spe, TagProjet, QStringLiteral("Tour A"), 0);
}

} // namespace

TEST(Repertoires, SavedFileNestsFoldersAndLeavesProjectsOut)
{
    TempHome home;
    FolderTree tree;
    Remplit(tree);
    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.SaveRepertoiresToXml(tree)) << dm.Erreurs().join('\n').toStdString();
    // The comparison is byte for byte, so tabs, attribute order, the closing of empty elements and
    // the final newline are all part of the format. "Primaires" stays because its parent is a
    // folder.
    EXPECT_EQ(ReadAll(GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<directories>\n"
                         "\t<dir_spe nom=\"Projets en cours\" index=\"0\">\n"
                         "\t\t<dir nom=\"Ecoles\" index=\"1\">\n"
                         "\t\t\t<dir nom=\"Primaires\" index=\"4\" />\n"
                         "\t\t</dir>\n"
                         "\t\t<dir nom=\"Bureaux\" index=\"2\" />\n"
                         "\t</dir_spe>\n"
                         "</directories>\n"));
}

TEST(Repertoires, ReadingTheSavedFileRebuildsTheSameFolders)
{
    TempHome home;
    FolderTree tree;
    Remplit(tree);
    // Markup characters, both kinds of quotes and an accent must survive escaping and reading. The
    // node is the second at the top level, hence Item(1) at the end.
    FolderNode* bizarre = tree.AddNode(nullptr, TagDossier, QString::fromUtf8("Dupont & \"fils\" <sud> 'é'"), 17);
    // An empty name and a negative index must come back as they were too.
    tree.AddNode(bizarre, TagDossier, QString(), -3);
    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.SaveRepertoiresToXml(tree));

    // A second module reads the file, so nothing held by the one that saved can hide a loss.
    TDataModuleQuilmo lecteur;
    ASSERT_TRUE(lecteur.XMLRepertoire.LoadFromFile(GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"))));
    FolderTree back;
    lecteur.IterateNodes(lecteur.XMLRepertoire.FindRoot("directories"), nullptr, back);
    // The tree in memory still holds its projects, so they are filtered out of the expected side
    // only.
    EXPECT_EQ(Decrit(back), Decrit(tree, true));
    EXPECT_EQ(back.Item(1)->Text, QString::fromUtf8("Dupont & \"fils\" <sud> 'é'"));
}

TEST(Repertoires, HandWrittenFileGivesKindsByElementName)
{
    XmlDocument doc;
    QString err;
    ASSERT_TRUE(doc.LoadFromFile(FixturePath("model/directories_main.xml"), &err)) << err.toStdString();
    TDataModuleQuilmo dm;
    FolderTree tree;
    dm.IterateNodes(doc.FindRoot("directories"), nullptr, tree);
    // Any element other than dir and dir_spe is a project node; a missing name is empty and an
    // index that is missing or no integer reads as 0.
    const QStringList expected = {
        QStringLiteral("2|Projets en cours|0"),
        QString::fromUtf8("  1|Lycée \"Jean\" & co|3"),
        QStringLiteral("    3|Vieux projet|3"),
        QString::fromUtf8("  1|Sans numéro|0"),
        QStringLiteral("  1||0"),
        QStringLiteral("1|Archives|12"),
    };
    EXPECT_EQ(Decrit(tree), expected);
    // Text lines show the nesting but not the parent pointers, which are checked here for one
    // child.
    EXPECT_EQ(tree.Item(0)->Child(0)->Parent(), tree.Item(0));
}

TEST(Repertoires, IterateNodesAddsBelowTheGivenParent)
{
    XmlDocument doc;
    pugi::xml_node root = doc.CreateRoot("directories");
    XmlSetAttribute(XmlAddChild(root, "dir"), "nom", QStringLiteral("A"));
    FolderTree tree;
    FolderNode* parent = tree.AddNode(nullptr, TagDossierSpecial, QStringLiteral("racine"), 0);
    TDataModuleQuilmo dm;
    // The root element itself makes no node: its children go straight below the given parent, and
    // the top level keeps its single node.
    dm.IterateNodes(root, parent, tree);
    ASSERT_EQ(tree.Count(), 1);
    ASSERT_EQ(parent->Count(), 1);
    EXPECT_EQ(parent->Child(0)->Text, QStringLiteral("A"));
}

TEST(Repertoires, EmptyTreeWritesAnEmptyRoot)
{
    TempHome home;
    FolderTree tree;
    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.SaveRepertoiresToXml(tree));
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"))));
    // The root must be asserted first: a null pugi node has no first child either, so the next
    // check alone would pass on a missing root.
    ASSERT_TRUE(doc.FindRoot("directories"));
    EXPECT_FALSE(doc.FindRoot("directories").first_child());
}

TEST(Repertoires, FindDossierSearchesFoldersDepthFirst)
{
    FolderTree tree;
    FolderNode* spe = tree.AddNode(nullptr, TagDossierSpecial, QStringLiteral("spe"), 0);
    FolderNode* a = tree.AddNode(spe, TagDossier, QStringLiteral("a"), 1);
    tree.AddNode(a, TagProjet, QStringLiteral("projet in a"), 5); // a project is never a folder
    FolderNode* deep = tree.AddNode(a, TagDossier, QStringLiteral("deep five"), 5);
    // Same number as "deep five". The deeper folder comes first in depth-first order and wins
    // although this one is nearer the top.
    FolderNode* later = tree.AddNode(nullptr, TagDossier, QStringLiteral("later five"), 5);
    struct Case
    {
        int numero;
        FolderNode* expected;
    };
    // Number 0 finds the special folder, so it counts as a folder like the plain ones. Numbers no
    // folder has give null.
    const Case cases[] = {{0, spe}, {1, a}, {5, deep}, {7, nullptr}, {-1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(tree.FindDossier(c.numero), c.expected) << c.numero;
    // The index of every folder says what FindDossier says, number by number.
    const QHash<int, FolderNode*> index = tree.IndexDossiers();
    // Four folders but three distinct numbers (0, 1 and 5): the repeated 5 takes one entry.
    EXPECT_EQ(index.size(), 3);
    // QHash::value gives a null pointer for an absent key, which matches what FindDossier returns
    // for 7 and -1.
    for (const Case& c : cases)
        EXPECT_EQ(index.value(c.numero), c.expected) << c.numero;
    // Taking out "a" takes "deep five" with it, so number 5 now falls to the later folder. The
    // index above was filled before this, so a new one is requested.
    spe->RemoveChild(a);
    EXPECT_EQ(tree.FindDossier(5), later);
    EXPECT_EQ(tree.IndexDossiers().value(5), later);
    tree.Clear();
    EXPECT_TRUE(tree.IsEmpty());
}

// The depth-first walk (Next) after nodes were added, moved, taken out and put back, removed: the
// same order as the children themselves give, and each child's place is its index.
TEST(Repertoires, TheDepthFirstWalkFollowsEveryChangeOfTheTree)
{
    FolderTree t;
    Remplit(t);
    auto Parcours = [&t] {
        QStringList l;
        // A wrong place can send the walk round in circles: a few steps more than the nodes end it.
        for (FolderNode* n = t.Next(nullptr); n && l.size() < 40; n = t.Next(n)) {
            // Top-level nodes have a parent as well, the hidden root, so Parent() can be used on
            // every node the walk gives. The root itself is not in the list.
            l << n->Text;
            if (n->Parent()->IndexOf(n) < 0 || n->Parent()->Child(n->Parent()->IndexOf(n)) != n)
                l << QStringLiteral("<wrong place>");
        }
        return l;
    };
    // The same order from the children, recursively.
    auto Attendu = [&t] {
        QStringList l;
        // A std::function is needed because the lambda calls itself by name.
        std::function<void(const FolderNode*)> f = [&](const FolderNode* n) {
            for (int i = 0; i < n->Count(); ++i) {
                l << n->Child(i)->Text;
                f(n->Child(i));
            }
        };
        f(t.Root());
        return l;
    };
    // The pointers are taken once, and the steps below run in order on this one tree, each
    // starting from what the previous one left. Reordering the steps changes what they test.
    FolderNode* spe = t.Item(0);
    FolderNode* ecoles = spe->Child(0);
    FolderNode* bureaux = spe->Child(1);
    struct Etape
    {
        const char* quoi;
        std::function<void()> fait;
    };
    const Etape etapes[] = {
        {"as filled", [] {}},
        {"first child moved last", [&] { t.MoveNode(ecoles, spe, spe->Count()); }},
        {"last child moved first", [&] { t.MoveNode(ecoles, spe, 0); }},
        {"moved into a sibling", [&] { t.MoveNode(bureaux, ecoles, 1); }},
        {"moved to the top level", [&] { t.MoveNode(bureaux, nullptr, 0); }},
        {"a child taken out and put back in the middle",
         [&] { spe->InsertChild(spe->TakeChild(spe->Child(0)), 1); }},
        {"the first child removed", [&] { spe->RemoveChild(spe->Child(0)); }},
        {"a child taken out and dropped", [&] { spe->TakeChild(spe->Child(spe->Count() - 1)); }},
        {"added after a removal", [&] { t.AddNode(spe, TagDossier, QStringLiteral("Neuf"), 7); }},
    };
    for (const Etape& e : etapes) {
        e.fait();
        EXPECT_EQ(Parcours(), Attendu()) << e.quoi;
        // The count below each node follows too.
        for (FolderNode* n = t.Root(); n; n = t.Next(n)) {
            // Nodes below n follow it directly in depth-first order, so counting can stop at the
            // first one n does not contain. As filled, "Ecoles" has 3 and the special folder 6.
            int dessous = 0;
            for (const FolderNode* d = t.Next(n); d && n->Contains(d); d = t.Next(d))
                ++dessous;
            // For the root the expected count comes from the recursive list, which holds every
            // node but the root: 7 as filled.
            if (n == t.Root())
                dessous = static_cast<int>(Attendu().size());
            EXPECT_EQ(n->Descendants(), dessous) << e.quoi << ": " << n->Text.toStdString();
        }
    }
    // "Bureaux" was moved to the front of the top level, so Item(0) is now a sibling of spe and
    // not its child.
    EXPECT_EQ(spe->IndexOf(t.Item(0)), -1) << "a node of another parent";
    EXPECT_EQ(spe->IndexOf(nullptr), -1);
}

TEST(Repertoires, ForgedDeepNestingIsCutInsteadOfCrashing)
{
    const int limite = TDataModuleQuilmo::kProfondeurMaxRepertoires;
    // Builds a single chain of nested folders: 2 gives a dir of index 0 holding a dir of index 1.
    auto Imbrique = [](int n) {
        QByteArray data = "<directories>";
        for (int i = 0; i < n; ++i)
            data += "<dir nom=\"d\" index=\"" + QByteArray::number(i) + "\">";
        for (int i = 0; i < n; ++i)
            data += "</dir>";
        return data + "</directories>";
    };
    // Follows first children only, which is enough for a single chain. It loops instead of
    // recursing, so the measuring itself does not depend on the stack.
    auto Profondeur = [](const FolderTree& t) {
        int n = 0;
        for (const FolderNode* f = t.IsEmpty() ? nullptr : t.Item(0); f; f = f->Count() ? f->Child(0) : nullptr)
            ++n;
        return n;
    };
    struct Case
    {
        int niveaux;
        int gardes;
        bool signale;
    };
    // 300000 levels is far more than the stack holds with one frame per level.
    const Case cases[] = {{limite, limite, false}, {limite + 1, limite, true}, {300000, limite, true}};
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromData(Imbrique(c.niveaux))) << c.niveaux;
        TDataModuleQuilmo dm;
        FolderTree tree;
        dm.IterateNodes(doc.FindRoot("directories"), nullptr, tree);
        EXPECT_EQ(Profondeur(tree), c.gardes) << c.niveaux;
        // One message per reading, however many levels were cut; a chain of exactly the limit
        // gives none.
        EXPECT_EQ(dm.Erreurs().size(), c.signale ? 1 : 0) << c.niveaux;
    }
    // The limit counts from the top of the tree, also when reading below an existing node.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData(Imbrique(limite)));
    TDataModuleQuilmo dm;
    FolderTree tree;
    FolderNode* haut = tree.AddNode(nullptr, TagDossierSpecial, QStringLiteral("haut"), 0);
    dm.IterateNodes(doc.FindRoot("directories"), haut, tree);
    // "haut" takes the first level, so one level fewer fits below it and the same file that passed
    // above is now cut and reported.
    EXPECT_EQ(Profondeur(tree), limite);
    EXPECT_EQ(dm.Erreurs().size(), 1);
}

TEST(Repertoires, CutAndNonUtf8FilesKeepACopyBeforeAnySave)
{
    TempHome home;
    // File names are appended straight to this path below, so it has to end with a separator.
    const QString dossier = GetCheminDonneesUtilisateur(QString());
    auto Copies = [&](const QString& nom) {
        return QDir(dossier).entryList({nom + ".damaged-*"}, QDir::Files);
    };
    // Folders deeper than the limit: the file as it was stays beside it.
    QByteArray profond = "<directories>";
    const int n = TDataModuleQuilmo::kProfondeurMaxRepertoires + 3;
    for (int i = 0; i < n; ++i)
        profond += "<dir nom=\"d\" index=\"" + QByteArray::number(i) + "\">";
    for (int i = 0; i < n; ++i)
        profond += "</dir>";
    profond += "</directories>";
    WriteAll(GetCheminDonneesUtilisateur("directories.xml"), profond);
    TDataModuleQuilmo dm;
    // Loading succeeds because the file is well-formed XML; the copy is looked for only after
    // IterateNodes has met the limit.
    ASSERT_TRUE(dm.LoadXml());
    FolderTree tree;
    dm.IterateNodes(dm.XMLRepertoire.FindRoot("directories"), nullptr, tree);
    ASSERT_EQ(Copies("directories.xml").size(), 1);
    EXPECT_EQ(ReadAll(dossier + Copies("directories.xml").first()), profond);

    // Latin-1 bytes in files that say nothing or say UTF-8: read, reported, copied. A file that
    // names its own encoding, or a valid one, is left alone.
    struct Cas
    {
        const char* fichier;
        QByteArray contenu;
        bool signale;
    };
    // A lone \xe9 is é in Latin-1 but starts an unfinished sequence in UTF-8, where é is \xc3\xa9.
    // The character after each escape must not be a hex digit, or the compiler takes it into the
    // escape.
    const Cas cas[] = {
        {"session.xml", "<quilmo_2><langue>caf\xe9</langue></quilmo_2>", true},
        {"session.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quilmo_2><x>\xe9t\xe9</x></quilmo_2>", true},
        {"session.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><quilmo_2><x>\xe9t\xe9</x></quilmo_2>", false},
        {"session.xml", "<quilmo_2><x>\xc3\xa9t\xc3\xa9</x></quilmo_2>", false},
    };
    for (const Cas& c : cas) {
        // Each row gets a home of its own, so copies kept for earlier rows are not counted.
        TempHome maison;
        const QString d = GetCheminDonneesUtilisateur(QString());
        WriteAll(d + c.fichier, c.contenu);
        TDataModuleQuilmo module;
        // False reports the damage, yet the document is still loaded, as the root check shows.
        EXPECT_EQ(module.LoadXml(), !c.signale);
        EXPECT_TRUE(module.XMLQuilmo.FindRoot("quilmo_2")) << c.contenu.constData();
        EXPECT_EQ(module.Erreurs().size(), c.signale ? 1 : 0) << c.contenu.constData();
        EXPECT_EQ(QDir(d).entryList({QString::fromLatin1(c.fichier) + ".damaged-*"}, QDir::Files).size(),
                  c.signale ? 1 : 0)
            << c.contenu.constData();
    }
}

// The project browser's rules without its page: folder numbers and moves, folder deletion, the
// projects hung under their folders, the cards of a folder, and the five operations with their files.
#include "common/QStringLisible.h"
#include "common/TestEnv.h"
#include "model/test_SessionEnv.h"
#include "editing/TNavigateurProjets.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/FileRoutines.h"

#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include <memory>

namespace {

// Session, data module and current objects of one test, in a fresh home folder.
struct Banc
{
    // Members are built in this order and destroyed in reverse, so the home folder is there before
    // the session and module are made and outlives them and nav.
    TempHome home;
    TSession session;
    TSysteme systeme;
    TDataModuleQuilmo module;
    FolderTree arbre;
    // Holds the tree by reference and the session and module by address, so it has to be declared
    // after all three.
    TNavigateurProjets nav{arbre, &session, &module};
    // These initialisers run before the constructor's body, so they catch the globals as they were
    // before this Banc. Bancs can therefore be nested: a second one saves the first one's
    // addresses and gives them back when it ends.
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    TDataModuleQuilmo* oldModule = DataModuleQuilmo;

    // Points the program's globals at this test's own objects and fixes the texts the tests
    // compare word for word. The texts are set again for each Banc, so a test that changes one of
    // these four, such as the language test, does not disturb the next.
    Banc()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        DataModuleQuilmo = &module;
        MessagesTraduits::lb_projetsencours = QStringLiteral("Projets en cours");
        MessagesTraduits::lb_nouveauprojet = QStringLiteral("Nouveau projet");
        MessagesTraduits::lb_copiede = QStringLiteral("Copie de");
        MessagesTraduits::lb_racine = QStringLiteral("Racine");
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        ModeSelectionRapide = false;
    }
    // Quick selection has to be left first, while ProjetCourant still names its project: that
    // project is not in the session list, so clearing the pointer beforehand would lose the way to
    // it. The globals then go back to what they named before.
    ~Banc()
    {
        nav.QuitteSelectionRapide();
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        DataModuleQuilmo = oldModule;
    }

    // A project of the session in folder `dossier`, with its file written.
    TProjet* Projet(const QString& nom, int dossier, bool avecFichier = true)
    {
        // The project gets no tree node here; it has one after PlaceProjets, which reads the
        // folder number set below. A number without a folder, such as 42, is accepted and serves
        // the rescue tests.
        auto* p = new TProjet(&session);
        p->SetNomProjet(nom);
        p->SetDossierParent(dossier);
        session.ListeProjets().Add(p);
        if (avecFichier) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and this function
            // returns the project.
            EXPECT_TRUE(module.SaveXmlProjet(p));
        }
        return p;
    }
    // "root(0) > A(1) > B(2)", "root > C(3)"
    void ArbreType()
    {
        // Built with AddNode and not through nav, so the numbers are those written here and do not
        // depend on how CreeDossier picks them. A is child 0 of the root and C child 1.
        FolderNode* racine = arbre.AddNode(nullptr, TagDossierSpecial, "Projets en cours", 0);
        FolderNode* a = arbre.AddNode(racine, TagDossier, "A", 1);
        arbre.AddNode(a, TagDossier, "B", 2);
        arbre.AddNode(racine, TagDossier, "C", 3);
    }
    // Null when no folder has the number, which is how the tests check that a folder is gone.
    FolderNode* Dossier(int n) const { return arbre.FindDossier(n); }
};

QByteArray ReadAllBytes(const QString& chemin)
{
    QFile f(chemin);
    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // must tell them apart checks existence on its own.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the order of the list, so the tests that compare whole lists check the order of the menu
// as well as its content.
QStringList Noms(const TListeDossiers& l)
{
    QStringList noms;
    for (const TDossiers& d : l)
        noms << d.Nom;
    return noms;
}

QStringList FichiersXml(const QString& dossier)
{
    // Takes every ordinary file whatever its extension, which lets a stray temporary file show up
    // too. Subfolders are left out, and sorting by name makes two listings comparable with ==.
    return QDir(dossier).entryList({"*"}, QDir::Files, QDir::Name);
}

// ---------------------------------------------------------------------------------------------

TEST(NavigateurDossiers, FirstEntryMakesTheRootOfProjectsInProgressNumberedZero)
{
    Banc b;
    // On an empty tree this both creates the root folder and selects it.
    FolderNode* n = b.nav.PrepareEntree();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(b.arbre.Count(), 1);
    EXPECT_EQ(n->Tag, TagDossierSpecial);
    EXPECT_EQ(n->DataInteger, 0);
    EXPECT_EQ(n->Text, "Projets en cours");
    EXPECT_EQ(b.nav.NodeEnCours(), n);
    // Only the root: nothing to move it to, and the root never moves.
    EXPECT_TRUE(b.nav.DestinationsDeplacement(n).isEmpty());
    // A null destination stands for the top level. The refusal shows as a null result.
    EXPECT_EQ(b.nav.Deplace(n, nullptr), nullptr);
}

TEST(NavigateurDossiers, NewFolderTakesTheSmallestFreeNumberAndKeepsItForLife)
{
    Banc b;
    FolderNode* racine = b.nav.PrepareEntree();
    FolderNode* d1 = b.nav.CreeDossier("un", TagDossier, racine);
    FolderNode* d2 = b.nav.CreeDossier("deux", TagDossier, racine);
    FolderNode* d3 = b.nav.CreeDossier("trois", TagDossier, racine);
    // The root already holds 0, so the first free number is 1.
    EXPECT_EQ(d1->DataInteger, 1);
    EXPECT_EQ(d2->DataInteger, 2);
    EXPECT_EQ(d3->DataInteger, 3);
    ASSERT_TRUE(b.nav.SupprimeDossier(d2));
    // Numbers 0, 1 and 3 are in use at this point, so the gap at 2 is filled before 4 is tried. A
    // null parent puts the folder at the top level.
    FolderNode* d4 = b.nav.CreeDossier("quatre", TagDossier, nullptr);
    EXPECT_EQ(d4->DataInteger, 2) << "the freed number is reused";
    EXPECT_EQ(d4->Parent(), b.arbre.Root());
    // Moving keeps the number.
    ASSERT_NE(b.nav.Deplace(d3, d1), nullptr);
    // d3 is used again after the move: a moved folder keeps its node, so pointers to it stay good.
    EXPECT_EQ(d3->DataInteger, 3);
    EXPECT_EQ(d3->Parent(), d1);
}

TEST(NavigateurDossiers, MoveMenuOffersNeitherTheParentNorTheOwnSubTree)
{
    Banc b;
    b.ArbreType();
    // A selected folder and the menu expected for it, in order: the top level first when it is
    // offered, then the folders depth first.
    struct Cas
    {
        int selection;
        QStringList attendus;
    };
    const Cas cas[] = {
        // A lies in the root: not the root (its parent), not A, not B (inside A); the top level.
        {1, {"Racine", "C"}},
        // B lies in A: root and C, and the top level.
        {2, {"Racine", "Projets en cours", "C"}},
        {3, {"Racine", "A", "B"}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Noms(b.nav.DestinationsDeplacement(b.Dossier(c.selection))), c.attendus) << c.selection;

    // A top-level user folder is not offered the top level.
    ASSERT_NE(b.nav.Deplace(b.Dossier(3), nullptr), nullptr);
    // C now hangs at the top level, so offering it would be a move to where it already is.
    EXPECT_FALSE(Noms(b.nav.DestinationsDeplacement(b.Dossier(3))).contains("Racine"));
    // A folder cannot go into its own sub-tree, whatever the caller asks.
    EXPECT_EQ(b.nav.Deplace(b.Dossier(1), b.Dossier(2)), nullptr);
    // A refused move has to leave the tree as it was, not half changed.
    EXPECT_EQ(b.Dossier(2)->Parent(), b.Dossier(1));
}

TEST(NavigateurDossiers, ProjectNeverGoesToTheTopLevelAndTakesItsNewFolderNumber)
{
    Banc b;
    b.ArbreType();
    // Folder 2 is B, two levels down, so the project has a real folder to leave.
    TProjet* p = b.Projet("P", 2);
    b.nav.PlaceProjets();
    FolderNode* n = b.nav.NoeudDuProjet(p);
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(Noms(b.nav.DestinationsDeplacement(n)).contains("Racine"));
    // The menu leaves the top level out, and Deplace refuses it again on its own, so a caller that
    // skips the menu gets no further.
    EXPECT_EQ(b.nav.Deplace(n, nullptr), nullptr);

    // A node already in C gives the position check below its meaning: in an empty folder the moved
    // node would be child 0 wherever it was inserted.
    b.Dossier(3)->AddChild(TagProjet, "autre", 3);
    // The returned node is the one to use from here on; the test does not go back to n after the
    // move.
    FolderNode* moved = b.nav.Deplace(n, b.Dossier(3));
    ASSERT_NE(moved, nullptr);
    // The number is kept twice, in the project and in its node's DataInteger, and both have to go
    // from 2 to 3. The one in the project is what PlaceProjets uses at the next start.
    EXPECT_EQ(p->DossierParent(), 3);
    EXPECT_EQ(moved->DataInteger, 3);
    EXPECT_EQ(b.Dossier(3)->Child(0), moved) << "first in its destination";
    EXPECT_EQ(b.nav.NodeEnCours(), moved);
}

TEST(NavigateurDossiers, MovingAFolderCarriesItsProjects)
{
    Banc b;
    b.ArbreType();
    TProjet* p = b.Projet("dans B", 2);
    b.nav.PlaceProjets();
    ASSERT_NE(b.nav.Deplace(b.Dossier(2), b.Dossier(3)), nullptr);
    EXPECT_EQ(b.nav.NoeudDuProjet(p)->Parent(), b.Dossier(2));
    EXPECT_EQ(b.Dossier(2)->Parent(), b.Dossier(3));
    // The project still says 2 because that number names B itself, not the path to it. Moving a
    // folder therefore needs no change in the projects below it.
    EXPECT_EQ(p->DossierParent(), 2);
    QList<TProjet*> cartes = b.nav.ProjetsDuDossier(b.Dossier(2));
    EXPECT_EQ(cartes, QList<TProjet*>{p});
}

TEST(NavigateurDossiers, DeletingAFolderRemovesItsProjectsOnlyAndForgetsTheCurrentOne)
{
    Banc b;
    b.ArbreType();
    // One project in each place that matters: in the deleted folder, in its subfolder, in a
    // sibling and in the root. Deleting A has to take the first two and leave the others.
    TProjet* dansA = b.Projet("dans A", 1);
    TProjet* dansB = b.Projet("dans B", 2);
    TProjet* dansC = b.Projet("dans C", 3);
    TProjet* racine = b.Projet("racine", 0);
    b.nav.PlaceProjets();
    // The current project lies in B, below the deleted folder A, so the globals are cleared only
    // if the deletion looks through the whole subtree.
    ProjetCourant = dansB;
    BatimentCourant = new TBatiment(dansB);
    dansB->ListeBatiments().Add(BatimentCourant);
    // Worked out now, because dansB is removed along with its folder and can't be asked for its
    // path afterwards.
    const QString fichierB = CheminFichierProjet(dansB);

    ASSERT_FALSE(b.nav.SupprimeDossier(b.arbre.Item(0))) << "the root of projects in progress stays";
    ASSERT_TRUE(b.nav.SupprimeDossier(b.Dossier(1)));
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_EQ(BatimentCourant, nullptr);
    // dansA serves as a bare address here; it must not be dereferenced after the deletion.
    EXPECT_EQ(b.session.ListeProjets().IndexOf(dansA), -1);
    // Four projects less those of A and B.
    EXPECT_EQ(b.session.ListeProjets().Count(), 2);
    EXPECT_GE(b.session.ListeProjets().IndexOf(dansC), 0);
    EXPECT_GE(b.session.ListeProjets().IndexOf(racine), 0);
    EXPECT_EQ(b.Dossier(2), nullptr);
    EXPECT_NE(b.Dossier(3), nullptr);
    EXPECT_TRUE(QFileInfo::exists(fichierB)) << "files of a deleted folder's projects stay";
    // The selection ends on the folder that held A, not on a node that no longer exists.
    EXPECT_EQ(b.nav.NodeEnCours(), b.arbre.Item(0));
}

TEST(NavigateurDossiers, StartUpPlacesProjectsAndRescuesThoseWhoseFolderIsGone)
{
    Banc b;
    b.ArbreType();
    TProjet* dansC = b.Projet("dans C", 3);
    // No folder of the tree is numbered 42, so this project stands for one whose folder has been
    // lost.
    TProjet* perdu = b.Projet("perdu", 42);
    TProjet* sansFichier = b.Projet("sans fichier", 3, false);
    b.nav.PlaceProjets();
    EXPECT_EQ(b.nav.NoeudDuProjet(dansC)->Parent(), b.Dossier(3));
    ASSERT_NE(b.nav.NoeudDuProjet(perdu), nullptr);
    EXPECT_EQ(b.nav.NoeudDuProjet(perdu)->Parent(), b.arbre.Item(0));
    // The number is corrected in the project as well as the node being placed. If 42 stayed, a
    // folder given that number one day would claim the project at the next start.
    EXPECT_EQ(perdu->DossierParent(), 0);
    // Its card says its file is missing: it has its node like any other.
    ASSERT_NE(b.nav.NoeudDuProjet(sansFichier), nullptr);
    EXPECT_EQ(b.nav.NoeudDuProjet(sansFichier)->Parent(), b.Dossier(3));
    EXPECT_GE(b.session.ListeProjets().IndexOf(sansFichier), 0) << "stays in the session";
    // A later folder reusing number 42 does not take the rescued project.
    FolderNode* nouveau = b.nav.CreeDossier("neuf", TagDossier, nullptr);
    // Folders 0 to 3 exist, so the smallest free number is 4.
    EXPECT_NE(nouveau->DataInteger, 42);
    EXPECT_TRUE(b.nav.ProjetsDuDossier(nouveau).isEmpty());

    // An empty tree (no folder file) still shows the session's projects.
    Banc vide;
    // While both Bancs live, the globals name the objects of this second one; its tree is empty
    // because ArbreType is not called.
    TProjet* seul = vide.Projet("seul", 0);
    vide.nav.PlaceProjets();
    ASSERT_EQ(vide.arbre.Count(), 1);
    EXPECT_EQ(vide.arbre.Item(0)->Tag, TagDossierSpecial);
    EXPECT_EQ(vide.nav.NoeudDuProjet(seul)->Parent(), vide.arbre.Item(0));
}

// Start-up hangs each project under its folder in the session's order, after what the folder holds;
// a number that two folders carry gives its projects to the first, depth first; a project with a
// node already stays where it is; a project whose folder is gone goes last into the first folder.
TEST(NavigateurDossiers, StartUpKeepsTheSessionsOrderUnderEachFolder)
{
    Banc b;
    b.ArbreType();
    // A second folder numbered 3, inside A. Depth first the order is root, A, B, this one, C, so
    // it comes before C and should receive the projects numbered 3.
    b.arbre.AddNode(b.Dossier(1), TagDossier, "autre trois", 3);
    b.Projet("p1", 3);
    b.Projet("p2", 0);
    TProjet* place = b.Projet("deja place", 3);
    // Child 1 of the root is C. The node is made by hand there, although a fresh placement would
    // choose the other folder numbered 3.
    FolderNode* n = b.arbre.AddNode(b.arbre.Item(0)->Child(1), TagProjet, "deja place", 3);
    // This link is what ties the node to its project; with it, PlaceProjets has to see the project
    // as placed and leave it alone.
    n->DataObject = place;
    b.Projet("p3", 3);
    b.Projet("perdu", 99);
    b.Projet("p4", 0);
    // One entry "parent>text" for each node, depth first, with nothing before the '>' at the top
    // level. It captures b by reference and so can be called before and after a second placement.
    auto Ordre = [&b] {
        QStringList l;
        for (FolderNode* x = b.arbre.Next(nullptr); x; x = b.arbre.Next(x))
            l << (x->Parent() == b.arbre.Root() ? QString() : x->Parent()->Text) + QLatin1Char('>') + x->Text;
        return l;
    };
    b.nav.PlaceProjets();
    const QStringList ordre = Ordre();
    // The session's order is p1, p2, deja place, p3, perdu, p4. p1 and p3 go to the inner folder
    // numbered 3. In the root, p2, perdu and p4 follow A and C: perdu, numbered 99, is added when
    // its turn comes, hence between the other two.
    EXPECT_EQ(ordre, (QStringList{">Projets en cours", "Projets en cours>A", "A>B", "A>autre trois", "autre trois>p1",
                                  "autre trois>p3", "Projets en cours>C", "C>deja place", "Projets en cours>p2",
                                  "Projets en cours>perdu", "Projets en cours>p4"}));
    // Placed again (the page shown anew): nothing moves, nothing is doubled.
    b.nav.PlaceProjets();
    EXPECT_EQ(Ordre(), ordre);
}

// The folders of a tree, depth first: "parent's number>number|name" (the top level's parent -1).
QStringList DossiersEtParents(const FolderTree& t)
{
    // Gives for instance "-1>0|Projets en cours" and "0>1|Bureaux". With -1 for the top level, a
    // folder placed there can't be mistaken for a child of folder 0.
    QStringList l;
    for (FolderNode* n = t.Next(nullptr); n; n = t.Next(n))
        if (n->IsFolder())
            l << QStringLiteral("%1>%2|%3")
                     .arg(n->Parent() == t.Root() ? -1 : n->Parent()->DataInteger)
                     .arg(n->DataInteger)
                     .arg(n->Text);
    return l;
}

// Where each folder's start tag ends in the file, depth first: the offset just after its '>'.
std::vector<qsizetype> FinsDesBalisesDossiers(const QByteArray& pFichier)
{
    std::vector<qsizetype> fins;
    // The search finds start tags alone: an end tag has a '/' after its '<', and a '<' typed in a
    // name is escaped in XML. The root element "<directories" begins with the same letters and has
    // to be passed over.
    for (qsizetype i = pFichier.indexOf("<dir"); i >= 0; i = pFichier.indexOf("<dir", i + 1)) {
        if (pFichier.mid(i, 12) == "<directories")
            continue;
        // True while j is inside a quoted attribute value, where a '>' belongs to the text and
        // does not end the tag.
        bool guillemets = false;
        qsizetype j = i;
        // Each double quote flips the state. A quote inside a name is written as an entity, so the
        // quotes met here do come in pairs.
        while (j < pFichier.size() && (guillemets || pFichier[j] != '>'))
            guillemets ^= pFichier[j++] == '"';
        // As a length this is the shortest cut that keeps the tag whole: left(j + 1) includes the
        // '>', left(j) does not.
        fins.push_back(j + 1);
    }
    return fins;
}

// "directories.xml" cut at every byte, as a crash or a full disk leaves it: each folder whose start
// tag (name and number) is whole comes back under its parent with its number; one cut inside its
// tag does not (cut inside index="12" it would be number 1 and take that folder's projects). Every
// project keeps a node: in its own folder when that folder came back, else in the first folder.
// The damaged file is copied aside at loading, the tree written back is the one read, and read
// again it places every project where the first start did.
TEST(NavigateurDossiers, ACutFolderFileKeepsEveryFolderReadWholeWithItsProjects)
{
    // Filled once by the block below and then read by every cut. The block ends the Banc that
    // writes the file before the loop makes its own.
    QByteArray fichier;
    QStringList dossiers;
    std::map<int, QString> noms;
    {
        Banc b;
        // Two top-level folders and two nested ones: 0 holds 1 and 12, 1 holds 5, and 3 holds 7.
        FolderNode* racine = b.arbre.AddNode(nullptr, TagDossierSpecial, "Projets en cours", 0);
        FolderNode* bureaux = b.arbre.AddNode(racine, TagDossier, "Bureaux", 1);
        // The name mixes characters that XML escapes with accented letters of two bytes, so some
        // cuts fall inside an entity and some in the middle of a letter.
        b.arbre.AddNode(bureaux, TagDossier, "Étages & \"sous-sols\" <B>", 5);
        b.arbre.AddNode(racine, TagDossier, "Archives", 12);
        FolderNode* nouveau = b.arbre.AddNode(nullptr, TagDossier, "Nouveau", 3);
        b.arbre.AddNode(nouveau, TagDossier, "Écoles", 7);
        ASSERT_TRUE(b.module.SaveRepertoiresToXml(b.arbre));
        fichier = ReadAllBytes(GetCheminDonneesUtilisateur("directories.xml"));
        dossiers = DossiersEtParents(b.arbre);
        for (FolderNode* n = b.arbre.Next(nullptr); n; n = b.arbre.Next(n))
            noms[n->DataInteger] = n->Text;
    }
    const std::vector<qsizetype> fins = FinsDesBalisesDossiers(fichier);
    // The file lists the folders depth first like DossiersEtParents, so with equal counts fins[i]
    // and dossiers[i] speak of the same folder. The checks below rely on that pairing.
    ASSERT_EQ(fins.size(), static_cast<size_t>(dossiers.size()));
    // The shortest length at which the root's end tag is complete. Anything shorter counts as
    // damaged; bytes after it, such as a final line break, may be missing without harm.
    const qsizetype entier = fichier.indexOf("</directories>") + qsizetype(strlen("</directories>"));
    // The cuts at which the tree is also written and read again: the two ends of the file, both
    // sides of the root's end tag, and both sides of each folder's tag. Six folders give sixteen
    // lengths at most.
    std::set<qsizetype> bornes{0, entier - 1, entier, fichier.size()};
    for (qsizetype fin : fins)
        bornes.insert({fin - 1, fin});
    // One project in each folder, and one whose folder was gone before any damage.
    const std::vector<int> numeros{0, 1, 5, 12, 3, 7, 42};

    // The limit is included, so the last round reads the whole file; round 0 reads an empty one.
    // Each round has its own Banc and therefore its own home folder.
    for (qsizetype coupe = 0; coupe <= fichier.size(); ++coupe) {
        SCOPED_TRACE(("cut after " + fichier.left(coupe).right(30)).toStdString());
        Banc b;
        // Kept for comparison with the copy put aside, which has to hold exactly these bytes.
        const QByteArray lu = fichier.left(coupe);
        WriteAll(GetCheminDonneesUtilisateur("directories.xml"), lu);
        std::vector<TProjet*> projets;
        // No project files are written: a project without its file still gets a node, and this
        // loop runs once for each byte.
        for (int n : numeros)
            projets.push_back(b.Projet(QStringLiteral("dans %1").arg(n), n, false));
        const bool abime = coupe < entier;
        // Loading reports failure for a cut file even though the folders that could be read are
        // handed on, so the result alone does not say that the tree is empty.
        EXPECT_EQ(b.module.LoadXml(), !abime);
        EXPECT_EQ(b.module.RepertoiresIllisibles(), abime);
        if (abime) {
            // Kept before anything could write over it.
            ASSERT_FALSE(b.module.CopieRepertoiresAbimes().isEmpty());
            EXPECT_EQ(ReadAllBytes(b.module.CopieRepertoiresAbimes()), lu);
        }
        // As the loading page does.
        if (pugi::xml_node r = b.module.XMLRepertoire.DocumentElement())
            b.module.IterateNodes(r, nullptr, b.arbre);
        b.module.MarqueArborescenceLue();
        QStringList gardes;
        std::set<int> numerosGardes;
        // A folder counts as kept when its start tag ends at or before the cut. A parent's tag
        // comes before its child's, so a kept folder has its parent kept too.
        for (size_t i = 0; i < fins.size(); ++i)
            if (fins[i] <= coupe) {
                gardes << dossiers[static_cast<int>(i)];
                // Takes the number out of the entry: "0>12|Archives" gives "12|Archives" after the
                // first '>' and then "12" before the '|'. A '>' in the name does no harm, since
                // the first section runs on to the end of the text.
                numerosGardes.insert(dossiers[static_cast<int>(i)].section('>', 1).section('|', 0, 0).toInt());
            }
        // The entries include the parent's number, so this also fails when a folder comes back in
        // the wrong place. ASSERT stops here because the project checks would mean little on a
        // wrong tree.
        ASSERT_EQ(DossiersEtParents(b.arbre), gardes);

        b.nav.PlaceProjets();
        // Seven projects went in and seven must remain, whatever the folder file has lost.
        ASSERT_EQ(b.session.ListeProjets().Count(), static_cast<int>(numeros.size()));
        std::map<TProjet*, QString> places;
        for (size_t i = 0; i < numeros.size(); ++i) {
            const FolderNode* n = b.nav.NoeudDuProjet(projets[i]);
            ASSERT_NE(n, nullptr) << numeros[i];
            const FolderNode* dossier = n->Parent();
            // Checking the name along with the number catches a folder that was given another
            // one's number.
            if (numerosGardes.count(numeros[i])) {
                EXPECT_EQ(dossier->DataInteger, numeros[i]);
                EXPECT_EQ(dossier->Text, noms[numeros[i]]);
            } else {
                // Project 42 comes here in every round, the others when their folder was cut off.
                // With no folder read at all, PlaceProjets makes the first folder itself, as it
                // does for an empty tree.
                EXPECT_EQ(dossier, b.arbre.Item(0)) << numeros[i];
            }
            // Holds for both branches: a rescued project has taken the number of the folder it was
            // put in.
            EXPECT_EQ(projets[i]->DossierParent(), dossier->DataInteger);
            // Remembered by project, to be compared with the places found after the tree is read
            // back.
            places[projets[i]] = QStringLiteral("%1|%2").arg(dossier->DataInteger).arg(dossier->Text);
        }

        // Written back and read again at the cuts around each tag's end: each gives another tree
        // (every write waits for the disk, so not at every byte).
        if (!bornes.count(coupe))
            continue;
        ASSERT_TRUE(b.module.SaveRepertoiresToXml(b.arbre));
        // Saving has just replaced "directories.xml", so the copy now holds the only trace of the
        // damaged bytes. It must not have been overwritten by the repaired tree.
        if (abime) {
            EXPECT_EQ(ReadAllBytes(b.module.CopieRepertoiresAbimes()), lu);
        }
        // The next start.
        TDataModuleQuilmo relu;
        ASSERT_TRUE(relu.LoadXml()) << relu.Erreurs().join('\n').toStdString();
        FolderTree arbre;
        relu.IterateNodes(relu.XMLRepertoire.DocumentElement(), nullptr, arbre);
        EXPECT_EQ(DossiersEtParents(arbre), DossiersEtParents(b.arbre));
        // Another tree over the same session: the projects already carry their corrected numbers,
        // so those which were rescued must land in the same folder by number alone.
        TNavigateurProjets nav{arbre, &b.session, &relu};
        nav.PlaceProjets();
        for (TProjet* p : projets) {
            const FolderNode* n = nav.NoeudDuProjet(p);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(QStringLiteral("%1|%2").arg(n->Parent()->DataInteger).arg(n->Parent()->Text), places[p]);
        }
    }
}

TEST(NavigateurDossiers, TextsFollowTheLanguageAndTheProjectNames)
{
    Banc b;
    b.ArbreType();
    TProjet* p = b.Projet("avant", 1);
    b.nav.PlaceProjets();
    // Both texts change after the nodes were made, and the nodes must show the new ones after the
    // refresh.
    p->SetNomProjet("après");
    MessagesTraduits::lb_projetsencours = "Projects in progress";
    b.nav.RafraichitTextesArborescence();
    EXPECT_EQ(b.arbre.Item(0)->Text, "Projects in progress");
    EXPECT_EQ(b.nav.NoeudDuProjet(p)->Text, "après");
    EXPECT_EQ(b.Dossier(1)->Text, "A") << "a folder keeps the name typed";
}

// ---------------------------------------------------------------------------------------------
// Cards

TEST(NavigateurCartes, ProjectsOfTheFolderInSessionOrderWithTheSelectedOneHighlighted)
{
    Banc b;
    b.ArbreType();
    TProjet* p1 = b.Projet("un", 1);
    // Lies in C and between the others in session order, so the list must skip it without
    // disturbing the order of the rest.
    b.Projet("ailleurs", 3);
    TProjet* p2 = b.Projet("deux", 1);
    TProjet* p3 = b.Projet("sans fichier", 1, false);
    b.nav.PlaceProjets();
    // A value the call would not give, so that the -1 expected later is known to have been
    // written.
    int surligne = 99;
    // A project whose file is missing keeps its card, which says so.
    EXPECT_EQ(b.nav.ProjetsDuDossier(b.Dossier(1), &surligne), (QList<TProjet*>{p1, p2, p3}));
    EXPECT_FALSE(TNavigateurProjets::FichierManquant(p1));
    EXPECT_TRUE(TNavigateurProjets::FichierManquant(p3));
    // A folder is selected, not a project, so no card is highlighted.
    EXPECT_EQ(surligne, -1);
    // A project node stands for the folder that holds it: the same three cards come back, and the
    // one selected is reported.
    EXPECT_EQ(b.nav.ProjetsDuDossier(b.nav.NoeudDuProjet(p2), &surligne), (QList<TProjet*>{p1, p2, p3}));
    // The value is the project's own NumProjet, not its position among the cards.
    EXPECT_EQ(surligne, p2->NumProjet());
    EXPECT_TRUE(b.nav.ProjetsDuDossier(nullptr, &surligne).isEmpty());
}

TEST(NavigateurCartes, GridHeightAndPartNames)
{
    // A number of cards, the width available and the height expected.
    struct Cas
    {
        int cartes, largeur, hauteur;
    };
    // Each row is 205 high and a width of 800 takes four cards: 5 cards need 2 rows, 410, and 9
    // need 3 rows, 615. No card still gives one row. A width too small for a card, even 0, counts
    // as one column, so 3 cards give 3 rows.
    for (const Cas& c : {Cas{0, 800, 205}, Cas{1, 800, 205}, Cas{4, 800, 205}, Cas{5, 800, 410}, Cas{9, 800, 615},
                         Cas{3, 100, 615}, Cas{3, 0, 615}})
        EXPECT_EQ(TNavigateurProjets::HauteurGrille(c.cartes, c.largeur), c.hauteur) << c.cartes << " " << c.largeur;
    // The number is padded to two digits and longer ones are left whole, so 7 gives "07" and 123
    // stays "123".
    EXPECT_EQ(TNavigateurProjets::NomPartie("card", 7), "card07");
    EXPECT_EQ(TNavigateurProjets::NomPartie("card", 10), "card10");
    EXPECT_EQ(TNavigateurProjets::NomPartie("lbOuvrir", 123), "lbOuvrir123");
}

// ---------------------------------------------------------------------------------------------
// Operations

TEST(NavigateurOperations, NewProjectGoesIntoTheSelectedFolderAndEditsOfTheFormerAreWritten)
{
    Banc b;
    b.ArbreType();
    TProjet* ancien = b.Projet("ancien", 1);
    b.nav.PlaceProjets();
    ProjetCourant = ancien;
    // Changed after Projet wrote the file, so the text is in memory alone until the new project
    // makes nav save the former one.
    ancien->SetCommentaires("tapé mais pas encore écrit");

    b.nav.SetNodeEnCours(b.nav.NoeudDuProjet(ancien)); // a project node: its folder receives
    TProjet* p = b.nav.NouveauProjet();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ProjetCourant, p);
    EXPECT_EQ(p->DossierParent(), 1);
    EXPECT_EQ(p->NomProjet(), "Nouveau projet");
    EXPECT_EQ(b.nav.NodeEnCours()->DataObject, p);
    // The new node sits beside the project that was selected, not under it.
    EXPECT_EQ(b.nav.NodeEnCours()->Parent(), b.Dossier(1));
    EXPECT_TRUE(QFileInfo::exists(CheminFichierProjet(p))) << "a new project has its file at once";
    // Reads the settings back from the disk: being in the session's list would not prove that the
    // file was written.
    XmlDocument settings;
    ASSERT_TRUE(settings.LoadFromFile(GetCheminDonneesUtilisateur("session.xml")));
    EXPECT_TRUE(settings.SaveToData().contains(p->GUID().toUtf8())) << "listed with its file";

    // A separate object without a session. Checking ancien itself would prove nothing, as it holds
    // the text whether or not it was saved.
    TProjet relu(nullptr);
    // Leaves the parsed document in XMLQuilmoProjet, from which the next line takes the project's
    // root element.
    b.module.LoadXmlProjet(CheminFichierProjet(ancien));
    relu.ReadXml(b.module.XMLQuilmoProjet.FindRoot("projetquilmo_2"), true);
    EXPECT_EQ(relu.Commentaires(), "tapé mais pas encore écrit");

    // Without a selected node there is no folder to receive the project, so none is made.
    b.nav.SetNodeEnCours(nullptr);
    EXPECT_EQ(b.nav.NouveauProjet(), nullptr);
}

TEST(NavigateurOperations, OpeningReadsTheFileWritesTheFormerAndAFailureKeepsTheCurrentProject)
{
    Banc b;
    b.ArbreType();
    TProjet* a = b.Projet("A", 1);
    TProjet* c = b.Projet("C", 1);
    auto* bat = new TBatiment(c);
    c->ListeBatiments().Add(bat);
    bat->SetNomBatiment("bâtiment du fichier");
    // Saved before the list is cleared: the building is then in the file and no longer in memory,
    // and finding it after OuvreProjet shows that the file was read.
    ASSERT_TRUE(b.module.SaveXmlProjet(c));
    c->ListeBatiments().Clear(); // summary only, as read from the settings
    b.nav.PlaceProjets();

    ProjetCourant = a;
    // Typed but not saved. Opening C has to write it to A's file before A stops being the current
    // project.
    a->SetNomClient("client tapé");
    TCompteRendu cr = b.nav.OuvreProjet(c);
    EXPECT_TRUE(cr.ok);
    EXPECT_TRUE(cr.message.isEmpty());
    EXPECT_EQ(ProjetCourant, c);
    ASSERT_EQ(c->ListeBatiments().Count(), 1);
    EXPECT_EQ(c->ListeBatiments()[0]->NomBatiment(), "bâtiment du fichier");
    EXPECT_NE(QString::fromUtf8(ReadAllBytes(CheminFichierProjet(a))).indexOf("client tapé"), -1);

    // The current project again: not read again.
    c->ListeBatiments()[0]->SetNomBatiment("en mémoire");
    // The name was changed in memory alone. Reading the file again would bring back "bâtiment du
    // fichier" and lose the change.
    EXPECT_TRUE(b.nav.OuvreProjet(c).ok);
    EXPECT_EQ(c->ListeBatiments()[0]->NomBatiment(), "en mémoire");

    // Missing file, and a file that is no project: told why, and the current project stays.
    TProjet* manquant = b.Projet("manquant", 1, false);
    TProjet* abime = b.Projet("abîmé", 1);
    {
        // Well-formed XML whose root is not a project's, so the refusal comes from the content and
        // not from the parser. The block closes the file before it is read.
        QFile f(CheminFichierProjet(abime));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<autre/>");
    }
    for (TProjet* p : {manquant, abime}) {
        cr = b.nav.OuvreProjet(p);
        EXPECT_FALSE(cr.ok) << p->NomProjet().toStdString();
        EXPECT_EQ(cr.message, MessagesTraduits::lb_ouvertureprojetimpossible);
        EXPECT_FALSE(cr.details.isEmpty());
        EXPECT_EQ(ProjetCourant, c);
        // The building and its unsaved name show that C was not emptied or reread while the other
        // file was being tried.
        EXPECT_EQ(c->ListeBatiments()[0]->NomBatiment(), "en mémoire");
    }
}

// A project that cannot be opened says that the current project stays open only when one is.
TEST(NavigateurOperations, AFailedOpeningSpeaksOfTheCurrentProjectOnlyWhenThereIsOne)
{
    // These texts are shared by the whole program and Banc does not set them, so they are kept
    // here and put back at the end. The loop uses EXPECT alone, so a failed check does not skip
    // that.
    const QString avantAvec = MessagesTraduits::lb_ouvertureprojetimpossible;
    const QString avantSans = MessagesTraduits::lb_ouvertureprojetimpossiblesanscourant;
    MessagesTraduits::lb_ouvertureprojetimpossible = QStringLiteral("Illisible. Le projet en cours reste ouvert.");
    MessagesTraduits::lb_ouvertureprojetimpossiblesanscourant = QStringLiteral("Illisible.");
    for (const bool avecCourant : {false, true}) {
        SCOPED_TRACE(avecCourant ? "a project open" : "no project open");
        Banc b;
        b.ArbreType();
        TProjet* courant = b.Projet("Courant", 1);
        TProjet* manquant = b.Projet("Manquant", 1, false);
        b.nav.PlaceProjets();
        // The same missing file is opened in both rounds; this pointer is the sole difference, and
        // so decides which message is given.
        ProjetCourant = avecCourant ? courant : nullptr;
        const TCompteRendu cr = b.nav.OuvreProjet(manquant);
        EXPECT_FALSE(cr.ok);
        EXPECT_EQ(cr.message, avecCourant ? MessagesTraduits::lb_ouvertureprojetimpossible
                                          : MessagesTraduits::lb_ouvertureprojetimpossiblesanscourant);
        EXPECT_EQ(ProjetCourant, avecCourant ? courant : nullptr);
    }
    MessagesTraduits::lb_ouvertureprojetimpossible = avantAvec;
    MessagesTraduits::lb_ouvertureprojetimpossiblesanscourant = avantSans;
}

TEST(NavigateurOperations, DuplicateCopiesTheSavedProjectIntoTheSameFolderWithItsOwnFile)
{
    Banc b;
    b.ArbreType();
    TProjet* source = b.Projet("Source", 2);
    // Building, room and address are added after Projet wrote the file. The copy is expected to
    // have them, so the source has to be saved before it is copied.
    auto* bat = new TBatiment(source);
    source->ListeBatiments().Add(bat);
    bat->ListeLocaux().Add(new TLocal(bat));
    source->SetAdresse("1 rue des Essais");
    b.nav.PlaceProjets();
    ProjetCourant = source; // edited, not yet written: the duplication must not drop it
    b.nav.SetNodeEnCours(b.nav.NoeudDuProjet(source));

    TCompteRendu cr;
    TProjet* copie = b.nav.DupliqueProjet(&cr);
    ASSERT_NE(copie, nullptr);
    EXPECT_TRUE(cr.ok);
    EXPECT_EQ(copie->NomProjet(), "Copie de Source");
    EXPECT_EQ(copie->DossierParent(), 2);
    // An own identifier and an own number: sharing them would make the two projects one to the
    // session and to its files.
    EXPECT_NE(copie->GUID(), source->GUID());
    EXPECT_NE(copie->NumProjet(), source->NumProjet());
    EXPECT_EQ(copie->Adresse(), "1 rue des Essais");
    ASSERT_EQ(copie->ListeBatiments().Count(), 1);
    EXPECT_EQ(copie->ListeBatiments()[0]->ListeLocaux().Count(), 1);
    EXPECT_TRUE(QFileInfo::exists(CheminFichierProjet(copie)));
    // The copy becomes the current and the selected project. The test has to select the source
    // again further on, or it would duplicate the copy.
    EXPECT_EQ(ProjetCourant, copie);
    EXPECT_EQ(b.nav.NodeEnCours()->DataObject, copie);
    EXPECT_EQ(b.nav.ProjetsDuDossier(b.Dossier(2)).size(), 2);

    // Twice: two projects of the same name.
    b.nav.SetNodeEnCours(b.nav.NoeudDuProjet(source));
    // The report is optional here. Names need not be unique: the second copy is called like the
    // first and no counter is added.
    TProjet* encore = b.nav.DupliqueProjet();
    ASSERT_NE(encore, nullptr);
    EXPECT_EQ(encore->NomProjet(), copie->NomProjet());
    // A folder selected: nothing.
    b.nav.SetNodeEnCours(b.Dossier(2));
    EXPECT_EQ(b.nav.DupliqueProjet(), nullptr);
}

TEST(NavigateurOperations, ImportGoesToTheFirstTopLevelFolderUnderANewIdentifier)
{
    Banc b;
    b.ArbreType();
    // Lives outside the session, as a project made on another computer would, and reaches it
    // through the file alone.
    TProjet source(nullptr);
    source.SetNomProjet("Importé");
    // A date that differs from the moment of import, to show that the creation date is kept.
    // 40000.5 has an exact binary form, so it can be compared after the trip through the file.
    source.SetDateCreation(40000.5);
    auto* bat = new TBatiment(&source);
    source.ListeBatiments().Add(bat);
    XmlDocument doc;
    source.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    const QString fichier = b.home.Path() + "echange.qm3d";
    ASSERT_TRUE(doc.SaveToFile(fichier));
    const QByteArray avant = ReadAllBytes(fichier);

    TProjet* ancien = b.Projet("ancien", 3);
    b.nav.PlaceProjets();
    ProjetCourant = ancien;
    ancien->SetReference("REF tapée");
    // Chosen to differ from the expected place: an import goes to folder 0 even though B is
    // selected, unlike a new project.
    b.nav.SetNodeEnCours(b.Dossier(2));

    TCompteRendu cr;
    TProjet* p = b.nav.ImporteProjet(fichier, &cr);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(cr.ok) << cr.details.toStdString();
    EXPECT_EQ(p->NomProjet(), "Importé");
    EXPECT_DOUBLE_EQ(p->DateCreation(), 40000.5);
    // A new identifier keeps the same file from clashing with a project imported from it earlier.
    EXPECT_NE(p->GUID(), source.GUID());
    EXPECT_EQ(p->DossierParent(), 0);
    EXPECT_EQ(b.nav.NodeEnCours()->DataObject, p);
    EXPECT_EQ(b.nav.NodeEnCours()->Text, "Importé");
    EXPECT_EQ(b.nav.NodeEnCours()->Parent(), b.arbre.Item(0));
    EXPECT_TRUE(QFileInfo::exists(CheminFichierProjet(p)));
    // An import closes the current project, after saving it, without opening the imported one;
    // that takes a call to OuvreProjet.
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_NE(QString::fromUtf8(ReadAllBytes(CheminFichierProjet(ancien))).indexOf("REF tapée"), -1);
    EXPECT_EQ(ReadAllBytes(fichier), avant) << "the source is never changed";

    // Another extension is ignored without a word.
    const QString xml = b.home.Path() + "echange.xml";
    QFile::copy(fichier, xml);
    const int n = b.session.ListeProjets().Count();
    EXPECT_EQ(b.nav.ImporteProjet(xml, &cr), nullptr);
    // A null result with ok still true tells the caller that nothing was done and that there is
    // nothing to report.
    EXPECT_TRUE(cr.ok);
    EXPECT_EQ(b.session.ListeProjets().Count(), n);
}

TEST(NavigateurOperations, RoomSizesNotAboveZeroOpenAndAreShownToTheUser)
{
    Banc b;
    b.ArbreType();
    // Banc does not set this text, so the test keeps the old one and puts it back at the end.
    const QString ancien = MessagesTraduits::lb_dimensionslocalhorsplage;
    MessagesTraduits::lb_dimensionslocalhorsplage = QStringLiteral("Dimensions nulles ou négatives");
    const QString fichier = FixturePath(QStringLiteral("model/projet_longueur_negative.qm3d"));

    // Imported: the project is added and the user told which rooms to correct.
    TCompteRendu cr;
    TProjet* p = b.nav.ImporteProjet(fichier, &cr);
    ASSERT_NE(p, nullptr);
    // The sizes are a warning, not a failure: ok stays true while the message is filled. A caller
    // that shows messages only when ok is false would miss it.
    EXPECT_TRUE(cr.ok) << cr.details.toStdString();
    EXPECT_EQ(cr.message, MessagesTraduits::lb_dimensionslocalhorsplage);
    EXPECT_TRUE(cr.details.startsWith(fichier + QLatin1Char('\n'))) << cr.details.toStdString();
    // A room is named by its building and itself, with its size written with a decimal comma.
    EXPECT_TRUE(cr.details.contains(QStringLiteral("Aile nord / Bureau (-4,00"))) << cr.details.toStdString();
    EXPECT_FALSE(cr.details.contains(QStringLiteral("Correct"))) << cr.details.toStdString();

    // Opened from its own file: the same, and it becomes the current project.
    ProjetCourant = b.Projet("autre", 1);
    // The sizes were kept as read when the import wrote the project's own file, so opening that
    // file warns again, now with its path in the first line.
    cr = b.nav.OuvreProjet(p);
    EXPECT_TRUE(cr.ok);
    EXPECT_EQ(cr.message, MessagesTraduits::lb_dimensionslocalhorsplage);
    EXPECT_TRUE(cr.details.startsWith(CheminFichierProjet(p) + QLatin1Char('\n'))) << cr.details.toStdString();
    // Three line breaks in all, the first being the one after the path.
    EXPECT_EQ(cr.details.count(QLatin1Char('\n')), 3);
    EXPECT_EQ(ProjetCourant, p);
    MessagesTraduits::lb_dimensionslocalhorsplage = ancien;
}

TEST(NavigateurOperations, FailedImportLeavesNothingBehindAndSaysWhy)
{
    // A file name and the bytes put in it.
    struct Cas
    {
        const char* nom;
        QByteArray contenu;
    };
    // Three ways to fail: XML that stops in the middle of a tag, sound XML with another root, and
    // a file without a single byte.
    const Cas cas[] = {
        {"cassé.qm3d", "<projetquilmo_2><nomprojet>x</nom"},
        {"autre.qm3d", "<?xml version=\"1.0\"?><autre/>"},
        {"vide.qm3d", ""},
    };
    for (const Cas& c : cas) {
        Banc b;
        b.ArbreType();
        TProjet* courant = b.Projet("courant", 1);
        b.nav.PlaceProjets();
        ProjetCourant = courant;
        // The file gets a folder to itself, so whatever the import might write next to it shows up
        // in the listing.
        const QString dossier = b.home.Path() + "choisi/";
        QDir().mkpath(dossier);
        const QString fichier = dossier + QString::fromUtf8(c.nom);
        {
            QFile f(fichier);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenu);
        }
        // Taken after the current project's file was written, so the comparison below shows what
        // the import alone did.
        const QStringList fichiersAvant = FichiersXml(GetCheminDonneesUtilisateur(QString()));
        TCompteRendu cr;
        EXPECT_EQ(b.nav.ImporteProjet(fichier, &cr), nullptr) << c.nom;
        EXPECT_FALSE(cr.ok) << c.nom;
        EXPECT_EQ(cr.message, MessagesTraduits::lb_importimpossible) << c.nom;
        EXPECT_EQ(b.session.ListeProjets().Count(), 1) << c.nom;
        // The 2 are the direct children A and C. The project's node is under A and is not counted
        // here.
        EXPECT_EQ(b.arbre.Item(0)->Count(), 2) << "no node added: " << c.nom;
        // A successful import leaves no current project; a failed one must not close the one that
        // is open.
        EXPECT_EQ(ProjetCourant, courant) << c.nom;
        EXPECT_EQ(FichiersXml(dossier), QStringList{QString::fromUtf8(c.nom)}) << "nothing written beside it";
        EXPECT_EQ(FichiersXml(GetCheminDonneesUtilisateur(QString())), fichiersAvant) << c.nom;
    }
}

TEST(NavigateurOperations, DeletingAProjectRemovesItsNodeFileAndCurrentObjects)
{
    Banc b;
    b.ArbreType();
    TProjet* p = b.Projet("à supprimer", 1);
    TProjet* autre = b.Projet("autre", 1);
    b.nav.PlaceProjets();
    b.nav.SetNodeEnCours(b.nav.NoeudDuProjet(p));
    ProjetCourant = p;
    // Asked for now, since p no longer exists after the deletion.
    const QString fichier = CheminFichierProjet(p);
    b.nav.SupprimeProjet(p);
    EXPECT_EQ(ProjetCourant, nullptr);
    // Deleting one project removes its file, whereas deleting a folder leaves the files of its
    // projects on the disk.
    EXPECT_FALSE(QFileInfo::exists(fichier));
    EXPECT_EQ(b.session.ListeProjets().Count(), 1);
    // The selection goes from the deleted node to the folder that held it.
    EXPECT_EQ(b.nav.NodeEnCours(), b.Dossier(1));
    EXPECT_EQ(b.nav.ProjetsDuDossier(b.Dossier(1)), QList<TProjet*>{autre});
}

TEST(NavigateurOperations, QuickSelectionReplacesAnEarlierOneAndLeavesNoDanglingCurrentObject)
{
    Banc b;
    b.ArbreType();
    TProjet* normal = b.Projet("normal", 1);
    b.nav.PlaceProjets();
    ProjetCourant = normal;
    normal->SetVersion("v tapée");

    b.nav.DemarreSelectionRapide();
    EXPECT_TRUE(ModeSelectionRapide);
    TProjet* premier = ProjetCourant;
    ASSERT_NE(premier, nullptr);
    // The session's list does not hold it, so ProjetCourant is the way to reach it and to free it.
    EXPECT_EQ(b.session.ListeProjets().IndexOf(premier), -1) << "never in the session";
    ASSERT_NE(UniteCourante, nullptr);
    // The current unit, room and building have to form one chain, each the child of the next.
    // Otherwise the pages would mix objects of different projects.
    EXPECT_EQ(UniteCourante->Pere(), LocalCourant);
    EXPECT_EQ(LocalCourant->Pere(), BatimentCourant);
    // Starting a quick selection saves the normal project first, like opening another one.
    EXPECT_NE(QString::fromUtf8(ReadAllBytes(CheminFichierProjet(normal))).indexOf("v tapée"), -1);

    // A second quick selection: a fresh project; the pointers name only the new one.
    NumUniteSelectionnee = 5;
    // The 5 set above stands for a choice made in the first project. It must be gone afterwards,
    // since it would point into a project that has been replaced.
    b.nav.DemarreSelectionRapide();
    EXPECT_TRUE(ModeSelectionRapide);
    // Checked through the parents and not by comparing with premier: once the first project is
    // freed, a new one may receive the same address.
    EXPECT_EQ(LocalCourant->Pere()->Pere(), ProjetCourant);
    EXPECT_EQ(UniteCourante->Pere(), LocalCourant);
    EXPECT_EQ(NumUniteSelectionnee, -1);

    // Project management from the home page frees it; no file was ever written for it.
    const QStringList fichiers = FichiersXml(GetCheminDonneesUtilisateur(QString()));
    b.nav.QuitteSelectionRapide();
    EXPECT_FALSE(ModeSelectionRapide);
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_EQ(LocalCourant, nullptr);
    EXPECT_EQ(FichiersXml(GetCheminDonneesUtilisateur(QString())), fichiers);
    // A normal project stays current when project management is chosen.
    ProjetCourant = normal;
    // Outside quick selection the call leaves the current project alone, which is why the
    // destructor of Banc can make it without asking about the mode.
    b.nav.QuitteSelectionRapide();
    EXPECT_EQ(ProjetCourant, normal);
}

} // namespace

namespace
{

// The projects "session.xml" lists, by identifier, as a restart would read them.
QStringList ProjetsListes(const TempHome& home)
{
    // The path is spelled out and the file parsed afresh, so the result depends on the disk and
    // not on the session in memory.
    const QByteArray texte = ReadAllBytes(home.Path() + "data/Quilmo3D/session.xml");
    QStringList guids;
    XmlDocument doc;
    if (!doc.LoadFromData(texte))
        return guids;
    // A project without a "guid" element gives an empty string rather than being skipped, so a
    // check for an empty entry can find it.
    for (pugi::xml_node p : doc.DocumentElement().child("projets").children())
        guids << QString::fromUtf8(p.child("guid").text().get());
    return guids;
}

// The folder numbers of "directories.xml" on disk, depth first; of the tree, the same way.
QList<int> DossiersEcrits(const TempHome& home)
{
    XmlDocument doc;
    QList<int> numeros;
    // A file that cannot be read gives -99, which no folder has. The result then differs from the
    // tree's numbers, even from those of an empty tree.
    if (!doc.LoadFromData(ReadAllBytes(home.Path() + "data/Quilmo3D/directories.xml")))
        return {-99};
    // A std::function because the lambda calls itself and so needs a name to capture. A number is
    // added before those of its children, the same order as FolderTree::Next.
    std::function<void(pugi::xml_node)> parcours = [&](pugi::xml_node n) {
        for (pugi::xml_node e : n.children()) {
            numeros << e.attribute("index").as_int();
            parcours(e);
        }
    };
    parcours(doc.DocumentElement());
    return numeros;
}

// The same order as DossiersEcrits, so the two lists can be compared with ==. Project nodes are
// left out, as their DataInteger is the number of the folder they hang in.
QList<int> DossiersDeLArbre(const FolderTree& arbre)
{
    QList<int> numeros;
    for (FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n))
        if (n->IsFolder())
            numeros << n->DataInteger;
    return numeros;
}

TEST(NavigateurOperations, NewDuplicateImportAndDeleteWriteTheSessionAtOnce)
{
    Banc b;
    b.ArbreType();
    b.nav.SetNodeEnCours(b.Dossier(1));
    TCompteRendu cr;
    TProjet* nouveau = b.nav.NouveauProjet(&cr);
    ASSERT_NE(nouveau, nullptr);
    EXPECT_TRUE(cr.ok);
    // Equality and not just presence: the new project is listed once and nothing else is.
    EXPECT_EQ(ProjetsListes(b.home), QStringList{nouveau->GUID()});
    // The folder tree goes first: the list just written names its folders by number.
    EXPECT_EQ(DossiersEcrits(b.home), DossiersDeLArbre(b.arbre));
    // Rules out the case where both lists agree because both are empty.
    EXPECT_FALSE(DossiersDeLArbre(b.arbre).isEmpty());

    b.nav.SetNodeEnCours(b.nav.NoeudDuProjet(nouveau));
    TProjet* copie = b.nav.DupliqueProjet(&cr);
    ASSERT_NE(copie, nullptr);
    // The file keeps the session's order, with the copy after the project it was made from.
    EXPECT_EQ(ProjetsListes(b.home), (QStringList{nouveau->GUID(), copie->GUID()}));

    TProjet source(nullptr);
    source.SetNomProjet("Importé");
    XmlDocument doc;
    source.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    const QString fichier = b.home.Path() + "echange.qm3d";
    ASSERT_TRUE(doc.SaveToFile(fichier));
    TProjet* importe = b.nav.ImporteProjet(fichier, &cr);
    ASSERT_NE(importe, nullptr);
    EXPECT_TRUE(ProjetsListes(b.home).contains(importe->GUID()));
    EXPECT_EQ(ProjetsListes(b.home).size(), 3);

    // Three projects were listed, so two must remain, written by the deletion itself without a
    // separate save.
    b.nav.SupprimeProjet(copie, &cr);
    EXPECT_TRUE(cr.ok);
    EXPECT_EQ(ProjetsListes(b.home).size(), 2);
    EXPECT_FALSE(ProjetsListes(b.home).contains(QString()));
}

TEST(NavigateurOperations, ASessionThatCannotBeWrittenIsSaidAndTheOperationStands)
{
    Banc b;
    b.ArbreType();
    MessagesTraduits::lb_parametresnonenregistres = "paramètres non enregistrés";
    b.nav.SetNodeEnCours(b.Dossier(1));
    // The settings file's name taken by a folder: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(b.home.Path() + "data/Quilmo3D/session.xml"));
    TCompteRendu cr;
    // The project is made and becomes current before the settings fail to be written, so the
    // returned pointer is not null while ok is false. A caller must look at both: the pointer for
    // the project, the report for what to tell the user.
    TProjet* p = b.nav.NouveauProjet(&cr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ProjetCourant, p);
    EXPECT_FALSE(cr.ok);
    EXPECT_EQ(cr.message, "paramètres non enregistrés");
    EXPECT_FALSE(cr.details.isEmpty());
}

} // namespace

// The folder tree written beside the project list while the user works: never a tree that was not
// read, never an empty one over the user's folders, only when it changed, and the final save on the
// caller's thread counting as written.
#include "common/TestEnv.h"
#include "model/FolderTree.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/XmlDocument.h"
#include "test_SessionEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// Which file the path names now: every write replaces the file by a new one.
ino_t Inode(const QString& chemin)
{
    struct stat st {};
    return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 ? st.st_ino : 0;
}

QString Repertoires()
{
    return GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"));
}

// The folder names of the file, depth first; "<unreadable>" when it does not read.
QStringList DossiersDuFichier()
{
    XmlDocument doc;
    if (!doc.LoadFromFile(Repertoires()))
        return {QStringLiteral("<unreadable>")};
    TDataModuleQuilmo dm;
    FolderTree t;
    dm.IterateNodes(doc.FindRoot("directories"), nullptr, t);
    QStringList noms;
    for (FolderNode* n = t.Next(nullptr); n; n = t.Next(n))
        noms << n->Text + QLatin1Char('#') + QString::number(n->DataInteger);
    return noms;
}

const QByteArray kAvecDossiers =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<directories>\n\t<dir_spe nom=\"P\" index=\"0\">\n"
    "\t\t<dir nom=\"Ancien\" index=\"1\" />\n\t</dir_spe>\n</directories>\n";

} // namespace

TEST(EnregistrementArborescence, NeverAnUnreadTreeNorAnEmptyOneOverFolders)
{
    struct Cas
    {
        const char* quoi;
        QByteArray fichier; // empty: no file
        bool lu;
        bool arbreVide;
        bool ecrit;
    };
    const QByteArray sansDossier = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<directories />\n";
    const Cas cas[] = {
        {"not read yet, folders in the file", kAvecDossiers, false, false, false},
        {"not read yet, no file", "", false, false, false},
        {"read, empty tree over folders", kAvecDossiers, true, true, false},
        {"read, empty tree over a damaged file", "<directories><dir", true, true, true},
        {"read, empty tree over a file without folders", sansDossier, true, true, true},
        {"read, empty tree, no file", "", true, true, true},
        {"read, folders over folders", kAvecDossiers, true, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TempHome home;
        if (!c.fichier.isEmpty())
            WriteAll(Repertoires(), c.fichier);
        WriteAll(GetCheminDonneesUtilisateur(QStringLiteral("session.xml")), "<quilmo_2/>");
        TDataModuleQuilmo dm;
        dm.LoadXml();
        FolderTree arbre;
        if (c.lu)
            dm.MarqueArborescenceLue();
        if (!c.arbreVide)
            arbre.AddNode(nullptr, TagDossierSpecial, QStringLiteral("Nouveau"), 0);
        const QByteArray avant = ReadAll(Repertoires());
        // On the caller's thread (the final save) and through the writer (a page left): the same.
        for (const bool fond : {false, true}) {
            SCOPED_TRACE(fond ? "background" : "final save");
            TSession session;
            if (fond) {
                ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, {}, {}));
                dm.AttendEnregistrements();
            } else {
                ASSERT_TRUE(dm.SaveRepertoiresToXml(arbre)) << dm.Erreurs().join('\n').toStdString();
            }
            if (c.ecrit)
                EXPECT_EQ(DossiersDuFichier(), c.arbreVide ? QStringList() : QStringList{QStringLiteral("Nouveau#0")});
            else
                EXPECT_EQ(ReadAll(Repertoires()), avant);
        }
    }
}

TEST(EnregistrementArborescence, TheTreeIsReadWhenTheLoadingPageWalksIt)
{
    TempHome home;
    WriteAll(Repertoires(), kAvecDossiers);
    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.LoadXml());
    EXPECT_FALSE(dm.ArborescenceLue());
    FolderTree arbre;
    dm.IterateNodes(dm.XMLRepertoire.FindRoot("directories"), nullptr, arbre);
    EXPECT_TRUE(dm.ArborescenceLue());
    arbre.Item(0)->Child(0)->Text = QStringLiteral("Renomme");
    ASSERT_TRUE(dm.SaveRepertoiresToXml(arbre));
    EXPECT_EQ(DossiersDuFichier(), (QStringList{QStringLiteral("P#0"), QStringLiteral("Renomme#1")}));
}

TEST(EnregistrementArborescence, TheTreeAndTheListAreWrittenWhenChangedAndNotBeforeTheFirstRunsFile)
{
    TempHome home;
    ScopedSession env;
    TDataModuleQuilmo dm;
    dm.LoadXml();
    dm.MarqueArborescenceLue();
    TSession& session = *env.Session();
    FolderTree arbre;
    FolderNode* racine = arbre.AddNode(nullptr, TagDossierSpecial, QStringLiteral("P"), 0);
    const QString fichierSession = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    int echecs = 0;
    auto echec = [&](const SaveFileError&) { ++echecs; };

    // The first run's country is not chosen yet: no file may appear.
    EXPECT_FALSE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    dm.AttendEnregistrements();
    EXPECT_FALSE(QFileInfo::exists(Repertoires()));
    EXPECT_FALSE(QFileInfo::exists(fichierSession));

    ASSERT_TRUE(dm.SaveXml(&session));
    ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    dm.AttendEnregistrements();
    const ino_t arbre1 = Inode(Repertoires());
    const ino_t session1 = Inode(fichierSession);
    ASSERT_NE(arbre1, 0u);
    EXPECT_EQ(DossiersDuFichier(), QStringList{QStringLiteral("P#0")});

    // Nothing changed: nothing written.
    ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(Inode(Repertoires()), arbre1);
    EXPECT_EQ(Inode(fichierSession), session1);

    // A folder created: the tree only.
    arbre.AddNode(racine, TagDossier, QStringLiteral("Nouveau"), 1);
    ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    dm.AttendEnregistrements();
    EXPECT_NE(Inode(Repertoires()), arbre1);
    EXPECT_EQ(Inode(fichierSession), session1);
    EXPECT_EQ(DossiersDuFichier(), (QStringList{QStringLiteral("P#0"), QStringLiteral("Nouveau#1")}));

    // Handed over again and again, each time changed: the file holds the content of the last call.
    for (int i = 0; i < 20; ++i) {
        racine->Child(0)->Text = QString::number(i);
        ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    }
    dm.AttendEnregistrements();
    EXPECT_EQ(DossiersDuFichier(), (QStringList{QStringLiteral("P#0"), QStringLiteral("19#1")}));

    // The final save on the caller's thread right after a background one: the newest stays, and it
    // counts as written, so the same tree handed over next writes nothing.
    racine->Child(0)->Text = QStringLiteral("fond");
    ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    racine->Child(0)->Text = QStringLiteral("final");
    ASSERT_TRUE(dm.SaveRepertoiresToXml(arbre));
    dm.AttendEnregistrements();
    EXPECT_EQ(DossiersDuFichier(), (QStringList{QStringLiteral("P#0"), QStringLiteral("final#1")}));
    const ino_t final = Inode(Repertoires());
    ASSERT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echec, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(Inode(Repertoires()), final);
    EXPECT_EQ(echecs, 0);
}

// Each summary of "session.xml" as "name>folder number", in the file's order.
QStringList ListeSurDisque()
{
    XmlDocument doc;
    if (!doc.LoadFromFile(GetCheminDonneesUtilisateur(QStringLiteral("session.xml"))))
        return {QStringLiteral("<unreadable>")};
    TSession lue;
    lue.ReadXml(doc.FindRoot("quilmo_2"));
    QStringList l;
    for (const TProjet* p : lue.ListeProjets())
        l << p->NomProjet() + QLatin1Char('>') + QString::number(p->DossierParent());
    return l;
}

// The tree cannot be written (a folder took its name): every write of the list, in the background
// or on the caller's thread, names only folders of the tree on disk. A project moved into a folder
// made meanwhile is listed in the folder the disk has for it, one made there in the tree's first
// folder; a name changed meanwhile is written. Once the tree writes again the list follows it. A
// module that reads the two files again holds the list to the places it read.
TEST(EnregistrementArborescence, TheListNamesOnlyFoldersOfTheTreeOnDisk)
{
    TempHome home;
    ScopedSession env;
    TDataModuleQuilmo dm;
    dm.LoadXml();
    dm.MarqueArborescenceLue();
    TSession& session = *env.Session();
    FolderTree arbre;
    FolderNode* racine = arbre.AddNode(nullptr, TagDossierSpecial, QStringLiteral("P"), 0);
    arbre.AddNode(racine, TagDossier, QStringLiteral("Garde"), 1);
    const QString fichierSession = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    QStringList echecs;
    auto echecArbre = [&](const SaveFileError&) { echecs << QStringLiteral("tree"); };
    auto echecSession = [&](const SaveFileError&) { echecs << QStringLiteral("list"); };
    auto Enregistre = [&] {
        EXPECT_TRUE(dm.EnregistreArborescenceEtSession(arbre, &session, echecArbre, echecSession));
        dm.AttendEnregistrements();
        // The failures reach the application's thread as queued calls.
        QCoreApplication::processEvents();
    };
    auto Projet = [&](const QString& nom, int dossier) {
        auto* p = new TProjet(&session);
        session.ListeProjets().Add(p);
        p->SetNomProjet(nom);
        p->SetDossierParent(dossier);
        return p;
    };
    ASSERT_TRUE(dm.SaveXml(&session));
    TProjet* q = Projet(QStringLiteral("Q"), 1);
    Enregistre();
    ASSERT_EQ(DossiersDuFichier(), (QStringList{QStringLiteral("P#0"), QStringLiteral("Garde#1")}));
    ASSERT_EQ(ListeSurDisque(), QStringList{QStringLiteral("Q>1")});

    const QByteArray arbreSurDisque = ReadAll(Repertoires());
    ASSERT_TRUE(QFile::remove(Repertoires()));
    ASSERT_TRUE(QDir().mkdir(Repertoires()));
    // A folder the disk lacks, Q moved into it: the list on disk stays as it was.
    arbre.AddNode(racine, TagDossier, QStringLiteral("Nouveau"), 2);
    q->SetDossierParent(2);
    const QByteArray listeAvant = ReadAll(fichierSession);
    Enregistre();
    EXPECT_TRUE(ReadAll(fichierSession) == listeAvant) << ListeSurDisque().join(' ').toStdString();
    EXPECT_EQ(echecs, QStringList{QStringLiteral("tree")});
    // A project made there, Q renamed: both written, neither in the folder the disk lacks.
    Projet(QStringLiteral("R"), 2);
    q->SetNomProjet(QStringLiteral("Q2"));
    Enregistre();
    EXPECT_EQ(ListeSurDisque(), (QStringList{QStringLiteral("Q2>1"), QStringLiteral("R>0")}));
    // The same on the caller's thread (a browser operation, the final save).
    q->SetNomProjet(QStringLiteral("Q3"));
    ASSERT_TRUE(dm.SaveXml(&session));
    EXPECT_EQ(ListeSurDisque(), (QStringList{QStringLiteral("Q3>1"), QStringLiteral("R>0")}));
    EXPECT_EQ(q->DossierParent(), 2) << "the session keeps the move for the next write";

    // Read again by a new module, as the next start reads the two files: the places it read hold.
    {
        ASSERT_TRUE(QDir().rmdir(Repertoires()));
        WriteAll(Repertoires(), arbreSurDisque);
        TDataModuleQuilmo relu;
        relu.LoadXml();
        FolderTree arbreLu;
        relu.IterateNodes(relu.XMLRepertoire.FindRoot("directories"), nullptr, arbreLu);
        relu.MarqueArborescenceLue();
        ASSERT_TRUE(QFile::remove(Repertoires()));
        ASSERT_TRUE(QDir().mkdir(Repertoires()));
        arbreLu.AddNode(arbreLu.Item(0), TagDossier, QStringLiteral("Autre"), 3);
        TSession s;
        s.ReadXml(relu.XMLQuilmo.FindRoot("quilmo_2"));
        for (TProjet* p : s.ListeProjets())
            p->SetDossierParent(3);
        EXPECT_FALSE(relu.SaveRepertoiresToXml(arbreLu));
        ASSERT_TRUE(relu.SaveXml(&s));
        EXPECT_EQ(ListeSurDisque(), (QStringList{QStringLiteral("Q3>1"), QStringLiteral("R>0")}));
    }

    // The tree writable again: the next step writes both, the list with the folders of the tree.
    ASSERT_TRUE(QDir().rmdir(Repertoires()));
    echecs.clear();
    Enregistre();
    EXPECT_TRUE(echecs.isEmpty()) << echecs.join(' ').toStdString();
    EXPECT_EQ(DossiersDuFichier(),
              (QStringList{QStringLiteral("P#0"), QStringLiteral("Garde#1"), QStringLiteral("Nouveau#2")}));
    EXPECT_EQ(ListeSurDisque(), (QStringList{QStringLiteral("Q3>2"), QStringLiteral("R>2")}));
}

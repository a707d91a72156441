// The open project reaches its file while the user works, not only at the end of the run: a new
// project's file at once, a page left after a change, the state before a deletion from the tree;
// a page left without a change writes nothing. The file is read back from disk, the window open.
#include "GestesRoute.h"

#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "platform/XmlDocument.h"
#include "shell/TImageBouton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// The project as its file holds it now; nullptr when the file does not read.
std::unique_ptr<TProjet> Relu(const QString& fichier)
{
    DataModuleQuilmo->AttendEnregistrements();
    XmlDocument doc;
    if (!doc.LoadFromFile(fichier))
        return nullptr;
    auto p = std::make_unique<TProjet>(nullptr);
    p->ReadXml(doc.FindRoot("projetquilmo_2"), true);
    return p;
}

// Which file the name stands for: a save replaces the file by another one.
ino_t Inode(const QString& fichier)
{
    DataModuleQuilmo->AttendEnregistrements();
    struct stat st {};
    return ::stat(QFile::encodeName(fichier).constData(), &st) == 0 ? st.st_ino : 0;
}

// The tree's node of this kind and text clicked, and the page it leads to shown.
bool Clique(TfrmPrincipale& w, int tag, const QString& texte, int page)
{
    QTreeWidgetItem* n = NoeudDe(w.treeProjet(), tag, texte);
    EXPECT_NE(n, nullptr) << texte.toStdString();
    if (!n)
        return false;
    w.treeProjet()->setCurrentItem(n);
    return AttendQue([&] { return w.PageEnCours() == page; }, 5000);
}

TEST(RouteMain, TheOpenProjectIsOnDiskAfterEachPageLeftAndBeforeADeletion)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    Dans<TImageBouton>(w, "imgButton1")->click();
    ASSERT_EQ(w.PageEnCours(), 3);
    Dans<TImageBouton>(w, "imgFondDefautNew")->click();
    ASSERT_EQ(w.PageEnCours(), 2);
    TProjet* projet = ProjetCourant;
    ASSERT_NE(projet, nullptr);
    const QString fichier = f.Donnees(projet->GUID() + QStringLiteral(".xml"));
    EXPECT_TRUE(QFileInfo::exists(fichier)) << "a new project has its file from the start";

    // The room changed on page 7, reached and left through the tree.
    ASSERT_TRUE(Clique(w, tnDescriptionLocal, MessagesTraduits::lb_decriptiondulocal, 7));
    Tape(w, "edNomLocal", QStringLiteral("Salle B12"));
    Tape(w, "edNr", QStringLiteral("33"));
    ASSERT_TRUE(Clique(w, tnDescriptionProjet, MessagesTraduits::lb_decriptionduprojet, 2));
    auto relu = Relu(fichier);
    ASSERT_NE(relu, nullptr);
    TLocal* salle = LocalNomme(relu.get(), QStringLiteral("Salle B12"));
    ASSERT_NE(salle, nullptr) << "the room's new name is on disk";
    EXPECT_EQ(salle->NrdbA(), 33);

    // The same page change through the router.
    w.AfficheForm(7, false);
    Tape(w, "edNomLocal", QStringLiteral("Salle B13"));
    w.GoBack();
    relu = Relu(fichier);
    ASSERT_NE(relu, nullptr);
    EXPECT_NE(LocalNomme(relu.get(), QStringLiteral("Salle B13")), nullptr);

    // Pages visited without a change write nothing.
    const ino_t avant = Inode(fichier);
    ASSERT_NE(avant, 0u);
    w.AfficheForm(12, false);
    w.AfficheForm(7, false);
    w.GoBack();
    EXPECT_EQ(Inode(fichier), avant) << "the file was written again without a change";

    // A second building; then, on page 7 of the first room, a name typed and the second building
    // deleted from the tree: no page changes, yet the state before the deletion is on disk.
    Action(w, NoeudDe(w.treeProjet(), tnBatiment, projet->ListeBatiments()[0]->NomBatiment()),
           QStringLiteral("lbAjouterBatiment"));
    ASSERT_EQ(projet->ListeBatiments().Count(), 2);
    TBatiment* second = projet->ListeBatiments()[1];
    ASSERT_TRUE(Clique(w, tnDescriptionLocal, MessagesTraduits::lb_decriptiondulocal, 7));
    ASSERT_EQ(LocalCourant->Pere(), projet->ListeBatiments()[0]);
    Tape(w, "edNomLocal", QStringLiteral("Salle avant suppression"));
    Action(w, NoeudDe(w.treeProjet(), tnBatiment, second->NomBatiment()), QStringLiteral("lbSupprimerBatiment"));
    w.btSupprimerOui()->click();
    ASSERT_EQ(projet->ListeBatiments().Count(), 1);
    EXPECT_EQ(w.PageEnCours(), 7);
    relu = Relu(fichier);
    ASSERT_NE(relu, nullptr);
    EXPECT_NE(LocalNomme(relu.get(), QStringLiteral("Salle avant suppression")), nullptr);

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

} // namespace

// The open project reaches its file while the user works, not only at the end of the run: a new
// project's file at once, a page left after a change, the state before a deletion and after it;
// a page left without a change writes nothing. The project list and the settings go with a page
// left. The files are read back from disk, the window open, as a restart after a crash reads them.
#include "GestesRoute.h"

#include "common/Construit.h"
#include "editing/ElementsEdition.h"
#include "editing/TfrmOuvrir.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/test_SessionEnv.h"
#include "platform/XmlDocument.h"
#include "shell/TImageBouton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <map>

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
    // deleted from the tree: no page changes, yet the state before the deletion is on disk, and
    // the deletion itself once "Oui" has done its work (a crash then must not bring it back).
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
    EXPECT_EQ(relu->ListeBatiments().Count(), 1) << "the deleted building is back in the file";

    // Terminals deleted on page 8, where no page change follows "Oui": one from the tree's menu,
    // one by the page's own action, which shares the panel.
    TLocal* piece = LocalCourant;
    const int grille = 3; // a wall grille of the demo catalogue: the tree shows it
    for (int i = 0; i < 3; ++i)
        Construit::Unite(*piece, grille);
    w.AfficheProjetDansTree(projet);
    ASSERT_TRUE(Clique(w, tnTerminaux, MessagesTraduits::lb_terminaux, 8));
    QWidget& p8 = *w.Page(8)->lyParent();
    struct Cas
    {
        const char* comment;
        bool parLArbre;
    };
    for (const Cas c : {Cas{"from the tree", true}, Cas{"by the page's action", false}}) {
        const int avant = piece->ListeUnites().Count();
        TUnite* u = piece->ListeUnites()[0];
        if (c.parLArbre) {
            QTreeWidgetItem* noeud = nullptr;
            for (QTreeWidgetItemIterator it(w.treeProjet()); *it && !noeud; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() == tnTerminal)
                    noeud = *it;
            ASSERT_NE(noeud, nullptr);
            Action(w, noeud, QStringLiteral("lbSupprimerTerminal"));
        } else {
            UniteCourante = u;
            NumUniteSelectionnee = u->NumUnite();
            w.Page(8)->DrawScene2D();
            Dans<TImageBouton>(p8, "imgActionUnite01")->click();
        }
        ASSERT_TRUE(w.lySupprimer()->isVisible()) << c.comment;
        w.btSupprimerOui()->click();
        ASSERT_EQ(piece->ListeUnites().Count(), avant - 1) << c.comment;
        EXPECT_EQ(w.PageEnCours(), 8) << c.comment;
        relu = Relu(fichier);
        ASSERT_NE(relu, nullptr);
        TLocal* lue = LocalNomme(relu.get(), QStringLiteral("Salle avant suppression"));
        ASSERT_NE(lue, nullptr);
        EXPECT_EQ(lue->ListeUnites().Count(), avant - 1) << c.comment << ": the deleted terminal is back";
    }

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

// "session.xml" as the next start reads it; the session stays empty when the file does not read.
std::unique_ptr<TSession> SessionRelue(const QString& fichier)
{
    if (DataModuleQuilmo)
        DataModuleQuilmo->AttendEnregistrements();
    auto s = std::make_unique<TSession>();
    XmlDocument doc;
    if (doc.LoadFromFile(fichier))
        s->ReadXml(doc.FindRoot("quilmo_2"));
    return s;
}

const TProjet* ResumeDe(const TSession& s, const QString& guid)
{
    for (const TProjet* p : s.ListeProjets())
        if (p->GUID() == guid)
            return p;
    return nullptr;
}

TEST(RouteMain, TheProjectListAndTheSettingsAreOnDiskAfterAPageLeft)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    const QString session = f.Donnees("session.xml");
    // Before the first run's country is chosen no page change writes the file whose absence asks
    // for it at the next start.
    w.AfficheForm(6, false);
    w.GoBack();
    DataModuleQuilmo->AttendEnregistrements();
    EXPECT_FALSE(QFileInfo::exists(session));
    ChoisitLaFrance(w);
    ASSERT_TRUE(QFileInfo::exists(session));

    Dans<TImageBouton>(w, "imgButton1")->click();
    Dans<TImageBouton>(w, "imgFondDefautNew")->click();
    ASSERT_EQ(w.PageEnCours(), 2);
    TProjet* projet = ProjetCourant;
    ASSERT_NE(projet, nullptr);
    Tape(w, "edNomProjet", QStringLiteral("Projet garde"));
    ASSERT_EQ(projet->NomProjet(), QStringLiteral("Projet garde"));
    ASSERT_TRUE(Clique(w, tnDescriptionLocal, MessagesTraduits::lb_decriptiondulocal, 7));
    auto relue = SessionRelue(session);
    const TProjet* resume = ResumeDe(*relue, projet->GUID());
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->NomProjet(), QStringLiteral("Projet garde")) << "the browser would show the old name";
    EXPECT_EQ(CompareDatesProjet(resume->DateModification(), projet->DateModification()), 0);

    // The settings page's units, taken at once, reach the file with the next page change.
    Dans<TImageBouton>(w, "imgParams")->click();
    ASSERT_EQ(w.PageEnCours(), 6);
    auto* cbDebit = Dans<QComboBox>(w, "cbDebit");
    cbDebit->setCurrentIndex(cbDebit->findText(QStringLiteral("CFM")));
    auto* cbLong = Dans<QComboBox>(w, "cbLong");
    cbLong->setCurrentIndex(cbLong->findText(QStringLiteral("ft")));
    ASSERT_EQ(SessionCourante->UniteDebit(), 4);
    Dans<TImageBouton>(*w.Page(6)->lyParent(), "imgValider")->click();
    ASSERT_EQ(w.PageEnCours(), 7);
    relue = SessionRelue(session);
    EXPECT_EQ(relue->UniteDebit(), 4);
    EXPECT_EQ(relue->UniteLongueur(), 2);
    EXPECT_NE(ResumeDe(*relue, projet->GUID()), nullptr);

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

// A tree's shape: its folders depth first, each as its path from the top ("name#number" of each
// folder on it), so that a folder under another parent reads differently.
QStringList FormeDe(const FolderTree& arbre)
{
    QStringList forme;
    for (FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n)) {
        if (!n->IsFolder())
            continue;
        QStringList chemin;
        for (const FolderNode* x = n; x->Parent(); x = x->Parent())
            chemin.prepend(x->Text + QLatin1Char('#') + QString::number(x->DataInteger));
        forme << chemin.join(QLatin1Char('/'));
    }
    return forme;
}

// The same shape as the browser's tree shows it: its rows' texts, each with its folder's number.
QStringList FormeMontree(TfrmPrincipale& w)
{
    QStringList forme;
    auto* vue = Dans<QTreeView>(w, "treeProjets");
    if (!vue)
        return forme;
    const QAbstractItemModel* m = vue->model();
    // Depth first, each folder's row with the rows of the folders above it.
    std::function<void(const QModelIndex&, const QString&)> parcourt = [&](const QModelIndex& parent,
                                                                          const QString& chemin) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            const auto* n = reinterpret_cast<const FolderNode*>(i.data(Qt::UserRole).value<quintptr>());
            if (!n || !n->IsFolder())
                continue;
            const QString ici = (chemin.isEmpty() ? QString() : chemin + QLatin1Char('/')) + i.data().toString() +
                                QLatin1Char('#') + QString::number(n->DataInteger);
            forme << ici;
            parcourt(i, ici);
        }
    };
    parcourt(QModelIndex(), QString());
    return forme;
}

// What the next start reads after a crash: the folders of "directories.xml" (their paths, depth
// first) and, for each project of "session.xml", the name of the folder that the tree file gives its
// number ("?" when the tree has no such folder: the two files disagree).
struct SurDisque
{
    QStringList dossiers;
    std::map<QString, QString> projets;
};

// `fichierArbre`: the tree file's bytes when its name is taken by something else for a while.
SurDisque Relis(const FenetreDemarree& f, const QByteArray& fichierArbre = {})
{
    if (DataModuleQuilmo)
        DataModuleQuilmo->AttendEnregistrements();
    SurDisque d;
    XmlDocument doc;
    FolderTree arbre;
    if (fichierArbre.isEmpty() ? doc.LoadFromFile(f.Donnees("directories.xml")) : doc.LoadFromData(fichierArbre)) {
        TDataModuleQuilmo lecteur;
        lecteur.IterateNodes(doc.FindRoot("directories"), nullptr, arbre);
    }
    d.dossiers = FormeDe(arbre);
    const std::unique_ptr<TSession> session = SessionRelue(f.Donnees("session.xml"));
    for (const TProjet* p : session->ListeProjets()) {
        const FolderNode* n = arbre.FindDossier(p->DossierParent());
        d.projets[p->NomProjet()] = n ? n->Text : QStringLiteral("?");
    }
    return d;
}

// The browser's folder named so, selected as a click in its tree does.
FolderNode* Selectionne(TfrmOuvrir& b, const QString& nom)
{
    for (FolderNode* n = b.Navigateur().Arbre().Next(nullptr); n; n = b.Navigateur().Arbre().Next(n))
        if (n->Text == nom) {
            b.SelectionneNoeud(n);
            return n;
        }
    ADD_FAILURE() << nom.toStdString();
    return nullptr;
}

// The browser's panel holding the child of this name (unique to it): the panels are shown, and so
// held, by the window's modal layer; the main window has panels of the same control names.
QWidget& Panneau(QWidget& w, const char* enfant)
{
    QWidget* x = Dans<QWidget>(w, enfant);
    return x ? *x->parentWidget() : w;
}

void CreeDossier(TfrmPrincipale& w, TfrmOuvrir& b, const QString& nom)
{
    b.AfficheMenuDossiers();
    QTest::mouseClick(Dans<TTexteCliquable>(w, "lbCreer"), Qt::LeftButton);
    Tape(w, "edNomDossier", nom);
    Dans<QPushButton>(Panneau(w, "lbImbriquer"), "btValider")->click();
}

// The selected node moved by a click on the destination's row of the folder menu.
void Deplace(TfrmPrincipale& w, TfrmOuvrir& b, const QString& destination)
{
    b.AfficheMenuDossiers();
    for (TTexteCliquable* rang : Dans<QWidget>(w, "lyListeDossiers")->findChildren<TTexteCliquable*>())
        if (rang->text() == destination) {
            QTest::mouseClick(rang, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << destination.toStdString();
}

// The user's sequence that brought a deleted folder back after a crash: "Ancien" saved, deleted,
// "Nouveau" created in its freed number, a project moved into it, a page left. After each step the
// two files on disk hold the step and agree, as the next start would read them after a kill, and the
// folders on disk have the shape of the tree the page shows.
TEST(RouteMain, FolderWorkIsOnDiskAfterEachStepAndTheTwoFilesAgree)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    // Before the first run's country is chosen, no page change writes the tree either.
    w.AfficheForm(6, false);
    w.GoBack();
    DataModuleQuilmo->AttendEnregistrements();
    EXPECT_FALSE(QFileInfo::exists(f.Donnees("directories.xml")));
    ChoisitLaFrance(w);
    Dans<TImageBouton>(w, "imgButton1")->click();
    ASSERT_EQ(w.PageEnCours(), 3);
    auto* b = dynamic_cast<TfrmOuvrir*>(w.Page(3));
    ASSERT_NE(b, nullptr);
    const QString racine = MessagesTraduits::lb_projetsencours;
    const QString r = racine + QStringLiteral("#0");
    Dans<TImageBouton>(w, "imgFondDefautNew")->click();
    ASSERT_EQ(w.PageEnCours(), 2);
    Tape(w, "edNomProjet", QStringLiteral("Projet Q"));
    w.AfficheForm(3, false);

    struct Attendu
    {
        QStringList dossiers;
        std::map<QString, QString> projets;
    };
    auto Verifie = [&](const char* etape, const Attendu& a) {
        const SurDisque d = Relis(f);
        EXPECT_EQ(d.dossiers, a.dossiers) << etape;
        EXPECT_EQ(d.dossiers, FormeMontree(w)) << etape << ": the tree on disk is not the one the page shows";
        EXPECT_EQ(d.projets, a.projets) << etape;
    };

    Selectionne(*b, racine);
    CreeDossier(w, *b, QStringLiteral("Ancien"));
    Verifie("created", {{r, r + "/Ancien#1"}, {{"Projet Q", racine}}});

    // The project moved into it: its folder number and the folder on disk together.
    ASSERT_NE(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet Q")), nullptr);
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet Q")));
    Deplace(w, *b, QStringLiteral("Ancien"));
    Verifie("project moved", {{r, r + "/Ancien#1"}, {{"Projet Q", "Ancien"}}});

    // Deleted with its project (the file stays; the list forgets it).
    Selectionne(*b, QStringLiteral("Ancien"));
    b->AfficheSupprimerDossier();
    Dans<QPushButton>(Panneau(w, "lbSousTexteSupprimer"), "btSupprimerOui")->click();
    Verifie("deleted", {{r}, {}});

    // A second project, then "Nouveau" in the freed number 1, the project moved into it, renamed.
    Selectionne(*b, racine);
    Dans<TImageBouton>(w, "imgFondDefautNew")->click();
    ASSERT_EQ(w.PageEnCours(), 2);
    Tape(w, "edNomProjet", QStringLiteral("Projet R"));
    w.AfficheForm(3, false);
    Selectionne(*b, racine);
    CreeDossier(w, *b, QStringLiteral("Nouveau"));
    Verifie("created again", {{r, r + "/Nouveau#1"}, {{"Projet R", racine}}});
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet R")));
    Deplace(w, *b, QStringLiteral("Nouveau"));
    Verifie("moved into the new folder", {{r, r + "/Nouveau#1"}, {{"Projet R", "Nouveau"}}});
    Selectionne(*b, QStringLiteral("Nouveau"));
    b->AfficheRenommerDossier();
    Tape(Panneau(w, "lbNouveauNom"), "edNouveauNom", QStringLiteral("Renomme"));
    Dans<QPushButton>(Panneau(w, "lbNouveauNom"), "btRenommerValider")->click();
    Verifie("renamed", {{r, r + "/Renomme#1"}, {{"Projet R", "Renomme"}}});

    // A sub-folder moved to the top level keeps its number and its projects.
    Selectionne(*b, QStringLiteral("Renomme"));
    CreeDossier(w, *b, QStringLiteral("Sous"));
    Verifie("sub-folder", {{r, r + "/Renomme#1", r + "/Renomme#1/Sous#2"}, {{"Projet R", "Renomme"}}});
    Selectionne(*b, QStringLiteral("Sous"));
    Deplace(w, *b, MessagesTraduits::lb_racine);
    Verifie("folder moved", {{r, r + "/Renomme#1", "Sous#2"}, {{"Projet R", "Renomme"}}});

    // A page left and a duplicate from the browser: still the same folders, the copy in its folder.
    w.AfficheForm(6, false);
    w.GoBack();
    Verifie("page left", {{r, r + "/Renomme#1", "Sous#2"}, {{"Projet R", "Renomme"}}});
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet R")));
    b->DupliqueProjet();
    const SurDisque d = Relis(f);
    EXPECT_EQ(d.dossiers, (QStringList{r, r + "/Renomme#1", "Sous#2"}));
    EXPECT_EQ(d.dossiers, FormeMontree(w));
    ASSERT_EQ(d.projets.size(), 2u);
    for (const auto& [nom, dossier] : d.projets)
        EXPECT_EQ(dossier, QStringLiteral("Renomme")) << nom.toStdString();

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

// A tree that cannot be written (a folder took its file's name, as a full disk refuses it): the
// folder steps warn and leave the project list on disk as it was, so the next start finds no
// project in a folder the tree lacks; once the tree writes again the next step writes both.
TEST(RouteMain, AFolderStepWhoseTreeFailsLeavesTheListOnDiskAsItWas)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    Dans<TImageBouton>(w, "imgButton1")->click();
    ASSERT_EQ(w.PageEnCours(), 3);
    auto* b = dynamic_cast<TfrmOuvrir*>(w.Page(3));
    ASSERT_NE(b, nullptr);
    const QString racine = MessagesTraduits::lb_projetsencours;
    Dans<TImageBouton>(w, "imgFondDefautNew")->click();
    ASSERT_EQ(w.PageEnCours(), 2);
    Tape(w, "edNomProjet", QStringLiteral("Projet Q"));
    w.AfficheForm(3, false);
    ASSERT_EQ(Relis(f).dossiers, QStringList{racine + "#0"});

    const QString arbre = f.Donnees("directories.xml");
    ASSERT_TRUE(QFile::remove(arbre));
    ASSERT_TRUE(QDir().mkdir(arbre));
    auto ListeSurDisque = [&] {
        DataModuleQuilmo->AttendEnregistrements();
        QFile l(f.Donnees("session.xml"));
        return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
    };
    const QByteArray liste = ListeSurDisque();
    auto Avertissements = [&] {
        int n = 0;
        for (const TDemandeMessage& d : f.Dlg.Demandes())
            n += d.texte == MessagesTraduits::lb_arborescencenonenregistree && d.details.contains(arbre) ? 1 : 0;
        return n;
    };
    f.Dlg.Efface();
    Selectionne(*b, racine);
    CreeDossier(w, *b, QStringLiteral("Bloque"));
    EXPECT_TRUE(AttendQue([&] { return Avertissements() == 1; }, 5000)) << "the user is not told";
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet Q")));
    Deplace(w, *b, QStringLiteral("Bloque"));
    EXPECT_TRUE(AttendQue([&] { return Avertissements() == 2; }, 5000));
    EXPECT_TRUE(ListeSurDisque() == liste) << "the list names a folder the tree on disk lacks";
    EXPECT_EQ(ProjetNomme("Projet Q")->DossierParent(), 1) << "the move itself is kept in the run";

    // The tree writable again: the next folder step writes the tree, and the list with the move.
    ASSERT_TRUE(QDir().rmdir(arbre));
    Selectionne(*b, QStringLiteral("Bloque"));
    CreeDossier(w, *b, QStringLiteral("Sous"));
    const SurDisque d = Relis(f);
    EXPECT_EQ(d.dossiers, (QStringList{racine + "#0", racine + "#0/Bloque#1", racine + "#0/Bloque#1/Sous#2"}));
    EXPECT_EQ(d.projets, (std::map<QString, QString>{{"Projet Q", "Bloque"}}));
    EXPECT_EQ(Avertissements(), 2);

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}


// A file of the data folder: "<dossierparent>" 0, the name and the identifier given.
QByteArray FichierProjetNomme(const QString& nom, const QString& guid)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n  <nomprojet>" + nom.toUtf8() +
           "</nomprojet>\n  <dossierparent>0</dossierparent>\n  <guid>" + guid.toLatin1() +
           "</guid>\n  <batiments/>\n</projetquilmo_2>\n";
}

// Written before the first start too, when the data folder is not made yet.
void EcritFichier(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    WriteAll(chemin, octets);
}

// A project file whose identifier inside is not the one it is listed and named by (a copy kept by
// hand, a file from another data folder or edited, the same identifier in the other case): opened
// from its card, changed and saved at the close, it is written under the name it was found by, with
// that identifier inside; the file the inner identifier names is never written, and the list holds
// one summary each.
TEST(RouteMain, AProjectFileHoldingAnotherIdentifierIsSavedUnderItsOwnName)
{
    const QString a = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
    const QString b = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
    struct Cas
    {
        const char* quoi;
        QString liste;     // the summary's identifier, the file's name
        QString dedans;    // the identifier inside the file
        bool autreProjet;  // "<dedans>.xml" is another listed project's file
    };
    const Cas cas[] = {
        {"another project's identifier", a, b, true},
        {"its own in upper case, the file in lower case", a.toLower(), a, false},
        {"its own in lower case, the file in upper case", a, a.toLower(), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        FenetreDemarree f;
        EcritFichier(f.Donnees("directories.xml"),
                     "<directories><dir_spe nom=\"Projets en cours\" index=\"0\"/></directories>");
        QByteArray resumes;
        auto Resume = [&](const QString& nom, const QString& guid) {
            resumes += "<projet><nomprojet>" + nom.toUtf8() + "</nomprojet><dossierparent>0</dossierparent><guid>" +
                       guid.toLatin1() + "</guid></projet>";
        };
        Resume(QStringLiteral("Projet A"), c.liste);
        EcritFichier(f.Donnees(c.liste + ".xml"), FichierProjetNomme(QStringLiteral("Projet A"), c.dedans));
        const QByteArray autre = FichierProjetNomme(QStringLiteral("Projet B"), c.dedans);
        if (c.autreProjet) {
            Resume(QStringLiteral("Projet B"), c.dedans);
            EcritFichier(f.Donnees(c.dedans + ".xml"), autre);
        }
        EcritFichier(f.Donnees("session.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2><version>5</version><pays>1</pays>"
                     "<langue>1</langue><projets>" + resumes + "</projets></quilmo_2>\n");
        ASSERT_TRUE(f.Demarre());
        TfrmPrincipale& w = *f.W;
        ASSERT_NE(RouvreProjet(w, QStringLiteral("Projet A")), nullptr);
        ASSERT_EQ(w.PageEnCours(), 2);
        Tape(w, "edNomProjet", QStringLiteral("Projet A change"));
        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
        f.Ferme();

        if (c.autreProjet)
            EXPECT_TRUE(ReadAll(f.Donnees(c.dedans + ".xml")) == autre) << "another project's file was written over";
        else
            EXPECT_FALSE(QFileInfo::exists(f.Donnees(c.dedans + ".xml"))) << "a second file beside the first";
        XmlDocument fichier;
        ASSERT_TRUE(fichier.LoadFromFile(f.Donnees(c.liste + ".xml")));
        const pugi::xml_node racine = fichier.FindRoot("projetquilmo_2");
        EXPECT_EQ(XmlChildText(racine, "nomprojet"), QStringLiteral("Projet A change"));
        EXPECT_EQ(XmlChildText(racine, "guid"), c.liste) << "the identifier inside is set right at the save";
        XmlDocument liste;
        ASSERT_TRUE(liste.LoadFromFile(f.Donnees("session.xml")));
        QStringList guids;
        for (pugi::xml_node n : XmlChild(liste.FindRoot("quilmo_2"), "projets").children())
            guids << XmlChildText(n, "guid") + QLatin1Char('|') + XmlChildText(n, "nomprojet");
        QStringList attendu{c.liste + QStringLiteral("|Projet A change")};
        if (c.autreProjet)
            attendu << c.dedans + QStringLiteral("|Projet B");
        guids.sort();
        attendu.sort();
        EXPECT_EQ(guids, attendu);
    }
}


// The tree unwritable from some point on (its name taken, as a full disk refuses it), and the
// program closed with "Yes": the save says a part failed, and the next start finds every project in
// the folder the disk had for it, none lost. The project list on disk never names a folder the tree
// on disk lacks, whichever write made it: a project moved into a folder made meanwhile stays in the
// folder the disk had, a project made there goes to the first folder; and it holds the names the
// projects have, one typed on the project page too, which the browser's card shows after a crash.
TEST(RouteMain, AClosingWhoseTreeFailsKeepsEveryProjectInTheFolderTheDiskHas)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale* w = f.W.get();
    ChoisitLaFrance(*w);
    Dans<TImageBouton>(*w, "imgButton1")->click();
    ASSERT_EQ(w->PageEnCours(), 3);
    auto* b = dynamic_cast<TfrmOuvrir*>(w->Page(3));
    ASSERT_NE(b, nullptr);
    const QString racine = MessagesTraduits::lb_projetsencours;
    auto NouveauProjet = [&](const QString& dossier, const QString& nom) {
        Selectionne(*b, dossier);
        Dans<TImageBouton>(*w, "imgFondDefautNew")->click();
        ASSERT_EQ(w->PageEnCours(), 2);
        Tape(*w, "edNomProjet", nom);
        w->AfficheForm(3, false);
    };
    NouveauProjet(racine, QStringLiteral("Projet Q"));
    NouveauProjet(racine, QStringLiteral("Projet P"));
    Selectionne(*b, racine);
    CreeDossier(*w, *b, QStringLiteral("Garde"));
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet P")));
    Deplace(*w, *b, QStringLiteral("Garde"));
    ASSERT_EQ(Relis(f).projets, (std::map<QString, QString>{{"Projet Q", racine}, {"Projet P", "Garde"}}));

    const QString arbre = f.Donnees("directories.xml");
    const QByteArray arbreSurDisque = ReadAll(arbre);
    ASSERT_TRUE(QFile::remove(arbre));
    ASSERT_TRUE(QDir().mkdir(arbre));
    Selectionne(*b, QStringLiteral("Garde"));
    CreeDossier(*w, *b, QStringLiteral("Bloque"));
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet P")));
    Deplace(*w, *b, QStringLiteral("Bloque"));
    NouveauProjet(QStringLiteral("Bloque"), QStringLiteral("Projet N"));
    Selectionne(*b, racine);
    ASSERT_TRUE(OuvreCarte(*w, ProjetNomme("Projet Q")));
    ASSERT_EQ(w->PageEnCours(), 2);
    Tape(*w, "edNomProjet", QStringLiteral("Projet Q2"));
    w->AfficheForm(3, false);
    const std::map<QString, QString> attendu{{"Projet Q2", racine}, {"Projet P", "Garde"}, {"Projet N", racine}};
    EXPECT_EQ(Relis(f, arbreSurDisque).projets, attendu) << "as a start after a crash reads them";
    EXPECT_EQ(ProjetNomme("Projet P")->DossierParent(), 2) << "the move itself is kept in the run (Bloque#2)";

    f.Dlg.Efface();
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w->close());
    f.Ferme();
    bool dit = false;
    for (const TDemandeMessage& d : f.Dlg.Demandes())
        dit = dit || (d.texte == MessagesTraduits::lb_enregistrementincomplet &&
                      d.details.contains(MessagesTraduits::lb_arborescencenonenregistree));
    EXPECT_TRUE(dit) << "the failed part of the save is not told";
    EXPECT_EQ(Relis(f, arbreSurDisque).projets, attendu) << "as the close left them";

    // Started again on the tree the disk had.
    ASSERT_TRUE(QDir().rmdir(arbre));
    EcritFichier(arbre, arbreSurDisque);
    f.Dlg.Efface();
    ASSERT_TRUE(f.Demarre());
    w = f.W.get();
    for (const TDemandeMessage& d : f.Dlg.Demandes())
        ADD_FAILURE() << "asked at the second start: " << d.texte.toStdString();
    std::map<QString, QString> places;
    const FolderTree& tree = w->ArbreDossiers();
    for (FolderNode* n = tree.Next(nullptr); n; n = tree.Next(n))
        if (n->Tag == TagProjet && n->DataObject) {
            places[n->DataObject->NomProjet()] = n->Parent()->Text;
            EXPECT_FALSE(TNavigateurProjets::FichierManquant(n->DataObject)) << n->DataObject->NomProjet().toStdString();
        }
    EXPECT_EQ(places, attendu);
    EXPECT_EQ(SessionCourante->ListeProjets().Count(), 3);
    // The renamed project's card, before it is opened.
    w->AfficheForm(3, false);
    b = dynamic_cast<TfrmOuvrir*>(w->Page(3));
    ASSERT_NE(b, nullptr);
    Selectionne(*b, racine);
    auto* nom = Dans<QLabel>(*w, "lbNomProjet" + Num(ProjetNomme("Projet Q2")->NumProjet()));
    ASSERT_NE(nom, nullptr);
    EXPECT_EQ(nom->text(), QStringLiteral("Projet Q2"));

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w->close());
}

// The tree unwritable while a folder is made and a project moved into it, writable again at the
// close: the close writes the settings, then the tree, then the list again, so that the next start
// finds the project in its new folder, not where the list had to keep it while the tree failed.
TEST(RouteMain, AClosingWhoseTreeWritesAgainKeepsTheMovesMadeMeanwhile)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    ChoisitLaFrance(*f.W);
    Dans<TImageBouton>(*f.W, "imgButton1")->click();
    auto* b = dynamic_cast<TfrmOuvrir*>(f.W->Page(3));
    ASSERT_NE(b, nullptr);
    const QString racine = MessagesTraduits::lb_projetsencours;
    Dans<TImageBouton>(*f.W, "imgFondDefautNew")->click();
    ASSERT_EQ(f.W->PageEnCours(), 2);
    Tape(*f.W, "edNomProjet", QStringLiteral("Projet Q"));
    f.W->AfficheForm(3, false);
    ASSERT_EQ(Relis(f).projets, (std::map<QString, QString>{{"Projet Q", racine}}));
    const QString arbre = f.Donnees("directories.xml");
    ASSERT_TRUE(QFile::remove(arbre));
    ASSERT_TRUE(QDir().mkdir(arbre));
    Selectionne(*b, racine);
    CreeDossier(*f.W, *b, QStringLiteral("Bloque"));
    b->SelectionneNoeud(b->Navigateur().NoeudDuProjet(ProjetNomme("Projet Q")));
    Deplace(*f.W, *b, QStringLiteral("Bloque"));
    DataModuleQuilmo->AttendEnregistrements();
    ASSERT_TRUE(QDir().rmdir(arbre));

    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(f.W->close());
    f.Ferme();
    const SurDisque d = Relis(f);
    EXPECT_EQ(d.dossiers, (QStringList{racine + "#0", racine + "#0/Bloque#1"}));
    EXPECT_EQ(d.projets, (std::map<QString, QString>{{"Projet Q", "Bloque"}}));
}
} // namespace

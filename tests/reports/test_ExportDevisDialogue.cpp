// The quote button's export around the writer: the save dialog as the user sees it (proposed name,
// shared folder), what is told after the write, and that a cancel or a failed write changes nothing.
#include "RapportFixture.h"
#include "common/Construit.h"
#include "common/RouteurEssai.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TStructureAccessoire.h"
#include "model/TUnite.h"
#include "reports/ExportDevisDialogue.h"
#include "shell/Dialogues.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The dialog opens in the run's shared folder; the folder of the chosen file is remembered.
struct RouteurDossier : RouteurEssai
{
    QString dossier;
    QStringList retenus;
    void SetInitialDirToDialog(QFileDialog* d) override { d->setDirectory(dossier); }
    void SetDossierDialogues(const QString& d) override { retenus << d; }
};

// The initialisers run in the order of the declarations: env is built before it makes projet, and
// both old pointers are read before the constructor body replaces the globals they keep.
struct Banc
{
    RapportEnv env{1};
    std::unique_ptr<TProjet> projet = env.ProjetDemo();
    TProjet* oldProjet = ProjetCourant;
    IRouteur* oldRouteur = RouteurCourant;
    RouteurDossier routeur;
    QTemporaryDir dir;
    DialoguesEnregistres dlg{mbOK};
    int questions = 0;
    // What the dialog showed: its folder and the file it proposed.
    QString dossierVu, fichierPropose;

    // The click takes no argument, so the constructor puts the project and the router in the
    // globals. The label gets a fixed text that a test can compare with whatever the language.
    Banc()
    {
        routeur.dossier = dir.path();
        RouteurCourant = &routeur;
        ProjetCourant = projet.get();
        MessagesTraduits::lb_devisarticlesabsents = QStringLiteral("articles absents");
    }
    // The body runs before the members are destroyed, so the globals leave projet and routeur
    // while these still exist. The dialog hook goes too, because it holds a pointer to this bench.
    ~Banc()
    {
        RemplaceChoixFichierDevis(nullptr);
        ProjetCourant = oldProjet;
        RouteurCourant = oldRouteur;
    }
    // The user answers `reponse` (relative to the shared folder; "" cancels).
    void Repond(const QString& reponse)
    {
        // The hook stands in for the user: it gets the dialog already set up, notes what it shows
        // and returns the chosen path. The answer is captured by value because the hook runs
        // later, at the click, when the argument of Repond may be gone.
        RemplaceChoixFichierDevis([this, reponse](QFileDialog& d) {
            ++questions;
            EXPECT_EQ(d.objectName(), "SaveVelmora");
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(d.defaultSuffix(), "xml");
            EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
            dossierVu = d.directory().absolutePath();
            // value(0) gives an empty string when nothing is selected, where at(0) would stop the
            // run.
            fichierPropose = d.selectedFiles().value(0);
            return reponse.isEmpty() ? QString() : QDir(dir.path()).filePath(reponse);
        });
    }
    // A file that cannot be opened reads as empty, so an empty result means either no file or a
    // file without bytes.
    QByteArray Lit(const QString& nom) const
    {
        QFile f(QDir(dir.path()).filePath(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(ExportDevisDialogue, TheDialogProposesTheProjectsNameInTheSharedFolderNeverAPath)
{
    // Each slash becomes an underscore and the dots beside it stay: "Lot 3/4 ../x" has two slashes
    // and gives "Lot 3_4 .._x", then ".xml". A name of dots alone gives no proposal.
    const struct
    {
        QString nom;
        QString propose; // "" for no name proposed
    } cas[] = {
        {"Tour B", "Tour B.xml"},
        {"Lot 3/4 ../x", "Lot 3_4 .._x.xml"},
        {"/etc/passwd", "_etc_passwd.xml"},
        {"...", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        // A new bench for each name starts with no question, no remembered folder and an empty
        // directory, so the counts below belong to one click.
        Banc b;
        b.projet->SetNomProjet(c.nom);
        b.Repond("devis.xml");
        imgQuoteClick();
        ASSERT_EQ(b.questions, 1);
        EXPECT_EQ(b.dossierVu, QDir(b.dir.path()).absolutePath());
        if (c.propose.isEmpty()) {
            // Without a proposed name the dialog may report no selection or its own folder; both
            // are accepted, a file is not.
            EXPECT_TRUE(b.fichierPropose.isEmpty() || QFileInfo(b.fichierPropose).isDir()) << b.fichierPropose.toStdString();
        } else {
            EXPECT_EQ(QFileInfo(b.fichierPropose).fileName(), c.propose);
            EXPECT_EQ(QFileInfo(b.fichierPropose).absolutePath(), b.dossierVu) << "a name, not a path";
        }
        // Written whole, in Latin-1, and the folder kept for the next dialogs.
        const QByteArray xml = b.Lit("devis.xml");
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << xml.left(60).toStdString();
        EXPECT_TRUE(xml.contains("<TListeArticles>"));
        // The folder is remembered once, without the file's name.
        EXPECT_EQ(b.routeur.retenus, QStringList{QDir(b.dir.path()).absolutePath()});
        EXPECT_TRUE(b.dlg.Demandes().isEmpty()) << "every article of the demo catalogue is known";
    }
}

TEST(ExportDevisDialogue, CancelOrNothingToQuoteWritesNothingAndAsksOrTellsNothingMore)
{
    {
        SCOPED_TRACE("cancelled");
        Banc b;
        b.Repond(QString());
        imgQuoteClick();
        EXPECT_EQ(b.questions, 1);
        // The answer was empty, so no file may appear, and no folder is remembered either: both
        // depend on a chosen path.
        EXPECT_TRUE(QDir(b.dir.path()).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(b.routeur.retenus.isEmpty());
        EXPECT_TRUE(b.dlg.Demandes().isEmpty());
    }
    {
        SCOPED_TRACE("no terminal");
        Banc b;
        // This project has a room and no terminal. It is destroyed before the bench, and by then
        // the global has moved off it.
        TProjet vide;
        Construit::LocalSeul(vide);
        ProjetCourant = &vide;
        b.Repond("devis.xml");
        imgQuoteClick();
        // Zero questions means that the click ends before the dialog opens, not that the user
        // refused it.
        EXPECT_EQ(b.questions, 0);
        ProjetCourant = nullptr;
        imgQuoteClick();
        EXPECT_EQ(b.questions, 0);
        EXPECT_TRUE(QDir(b.dir.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(ExportDevisDialogue, TerminalsAndAccessoriesWithoutArticleAreListedToTheUser)
{
    Banc b;
    TLocal* local = b.projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);
    TUnite* inconnu = Construit::Unite(*local, 987654);
    // Only the accessory added to this unit should bring a line for it. With the line of the
    // unknown unit that makes the two lines counted below.
    TUnite* connu = local->ListeUnites().Items(0);
    auto* acc = new TStructureAccessoire;
    acc->IdFam = QStringLiteral("876543");
    acc->Checked = true;
    connu->ListeAccessoires().Add(acc);
    b.Repond("devis.xml");
    imgQuoteClick();
    EXPECT_FALSE(b.Lit("devis.xml").isEmpty()) << "the file is written all the same";
    // Both absences are told in a single warning, one per line of its details, instead of one
    // message each.
    ASSERT_EQ(b.dlg.Demandes().size(), 1);
    const TDemandeMessage& m = b.dlg.Demandes().at(0);
    EXPECT_EQ(m.type, TTypeMessage::Avertissement);
    EXPECT_EQ(m.texte, "articles absents");
    const QStringList lignes = m.details.split('\n');
    ASSERT_EQ(lignes.size(), 2) << m.details.toStdString();
    // Both lines start with the same building and room, followed by the unit's number and the
    // family's label. The accessory's line bears the number of the unit that carries it and ends
    // with the accessory label in brackets. The order of the two lines is left open.
    const QString debut = b.projet->ListeBatiments().Items(0)->NomBatiment() + " › " + local->NomLocal() + " › ";
    EXPECT_TRUE(lignes.contains(debut + QString::number(inconnu->NumUnite()) + " : " + GetLibelleFamille(987654)))
        << m.details.toStdString();
    EXPECT_TRUE(lignes.contains(debut + QString::number(connu->NumUnite()) + " : " + GetLibelleFamille(876543) + " ("
                                + MessagesTraduits::lb_devisaccessoire + ")"))
        << m.details.toStdString();
}

TEST(ExportDevisDialogue, AFailedWriteIsToldAndLeavesTheOldFileWhole)
{
    Banc b;
    {
        // The inner block closes the file, so its three bytes are on disk before the export meets
        // them.
        QFile f(QDir(b.dir.path()).filePath("devis.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    b.Repond("devis.xml");
    {
        // The quote is longer than 100 bytes, so its write fails part way. The block keeps the
        // limit to the click, and the checks after it run without it.
        FileSizeLimit limite(100);
        imgQuoteClick();
    }
    EXPECT_EQ(b.Lit("devis.xml"), QByteArray("old"));
    EXPECT_EQ(QDir(b.dir.path()).entryList(QDir::Files), QStringList{"devis.xml"}) << "no half file beside it";
    ASSERT_EQ(b.dlg.Demandes().size(), 1);
    EXPECT_EQ(b.dlg.Demandes().at(0).type, TTypeMessage::Erreur);
    // The error names the full path, so the user knows which file was not written.
    EXPECT_TRUE(b.dlg.Demandes().at(0).texte.contains(QDir(b.dir.path()).filePath("devis.xml")))
        << b.dlg.Demandes().at(0).texte.toStdString();
}

} // namespace

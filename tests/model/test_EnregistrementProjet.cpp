// The project file and the settings written in the background when a page is left: only what
// changed, the content of the moment of the call, never an older content over a newer one, and a
// failed write said on the application's thread with the old file whole.
#include "common/Construit.h"
#include "common/TestEnv.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/SaveFile.h"
#include "platform/XmlDocument.h"

#include <QCoreApplication>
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

QString CommentairesDuFichier(const QString& chemin)
{
    XmlDocument doc;
    if (!doc.LoadFromFile(chemin))
        return QStringLiteral("<unreadable>");
    TProjet p(nullptr);
    p.ReadXml(doc.FindRoot("projetquilmo_2"), true);
    return p.Commentaires();
}

TEST(EnregistrementProjet, APageLeftWritesOnlyAChangedProjectTheContentOfThatMomentAndSaysAFailure)
{
    TempHome home;
    TDataModuleQuilmo dm;
    TProjet p(nullptr);
    Construit::LocalSeul(p);
    const QString fichier = CheminFichierProjet(&p);
    ASSERT_FALSE(fichier.isEmpty());
    QList<SaveFileError> echecs;
    auto echec = [&](const SaveFileError& e) { echecs << e; };

    // No file yet: written.
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    dm.AttendEnregistrements();
    const ino_t premier = Inode(fichier);
    ASSERT_NE(premier, 0u);

    // Unchanged: nothing written.
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(Inode(fichier), premier);

    // Changed: written, with what the project held when the page was left, not what came after.
    p.SetCommentaires(QStringLiteral("en quittant la page"));
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    p.SetCommentaires(QStringLiteral("plus tard"));
    dm.AttendEnregistrements();
    EXPECT_NE(Inode(fichier), premier);
    EXPECT_EQ(CommentairesDuFichier(fichier), QStringLiteral("en quittant la page"));

    // A save on the caller's thread right after a background one: the newest content stays.
    p.SetCommentaires(QStringLiteral("fond"));
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    p.SetCommentaires(QStringLiteral("fermeture"));
    ASSERT_TRUE(dm.SaveXmlProjet(&p));
    dm.AttendEnregistrements();
    EXPECT_EQ(CommentairesDuFichier(fichier), QStringLiteral("fermeture"));
    // ... and it counts as written: leaving a page now writes nothing.
    const ino_t apresFermeture = Inode(fichier);
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(Inode(fichier), apresFermeture);

    // A file removed behind the program's back is written again, unchanged as the project is.
    ASSERT_TRUE(QFile::remove(fichier));
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(CommentairesDuFichier(fichier), QStringLiteral("fermeture"));
    EXPECT_TRUE(echecs.isEmpty());

    // A write that fails (the file-size limit, as a full disk): said once, on the application's
    // thread, with its cause; the file keeps its last whole content.
    p.SetCommentaires(QStringLiteral("jamais écrit"));
    {
        FileSizeLimit limite(16);
        ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
        dm.AttendEnregistrements();
    }
    EXPECT_TRUE(echecs.isEmpty()) << "told on the application's thread, not the writer's";
    QCoreApplication::processEvents();
    ASSERT_EQ(echecs.size(), 1);
    EXPECT_EQ(echecs[0].cause, SaveFileFailure::FileTooLarge);
    EXPECT_EQ(CommentairesDuFichier(fichier), QStringLiteral("fermeture"));
    // Not written, so still changed: the next page left writes it.
    ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(CommentairesDuFichier(fichier), QStringLiteral("jamais écrit"));

    // No project: nothing to write.
    EXPECT_FALSE(dm.SaveXmlProjetSiModifie(nullptr, echec));
}

// The settings as the next start reads them.
int UniteDebitDuFichier(const QString& chemin)
{
    XmlDocument doc;
    if (!doc.LoadFromFile(chemin))
        return -1;
    TSession s;
    s.ReadXml(doc.FindRoot("quilmo_2"));
    return s.UniteDebit();
}

// The settings go the same way, each file with its own turn: a settings write never takes the
// place of a project's that waits, nor the reverse.
TEST(EnregistrementProjet, TheSettingsAreWrittenWhenChangedBesideTheProjectWaiting)
{
    TempHome home;
    TDataModuleQuilmo dm;
    TSession session;
    const QString fichierSession = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    QList<SaveFileError> echecs;
    auto echec = [&](const SaveFileError& e) { echecs << e; };

    ASSERT_TRUE(dm.SaveXmlSiModifie(&session, echec));
    dm.AttendEnregistrements();
    const ino_t premier = Inode(fichierSession);
    ASSERT_NE(premier, 0u);
    ASSERT_TRUE(dm.SaveXmlSiModifie(&session, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(Inode(fichierSession), premier) << "unchanged settings were written again";

    // A project and the settings handed over back to back, again and again: both files hold the
    // content of their moment each time.
    TProjet p(nullptr);
    Construit::LocalSeul(p);
    const QString fichierProjet = CheminFichierProjet(&p);
    for (int i = 1; i <= 20; ++i) {
        p.SetCommentaires(QString::number(i));
        session.SetUniteDebit(1 + i % 4);
        ASSERT_TRUE(dm.SaveXmlProjetSiModifie(&p, echec));
        ASSERT_TRUE(dm.SaveXmlSiModifie(&session, echec));
        dm.AttendEnregistrements();
        ASSERT_EQ(CommentairesDuFichier(fichierProjet), QString::number(i)) << i;
        ASSERT_EQ(UniteDebitDuFichier(fichierSession), 1 + i % 4) << i;
    }

    // The final save on the caller's thread right after a background one: the newest stays, and
    // it counts as written.
    session.SetUniteDebit(3);
    ASSERT_TRUE(dm.SaveXmlSiModifie(&session, echec));
    session.SetUniteDebit(2);
    ASSERT_TRUE(dm.SaveXml(&session));
    dm.AttendEnregistrements();
    EXPECT_EQ(UniteDebitDuFichier(fichierSession), 2);
    const ino_t final = Inode(fichierSession);
    ASSERT_TRUE(dm.SaveXmlSiModifie(&session, echec));
    dm.AttendEnregistrements();
    EXPECT_EQ(Inode(fichierSession), final);
    EXPECT_TRUE(echecs.isEmpty());

    EXPECT_FALSE(dm.SaveXmlSiModifie(nullptr, echec));
}

} // namespace

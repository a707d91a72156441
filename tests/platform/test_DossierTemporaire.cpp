// A run's own temporary folder: removed when the run ends, left by a killed run and removed by the
// next one, and never removed while its run lives.

#include "platform/DossierTemporaire.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

void Ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

// A run in another process: it makes its folder in `parent`, puts a piece in it, tells the folder
// through a pipe and then waits (until killed), or ends at once without cleaning up.
struct Execution
{
    pid_t pid = -1;
    QString dossier;
};

Execution LanceRun(const QString& parent, bool attend)
{
    int tube[2];
    if (::pipe(tube) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        // A forked process starts with its parent's random state, a started program does not: draw
        // apart, or every run would try the same folder names.
        for (pid_t i = ::getpid() % 997; i >= 0; --i)
            QRandomGenerator::global()->generate();
        auto* d = new DossierTemporaireVerrouille(parent); // never freed: the process dies with it
        QFile piece(d->Chemin() + "/piece.pdf");
        if (piece.open(QIODevice::WriteOnly))
            piece.write(QByteArray(1000, 'p'));
        piece.close();
        const QByteArray chemin = QFile::encodeName(d->Chemin()) + '\n';
        (void)!::write(tube[1], chemin.constData(), size_t(chemin.size()));
        if (attend)
            ::pause();
        ::_exit(0);
    }
    ::close(tube[1]);
    Execution r;
    r.pid = pid;
    QByteArray lu;
    char c;
    while (::read(tube[0], &c, 1) == 1 && c != '\n')
        lu += c;
    ::close(tube[0]);
    r.dossier = QFile::decodeName(lu);
    return r;
}

void Tue(Execution& r)
{
    ::kill(r.pid, SIGKILL);
    int etat = 0;
    ::waitpid(r.pid, &etat, 0);
}

} // namespace

TEST(DossierTemporaire, AKilledRunsFolderIsRemovedByTheNextRunNeverALiveOne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString parent = tmp.path();

    // A run that ended without cleaning up (its pid is dead), one killed while it worked, one that
    // still works in another process, and one of this process.
    Execution mort = LanceRun(parent, false);
    ASSERT_FALSE(mort.dossier.isEmpty());
    int etat = 0;
    ::waitpid(mort.pid, &etat, 0);
    Execution tue = LanceRun(parent, true);
    Execution vivant = LanceRun(parent, true);
    ASSERT_FALSE(tue.dossier.isEmpty());
    ASSERT_FALSE(vivant.dossier.isEmpty());
    Tue(tue);
    auto ici = std::make_unique<DossierTemporaireVerrouille>(parent);
    ASSERT_TRUE(ici->Valide()) << ici->Erreur().toStdString();
    EXPECT_TRUE(QFileInfo::exists(ici->Chemin()));
    // Files and folders of other names are not ours, whatever their age.
    Ecrit(parent + "/quilmo3d-pieces-fichier", "keep");
    ASSERT_TRUE(QDir().mkpath(parent + "/autre-dossier"));
    ASSERT_TRUE(QDir().mkpath(parent + "/quilmo3d-pieces-neuf")); // being made: no lock yet

    // The leftovers went when this process's folder was made.
    EXPECT_FALSE(QFileInfo::exists(mort.dossier));
    EXPECT_FALSE(QFileInfo::exists(tue.dossier));
    EXPECT_TRUE(QFileInfo::exists(vivant.dossier + "/piece.pdf"));
    EXPECT_TRUE(QFileInfo::exists(ici->Chemin()));

    // A second clean-up, as the window does at its start, removes nothing that lives.
    EXPECT_EQ(RetireDossiersAbandonnes(parent), 0);
    EXPECT_TRUE(QFileInfo::exists(vivant.dossier + "/piece.pdf"));
    EXPECT_TRUE(QFileInfo::exists(ici->Chemin()));
    EXPECT_TRUE(QFileInfo::exists(parent + "/quilmo3d-pieces-fichier"));
    EXPECT_TRUE(QFileInfo::exists(parent + "/autre-dossier"));
    EXPECT_TRUE(QFileInfo::exists(parent + "/quilmo3d-pieces-neuf"));

    // Killed in turn, the other run's folder goes at the next clean-up; this run's goes with it.
    Tue(vivant);
    EXPECT_EQ(RetireDossiersAbandonnes(parent), 1);
    EXPECT_FALSE(QFileInfo::exists(vivant.dossier));
    const QString chemin = ici->Chemin();
    ici.reset();
    EXPECT_FALSE(QFileInfo::exists(chemin));
    QStringList reste = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(reste, (QStringList{"autre-dossier", "quilmo3d-pieces-fichier", "quilmo3d-pieces-neuf"}));
}

// QLockFile warns on the console when its file was removed under it: a run's end and the clean-up of
// a dead run's folder say nothing.
QStringList gAvertissements;
void Capte(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type != QtDebugMsg)
        gAvertissements << msg;
}

TEST(DossierTemporaire, ARunsEndAndTheCleanUpRemoveTheFoldersSilently)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    gAvertissements.clear();
    const QtMessageHandler ancien = qInstallMessageHandler(Capte);

    Execution mort = LanceRun(tmp.path(), false);
    ASSERT_FALSE(mort.dossier.isEmpty());
    int etat = 0;
    ::waitpid(mort.pid, &etat, 0);
    auto ici = std::make_unique<DossierTemporaireVerrouille>(tmp.path());
    ASSERT_TRUE(ici->Valide()) << ici->Erreur().toStdString();
    const QString chemin = ici->Chemin();
    Ecrit(chemin + "/piece.pdf", "%PDF");
    ASSERT_TRUE(QDir().mkpath(chemin + "/sous/dossier"));
    Ecrit(chemin + "/sous/dossier/image.bmp", "BM");
    ici.reset();

    qInstallMessageHandler(ancien);
    EXPECT_FALSE(QFileInfo::exists(mort.dossier));
    EXPECT_FALSE(QFileInfo::exists(chemin));
    EXPECT_TRUE(gAvertissements.isEmpty()) << gAvertissements.join(u'\n').toStdString();
}

// The program's start: the pieces a killed report left (its folder, and the "~temp*" files an earlier
// version wrote into the data folders) go; a report running meanwhile in another process (the command
// beside the window) keeps its folder, and nothing else of the data folder is touched.
TEST(DossierTemporaire, TheStartRemovesWhatKilledReportsLeftAndKeepsARunningOnes)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString parent = tmp.path() + "/tmp";
    const QString donnees = tmp.path() + "/data/Quilmo3D";
    const QString defaut = tmp.path() + "/home/.local/share/Quilmo3D";
    for (const QString& d : {parent, donnees, defaut})
        ASSERT_TRUE(QDir().mkpath(d));
    Execution tue = LanceRun(parent, true);
    Execution vivant = LanceRun(parent, true);
    ASSERT_FALSE(tue.dossier.isEmpty());
    ASSERT_FALSE(vivant.dossier.isEmpty());
    Tue(tue);
    const QStringList laissees{"~tempCouv_20260101120000001.pdf", "~tempLocal_3_20260101120000002.pdf",
                               "~tempScreenshotNum_20260101120000003.bmp", "~tempScreenshotHiverFace_1.jpg",
                               "~tempDocsTechniques_20260101120000004.pdf"};
    for (const QString& n : laissees)
        Ecrit(donnees + '/' + n, QByteArray(1000, 'p'));
    Ecrit(defaut + "/~tempSommaire_1.pdf", "%PDF");
    // The user's files and the program's others: kept, whatever their names look like.
    const QStringList gardes{"session.xml", "Etude.pdf", "temp.pdf", "x~temp.pdf", "0123456789abcdef.xml"};
    for (const QString& n : gardes)
        Ecrit(donnees + '/' + n, "keep");
    ASSERT_TRUE(QDir().mkpath(donnees + "/~tempDossier"));
    Ecrit(donnees + "/~tempDossier/a.pdf", "keep");
    // A link named as a piece is removed itself, never what it leads to.
    Ecrit(tmp.path() + "/cible.pdf", "keep");
    ASSERT_TRUE(QFile::link(tmp.path() + "/cible.pdf", donnees + "/~tempLien.pdf"));

    EXPECT_EQ(RetireRestesRapports({donnees + '/', defaut + '/', QString()}, parent), 1 + 5 + 1 + 1);

    EXPECT_FALSE(QFileInfo::exists(tue.dossier));
    EXPECT_TRUE(QFileInfo::exists(vivant.dossier + "/piece.pdf"));
    QStringList attendus = gardes;
    attendus << "~tempDossier";
    attendus.sort();
    EXPECT_EQ(QDir(donnees).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              attendus);
    EXPECT_TRUE(QFileInfo::exists(donnees + "/~tempDossier/a.pdf"));
    EXPECT_TRUE(QDir(defaut).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/cible.pdf"));
    // A second start finds nothing more; the running report's folder goes once it is killed.
    EXPECT_EQ(RetireRestesRapports({donnees}, parent), 0);
    Tue(vivant);
    EXPECT_EQ(RetireRestesRapports({donnees}, parent), 1);
    EXPECT_TRUE(QDir(parent).isEmpty());
}

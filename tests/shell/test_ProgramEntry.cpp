#include "common/TestEnv.h"
#include "platform/DossierTemporaire.h"
#include "platform/GraphicsProbe.h"
#include "platform/SingleInstance.h"
#include "platform/WatchedChild.h"
#include "model/TSession.h"
#include "shell/TfrmPrincipale.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <utime.h>

namespace {
QString ProgramPath()
{
    return QStringLiteral(QUILMO_BINARY_DIR) + QStringLiteral("quilmo3d");
}
} // namespace

TEST(ProgramEntry, SecondInstanceEndsSilently)
{
    TempHome home;
    SingleInstanceGuard first(QStringLiteral("Quilmo3D"));
    ASSERT_EQ(first.TryAcquire(), SingleInstanceGuard::Result::Acquired);

    QProcess second;
    second.setProcessChannelMode(QProcess::SeparateChannels);
    second.start(ProgramPath(), {});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second instance kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
}

TEST(ProgramEntry, FirstInstanceStartsAndHoldsTheLock)
{
    TempHome home;
    QProcess program;
    program.start(ProgramPath(), {});
    ASSERT_TRUE(program.waitForStarted());
    // The lock is its first step; a loaded machine (or the sanitizers) may take seconds to get there.
    SingleInstanceGuard probe(QStringLiteral("Quilmo3D"));
    QDeadlineTimer limite(30000);
    while (!QFileInfo::exists(probe.LockPath()) && !limite.hasExpired())
        ASSERT_FALSE(program.waitForFinished(50)) << "the first instance ended before taking the lock";
    ASSERT_TRUE(QFileInfo::exists(probe.LockPath())) << "no lock after 30 s";
    // It runs its event loop; while it does, nobody else gets the lock.
    EXPECT_FALSE(program.waitForFinished(500));
    EXPECT_EQ(probe.TryAcquire(), SingleInstanceGuard::Result::OtherInstance);
    program.kill();
    program.waitForFinished();
    // Killed without releasing: the stale lock must not block the next start.
    EXPECT_EQ(probe.TryAcquire(), SingleInstanceGuard::Result::Acquired);
}

// A report killed in the window or by the command leaves its pieces: the program's start removes them,
// the folder of a report still running beside it (a command, here this process's) kept.
TEST(ProgramEntry, TheStartRemovesThePiecesOfKilledReports)
{
    TempHome home;
    const QString tmp = home.Path() + "tmp";
    ASSERT_TRUE(QDir().mkpath(tmp));
    ScopedEnv temporaire("TMPDIR", QFile::encodeName(tmp));
    const QString donnees = home.Path() + "data/Quilmo3D/";
    ASSERT_TRUE(QDir().mkpath(donnees));
    auto ecrit = [](const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4") > 0;
    };
    for (const char* nom : {"~tempLocal_1_20260101120000001.pdf", "~tempScreenshotNum_20260101120000002.bmp", "Etude.pdf"})
        ASSERT_TRUE(ecrit(donnees + nom));
    // A killed report's folder whose lock was never made, two hours old.
    const QString abandonne = tmp + "/quilmo3d-pieces-AbCdEf";
    ASSERT_TRUE(QDir().mkpath(abandonne));
    ASSERT_TRUE(ecrit(abandonne + "/~tempCouv_1.pdf"));
    const utimbuf vieux{::time(nullptr) - 7200, ::time(nullptr) - 7200};
    ASSERT_EQ(::utime(QFile::encodeName(abandonne).constData(), &vieux), 0);
    const DossierTemporaireVerrouille enCours;
    ASSERT_TRUE(enCours.Valide()) << enCours.Erreur().toStdString();
    ASSERT_TRUE(ecrit(enCours.Chemin() + "/~tempCouv_2.pdf"));

    QProcess program;
    program.start(ProgramPath(), {});
    ASSERT_TRUE(program.waitForStarted());
    QDeadlineTimer limite(30000);
    auto restes = [&] { return QDir(donnees).entryList({"~temp*"}, QDir::Files).size() + QFileInfo::exists(abandonne); };
    while (restes() > 0 && !limite.hasExpired() && !program.waitForFinished(50)) {
    }
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(restes(), 0);
    EXPECT_EQ(QDir(donnees).entryList(QDir::Files), QStringList{"Etude.pdf"});
    EXPECT_TRUE(QFileInfo::exists(enCours.Chemin() + "/~tempCouv_2.pdf"));
}

// The probe's child is the program itself: it answers before anything else, beside a running
// instance (it takes no lock and opens no window). For the window it asks the driver; for the report
// command it also makes the command's context under the offscreen platform, and with no display to
// make it on, answers why not.
TEST(ProgramEntry, TheProbeChildAnswersBesideARunningInstance)
{
    TempHome home;
    SingleInstanceGuard first(QStringLiteral("Quilmo3D"));
    ASSERT_EQ(first.TryAcquire(), SingleInstanceGuard::Result::Acquired);
    ScopedEnv affichage("DISPLAY", QByteArray());
    ScopedEnv plateforme("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    for (const bool commande : {false, true}) {
        SCOPED_TRACE(commande ? "report command" : "window");
        QList<QByteArray> arguments{QByteArray(kProbeSwitch)};
        if (commande)
            arguments << QByteArray(kProbeQtContextSwitch);
        WatchedChild child;
        ASSERT_TRUE(child.Start(ProgramPath().toLocal8Bit(), arguments, std::chrono::seconds(60)));
        ASSERT_TRUE(child.Poll(std::chrono::seconds(60)));
        EXPECT_EQ(child.Report().end, ChildEnd::Exited);
        EXPECT_EQ(child.Report().exitCode, 0);
        const QByteArray answer = child.Report().output.trimmed();
        const QString reason = DecideGraphicsVerdict(child.Report()).reason;
        if (!commande) {
            EXPECT_TRUE(answer == "keep" || answer == "software") << answer.toStdString();
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        } else {
            EXPECT_EQ(answer.toStdString(), "none: no OpenGL context");
            EXPECT_EQ(reason.toStdString(), "no OpenGL context");
        }
    }
}

TEST(MainWindow, CaptionCarriesTheFourPartVersion)
{
    EXPECT_TRUE(TfrmPrincipale::Caption().startsWith("Skarvion Quilmo 3D (v."));
    EXPECT_TRUE(TfrmPrincipale::Caption().endsWith(")"));
    EXPECT_EQ(TfrmPrincipale::Caption().count('.'), 4);
}

TEST(MainWindow, MarksTheClientVersion)
{
    ModeExecution = 0;
    {
        TfrmPrincipale window;
        EXPECT_EQ(ModeExecution, 2);
    }
    ModeExecution = 0;
}

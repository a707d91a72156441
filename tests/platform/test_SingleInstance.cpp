#include "common/TestEnv.h"
#include "platform/GraphicsProbe.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QDir>

#include <unistd.h>

TEST(SingleInstance, SecondGuardSeesTheFirstAndReleaseFreesIt)
{
    TempHome home;
    // A guard in another process: QLockFile treats locks of its own process as held too.
    SingleInstanceGuard first(QStringLiteral("QuilmoTest"));
    ASSERT_EQ(first.TryAcquire(), SingleInstanceGuard::Result::Acquired);
    EXPECT_TRUE(first.LockPath().startsWith(home.Path()));
    SingleInstanceGuard second(QStringLiteral("QuilmoTest"));
    EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Result::OtherInstance);
    first.Release();
    EXPECT_EQ(second.TryAcquire(), SingleInstanceGuard::Result::Acquired);
}

TEST(SingleInstance, LockOfACrashedInstanceDoesNotBlock)
{
    TempHome home;
    // Run a short-lived process to get a process id that is certainly dead afterwards.
    QProcess p;
    qint64 deadPid = 0;
    QObject::connect(&p, &QProcess::started, [&] { deadPid = p.processId(); });
    p.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(p.waitForFinished());
    ASSERT_GT(deadPid, 0);
    const QString path = SingleInstanceGuard::LockPathFor(QStringLiteral("QuilmoTest"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QLockFile's own format: pid, application name, host name.
    f.write(QByteArray::number(deadPid) + "\nquilmo3d\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstanceGuard guard(QStringLiteral("QuilmoTest"));
    EXPECT_EQ(guard.TryAcquire(), SingleInstanceGuard::Result::Acquired);
}

TEST(SingleInstance, WithoutARuntimeFolderTheLockIsPerUser)
{
    TempHome home;
    ScopedEnv sansRuntime("XDG_RUNTIME_DIR", QByteArray());
    const QString attendu = QDir::tempPath() + QStringLiteral("/QuilmoTest-%1.lock").arg(::getuid());
    EXPECT_EQ(SingleInstanceGuard::LockPathFor(QStringLiteral("QuilmoTest")), attendu);
    // A lock of the shared name, as another user's program would leave it, live or dead.
    QProcess p;
    p.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    const QString partage = QDir::tempPath() + QStringLiteral("/QuilmoTest.lock");
    QFile f(partage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(p.processId()) + "\nquilmo3d\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstanceGuard guard(QStringLiteral("QuilmoTest"));
    EXPECT_EQ(guard.TryAcquire(), SingleInstanceGuard::Result::Acquired);
    EXPECT_EQ(guard.LockPath(), attendu);
    guard.Release();
    QFile::remove(partage);
    p.kill();
    p.waitForFinished();
}

TEST(GraphicsProbe, SwitchesOnlyWhenHardwareFallsShortAndSoftwareIsEnough)
{
    struct Case { GlProbeResult hw; bool swAsked; GlProbeResult sw; bool expected; };
    const Case cases[] = {
        {{false, false}, false, {true, true}, false},  // no hardware context: unchanged
        {{true, true}, false, {true, true}, false},    // hardware enough: unchanged
        {{true, false}, true, {false, false}, false},  // software fails
        {{true, false}, true, {true, false}, false},   // software not enough either
        {{true, false}, true, {true, true}, true},     // the one case that switches
    };
    for (const Case& c : cases) {
        bool asked = false;
        const bool got = DecideSoftwareRenderer(c.hw, [&] {
            asked = true;
            return c.sw;
        });
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(asked, c.swAsked);
    }
}

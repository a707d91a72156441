// The OpenGL probe's child and what its end means: every way a child can end (an answer, a crash, a
// hang, a kill from outside, no start at all) gives a verdict, and the child never stays a zombie.

#include "common/TestEnv.h"
#include "platform/GraphicsProbe.h"
#include "platform/WatchedChild.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>

#include <signal.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Gone for good: a zombie still answers kill(pid, 0).
bool Reaped(pid_t pid)
{
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

QList<QByteArray> Shell(const char* script)
{
    return {QByteArrayLiteral("-c"), QByteArray(script)};
}

} // namespace

TEST(GraphicsProbeChild, EachWayTheChildEndsGivesAVerdictAndLeavesNoZombie)
{
    struct Case
    {
        const char* what;
        QByteArray program;
        const char* script;
        ChildEnd end;
        bool usable;
        bool software;
    };
    const QByteArray sh = QByteArrayLiteral("/bin/sh");
    const Case cases[] = {
        {"says keep", sh, "echo keep", ChildEnd::Exited, true, false},
        {"says software", sh, "echo software", ChildEnd::Exited, true, true},
        {"answers late", sh, "sleep 0.2; echo keep", ChildEnd::Exited, true, false},
        {"crashes", sh, "kill -SEGV $$", ChildEnd::Signalled, false, false},
        {"crashes after answering", sh, "echo keep; kill -SEGV $$", ChildEnd::Signalled, false, false},
        {"fails", sh, "echo keep; exit 3", ChildEnd::Exited, false, false},
        {"says nothing", sh, "true", ChildEnd::Exited, false, false},
        {"says something else", sh, "echo maybe", ChildEnd::Exited, false, false},
        {"hangs", sh, "exec sleep 30", ChildEnd::TimedOut, false, false},
        {"hangs after answering", sh, "echo keep; exec sleep 30", ChildEnd::TimedOut, false, false},
        {"closes its output and hangs", sh, "exec >&-; exec sleep 30", ChildEnd::TimedOut, false, false},
        {"never starts", QByteArrayLiteral("/nonexistent/quilmo3d"), "echo keep", ChildEnd::NotStarted, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedChild child;
        const bool started = child.Start(c.program, Shell(c.script), 400ms);
        EXPECT_EQ(started, c.end != ChildEnd::NotStarted);
        // Polled as the window's timer does, then waited for.
        child.Poll();
        EXPECT_TRUE(child.Poll(20s));
        EXPECT_TRUE(child.Ended());
        EXPECT_EQ(child.Report().end, c.end);
        if (started) {
            EXPECT_TRUE(Reaped(child.Pid()));
        }
        const GraphicsVerdict v = DecideGraphicsVerdict(child.Report());
        EXPECT_EQ(v.reason.isEmpty(), c.usable) << v.reason.toStdString();
        EXPECT_EQ(v.software, c.software);
    }
}

// A child that could not make the context says why on its one line: that reason is the verdict's.
TEST(GraphicsProbeChild, TheReasonAChildGivesIsTheVerdictsReason)
{
    struct Case
    {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"echo 'none: Could not initialize GLX'", "Could not initialize GLX"},
        {"echo 'none:'", "no OpenGL context"},
        {"printf 'none: OpenGL 2.1 is older than 3.3'", "OpenGL 2.1 is older than 3.3"},
        {"echo 'none: half'; echo keep", "the OpenGL check gave no answer"},
        {"echo nonesuch", "the OpenGL check gave no answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WatchedChild child;
        ASSERT_TRUE(child.Start("/bin/sh", Shell(c.script), 20s));
        ASSERT_TRUE(child.Poll(20s));
        const GraphicsVerdict v = DecideGraphicsVerdict(child.Report());
        EXPECT_EQ(v.reason.toStdString(), c.reason);
        EXPECT_FALSE(v.software);
    }
}

TEST(GraphicsProbeChild, AChildKilledFromOutsideIsAVerdictUnavailable)
{
    WatchedChild child;
    ASSERT_TRUE(child.Start("/bin/sh", Shell("exec sleep 30"), 20s));
    EXPECT_FALSE(child.Poll(50ms));
    ASSERT_EQ(::kill(child.Pid(), SIGKILL), 0);
    ASSERT_TRUE(child.Poll(20s));
    EXPECT_EQ(child.Report().end, ChildEnd::Signalled);
    EXPECT_EQ(child.Report().signal, SIGKILL);
    EXPECT_TRUE(Reaped(child.Pid()));
    EXPECT_FALSE(DecideGraphicsVerdict(child.Report()).reason.isEmpty());
}

TEST(GraphicsProbeChild, AChildStillRunningIsKilledAndReapedWithItsWatcher)
{
    pid_t pid = -1;
    {
        WatchedChild child;
        ASSERT_TRUE(child.Start("/bin/sh", Shell("exec sleep 30"), 20s));
        pid = child.Pid();
        EXPECT_FALSE(child.Poll());
        EXPECT_FALSE(DecideGraphicsVerdict(child.Report()).reason.isEmpty()) << "no answer yet is no verdict";
    }
    EXPECT_TRUE(Reaped(pid));
}

// The process-wide probe: the wait before the first context, and what the verdict does to the process.
class GraphicsProbeProcess : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetGraphicsProbeWait({});
        ResetGraphicsProbe();
    }
    ScopedEnv logiciel{"LIBGL_ALWAYS_SOFTWARE", QByteArray()};
};

TEST_F(GraphicsProbeProcess, NoProbeStartedMeansNothingToWaitFor)
{
    ResetGraphicsProbe();
    EXPECT_TRUE(PollGraphicsProbe());
    EXPECT_TRUE(GraphicsProbeReason().isEmpty());
}

TEST_F(GraphicsProbeProcess, TheWaitKeepsTheWindowDrawingAndEndsWithTheAnswer)
{
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    StartGraphicsProbe("/bin/sh", Shell("sleep 0.3; echo software"), 20s, 20s);
    EXPECT_FALSE(PollGraphicsProbe());
    int tours = 0;
    QString dedans = QStringLiteral("not asked");
    SetGraphicsProbeWait([&] {
        // An event that asks too while the first wait runs.
        if (++tours == 2)
            dedans = GraphicsProbeReason();
    });
    EXPECT_TRUE(GraphicsProbeReason().isEmpty());
    EXPECT_GE(tours, 2);
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), "1");
    EXPECT_TRUE(dedans.isEmpty()) << dedans.toStdString();
}

TEST_F(GraphicsProbeProcess, TheSoftwareRendererIsChosenWhenAContextIsAboutToBeMadeNotWhenTheAnswerComes)
{
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    StartGraphicsProbe("/bin/sh", Shell("echo software"), 20s, 20s);
    while (!PollGraphicsProbe())
        ::usleep(5000);
    // The loader thread may be reading the environment meanwhile.
    EXPECT_FALSE(qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE"));
    EXPECT_TRUE(GraphicsProbeReason().isEmpty());
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), "1");
}

// A child past its first limit runs once more with the second before the verdict; one that ended any
// other way is not run again. Each run leaves a line in a file, so the runs are counted.
TEST_F(GraphicsProbeProcess, AChildPastItsLimitIsRunOnceMoreWithTheLongerLimitBeforeTheVerdict)
{
    struct Case
    {
        const char* what;
        const char* script;
        int runs;
        bool usable;
    };
    const Case cases[] = {
        {"answers at once", "echo keep", 1, true},
        {"slow: past the first limit, within the second", "sleep 0.8; echo keep", 2, true},
        {"never answers", "exec sleep 30", 2, false},
        {"crashes", "kill -SEGV $$", 1, false},
    };
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    int n = 0;
    for (const Case& c : cases)
        // Collected by the window's timer before anything needs it, or waited for at once.
        for (const bool releve : {true, false}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(releve ? "polled" : "waited for");
            qunsetenv("LIBGL_ALWAYS_SOFTWARE");
            const QString journal = dossier.filePath(QStringLiteral("runs%1.txt").arg(++n));
            const QByteArray script = "echo run >> '" + journal.toLocal8Bit() + "'; " + c.script;
            StartGraphicsProbe("/bin/sh", {QByteArrayLiteral("-c"), script}, 300ms, 1500ms);
            for (int i = 0; releve && i < 100 && !PollGraphicsProbe(); ++i)
                ::usleep(10'000);
            const QString raison = GraphicsProbeReason();
            EXPECT_EQ(raison.isEmpty(), c.usable) << raison.toStdString();
            QFile f(journal);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().count("run"), c.runs);
            EXPECT_FALSE(qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE"));
        }
}

TEST_F(GraphicsProbeProcess, ARendererChosenByTheUserIsNotProbed)
{
    qputenv("LIBGL_ALWAYS_SOFTWARE", "0");
    StartGraphicsProbe(nullptr);
    EXPECT_TRUE(PollGraphicsProbe());
    EXPECT_TRUE(GraphicsProbeReason().isEmpty());
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), "0");
}

/*
 * Spawns a child with its standard output on a pipe, then follows it through repeated calls to
 * Poll, which read the pipe, reap the child and enforce the deadline. FReport.end holds the state:
 * Running means the process is still to be reaped, and once a start has succeeded the object takes
 * no other child. FOutput at -1 means the pipe is closed, the cue to ask for the exit status.
 */
#include "platform/WatchedChild.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qsizetype kMaxOutput = 4096;

// A past time gives 0, since poll takes a negative timeout as no limit; the cap of one minute
// keeps the value within an int.
int MsUntil(std::chrono::steady_clock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
    return int(std::clamp<long long>(ms, 0, 60'000));
}

} // namespace

WatchedChild::~WatchedChild()
{
    // Once reaped, the pid may belong to another process, so only a Running child is killed.
    if (FReport.end == ChildEnd::Running) {
        ::kill(FPid, SIGKILL);
        Reap(true);
    }
    CloseOutput();
}

QByteArray RunningProgramPath()
{
    QByteArray chemin(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", chemin.data(), size_t(chemin.size()));
    // readlink truncates silently, so a result that fills the buffer may be incomplete and is
    // refused.
    if (n <= 0 || n >= chemin.size())
        return {};
    chemin.truncate(n);
    return chemin;
}

QByteArray ProgramBeside(const char* name)
{
    const QByteArray moi = RunningProgramPath();
    const qsizetype barre = moi.lastIndexOf('/');
    return barre < 0 ? QByteArray() : moi.left(barre + 1) + name;
}

bool WatchedChild::Start(const QByteArray& program, const QList<QByteArray>& arguments, std::chrono::milliseconds limit,
                         bool quiet)
{
    if (FReport.end != ChildEnd::NotStarted || FPid > 0)
        return false;
    // Our copy of the writing end is closed after the spawn; kept open, it would prevent the end
    // of file when the child ends.
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return false;
    // argv points into these arrays, so they must stay alive and unchanged until the spawn
    // returns.
    std::vector<QByteArray> textes{program};
    textes.insert(textes.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& t : textes)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy: the child keeps only its standard output of the pipe.
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int erreur = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    if (erreur != 0) {
        ::close(tube[0]);
        return false;
    }
    FPid = pid;
    FOutput = tube[0];
    FDeadline = std::chrono::steady_clock::now() + limit;
    FReport.end = ChildEnd::Running;
    return true;
}

bool WatchedChild::Poll(std::chrono::milliseconds wait)
{
    if (FReport.end != ChildEnd::Running)
        return true;
    // A wait reaching past the deadline is cut short there.
    const auto until = std::min(std::chrono::steady_clock::now() + wait, FDeadline);
    for (;;) {
        if (FOutput >= 0) {
            pollfd p{FOutput, POLLIN, 0};
            const int r = ::poll(&p, 1, MsUntil(until));
            if (r > 0)
                Drain();
            else if (r < 0 && errno != EINTR)
                CloseOutput();
        }
        if (FOutput < 0) {
            // Its output is closed: it has ended or is about to.
            if (Reap(false))
                return true;
            // With no pipe left to wait on, the exit is checked in steps of at most 5 ms.
            if (MsUntil(until) > 0) {
                ::poll(nullptr, 0, std::min(5, MsUntil(until)));
                continue;
            }
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
    }
    if (std::chrono::steady_clock::now() < FDeadline)
        return false;
    ::kill(FPid, SIGKILL);
    // Reap records how the killed child ended; the lines below replace that with TimedOut.
    Reap(true);
    FReport.end = ChildEnd::TimedOut;
    FReport.signal = 0;
    CloseOutput();
    return true;
}

void WatchedChild::Drain()
{
    char bloc[512];
    for (;;) {
        const ssize_t n = ::read(FOutput, bloc, sizeof bloc);
        if (n > 0) {
            // Bytes beyond the cap are still read, then dropped: left in the pipe, they could fill
            // it and block the child.
            if (FReport.output.size() < kMaxOutput)
                FReport.output.append(bloc, std::min<qsizetype>(n, kMaxOutput - FReport.output.size()));
            // Reading an empty pipe would block, so a poll without wait asks first.
            pollfd p{FOutput, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0)
                continue;
            return;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or a broken pipe: nothing more will come.
        CloseOutput();
        return;
    }
}

bool WatchedChild::Reap(bool block)
{
    int statut = 0;
    pid_t r;
    do
        r = ::waitpid(FPid, &statut, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    // Only with WNOHANG: the child has not ended yet.
    if (r == 0)
        return false;
    if (r < 0) {
        // Reaped by someone else: how it ended is lost, so it is not taken as a success.
        FReport.end = ChildEnd::Exited;
        FReport.exitCode = -1;
    } else if (WIFSIGNALED(statut)) {
        FReport.end = ChildEnd::Signalled;
        FReport.signal = WTERMSIG(statut);
    } else {
        FReport.end = ChildEnd::Exited;
        FReport.exitCode = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    }
    return true;
}

void WatchedChild::CloseOutput()
{
    if (FOutput >= 0)
        ::close(FOutput);
    FOutput = -1;
}

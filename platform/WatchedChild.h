#pragma once

// A child process that answers one question on its standard output, watched without blocking the
// caller: what it wrote, how it ended, and a time limit past which it is killed. Whatever happens,
// the child is reaped (no zombie), at the latest by the destructor.

#include <QByteArray>
#include <QList>

#include <chrono>
#include <utility>

#include <sys/types.h>

enum class ChildEnd
{
    NotStarted,  // could not be started (or Start was never called)
    Running,
    Exited,      // ended by itself: exitCode
    Signalled,   // killed by a signal that was not ours (a crash, a kill from outside): signal
    TimedOut,    // still running at its time limit, killed by us
};

struct ChildReport
{
    ChildEnd end = ChildEnd::NotStarted;
    int exitCode = -1;
    int signal = 0;
    QByteArray output;  // its standard output, the first few kilobytes
};

// The running program's own file (/proc/self/exe: through links, whatever argv[0] says); "" when
// the system does not tell.
QByteArray RunningProgramPath();
// A program installed or built beside the running one.
QByteArray ProgramBeside(const char* name);

class WatchedChild
{
public:
    WatchedChild() = default;
    ~WatchedChild();
    WatchedChild(const WatchedChild&) = delete;
    WatchedChild& operator=(const WatchedChild&) = delete;

    // Starts `program` (a path, no search) with `arguments`, its standard output piped to us, the rest
    // inherited, but its standard error with `quiet` (sent nowhere). False, and the end NotStarted,
    // when it could not be run.
    bool Start(const QByteArray& program, const QList<QByteArray>& arguments, std::chrono::milliseconds limit,
               bool quiet = false);
    // Reads what the child wrote and reaps it once it has ended, waiting at most `wait`; past the time
    // limit the child is killed. True once the child's end is known (or it never started).
    bool Poll(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    bool Ended() const { return FReport.end != ChildEnd::Running; }
    // What it wrote since the last call, taken from the report: a child that answers as it goes writes
    // more than the report keeps.
    QByteArray TakeOutput() { return std::exchange(FReport.output, QByteArray()); }
    // Its time limit, from now: a child that answers as it goes is given the time of each answer.
    void ExtendLimit(std::chrono::milliseconds limit) { FDeadline = std::chrono::steady_clock::now() + limit; }
    const ChildReport& Report() const { return FReport; }
    pid_t Pid() const { return FPid; }

private:
    void Drain();
    bool Reap(bool block);
    void CloseOutput();

    ChildReport FReport;
    pid_t FPid = -1;
    int FOutput = -1;
    std::chrono::steady_clock::time_point FDeadline;
};

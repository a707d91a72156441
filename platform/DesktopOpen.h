#pragma once

// Opening a file, a folder or an address with the desktop's own program (PDF viewer, file manager,
// browser) through xdg-open, with the opener's verdict: starting it is not enough, a desktop with no
// program for the file makes it fail after it started. Tests replace it, so that no viewer ever starts
// from a test and the request is seen.

#include <QUrl>

#include <functional>

class QObject;

// How long the opener is given to fail. One still running then has handed the file over: some
// openers stay until the viewer they started is closed.
constexpr int kDesktopOpenerWaitMs = 3000;

// Asks the desktop to open `url`; nothing waits. `verdict` is called once, on this thread's event
// loop and only while `context` (nullptr: the application) lives: false when the opener could not
// start, was killed or ended with a failure; true when it ended well or still runs after `waitMs`.
// The opener is never killed, and is reaped when it ends, even after the verdict.
void OpenWithDesktop(const QUrl& url, QObject* context, std::function<void(bool)> verdict,
                     int waitMs = kDesktopOpenerWaitMs);

// What became of the opener by `waitMs`: it failed, it ended well, or it still runs, which may mean
// it handed the file over or that it hangs. Given once; the opener's later end is not reported.
enum class DesktopOpenOutcome { Failed, Done, StillRunning };
void OpenWithDesktopOutcome(const QUrl& url, QObject* context, std::function<void(DesktopOpenOutcome)> outcome,
                            int waitMs = kDesktopOpenerWaitMs);

// A replacement answers at once: its result is the verdict (Done or Failed), given before the call
// returns.
using DesktopOpener = std::function<bool(const QUrl&)>;
// nullptr: the desktop again.
void ReplaceDesktopOpener(DesktopOpener opener);

#pragma once

#include "platform/WatchedChild.h"

#include <QString>

#include <chrono>
#include <functional>

// Before any window exists: when the hardware OpenGL driver works but cannot give what the 3D view
// needs (an OpenGL 3.3 core context) while Mesa's software renderer can, switch the process to the
// software renderer.
struct GlProbeResult
{
    bool created = false;  // a context could be made at all
    bool enough = false;   // an OpenGL 3.3 core context could be made
};

// The decision: only "hardware works but is not enough, software is enough" switches. `software`
// is asked only in that case.
bool DecideSoftwareRenderer(const GlProbeResult& hardware, const std::function<GlProbeResult()>& software);

// Probes one driver through EGL on a 1x1 pbuffer (software: with LIBGL_ALWAYS_SOFTWARE set).
GlProbeResult ProbeOpenGL(bool software);

// Runs the probe and sets LIBGL_ALWAYS_SOFTWARE=1 for the process when the decision says so.
// Returns whether it switched. Never throws; a missing EGL changes nothing.
bool ProbeGraphics();

// The probe runs in a child process beside the start-up, the program itself run with this switch;
// its answer is needed only before the first OpenGL context. Its answer on standard output:
// "keep", "software", or "none: " and why OpenGL cannot be used. A child killed at its first limit is
// run once more with the second: on a busy machine a working driver can take longer than a hung one
// would be given.
inline constexpr const char* kProbeSwitch = "--sonde-opengl";
inline constexpr std::chrono::milliseconds kProbeLimit{10'000};
inline constexpr std::chrono::milliseconds kProbeRetryLimit{30'000};

// Added by the report command: the child also makes the command's own context under the command's
// platform and DISPLAY (Qt's offscreen platform makes its contexts through GLX alone wherever DISPLAY
// is set, and ends the process when that X server has no GLX).
inline constexpr const char* kProbeQtContextSwitch = "--contexte-qt";

// The child's side: probes, writes its answer and ends (never returns to the caller's start-up).
// The arguments are the program's own: the switches, and the Qt application of the context test.
[[noreturn]] void RunProbeChild(int argc, char** argv);

// What the child's end means for this process: switch to the software renderer or not, and why
// OpenGL cannot be used (empty when it can). A child that crashed, hung, was killed, never started or
// answered something else leaves OpenGL unused: the same driver would do that to this process.
struct GraphicsVerdict
{
    bool software = false;
    QString reason;
};
GraphicsVerdict DecideGraphicsVerdict(const ChildReport& child);

// Starts the probe child (the program at `program`, else /proc/self/exe), unless the user or the
// packager chose the renderer already and `qtContext` is false. Before any thread exists; with
// `qtContext`, after QT_QPA_PLATFORM is settled.
void StartGraphicsProbe(const char* program, bool qtContext = false);
// The same with any command and limits, for the tests: its answer is read as the probe's.
void StartGraphicsProbe(const QByteArray& program, const QList<QByteArray>& arguments, std::chrono::milliseconds limit,
                        std::chrono::milliseconds retryLimit);
// Collects the child's answer without waiting: true once the verdict is in (or no probe runs).
bool PollGraphicsProbe();
// Called again and again while GraphicsProbeReason waits (the window keeps drawing); none: a plain wait.
void SetGraphicsProbeWait(std::function<void()> whileWaiting);
// Waits for the verdict, switches the renderer when it says so, and returns why OpenGL cannot be used
// (empty when it can, or when no probe was started). Asked before making an OpenGL context.
QString GraphicsProbeReason();
// Forgets the probe, its child killed and reaped (tests).
void ResetGraphicsProbe();

#include "platform/GraphicsProbe.h"

#include "platform/SceneView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

bool DecideSoftwareRenderer(const GlProbeResult& hardware, const std::function<GlProbeResult()>& software)
{
    if (!hardware.created || hardware.enough)
        return false;
    const GlProbeResult sw = software();
    return sw.created && sw.enough;
}

namespace {

// Sets or removes one variable for the life of the object.
class EnvOverride
{
public:
    EnvOverride(const char* name, bool set) : FName(name)
    {
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        if (set)
            qputenv(name, "1");
        else
            qunsetenv(name);
    }
    ~EnvOverride()
    {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

EGLContext MakeContext(EGLDisplay dpy, EGLConfig cfg, bool core33)
{
    if (core33) {
        const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
        return eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, attrs);
    }
    return eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, nullptr);
}

} // namespace

GlProbeResult ProbeOpenGL(bool software)
{
    GlProbeResult r;
    EnvOverride env("LIBGL_ALWAYS_SOFTWARE", software);
    EGLDisplay dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY)
        return r;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor))
        return r;
    if (eglBindAPI(EGL_OPENGL_API)) {
        const EGLint cfgAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                   EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLConfig cfg = nullptr;
        EGLint count = 0;
        if (eglChooseConfig(dpy, cfgAttrs, &cfg, 1, &count) && count > 0) {
            const EGLint pbAttrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            EGLSurface surf = eglCreatePbufferSurface(dpy, cfg, pbAttrs);
            for (bool core : {false, true}) {
                EGLContext ctx = MakeContext(dpy, cfg, core);
                if (ctx == EGL_NO_CONTEXT)
                    continue;
                const bool current = surf != EGL_NO_SURFACE && eglMakeCurrent(dpy, surf, surf, ctx);
                if (current) {
                    if (core)
                        r.enough = true;
                    else
                        r.created = true;
                }
                eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                eglDestroyContext(dpy, ctx);
            }
            if (surf != EGL_NO_SURFACE)
                eglDestroySurface(dpy, surf);
        }
    }
    eglTerminate(dpy);
    eglReleaseThread();
    r.enough = r.enough && r.created;
    return r;
}

bool ProbeGraphics()
{
    // The user or the packager decided already.
    if (qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE"))
        return false;
    const GlProbeResult hw = ProbeOpenGL(false);
    if (!DecideSoftwareRenderer(hw, [] { return ProbeOpenGL(true); }))
        return false;
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    return true;
}

namespace {

// Writes the child's answer and ends it. No exit handlers: a driver's clean-up has nothing to do with
// the answer.
[[noreturn]] void Answer(const QByteArray& answer)
{
    for (qsizetype done = 0; done < answer.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, answer.constData() + done, size_t(answer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::_exit(0);
}

// One line of reason, whatever Qt or the driver wrote.
QByteArray NoneAnswer(const QString& reason)
{
    QString line = reason.simplified();
    if (line.isEmpty())
        line = QStringLiteral("no OpenGL context");
    return "none: " + line.toUtf8() + '\n';
}

} // namespace

[[noreturn]] void RunProbeChild(int argc, char** argv)
{
    // A driver that hangs here must not outlive the program that asked, nor its own time limit.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::alarm(unsigned(std::chrono::duration_cast<std::chrono::seconds>(kProbeRetryLimit).count()) + 1);
    const bool qtContext = argc == 3 && std::strcmp(argv[2], kProbeQtContextSwitch) == 0;
    if (qtContext) {
        // The command's standard error is the user's: the driver's and X's notes stay out of it, the
        // answer carries the reason.
        const int nul = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nul >= 0) {
            ::dup2(nul, STDERR_FILENO);
            ::close(nul);
        }
    }
    // Sets LIBGL_ALWAYS_SOFTWARE here too when it switches: the context below is then made as the
    // parent will make it.
    const QByteArray answer = ProbeGraphics() ? "software\n" : "keep\n";
    if (qtContext) {
        // Qt ends the process where its platform's OpenGL cannot start (the offscreen platform on an
        // X server without GLX): that end is the answer.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg)
                Answer(NoneAnswer(text));
        });
        QGuiApplication app(argc, argv);
        const QString reason = SceneView::TryContext();
        if (!reason.isEmpty())
            Answer(NoneAnswer(reason));
    }
    Answer(answer);
}

GraphicsVerdict DecideGraphicsVerdict(const ChildReport& child)
{
    GraphicsVerdict v;
    switch (child.end) {
    case ChildEnd::NotStarted:
        v.reason = QStringLiteral("the OpenGL check could not be started");
        return v;
    case ChildEnd::Running:
        v.reason = QStringLiteral("the OpenGL check has not answered yet");
        return v;
    case ChildEnd::TimedOut:
        v.reason = QStringLiteral("the OpenGL check did not answer in time");
        return v;
    case ChildEnd::Signalled:
        v.reason = QStringLiteral("the OpenGL check was ended by signal %1").arg(child.signal);
        return v;
    case ChildEnd::Exited:
        break;
    }
    if (child.exitCode != 0) {
        v.reason = QStringLiteral("the OpenGL check ended with code %1").arg(child.exitCode);
        return v;
    }
    const QByteArray answer = child.output.trimmed();
    if (answer == "software")
        v.software = true;
    else if (answer.startsWith("none:") && !answer.contains('\n')) {
        v.reason = QString::fromUtf8(answer.mid(5)).trimmed();
        if (v.reason.isEmpty())
            v.reason = QStringLiteral("no OpenGL context");
    } else if (answer != "keep")
        v.reason = QStringLiteral("the OpenGL check gave no answer");
    return v;
}

namespace {

struct ProbeState
{
    std::unique_ptr<WatchedChild> child;
    QByteArray program;
    QList<QByteArray> arguments;
    std::chrono::milliseconds retryLimit{0};
    bool retried = false;
    bool decided = true;  // no probe started: nothing to wait for
    QString reason;
    bool software = false;
    std::function<void()> whileWaiting;
};

ProbeState& State()
{
    static ProbeState s;
    return s;
}

void Decide()
{
    ProbeState& s = State();
    if (s.decided)
        return;
    // Past its limit on a busy machine is not yet a driver that hangs: once more, with the longer one.
    if (s.child->Report().end == ChildEnd::TimedOut && !s.retried) {
        s.retried = true;
        auto again = std::make_unique<WatchedChild>();
        if (again->Start(s.program, s.arguments, s.retryLimit)) {
            s.child = std::move(again);
            return;
        }
    }
    const GraphicsVerdict v = DecideGraphicsVerdict(s.child->Report());
    s.decided = true;
    s.reason = v.reason;
    s.software = v.software;
    s.child.reset();
}

} // namespace

void StartGraphicsProbe(const QByteArray& program, const QList<QByteArray>& arguments, std::chrono::milliseconds limit,
                        std::chrono::milliseconds retryLimit)
{
    ResetGraphicsProbe();
    ProbeState& s = State();
    s.child = std::make_unique<WatchedChild>();
    s.program = program;
    s.arguments = arguments;
    s.retryLimit = retryLimit;
    s.decided = false;
    if (!s.child->Start(program, arguments, limit))
        Decide();
}

void StartGraphicsProbe(const char* program, bool qtContext)
{
    // The user or the packager decided already; whether Qt's own context can be made is still asked.
    if (qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE") && !qtContext)
        return;
    QByteArray chemin = RunningProgramPath();
    if (chemin.isEmpty())
        chemin = program ? QByteArray(program) : QByteArray();
    QList<QByteArray> arguments{QByteArray(kProbeSwitch)};
    if (qtContext)
        arguments << QByteArray(kProbeQtContextSwitch);
    StartGraphicsProbe(chemin, arguments, kProbeLimit, kProbeRetryLimit);
}

bool PollGraphicsProbe()
{
    ProbeState& s = State();
    if (!s.decided && s.child->Poll())
        Decide();
    return s.decided;
}

void SetGraphicsProbeWait(std::function<void()> whileWaiting)
{
    State().whileWaiting = std::move(whileWaiting);
}

QString GraphicsProbeReason()
{
    ProbeState& s = State();
    if (!s.decided) {
        const bool curseur = s.whileWaiting && qGuiApp;
        if (curseur)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The hook may come back here (an event that asks too): the inner wait decides for both.
        while (!s.decided) {
            // A child that ended may leave its second run to wait for.
            if (s.child->Poll(std::chrono::milliseconds(s.whileWaiting ? 20 : 60'000))) {
                Decide();
                continue;
            }
            // A copy: the hook may replace itself.
            if (const std::function<void()> attente = s.whileWaiting)
                attente();
        }
        if (curseur)
            QGuiApplication::restoreOverrideCursor();
    }
    // Here, just before the first context (the driver reads it when it loads), rather than when the
    // answer came: the loader thread may be running then, and the environment is not thread-safe.
    if (s.software) {
        s.software = false;
        if (!qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE"))
            qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    }
    return s.reason;
}

void ResetGraphicsProbe()
{
    ProbeState& s = State();
    s.child.reset();
    s.program.clear();
    s.arguments.clear();
    s.retried = false;
    s.decided = true;
    s.reason.clear();
    s.software = false;
}

#include "platform/GraphicsProbe.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <QByteArray>
#include <QtGlobal>

#include <optional>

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

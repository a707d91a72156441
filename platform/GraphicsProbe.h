#pragma once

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

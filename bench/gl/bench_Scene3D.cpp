// Frame time and triangles of room scenes drawn by Mesa's software renderer (run under xvfb-run),
// and the time to build a scene after a computation.

#include "gl/SallesExemple.h"

#include "platform/SceneRenderer.h"
#include "platform/SceneView.h"
#include "vue3d/HaloTicker.h"
#include "vue3d/TGraphiqueScene.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <functional>
#include <memory>

namespace {

// Shared by the framebuffer, the scene's ViewportPixels and the Render calls, which have to agree
// on the size.
const QSize Fenetre(1280, 800);
const QString Ressource = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");

using Fabrique = std::function<std::unique_ptr<Salle>()>;

// Gives back the builder, not a room, hence the second pair of parentheses at the callers. Any
// number other than 0 or 1 selects the fifty-terminal room.
Fabrique SallePar(int n)
{
    switch (n) {
    case 0: return SalleBureau;
    case 1: return SalleHall;
    default: return SalleCinquante;
    }
}

// Must follow the same numbering as SallePar, or the results carry the label of another room.
const char* NomSalle(int n)
{
    return n == 0 ? "bureau_8_jets" : n == 1 ? "hall_2_halos" : "salle_50_terminaux";
}

// One OpenGL 3.3 core context on an offscreen surface, with a framebuffer of the window's size.
struct Contexte
{
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    SceneRenderer renderer;
    // Becomes true only when the context is current, the framebuffer bound and the renderer
    // initialized; the constructor returns early on failure, so callers test it before drawing.
    bool ok = false;

    Contexte()
    {
        // The format only counts if set before create(). The surface then takes the format the
        // context really obtained, so that the two are compatible.
        context.setFormat(SceneView::Format());
        if (!context.create())
            return;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return;
        QOpenGLFramebufferObjectFormat f;
        // A framebuffer object has no depth buffer by default, and hidden surfaces could not be
        // sorted out without one.
        f.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo = std::make_unique<QOpenGLFramebufferObject>(Fenetre, f);
        ok = fbo->bind() && renderer.Initialize();
    }
    // OpenGL objects can only be freed with their context current. The framebuffer is reset by
    // hand because its member destructor would run after doneCurrent().
    ~Contexte()
    {
        if (context.makeCurrent(&surface)) {
            renderer.Release();
            fbo.reset();
            context.doneCurrent();
        }
    }
};

void BM_ImageSalle(benchmark::State& state)
{
    Contexte gl;
    if (!gl.ok) {
        state.SkipWithError("no OpenGL 3.3 core context");
        return;
    }
    auto salle = SallePar(int(state.range(0)))();
    salle->g.CalculeJetsDairs(1);
    Scene scene;
    TGraphiqueScene graph(&salle->g);
    graph.PathRessource = Ressource;
    graph.ViewportPixels = Fenetre;
    graph.isDegradeTemperature = state.range(1) != 0;
    graph.CreateScene3D(scene);
    // Drawn once and finished before the loop, so that the first measured frame does not pay for
    // sending the scene to OpenGL.
    gl.renderer.Render(scene, Fenetre);  // uploads
    auto* f = gl.context.functions();
    f->glFinish();
    for (auto _ : state) {
        // A frame as the page draws it while the halos turn: one turning step, then the picture.
        graph.ProcessHaloFrame();
        gl.renderer.Render(scene, Fenetre);
        // Waits until the drawing is done; otherwise the loop could time only the queuing of
        // commands.
        f->glFinish();
    }
    state.counters["triangles"] = double(gl.renderer.LastStats().Triangles);
    state.counters["draws"] = double(gl.renderer.LastStats().DrawCalls);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(NomSalle(int(state.range(0))));
}
// Six runs: three rooms, each with isDegradeTemperature off and on.
BENCHMARK(BM_ImageSalle)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Needs no OpenGL context, since nothing is drawn. The same scene object is passed each time, so
// from the second call on the time includes dealing with the content already there.
void BM_ConstructionScene(benchmark::State& state)
{
    auto salle = SallePar(int(state.range(0)))();
    salle->g.CalculeJetsDairs(1);
    Scene scene;
    TGraphiqueScene graph(&salle->g);
    graph.PathRessource = Ressource;
    graph.ViewportPixels = Fenetre;
    for (auto _ : state) {
        graph.CreateScene3D(scene);
        benchmark::DoNotOptimize(scene.Root().ChildCount());
    }
    state.counters["triangles"] = double(scene.VisibleTriangleCount());
    state.SetLabel(NomSalle(int(state.range(0))));
}
BENCHMARK(BM_ConstructionScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One turning step of every halo of the hall: the raw clouds turned, clipped again and refilled.
void BM_PasHalo(benchmark::State& state)
{
    auto salle = SalleHall();
    salle->g.CalculeJetsDairs(1);
    Scene scene;
    TGraphiqueScene graph(&salle->g);
    graph.PathRessource = Ressource;
    graph.ViewportPixels = Fenetre;
    graph.CreateScene3D(scene);
    // One iteration is FramesParPas calls, so the reported time is that of the whole group and not
    // of a single call.
    for (auto _ : state)
        for (int f = 0; f < HaloTicker::FramesParPas; ++f)
            graph.ProcessHaloFrame();
}
BENCHMARK(BM_PasHalo)->Unit(benchmark::kMillisecond);

// The room is built once, outside the timing; later iterations recompute jets on a room that
// already has its results.
void BM_CalculJets(benchmark::State& state)
{
    auto salle = SallePar(int(state.range(0)))();
    for (auto _ : state)
        salle->g.CalculeJetsDairs(1);
    state.SetLabel(NomSalle(int(state.range(0))));
}
BENCHMARK(BM_CalculJets)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any offscreen surface is created. It also takes its
    // own options out of argv first, so that the benchmark library does not reject them as
    // unrecognized.
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

// The whole report of the demo project with the 3D page's off-screen pictures (run under xvfb-run):
// without views, with the default views and data sheets, and with the residual velocity as well.
// Counters: seconds per room, per picture asked of the 3D page, and the number of steps (the bar
// moves once a step, Cancel acts between two).

#include "../ContexteBench.h"
#include "platform/XmlDocument.h"
#include "reports/AssemblageRapport.h"
#include "vue3d/CapturesVue3D.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Stands between the report and the real picture factory: each request is passed on unchanged and
// counted on the way back. The benchmark can thus divide its time by the pictures really asked
// for, with no counter inside the report code.
class ImagesComptees : public IFabriqueImages
{
public:
    explicit ImagesComptees(FabriqueImagesVue3D& f) : FF(f) {}
    QImage ImageNumerotee(const TProjet& p, const TLocal& l) override { return Compte(FF.ImageNumerotee(p, l)); }
    QImage ImageVue(const TProjet& p, const TLocal& l, int s, VueRapport v) override { return Compte(FF.ImageVue(p, l, s, v)); }
    int images = 0;

private:
    // The argument is evaluated first, so the count rises once the wrapped factory has returned.
    // An empty picture counts like any other.
    QImage Compte(QImage i)
    {
        ++images;
        return i;
    }
    // Not owned: the wrapped factory must outlive this object. The benchmark keeps one for the
    // whole run and makes a new counter in each iteration.
    FabriqueImagesVue3D& FF;
};

void BM_RapportDemo(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the local objects the global pointers
    // below are set to.
    GlobauxRestaures globaux;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/"));
    TSysteme systeme;
    systeme.InitChemins(QStringLiteral(QUILMO_SOURCE_DIR));
    systeme.SetCurrentCountry(1);
    systeme.SetCurrentLanguage(1);
    SystemeCourant = &systeme;
    TSession session;
    SessionCourante = &session;
    TTranslation translation;
    // The translation and the catalogue take their paths from systeme, so InitChemins has to come
    // before both loads.
    translation.LoadCsv(systeme.PathTraduction());
    translation.TranslateLesMessages(1);
    TranslationCourante = &translation;
    TBaseTech base;
    base.LoadBaseTech(systeme.PathBaseTech(), systeme.PathRessource(), 1, true);
    BaseTechCourante = &base;
    auto captures = std::make_shared<CapturesVue3D>();
    captures->PathRessource = systeme.PathRessource();
    if (!captures->IsUsable()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    FabriqueImagesVue3D fabrique(captures);
    // 0 clears the views, 1 keeps the default choice, 2 keeps it and sets Vr as well.
    const int mode = static_cast<int>(state.range(0));
    int locaux = 0;
    int images = 0;
    int etapes = 0;
    double plusLongue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TProjet projet(nullptr);
        XmlDocument doc;
        if (!doc.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "tests/fixtures/model/projet_demo.xml"))) {
            state.SkipWithError("demo project not read");
            return;
        }
        projet.ReadXml(doc.FindRoot("projetquilmo_2"), true);
        TChoixImpression choix;
        choix.NomFichier = QStringLiteral("bench");
        choix.Locaux = LocauxAImprimer(projet);
        if (mode == 0)
            choix.Vues = ChoixVues{};
        choix.Vr = mode == 2;
        ImagesComptees comptees(fabrique);
        state.ResumeTiming();
        AssemblageRapport a(projet, choix, comptees);
        if (!a.Demarre()) {
            state.SkipWithError("report refused");
            return;
        }
        QElapsedTimer t;
        // Each step is timed alone; the maximum is kept over both iterations, so it is a worst
        // case and not a mean.
        for (bool suite = true; suite;) {
            t.start();
            suite = a.Etape();
            plusLongue = std::max(plusLongue, t.nsecsElapsed() / 1e9);
        }
        // Etape returning false only says that no step follows; the state tells a finished report
        // from one that stopped early.
        if (a.EtatCourant() != AssemblageRapport::Etat::Termine) {
            state.SkipWithError(qPrintable(a.Erreur()));
            return;
        }
        state.PauseTiming();
        locaux = static_cast<int>(choix.Locaux.size());
        images = comptees.images;
        etapes = a.EtapesTotal();
        QFile::remove(a.Fichier());
        // Timing restarts before the closing brace, so the destruction of the report and the
        // project is part of the measured time.
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    // Rate plus invert gives elapsed time / (iterations x rooms): 40 s for 2 iterations of 4 rooms
    // shows 5 s per room.
    state.counters["s/room"] = benchmark::Counter(n * locaux, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // With no picture the divisor falls back to 1 per iteration, and the counter then shows the
    // seconds of a whole report.
    state.counters["s/picture"] =
        benchmark::Counter(n * std::max(images, 1), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps"] = etapes;
    state.counters["longest step s"] = plusLongue;
}
BENCHMARK(BM_RapportDemo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

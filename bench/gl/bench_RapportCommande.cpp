// The report command of the example project as a user runs it (settings, catalogue, project, the
// 3D page's off-screen pictures, merge), under xvfb-run: with the default views, and without views.
// Counters: seconds per room (its numbered picture, pages and views) and per view picture.

#include "../ContexteBench.h"
#include "shell/RapportLigneCommande.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_CommandeRapportExemple(benchmark::State& state)
{
    GlobauxRestaures globaux;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/"));
    const QString sortie = QDir(home.path()).filePath("exemple.pdf");
    QStringList arguments{"--rapport", QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), "--sortie", sortie,
                          "--langue", "fr"};
    if (state.range(0) == 0)
        arguments << "--vues" << "aucune";
    int locaux = 0;
    int vues = 0;
    double sVues = 0;
    QString erreur;
    for (auto _ : state) {
        RapportLigneCommande commande([&erreur](const QString& l) { erreur += l; });
        locaux = 0;
        vues = 0;
        commande.EtapeFaite = [&](const QString& etape, double s) {
            locaux += etape.startsWith(QStringLiteral("Image numérotée"));
            if (etape.startsWith(QStringLiteral("Vue 3D :"))) {
                ++vues;
                sVues += s;
            }
        };
        if (commande.Execute(arguments) != 0) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        QFile::remove(sortie);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["s/room"] = benchmark::Counter(n * std::max(locaux, 1), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s/view picture"] = vues > 0 ? sVues / (n * vues) : 0.0;
    state.counters["rooms"] = locaux;
    state.counters["view pictures"] = vues;
}
BENCHMARK(BM_CommandeRapportExemple)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

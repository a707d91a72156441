#include "airflow/TGraphique.h"
#include "DemoSalles.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

#include <benchmark/benchmark.h>

#include <memory>

// Jets of whole rooms for one season with the demo catalogue: (a) 50 single-jet wall grilles and
// nozzles along the walls of a 40 x 15 x 6 m hall, (b) 50 four-way ceiling diffusers on a grid in a
// 30 x 15 x 3 m office, (c) the rooms of the demo project. Goals: (a) under 20 ms, (b) under
// 100 ms. Counters: jets, pairs whose impact boxes overlap, pairs that collide, ms per jet.

namespace {

// The demo data with the hall and the office added, built afresh for each benchmark.
struct Donnees : SallesDemo
{
    TLocal* hall = nullptr;
    TLocal* bureau = nullptr;

    Donnees()
    {
        hall = Hall();
        bureau = Bureau();
    }

    // (a): 17 terminals on each long wall, 8 on each short wall, grilles and nozzles in turn, at
    // heights between 3 and 4.5 m.
    TLocal* Hall()
    {
        TUnite* grille = Modele(3);
        TUnite* buse = Modele(8);
        TLocal* l = grille && buse ? NouveauLocal(40, 15, 6) : nullptr;
        if (!l)
            return nullptr;
        int n = 0;
        auto modele = [&] { return (n++ % 2) ? buse : grille; };
        for (int i = 0; i < 17; ++i) {
            const double x = -20 + 40.0 * (i + 0.5) / 17;
            Ajoute(l, modele(), {x, -7.5, 3.0 + 0.5 * (i % 4)}, {0, 1, 0});
            Ajoute(l, modele(), {x + 0.6, 7.5, 3.25 + 0.5 * (i % 3)}, {0, -1, 0});
        }
        for (int i = 0; i < 8; ++i) {
            const double y = -7.5 + 15.0 * (i + 0.5) / 8;
            Ajoute(l, modele(), {-20, y, 3.5 + 0.25 * (i % 3)}, {1, 0, 0});
            Ajoute(l, modele(), {20, y + 0.4, 4.0 - 0.25 * (i % 3)}, {-1, 0, 0});
        }
        return l;
    }

    // (b): 10 x 5 four-way ceiling diffusers, 3 m apart.
    TLocal* Bureau()
    {
        TUnite* carre = Modele(1);
        TLocal* l = carre ? NouveauLocal(30, 15, 3) : nullptr;
        if (!l)
            return nullptr;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 5; ++j)
                Ajoute(l, carre, {-13.5 + 3.0 * i, -6 + 3.0 * j, 1.5}, {0, 0, -1});
        return l;
    }
};

void CompteJets(benchmark::State& state, const std::vector<std::unique_ptr<TGraphique>>& modeles)
{
    int jets = 0, recouvrent = 0, collisions = 0;
    for (auto& g : modeles) {
        jets += g->local->Statistiques.jets;
        recouvrent += g->local->Statistiques.pairesRecouvrantes;
        collisions += g->local->Statistiques.pairesEnCollision;
    }
    state.counters["rooms"] = static_cast<double>(modeles.size());
    state.counters["jets"] = jets;
    state.counters["pairs_overlapping"] = recouvrent;
    state.counters["pairs_colliding"] = collisions;
    if (jets > 0)
        // Seconds per jet (printed with its SI prefix: 150u is 150 microseconds).
        state.counters["time_per_jet"] =
            benchmark::Counter(jets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CalculeSalles(benchmark::State& state, const Donnees& d, const std::vector<TLocal*>& salles)
{
    if (salles.empty() || !salles.front()) {
        state.SkipWithError("demo data missing");
        return;
    }
    std::vector<std::unique_ptr<TGraphique>> modeles;
    for (TLocal* l : salles) {
        modeles.push_back(std::make_unique<TGraphique>());
        modeles.back()->LoadFromScene2DQuilmo(*d.projet, *l);
    }
    for (auto _ : state)
        for (auto& g : modeles)
            g->CalculeJetsDairs(1);
    CompteJets(state, modeles);
}

void BM_Jets_Hall50GrillesEtBuses(benchmark::State& state)
{
    const Donnees d;
    CalculeSalles(state, d, {d.hall});
}
BENCHMARK(BM_Jets_Hall50GrillesEtBuses)->Unit(benchmark::kMillisecond);

void BM_Jets_Bureau50DiffuseursQuatreVoies(benchmark::State& state)
{
    const Donnees d;
    CalculeSalles(state, d, {d.bureau});
}
BENCHMARK(BM_Jets_Bureau50DiffuseursQuatreVoies)->Unit(benchmark::kMillisecond);

// The 3D page loads the room before each first computation: the hall loaded and computed, with
// fresh memory for every section.
void BM_Jets_Hall50ChargeEtCalcule(benchmark::State& state)
{
    const Donnees d;
    if (!d.hall) {
        state.SkipWithError("demo data missing");
        return;
    }
    int jets = 0;
    for (auto _ : state) {
        TGraphique g;
        g.LoadFromScene2DQuilmo(*d.projet, *d.hall);
        g.CalculeJetsDairs(1);
        jets = g.local->Statistiques.jets;
        benchmark::DoNotOptimize(jets);
    }
    state.counters["jets"] = jets;
}
BENCHMARK(BM_Jets_Hall50ChargeEtCalcule)->Unit(benchmark::kMillisecond);

// The rooms of the demo project as read (the hall and office above come after them).
void BM_Jets_SallesDuProjetDemo(benchmark::State& state)
{
    const Donnees d;
    CalculeSalles(state, d, d.demo);
}
BENCHMARK(BM_Jets_SallesDuProjetDemo)->Unit(benchmark::kMillisecond);

} // namespace

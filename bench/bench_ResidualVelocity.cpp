#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "DemoSalles.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

// The residual-velocity search with the demo catalogue, per season: the rooms of the demo project,
// a 10-terminal room and a 50-terminal room. Goals per season: 10 terminals under 0.4 s, 50 under
// 4 s. Counters: probes (computations counted by the search, plus the overshoot probe), seconds
// spent computing jets and walking the grid over the whole search, points offered to the grid per
// walk, cells marked by the last walk, and the velocity found. The argument is the number of threads
// that mark the grid.

namespace {

// The demo data with two offices added, built afresh for each benchmark.
struct DonneesVr : SallesDemo
{
    std::vector<TLocal*> salles; // demo rooms with terminals
    TLocal* dix = nullptr;
    TLocal* cinquante = nullptr;

    DonneesVr()
    {
        for (TLocal* l : demo)
            if (!l->ListeUnites().IsEmpty())
                salles.push_back(l);
        TUnite* carre = Modele(1);
        if (!carre)
            return;
        // 2 x 5 four-way ceiling diffusers, 2.4 m apart, in a 12 x 6 x 3 m office.
        dix = Bureau(12, 6, 3);
        for (int i = 0; dix && i < 5; ++i)
            for (int j = 0; j < 2; ++j)
                Ajoute(dix, carre, {-4.8 + 2.4 * i, -1.5 + 3.0 * j, 1.5}, {0, 0, -1});
        // 10 x 5 of them, 3 m apart, in a 30 x 15 x 3 m open office.
        cinquante = Bureau(30, 15, 3);
        for (int i = 0; cinquante && i < 10; ++i)
            for (int j = 0; j < 5; ++j)
                Ajoute(cinquante, carre, {-13.5 + 3.0 * i, -6 + 3.0 * j, 1.5}, {0, 0, -1});
    }

    TLocal* Bureau(double L, double W, double H) const
    {
        TLocal* l = NouveauLocal(L, W, H);
        if (!l)
            return nullptr;
        l->SetVt(0.2);
        l->SetTemperatureInterieureHiver(20);
        // An office cooled in winter too: warm air from these ceiling diffusers rises into the
        // ceiling at the overshoot probe and the search would end there.
        l->SetTemperatureSoufflageHiver(18);
        return l;
    }
};

// Sums the split of every probe of one search.
class SondeMesuree final : public ISondeVr
{
public:
    SondeMesuree(TGraphique& g, int saison, int threads) : FSonde(g, saison, threads) {}
    double VolumeZone() override { return FSonde.VolumeZone(); }
    double RatioPourVt(double vt) override
    {
        const double r = FSonde.RatioPourVt(vt);
        ++sondes;
        jets += FSonde.DerniersJetsSecondes;
        marche += FSonde.DerniereMarcheSecondes;
        points += static_cast<double>(FSonde.DernieresStatistiques.pointsProposes);
        cellules = static_cast<double>(FSonde.DernieresStatistiques.cellulesMarquees);
        return r;
    }
    bool CaDepasse() override { return FSonde.CaDepasse(); }
    void RestaureVt(double vt) override { FSonde.RestaureVt(vt); }

    int sondes = 0;
    double jets = 0;
    double marche = 0;
    double points = 0;
    double cellules = 0;

private:
    TSondeVrGraphique FSonde;
};

void Recherche(benchmark::State& state, const DonneesVr& d, const std::vector<TLocal*>& salles, int saison)
{
    if (salles.empty() || !salles.front()) {
        state.SkipWithError("demo data missing");
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    double sondes = 0, jets = 0, marche = 0, points = 0, cellules = 0, vt = 0;
    int issuesAutres = 0, stockees = 0;
    for (auto _ : state) {
        sondes = jets = marche = points = cellules = vt = 0;
        issuesAutres = stockees = 0;
        for (TLocal* l : salles) {
            TGraphique g;
            g.CurrentSaison = saison;
            g.LoadFromScene2DQuilmo(*d.projet, *l);
            SondeMesuree sonde(g, saison, threads);
            const TResultatRechercheVr r = RechercheVr(sonde, *l, saison);
            if (r.Issue != TIssueRechercheVr::Stockee)
                ++issuesAutres;
            else if (std::isfinite(r.Vt)) {
                vt += r.Vt;
                ++stockees;
            }
            sondes += sonde.sondes;
            jets += sonde.jets;
            marche += sonde.marche;
            points += sonde.points;
            cellules += sonde.cellules;
        }
    }
    state.counters["probes"] = sondes;
    state.counters["jets_s"] = jets;
    state.counters["walk_s"] = marche;
    state.counters["points_per_walk"] = sondes > 0 ? points / sondes : 0;
    state.counters["cells_last_walk"] = cellules;
    // Mean over the rooms whose search stored a velocity (the others have none).
    state.counters["vt_found"] = stockees > 0 ? vt / stockees : 0.0;
    state.counters["not_stored"] = issuesAutres;
}

void BM_Vr_SallesDemo_Ete(benchmark::State& s)
{
    const DonneesVr d;
    Recherche(s, d, d.salles, 1);
}
void BM_Vr_SallesDemo_Hiver(benchmark::State& s)
{
    const DonneesVr d;
    Recherche(s, d, d.salles, 2);
}
void BM_Vr_10Terminaux_Ete(benchmark::State& s)
{
    const DonneesVr d;
    Recherche(s, d, {d.dix}, 1);
}
void BM_Vr_10Terminaux_Hiver(benchmark::State& s)
{
    const DonneesVr d;
    Recherche(s, d, {d.dix}, 2);
}
void BM_Vr_50Terminaux_Ete(benchmark::State& s)
{
    const DonneesVr d;
    Recherche(s, d, {d.cinquante}, 1);
}
void BM_Vr_50Terminaux_Hiver(benchmark::State& s)
{
    const DonneesVr d;
    Recherche(s, d, {d.cinquante}, 2);
}

BENCHMARK(BM_Vr_SallesDemo_Ete)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vr_SallesDemo_Hiver)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vr_10Terminaux_Ete)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vr_10Terminaux_Hiver)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vr_50Terminaux_Ete)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Vr_50Terminaux_Hiver)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

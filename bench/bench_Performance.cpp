#include "catalogue/EtatAvx.h"
#include "catalogue/TBaseTech.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

// Line performance: the extended selection computes every line of every proposed family, and the
// jet model computes a family per terminal. Goal: under 100 ns per line. The counter
// "ymm_upper_in_use" is 1 when the upper YMM halves were left in use before the computation (x86
// processors that report it): the state that makes each call into libm's AVX functions pay a
// transition on some Intel server cores, which the computation clears.

namespace {

QString Ressource() { return QStringLiteral(QUILMO_SOURCE_DIR) + "Ressource/"; }

std::unique_ptr<TBaseTech> ChargeBaseDemo()
{
    auto base = std::make_unique<TBaseTech>();
    base->LoadBaseTech(Ressource() + "BaseTech/", Ressource(), 1, true);
    return base;
}

// Grows a diffuser to `n` lines: copies of its own lines with areas stepped up, as a catalogue of
// many sizes would have.
void Agrandit(TBaseDiffuseur& d, int n)
{
    const int origine = d.lignes.Count();
    if (origine == 0)
        return;
    for (int i = origine; i < n; ++i) {
        auto l = std::make_unique<TBaseTerminalLigne>();
        l->CopyFrom(d.lignes.Items(i % origine));
        const double f = 1.0 + 0.01 * (i / origine);
        l->Ak_S *= f;
        l->Ak_R *= f;
        d.lignes.Add(std::move(l));
    }
}

THypotheseCalcul HypPour(const TBaseDiffuseur& d)
{
    THypotheseCalcul h = InitHypotheseCalcul();
    h.psens_air = d.Utilisation == 3 ? 3 : 1;
    h.pDebit = d.lignes.IsEmpty() ? 300.0 : d.lignes.First()->debit_confort;
    h.pIsTestAcoustique = true;
    return h;
}

// Adds the number of lines and the mean cost of one line in nanoseconds.
void AfficheCoutParLigne(benchmark::State& state, int lignes, double nsTotal)
{
    state.counters["lines"] = lignes;
    if (lignes > 0)
        state.counters["ns_per_line"] = benchmark::Counter(nsTotal / lignes, benchmark::Counter::kAvgIterations);
}

double NsDepuis(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

// One family of 1,000 lines (the square ceiling diffuser of the demo base, grown).
static void BM_CalculeIndicateurs_Famille1000Lignes(benchmark::State& state)
{
    auto base = ChargeBaseDemo();
    TBaseDiffuseur* d = nullptr;
    for (TBaseArticle* a : base->articles)
        if ((d = dynamic_cast<TBaseDiffuseur*>(a)))
            break;
    if (!d) {
        state.SkipWithError("demo base has no diffuser");
        return;
    }
    Agrandit(*d, 1000);
    const THypotheseCalcul h = HypPour(*d);
    double ns = 0.0;
    state.counters["ymm_upper_in_use"] = MoitiesHautesYmmEnUsage() ? 1 : 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d->CalculeIndicateurs(h, true);
        benchmark::DoNotOptimize(d->lignes.Last()->indicateurs->dbA);
        ns += NsDepuis(t0);
    }
    AfficheCoutParLigne(state, d->lignes.Count(), ns);
}
BENCHMARK(BM_CalculeIndicateurs_Famille1000Lignes)->Unit(benchmark::kMicrosecond);

// Every family of the demo base scaled up to 1,000 lines each.
static void BM_CalculeIndicateurs_BaseAgrandie(benchmark::State& state)
{
    auto base = ChargeBaseDemo();
    std::vector<std::pair<TBaseDiffuseur*, THypotheseCalcul>> familles;
    int lignes = 0;
    for (TBaseArticle* a : base->articles)
        if (auto* d = dynamic_cast<TBaseDiffuseur*>(a)) {
            Agrandit(*d, 1000);
            familles.emplace_back(d, HypPour(*d));
            lignes += d->lignes.Count();
        }
    double ns = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (auto& [d, h] : familles) {
            d->CalculeIndicateurs(h, true);
            benchmark::DoNotOptimize(d->lignes.Last()->indicateurs->dbA);
        }
        ns += NsDepuis(t0);
    }
    AfficheCoutParLigne(state, lignes, ns);
}
BENCHMARK(BM_CalculeIndicateurs_BaseAgrandie)->Unit(benchmark::kMillisecond);

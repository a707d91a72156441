// Changing many terminals at once on the room page: what the panel costs with 200 terminals ticked
// (100 four-way diffusers, 100 single-jet grilles), for its rows and for an applied flow.

#include "ContexteBench.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "editing/TModificationUnites.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The two parts are joined with nothing between them, so callers pass a path without a leading
// slash and the root has to end with one.
QString Source(const char* chemin)
{
    return QStringLiteral(QUILMO_SOURCE_DIR) + QString::fromLatin1(chemin);
}

struct Salle200
{
    // Declared first, so it is destroyed last, once the project and the catalogue below are gone.
    GlobauxRestaures globaux;
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    TProjet projet{nullptr};
    TLocal* local = nullptr;

    Salle200()
    {
        base->LoadBaseTech(Source("Ressource/BaseTech/"), Source("Ressource/"), 1, true);
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        for (int k = 0; k < 200; ++k) {
            // Odd ranks take family 3 and even ranks family 1, which gives 100 of each; the
            // dimensions looked up below follow the same choice, 400 x 150 for family 3 and 300 x
            // 300 for family 1.
            const int fam = k % 2 ? 3 : 1;
            auto* d = dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(fam));
            auto* u = new TUnite(local);
            local->ListeUnites().Add(u);
            u->SetIdFam(fam);
            u->TerminalLigne()->CopyFrom(fam == 3 ? d->GetLigneFromDim(0, 400, 150) : d->GetLigneFromDim(0, 300, 300));
            THypotheseCalcul h = InitHypotheseCalcul();
            h.ppose = d->Pose;
            h.pDebit = 600;
            u->SetHypotheses(h);
            u->SetNormale3D(TNormale3D(0, 0, -1));
            u->SetSelected(true);
        }
    }
};

void BM_ModificationUnites_Rangees(benchmark::State& state)
{
    Salle200 s;
    TModificationUnites m;
    for (auto _ : state) {
        m.Rafraichit(s.local, s.base.get(), TUnitesSaisie{});
        benchmark::DoNotOptimize(m.Possibles().nombre);
    }
    state.counters["terminals"] = m.Possibles().nombre;
}
BENCHMARK(BM_ModificationUnites_Rangees)->Unit(benchmark::kMillisecond);

void BM_ModificationUnites_DebitApplique(benchmark::State& state)
{
    Salle200 s;
    TModificationUnites m;
    // Done once ahead of the loop, so this first fill of the panel is not timed.
    m.Rafraichit(s.local, s.base.get(), TUnitesSaisie{});
    TDemandeModification d;
    int appliquees = 0;
    bool bascule = false;
    for (auto _ : state) {
        // The terminals start at 600, so the first request is for 650 and the next for 600: each
        // asks for a flow other than the one last requested.
        d.debit = bascule ? QStringLiteral("600") : QStringLiteral("650");
        bascule = !bascule;
        if (m.Modifie(d, s.local, s.base.get(), TUnitesSaisie{}, 46000.0).statut == StatutModification::Appliquee)
            appliquees += m.Possibles().nombre;
    }
    // kAvgIterations divides the sum by the number of iterations: with 200 terminals per applied
    // request it shows 200 when all were applied and 100 if half were refused.
    state.counters["terminals"] = benchmark::Counter(appliquees, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModificationUnites_DebitApplique)->Unit(benchmark::kMillisecond);

} // namespace

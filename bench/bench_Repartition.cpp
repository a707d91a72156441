// Spreading 50 terminals over a ceiling (5 rows, 10 columns) and validating them into the room with
// the demo catalogue's options and accessories.

#include "ContexteBench.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "selection/TRepartition.h"
#include "selection/TValidationSelection.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Nothing is inserted between the two parts, so QUILMO_SOURCE_DIR has to end with a slash:
// "Ressource/" is appended to it as it stands.
QString Source(const char* chemin)
{
    return QStringLiteral(QUILMO_SOURCE_DIR) + QString::fromLatin1(chemin);
}

// The setting both benchmarks build before their timed loop, so loading the catalogue is not
// measured. The globals point at members of this object, which must therefore outlive every call
// that reads them.
struct Plafond50
{
    GlobauxRestaures globaux;
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    TProjet projet{nullptr};
    TLocal* local = nullptr;
    TBaseDiffuseur* article = nullptr;
    const TBaseTerminalLigne* ligne = nullptr;
    TSelection selection;
    TRepartition repartition;
    TSysteme systeme;
    std::unique_ptr<TLignesKmat> kmat = std::make_unique<TLignesKmat>(Source("Ressource/"));
    // Member initialisers run before the constructor's body, so this holds the pointer that was
    // current before the body replaces it.
    TLignesKmat* ancienKmat = LignesKmatCourantes;

    Plafond50()
    {
        base->LoadBaseTech(Source("Ressource/BaseTech/"), Source("Ressource/"), 1, true);
        BaseTechCourante = base.get();
        SystemeCourant = &systeme;
        LignesKmatCourantes = kmat.get();
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur_Native(20);
        local->SetLargeur_Native(10);
        local->SetHauteur_Native(3);
        // The cast gives null when there is no such article or it is of another type; ligne then
        // stays null, which is what the benchmarks test before they run.
        article = dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(1));
        ligne = article && !article->lignes.IsEmpty() ? article->lignes[0] : nullptr;
        // A country where the article is sold, so that its options are chosen.
        for (int pays = 1; article && pays <= NB_PAYS_BASETECH; ++pays)
            if (article->isOkForPays(pays, false)) {
                // The first country that accepts the article wins; when none does, systeme keeps
                // the country it was built with.
                systeme.SetCurrentCountry(pays);
                break;
            }
        // The defaults come first, since this assignment replaces the whole structure and would
        // wipe the two values set below.
        selection.FHypotheses = InitHypotheseCalcul();
        selection.FHypotheses.ppose = 2;
        selection.FHypotheses.pDebit = 100;
        repartition.Reinitialise(2, local, 1, false, false);
        repartition.SetTexte(ChampRepartition::LignesPlafond, QStringLiteral("5"));
        repartition.SetTexte(ChampRepartition::ColonnesPlafond, QStringLiteral("10"));
    }
    // The body runs before the members are destroyed, so the global has left kmat by the time its
    // unique_ptr frees it.
    ~Plafond50() { LignesKmatCourantes = ancienKmat; }
};

void BM_Repartition_Disposition50(benchmark::State& state)
{
    Plafond50 s;
    if (!s.ligne) {
        state.SkipWithError("no line in the demo catalogue");
        return;
    }
    qsizetype n = 0;
    for (auto _ : state) {
        int erreur = 0;
        const QList<TDisposition> l = s.repartition.CalculeDisposition(*s.ligne, 20, 10, 3, erreur);
        // A layout that fails counts as 0 terminals, so the counter shows 50 only when the last
        // pass succeeded.
        n = erreur == DISPOSITION_OK ? l.size() : 0;
        benchmark::DoNotOptimize(n);
    }
    state.counters["terminals"] = static_cast<double>(n);
}
BENCHMARK(BM_Repartition_Disposition50)->Unit(benchmark::kMicrosecond);

void BM_Repartition_Validation50(benchmark::State& state)
{
    Plafond50 s;
    if (!s.ligne) {
        state.SkipWithError("no line in the demo catalogue");
        return;
    }
    TValidationSelection visite;
    visite.Entre(s.selection, s.local);
    qsizetype n = 0;
    int arbres = 0;
    int options = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied off the clock: otherwise the room would hold 50, 100, then 150 units, and later
        // passes would not measure the same work.
        s.local->ListeUnites().Clear();
        state.ResumeTiming();
        const TResultatValidation r = visite.Valide({s.article, s.ligne, false}, s.selection, s.local, s.repartition,
                                                    46000.0, [&arbres](TUnite*) { ++arbres; });
        n = r.UnitesCreees.size();
        // Counts the last unit alone, not the sum over the 50; the test on n keeps last() off an
        // empty list.
        options = n ? r.UnitesCreees.last()->ListeOptionsTerminal().Count() + r.UnitesCreees.last()->ListeAccessoires().Count() : 0;
    }
    state.counters["terminals"] = static_cast<double>(n);
    state.counters["options_and_accessories"] = options;
    // arbres adds up over all passes, unlike n and options, hence the division: 30 calls in 10
    // passes give 3.
    state.counters["tree_rebuilds_per_validation"] = static_cast<double>(arbres) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Repartition_Validation50)->Unit(benchmark::kMillisecond);

} // namespace

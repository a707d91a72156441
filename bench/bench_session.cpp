#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <QString>

// The settings file of a user with many projects is read once at start-up and written at every exit;
// the browser sorts the list after reading.

namespace {

void Remplit(TSession& s, int n)
{
    for (int i = 0; i < n; ++i) {
        auto* p = new TProjet(&s, i + 1);
        s.ListeProjets().Add(p);
        p->SetNomProjet(QStringLiteral("Projet %1 bâtiment").arg((i * 7919) % n));
        p->SetDateCreation(45000.0 + (i * 31) % 997 + 0.001 * i);
        p->SetDateModification(45500.0 + (i * 17) % 991 + 0.0007 * i);
        p->SetDossierParent(i % 13);
    }
}

} // namespace

static void BM_SessionSaveToXml(benchmark::State& state)
{
    TSession s;
    Remplit(s, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XmlDocument doc;
        s.SaveToXml(doc.CreateRoot("quilmo_2"));
        benchmark::DoNotOptimize(doc.SaveToData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SessionSaveToXml)->Arg(2000);

static void BM_SessionReadXml(benchmark::State& state)
{
    TSession s;
    Remplit(s, static_cast<int>(state.range(0)));
    XmlDocument doc;
    s.SaveToXml(doc.CreateRoot("quilmo_2"));
    const QByteArray data = doc.SaveToData();
    for (auto _ : state) {
        XmlDocument lu;
        lu.LoadFromData(data);
        TSession back;
        back.ReadXml(lu.FindRoot("quilmo_2"));
        benchmark::DoNotOptimize(back.ListeProjets().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 20,000 summaries: a file that long is read at start-up on the UI thread, in time linear in its length.
BENCHMARK(BM_SessionReadXml)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

static void BM_SortProjetsParTypeDeTri(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TSession s;
        Remplit(s, 2000);
        s.SetTypeDeTri(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        s.SortProjetsParTypeDeTri();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SortProjetsParTypeDeTri)->Arg(0)->Arg(2);

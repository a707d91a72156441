#include "ContexteBench.h"
#include "MesurePhase.h"

#include "editing/TfrmOuvrir.h"
#include "model/FolderTree.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <memory>

// The settings file of a user with many projects is read once at start-up and written at every exit;
// the browser sorts the list after reading. At start-up the browser's tree is read from its file,
// every project placed under its folder and the tree view filled: in time linear in the projects and
// folders. Goals: 100,000 projects of one folder within 12 times 10,000, and 10,000 within 12 times
// 1,000; 100,000 sibling folders within 12 times 10,000 and 400 MB of peak growth.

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

namespace {

// The browser page as the loading page hands it the tree read from "directories.xml": `dossiers`
// sibling folders under the root of projects in progress, `projets` projects in that root.
struct DemarrageNavigateur
{
    GlobauxRestaures globaux;
    TSession session;
    TDataModuleQuilmo module;
    XmlDocument repertoires;
    std::unique_ptr<TfrmOuvrir> page;

    DemarrageNavigateur(int projets, int dossiers)
    {
        for (int i = 0; i < projets; ++i) {
            auto* p = new TProjet(&session, i + 1);
            session.ListeProjets().Add(p);
            p->SetNomProjet(QStringLiteral("Projet %1").arg(i));
            p->SetDossierParent(0);
        }
        pugi::xml_node racine = repertoires.CreateRoot("directories");
        pugi::xml_node encours = XmlAddChild(racine, "dir_spe");
        XmlSetAttribute(encours, "nom", QStringLiteral("Projets en cours"));
        XmlSetAttribute(encours, "index", QStringLiteral("0"));
        for (int i = 1; i <= dossiers; ++i) {
            pugi::xml_node d = XmlAddChild(encours, "dir");
            XmlSetAttribute(d, "nom", QStringLiteral("Dossier %1").arg(i));
            XmlSetAttribute(d, "index", QString::number(i));
        }
        SessionCourante = &session;
        ProjetCourant = nullptr;
        page = std::make_unique<TfrmOuvrir>();
    }
    ~DemarrageNavigateur()
    {
        // The page's tree outlives the page when there is no main window.
        page->Navigateur().Arbre().Clear();
        page.reset();
    }

    // As before a start: no tree, no page. A large request has the allocator sort and merge what was
    // just freed now: done by the first large request of the measured part, it cost more than the
    // placing itself, where a start, on memory never freed, has nothing to sort.
    void Vide()
    {
        page->Navigateur().Arbre().Clear();
        page = std::make_unique<TfrmOuvrir>();
        std::free(std::malloc(1 << 20));
    }

    // The loading page's steps: the tree read, the projects placed, the view filled.
    void Demarre()
    {
        module.IterateNodes(repertoires.FindRoot("directories"), nullptr, page->Navigateur().Arbre());
        page->ArborescenceChargee();
    }
    // The nodes of the tree, counted by walking it.
    int Noeuds() const
    {
        const FolderTree& arbre = page->Navigateur().Arbre();
        int noeuds = 0;
        for (FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n))
            ++noeuds;
        return noeuds;
    }
};

void Demarrage(benchmark::State& state, int projets, int dossiers)
{
    DemarrageNavigateur d(projets, dossiers);
    const MesurePhase m;
    // Once before the measure: every size is then timed on memory the process has taken already,
    // not on the system's page faults of a first use, which the smaller sizes never wait for.
    d.Demarre();
    for (auto _ : state) {
        state.PauseTiming();
        d.Vide();
        state.ResumeTiming();
        d.Demarre();
    }
    if (d.Noeuds() != projets + dossiers + 1)
        state.SkipWithError("a project or a folder was not placed");
    state.SetItemsProcessed(state.iterations() * (projets + dossiers));
    state.counters["peak_growth_MB"] = m.CroissancePicMo();
}

void TaillesDemarrage(benchmark::internal::Benchmark* b, std::initializer_list<int> tailles)
{
    for (int n : tailles)
        if (n < 100000 || !qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE"))
            b->Arg(n);
}

} // namespace

static void BM_Demarrage_ProjetsDUnDossier(benchmark::State& state)
{
    Demarrage(state, static_cast<int>(state.range(0)), 0);
}
// QUILMO_BENCH_RAPIDE (the smoke run) leaves out 100,000.
BENCHMARK(BM_Demarrage_ProjetsDUnDossier)
    ->Apply([](benchmark::internal::Benchmark* b) { TaillesDemarrage(b, {1000, 10000, 100000}); })
    ->Unit(benchmark::kMillisecond);

static void BM_Demarrage_DossiersVoisins(benchmark::State& state)
{
    Demarrage(state, 0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Demarrage_DossiersVoisins)
    ->Apply([](benchmark::internal::Benchmark* b) { TaillesDemarrage(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond);

// The browser entered with every project in one folder: the cards made are those of the box, however
// many projects the folder holds. Goal: 100,000 projects within 2 times 1,000.
static void BM_CartesDUnDossier(benchmark::State& state)
{
    DemarrageNavigateur d(static_cast<int>(state.range(0)), 0);
    d.Demarre();
    FolderNode* racine = d.page->Navigateur().Arbre().Item(0);
    for (auto _ : state) {
        d.page->SelectionneNoeud(racine);
        // What the window's event loop does next: the entry's posted events, then the cards of the
        // entry before go. Left to pile up, each card removed looked through all of them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Items: the cards one entry makes.
    const auto cartes = d.page->findChildren<QWidget*>(QRegularExpression("^card\\d+$")).size();
    if (cartes == 0)
        state.SkipWithError("no card");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cartes));
}
BENCHMARK(BM_CartesDUnDossier)
    ->Apply([](benchmark::internal::Benchmark* b) { TaillesDemarrage(b, {1000, 100000}); })
    ->Unit(benchmark::kMillisecond);

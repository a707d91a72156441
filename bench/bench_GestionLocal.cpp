// The room management page with 200 terminals (100 four-way ceiling diffusers, 100 single-jet wall
// grilles), offscreen: entering the page (model, throws, cards built and painted), and a card click,
// select-all and the modification panel with every terminal ticked.

#include "ContexteBench.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "editing/TfrmGestionLocal.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

#include <memory>

namespace {

QString Source(const char* chemin)
{
    return QStringLiteral(QUILMO_SOURCE_DIR) + QString::fromLatin1(chemin);
}

struct Page200
{
    GlobauxRestaures globaux;
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    TProjet projet{nullptr};
    TLocal* local = nullptr;
    std::unique_ptr<TfrmGestionLocal> page;

    explicit Page200(bool selectionnes)
    {
        base->LoadBaseTech(Source("Ressource/BaseTech/"), Source("Ressource/"), 1, true);
        BaseTechCourante = base.get();
        SessionCourante = nullptr;
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur_Native(40);
        local->SetLargeur_Native(30);
        local->SetHauteur_Native(4);
        for (int k = 0; k < 200; ++k) {
            const bool grille = k % 2;
            const int fam = grille ? 3 : 1;
            auto* d = dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(fam));
            auto* u = new TUnite(local);
            local->ListeUnites().Add(u);
            u->SetIdFam(fam);
            u->SetFormeJetDAir(d->FormeJetDair);
            THypotheseCalcul h = InitHypotheseCalcul();
            h.psens_air = 1;
            h.ppose = grille ? 1 : 2;
            h.pDebit = grille ? 450 : 400;
            h.pVT = 0.25;
            h.pIsEffetParoi = !grille;
            d->CalculeIndicateurs(h, true);
            u->TerminalLigne()->CopyFrom(grille ? d->GetLigneFromDim(0, 400, 150) : d->GetLigneFromDim(0, 300, 300));
            u->SetHypotheses(h);
            const int i = k / 2;
            if (grille) {
                u->SetNormale3D(TNormale3D(1, 0, 0));
                u->SetCentre(TPoint3DQuilmo(-19.96, -14 + 0.28 * i, 1.5));
                u->SetDimXReele(0.08);
                u->SetDimYReele(0.4);
                u->SetDimZReele(0.15);
            } else {
                u->SetNormale3D(TNormale3D(0, 0, -1));
                u->SetCentre(TPoint3DQuilmo(-16 + 3.5 * (i % 10), -13 + 2.8 * (i / 10), 1.96));
                u->SetDimXReele(0.3);
                u->SetDimYReele(0.3);
                u->SetDimZReele(0.08);
            }
            u->SetSelected(selectionnes);
        }
        ProjetCourant = &projet;
        BatimentCourant = b;
        LocalCourant = local;
        page = std::make_unique<TfrmGestionLocal>();
        page->resize(1280, 800);
        page->show();
    }
    ~Page200()
    {
        page.reset();
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
    }
};

int CartesFaites(TfrmGestionLocal& page)
{
    int n = 0;
    for (QWidget* w : page.lyParent()->findChildren<QWidget*>())
        n += w->objectName().startsWith(QStringLiteral("lyCardUnite"));
    return n;
}

// Entry: model loaded, throws computed, 200 cards built, then the page painted.
void BM_GestionLocal_Entree(benchmark::State& state)
{
    Page200 s(false);
    for (auto _ : state) {
        s.page->ClearCardsListeUnites();
        s.page->InitForm();
        // What the event loop does before the first paint: polish and lay out the new cards.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(s.page->lyParent()->grab());
    }
    state.counters["terminals"] = s.local->ListeUnites().Count();
    // Cards are made as they scroll into view: those of the first screen.
    state.counters["cards_made"] = static_cast<double>(CartesFaites(*s.page));
}
BENCHMARK(BM_GestionLocal_Entree)->Unit(benchmark::kMillisecond);

// The cards' figures alone: the room loaded into the page's model, the throws, 200 cards' texts.
void BM_GestionLocal_TextesCartes(benchmark::State& state)
{
    Page200 s(false);
    TCartesUnites cartes;
    for (auto _ : state) {
        cartes.Remplit(s.projet, *s.local, s.base.get(), TUnitesAffichage{});
        benchmark::DoNotOptimize(cartes.Cartes().size());
    }
    state.counters["terminals"] = static_cast<double>(cartes.Cartes().size());
}
BENCHMARK(BM_GestionLocal_TextesCartes)->Unit(benchmark::kMillisecond);

// One card of 200 ticked clicked: its frame, the count and the panel's rows.
void BM_GestionLocal_ClicCarte(benchmark::State& state)
{
    Page200 s(true);
    s.page->InitForm();
    QWidget* carte = s.page->lyParent()->findChild<QWidget*>(QStringLiteral("lyCardUnite05"));
    if (!carte) {
        state.SkipWithError("no card");
        return;
    }
    auto clic = [&] {
        QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(100, 30), carte->mapToGlobal(QPointF(100, 30)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(carte, &relache);
        QCoreApplication::sendPostedEvents();
    };
    for (auto _ : state) {
        clic();
        benchmark::DoNotOptimize(s.page->lyParent()->grab());
        // Ticked back untimed: every iteration unticks one card of 200 ticked, whatever their count.
        state.PauseTiming();
        clic();
        state.ResumeTiming();
    }
    state.counters["terminals"] = s.local->ListeUnites().Count();
}
BENCHMARK(BM_GestionLocal_ClicCarte)->Unit(benchmark::kMillisecond);

// Select-all ticking 200 cards, most of them not made yet; unticked again untimed, so that every
// iteration does the same whatever their count.
void BM_GestionLocal_ToutSelectionner(benchmark::State& state)
{
    Page200 s(false);
    s.page->InitForm();
    int coches = 0;
    for (auto _ : state) {
        s.page->SelectionnerTousClick();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(s.page->lyParent()->grab());
        coches += s.page->Modification().Possibles().nombre;
        state.PauseTiming();
        s.page->SelectionnerTousClick();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["terminals"] = s.local->ListeUnites().Count();
    state.counters["ticked_per_iteration"] = static_cast<double>(coches) / std::max<double>(1, state.iterations());
}
BENCHMARK(BM_GestionLocal_ToutSelectionner)->Unit(benchmark::kMillisecond);

} // namespace

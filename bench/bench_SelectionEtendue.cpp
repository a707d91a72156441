// The extended selection's work for one key released in the flow edit: inputs read back, three
// families (2,000 product lines) computed, the first in the standard range after the extended one
// found nothing, each qualifying line copied into its row with its figures and sound level, the
// columns to hide and the user's sort applied. Headless: the grid paints only what it shows.

#include "ContexteBench.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TSelection.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "selection/TSelectionEtendue.h"
#include "selection/TfrmSelectionEtendue.h"
#include "shell/NumberEdit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableView>

#include <memory>

namespace {

class DistributionFixe : public IDistributionSelection
{
public:
    int NombreTotalUnites() const override { return 3; }
    void AfficheDistributionSpatiale(int) override {}
};

TBaseDiffuseur* Famille(TBaseTech& base, int idFam, int lignes, bool configurable, bool combine)
{
    auto d = std::make_unique<TBaseDiffuseur>();
    d->id_fam = idFam;
    d->K_Lt = 7.0;
    d->K_S_pdc_B = 2.5;
    d->K_S_pdc_C = 2.0;
    d->K_R_pdc_B = 3.0;
    d->K_R_pdc_C = 2.0;
    d->Utilisation = 2;
    d->Pose = 5;
    d->IsCombined = combine;
    d->can_calcul_acoustic_in_QM3D = true;
    for (int i = 0; i < lignes; ++i) {
        auto l = std::make_unique<TBaseTerminalLigne>();
        l->D_mm = 0;
        l->L_mm = 200 + i;
        l->H_mm = 100 + i % 400;
        // Areas for which every line qualifies at a few hundred m³/h a terminal.
        l->Ak_S = 0.005 + 0.00004 * i;
        l->Ak_R = l->Ak_S * 1.2;
        l->code_FERT = 10000 + i;
        l->code_KAMAT = configurable ? 20000 + i : 0;
        l->AbregeKoctSoufflage = QStringLiteral("S%1").arg(i % 7);
        d->lignes.Add(std::move(l));
    }
    TBaseDiffuseur* brut = d.get();
    base.articles.Add(std::move(d));
    return brut;
}

void BM_SelectionEtendue_ChangementDebit(benchmark::State& state)
{
    GlobauxRestaures globaux;
    TBaseTech base;
    Famille(base, 1, 700, false, false); // standard range only: the fallback runs at each change
    Famille(base, 2, 700, true, false);
    Famille(base, 3, 600, true, true);
    BaseTechCourante = &base;
    TSelection sel;
    sel.FListeIdFam = {1, 2, 3};
    sel.FMode = 2;
    sel.FHypotheses.pDebit = 900.0;
    DistributionFixe dist;
    TSelectionEtendue page(sel, base, dist);
    page.Ouvre(ContexteEntrees(), QString());
    page.Modele().sort(colVk, Qt::DescendingOrder);

    bool alterne = false;
    int lignes = 0;
    for (auto _ : state) {
        alterne = !alterne;
        page.ChangeEdit(EditEntree::edDebit, alterne ? QStringLiteral("900") : QStringLiteral("960"));
        lignes = page.Modele().rowCount();
        benchmark::DoNotOptimize(lignes);
    }
    if (lignes != 2000)
        state.SkipWithError("not every product line qualified");
    state.counters["product_lines"] = lignes;
}
BENCHMARK(BM_SelectionEtendue_ChangementDebit)->Unit(benchmark::kMillisecond);

// Page 11 in a 1280 x 800 window (offscreen) over pFamilles of pBase, three terminals on the
// ceiling: the last digit of the flow typed as a key press and release reaching the edit, the
// recomputation it starts, the posted layout events and the grid's visible part repainted.
// pLignes: the rows every change must give, 0 for any number above none.
void ToucheJusquARepeinte(benchmark::State& state, TBaseTech& pBase, const QList<int>& pFamilles, int pLignes)
{
    BaseTechCourante = &pBase;
    TSysteme systeme;
    SystemeCourant = &systeme;
    TProjet projet(nullptr);
    auto* b = new TBatiment(&projet);
    projet.ListeBatiments().Add(b);
    auto* local = new TLocal(b);
    b->ListeLocaux().Add(local);
    local->SetLongueur_Native(12);
    local->SetLargeur_Native(8);
    local->SetHauteur_Native(3);
    ProjetCourant = &projet;
    LocalCourant = local;
    const bool rapide = ModeSelectionRapide;
    ModeSelectionRapide = false;
    const TSelection selection = SelectionCourante;
    SelectionCourante = TSelection();
    SelectionCourante.FHypotheses = InitHypotheseCalcul();
    SelectionCourante.FListeIdFam = pFamilles;
    SelectionCourante.FMode = 2;
    SelectionCourante.FPositionnement = 2;
    {
        TfrmSelectionEtendue page;
        page.resize(1280, 800);
        page.show();
        page.InitForm();
        auto* colonnes = page.findChild<NumberEdit*>(QStringLiteral("edColonnesPlafond"));
        colonnes->setText(QStringLiteral("3"));
        page.DistributionChange(ChampRepartition::ColonnesPlafond);
        auto* debit = page.findChild<NumberEdit*>(QStringLiteral("edDebit"));
        page.Grille()->sortByColumn(colVk, Qt::DescendingOrder);
        QApplication::processEvents();
        page.Selection()->Modele().TextesFormates();

        bool alterne = false;
        int lignes = 0;
        for (auto _ : state) {
            alterne = !alterne;
            state.PauseTiming();
            {
                const QSignalBlocker bloque(debit);
                debit->setText(alterne ? QStringLiteral("90") : QStringLiteral("96"));
            }
            debit->setFocus();
            state.ResumeTiming();
            QKeyEvent appui(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
            QApplication::sendEvent(debit, &appui);
            QKeyEvent relache(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
            QApplication::sendEvent(debit, &relache);
            QApplication::sendPostedEvents();
            page.Grille()->viewport()->repaint();
            lignes = page.Selection()->Modele().rowCount();
            benchmark::DoNotOptimize(lignes);
        }
        const double textes = page.Selection()->Modele().TextesFormates() / static_cast<double>(state.iterations());
        // The rows reported are those of one flow, whichever flow the last iteration typed.
        {
            const QSignalBlocker bloque(debit);
            debit->setText(QStringLiteral("90"));
        }
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QApplication::sendEvent(debit, &appui);
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QApplication::sendEvent(debit, &relache);
        QApplication::sendPostedEvents();
        lignes = page.Selection()->Modele().rowCount();
        if (pLignes > 0 ? lignes != pLignes : lignes == 0)
            state.SkipWithError("the rows expected did not qualify");
        state.counters["product_lines"] = lignes;
        state.counters["families"] = pFamilles.size();
        state.counters["texts_formatted"] = textes;
    }
    SelectionCourante = selection;
    ModeSelectionRapide = rapide;
}

void BM_SelectionEtendue_ToucheJusquARepeinte(benchmark::State& state)
{
    GlobauxRestaures globaux;
    TBaseTech base;
    Famille(base, 1, 700, false, false);
    Famille(base, 2, 700, true, false);
    Famille(base, 3, 600, true, true);
    ToucheJusquARepeinte(state, base, {1, 2, 3}, 2000);
}
BENCHMARK(BM_SelectionEtendue_ToucheJusquARepeinte)->Unit(benchmark::kMillisecond);

// The same over the demo catalogue: every diffuser family the first country offers, in one list.
void BM_SelectionEtendue_ToucheJusquARepeinteDemo(benchmark::State& state)
{
    GlobauxRestaures globaux;
    TBaseTech base;
    base.LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"), QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1,
                      true);
    QList<int> familles;
    for (const TBaseArticle* a : base.articles) {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
        if (d && d->isOkForPays(1, true) && !familles.contains(d->id_fam))
            familles << d->id_fam;
    }
    ToucheJusquARepeinte(state, base, familles, 0);
}
BENCHMARK(BM_SelectionEtendue_ToucheJusquARepeinteDemo)->Unit(benchmark::kMillisecond);

} // namespace

// Placing terminals in the 2D views of a room of 200 terminals: what one drag step and one arrow-key
// step cost the placement controller (shapes of both views, model write, selection texts with the
// level at the listening point, markers, guides; the key step adds the drop, the snap and the redraw
// of both views). The repaint of the views is the page's and is measured with it.

#include "ContexteBench.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TPlacement2D.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "editing/TVueScene2D.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QGraphicsScene>

#include <memory>

namespace {

QString Source(const char* chemin)
{
    return QStringLiteral(QUILMO_SOURCE_DIR) + QString::fromLatin1(chemin);
}

// A 20 x 10 x 3 m room with 200 ceiling diffusers in a 20 x 10 grid, the first one selected.
struct SallePlacement
{
    GlobauxRestaures globaux;
    int ancienneSelection = NumUniteSelectionnee;
    bool ancienneOreille = AfficherOreille;
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    TProjet projet{nullptr};
    TLocal* local = nullptr;

    SallePlacement()
    {
        base->LoadBaseTech(Source("Ressource/BaseTech/"), Source("Ressource/"), 1, true);
        BaseTechCourante = base.get();
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur_Native(20.0);
        local->SetLargeur_Native(10.0);
        local->SetHauteur_Native(3.0);
        auto* d = dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(1));
        for (int k = 0; k < 200; ++k) {
            auto* u = new TUnite(local);
            local->ListeUnites().Add(u);
            u->SetIdFam(1);
            if (d)
                u->TerminalLigne()->CopyFrom(d->GetLigneFromDim(0, 300, 300));
            THypotheseCalcul h = InitHypotheseCalcul();
            h.ppose = 2;
            h.pDebit = 300;
            u->SetHypotheses(h);
            u->SetDimXReele(0.6);
            u->SetDimYReele(0.6);
            u->SetDimZReele(0.08);
            u->SetNormale3D(TNormale3D(0, 0, -1));
            u->SetCentre(TPoint3DQuilmo(-9.5 + (k % 20), -4.5 + (k / 20), 1.5));
        }
        ProjetCourant = &projet;
        LocalCourant = local;
        AfficherOreille = false;
        UniteCourante = local->ListeUnites()[0];
        NumUniteSelectionnee = UniteCourante->NumUnite();
    }
    ~SallePlacement()
    {
        Scene2DCourante.reset();
        LocalQuilmoCourant = nullptr;
        ZoneConfortQuilmoCourante = nullptr;
        ShapeEnDeplacement = nullptr;
        NumUniteSelectionnee = ancienneSelection;
        AfficherOreille = ancienneOreille;
    }
    SallePlacement(const SallePlacement&) = delete;
    SallePlacement& operator=(const SallePlacement&) = delete;
};

void BM_Placement2D_PasDeGlisser(benchmark::State& state)
{
    SallePlacement s;
    TPlacement2D c(TPage2D::Terminaux);
    c.InitScene2D();
    // Grab a terminal of the middle of the room in the top view and move it by one pixel each step.
    const TUnite* u = s.local->ListeUnites()[110];
    const QPointF depart = Scene2DCourante->Echelle.Point3DReelToEcran(u->Centre(), VUE_DESSUS);
    if (!c.layoutMouseDown(VUE_DESSUS, depart)) {
        state.SkipWithError("the terminal could not be grabbed");
        return;
    }
    int pas = 0;
    for (auto _ : state) {
        const bool fait = c.layoutMouseMove(VUE_DESSUS, depart + QPointF(pas % 2, 0.0));
        benchmark::DoNotOptimize(fait);
        ++pas;
    }
    c.layoutMouseUp(VUE_DESSUS, depart);
    state.counters["terminals"] = static_cast<double>(s.local->ListeUnites().Count());
}
BENCHMARK(BM_Placement2D_PasDeGlisser)->Unit(benchmark::kMillisecond);

void BM_Placement2D_PasClavier(benchmark::State& state)
{
    SallePlacement s;
    TPlacement2D c(TPage2D::Terminaux);
    c.InitScene2D();
    bool droite = true;
    for (auto _ : state) {
        // Right then Left in the top view: each one a drag step, a drop and a redraw of both views.
        c.ActionUniteFromKeyboard(droite ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier);
        droite = !droite;
    }
    state.counters["terminals"] = static_cast<double>(s.local->ListeUnites().Count());
}
BENCHMARK(BM_Placement2D_PasClavier)->Unit(benchmark::kMillisecond);

void BM_Placement2D_Reconstruction(benchmark::State& state)
{
    SallePlacement s;
    TPlacement2D c(TPage2D::Terminaux);
    for (auto _ : state)
        c.InitScene2D(); // what F10, a rotation or a duplicate costs after the model change
    state.counters["terminals"] = static_cast<double>(s.local->ListeUnites().Count());
}
BENCHMARK(BM_Placement2D_Reconstruction)->Unit(benchmark::kMillisecond);

// The page's side: both views painted from the controller's records after each step, as the
// placement page does, and drawn into a picture of the frame's size (what the screen gets).
struct VuesPeintes
{
    TVueScene2D dessus{QStringLiteral("lyDessus"), VUE_DESSUS};
    TVueScene2D face{QStringLiteral("lyFace"), VUE_FACE};
    QImage image{430, 350, QImage::Format_ARGB32_Premultiplied};

    explicit VuesPeintes(TPlacement2D& c)
    {
        for (TVueScene2D* v : {&dessus, &face}) {
            v->SetSource(c.Vue(v->Vue().Tag));
            v->SetTailleCadre(QSizeF(430, 350));
        }
    }
    int Repeint()
    {
        int items = 0;
        for (TVueScene2D* v : {&dessus, &face}) {
            v->Peindre();
            QPainter p(&image);
            v->scene()->render(&p);
            items += v->NombreItems();
        }
        return items;
    }
};

void BM_Placement2D_PasDeGlisserEtRepeinte(benchmark::State& state)
{
    SallePlacement s;
    TPlacement2D c(TPage2D::Terminaux);
    c.InitScene2D();
    VuesPeintes vues(c);
    const TUnite* u = s.local->ListeUnites()[110];
    const QPointF depart = Scene2DCourante->Echelle.Point3DReelToEcran(u->Centre(), VUE_DESSUS);
    if (!c.layoutMouseDown(VUE_DESSUS, depart)) {
        state.SkipWithError("the terminal could not be grabbed");
        return;
    }
    int pas = 0;
    int items = 0;
    for (auto _ : state) {
        c.layoutMouseMove(VUE_DESSUS, depart + QPointF(pas % 2, 0.0));
        items = vues.Repeint();
        ++pas;
    }
    c.layoutMouseUp(VUE_DESSUS, depart);
    if (items < 400)
        state.SkipWithError("the views did not paint the terminals");
    state.counters["items"] = items;
    state.counters["terminals"] = static_cast<double>(s.local->ListeUnites().Count());
}
BENCHMARK(BM_Placement2D_PasDeGlisserEtRepeinte)->Unit(benchmark::kMillisecond);

void BM_Placement2D_PasClavierEtRepeinte(benchmark::State& state)
{
    SallePlacement s;
    TPlacement2D c(TPage2D::Terminaux);
    c.InitScene2D();
    VuesPeintes vues(c);
    bool droite = true;
    int items = 0;
    for (auto _ : state) {
        c.ActionUniteFromKeyboard(droite ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier);
        items = vues.Repeint();
        droite = !droite;
    }
    if (items < 400)
        state.SkipWithError("the views did not paint the terminals");
    state.counters["items"] = items;
    state.counters["terminals"] = static_cast<double>(s.local->ListeUnites().Count());
}
BENCHMARK(BM_Placement2D_PasClavierEtRepeinte)->Unit(benchmark::kMillisecond);

} // namespace

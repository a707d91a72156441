// The options page with option tables of a large catalogue: 20,000 terminal
// lines and 2,000 accessory lines over 100 families (500 default rows). The
// rows are built once at the end of loading; a family click, the default tab
// shown again, one change on it and the modification panel for 200 selected
// terminals must each fit in a frame.

#include "ContexteBench.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "model/TLignesDesignation.h"
#include "model/TLignesKmat.h"
#include "model/TOptionsTerminaux.h"
#include "model/u_global.h"
#include "selection/TfrmOptionsTerminaux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int NbFamilles = 100;
constexpr int CaracsParFamille = 4;
constexpr int CondsParCarac = 25;
// Condition codes run from C0 to C1999; the modulo in the rows below wraps at this number, so each
// code used has a label in LibellesCond.csv.
constexpr int NbConds = 2000;

void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenu);
}

// Family f (1..100): catalogue family f, two diffusers (articles 10000 + 2f and
// + 1) of four characteristics of 25 values each, accepting plenum 5000 + f
// (article 20000 + f) of one characteristic of 20 values.
struct GrosCatalogue
{
    GlobauxRestaures globaux;
    // The folder and its files are deleted with this member, which happens after the tables
    // declared below it have been destroyed.
    QTemporaryDir dossier;
    TBaseTech base;
    TSysteme systeme;
    TSession session;
    std::unique_ptr<TLignesKmat> kmat;
    std::unique_ptr<TProduitsNextPage> produits;
    std::unique_ptr<TLignesDesignation> designation;
    QStringList listeNoire;
    // This initializer and the next run before the constructor body, so they keep the pointers
    // that were current before the fixture installs its own.
    TProduitsNextPage* ancienProduits = ProduitsNextPageCourants;
    TLignesKmat* ancienKmat = LignesKmatCourantes;

    GrosCatalogue()
    {
        const QString d = dossier.path() + "/";
        QByteArray terminaux = "Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;"
                               "Libelle_Carac;Id_Cond;Desig_Cond;Defaut\n";
        // Copied while the text holds the header alone, so both option tables start with the same
        // columns; the two label tables share theirs in the same way.
        QByteArray accessoires = terminaux;
        QByteArray carac = "Champ;FR;EN;DE;NL;ES;IT;RU;DK;NO;SE\n";
        QByteArray cond = carac;
        for (int f = 1; f <= NbFamilles; ++f) {
            for (int a = 0; a < 2; ++a) {
                // Family 1 gives articles 10002 and 10003, family 100 gives 10200 and 10201, so no
                // two diffusers share a code and none reaches the plenum codes, which start at
                // 20001.
                const int code = 10000 + 2 * f + a;
                for (int c = 0; c < CaracsParFamille; ++c) {
                    // Both diffusers of a family use the same numbers, 10 to 13 for family 1, so
                    // there are 400 distinct characteristics and not 800. With one more per plenum
                    // that makes 500. The factor of 10 keeps families apart as long as a family
                    // has at most ten characteristics.
                    const int num = f * 10 + c;
                    // Each characteristic takes 25 consecutive codes: number 10 gets C70 to C94,
                    // with C73 as the default because k is 3 there. Number 11 starts at C77, so
                    // neighbours share part of their values.
                    for (int k = 0; k < CondsParCarac; ++k)
                        terminaux += QStringLiteral("%1;DIF;%2;Z_%2;%3;x;C%4;x;%5\n")
                                         .arg(code)
                                         .arg(num)
                                         .arg(c == 0 ? "X" : "")
                                         .arg((num * 7 + k) % NbConds)
                                         .arg(k == 3 ? "X" : "")
                                         .toUtf8();
                }
                auto* t = new TBaseDiffuseur;
                t->id_fam = code;
                t->code_configurable = code;
                t->IdNextPage = f;
                // The diffuser refers to its plenum by family number alone; the plenum article
                // with the same id_fam is added once per family, after the two diffusers.
                auto* r = new TBaseAccPlenum;
                r->id_fam = 5000 + f;
                t->Accessoires.Add(r);
                base.articles.Add(t);
            }
            // The first value is the default here: family 1 gets C13 to C32, with C13 marked.
            for (int k = 0; k < 20; ++k)
                accessoires += QStringLiteral("%1;PLEN;%2;Z_P%2;;x;C%3;x;%4\n")
                                   .arg(20000 + f)
                                   .arg(5000 + f)
                                   .arg((f * 13 + k) % NbConds)
                                   .arg(k == 0 ? "X" : "")
                                   .toUtf8();
            auto* p = new TBasePlenum;
            p->id_fam = 5000 + f;
            // Has to equal the article number written in the accessory rows above, as
            // code_configurable does for the diffusers, or the rows would match no article.
            p->code_configurable = 20000 + f;
            p->nom = QStringLiteral("Plenum %1").arg(f);
            base.articles.Add(p);
        }
        for (int f = 1; f <= NbFamilles; ++f) {
            for (int c = 0; c < CaracsParFamille; ++c)
                carac += QStringLiteral("Z_%1;Carac %1;Carac %1;;;;;;;;\n").arg(f * 10 + c).toUtf8();
            carac += QStringLiteral("Z_P%1;Plenum %1;Plenum %1;;;;;;;;\n").arg(5000 + f).toUtf8();
        }
        for (int k = 0; k < NbConds; ++k)
            cond += QStringLiteral("C%1;Valeur %1;Value %1;;;;;;;;\n").arg(k).toUtf8();
        // The four tables have to be on disk before the objects created below are given the
        // folder.
        Ecrit(d + "kmatTerminaux.csv", terminaux);
        Ecrit(d + "kmatAccessoires.csv", accessoires);
        Ecrit(d + "LibellesCarac.csv", carac);
        Ecrit(d + "LibellesCond.csv", cond);
        systeme.SetPathRessource(d);
        systeme.SetCurrentLanguage(1);
        SystemeCourant = &systeme;
        SessionCourante = &session;
        BaseTechCourante = &base;
        kmat = std::make_unique<TLignesKmat>(d);
        produits = std::make_unique<TProduitsNextPage>(1, d);
        for (int f = 1; f <= NbFamilles; ++f) {
            auto* p = new TProduitNextPage;
            p->PID = f;
            // The same number as the IdNextPage given to the two diffusers of the family, which
            // ties them to this product.
            p->FMID = f;
            p->FMName = QStringLiteral("Famille %1").arg(f);
            produits->ListeProduits.Add(p);
        }
        designation = std::make_unique<TLignesDesignation>(d);
        LignesKmatCourantes = kmat.get();
        ProduitsNextPageCourants = produits.get();
    }
    // The body runs before the members are destroyed, so neither global is left pointing at a
    // table that is about to be freed.
    ~GrosCatalogue()
    {
        ProduitsNextPageCourants = ancienProduits;
        LignesKmatCourantes = ancienKmat;
    }
    // The result holds addresses of this fixture's members and must not be used after the fixture
    // is gone.
    TSourcesOptions Sources() const { return {kmat.get(), &base, produits.get(), designation.get(), &listeNoire}; }

    // A project of 200 terminals of the two diffusers of family 1, each with the
    // session's options and plenum 5001.
    std::unique_ptr<TProjet> Projet200()
    {
        auto projet = std::make_unique<TProjet>(nullptr);
        auto* b = new TBatiment(projet.get());
        projet->ListeBatiments().Add(b);
        auto* l = new TLocal(b);
        b->ListeLocaux().Add(l);
        for (int k = 0; k < 200; ++k) {
            auto* u = new TUnite(l);
            l->ListeUnites().Add(u);
            // Codes 10002 and 10003 alternate, which gives 100 terminals of each diffuser.
            u->SetIdFam(10002 + k % 2);
            u->SetSelected(true);
            // The session's list has to be filled before this call, as PageOptions does by
            // recording the defaults; with an empty list the terminals would carry no options.
            // Each terminal gets its own copies.
            for (const TStructureOption* o : session.ListeOptionsTerminal()) {
                auto* c = new TStructureOption;
                c->Assign(o);
                u->ListeOptionsTerminal().Add(c);
            }
            auto* acc = new TStructureAccessoire;
            acc->IdFam = QStringLiteral("5001");
            acc->Checked = true;
            u->ListeAccessoires().Add(acc);
        }
        return projet;
    }
};

void BM_Options_ConstructionALaFinDuChargement(benchmark::State& state)
{
    GrosCatalogue g;
    int lignes = 0;
    for (auto _ : state) {
        // Created anew in each iteration so that no rows carry over; its destruction and that of
        // the two lists are therefore timed too.
        TOptionsParDefaut od;
        od.Construit(g.Sources());
        TObjectList<TStructureOption> t, a;
        od.Enregistre(t, a);
        lignes = od.Kmat().Count() + od.Accessoires().Count();
        benchmark::DoNotOptimize(t.Count());
    }
    state.counters["lines"] = lignes;
}
BENCHMARK(BM_Options_ConstructionALaFinDuChargement)->Unit(benchmark::kMillisecond);

// What the loading hand-over runs on the page: every row built with its widgets, then recorded into
// the session's lists (the page's creation, which reads the label tables, is not timed).
void BM_Options_PassationPage(benchmark::State& state)
{
    GrosCatalogue g;
    int lignes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<TfrmOptionsTerminaux>();
        // Both lists are emptied outside the timing, so each iteration records into empty lists
        // and the counter reflects a single pass.
        g.session.ListeOptionsTerminal().Clear();
        g.session.ListeOptionsAccessoire().Clear();
        state.ResumeTiming();
        page->AfficheToutesLesOptions();
        page->SaveOptionsParDefaut();
        lignes = g.session.ListeOptionsTerminal().Count() + g.session.ListeOptionsAccessoire().Count();
        // Destroying the page and its widgets is kept out of the figure; timing resumes afterwards
        // so that the loop always turns over with the clock running.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lignes;
}
BENCHMARK(BM_Options_PassationPage)->Unit(benchmark::kMillisecond);

// The page itself, offscreen: built and recorded as at the end of loading,
// outside the timing.
struct PageOptions
{
    // Declared before the page and the project, so the catalogue and the session outlive both.
    GrosCatalogue g;
    std::unique_ptr<TfrmOptionsTerminaux> page;
    std::unique_ptr<TProjet> projet;
    PageOptions()
    {
        page = std::make_unique<TfrmOptionsTerminaux>();
        page->AfficheToutesLesOptions();
        page->SaveOptionsParDefaut();
        projet = std::make_unique<TProjet>(nullptr);
        // Copied only after SaveOptionsParDefaut has filled the session's lists; done earlier, the
        // project would start without options.
        CopieListeOptions(projet->ListeOptionsTerminal(), g.session.ListeOptionsTerminal());
        CopieListeOptions(projet->ListeOptionsAccessoire(), g.session.ListeOptionsAccessoire());
        ProjetCourant = projet.get();
    }
};

void BM_Options_ClicFamille(benchmark::State& state)
{
    PageOptions p;
    int f = 0;
    for (auto _ : state) {
        // Goes through families 1 to 100 and then back to 1, so no click asks for the family
        // already shown by the click before.
        p.page->FamilleClick(1 + (f++ % NbFamilles));
        benchmark::DoNotOptimize(p.page->OptionsParDefaut().Kmat().NombreVisibles());
    }
    state.counters["lines"] = p.page->OptionsParDefaut().Kmat().NombreVisibles();
}
BENCHMARK(BM_Options_ClicFamille)->Unit(benchmark::kMillisecond);

void BM_Options_OngletParDefautAffiche(benchmark::State& state)
{
    PageOptions p;
    for (auto _ : state) {
        p.page->AfficheTab(1);
        benchmark::DoNotOptimize(p.projet->ListeOptionsTerminal().Count());
    }
    state.counters["lines"] = p.projet->ListeOptionsTerminal().Count();
}
BENCHMARK(BM_Options_OngletParDefautAffiche)->Unit(benchmark::kMillisecond);

void BM_Options_UnChangement(benchmark::State& state)
{
    PageOptions p;
    p.page->AfficheTab(1);
    TGrilleOptions& g = p.page->OptionsParDefaut().Kmat();
    const int numero = g.Ligne(0)->Numero;
    // The number is padded to two digits with zeros: row 7 is looked up as cbOption07, row 12 as
    // cbOption12.
    auto* cb = p.page->lyParent()->findChild<QComboBox*>(QStringLiteral("cbOption%1").arg(numero, 2, 10, QChar('0')));
    if (!cb) {
        state.SkipWithError("row not found");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        // Alternates between 1 and 2, so from the second iteration on each one really changes the
        // value.
        const int i = (k++ % 2) + 1;
        cb->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt reserves for a choice made
        // by the user, so it is emitted by hand to set off the same handling.
        Q_EMIT cb->activated(i);
    }
    state.counters["lines"] = p.projet->ListeOptionsTerminal().Count();
}
BENCHMARK(BM_Options_UnChangement)->Unit(benchmark::kMillisecond);

void BM_Options_Panneau200(benchmark::State& state)
{
    PageOptions p;
    std::unique_ptr<TProjet> projet = p.g.Projet200();
    // Set before the tab is shown, so that the panel opens with the 200 terminals as the current
    // project.
    ProjetCourant = projet.get();
    p.page->AfficheTab(2);
    // A card clicked off then on again: every iteration does the same work and ends where it began,
    // so the figures do not depend on how many iterations the run chose.
    for (auto _ : state) {
        p.page->CarteClick(0);
        p.page->CarteClick(0);
        benchmark::DoNotOptimize(p.page->Panneau().NombreSelectionnes());
    }
    // Each iteration holds two clicks, so the cost of one click is on average half the reported
    // time.
    state.counters["clicks_per_iteration"] = 2;
    state.counters["terminals"] = p.page->Panneau().NombreSelectionnes();
    state.counters["lines"] = p.page->Panneau().Selection().Count();
    // The local project is destroyed before the fixture, so the global goes back to the fixture's
    // project first.
    ProjetCourant = p.projet.get();
}
BENCHMARK(BM_Options_Panneau200)->Unit(benchmark::kMillisecond);

} // namespace

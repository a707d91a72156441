// A long project name where the user sees it: the project browser's delete panel title (when the
// card's cross is clicked), a card's name, a row of the move list and the main window's title (cut
// again at every resize), for names of one word, of words and of hyphenated words; and the project,
// building and room management pages, and the project tree, with a project, its building and its
// rooms named with a million characters. Nothing bounds a name (a received file, a pasted name): the time must follow
// the box, not the name. QUILMO_BENCH_RAPIDE (set by the smoke run) leaves out 16,000 characters
// and the million.

#include "ContexteBench.h"
#include "editing/ElementsEdition.h"
#include "editing/TfrmGestionBatiment.h"
#include "editing/TfrmGestionLocal.h"
#include "editing/TfrmGestionProjet.h"
#include "editing/TfrmOuvrir.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "shell/CouleursQuilmo.h"
#include "shell/TPageBase.h"
#include "shell/TexteElide.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

enum Forme
{
    UnMot,
    DesMots,
    DesTraits,
};

QString NomLong(int forme, int taille)
{
    const QString motif = forme == UnMot     ? QStringLiteral("Bâtimentadministratifextensionnord")
                          : forme == DesMots ? QStringLiteral("Bâtiment administratif extension nord ")
                                             : QStringLiteral("Bâtiment-administratif-extension-nord-");
    QString nom;
    while (nom.size() < taille)
        nom += motif;
    nom.truncate(taille);
    return nom;
}

bool Coupe(const QString& vu)
{
    return vu.contains(QChar(0x2026));
}

void Compte(benchmark::State& state, int taille)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["caracteres"] = taille;
}

// The delete panel of the project browser, filled as the card's cross fills it.
void BM_NomLong_TitreSuppression(benchmark::State& state)
{
    GlobauxRestaures globaux;
    const int taille = int(state.range(1));
    TSession session;
    SessionCourante = &session;
    auto* projet = new TProjet(&session);
    session.ListeProjets().Add(projet);
    projet->SetNomProjet(NomLong(int(state.range(0)), taille));
    TfrmOuvrir page;
    page.resize(1280, 800);
    page.show();
    auto* titre = page.findChild<QLabel*>(QStringLiteral("lbSupprimerProjetTitre"));
    if (!titre) {
        state.SkipWithError("no title on the delete panel");
        return;
    }
    for (auto _ : state) {
        page.AfficheSupprimerProjet(projet->NumProjet());
        benchmark::DoNotOptimize(titre->text());
    }
    if (!Coupe(titre->text()))
        state.SkipWithError("the title was not cut");
    Compte(state, taille);
}

// A label of `largeur` pixels in its row, the name shown in it as the page shows it.
struct Rangee
{
    QWidget boite;
    QLabel* label;

    Rangee(int largeur, int hauteur, int points, bool gras)
    {
        boite.setFixedSize(largeur, hauteur);
        auto* h = new QHBoxLayout(&boite);
        h->setContentsMargins(5, 0, 5, 0);
        label = TexteNomme(&boite, QStringLiteral("lbNom"), QString(), points, gras, CouleursQuilmo::Accent);
        h->addWidget(label, 1);
        boite.show();
    }
};

// A card's name: 183-pixel cards, the cross beside the name.
void BM_NomLong_Carte(benchmark::State& state)
{
    const int taille = int(state.range(1));
    const QString nom = NomLong(int(state.range(0)), taille);
    Rangee r(183 - 20 - 26, 25, 12, true);
    for (auto _ : state) {
        AfficheTexteElide(r.label, nom);
        benchmark::DoNotOptimize(r.label->text());
    }
    if (!Coupe(r.label->text()))
        state.SkipWithError("the name was not cut");
    Compte(state, taille);
}

// A row of the move list.
void BM_NomLong_LigneDeplacement(benchmark::State& state)
{
    const int taille = int(state.range(1));
    const QString nom = NomLong(int(state.range(0)), taille);
    Rangee r(280, 22, 11, false);
    r.label->setContentsMargins(10, 0, 0, 0);
    for (auto _ : state) {
        AfficheTexteElide(r.label, nom);
        benchmark::DoNotOptimize(r.label->text());
    }
    if (!Coupe(r.label->text()))
        state.SkipWithError("the name was not cut");
    Compte(state, taille);
}

// The main window's title over the project tree: cut again at every resize of the window.
void BM_NomLong_TitreFenetre(benchmark::State& state)
{
    const int taille = int(state.range(1));
    Rangee r(300, 30, 14, true);
    AfficheTexteElide(r.label, NomLong(int(state.range(0)), taille));
    int largeur = 300;
    for (auto _ : state) {
        largeur = largeur == 300 ? 299 : 300;
        r.label->resize(largeur - 10, r.label->height());
        benchmark::DoNotOptimize(r.label->text());
    }
    if (!Coupe(r.label->text()))
        state.SkipWithError("the title was not cut");
    Compte(state, taille);
}

// A project of one building with three rooms, every one of them named `nom`, current as when its
// node of the tree is clicked.
struct ProjetNomme
{
    GlobauxRestaures globaux;
    TProjet projet{nullptr};

    explicit ProjetNomme(const QString& nom)
    {
        SessionCourante = nullptr;
        projet.SetNomProjet(nom);
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        b->SetNomBatiment(nom);
        for (int i = 0; i < 3; ++i) {
            auto* l = new TLocal(b);
            b->ListeLocaux().Add(l);
            l->SetNomLocal(nom);
        }
        ProjetCourant = &projet;
        BatimentCourant = b;
        LocalCourant = b->ListeLocaux()[0];
    }
};

// Page range(2) entered as the main window enters it, then painted: what the user waits for after
// the click.
void BM_NomLong_Page(benchmark::State& state)
{
    const int taille = int(state.range(1));
    ProjetNomme p(NomLong(int(state.range(0)), taille));
    std::unique_ptr<TPageBase> page;
    switch (state.range(2)) {
    case 12: page = std::make_unique<TfrmGestionProjet>(); break;
    case 13: page = std::make_unique<TfrmGestionBatiment>(); break;
    default: page = std::make_unique<TfrmGestionLocal>(); break;
    }
    page->resize(1280, 800);
    page->show();
    for (auto _ : state) {
        page->InitForm();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(page->lyParent()->grab());
    }
    if (page->lyParent()->minimumSizeHint().width() > 1280)
        state.SkipWithError("the page asks for more than the window's width");
    Compte(state, taille);
}

// The main window's project tree with the project, its building and a room so named, painted as
// when the page shown changes.
void BM_NomLong_Arbre(benchmark::State& state)
{
    const int taille = int(state.range(1));
    const QString nom = NomLong(int(state.range(0)), taille);
    QTreeWidget arbre;
    arbre.setItemDelegate(new TDelegueNomGarde(&arbre));
    arbre.setHeaderHidden(true);
    auto* projet = new QTreeWidgetItem(&arbre, {nom});
    auto* batiment = new QTreeWidgetItem(projet, {nom});
    new QTreeWidgetItem(batiment, {nom});
    arbre.expandAll();
    arbre.resize(240, 600);
    arbre.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(arbre.grab());
    Compte(state, taille);
}

// Names of one word and of words, of 96 characters and of a million (left out of the smoke run),
// each followed by `suite`.
void UnMillion(benchmark::internal::Benchmark* b, std::vector<int64_t> suite)
{
    for (int forme : {UnMot, DesMots})
        for (int taille : {96, 1000000})
            if (!qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE") || taille < 1000000) {
                std::vector<int64_t> args{forme, taille};
                args.insert(args.end(), suite.begin(), suite.end());
                b->Args(args);
            }
    b->Unit(benchmark::kMillisecond);
}

void Pages(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"forme", "caracteres", "page"});
    for (int page : {12, 13, 14})
        UnMillion(b, {page});
}

void Arbre(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"forme", "caracteres"});
    UnMillion(b, {});
}

void Tailles(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"forme", "caracteres"});
    const bool rapide = qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE");
    for (int forme : {UnMot, DesMots, DesTraits})
        for (int taille : {200, 4000, 16000})
            if (!rapide || taille <= 4000)
                b->Args({forme, taille});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_NomLong_TitreSuppression)->Apply(Tailles);
BENCHMARK(BM_NomLong_Carte)->Apply(Tailles);
BENCHMARK(BM_NomLong_LigneDeplacement)->Apply(Tailles);
BENCHMARK(BM_NomLong_TitreFenetre)->Apply(Tailles);
BENCHMARK(BM_NomLong_Page)->Apply(Pages);
BENCHMARK(BM_NomLong_Arbre)->Apply(Arbre);

// Opening and importing a project of many terminals (up to 100,000, about 48 MB): the time and the
// memory must grow with the size of the file, not with its square. The peak resident size of the
// process is reported too (it includes the project made for the measure).
//   quilmo_bench --benchmark_filter=GrandProjet

#include "ContexteBench.h"

#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TStructureAccessoire.h"
#include "model/TStructureOption.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr int kUnitesParLocal = 100;
constexpr int kLocauxParBatiment = 100;

double PicMemoireMo()
{
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024.0;
}

void Option(TObjectList<TStructureOption>& l, const QString& num, const QString& id, bool c)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = id;
    o->Checked = c;
    l.Add(o);
}

// A project of `unites` terminals, 100 per room and 100 rooms per building, written to its own file
// in a per-user folder of its own, with a copy as an exchange file.
struct GrandProjet
{
    GlobauxRestaures globaux;
    QTemporaryDir dossier;
    std::unique_ptr<TSession> session;
    std::unique_ptr<TDataModuleQuilmo> module;
    std::unique_ptr<TProjet> projet;
    QString echange;
    qint64 octets = 0;

    explicit GrandProjet(int unites)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dossier.path()));
        session = std::make_unique<TSession>();
        SessionCourante = session.get();
        module = std::make_unique<TDataModuleQuilmo>();
        projet = std::make_unique<TProjet>(session.get());
        TProjet& p = *projet;
        p.SetNomProjet(QStringLiteral("Grand projet"));
        {
            const TProjet::AjoutDUnites ajout(&p);
            TBatiment* bat = nullptr;
            TLocal* l = nullptr;
            for (int t = 0; t < unites; ++t) {
                if (t % (kUnitesParLocal * kLocauxParBatiment) == 0) {
                    bat = new TBatiment(&p);
                    p.ListeBatiments().Add(bat);
                }
                if (t % kUnitesParLocal == 0) {
                    l = new TLocal(bat);
                    bat->ListeLocaux().Add(l);
                    l->SetLongueur(40.0);
                    l->SetLargeur(25.0);
                    l->SetDebitSoufflage(20000.0);
                    l->ReplaceOrigine(l->Longueur_Native(), l->Largeur_Native(), l->Hauteur_Native());
                }
                auto* u = new TUnite(l);
                l->ListeUnites().Add(u);
                const int i = t % kUnitesParLocal;
                u->SetIdFam(i % 8 + 1);
                u->SetCentre(TPoint3DQuilmo(-19.0 + 0.38 * (i % 10), -12.0 + 2.4 * (i / 10), 1.35));
                u->SetDimXReele(0.6);
                u->SetDimYReele(0.6);
                u->SetDimZReele(0.08);
                u->SetNormale3D(TNormale3D(0, 0, -1));
                u->SetPhoto(QStringLiteral("DP.QD4_Quadra.jpg"));
                TBaseTerminalLigne& li = *u->TerminalLigne();
                li.L_mm = 600;
                li.H_mm = 600;
                li.Qmin = 150.0 + i;
                li.Qmax = 900.0 + i;
                li.indicateurs->calculok = true;
                li.indicateurs->vk = 2.3456 + i * 0.01;
                li.indicateurs->code_article = 30010;
                u->Hypotheses().pDebit = 200.0;
                Option(u->ListeOptionsTerminal(), "101", "01", true);
            }
        }
        octets = 0;
        if (!module->SaveXmlProjet(&p))
            return;
        const QString fichier = CheminFichierProjet(&p);
        octets = QFileInfo(fichier).size();
        echange = dossier.filePath(QStringLiteral("grand.qm3d"));
        QFile::copy(fichier, echange);
    }
    ~GrandProjet()
    {
        projet.reset();
        module.reset();
        session.reset();
    }
};

void Compte(benchmark::State& state, const GrandProjet& g, int unites, double ms, const char* quoi)
{
    state.counters["terminals"] = unites;
    state.counters["file_MB"] = g.octets / 1e6;
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = PicMemoireMo();
    std::printf("%s a project of %d terminals (%.1f MB): %.0f ms, peak resident size of the process %.0f MB\n",
                quoi, unites, g.octets / 1e6, ms, PicMemoireMo());
}

void BM_GrandProjet_Ouvre(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    if (g.octets == 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    double ms = 0;
    int unites = 0;
    for (auto _ : state) {
        // Opened again from its file, as the browser does: the buildings are emptied first.
        QElapsedTimer t;
        t.start();
        QString erreur;
        if (!OuvreProjet(g.projet.get(), g.module.get(), &erreur)) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        ms += t.nsecsElapsed() / 1e6;
        unites = g.projet->CombienDeTerminauxDansLeProjet();
    }
    if (unites != n)
        state.SkipWithError("not every terminal was read");
    Compte(state, g, unites, ms / double(state.iterations()), "opening");
}
BENCHMARK(BM_GrandProjet_Ouvre)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GrandProjet_Importe(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    if (g.octets == 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    double ms = 0;
    int unites = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString erreur;
        TProjet* p = ImporteFichierEchange(g.echange, g.session.get(), 1, g.module.get(), &erreur);
        ms += t.nsecsElapsed() / 1e6;
        if (!p) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        unites = p->CombienDeTerminauxDansLeProjet();
        QFile::remove(CheminFichierProjet(p));
        g.session->ListeProjets().Remove(p);
    }
    if (unites != n)
        state.SkipWithError("not every terminal was read");
    Compte(state, g, unites, ms / double(state.iterations()), "importing");
}
BENCHMARK(BM_GrandProjet_Importe)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

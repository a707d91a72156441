// Opening and importing a project of many terminals (up to 100,000, about 48 MB): the time and the
// memory must grow with the size of the file, not with its square (goal for 100,000: under 3 s and
// 1 GB). The peak resident size of the process is reported too; run one size alone for its own peak.
//   quilmo_bench --benchmark_filter=GrandProjet

#include "ContexteBench.h"

#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"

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

// The file of a project of `unites` terminals, 100 per room and 100 rooms per building, each terminal
// with its family, placement, box, normal, jet shape and photo only (the other values take their
// defaults): about 480 bytes a terminal, 48 MB for 100,000, as a file made by another program.
QByteArray FichierProjet(const QString& guid, int unites)
{
    QByteArray x;
    x.reserve(qsizetype(unites) * 520 + 4096);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n"
         "  <versionQuilmoProjet>1.0.0.1</versionQuilmoProjet>\n  <nomprojet>Grand projet</nomprojet>\n"
         "  <guid>" + guid.toLatin1() + "</guid>\n  <batiments>\n";
    const int parBatiment = kUnitesParLocal * kLocauxParBatiment;
    for (int t = 0; t < unites; ++t) {
        if (t % parBatiment == 0) {
            if (t > 0)
                x += "          </unites>\n        </local>\n      </locaux>\n    </batiment>\n";
            x += "    <batiment>\n      <nombatiment>B" + QByteArray::number(t / parBatiment + 1) +
                 "</nombatiment>\n      <locaux>\n";
        }
        if (t % kUnitesParLocal == 0) {
            if (t % parBatiment != 0)
                x += "          </unites>\n        </local>\n";
            x += "        <local>\n          <nomlocal>Local " + QByteArray::number(t / kUnitesParLocal + 1) +
                 "</nomlocal>\n          <longueur>40,00</longueur>\n          <largeur>25,00</largeur>\n"
                 "          <hauteur>3,00</hauteur>\n          <unites>\n";
        }
        const int i = t % kUnitesParLocal;
        x += "            <unite>\n              <idfam>" + QByteArray::number(i % 8 + 1) +
             "</idfam>\n              <centrex>" + QByteArray::number(-19.0 + 0.38 * (i % 10), 'f', 2).replace('.', ',') +
             "</centrex>\n              <centrey>" + QByteArray::number(-12.0 + 2.4 * (i / 10), 'f', 2).replace('.', ',') +
             "</centrey>\n              <centrez>1,35</centrez>\n"
             "              <dimx>0,60</dimx>\n              <dimy>0,60</dimy>\n              <dimz>0,08</dimz>\n"
             "              <normalex>0,00</normalex>\n              <normaley>0,00</normaley>\n"
             "              <normalez>-1,00</normalez>\n              <formejetdair>2</formejetdair>\n"
             "              <photo>DP.QD4_Quadra.jpg</photo>\n            </unite>\n";
    }
    if (unites > 0)
        x += "          </unites>\n        </local>\n      </locaux>\n    </batiment>\n";
    x += "  </batiments>\n</projetquilmo_2>\n";
    return x;
}

// That project, written as the file of a project of the session in a per-user folder of its own,
// with a copy as an exchange file.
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
        const QByteArray contenu = FichierProjet(projet->GUID(), unites);
        QFile f(CheminFichierProjet(projet.get()));
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
            return;
        f.close();
        octets = contenu.size();
        echange = dossier.filePath(QStringLiteral("grand.qm3d"));
        QFile::copy(f.fileName(), echange);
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
BENCHMARK(BM_GrandProjet_Ouvre)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
// The import also writes the project's own file, every value of every terminal (about 14 times the
// bytes read): 30,000 terminals show its growth within the smoke run's time.
BENCHMARK(BM_GrandProjet_Importe)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

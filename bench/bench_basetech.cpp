// Loading a technical base about 900 times the demo (some 50,000 product lines), against the time
// to merely read the same files and cut them into lines and cells.

#include "catalogue/TBaseTech.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int LIGNES_VISEES = 50000;
// Copies stay distinct only while the demo's own ids are below this step: ids 12 and 1012 together
// would clash, since copy 1 of the first is 1012 as well.
constexpr int PAS_FAMILLE = 1000; // family ids of copy k: id + k * PAS_FAMILLE

// Cuts at LF and drops the CR before it, so both line endings give the same lines. Empty data
// gives an empty list, which the constructor tests for before it takes a header.
QList<QByteArray> CoupeLignes(const QByteArray& data)
{
    QList<QByteArray> r = data.split('\n');
    for (QByteArray& l : r)
        if (l.endsWith('\r'))
            l.chop(1);
    // A final line break leaves an empty last element; kept, it would count as a product line and
    // be copied n times as a blank row.
    while (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// Only a positive whole number is shifted: with k = 3, 12 becomes 3012, while an empty cell, text,
// 0 or a negative value comes back unchanged. Copy 0 keeps the demo's ids.
QByteArray Decale(const QByteArray& cellule, int k)
{
    bool ok = false;
    const int id = cellule.toInt(&ok);
    return ok && id > 0 ? QByteArray::number(id + k * PAS_FAMILLE) : cellule;
}

// The demo base copied n times under new family ids, in a temporary folder.
class BaseAgrandie
{
public:
    BaseAgrandie()
    {
        const QString source = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/");
        QFile dim(source + "BaseTech_Terminaux_Dim.csv");
        dim.open(QIODevice::ReadOnly);
        const int lignesDemo = static_cast<int>(CoupeLignes(dim.readAll()).size()) - 1;
        // Rounded up so that the total reaches the target: 56 demo lines would give (50000 + 55) /
        // 56 = 893 copies and 50,008 lines. With no product line a single copy is made.
        FCopies = lignesDemo > 0 ? (LIGNES_VISEES + lignesDemo - 1) / lignesDemo : 1;
        FLignes = lignesDemo * FCopies;

        const QStringList fichiers = QDir(source).entryList({"*.csv"}, QDir::Files);
        for (const QString& nom : fichiers)
        {
            QFile in(source + nom);
            in.open(QIODevice::ReadOnly);
            QByteArray data = in.readAll();
            QByteArray bom;
            if (data.startsWith("\xEF\xBB\xBF"))
            {
                bom = data.left(3);
                data = data.mid(3);
            }
            // Zero-based column of the family id; -1 marks a table copied once as it is.
            int colonneFamille = -1;
            bool accessoires = false;
            if (nom.endsWith("_Dim.csv") || nom == "BaseTech_Terminaux_Acoustique_Eq.csv")
                colonneFamille = 0;
            else if (nom == "BaseTech_Terminaux.csv" || nom == "BaseTech_Plenums.csv" || nom == "BaseTech_Filtres.csv"
                     || nom == "BaseTech_Registres.csv" || nom == "BaseTech_Montages.csv")
            {
                colonneFamille = 2;
                accessoires = nom == "BaseTech_Terminaux.csv";
            }
            QByteArray out = bom;
            const QList<QByteArray> lignes = CoupeLignes(data);
            if (colonneFamille < 0 || lignes.isEmpty())
                out += data;
            else
            {
                out += lignes.first() + "\r\n";
                for (int k = 0; k < FCopies; ++k)
                    for (int i = 1; i < lignes.size(); ++i)
                    {
                        QList<QByteArray> cells = lignes.at(i).split(';');
                        if (colonneFamille < cells.size())
                            cells[colonneFamille] = Decale(cells[colonneFamille], k);
                        // These cells move by the same k as the row's own id, so an id held there
                        // still leads to a family of the same copy.
                        if (accessoires)
                            for (int c = 183; c < cells.size(); ++c)
                                cells[c] = Decale(cells[c], k);
                        out += cells.join(';') + "\r\n";
                    }
            }
            QFile f(Dossier() + nom);
            f.open(QIODevice::WriteOnly);
            f.write(out);
            FOctets += out.size();
        }
        // Charger gives this one folder for both paths of LoadBaseTech, so this table must sit
        // beside the others.
        QFile::copy(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/matrice_diffuseurs_reglables.csv"),
                    Dossier() + "matrice_diffuseurs_reglables.csv");
    }

    QString Dossier() const { return FDir.path() + "/"; }
    int Lignes() const { return FLignes; }
    qint64 Octets() const { return FOctets; }

private:
    QTemporaryDir FDir;
    int FCopies = 1;
    int FLignes = 0;
    qint64 FOctets = 0;
};

// Built at the first call and shared by the three benchmarks, each of which calls it before its
// timed loop so that making the files is not measured. The temporary folder goes when the program
// ends.
BaseAgrandie& Base()
{
    static BaseAgrandie base;
    return base;
}

// Reads every file of the folder and cuts it into lines and cells, nothing more.
qint64 LireEtDecouper(const QString& dossier)
{
    qint64 cellules = 0;
    const QStringList fichiers = QDir(dossier).entryList({"*.csv"}, QDir::Files);
    for (const QString& nom : fichiers)
    {
        QFile f(dossier + nom);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const TextEncoding enc = nom == "BaseTech_Terminaux.csv" ? TextEncoding::Utf8 : TextEncoding::Auto;
        const QStringList lignes = SplitLines(DecodeText(f.readAll(), enc));
        for (const QString& l : lignes)
            cellules += SplitPointVirgule(l).size();
    }
    return cellules;
}

// A new base for each call, so loading never starts from filled lists; its construction and
// destruction are timed too. Articles that are not terminals add nothing to the count.
int Charger(const QString& dossier)
{
    TBaseTech base;
    base.LoadBaseTech(dossier, dossier, 1, true);
    int lignes = 0;
    for (const TBaseArticle* a : base.articles)
        if (const auto* t = dynamic_cast<const TBaseTerminal*>(a))
            lignes += t->lignes.Count();
    return lignes;
}

void BM_BaseTech_LireEtDecouper(benchmark::State& state)
{
    const BaseAgrandie& b = Base();
    for (auto _ : state)
        benchmark::DoNotOptimize(LireEtDecouper(b.Dossier()));
    state.SetBytesProcessed(state.iterations() * b.Octets());
}
BENCHMARK(BM_BaseTech_LireEtDecouper)->Unit(benchmark::kMillisecond);

void BM_BaseTech_LoadBaseTech(benchmark::State& state)
{
    const BaseAgrandie& b = Base();
    int lignes = 0;
    for (auto _ : state)
        lignes = Charger(b.Dossier());
    state.SetBytesProcessed(state.iterations() * b.Octets());
    state.counters["product_lines"] = lignes;
}
BENCHMARK(BM_BaseTech_LoadBaseTech)->Unit(benchmark::kMillisecond);

// Both in the same run, alternating, with the ratio the loader is held to (3 at most).
void BM_BaseTech_LoadVsBaseline(benchmark::State& state)
{
    const BaseAgrandie& b = Base();
    double baseline = 0, load = 0;
    int lignes = 0;
    for (auto _ : state)
    {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(LireEtDecouper(b.Dossier()));
        baseline += t.nsecsElapsed() / 1e6;
        t.restart();
        lignes = Charger(b.Dossier());
        load += t.nsecsElapsed() / 1e6;
    }
    // Totals are divided by the passes: 300 ms of reading and 600 ms of loading over 3 passes give
    // 100, 200 and a ratio of 2.00. The goal is printed, not enforced.
    const double n = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baseline / n;
    state.counters["load_ms"] = load / n;
    state.counters["ratio"] = baseline > 0 ? load / baseline : 0;
    state.counters["product_lines"] = lignes;
    std::printf("technical base of %d product lines (%lld bytes): read and split %.1f ms, LoadBaseTech %.1f ms, "
                "ratio %.2f (goal: 3 at most)\n",
                lignes, static_cast<long long>(b.Octets()), baseline / n, load / n,
                baseline > 0 ? load / baseline : 0.0);
}
// A fixed count keeps the library from calling the function again with growing counts to settle
// its timing, which would print the summary line at each call.
BENCHMARK(BM_BaseTech_LoadVsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

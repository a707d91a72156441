/*
 * Times the two steps that turn a catalogue line into numbers, first apart and then chained. The
 * split and the chained run use one sample line; the conversion alone runs over eight separate
 * cells.
 */
#include "platform/TableCells.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

// The catalogue loader cuts every line of its tables into cells and reads most cells as numbers.
namespace {

QString LigneCatalogue()
{
    // Mixes decimal commas and points, empty cells, text and a product, so one line takes the
    // conversion through several forms.
    return QStringLiteral("1024;DIFF-600;600;600;0;595;595;1;4;45,5;0,8;15;120;8;32;55;0.0215;0.0198;"
                          "0,0054;0,0054;0,0054;0,0054;;2*1e-3;SOUF_600;REP_600;;;ATT_600;1");
}

} // namespace

static void BM_SplitPointVirgule(benchmark::State& state)
{
    const QString ligne = LigneCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitPointVirgule(ligne));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitPointVirgule);

static void BM_StrToFloatCsv(benchmark::State& state)
{
    const QStringList cellules = {"45,5", "0.0215", "600", "", "2*1e-3", "1,5E3", "SOUF_600", "10/4"};
    for (auto _ : state)
        for (const QString& c : cellules)
            benchmark::DoNotOptimize(StrToFloatCsv(c));
    // An item is one cell here, eight a pass, but a whole line in the other two.
    state.SetItemsProcessed(state.iterations() * cellules.size());
}
BENCHMARK(BM_StrToFloatCsv);

static void BM_LigneCatalogueComplete(benchmark::State& state)
{
    const QString ligne = LigneCatalogue();
    for (auto _ : state) {
        double somme = 0.0;
        for (const QString& c : SplitPointVirgule(ligne))
            somme += StrToFloatCsv(c);
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LigneCatalogueComplete);

/*
 * Times text to number and number to text over small fixed sets, with a non-numeric and an empty
 * text among the inputs.
 */
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <benchmark/benchmark.h>

#include <QStringList>

// Every file reader goes through the tolerant conversions and every writer through the formatter.
static void BM_StrToFloatSecurise(benchmark::State& state)
{
    const QStringList texts = {"2,5", "1.75", "-0,0035", "1,5E3", "12", "abc", ""};
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(StrToFloatSecurise(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_StrToFloatSecurise);

static void BM_FormatFixed(benchmark::State& state)
{
    const double values[] = {0.125, 2.675, -1234.5678, 3.0e-4, 19.99};
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(FormatFixed(v, 2));
    // The 5 is the length of values and must follow it, or the items per second would be wrong.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatFixed);

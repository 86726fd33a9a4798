// Reading the text form of a property bag with many keys: the time per key stays flat
// from 1,000 to 100,000 keys (google-benchmark fits the complexity; expect O(N)).
//
// Run: build/bin/corvel_bag_bench

#include "corvel/TextPropertyBag.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString BagText(int keys) {
    QString text;
    for (int i = 0; i < keys; ++i) {
        text += QStringLiteral("KEY%1=value %1\n").arg(i);
    }
    // A repeated key replaces the earlier value, found among all the others.
    text += QStringLiteral("key0=last\n");
    return text;
}

void BM_ReadBagText(benchmark::State& state) {
    const QString text = BagText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        corvel::TextPropertyBag bag(text);
        benchmark::DoNotOptimize(bag.RawValue(QStringLiteral("KEY0")));
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ReadBagText)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();

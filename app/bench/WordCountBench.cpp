// Word counting runs on every change of the source box, so it must stay linear in the
// text's length: the per-byte time should not grow from 64 KB to 4 MB.
#include "translation/WordCount.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString MakeText(std::size_t bytes) {
    static const char* const words[] = {"the", "quick", "brown", "fox-", "jumps", "over",
                                        "a",   "lazy",  "dog.",  "\r\n", "  ",    "translation"};
    QString text;
    text.reserve(qsizetype(bytes));
    std::size_t i = 0;
    while (std::size_t(text.size()) < bytes) {
        text += QLatin1String(words[i % std::size(words)]);
        text += QLatin1Char(' ');
        ++i;
    }
    return text;
}

void BM_WordCount(benchmark::State& state) {
    const QString text = MakeText(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WordCounting::WordCount(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WordCount)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

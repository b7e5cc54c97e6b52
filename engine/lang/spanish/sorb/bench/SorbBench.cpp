// Sentences per second of sorb's rule passes: a sentence of 20 words
// (with a number and two phrases) coded, classified, phrased and
// transcribed with its stress. The words counter is words per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "sorb/SorbPipeline.h"
#include "sorb/SorbState.h"
#include "sorb/SorbTables.h"

namespace {

void BM_SorbSentencePasses(benchmark::State& state) {
    sorb::Tables();
    const std::string text = "la casa blanca de mi amigo Juan tiene 21 ventanas, y en el "
                             "jard\xA1n crecen flores muy bonitas cada primavera.";
    auto s = std::make_unique<sorb::SorbTask>();
    for (auto _ : state) {
        text.copy(s->workText, sizeof s->workText - 1);
        s->workText[text.size()] = 0;
        sorb::RepairEndMark(s->workText, sorb::kWorkTextSize);
        sorb::CodeSentence(*s);
        sorb::CountVowels(s->codes, s->vowelCounts);
        sorb::WordClassPass(*s);
        sorb::PhrasingPass(*s);
        sorb::TranscriptionPass(*s);
        benchmark::DoNotOptimize(s->phones[0]);
    }
    state.counters["words"] = benchmark::Counter(20.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SorbSentencePasses);

} // namespace

BENCHMARK_MAIN();

// Seconds of speech per second of CPU of prosodial's sentence work: a
// sentence of 24 prosodic words (about 140 phones) read, syllabified,
// timed, pitched and turned into phone items, then released. The rtf
// counter is seconds of the phones' durations made per second of CPU.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "prosodial/PrsCanvas.h"
#include "syk/SycMessage.h"

namespace {

using namespace fra_prs;

std::vector<uint8_t> Payload(int marker, int pause, const std::string& phonemes) {
    std::vector<uint8_t> b = {static_cast<uint8_t>(marker), 0, static_cast<uint8_t>(pause & 0xFF),
                              static_cast<uint8_t>(pause >> 8)};
    b.insert(b.end(), phonemes.begin(), phonemes.end());
    return b;
}

void BM_ProsodialSentence(benchmark::State& state) {
    SycResetReporting();
    const char* words[] = {"LEPETI",    "CH\"ADOR",      "SUR", "LAT\"AB\"LE", "DAN", "LAMEZON",
                           "AN\"TR\"E", "DE\"UJ\"ARDIN", "ETL", "APARTEMAN\"", "KI",  "PR\"AN"};
    std::vector<std::vector<uint8_t>> items;
    for (int k = 0; k < 24; ++k)
        items.push_back(Payload(k % 2 ? 1 : 5, k == 23 ? 500 : 0, words[k % 12]));
    PrsVoiceOptions voice;
    voice.language = 1;
    voice.prosody = 2;
    voice.sex = 1;
    voice.doubling = voice.waToOi = 1;
    auto c = std::make_unique<PrsCan>();
    c->voice = &voice;
    PrsSelectSex(*c);
    double speechMs = 0;
    for (auto _ : state) {
        PrsResetCanvas(*c);
        for (const auto& b : items) {
            ++c->lastWord;
            ReadProsodicWord(*c, b);
        }
        PrsRunSentence(*c);
        for (int k = 0; k < c->outCount; ++k) {
            SycItem& it = c->out[static_cast<size_t>(k)];
            if (it.kind == SYC_PHO)
                for (int p = 0; p < it.data[0]; ++p)
                    speechMs += it.data[8 + 4 * p];
            else if (it.kind == SYC_SIL)
                speechMs += it.value;
            if (it.length < 0) SycRelease(nullptr, &it);
        }
        c->outCount = 0;
    }
    state.counters["rtf"] = benchmark::Counter(speechMs / 1000.0, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ProsodialSentence);
BENCHMARK_MAIN();

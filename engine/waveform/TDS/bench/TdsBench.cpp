// Samples per second of CPU of the PSOLA synthesis: a phrase of diphone-like
// pieces (cross-fade joins, pitch and duration factors varying per piece)
// taken from one inline 16 kHz signal, through the unit intake as the task
// runs it; the sink drops the items. The rtf_16k counter is seconds of
// 16 kHz speech made per second of CPU.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "stad/SycStatic.h"
#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

namespace {

// Samples counted by Sink. It outlives one run of the benchmark function, so each run sets it back
// to zero before the timed loop.
int64_t gSamples = 0;

// Has to release the item itself, since with this hook set TdsPut does not reach SycPut. The
// length may carry either sign: -32000 and 32000 bytes both count as 16,000 samples.
int Sink(TdsContext* ctx, SycItem* it) {
    if (it->kind == SYC_SIG) gSamples += (it->length < 0 ? -it->length : it->length) / 2;
    SycRelease(ctx->task, it);
    return 0;
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Makes a new heap copy for each intake call and stores its length negated: the 32,008-byte
// reference gives -32008, which still fits 16 bits.
SycItem Owned(int kind, const std::vector<uint8_t>& bytes) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.length = static_cast<int16_t>(-static_cast<int>(bytes.size()));
    it.data = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(it.data, bytes.data(), bytes.size());
    return it;
}

// Lays out a frame of n marks: 16 header bytes, n - 1 durations, n - 1 pitches, n marks, 2n bytes
// left zero, then the boundary and two codes. With n = 12 the marks start at byte 104, the
// boundary is at 176 and the length is 182. n must fit one byte.
std::vector<uint8_t> Frame(int first, int n, int period, float duration, float pitch, int link) {
    std::vector<uint8_t> v(static_cast<size_t>(FacLength(n, true)));
    v[4] = 5;
    v[5] = static_cast<uint8_t>(link);
    v[6] = static_cast<uint8_t>(n);
    v[14] = 1;
    for (int i = 0; i < n - 1; ++i) {
        uint32_t b;
        std::memcpy(&b, &duration, 4);
        Put32(v, 16 + 4 * i, b);
        std::memcpy(&b, &pitch, 4);
        Put32(v, 16 + 4 * (n - 1) + 4 * i, b);
    }
    for (int i = 0; i < n; ++i)
        Put32(v, 8 * n + 8 + 4 * i, static_cast<uint32_t>(first + i * period));
    v[14 * n + 8] = static_cast<uint8_t>(n / 2);
    std::memcpy(v.data() + 14 * n + 10, "a b ", 4);
    return v;
}

void BM_TdsPhrase(benchmark::State& state) {
    SycResetReporting();
    SycLoadStatic(nullptr, nullptr, 0, 0);
    SykTask task;
    task.taskName = "tds";
    TdsContext ctx;
    ctx.task = &task;
    ctx.put = Sink;
    SycStad w = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, TDS_WINDOW_ENTRY, nullptr);
    int range[2] = {TDS_WINDOW_MIN, TDS_WINDOW_MAX};
    // The table has to be built before TdsAttachWindows can decode it.
    SycLoadStad(BuildWindowTable, SYC_ZONE_EXEC, w, range);
    TdsAttachWindows(&ctx, w);
    TdsVoiceDict dict;
    dict.desc.rate = 16000;
    dict.desc.coding = 3;
    ctx.currentDict = &dict;
    ctx.voiceReady = 1;
    TdsTakeBlock(&ctx);

    // 1 s of a voiced signal (an item payload stays below 32,767 bytes) with a 160-sample (100 Hz)
    // period.
    const int period = 160;
    std::vector<uint8_t> ref(8 + 2 * 16000);
    ref[0] = 4;
    ref[2] = 3;
    Put32(ref, 4, 16000);
    for (int i = 0; i < 16000; ++i) {
        const int phase = i % period;
        const int16_t s =
            static_cast<int16_t>(phase < 12 ? 9000 - phase * 700 : ((i * 37) % 400) - 200);
        std::memcpy(ref.data() + 8 + 2 * i, &s, 2);
    }
    const int pieces = static_cast<int>(state.range(0));
    std::vector<std::vector<uint8_t>> frames;
    for (int p = 0; p < pieces; ++p) {
        // Pitch runs from 0.8 to 1.2 over 9 pieces and duration from 0.7 to 1.3 over 7, so a pair
        // of factors comes back only after 63 pieces.
        const float pitch = 0.8f + 0.05f * static_cast<float>(p % 9);
        const float duration = 0.7f + 0.1f * static_cast<float>(p % 7);
        // Link 0 on the last piece makes SynthesizePiece fade out and flush. First marks run from
        // 160 to 12,800, so the last mark is at most 12,800 + 11 * 160 = 14,560, inside the
        // 16,000-sample signal.
        frames.push_back(
            Frame(160 * (1 + (p * 7) % 80), 12, period, duration, pitch, p + 1 == pieces ? 0 : 1));
    }
    gSamples = 0;
    for (auto _ : state) {
        SycItem r = Owned(SYC_UAC_REF, ref);
        AcceptSignalRef(&ctx, &r);
        for (const auto& f : frames) {
            SycItem it = Owned(SYC_UAC_FAC, f);
            AcceptUnitFrame(&ctx, &it);
        }
    }
    state.SetItemsProcessed(gSamples);
    state.counters["samples"] =
        benchmark::Counter(static_cast<double>(gSamples), benchmark::Counter::kIsRate);
    state.counters["rtf_16k"] =
        benchmark::Counter(static_cast<double>(gSamples) / 16000.0, benchmark::Counter::kIsRate);
    // Frames go before slots because releasing a frame may release its slot too; a slot already
    // emptied is then skipped.
    TdsReleaseFrame(&ctx, ctx.newFrame);
    TdsReleaseFrame(&ctx, ctx.prevFrame);
    TdsReleaseSlot(&ctx, ctx.curRef);
    TdsReleaseSlot(&ctx, ctx.prevRef);
    SycRelease(&task, &ctx.blk.item);
    SycFreeInitStatic();
    SycFreeExecStatic();
}

} // namespace

BENCHMARK(BM_TdsPhrase)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Fuzz target of the Polish normalisation, units and abbreviation scanners:
// the input is one sentence of the scan buffer (cut to the buffer's size),
// scanned as the frame's driver does. Beyond "no crash": the scan ends,
// the cells stay within the sentence's limit, the runs never count more
// cells than were filed, and every filed text stays within its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fuzz/QuietEngine.h"
#include "libtarch.h"
#include "polish/Pppp.h"
#include "ppx/PpxScanner.h"

using namespace tarch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    static PpxContext* ctx = [] {
        auto* c = new PpxContext();
        c->build = &pol::kPpppBuild;
        for (int i = 0; i < c->build->cellCount; ++i)
            c->cells[i] = cell_new();
        c->scanner.oneWord = 1;
        for (int32_t& l : c->scanner.twos)
            l = 2;
        return c;
    }();
    const size_t n = size < static_cast<size_t>(ctx->build->scanSize) - 2
                         ? size
                         : static_cast<size_t>(ctx->build->scanSize) - 2;
    std::memcpy(ctx->scan, data, n);
    ctx->scan[n] = ctx->scan[n + 1] = 0;
    ctx->scanLength = static_cast<int32_t>(n);
    ctx->cellCount = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ppx_scan(ctx);
    if (ctx->cellCount > ppx_cell_limit(ctx)) abort();
    int inRuns = 0;
    for (int r = 0; r < ctx->runCount; ++r)
        inRuns += ctx->runs[r];
    if (inRuns > ctx->cellCount) abort();
    const PpxKeys& k = ctx->build->keys;
    for (int i = 0; i < ctx->cellCount; ++i) {
        for (const char* key : {k.word, k.punct, k.tag, k.xsc, k.comment}) {
            if (cell_get_value_type(key, ctx->cells[i]) == TARCH_ABSENT) continue;
            const char* v = cell_pget(key, ctx->cells[i]);
            if (v && std::strlen(v) > 1023) abort();
        }
        cell_clear(ctx->cells[i]);
    }
    if (std::strlen(ctx->lastText) >= sizeof ctx->lastText) abort();
    return 0;
}

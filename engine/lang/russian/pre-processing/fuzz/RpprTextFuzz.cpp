// Fuzz target of text through rppr: the input is Windows-1251 text, sent
// as one word item per blank-separated piece (as the word-splitting task
// sends it) and ended by a flush, through the task's own item hook between
// two item rings. Beyond "no crash": every HLP item rppr sends is well
// formed (offsets inside the item, strings ended inside it) and the flush
// leaves the task.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/QuietEngine.h"
#include "ppx/PpxContext.h"
#include "russian/Rppr.h"
#include "syk/SykTask.h"

namespace {

void CheckHlp(const uint8_t* p, int length) {
    if (length < HLP_HEADER_SIZE || length > HLP_ITEM_MAX) abort();
    for (int f = 0; f < 7; ++f) {
        const int32_t off = static_cast<int32_t>(p[4 * f] | p[4 * f + 1] << 8 | p[4 * f + 2] << 16 |
                                                 static_cast<uint32_t>(p[4 * f + 3]) << 24);
        if (off == 0) continue;
        if (off < 0 || HLP_HEADER_SIZE + off >= length) abort();
        if (!std::memchr(p + HLP_HEADER_SIZE + off, 0, static_cast<size_t>(length - HLP_HEADER_SIZE - off)))
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size > 4000) return 0;
    SykTask feeder, task, sink;
    task.taskName = "rppr";
    task.inMethod = SYC_ITF_BUFT;
    sink.inMethod = SYC_ITF_BUFT;
    if (SycOpenInput(&task, "") != 1 || SycOpenInput(&sink, "") != 1) abort();
    SykWireRing(&task, &sink);
    SykWireRing(&feeder, &task);
    char name[] = "rppr";
    char* argv[] = {name, nullptr};
    if (!rus::RpprInit(&task, nullptr, 1, argv, nullptr)) abort();
    PpxContext* ctx = static_cast<PpxContext*>(task.privateData);
    ctx->voiceOurs[0] = 1;
    ppx_set_voice(ctx, 0);

    auto drain = [&]() {
        for (;;) {
            SycItem it = SycGet(&task);
            if (it.kind == SYC_NULL) break;
            ppx_handle_item(&task, ctx, it);
        }
        for (;;) {
            SycItem it = SycGet(&sink);
            if (it.kind == SYC_NULL) break;
            if (it.length != 0) {
                SycKeep(&sink, &it);
                if (it.kind == SYC_RUS_HLP) CheckHlp(it.data, -it.length);
                SycRelease(&sink, &it);
            }
        }
    };
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        if (j > i) {
            std::string w = text.substr(i, j - i);
            SycItem it;
            it.kind = SYC_PTM_WORD;
            it.length = static_cast<int16_t>(w.size());
            it.data = reinterpret_cast<uint8_t*>(w.data());
            SycPut(&feeder, &it);
            drain();
        }
        i = j;
    }
    SycItem flush;
    flush.kind = SYC_FLUSH;
    SycPut(&feeder, &flush);
    drain();
    if (ctx->cellCount != 0) abort();
    rus::RpprClose(&task);
    SycCloseInput(&task);
    SycCloseInput(&sink);
    return 0;
}

// Fuzz target of the German pre-processing task: the input is a text (as
// the word-splitting task hands it over, one word item per blank-separated
// word), fed to gppg wired between two item rings, then a flush. A text
// must end as a sentence: the task reads every item, and the flush comes
// out last; anything else (or a crash, or a sanitizer report) is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "german/Gppg.h"
#include "ppx/PpxContext.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace {

struct Wired {
    SykTask feeder, task, sink;
    PpxContext* ctx = nullptr;
    bool open = false;

    Wired() {
        task.taskName = "gppg";
        task.inMethod = SYC_ITF_BUFT;
        sink.inMethod = SYC_ITF_BUFT;
        if (SycOpenInput(&task, "") != 1 || SycOpenInput(&sink, "") != 1) std::abort();
        SykWireRing(&task, &sink);
        SykWireRing(&feeder, &task);
        char name[] = "gppg";
        char* argv[] = {name, nullptr};
        open = ger::GppgInit(&task, nullptr, 1, argv, nullptr) == 1;
        if (!open) std::abort();
        ctx = static_cast<PpxContext*>(task.privateData);
        ctx->voiceOurs[0] = 1;
        ppx_set_voice(ctx, 0);
    }
    ~Wired() {
        ppx_close(&task);
        SycCloseInput(&task);
        drain_sink();
        SycCloseInput(&sink);
    }
    void feed(SycItem item) {
        SycPut(&feeder, &item);
        for (;;) {
            SycItem it = SycGet(&task);
            if (it.kind == SYC_NULL) break;
            ppx_handle_item(&task, ctx, it);
        }
    }
    // Empties the sink; returns the kind of the last item (SYC_NULL if none).
    int drain_sink() {
        int last = SYC_NULL;
        for (;;) {
            SycItem it = SycGet(&sink);
            if (it.kind == SYC_NULL) break;
            last = it.kind;
            if (it.length != 0) {
                SycKeep(&sink, &it);
                SycRelease(&sink, &it);
            }
        }
        return last;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4000) return 0;
    static Wired* w = new Wired; // one task for the whole run, as the engine keeps it
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        if (j > i) {
            std::string word = text.substr(i, j - i);
            SycItem it;
            it.kind = SYC_PTM_WORD;
            it.length = static_cast<int16_t>(word.size());
            it.data = reinterpret_cast<uint8_t*>(word.data());
            w->feed(it);
        }
        i = j;
    }
    SycItem flush;
    flush.kind = SYC_FLUSH;
    w->feed(flush);
    if (w->drain_sink() != SYC_FLUSH) {
        std::fprintf(stderr, "the flush did not come out last\n");
        std::abort();
    }
    return 0;
}

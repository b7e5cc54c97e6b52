// Fuzz target of sorb's readers of outside text: the first byte sets
// option L (bit 0) and country 862 (bit 1); the rest is split at its first
// two NUL bytes into an exception phone string, a replay word's text and
// the sentence text as the intake gathers it (bytes of any value, held
// item marks, exception marks). The sentence runs through the whole
// pipeline and every output burst into a ring that is emptied after each.
// Beyond "no crash": the output ends with the sentence-end silence and the
// task's lists stay ended inside their arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/QuietEngine.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbState.h"
#include "sorb/SorbTables.h"
#include "stad/SycStatic.h"
#include "syk/SykTask.h"

namespace {

struct Wiring {
    SykTask task, down;
    Wiring() {
        down.inMethod = SYC_ITF_BUFT;
        if (SycOpenInput(&down, "") != 1) abort();
        task.outMethod = SYC_ITF_BUFT;
        SykWireRing(&task, &down);
    }
    // Empties the ring; the kind and value of the last item.
    SycItem drain() {
        SycItem last;
        for (SycItem it = SycGet(&down); it.kind != SYC_NULL; it = SycGet(&down)) {
            last.kind = it.kind;
            last.value = it.value;
            if (it.length != 0) {
                SycKeep(&down, &it);
                SycRelease(&down, &it);
            }
        }
        return last;
    }
};

std::string Part(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    const uint8_t* stop = nul ? nul : end;
    std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
    p = nul ? nul + 1 : end;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vantor::fuzz::QuietEngine();
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    sorb::Tables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    static Wiring* w = new Wiring;
    auto s = std::make_unique<sorb::SorbTask>();
    s->task = &w->task;
    s->textItems = data[0] & 1;
    s->country = data[0] & 2 ? 862 : 724;
    QueueInit(&s->heldItems);
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    const std::string phones = Part(p, end), replay = Part(p, end), text = Part(p, end);
    if (!phones.empty()) sorb::AddExceptionPhones(*s, phones.c_str(), sorb::kClassNone);
    if (!replay.empty()) sorb::AddMarkedText(*s, replay.c_str(), data[0] & 4 ? 4320 : 0);
    const int room = sorb::kTextMax - s->textLength;
    const int n = static_cast<int>(text.size()) < room ? static_cast<int>(text.size()) : room;
    std::memcpy(s->text + s->textLength, text.data(), static_cast<size_t>(n));
    s->textLength += n;
    // As the task's sentence close: NUL and apostrophes are blanks.
    for (int i = 0; i < s->textLength; ++i)
        s->workText[i] = s->text[i] == 0 || s->text[i] == '\'' ? ' ' : s->text[i];
    s->workText[s->textLength] = 0;
    sorb::SentencePipeline(*s);
    SycItem last = w->drain();
    for (int bursts = 0; s->outputPending; ++bursts) {
        if (bursts > sorb::kStreamSlots) abort(); // every burst moves on
        sorb::EmitPhones(*s);
        last = w->drain();
    }
    if (last.kind != SYC_SIL || last.value != 1000) abort();
    if (sorb::ListLength(s->codes, sorb::kCodeSlots) >= sorb::kCodeSlots) abort();
    if (sorb::ListLength(s->phones, sorb::kSoundSlots) >= sorb::kSoundSlots) abort();
    if (sorb::ListLength(s->strengths, sorb::kWordSlots) >= sorb::kWordSlots) abort();
    QueueDiscard(&s->heldItems, &w->task);
    return 0;
}

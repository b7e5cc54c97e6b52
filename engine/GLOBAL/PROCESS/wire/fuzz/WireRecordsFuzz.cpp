// Fuzz target of the records the engine decodes from memory a client (or
// another engine process) writes: the input is taken as the client's
// parameter mapping (kestraParam, its argument blocks, the REQ_INIT block,
// the REQ_SPEAK text), and as the audio protocol's WM_COPYDATA blocks and
// the shared pacing clock. Beyond "no crash": every block and text handed
// out lies inside the view, a speak text has the length asked, and what is
// decoded encodes back to the same fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/pacing_clock.h"

using namespace sonaro::wire;

namespace {

bool Inside(std::span<const std::byte> inner, std::span<const std::byte> outer) {
    return inner.data() >= outer.data() && inner.data() + inner.size() <= outer.data() + outer.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::byte> copy(reinterpret_cast<const std::byte*>(data),
                                      reinterpret_cast<const std::byte*>(data) + size);
    const std::span<const std::byte> view(copy);

    if (auto p = decode_kestra_param(view)) {
        kestraParam q = *p;
        std::vector<std::byte> again(kKestraParamSize);
        encode_kestra_param(q, again);
        auto r = decode_kestra_param(again);
        if (!r || r->instance != q.instance || r->value != q.value || r->offsets != q.offsets ||
            r->pointers != q.pointers || r->initFlags != q.initFlags)
            abort();
        fix_param_pointers(q);
        for (unsigned i = 0; i < 4; ++i)
            if (auto b = param_block(view, q, i)) {
                if (!Inside(*b, view)) abort();
                if (i == 0) {
                    EngineInitBlock init = decode_engine_init_block(*b);
                    if (init.selector().size() > kVoiceSelectorSize) abort();
                    if (init.valid && init.length > b->size()) abort();
                }
            }
        SpeakTextBlock t = speak_text(view, q);
        if (t.status == TextStatus::Ok) {
            if (!Inside(t.text, view)) abort();
            if (q.value > 0 && t.text.size() != static_cast<std::size_t>(q.value)) abort();
        }
    }
    (void)decode_engine_init_block(view);
    (void)decode_phoneme_sync(view);
    (void)decode_notify(view);
    (void)decode_phoneme_pos(view);
    if (size >= kPacingClockSize) {
        const PacingClockRecord c = decode_pacing_clock(view.first<kPacingClockSize>());
        (void)c;
    }
    return 0;
}

// Fuzz target of prosodial's reader of SYC_PRO items and the sentence run
// behind it. The first byte chooses the voice (bit 0 male, bits 1-4 the
// four options); then items follow, each a length byte and that many
// payload bytes (a length of 0xF0 or more is a held inline item instead),
// read and run as the task does: a word with a pause, the 49th word or
// the 49th held item runs the sentence, and the end of the input runs the
// rest. Beyond "no crash": the canvas stays inside its entries, the output
// list inside its items, and every phone item is 12 or 16 bytes of one or
// two parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/QuietEngine.h"
#include "prosodial/PrsCanvas.h"

using namespace fra_prs;

namespace {

void Check(const PrsCan& c) {
    if (c.lastPhone < 0 || c.lastPhone >= PRS_CANVAS) abort();
    if (c.outCount < 0 || c.outCount > PRS_OUTPUT) abort();
    for (int w = 0; w <= c.lastWord; ++w) {
        const PrsWord& word = c.words[static_cast<size_t>(w)];
        if (word.start < 0 || word.end >= PRS_CANVAS) abort();
    }
    for (int k = 0; k < c.outCount; ++k) {
        const SycItem& it = c.out[static_cast<size_t>(k)];
        if (it.kind != SYC_PHO) continue;
        if (it.length != -12 && it.length != -16) abort();
        if (it.data[0] != (it.length == -12 ? 1 : 2)) abort();
    }
}

void Run(PrsCan& c) {
    if (c.lastWord >= 0) {
        PrsRunSentence(c);
        Check(c);
    }
    for (int k = 0; k < c.outCount; ++k)
        if (c.out[static_cast<size_t>(k)].length < 0)
            SycRelease(nullptr, &c.out[static_cast<size_t>(k)]);
    for (SycItem& it : c.held)
        if (it.length < 0) SycRelease(nullptr, &it);
    PrsResetCanvas(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    PrsVoiceOptions voice;
    voice.language = 1;
    voice.prosody = 2;
    voice.sex = data[0] & 1;
    voice.doubling = (data[0] >> 1) & 1;
    voice.waToOi = (data[0] >> 2) & 1;
    voice.schwaEu = (data[0] >> 3) & 1;
    voice.reduction = (data[0] >> 4) & 1;
    auto c = std::make_unique<PrsCan>();
    c->voice = &voice;
    PrsSelectSex(*c);
    PrsResetCanvas(*c);
    size_t at = 1;
    while (at < size) {
        const size_t n = data[at++];
        if (n >= 0xF0) {
            if (c->lastWord < 0) continue;
            SycItem it;
            it.kind = SYC_SGM;
            it.value = static_cast<uint32_t>(n) << 16;
            c->held[static_cast<size_t>(++c->lastHeld)] = it;
            ++c->words[static_cast<size_t>(c->lastWord)].held;
            if (c->lastHeld >= 48) Run(*c);
            continue;
        }
        const size_t take = n < size - at ? n : size - at;
        const size_t read = take < PRS_ITEM_READ_MAX ? take : PRS_ITEM_READ_MAX;
        ++c->lastWord;
        if (!ReadProsodicWord(*c, std::span(data + at, read))) {
            --c->lastWord;
        } else {
            Check(*c);
            if (c->words[static_cast<size_t>(c->lastWord)].pause >= 2 || c->lastWord >= 48) Run(*c);
        }
        at += take;
    }
    Run(*c);
    return 0;
}

// Unit intake of the synthesis: a SYC_UAC_REF says where the signal of the
// frames after it lies, a SYC_UAC_FAC is one piece to synthesise. The
// piece's raw signal is taken from the reference (inline bytes, a resident
// part of the dictionary, or for type 0 an offset in zone 0 inside a speech
// signal loaded there) and decoded by the dictionary's coding through the
// synthesis dictionary (syndico). Every raw signal is bounded by the block
// it lies in; offsets outside it are refused.
#include <algorithm>
#include <cstring>

#include "TdsRecord.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"
#include "syndico/SynDict.h"
#include "tds/TdsSynthesis.h"

#define SYC_SOURCE "waveform/TDS/TdsUnits"

namespace {

int Fatal(TdsContext* ctx, const char* text) {
    SYC_WHERE(ctx->task);
    SycMessage(SYC_PERTE_CANAL, "%s", text);
    return TDS_EXIT;
}

} // namespace

bool TdsParseFrame(const uint8_t* p, int length, TdsFrame* f) {
    if (p == nullptr || length < FAC_OFF_FACTORS) return false;
    const int n = TdsI16(p + FAC_OFF_MARKS);
    const bool boundary = TdsI16(p + FAC_OFF_HAS_BOUNDARY) == 1;
    if (n < 2 || length < FacLength(n, boundary)) return false;
    f->signalAt = TdsI32(p + FAC_OFF_SIGNAL_AT);
    f->part = static_cast<int8_t>(p[FAC_OFF_PART]);
    f->link = static_cast<int8_t>(p[FAC_OFF_LINK]);
    if (f->link < 0 || f->link > 2) return false;
    f->n = n;
    f->firstFrame = TdsI32(p + FAC_OFF_FIRST_FRAME);
    f->skip = TdsI16(p + FAC_OFF_SKIP);
    f->hasBoundary = boundary;
    f->duration.resize(static_cast<size_t>(n - 1));
    f->pitch.resize(static_cast<size_t>(n - 1));
    f->marks.resize(static_cast<size_t>(n));
    for (int i = 0; i < n - 1; ++i) {
        f->duration[static_cast<size_t>(i)] = TdsF32(p + FAC_OFF_FACTORS + 4 * i);
        f->pitch[static_cast<size_t>(i)] = TdsF32(p + FAC_OFF_FACTORS + 4 * (n - 1) + 4 * i);
    }
    f->voiced.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        f->marks[static_cast<size_t>(i)] = TdsI32(p + 8 * n + 8 + 4 * i);
        f->voiced[static_cast<size_t>(i)] = TdsI16(p + 12 * n + 8 + 2 * i) != 0 ? 1 : 0;
    }
    int at = 14 * n + 8;
    f->boundary = boundary ? TdsI16(p + at) : 0;
    if (boundary) at += 2;
    std::memcpy(f->firstCode, p + at, 2);
    std::memcpy(f->secondCode, p + at + 2, 2);
    return true;
}

namespace {

// The zone-0 bytes [signalAt, end of its block) of a speech signal of `dict`
// loaded there; false when signalAt lies in none.
bool ZoneSignal(const TdsVoiceDict* dict, int32_t signalAt, const uint8_t** raw,
                int64_t* rawBytes) {
    const uint8_t* zone = SycStaticBase(SYC_ZONE_EXEC);
    if (zone == nullptr) return false;
    const uint64_t at = static_cast<uint32_t>(signalAt);
    for (int i = 0; i < dict->desc.parts && i < DICO_MAX_PARTS; ++i) {
        const SycStad& sig = dict->signal[i];
        if (!sig || sig.state() != SYC_STAD_LOADED || sig.handle() == 0) continue;
        const uint64_t first = static_cast<uint64_t>(sig.handle()) + DICO_BLOCK_OFF_BYTES;
        const uint64_t end =
            first + static_cast<uint32_t>(TdsI32(sig.data() + DICO_BLOCK_OFF_SIZE));
        if (at < first || at > end) continue;
        *raw = zone + at;
        *rawBytes = static_cast<int64_t>(end - at);
        return true;
    }
    return false;
}

// Compressed units decode one frame fewer when the standard voice is
// Brazilian Portuguese (language 10).
bool ShortFrames(const TdsContext* ctx) {
    const int v = ctx->standardVoice;
    return v >= 0 && v < TDS_MAX_VOICES && ctx->languageOfVoice[v] == 10;
}

} // namespace

int GetUnitSignal(TdsContext* ctx, TdsFrame* f) {
    const TdsRefSlot* ref = f->ref;
    TdsVoiceDict* dict = ctx->currentDict;
    const uint8_t* raw = nullptr;
    int64_t rawBytes = 0;
    if (ref == nullptr || ref->empty() || dict == nullptr)
        return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
    switch (ref->refType) {
    case TDS_REF_ADDRESS:
        if (!ZoneSignal(dict, f->signalAt, &raw, &rawBytes))
            return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
        break;
    case TDS_REF_PART: {
        if (f->part < 0 || f->part >= dict->desc.parts || f->part >= DICO_MAX_PARTS ||
            !dict->signal[f->part] || dict->signal[f->part].state() != SYC_STAD_LOADED)
            return Fatal(ctx, "reference a une partietds incorrecte (erreur interne)\n");
        const uint8_t* block = dict->signal[f->part].data();
        const int64_t size = static_cast<uint32_t>(TdsI32(block + DICO_BLOCK_OFF_SIZE));
        if (f->signalAt < 0 || f->signalAt > size)
            return Fatal(ctx, "reference a une partietds incorrecte (erreur interne)\n");
        raw = block + DICO_BLOCK_OFF_BYTES + f->signalAt;
        rawBytes = size - f->signalAt;
        break;
    }
    case TDS_REF_INLINE: {
        const int len = ref->item.length < 0 ? -ref->item.length : ref->item.length;
        raw = ref->item.data + TDS_REF_HEADER;
        rawBytes = len - TDS_REF_HEADER;
        break;
    }
    default:
        return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
    }
    // `own` keeps what the last frame left in it: each coding overwrites
    // or clears every sample it hands on.
    if (dict->desc.coding == DICO_CODING_LINEAR) {
        int64_t samples = std::min<int64_t>(rawBytes / 2, INT32_MAX);
        if (reinterpret_cast<uintptr_t>(raw) % alignof(int16_t) == 0) {
            f->signal = reinterpret_cast<const int16_t*>(raw);
        } else {
            // An odd offset: copy what the piece can read (its marks and
            // one longest period after the last).
            samples = std::min<int64_t>(samples,
                                        std::max<int64_t>(0, f->marks.back()) + 1 + TDS_MAX_PERIOD);
            f->own.resize(static_cast<size_t>(samples));
            if (samples > 0) std::memcpy(f->own.data(), raw, static_cast<size_t>(samples) * 2);
            f->signal = f->own.data();
        }
        f->signalLength = static_cast<int32_t>(samples);
        return 0;
    }
    const std::span<const uint8_t> bytes(raw, static_cast<size_t>(rawBytes < 0 ? 0 : rawBytes));
    if (SynDecodeUnit(dict->desc.coding, bytes, f->marks.back(), f->skip, f->firstFrame,
                      dict->base.get(), ShortFrames(ctx), &f->own, ctx->task) != 0)
        return TDS_EXIT;
    f->signal = f->own.data();
    f->signalLength = static_cast<int32_t>(f->own.size());
    return 0;
}

int AcceptSignalRef(TdsContext* ctx, SycItem* item) {
    if (item->length != 0 && item->data == nullptr) SycKeep(ctx->task, item); // a pending payload
    if (!ctx->voiceReady) {
        TdsPut(ctx, item);
        return 0;
    }
    const int len = item->length < 0 ? -item->length : item->length;
    if (len < TDS_REF_HEADER || item->data == nullptr) {
        SycRelease(ctx->task, item);
        return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
    }
    const int refType = TdsI16(item->data);
    const int coding = TdsI16(item->data + 2);
    const int32_t rate = TdsI32(item->data + 4);
    if (coding != 1 && coding != 2 && coding != 3 && coding != 80) {
        SycRelease(ctx->task, item);
        return Fatal(ctx, "tds ne traite que du signal code lineairement, loi A ou loi u!\n");
    }
    if (ctx->curRef->empty()) {
        TdsPutSignalFormat(ctx, rate);
    } else if (ctx->curRef->rate != rate) {
        const int rc = EndOutput(ctx, 1);
        TdsReleaseSlot(ctx, ctx->curRef);
        TdsPutSignalFormat(ctx, rate);
        if (rc != 0) {
            SycRelease(ctx->task, item);
            return rc;
        }
    }
    if (!ctx->prevRef->empty()) {
        // Its frame is still kept for a join: the phrase ends there.
        if (!ctx->prevFrame->empty() && ctx->prevFrame->ref == ctx->prevRef) EndOutput(ctx, 1);
        TdsReleaseSlot(ctx, ctx->prevRef);
    }
    std::swap(ctx->curRef, ctx->prevRef);
    if (!ctx->prevRef->empty()) {
        if (ctx->prevFrame->empty() || ctx->prevFrame->ref != ctx->prevRef)
            TdsReleaseSlot(ctx, ctx->prevRef);
        else
            ctx->prevRef->releaseWithFrame = true;
    }
    TdsRefSlot& s = *ctx->curRef;
    s.item = *item;
    s.refType = refType;
    s.coding = coding;
    s.rate = rate;
    s.releaseWithFrame = false;
    *item = SycItem{};
    return 0;
}

int AcceptUnitFrame(TdsContext* ctx, SycItem* item) {
    if (item->length != 0 && item->data == nullptr) SycKeep(ctx->task, item); // a pending payload
    if (!ctx->voiceReady) {
        TdsPut(ctx, item);
        return 0;
    }
    TdsFrame* f = ctx->newFrame;
    TdsReleaseFrame(ctx, f);
    const int len = item->length < 0 ? -item->length : item->length;
    if (!TdsParseFrame(item->data, len, f)) {
        SycRelease(ctx->task, item);
        SYC_WHERE(ctx->task);
        SycMessage(SYC_PERTE_CANAL, "trame d'unite tds incorrecte (%d octets)\n", len);
        return TDS_EXIT;
    }
    f->item = *item;
    *item = SycItem{};
    f->ref = ctx->curRef;
    f->prevLink = ctx->prevFrame->empty() ? 0 : ctx->prevFrame->link;
    const int rc = GetUnitSignal(ctx, f);
    if (rc != 0) {
        TdsReleaseFrame(ctx, f);
        return rc;
    }
    if (SynthesizePiece(ctx, ctx->prevFrame, f)) {
        TdsReleaseFrame(ctx, ctx->prevFrame);
        std::swap(ctx->newFrame, ctx->prevFrame);
    } else {
        TdsReleaseFrame(ctx, f);
    }
    return 0;
}

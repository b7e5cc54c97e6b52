// Unit intake of the synthesis: a SYC_UAC_REF says where the signal of the
// frames after it lies, a SYC_UAC_FAC is one piece to synthesise. The
// piece's 16-bit signal is taken from the reference (inline samples, or a
// resident part of the dictionary) and decoded by the dictionary's coding.
#include <algorithm>
#include <cstring>

#include "TdsRecord.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

#define SYC_SOURCE "waveform/TDS/TdsUnits"

namespace {

// Magnitudes of the 8-bit log coding 1 (code c: -m[c]; 128 + c: +m[c]).
constexpr int16_t kMuMagnitude[128] = {
    32256, 31228, 30200, 29172, 28143, 27115, 26087, 25059, 24031, 23002, 21974, 20946, 19918,
    18889, 17861, 16833, 16062, 15548, 15033, 14519, 14005, 13491, 12977, 12463, 11949, 11435,
    10920, 10406, 9892,  9378,  8864,  8350,  7964,  7707,  7450,  7193,  6936,  6679,  6422,
    6165,  5908,  5651,  5394,  5137,  4880,  4623,  4365,  4108,  3916,  3787,  3659,  3530,
    3402,  3273,  3144,  3016,  2887,  2759,  2630,  2502,  2373,  2245,  2116,  1988,  1891,
    1827,  1763,  1698,  1634,  1570,  1506,  1441,  1377,  1313,  1249,  1184,  1120,  1056,
    992,   927,   879,   847,   815,   783,   751,   718,   686,   654,   622,   590,   558,
    526,   494,   461,   429,   397,   373,   357,   341,   325,   309,   293,   277,   261,
    245,   228,   212,   196,   180,   164,   148,   132,   120,   112,   104,   96,    88,
    80,    72,    64,    56,    48,    40,    32,    24,    16,    8,     0};

int16_t MuLaw(uint8_t code) {
    const int16_t m = kMuMagnitude[code & 0x7f];
    return static_cast<int16_t>(code & 0x80 ? m : -m);
}

// G.711 A-law expansion to 16 bits.
int16_t ALaw(uint8_t code) {
    const int a = code ^ 0x55;
    int t = (a & 0x0f) << 4;
    const int seg = (a & 0x70) >> 4;
    if (seg == 0)
        t += 8;
    else
        t = (t + 0x108) << (seg - 1);
    return static_cast<int16_t>(a & 0x80 ? t : -t);
}

int Fatal(TdsContext* ctx, const char* text) {
    SYC_WHERE(ctx->task);
    SycMessage(SYC_PERTE_CANAL, "%s", text);
    return TDS_EXIT;
}

} // namespace

int16_t TdsMuLawSample(uint8_t code) {
    return MuLaw(code);
}
int16_t TdsALawSample(uint8_t code) {
    return ALaw(code);
}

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
    for (int i = 0; i < n; ++i)
        f->marks[static_cast<size_t>(i)] = TdsI32(p + 8 * n + 8 + 4 * i);
    int at = 14 * n + 8;
    f->boundary = boundary ? TdsI16(p + at) : 0;
    if (boundary) at += 2;
    std::memcpy(f->firstCode, p + at, 2);
    std::memcpy(f->secondCode, p + at + 2, 2);
    return true;
}

int GetUnitSignal(TdsContext* ctx, TdsFrame* f) {
    const TdsRefSlot* ref = f->ref;
    TdsVoiceDict* dict = ctx->currentDict;
    const uint8_t* raw = nullptr;
    int64_t rawBytes = 0;
    if (ref == nullptr || ref->empty() || dict == nullptr)
        return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
    switch (ref->refType) {
    case TDS_REF_PART: {
        if (f->part < 0 || f->part >= dict->parts || f->part >= 5 || !dict->signal[f->part] ||
            dict->signal[f->part].state() != SYC_STAD_LOADED)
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
        // A 32-bit address (reference type 0) cannot name memory in this
        // engine: such references are refused.
        return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
    }
    f->own.clear();
    if (dict->coding == 3) {
        int64_t samples = std::min<int64_t>(rawBytes / 2, INT32_MAX);
        if (reinterpret_cast<uintptr_t>(raw) % alignof(int16_t) == 0) {
            f->signal = reinterpret_cast<const int16_t*>(raw);
        } else {
            // An odd offset: copy what the piece can read (its marks and
            // one longest period after the last).
            samples = std::min<int64_t>(samples, std::max<int64_t>(0, f->marks.back()) + 1 + TDS_MAX_PERIOD);
            f->own.resize(static_cast<size_t>(samples));
            if (samples > 0) std::memcpy(f->own.data(), raw, static_cast<size_t>(samples) * 2);
            f->signal = f->own.data();
        }
        f->signalLength = static_cast<int32_t>(samples);
        return 0;
    }
    if (dict->coding != 1 && dict->coding != 2) return Fatal(ctx, "Codage du dico non reconnu\n");
    const int64_t e = static_cast<int64_t>(f->marks.back()) + 1;
    if (e <= 0 || e > (1 << 24)) return Fatal(ctx, "reference tds incorrecte (erreur interne)\n");
    f->own.assign(static_cast<size_t>(e), 0);
    const int64_t have = std::min(e, rawBytes);
    for (int64_t j = 0; j < have; ++j)
        f->own[static_cast<size_t>(j)] = dict->coding == 1 ? MuLaw(raw[j]) : ALaw(raw[j]);
    f->signal = f->own.data();
    f->signalLength = static_cast<int32_t>(e);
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

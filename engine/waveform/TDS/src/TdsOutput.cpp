// The output side of the synthesis: the SYC_SIG block being filled, its
// partial and whole flushes, and the phoneme-synchronisation ring whose
// records go out just before the samples they describe.
//
// Block positions: samples [0, syncPosition) are described by registered
// records; [syncPosition, write) are made but not yet described. A partial
// flush sends [0, syncPosition) and moves the rest to the new block.
#include <cstdlib>
#include <cstring>

#include "TdsRecord.h"
#include "syk/SycMessage.h"
#include "syndico/SynDict.h"
#include "tds/TdsSynthesis.h"

#define SYC_SOURCE "waveform/TDS/TdsOutput"

int TdsPut(TdsContext* ctx, SycItem* item) {
    if (ctx->put != nullptr) return ctx->put(ctx, item);
    return SycPut(ctx->task, item);
}

namespace {

// Copies a record into an item taken for it and sends that; -1 when no item could be taken, and
// then nothing is sent.
int PutRecord(TdsContext* ctx, int kind, const uint8_t* bytes, int size) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.length = static_cast<int16_t>(size);
    if (SycTake(ctx->task, &it) < 0) return -1;
    std::memcpy(it.data, bytes, static_cast<size_t>(size));
    return TdsPut(ctx, &it);
}

// Takes a block of `capacity` samples into `it`. The byte length must fit 16 bits: 16,000 samples
// make 32,000.
bool TakeInto(TdsContext* ctx, SycItem* it) {
    it->kind = SYC_SIG;
    it->length = static_cast<int16_t>(ctx->blk.capacity * 2);
    it->data = nullptr;
    if (SycTake(ctx->task, it) < 0) {
        SYC_WHERE(ctx->task);
        SycMessage(SYC_PERTE_CANAL, "SycTake() pour sortie de signal impossible\n");
        return false;
    }
    return true;
}

// Puts the first `samples` samples of the block item; an empty block goes
// nowhere.
void PutSamples(TdsContext* ctx, SycItem* it, int samples) {
    if (samples <= 0) {
        SycRelease(ctx->task, it);
        return;
    }
    SycTrunc(ctx->task, it, samples * 2);
    TdsPut(ctx, it);
}

} // namespace

namespace {
void SendEntry(TdsContext* ctx, TdsSyncEntry& e);
} // namespace

int TdsPutSignalFormat(TdsContext* ctx, int32_t rate) {
    uint8_t rec[TDS_SIGNAL_FORMAT_SIZE];
    const int32_t fields[7] = {rate, 2, 1, 16, 1, 3, 1}; // output coding 3: 16-bit linear
    for (int i = 0; i < 7; ++i)
        TdsPut32(rec + 4 * i, static_cast<uint32_t>(fields[i]));
    return PutRecord(ctx, SYC_C_SIG, rec, TDS_SIGNAL_FORMAT_SIZE);
}

// Sets only the item and its sample pointer; the write and sync positions are left for the caller
// to reset.
bool TdsTakeBlock(TdsContext* ctx) {
    SampleBlock& b = ctx->blk;
    if (!TakeInto(ctx, &b.item)) return false;
    b.samples = reinterpret_cast<int16_t*>(b.item.data);
    return true;
}

// Describes the `samples` samples after syncPosition and moves that position past them: from 0,
// records of 480 and 320 samples end at 480 and 800. sinceSync is not cleared here; the caller
// must do it, or the same samples would be registered twice.
void RegisterSync(TdsContext* ctx, const char* code, int32_t samples, const char* following) {
    SampleBlock& b = ctx->blk;
    // One place stays free so that a full ring differs from an empty one, where ringRead equals
    // ringWrite: 128 places hold 127 records.
    if ((ctx->ringWrite + 1) % TDS_SYNC_RING == ctx->ringRead) {
        // A full ring: the oldest record goes out now rather than be lost.
        SendEntry(ctx, ctx->ring[ctx->ringRead]);
    }
    TdsSyncEntry& e = ctx->ring[ctx->ringWrite];
    e = TdsSyncEntry{};
    e.code[0] = code[0];
    e.code[1] = code[1];
    e.samples = static_cast<int16_t>(samples > 32767 ? 32767 : samples < 0 ? 0 : samples);
    const uint8_t* table = ctx->currentDict ? ctx->currentDict->phonemeTable() : nullptr;
    // A one-letter code is padded with a space, which the lookup string drops: "a " is searched as
    // "a".
    const char c[3] = {code[0], code[1] == ' ' ? '\0' : code[1], '\0'};
    const SynPhoneSync sync = SynPhoneSyncData(table, c);
    if (sync.index >= 0) {
        e.syncCodes[0] = sync.codes[0];
        e.syncCodes[1] = sync.codes[1];
        std::memcpy(e.values, sync.values, sizeof e.values);
    }
    // A phoneme cut by the end of a block is followed by itself, as its rest comes in the next
    // block. The flag serves for one record only.
    const char* f = b.cutFlag ? code : following;
    e.following[0] = f[0];
    e.following[1] = f[1];
    e.cut = static_cast<int16_t>(b.cutFlag ? 1 : 0);
    b.cutFlag = 0;
    b.syncPosition += samples;
    e.endAt = b.syncPosition;
    b.madeTotal += samples;
    ctx->ringWrite = (ctx->ringWrite + 1) % TDS_SYNC_RING;
}

namespace {

// `e` must be the entry at ringRead, since sending it moves ringRead on by one place.
void SendEntry(TdsContext* ctx, TdsSyncEntry& e) {
    uint8_t rec[TDS_PHONE_SYNC_SIZE] = {};
    rec[SYNC_OFF_CODE] = static_cast<uint8_t>(e.code[0]);
    rec[SYNC_OFF_CODE + 1] = static_cast<uint8_t>(e.code[1]);
    TdsPut16(rec + SYNC_OFF_SAMPLES, static_cast<uint16_t>(e.samples));
    TdsPut16(rec + SYNC_OFF_CODES, e.syncCodes[0]);
    TdsPut16(rec + SYNC_OFF_CODES + 2, e.syncCodes[1]);
    std::memcpy(rec + SYNC_OFF_VALUES, e.values, 16);
    rec[SYNC_OFF_FOLLOWING] = static_cast<uint8_t>(e.following[0]);
    rec[SYNC_OFF_FOLLOWING + 1] = static_cast<uint8_t>(e.following[1]);
    TdsPut16(rec + SYNC_OFF_CUT, static_cast<uint16_t>(e.cut));
    PutRecord(ctx, SYC_PHO_SYNC, rec, TDS_PHONE_SYNC_SIZE);
    e.endAt = 0;
    ctx->ringRead = (ctx->ringRead + 1) % TDS_SYNC_RING;
}

} // namespace

void TdsSendSyncs(TdsContext* ctx) {
    while (ctx->ringRead != ctx->ringWrite) {
        TdsSyncEntry& e = ctx->ring[ctx->ringRead];
        if (e.endAt > ctx->blk.syncPosition) break;
        SendEntry(ctx, e);
    }
}

// Needed after a rollback has moved write behind syncPosition: unsent records reaching past write
// are shortened or emptied. With records ending at 400 and 900, a write of 700 leaves the second
// 300 samples; a write of 300 leaves the first 300 and the second 0.
void TdsClipRing(TdsContext* ctx) {
    SampleBlock& b = ctx->blk;
    const int32_t w = b.write;
    // Walk back from the newest unsent entry.
    int i = ctx->ringWrite;
    while (i != ctx->ringRead) {
        i = (i + TDS_SYNC_RING - 1) % TDS_SYNC_RING;
        TdsSyncEntry& e = ctx->ring[i];
        if (e.endAt <= w) break;
        if (i == ctx->ringRead) {
            e.samples = static_cast<int16_t>(w);
        } else {
            const int32_t before = ctx->ring[(i + TDS_SYNC_RING - 1) % TDS_SYNC_RING].endAt;
            e.samples = static_cast<int16_t>(before >= w ? 0 : w - before);
        }
        e.endAt = w;
    }
    b.syncPosition = w;
}

// Registers the samples made since the last record under the current code. At a phrase end
// SynthesizePiece first sets that code to silence, so the tail goes out as silence.
void RegisterPending(TdsContext* ctx) {
    SampleBlock& b = ctx->blk;
    if (b.sinceSync != 0) {
        RegisterSync(ctx, b.currentCode, b.sinceSync, b.followingCode);
        TdsSendSyncs(ctx);
        b.sinceSync = 0;
        b.pendingPrevSync = 0;
    }
}

// Returns 1 with a new block in place, 0 when none could be taken. A final flush sends all samples
// up to write and restarts every position at 0.
int FlushBlock(TdsContext* ctx, int final) {
    SampleBlock& b = ctx->blk;
    if (final) {
        if (b.write < b.syncPosition) TdsClipRing(ctx);
        TdsSendSyncs(ctx);
        PutSamples(ctx, &b.item, b.write);
        // The old block now belongs to the receiver. If no new one can be taken, the null pointer
        // makes the next period ask again instead of writing into it.
        b.samples = nullptr;
        b.write = b.lastStart = b.prevStart = 0;
        b.savedWrite = b.savedLastStart = b.savedPrevStart = 0;
        b.syncPosition = 0;
        b.shift = 0;
        return TdsTakeBlock(ctx) ? 1 : 0;
    }
    SycItem fresh;
    // The new block is taken first, so that a failure leaves the current block and the ring
    // unchanged.
    if (!TakeInto(ctx, &fresh)) return 0;
    // No record ends in this block yet, so there is no point to split at. The phoneme is
    // registered as cut and the whole block goes out: with 15,900 samples made, all are sent and
    // none kept.
    if (b.syncPosition == 0) {
        b.cutFlag = 1;
        RegisterSync(ctx, b.currentCode, b.sinceSync, b.followingCode);
        b.syncPosition = b.write;
        TdsSendSyncs(ctx);
        b.sinceSync = 0;
    }
    if (b.write < b.syncPosition) TdsClipRing(ctx);
    TdsSendSyncs(ctx);
    // With write at 15,950 and syncPosition at 15,000, 15,000 samples are sent and 950 move to the
    // front of the new block.
    const int32_t keep = b.write - b.syncPosition;
    if (keep > 0)
        std::memcpy(fresh.data, b.samples + b.syncPosition, static_cast<size_t>(keep) * 2);
    PutSamples(ctx, &b.item, b.syncPosition);
    b.item = fresh;
    b.samples = reinterpret_cast<int16_t*>(fresh.data);
    // PhraseStart subtracts this from a position noted before the flush, to find its fade-in in
    // the new block.
    b.shift = b.syncPosition;
    b.write = keep;
    b.lastStart -= b.prevStart;
    b.prevStart = 0;
    b.syncPosition = 0;
    // The saved positions must refer to the new block, or a later rollback would restore a place
    // in the one just sent.
    b.savedWrite = b.write;
    b.savedLastStart = b.lastStart;
    b.savedPrevStart = 0;
    // Any earlier sync end points lie in the block that went out.
    for (int i = ctx->ringRead; i != ctx->ringWrite; i = (i + 1) % TDS_SYNC_RING)
        ctx->ring[i].endAt = 0;
    return 1;
}

void TdsReleaseSlot(TdsContext* ctx, TdsRefSlot* s) {
    if (s->empty()) return;
    SycRelease(ctx->task, &s->item);
    *s = TdsRefSlot{};
}

void TdsReleaseFrame(TdsContext* ctx, TdsFrame* f) {
    if (f->empty()) return;
    SycRelease(ctx->task, &f->item);
    // The slot goes with the frame only when marked so; otherwise it stays in force for later
    // frames.
    if (f->ref != nullptr && f->ref->releaseWithFrame) TdsReleaseSlot(ctx, f->ref);
    // Marks the frame empty: a second release does nothing, and SynthesizePiece makes no join to
    // it.
    f->item = SycItem{SYC_NOP};
    f->ref = nullptr;
    f->link = 0;
    f->signal = nullptr;
    f->signalLength = 0; // `own` keeps its samples for the next frame to overwrite
}

// Not final, it makes at most a partial flush; final, it sends what is left and forgets the
// previous piece. Returns 0, or TDS_EXIT when no new block could be taken.
int EndOutput(TdsContext* ctx, int final) {
    SampleBlock& b = ctx->blk;
    if (!final) {
        if (b.prevStart != 0 && !FlushBlock(ctx, 0)) return TDS_EXIT;
        return 0;
    }
    int rc = 0;
    if (b.write != 0) {
        if (!FlushBlock(ctx, 1)) rc = TDS_EXIT;
    } else {
        b.write = b.lastStart = b.prevStart = 0;
        b.syncPosition = 0;
    }
    // Done even when the flush failed, so that the next piece does not join to sound already
    // ended.
    TdsReleaseFrame(ctx, ctx->prevFrame);
    b.sinceSync = 0;
    b.pendingPrevSync = 0;
    b.boundaryDone = 0;
    return rc;
}

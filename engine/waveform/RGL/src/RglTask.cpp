// The rgl task: init (options, voices, dictionaries and prosody), the go
// loop, the phone intake, the unit-list step with its pause handling, the
// frames and signal references sent to tds, the delay queue, voice
// selection with its fallbacks, the interrupts and the close.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "itemtext/ItemText.h"
#include "rgl/Rgl.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "waveform/RGL/RglTask.cpp"

namespace {

RglContext* Ctx(SykTask* t) {
    return static_cast<RglContext*>(SycGetPrivateData(t));
}

void Put16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The bits of the float are copied unchanged and written in the same low-byte-first order as the
// integers.
void PutF(uint8_t* p, float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    Put32(p, b);
}
int16_t I16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// An item's length may be negative, and its magnitude is then the byte count.
int Payload(const SycItem& it) {
    return it.length < 0 ? -it.length : it.length;
}

// A new owned item of `length` bytes; false after the message.
bool Take(RglContext* ctx, SycItem* it, int kind, int length, const char* failure) {
    *it = SycItem{};
    it->kind = static_cast<int16_t>(kind);
    it->length = static_cast<int16_t>(length);
    // The size is checked before the item is taken because the length field has only 16 bits. On
    // failure the item is left empty, so the caller has nothing to release.
    if (length <= 0 || length > INT16_MAX || SycTake(ctx->task, it) < 0) {
        *it = SycItem{};
        SycMessage(SYC_PERTE_CANAL, "%s", failure);
        return false;
    }
    // Clearing the bytes gives a defined value to fields the caller leaves out, such as the frame
    // fields that EmitFrame fills for one coding alone.
    std::memset(it->data, 0, static_cast<size_t>(length));
    return true;
}

// Silence is sent in milliseconds: 1600 samples at 16000 give 100. Fractions are dropped, and zero
// or negative amounts send nothing.
int PutSilence(RglContext* ctx, int64_t samples) {
    if (samples <= 0 || ctx->currentDict == nullptr || ctx->currentDict->desc.rate <= 0) return 0;
    SycItem s;
    s.kind = SYC_SIL;
    s.value = static_cast<uint32_t>(samples * 1000 / ctx->currentDict->desc.rate);
    RglPut(ctx, &s);
    return 0;
}

// The reference holds the type at byte 0, the coding at 2, the rate at 4 and any signal bytes from
// 8. A dictionary must be selected before the call.
int PutRef(RglContext* ctx, int type, const uint8_t* bytes, int count) {
    SycItem r;
    if (!Take(ctx, &r, SYC_UAC_REF, 8 + count,
              type == 4 ? "manque de memoire pour donnees item\n"
                        : "manque de memoire pour donnees d'item\n"))
        return RGL_EXIT;
    Put16(r.data, type);
    Put16(r.data + 2, ctx->currentDict->desc.coding);
    Put32(r.data + 4, static_cast<uint32_t>(ctx->currentDict->desc.rate));
    if (count > 0) std::memcpy(r.data + 8, bytes, static_cast<size_t>(count));
    RglPut(ctx, &r);
    return 0;
}

// The bytes [offset, offset + length) of a speech signal the task holds.
bool SignalBytes(SycStad sig, int64_t offset, int64_t length, uint8_t* out) {
    if (!sig || offset < 0 || length < 0) return false;
    if (sig.state() == SYC_STAD_LOADED) {
        const uint8_t* block = sig.data();
        // In a loaded block the signal's size is stored ahead of the bytes, so the range is
        // checked before copying.
        const int64_t size = static_cast<uint32_t>(DicoI32(block, DICO_BLOCK_OFF_SIZE));
        if (offset + length > size) return false;
        std::memcpy(out, block + DICO_BLOCK_OFF_BYTES + offset, static_cast<size_t>(length));
        return true;
    }
    if (sig.state() == SYC_STAD_OPEN_FD) {
        const int fd = static_cast<int>(sig.handle());
        int64_t got = 0;
        // A read may return fewer bytes than asked, so the loop goes on from where it stopped. The
        // end of the file counts as a failure, and pread leaves the descriptor's own position
        // alone.
        while (got < length) {
            const ssize_t r =
                ::pread(fd, out + got, static_cast<size_t>(length - got), offset + got);
            if (r <= 0) return false;
            got += r;
        }
        return true;
    }
    return false;
}

int SignalFault(const UnitPiece& a) {
    SycMessage(SYC_PERTE_CANAL, "signal de parole hors limites (%d octets a %d, partie %d)\n",
               a.length, a.offset, a.part);
    return RGL_EXIT;
}

// Sends piece a's frame, preceded by its reference when needed.
int EmitFrame(RglContext* ctx, const UnitPiece& a, int position, const char* code1,
              const char* code2) {
    RglDict* d = ctx->currentDict;
    const int rp = ctx->residentParts;
    // Parts numbered from residentParts upwards use the signal held in the dictionary; lower ones
    // are sent to tds as a part number and an offset. With residentParts at 0 every non-negative
    // part is held.
    const bool held = a.part >= rp;
    const SycStad sig = held ? d->signal[a.part] : SycStad{};
    int32_t signalAt = 0;
    int part = 0;
    if ((held && sig.state() == SYC_STAD_OPEN_FD) || (rp > 0 && a.part >= rp)) {
        // The signal travels inside a reference after its 8 header bytes, and the whole must fit
        // the 16-bit item length.
        if (8 + static_cast<int64_t>(a.length) > INT16_MAX) return SignalFault(a);
        std::vector<uint8_t> bytes(static_cast<size_t>(a.length));
        if (!SignalBytes(sig, a.offset, a.length, bytes.data())) return SignalFault(a);
        if (int rc = PutRef(ctx, 4, bytes.data(), a.length)) return rc;
        part = 5;
        // This reference replaced the standing one. The next frame that does not carry its own
        // bytes must therefore send a type 0 or type 2 reference first.
        ctx->refPending = true;
    } else if (rp <= 0) {
        if (sig.state() != SYC_STAD_LOADED) return SignalFault(a);
        const int64_t size = static_cast<uint32_t>(DicoI32(sig.data(), DICO_BLOCK_OFF_SIZE));
        if (static_cast<int64_t>(a.offset) + a.length > size) return SignalFault(a);
        // For a loaded signal the frame carries the address of the bytes themselves, past the
        // block's header; the part number -1 marks this case.
        signalAt = static_cast<int32_t>(sig.handle() + DICO_BLOCK_OFF_BYTES +
                                        static_cast<uint32_t>(a.offset));
        part = -1;
        if (ctx->refPending) {
            if (int rc = PutRef(ctx, 0, nullptr, 0)) return rc;
            ctx->refPending = false;
        }
    } else {
        part = a.part;
        signalAt = a.offset;
        if (ctx->refPending) {
            if (int rc = PutRef(ctx, 2, nullptr, 0)) return rc;
            ctx->refPending = false;
        }
    }
    const int n = a.n;
    const bool boundary = ctx->listN >= 2;
    SycItem f;
    // The size must agree with the offsets written below. For n = 10, header and factors take 88
    // bytes, marks 40 and voicing flags 20; the optional k takes 2 and the two codes 4, which
    // makes 154 with the boundary or 152 without.
    if (!Take(ctx, &f, SYC_UAC_FAC, 14 * n + (boundary ? 14 : 12),
              "manque de memoire pour donnees item\n"))
        return RGL_EXIT;
    uint8_t* p = f.data;
    Put32(p, static_cast<uint32_t>(signalAt));
    p[4] = static_cast<uint8_t>(static_cast<int8_t>(part));
    p[5] = static_cast<uint8_t>(position);
    Put16(p + 6, n);
    if (d->desc.coding == DICO_CODING_FRAME) {
        Put32(p + 8, static_cast<uint32_t>(a.firstFrame));
        Put16(p + 12, a.skip);
    }
    Put16(p + 14, boundary ? 1 : 0);
    // The n marks enclose n - 1 periods, so each factor table is one entry shorter than the marks
    // and the voicing flags.
    for (int i = 0; i < n - 1; ++i) {
        PutF(p + 16 + 4 * i, a.durFactor[i]);
        PutF(p + 16 + 4 * (n - 1) + 4 * i, a.pitchFactor[i]);
    }
    for (int i = 0; i < n; ++i) {
        Put32(p + 8 * n + 8 + 4 * i, static_cast<uint32_t>(a.marks[i]));
        Put16(p + 12 * n + 8 + 2 * i, a.voiced[i]);
    }
    int at = 14 * n + 8;
    if (boundary) {
        Put16(p + at, a.k);
        at += 2;
    }
    std::memcpy(p + at, code1, 2);
    std::memcpy(p + at + 2, code2, 2);
    RglPut(ctx, &f);
    return 0;
}

// Sends the delayed items in order of arrival. A slot is emptied before its item goes out, so
// RglClear cannot release the same item again.
void FlushQueue(RglContext* ctx) {
    while (ctx->queueCount > 0) {
        SycItem it = ctx->queue[ctx->queueHead];
        ctx->queue[ctx->queueHead] = SycItem{};
        ctx->queueHead = (ctx->queueHead + 1) % RGL_QUEUE_SLOTS;
        --ctx->queueCount;
        RglPut(ctx, &it);
    }
    ctx->queueHead = 0;
}

// An item to pass on: through the delay queue while a unit list is stored.
void Pass(RglContext* ctx, SycItem* it) {
    if (it->length != 0 && it->data == nullptr) SycKeep(ctx->task, it);
    // With no list stored there are no frames to wait for, so the item goes straight out and the
    // order is kept.
    if (!ctx->voiceReady || ctx->listN == 0) {
        RglPut(ctx, it);
        return;
    }
    // When all slots but one are in use, the oldest item is sent ahead of the stored list's frames
    // to make room, so nothing is dropped.
    if (ctx->queueCount == RGL_QUEUE_SLOTS - 1) {
        SycItem oldest = ctx->queue[ctx->queueHead];
        ctx->queue[ctx->queueHead] = SycItem{};
        ctx->queueHead = (ctx->queueHead + 1) % RGL_QUEUE_SLOTS;
        --ctx->queueCount;
        RglPut(ctx, &oldest);
    }
    // The queue now owns the item; the caller's copy is emptied below so that it cannot be
    // released twice.
    ctx->queue[(ctx->queueHead + ctx->queueCount) % RGL_QUEUE_SLOTS] = *it;
    ++ctx->queueCount;
    *it = SycItem{};
}

// Pauses follow durPause: 200 ms at a scale of 1.5 and a rate of 16000 is 4800 samples. Needs a
// selected dictionary.
int64_t PauseSamples(const RglContext* ctx, uint32_t ms) {
    const double g = static_cast<double>(static_cast<int32_t>(ms)) * ctx->durPause *
                     ctx->currentDict->desc.rate * 0.001;
    return g > 0 ? static_cast<int64_t>(g) : 0;
}

// Gives the phone a single unvoiced part. The length is already in samples, so the slot is marked
// converted to keep RglConvertTargets from scaling it.
void OnePart(PhoneTarget* p, int64_t samples) {
    p->points = 2;
    p->dur[0] = static_cast<int32_t>(samples);
    p->pitch[0] = p->pitch[1] = 0;
    p->converted = true;
}

// Drops the list and its phones but leaves pendingPause, which may still be owed before the next
// list.
void Forget(RglContext* ctx) {
    ctx->listN = 0;
    ctx->phoneCount = 0;
}

int Exit(SykTask* t, int code, const char* text) {
    SYC_WHERE(t);
    if (text != nullptr) SycMessage(SYC_PERTE_CANAL, "%s", text);
    SykExit(t, code);
    return code;
}

void ReadOptions(RglContext* ctx, int argc, char** argv) {
    int idx = -1;
    for (int c = SycGetOpt(argc, argv, &idx); c != 0; c = SycGetOpt(argc, argv, &idx)) {
        const char* next = idx + 1 < argc ? argv[idx + 1] : nullptr;
        if (c == 'C') {
            // Without a number after it, this option sets 6 resident parts.
            ctx->residentParts =
                next != nullptr && std::isdigit(static_cast<unsigned char>(next[0]))
                    ? std::atoi(next)
                    : 6;
        } else if (c == 'H') {
            ctx->holdVoices = true;
        } else if (c == 'Q') {
            ctx->ignoreTargets = true;
        } else if (c == '@' && next != nullptr) {
            ctx->signalName.assign(next, std::strlen(next) > 259 ? 259 : std::strlen(next));
            DicoSetOnDemand(true);
        }
    }
}

} // namespace

int RglPut(RglContext* ctx, SycItem* item) {
    // A put function in the context takes the place of SycPut, so output of this task must go
    // through here to reach it.
    return ctx->put != nullptr ? ctx->put(ctx, item) : SycPut(ctx->task, item);
}

// Stores a phone's targets for the list being filled. The item is released here, except when no
// voice is ready and it is passed on unchanged.
int RglPhoneIntake(RglContext* ctx, SycItem* it) {
    if (it->length != 0 && it->data == nullptr) SycKeep(ctx->task, it);
    if (!ctx->voiceReady) {
        RglPut(ctx, it);
        return 0;
    }
    if (ctx->phoneCount >= RGL_MAX_PHONES) {
        SycMessage(SYC_INTERVENTION, "Depassement de MAX_PHON_UAC. ");
        SycMessage(SYC_INTERVENTION, "Traitement interrompu.\n");
        Forget(ctx);
        SycRelease(ctx->task, it);
        return RGL_EXIT;
    }
    // The first field of the stored list is its unit count. A phone beyond it is not stored:
    // RglUnitStep plays the list and ends it as for a flush.
    if (ctx->listN > 0 && ctx->phoneCount >= I16(ctx->list)) {
        SycMessage(SYC_ATTENTION, "commande prosodique surnumeraire ignoree: %s\n",
                   ItemToText(*it, 1, 1));
        const int rc = RglUnitStep(ctx, it);
        SycRelease(ctx->task, it);
        return rc;
    }
    // Before the first list, phones overwrite slot 0, so the last one to arrive serves as the
    // initial phone.
    const int slot = ctx->listN > 0 ? ctx->phoneCount : 0;
    ctx->phoneCount = slot + 1;
    PhoneTarget& p = ctx->phones[slot];
    const int len = Payload(*it);
    const uint8_t* d = it->data;
    int parts = len >= 8 ? I16(d) : 0;
    if (parts > RGL_MAX_PARTS) {
        SycMessage(SYC_ATTENTION,
                   "nombre de segments trop grand dans: %s\n - Augmentez MAX_SEGMENT dans appl.h\n",
                   ItemToText(*it, 1, 1));
        parts = RGL_MAX_PARTS;
    }
    // Four bytes are needed per part after the 8-byte header, so a 20-byte item holds at most 3
    // parts whatever count it gives.
    if (parts > (len - 8) / 4)
        parts = len >= 8 ? (len - 8) / 4 : 0; // only the parts the item holds
    if (parts < 0) parts = 0;
    p.points = parts > 0 ? parts + 1 : 0;
    p.converted = false;
    p.code[0] = len >= 4 ? static_cast<char>(d[2]) : ' ';
    p.code[1] = len >= 4 ? static_cast<char>(d[3]) : ' ';
    if (parts > 0) {
        int code = I16(d + 4);
        bool startUnvoiced = false, endUnvoiced = false;
        // The start pitch carries its voicing flag as an added constant. The larger one is tested
        // first because such values also exceed 8192: 24696 is 120 with an unvoiced end, 8312 is
        // 120 with an unvoiced start.
        if (code >= 24576) {
            code -= 24576;
            endUnvoiced = true;
        } else if (code >= 8192) {
            code -= 8192;
            startUnvoiced = true;
        }
        p.pitch[0] = code;
        for (int j = 0; j < parts; ++j) {
            p.dur[j] = d[8 + 4 * j];
            // Pitch changes are signed and cumulative: a start of 120 followed by +5 and -10 gives
            // 120, 125 and 115. The unvoiced zeros are written after the loop, since an earlier
            // zero would shift the points that follow.
            p.pitch[j + 1] = p.pitch[j] + static_cast<int8_t>(d[9 + 4 * j]);
        }
        if (startUnvoiced) p.pitch[0] = 0;
        if (endUnvoiced) p.pitch[parts] = 0;
    }
    SycRelease(ctx->task, it);
    return 0;
}

// Plays the stored list once the item after it is known, because the last unit is joined to what
// follows. On success, kind SYC_NOP tells RglExec that the item was used up; otherwise the caller
// still has to send it on or release it. A non-zero result means the channel must stop.
int RglUnitStep(RglContext* ctx, SycItem* it) {
    if (!ctx->voiceReady || ctx->currentDict == nullptr) return 0;
    const RglDict* dict = ctx->currentDict;
    const bool uac = it->kind == SYC_UAC_ID;
    // The incoming list is copied into a zeroed buffer, so a short item reads as zeros beyond its
    // end and the item can be released later.
    uint8_t incoming[RGL_LIST_BYTES] = {};
    if (uac && it->data != nullptr) {
        const int len = Payload(*it);
        std::memcpy(incoming, it->data,
                    static_cast<size_t>(len < RGL_LIST_BYTES ? len : RGL_LIST_BYTES));
    }
    int n, start;
    // A first list has nothing before it, so one pass at i = 0 fetches its opening piece. Later
    // calls start at 1, because the previous step left piece 0 of the stored list in A.
    if (ctx->listN == 0 && uac) {
        n = 1;
        start = 0;
        ctx->A->clear();
    } else {
        n = ctx->listN;
        start = 1;
    }
    RglConvertTargets(ctx, n);
    bool ran = false;
    // Pass i realises phone i, which joins the end of piece i - 1 in A to the start of piece i in
    // B. On the last pass B comes from the incoming list, or stays empty when something else ended
    // the list.
    for (int i = start; i < n; ++i) {
        ran = true;
        UnitPiece* A = ctx->A;
        UnitPiece* B = ctx->B;
        B->clear();
        int rc = 0;
        if (i < n - 1)
            rc = RglFetchPiece(ctx, ctx->list, i, B);
        else if (uac)
            rc = RglFetchPiece(ctx, incoming, 0, B);
        if (rc != 0) return rc;
        PhoneTarget& slot = ctx->phones[i];
        if (i == 0) {
            const int64_t g = ctx->pendingPause;
            // A phone with its own targets keeps them, and the pause is sent whole. Without
            // targets, the recorded start of the piece counts towards the pause: 1600 samples owed
            // against 600 recorded send 1000 of silence, whereas 400 owed shrink the recorded part
            // to 400.
            if (slot.points > 0 || ctx->ignoreTargets) {
                PutSilence(ctx, g);
            } else {
                const int64_t d = B->none ? 0 : B->marks[B->k] - B->marks[0];
                if (g > d)
                    PutSilence(ctx, g - d);
                else if (g > 0 && g < d)
                    OnePart(&slot, g);
            }
            ctx->pendingPause = 0;
        }
        // The pause after the list is shared with the recorded end of the last piece. With h 160
        // and d 600, a pause of 1600 leaves 1000 pending. A pause of 600 is too short for that, so
        // 126 stay pending and the phone is fitted to the other 474.
        if (i == n - 1 && it->kind == SYC_SIL) {
            const int64_t g = PauseSamples(ctx, it->value);
            if (slot.points > 0 || ctx->ignoreTargets) {
                ctx->pendingPause = static_cast<int32_t>(g);
            } else {
                const int64_t h = dict->per10ms;
                const int64_t d = A->none ? 0 : A->marks[A->n - 1] - A->marks[A->k];
                if (d < g - h) {
                    ctx->pendingPause = static_cast<int32_t>(g - d);
                } else {
                    ctx->pendingPause = h + d > 0 ? static_cast<int32_t>(g * h / (h + d)) : 0;
                    const int64_t rest = g - ctx->pendingPause;
                    OnePart(&slot, rest > 1 ? rest : 1);
                }
            }
        }
        RglWarp(ctx->ignoreTargets ? PhoneTarget{} : slot, A, B);
        // A piece can be sent at this point and not before: its first half was warped when it was
        // B, and its second half has just been done.
        if (!A->none && A->n >= 2 && i > 0) {
            // Position 0 means that nothing follows, 1 that the next piece comes from the incoming
            // list, and 2 that the join lies inside the stored list.
            const int position = B->none ? 0 : i == n - 1 ? 1 : 2;
            rc = EmitFrame(ctx, *A, position, ctx->phones[i - 1].code, slot.code);
            if (rc != 0) return rc;
        }
        // The following piece becomes the preceding one, with the factors already set on its first
        // half. The old buffer is reused and cleared at the next pass.
        ctx->A = B;
        ctx->B = A;
    }
    // Items that arrived while the list was stored go out after its frames, which keeps them in
    // step with the speech.
    FlushQueue(ctx);
    switch (it->kind) {
    case SYC_UAC_ID:
        std::memcpy(ctx->list, incoming, sizeof ctx->list);
        ctx->listN = I16(incoming);
        SycRelease(ctx->task, it);
        it->kind = SYC_NOP;
        if (ctx->phoneCount == 0) {
            SycMessage(
                SYC_ATTENTION, "SYC_UAC_ID sans SYC_PHO initial, ignore: %s\n",
                ItemToText(SycItem{SYC_UAC_ID, static_cast<int16_t>(RGL_LIST_BYTES), 0, incoming},
                           1, 1));
            Forget(ctx);
            ctx->pendingPause = 0;
        } else {
            // The last phone spans the join between the two lists, so it becomes phone 0 of the
            // new one. Its converted flag moves with it, and its targets are not converted twice.
            ctx->phones[0] = ctx->phones[ctx->phoneCount - 1];
            ctx->phoneCount = 1;
        }
        return 0;
    case SYC_SIL:
        // A pause after a list has been spread by the loop and waits whole
        // for what follows; only a pause on its own is cut at 100 ms here.
        it->kind = SYC_NOP;
        if (ran) break;
        ctx->pendingPause = static_cast<int32_t>(ctx->pendingPause + PauseSamples(ctx, it->value));
        [[fallthrough]];
    case SYC_VOX:
    case SYC_SGM:
        // At most 100 ms stays pending for the next list to absorb. With per100ms at 1600 and 4000
        // samples owed, 2400 are sent now and 1600 wait.
        if (ctx->pendingPause > dict->per100ms) {
            PutSilence(ctx, ctx->pendingPause - dict->per100ms);
            ctx->pendingPause = dict->per100ms;
        }
        break;
    default: // SYC_FLUSH, SYC_NIP, SYC_FIN, a surplus SYC_PHO
        PutSilence(ctx, ctx->pendingPause);
        ctx->pendingPause = 0;
        break;
    }
    Forget(ctx);
    return 0;
}

// Drops queued items, pieces, pause and list without sending anything. The selected voice and its
// prosody are left as they are.
void RglClear(RglContext* ctx) {
    for (SycItem& q : ctx->queue)
        if (q.kind != SYC_NULL) {
            SycRelease(ctx->task, &q);
            q = SycItem{};
        }
    ctx->queueHead = ctx->queueCount = 0;
    ctx->A->clear();
    ctx->B->clear();
    ctx->pendingPause = 0;
    Forget(ctx);
}

// Returns 1 when v or a fallback is in use, and also when v is a voice this task does not handle;
// 0 means no usable voice remains. Any stored list must be finished first, since its pieces come
// from the current dictionary.
int RglSelectVoice(RglContext* ctx, int v) {
    if (v == ctx->currentVoice) return 1;
    if (ctx->currentVoice >= 0) RglUnloadVoice(ctx, ctx->currentVoice, 0);
    // An unhandled voice is not an error. With voiceReady off, phones and unit lists are passed on
    // instead of being realised here.
    if (v < 0 || v >= RGL_MAX_VOICES || !ctx->voiceHandled[v]) {
        ctx->voiceReady = 0;
        ctx->currentVoice = v;
        ctx->currentDict = nullptr;
        return 1;
    }
    int taken = v;
    if (!RglLoadVoice(ctx, v)) {
        SycMessage(SYC_INTERVENTION, "impossible d'utiliser la voix #%d (%s)\n", v + 1,
                   VoiceGet(v));
        // Fallbacks are tried in order: the voice in use until now, the channel's standard voice,
        // then the process's base voice. Negative numbers are skipped, and the first that loads is
        // taken.
        const int fallback[3] = {ctx->currentVoice, ctx->standardVoice, VoiceFind(nullptr)};
        const char* okText[3] = {"on conserve la voix courante, voix #%d (%s)\n",
                                 "retour a la voix standard du canal, voix #%d (%s)\n",
                                 "retour a la voix de base du processus, voix #%d (%s)\n"};
        const char* badText[3] = {
            "impossible de retrouver la voix courante, voix #%d (%s)\n",
            "impossible de retrouver la voix standard du canal, voix #%d (%s)\n",
            "impossible de retrouver la voix de base du processus, voix #%d (%s)\n"};
        taken = -1;
        for (int k = 0; k < 3 && taken < 0; ++k) {
            const int f = fallback[k];
            if (f >= 0 && RglLoadVoice(ctx, f)) {
                SycMessage(SYC_INTERVENTION, okText[k], f + 1, VoiceGet(f));
                taken = f;
            } else {
                SycMessage(k == 2 ? SYC_PERTE_CANAL : SYC_INTERVENTION, badText[k], f + 1,
                           VoiceGet(f));
            }
        }
        if (taken < 0) {
            ctx->currentVoice = -1;
            ctx->voiceReady = 0;
            ctx->currentDict = nullptr;
            return 0;
        }
        // The caller has already announced v, so a second SYC_VOX names the voice really in use.
        if (taken != v) {
            SycItem vox;
            vox.kind = SYC_VOX;
            vox.value = static_cast<uint32_t>(taken);
            RglPut(ctx, &vox);
        }
    }
    // A fallback voice may load and yet not be handled by this task, so it is checked again before
    // its dictionary is used.
    if (taken >= RGL_MAX_VOICES || !ctx->voiceHandled[taken] ||
        ctx->prosody[taken].dict == nullptr) {
        ctx->voiceReady = 0;
        ctx->currentVoice = taken;
        ctx->currentDict = nullptr;
        return 0;
    }
    // Voice and dictionary are set before the lines below, because PutRef reads the coding and
    // rate from currentDict and RglResetProsody looks up the voice by currentVoice.
    ctx->currentVoice = taken;
    ctx->voiceReady = 1;
    ctx->currentDict = ctx->prosody[taken].dict;
    SycItem c;
    c.kind = SYC_C_UAC;
    c.value = 3;
    RglPut(ctx, &c);
    PutRef(ctx, ctx->residentParts > 0 ? 2 : 0, nullptr, 0);
    ctx->refPending = false;
    RglResetProsody(ctx);
    return 1;
}

// The references and the voice prosody flag are restored before the selection, which applies them
// when it resets the prosody.
int RglReset(RglContext* ctx, int v) {
    RglClear(ctx);
    ctx->pitchRef = ctx->durRef = 1;
    ctx->applyVoiceProsody = 1;
    const bool same = v == ctx->currentVoice;
    const int rc = RglSelectVoice(ctx, v);
    // The same voice is not selected again: its prosody is reset here.
    if (same && ctx->voiceReady) RglResetProsody(ctx);
    return rc;
}

// Returns 1 when the task is ready and 0 otherwise; failures after the context exists go through
// RglClose. The voice codes decide what is prepared: 0 leaves a voice out, 1 marks the standard
// voice, and 3 opens the dictionary without loading the voice.
int RglInit(SykTask* task, const uint8_t* voiceCodes, int argc, char** argv, void*) {
    void* mem = SycOpen(task, sizeof(RglContext), 0);
    if (mem == nullptr) return 0;
    // The context is built in memory obtained from SycOpen, so RglClose must call its destructor
    // by hand before freeing that memory.
    RglContext* ctx = new (mem) RglContext{};
    ctx->task = task;
    ReadOptions(ctx, argc, argv);
    auto fail = [&]() {
        RglClose(task);
        return 0;
    };
    const int voices = VoiceCount() < RGL_MAX_VOICES ? VoiceCount() : RGL_MAX_VOICES;
    for (int i = 0; i < voices; ++i) {
        const int code = voiceCodes ? voiceCodes[i] : 0;
        if (code == 0) continue;
        SycVoice rec;
        VoiceRecord(i, &rec);
        SycMessage(SYC_TRACE, "Module %s, Acces a la voix #%d (%s):\n", task->taskName, i + 1,
                   VoiceGet(i));
        RglDict* d = RglOpenDictionary(ctx, rec.descriptor);
        if (d == nullptr) {
            SycMessage(SYC_INTERVENTION, "Acces impossible a la voix #%d (%s), module %s.\n", i + 1,
                       VoiceGet(i), task->taskName);
            return fail();
        }
        ctx->prosody[i].dict = d;
        if (code != 3) {
            if (!RglLoadVoice(ctx, i)) {
                SycMessage(SYC_INTERVENTION,
                           "Chargement du dicophone impossible pour la voix #%d (%s), module %s.\n",
                           i + 1, VoiceGet(i), task->taskName);
                return fail();
            }
            d->onDemand = false;
        }
        // The voice's prosody is worked out after its dictionary is open, since the descriptor
        // supplies the reference speed and pitch range.
        RglVoiceProsody(rec.pitchMin, rec.pitchMed, rec.pitchMax, rec.phoneRate, rec.pauseRate,
                        d->desc, &ctx->prosody[i]);
    }
    ctx->standardVoice = -1;
    for (int i = 0; i < voices; ++i) {
        const int code = voiceCodes ? voiceCodes[i] : 0;
        // If several voices have code 1, the last one becomes the standard. If none has, VoiceFind
        // supplies it below.
        if (code == 1) ctx->standardVoice = i;
        ctx->voiceHandled[i] = code != 0;
    }
    if (ctx->standardVoice < 0) ctx->standardVoice = VoiceFind(nullptr);
    // When voices are held, the task starts with no voice selected and waits for a SYC_VOX or a
    // reset.
    if (!RglReset(ctx, ctx->holdVoices ? -1 : ctx->standardVoice)) {
        SycMessage(SYC_INTERVENTION, "Impossible de parametrer la voix standard #%i.\n",
                   ctx->standardVoice + 1);
        return fail();
    }
    // Set after RglReset, which may clear it, so that the first frame not carrying its own signal
    // bytes is preceded by a reference.
    ctx->refPending = true;
    return 1;
}

int RglExec(SykTask* t) {
    RglContext* ctx = Ctx(t);
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            int rc = 0;
            switch (it.kind) {
            case SYC_NULL:
                SykNullSeen(t);
                break;
            case SYC_PHO:
                rc = RglPhoneIntake(ctx, &it);
                break;
            case SYC_UAC_ID:
            case SYC_SIL: {
                if (it.length != 0 && it.data == nullptr) SycKeep(t, &it);
                const bool silence = it.kind == SYC_SIL;
                rc = RglUnitStep(ctx, &it);
                // SYC_NOP means that the step has stored the list or turned the pause into pending
                // samples, so the item is released rather than sent on.
                if (rc == 0 && it.kind != SYC_NOP) {
                    RglPut(ctx, &it);
                    if (silence) SykSegmentEnd(t);
                } else {
                    SycRelease(t, &it);
                }
                break;
            }
            case SYC_VOX:
                // The stored list is finished with the old voice's dictionary before the switch.
                // The item is then sent before the selection, so that a fallback's own SYC_VOX
                // comes after it and prevails.
                rc = RglUnitStep(ctx, &it);
                if (rc != 0) break;
                RglPut(ctx, &it);
                if (!RglSelectVoice(ctx, static_cast<int>(it.value)))
                    Exit(t, RGL_EXIT, "perte complete de voix. on se tait!\n");
                break;
            case SYC_FLUSH:
            case SYC_NIP:
                rc = RglUnitStep(ctx, &it);
                if (rc != 0) break;
                RglPut(ctx, &it);
                SykSegmentEnd(t);
                break;
            case SYC_FIN: {
                rc = RglUnitStep(ctx, &it);
                // The step's error bits are combined with the status carried by the item. rc is
                // then cleared so that the common exit below does not run a second time.
                SykExit(t, rc | static_cast<int>(it.value));
                rc = 0;
                break;
            }
            case SYC_C_UAC:
                if (it.value != 3)
                    Exit(t, RGL_EXIT, "Code d'UAC incorrect: desaccord Apparieur-Regulateur.\n");
                break;
            case SYC_PARAM:
                // The high half of the value is the parameter id and the low half a signed 16-bit
                // amount. Changes from the item stream are not persistent, and ids that SetParam
                // does not know are passed on.
                if (!SetParam(ctx, static_cast<int>(it.value >> 16),
                              static_cast<int16_t>(it.value & 0xFFFF), 0))
                    Pass(ctx, &it);
                break;
            case SYC_SGM:
                // Codes from 40 up end the stored list and close the segment. Lower ones travel
                // through the delay queue and leave the list in place.
                if ((it.value >> 16) >= 40) {
                    rc = RglUnitStep(ctx, &it);
                    if (rc != 0) break;
                    RglPut(ctx, &it);
                    SykSegmentEnd(t);
                } else {
                    Pass(ctx, &it);
                }
                break;
            default:
                Pass(ctx, &it);
                break;
            }
            if (rc != 0) Exit(t, rc, nullptr); // the step has reported
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

// The meaning of arg depends on kind: a voice number to read and write back for a reset, four
// parameter bytes for a parameter, unused for a clear. Returns 0 for an unknown kind or when the
// task has no context.
int RglInterrupt(SykTask* t, int kind, void* arg) {
    RglContext* ctx = Ctx(t);
    if (SycMasterTraceLevel() > 7)
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : kind == SYC_INT_RESET ? "SYC_INT_RESET"
                   : kind == SYC_INT_PARAM ? "SYC_INT_PARAM"
                                           : "non traitee");
    if (ctx == nullptr) return 0;
    switch (kind) {
    case SYC_INT_CLEAR:
        RglClear(ctx);
        return 1;
    case SYC_INT_RESET: {
        int* voice = static_cast<int*>(arg);
        // A null or negative voice asks for the standard one. The caller's variable then receives
        // the voice actually selected, which may be a fallback.
        const int v = (voice == nullptr || *voice < 0) ? ctx->standardVoice : *voice;
        const int rc = RglReset(ctx, v);
        if (voice != nullptr) *voice = ctx->currentVoice;
        return rc;
    }
    case SYC_INT_PARAM: {
        if (arg == nullptr) return 0;
        const auto* p = static_cast<const uint8_t*>(arg);
        // The id and the value are signed 16-bit numbers, low byte first. Unlike parameters in the
        // item stream, these are persistent and survive a change of voice.
        return SetParam(ctx, I16(p), I16(p + 2), 1);
    }
    default:
        return 0;
    }
}

// Also used by RglInit when it fails part way, so the context may be only partly filled. It does
// nothing when there is no context.
int RglClose(SykTask* t) {
    RglContext* ctx = Ctx(t);
    if (ctx == nullptr) return 0;
    if (ctx->currentVoice >= 0 && ctx->currentVoice < VoiceCount())
        RglUnloadVoice(ctx, ctx->currentVoice, 0);
    ctx->voiceReady = 0;
    ctx->currentVoice = -1;
    ctx->currentDict = nullptr;
    // Queued items are released while the task and context are still valid, before the destructor
    // runs.
    RglClear(ctx);
    // With held voices the dictionaries' segments and signals stay loaded after the task closes;
    // otherwise they are unloaded part by part.
    if (!ctx->holdVoices)
        for (auto& d : ctx->dictionaries)
            for (int i = 0; i < d->desc.parts; ++i) {
                SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, d->seg[i], nullptr);
                if (d->signal[i]) SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, d->signal[i], nullptr);
            }
    // The destructor must run before the memory is given back, because the memory belongs to the
    // task's private data and was not allocated with new.
    ctx->~RglContext();
    SycFreePrivateData(t);
    return 0;
}

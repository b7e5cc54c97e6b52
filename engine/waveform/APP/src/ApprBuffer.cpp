// The matcher's phone buffer: collecting a sentence (silence merging, the
// cuts at a pause and at 248 phones, growth), processing it (phoneme rules,
// pitch smoothing, unit choice, rebuild into the other buffer with the
// SYC_UAC_ID items, unit rules) and writing it out in batches of 10.
#include <cstdlib>
#include <cstring>

#include "ApprContext.h"
#include "syk/SycMessage.h"

// Collects the phones and other items of one sentence, replaces them with matched sound units and
// sends the result out in batches. AppendItem fills the current buffer until a pause or the phone
// limit cuts the sentence. ProcessSentence then has PrepareSentence choose units and RebuildBuffer
// write phones and unit items into the second buffer, which becomes current. WriteBatch drains
// that buffer and finally empties both. Since the current buffer can change during a cut, code
// that runs afterwards must call ctx->buf() again. An item with a negative length owns its
// payload, so each hand-over blanks the source to avoid a double release.
#define SYC_SOURCE "waveform/APP/ApprBuffer.cpp"

namespace {

const ConcatRules* Rules(ApprContext* ctx) {
    ApprVoice* v = ctx->voice();
    return v != nullptr ? v->rules.get() : nullptr;
}

int IndexOf(ApprContext* ctx, const uint8_t* code) {
    const char c[3] = {static_cast<char>(code[0]), static_cast<char>(code[1]), 0};
    if (c[0] == 0 || c[1] == 0) return -1; // codes compare on both bytes
    if (const ConcatRules* r = Rules(ctx)) return r->phonemeIndex(c);
    ApprVoice* v = ctx->voice();
    return v != nullptr && v->dict != nullptr ? PhonemeIndex(c, v->dict->phonemeTable()) : -1;
}

// Looks in the rules first and the dictionary table second, the same order as IndexOf, because an
// index only has meaning in the table that produced it.
int TypeOf(ApprContext* ctx, int index) {
    if (index < 0) return -1;
    if (const ConcatRules* r = Rules(ctx)) return r->type(index);
    ApprVoice* v = ctx->voice();
    const uint8_t* t = v != nullptr && v->dict != nullptr ? v->dict->phonemeTable() : nullptr;
    return t != nullptr ? DicoI16(t, PHO_OFF_TYPES + 2 * index) : -1;
}

// The sign of length marks ownership, not size: -40 and 40 both describe 40 bytes.
int PayloadSize(const SycItem& it) {
    return it.length < 0 ? -it.length : it.length;
}

// Takes over the item's payload and blanks the caller's copy. There is a single slot, so an item
// already held must be consumed before this is called again, or its payload is lost.
void Hold(ApprContext* ctx, SycItem* item) {
    ctx->heldItem = *item;
    ctx->held = true;
    *item = SycItem{};
}

// Leaves the entry blank, so releasing it a second time does nothing. A non-negative length means
// the payload is not ours to release.
void ReleaseEntry(ApprContext* ctx, BufferEntry& e) {
    if (e.item.length < 0) SycRelease(ctx->task, &e.item);
    e.item = SycItem{};
    e.unit.reset();
}

// Appends a phone entry (step 6 of appending).
int AppendPhone(ApprContext* ctx, PhoneBuffer& b, SycItem* item, bool silence) {
    auto u = std::make_unique<PhoneUnit>();
    // Loaded before the item's first two bytes are cleared below, so the unit is filled from the
    // payload as it was received.
    u->payload.load(item->data, PayloadSize(*item));
    if (silence) u->payload.setParts(0);
    if (silence && item->data != nullptr && PayloadSize(*item) >= 2) {
        item->data[0] = 0;
        item->data[1] = 0;
    }
    u->phoneme = static_cast<int16_t>(IndexOf(ctx, u->payload.b.data() + PHO_OFF_CODE));
    b.entries.push_back(BufferEntry{*item, std::move(u)});
    *item = SycItem{};
    ++b.phones;
    return 0;
}

// Scans backwards because pauses and other plain items may follow the last phone; -1 when the
// buffer has none.
int LastPhone(const PhoneBuffer& b) {
    for (size_t i = b.entries.size(); i-- > 0;)
        if (b.entries[i].unit) return static_cast<int>(i);
    return -1;
}

void AppendPlain(PhoneBuffer& b, int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    b.entries.push_back(BufferEntry{it, nullptr});
}

// A cut: the sentence ends here and leaves in batches.
int Cut(ApprContext* ctx) {
    const int rc = ProcessSentence(ctx);
    if (rc != 0) return rc;
    // WriteBatch returns 1 once everything is out, so a short sentence leaves nothing pending
    // here. It must run after ProcessSentence, which may have switched the current buffer and sets
    // outputPending itself.
    ctx->outputPending = WriteBatch(ctx) == 0;
    return 0;
}

// Keeps spare room for what processing adds, counted as five entries per phone. With capacity
// 1000, 210 entries and 200 phones, 210 + 1000 + 3 exceeds 1000, so capacity becomes 1100. The
// larger formula is used only when a 10% step would not even cover entries + phones + 3.
bool Grow(ApprContext* ctx) {
    PhoneBuffer& b = ctx->buf();
    const size_t c = b.entries.size(), n = static_cast<size_t>(b.phones), k = b.capacity;
    if (c + 5 * n + 3 < k) return true;
    size_t next = static_cast<size_t>(static_cast<double>(k) * 1.1);
    if (next <= c + n + 3) next = 5 * n + c + 4;
    try {
        // Both buffers grow together, since RebuildBuffer writes the sentence into the one not
        // being filled.
        for (PhoneBuffer& x : ctx->buffers) {
            x.entries.reserve(next);
            x.capacity = next;
        }
    } catch (const std::bad_alloc&) {
        SycMessage(SYC_PERTE_CANAL, "pb allocation memoire %s %d.\n", SYC_SOURCE, __LINE__);
        return false;
    }
    return true;
}

// Needs a current voice, and fails when its rules or access table are not loaded. The slots in
// ctx->phones point to units owned by the buffer entries, so they are valid only while those units
// live; the list is built afresh for each sentence.
bool PrepareSentence(ApprContext* ctx) {
    ApprVoice* v = ctx->voice();
    const ConcatRules* r = v->rules.get();
    const AccessTable* t = v->dict != nullptr ? v->dict->table.get() : nullptr;
    if (r == nullptr || t == nullptr) return false;
    PhoneBuffer& b = ctx->buf();
    ctx->phones.clear();
    for (BufferEntry& e : b.entries) {
        if (!e.unit) continue;
        // The index is looked up again from the code. A phone left at -1 gets no slot here and is
        // dropped by RebuildBuffer, which copies only phonemes >= 0.
        e.unit->phoneme =
            static_cast<int16_t>(IndexOf(ctx, e.unit->payload.b.data() + PHO_OFF_CODE));
        if (e.unit->phoneme < 0) {
            // A code the voice does not know has no unit: the phone is left out.
            SycMessage(SYC_ATTENTION, "phoneme [%c%c] inconnu de la voix, ignore.\n",
                       e.unit->payload.b[PHO_OFF_CODE], e.unit->payload.b[PHO_OFF_CODE + 1]);
            continue;
        }
        ctx->phones.push_back(PhoneSlot{e.unit->phoneme, e.unit.get()});
    }
    // With no known phone there is nothing to match, which counts as success; the rebuild still
    // carries the plain items over.
    if (ctx->phones.empty()) return true;
    int n = static_cast<int>(ctx->phones.size());
    if (r->hasExternals()) {
        // A negative count asks for the external rules, which run before the ordinary ones. The
        // result is the index of the last phone, hence the + 1: a return of 13 means 14 phones,
        // and -1 gives 0 and fails.
        n = ApplyPhonemeRules(ctx->phones, -n, *r) + 1;
        if (n <= 0) return false;
    }
    n = ApplyPhonemeRules(ctx->phones, n, *r) + 1;
    if (n <= 0 || n > APPR_MAX_PHONES) return false;
    SmoothJoins(ctx->phones);
    std::vector<float> costs(static_cast<size_t>(r->dictCount));
    for (int i = 0; i < r->dictCount; ++i)
        costs[static_cast<size_t>(i)] = r->cost(i);
    return ChooseUnits(*t, ctx->phones, n - 1, costs);
}

// Builds the payload byte by byte in little-endian order: length at 0, type at 2, then one 32-bit
// position per segment from offset 4. Position 0x00012345 in segment 1 is stored as 45 23 01 00 at
// offsets 8 to 11. Segments beyond unitLength are zero. If allocation fails the item has null
// data, which callers must test.
SycItem UnitItem(const PhoneUnit& u) {
    SycItem it;
    it.kind = SYC_UAC_ID;
    it.length = -UAC_ID_SIZE;
    it.data = static_cast<uint8_t*>(std::calloc(1, UAC_ID_SIZE));
    if (it.data == nullptr) return SycItem{};
    auto put16 = [&](int off, int v) {
        it.data[off] = static_cast<uint8_t>(v);
        it.data[off + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
    };
    put16(0, u.unitLength);
    put16(2, u.unitType);
    for (int k = 0; k < UAC_MAX_SEGMENTS; ++k) {
        const uint32_t p =
            k < u.unitLength ? static_cast<uint32_t>(u.positions[static_cast<size_t>(k)]) : 0;
        for (int i = 0; i < 4; ++i)
            it.data[4 + 4 * k + i] = static_cast<uint8_t>(p >> (8 * i));
    }
    return it;
}

// Overwrites the bytes in place, so the entry keeps its own allocation and length. If the
// temporary item cannot be allocated, the unit chosen earlier stays.
void RewriteUnit(SycItem& uac, const ChosenUnit& c) {
    PhoneUnit u;
    u.unitLength = static_cast<int16_t>(c.length);
    u.unitType = static_cast<int16_t>(c.type);
    u.positions = c.positions;
    SycItem fresh = UnitItem(u);
    if (fresh.data == nullptr) return;
    std::memcpy(uac.data, fresh.data, UAC_ID_SIZE);
    std::free(fresh.data);
}

// Moves the sentence into the other buffer, adding a unit item after each phone where a unit
// starts, then lets the unit rules revise those choices. The source is emptied and the buffers are
// switched even on failure, so the current buffer is then the partly built one.
bool RebuildBuffer(ApprContext* ctx) {
    const ConcatRules* r = Rules(ctx);
    const AccessTable* t = ctx->voice()->dict->table.get();
    PhoneBuffer& src = ctx->buf();
    PhoneBuffer& dst = ctx->buffers[1 - ctx->current];
    EmptyBuffer(ctx, dst);
    struct UnitAt {
        int phone;  // phone number in dst
        size_t uac; // entry of its SYC_UAC_ID, or SIZE_MAX
        PhoneUnit* unit;
    };
    std::vector<UnitAt> units;
    bool ok = true;
    for (BufferEntry& e : src.entries) {
        if (!e.unit) {
            dst.entries.push_back(BufferEntry{e.item, nullptr});
            // The payload now belongs to the copy in dst; without this blanking, the release loop
            // below would free it too.
            e.item = SycItem{};
            continue;
        }
        std::unique_ptr<PhoneUnit> u = std::move(e.unit);
        while (u) {
            // The rest of the chain is detached first, because u itself is moved into dst and must
            // not take its successors along.
            std::unique_ptr<PhoneUnit> rest = std::move(u->next);
            if (u->phoneme >= 0 && dst.room()) {
                SycItem pho;
                pho.kind = SYC_PHO;
                pho.length = -PHO_PAYLOAD_SIZE;
                pho.data = static_cast<uint8_t*>(std::calloc(1, PHO_PAYLOAD_SIZE));
                if (pho.data == nullptr) {
                    SycMessage(SYC_PERTE_CANAL, "pb reservation memoire.\n");
                    ok = false;
                    break;
                }
                std::memcpy(pho.data, u->payload.b.data(),
                            static_cast<size_t>(u->payload.usedBytes()));
                // The code is written again from the phoneme index, as the rules may have changed
                // the phoneme since the payload was loaded.
                std::memcpy(pho.data + PHO_OFF_CODE, r->code(u->phoneme), 2);
                PhoneUnit* raw = u.get();
                dst.entries.push_back(BufferEntry{pho, std::move(u)});
                ++dst.phones;
                size_t uac = SIZE_MAX;
                if (raw->unitLength >= 1 && dst.room(2)) {
                    SycItem id = UnitItem(*raw);
                    if (id.data == nullptr) {
                        SycMessage(SYC_PERTE_CANAL, "pb reservation memoire.\n");
                        ok = false;
                        break;
                    }
                    dst.entries.push_back(BufferEntry{id, nullptr});
                    uac = dst.entries.size() - 1;
                }
                // Recorded even when there was no room for its item, so the rules still see an
                // unbroken chain of units. The entry is kept as an index because it stays valid if
                // the vector reallocates.
                if (raw->unitLength >= 1) units.push_back(UnitAt{dst.phones - 1, uac, raw});
            }
            u = std::move(rest);
        }
        if (!ok) break;
    }
    for (BufferEntry& e : src.entries)
        ReleaseEntry(ctx, e);
    src.entries.clear();
    src.phones = 0;
    src.outPos = 0;
    src.pendingSilence = 0;
    ctx->current = 1 - ctx->current;
    if (!ok) return false;

    // Unit rules over the chain of units.
    std::vector<PhoneUnit*> phoneUnits;
    for (BufferEntry& e : dst.entries)
        if (e.unit) phoneUnits.push_back(e.unit.get());
    std::vector<std::vector<int>> keys;
    for (size_t k = 0; k < units.size(); ++k) {
        const UnitAt& u = units[k];
        const int len = u.unit->unitLength;
        // Neighbouring units share one phone: a unit of length 3 starting at phone 4 covers 4, 5
        // and 6, so the next must start at 6.
        if (k + 1 < units.size() && units[k + 1].phone != u.phone + len - 1) {
            SycMessage(SYC_PERTE_CANAL,
                       "incoherence lors de la constitution du buffer d'unites.\n");
            return false;
        }
        if (u.phone + len - 1 >= static_cast<int>(phoneUnits.size())) {
            SycMessage(SYC_PERTE_CANAL,
                       "incoherence lors de la constitution du buffer d'unites.\n");
            return false;
        }
        std::vector<int> key;
        for (int i = 0; i < len; ++i) {
            const uint8_t byte =
                i < static_cast<int>(u.unit->key.size()) ? u.unit->key[static_cast<size_t>(i)] : 0;
            // A wildcard is replaced by the phoneme actually covered, so the rules compare real
            // phonemes: two wildcards over phonemes 12 and 7 give the key 12, 7.
            key.push_back(byte == UNIT_WILDCARD
                              ? phoneUnits[static_cast<size_t>(u.phone + i)]->phoneme
                              : byte);
        }
        keys.push_back(std::move(key));
    }
    const std::vector<std::vector<int>> rewritten = ApplyUnitRules(keys, *r);
    for (size_t k = 0; k < units.size(); ++k) {
        if (units[k].uac == SIZE_MAX) continue;
        SycItem& uac = dst.entries[units[k].uac].item;
        const bool wildcard = !units[k].unit->key.empty() && units[k].unit->key[0] == UNIT_WILDCARD;
        ChosenUnit c;
        // A rewritten key is looked up exactly, with the default unit as fallback; if neither is
        // found the earlier choice stays. An unchanged key that began with a wildcard takes the
        // default unit.
        if (rewritten[k] != keys[k]) {
            if (FindUnitExact(*t, rewritten[k], &c) || DefaultUnit(*t, &c)) RewriteUnit(uac, c);
        } else if (wildcard && DefaultUnit(*t, &c)) {
            RewriteUnit(uac, c);
        }
    }
    return true;
}

} // namespace

// An item with no data or fewer than 4 bytes is reported as not silent, so the code bytes are not
// read from it.
bool IsSilencePhone(ApprContext* ctx, const SycItem& item) {
    if (item.kind != SYC_PHO || item.data == nullptr || PayloadSize(item) < 4) return false;
    return TypeOf(ctx, IndexOf(ctx, item.data + PHO_OFF_CODE)) == PHO_TYPE_SILENCE;
}

// Capacity is left as it is, so growth made for a long sentence carries over to later ones.
void EmptyBuffer(ApprContext* ctx, PhoneBuffer& b) {
    for (BufferEntry& e : b.entries)
        ReleaseEntry(ctx, e);
    b.entries.clear();
    b.phones = 0;
    b.outPos = 0;
    b.pendingSilence = 0;
}

// Uses the first phoneme whose feature is 9. Adds nothing when the last phone is already a
// silence, so it can be called without checking first. Returns 1 when the buffer has no room left.
int AddSilencePhone(ApprContext* ctx) {
    PhoneBuffer& b = ctx->buf();
    if (b.entries.size() + 1 >= b.capacity) return 1;
    const ConcatRules* r = Rules(ctx);
    int code = -1;
    const int count = r != nullptr ? r->dictCount : 0;
    for (int i = 0; i < count && code < 0; ++i)
        if (r->feature(i) == 9) code = i;
    if (code < 0) code = 0; // a table without a low-feature phoneme: its first phoneme
    const int last = LastPhone(b);
    if (last >= 0 && b.entries[static_cast<size_t>(last)].unit->phoneme >= 0 &&
        TypeOf(ctx, b.entries[static_cast<size_t>(last)].unit->phoneme) == PHO_TYPE_SILENCE)
        return 0; // merges into the silence before it (a first part of 0 ms)
    SycItem it;
    it.kind = SYC_PHO;
    it.length = -PHO_PAYLOAD_SIZE;
    it.data = static_cast<uint8_t*>(std::calloc(1, PHO_PAYLOAD_SIZE));
    if (it.data == nullptr) {
        SycMessage(SYC_PERTE_CANAL, "pb reservation memoire.\n");
        return APPR_EXIT;
    }
    if (r != nullptr) std::memcpy(it.data + PHO_OFF_CODE, r->code(code), 2);
    return AppendPhone(ctx, b, &it, true);
}

int CloseSentence(ApprContext* ctx) {
    const int rc = AddSilencePhone(ctx);
    if (rc != 0) return rc;
    // The silence phones go out without parts: their duration reaches the
    // regulator only as this pause, as at a pause cut.
    PhoneBuffer& b = ctx->buf();
    if (b.pendingSilence != 0) {
        AppendPlain(b, SYC_SIL, b.pendingSilence);
        // Cleared so that a later phone does not trigger a cut for a pause already written.
        b.pendingSilence = 0;
    }
    return 0;
}

// Takes ownership of the item when it returns 0: it has been appended, held for the next sentence,
// or merged into a preceding silence and released. Plain items skip the pause logic and are stored
// in sequence, so only a non-silent phone ends a pause.
int AppendItem(ApprContext* ctx, SycItem* item) {
    PhoneBuffer& b = ctx->buf();
    const bool phone = item->kind == SYC_PHO;
    if (phone && !b.empty()) {
        const int dur = item->data != nullptr && PayloadSize(*item) > PHO_OFF_PART
                            ? item->data[PHO_OFF_PART]
                            : 0;
        if (IsSilencePhone(ctx, *item)) {
            const int last = LastPhone(b);
            if (last >= 0 && b.entries[static_cast<size_t>(last)].unit->phoneme >= 0 &&
                TypeOf(ctx, b.entries[static_cast<size_t>(last)].unit->phoneme) ==
                    PHO_TYPE_SILENCE) {
                PhoneUnit& u = *b.entries[static_cast<size_t>(last)].unit;
                u.payload.b[PHO_OFF_PART] = static_cast<uint8_t>(u.payload.b[PHO_OFF_PART] + dur);
                // A non-zero total means the silence follows phones of this sentence: pauses of 50
                // and 70 ms add up to 120, later written as one SYC_SIL. A silence that opens the
                // buffer is not counted, so the total is still zero then.
                if (b.pendingSilence != 0) {
                    b.pendingSilence += static_cast<uint32_t>(dur);
                } else if (b.phones == 1 && ctx->spoken && dur > 0) {
                    // The pause a sentence begins with, after one that was
                    // spoken: it goes before the sentence.
                    SycItem sil;
                    sil.kind = SYC_SIL;
                    sil.value = static_cast<uint32_t>(dur);
                    b.entries.insert(b.entries.begin(), BufferEntry{sil, nullptr});
                }
                SycRelease(ctx->task, item);
                return 0;
            }
            b.pendingSilence += static_cast<uint32_t>(dur);
        } else if (b.pendingSilence != 0) {
            AppendPlain(b, SYC_SIL, b.pendingSilence);
            const int rc = Cut(ctx);
            // This phone opens the next sentence. It is held even when Cut fails, so its payload
            // still has an owner.
            Hold(ctx, item);
            return rc;
        }
    }
    ctx->outputPending = false;
    if (!Grow(ctx)) return APPR_EXIT;
    PhoneBuffer& cur = ctx->buf();
    if (cur.phones >= APPR_MAX_SENTENCE) {
        int rc = AddSilencePhone(ctx);
        if (rc != 0) return rc;
        // A cut forced by length is not a real pause, so its SYC_SIL has value 0.
        AppendPlain(ctx->buf(), SYC_SIL, 0);
        rc = Cut(ctx);
        if (rc != 0) return rc;
        if (ctx->outputPending) {
            Hold(ctx, item);
            return 0;
        }
        // The whole sentence went out in one batch, so the buffer is empty again; the continuation
        // starts with a silence phone and the item is appended at once.
        rc = AddSilencePhone(ctx);
        if (rc != 0) return rc;
    }
    // Fetched again because Cut may have switched buffers, leaving cur on the other one.
    PhoneBuffer& target = ctx->buf();
    if (phone) return AppendPhone(ctx, target, item, IsSilencePhone(ctx, *item));
    target.entries.push_back(BufferEntry{*item, nullptr});
    *item = SycItem{};
    return 0;
}

// When matching is off for the voice, the collected entries go out as they are, without unit
// items. On failure outputPending and spoken are not touched.
int ProcessSentence(ApprContext* ctx) {
    if (ctx->active) {
        if (!PrepareSentence(ctx)) {
            SycMessage(SYC_PERTE_CANAL, "pb pour pretraiter le buffer!\n");
            return APPR_EXIT;
        }
        if (!RebuildBuffer(ctx)) {
            SycMessage(SYC_PERTE_CANAL, "pb pour mettre a jour le buffer!\n");
            return APPR_EXIT;
        }
    }
    ctx->outputPending = true;
    ctx->spoken = true;
    return 0;
}

// Returns 0 while entries remain and 1 when the sentence is complete: 23 entries take three calls
// of 10, 10 and 3, and the third returns 1. outPos keeps the place between calls. An empty buffer
// returns 1 without ending a segment.
int WriteBatch(ApprContext* ctx) {
    PhoneBuffer& b = ctx->buf();
    int written = 0;
    while (written < APPR_BATCH && b.outPos < b.entries.size()) {
        BufferEntry& e = b.entries[b.outPos++];
        e.unit.reset();
        // A failed write is only reported; the entry still counts towards the batch and is
        // released, so output moves on to the next one.
        if (SycPut(ctx->task, &e.item) < 0)
            SycMessage(SYC_ATTENTION, "erreur d'ecriture d'item.\n");
        if (e.item.length < 0) SycRelease(ctx->task, &e.item);
        e.item = SycItem{};
        ++written;
    }
    if (written > 0) SykSegmentEnd(ctx->task);
    if (b.outPos < b.entries.size()) return 0;
    EmptyBuffer(ctx, ctx->buffers[0]);
    EmptyBuffer(ctx, ctx->buffers[1]);
    return 1;
}

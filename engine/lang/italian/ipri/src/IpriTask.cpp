// The Italian prosody task ipri: its hooks, the stocking of a sentence and
// the prosody pass that sends it as phones. The task record is the shared
// transcriber stock (PhoStock) over 500 cells used from the first one, its
// held count doubling as the next held slot.
//
// Sentence states: passing (no word stocked: control items go straight
// through) -> collecting (a word stocked) -> pass at a voice change, a
// sentence-end mark, a flush, a pass request, the end item, 99 held items
// or 166 cells -> passing. Called through row 31 on the synthesis thread.
#include "italian/Ipri.h"

#include <cstring>
#include <string>
#include <vector>

#include "APPL/CHAN/Channels.h"
#include "ItaPhonetics.h"
#include "ItaProsody.h"
#include "italian/Ippi.h"
#include "italian/PhoStock.h"
#include "italian/StockFlow.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace ita {
namespace {

constexpr const char* kWhere = "PROSODIA/SYC_PRI";
constexpr int kItalian = 3;
constexpr int kCells = 500;
constexpr int kPassCells = 166;
// Compared with >, so the pass comes with the 99th held item, while kPassCells is compared with >=
// and acts at exactly 166 cells.
constexpr int kPassHeld = 98;
constexpr int kXscMax = 767;
constexpr uint32_t kPause = 1000;

const PpxKeys& keys() {
    return kIppiBuild.keys;
}

// Sends held slot i; the slot no longer owns the payload.
void put_held(SykTask* task, PhoStock* s, int32_t i) {
    // A slot number outside the array is ignored and nothing is sent.
    if (i < 0 || i >= PHO_STOCK_HELD) return;
    SycItem it = s->held[i];
    s->held[i] = SycItem{};
    SycPut(task, &it);
}

void put_phone(SykTask* task, const ItaPhone& ph) {
    std::vector<uint8_t> b = pri_phone_payload(ph);
    SycPutData(SYC_PHO, b.data(), static_cast<int>(b.size()), task);
}

void put_pause(SykTask* task) {
    SycItem it;
    it.kind = SYC_SIL;
    it.value = kPause;
    SycPut(task, &it);
}

// The tag of what follows cell k; false when nothing does.
bool next_tag(PhoStock* s, int k, std::string& tag) {
    const PpxKeys& key = keys();
    for (int j = k + 1; j < s->count; ++j) {
        cell* c = s->cells[j];
        // Held items are not context: a word followed by a control item and then another word
        // still sees that word's tag.
        if (cell_get_value_type(kStockUnknown, c) != 0) continue;
        if (const char* t = cell_pget(key.tag, c)) {
            const char* w = cell_pget(key.word, c);
            // These three words report FC whatever their own tag says, so the word before them is
            // treated as standing before a function word.
            const bool joins =
                w && (!std::strcmp(w, "e") || !std::strcmp(w, "ma") || !std::strcmp(w, "ed"));
            tag = joins ? "FC" : t;
            return true;
        }
        if (cell_pget(key.bracket, c)) {
            tag = "FW";
            return true;
        }
        // The search ends at the first cell that is not a held item. One with neither tag nor
        // bracket counts as nothing following, even if tagged words come later.
        return false;
    }
    return false;
}

void word(SykTask* task, PhoStock* s, int k, PitchState& pitch) {
    const PpxKeys& key = keys();
    cell* c = s->cells[k];
    const char* xsc = cell_pget(key.xsc, c);
    char buffer[kXscMax + 1] = {};
    char* end = ita_syllabify(xsc ? xsc : "", buffer, kXscMax);
    // An absent transcription is read as an empty one and ends up here as well. The word then
    // sends no phones and leaves the pitch state as it was.
    if (end == buffer) {
        SycMessage(SYC_ATTENTION, "%s (%d): failed to transcribe \"%s\"\n", kWhere, 471, buffer);
        return;
    }
    if (end == buffer + kXscMax) {
        SycMessage(SYC_ATTENTION, "%s (%d): maximum transciption length exceeded for \"%s\"\n",
                   kWhere, 476, buffer);
        return;
    }
    std::string next;
    const bool hasNext = next_tag(s, k, next);
    const std::string syllabified(buffer, static_cast<size_t>(end - buffer));
    // The prosodic code is worked out first, from the syllables, the word's own tag and the tag
    // after it (null when there is none). Then pri_emit_word turns code and syllables into phones.
    // The pitch state goes in by reference, so it carries over from word to word.
    const std::string code =
        pri_prosodic_code(syllabified, cell_pget(key.tag, c), hasNext ? next.c_str() : nullptr);
    std::vector<ItaPhone> phones;
    pri_emit_word(code, syllabified, pitch, phones);
    for (const ItaPhone& ph : phones)
        put_phone(task, ph);
}

// Sends the stock in cell order, which keeps held items in their place among the words. Each cell
// is cleared as soon as it is done; that is possible because next_tag looks only at later cells.
// With an empty stock it still resets the counters and ends the segment.
void process_stock(SykTask* task, PhoStock* s) {
    const PpxKeys& key = keys();
    PitchState pitch;
    for (int k = 0; k < s->count; ++k) {
        cell* c = s->cells[k];
        if (cell_get_value_type(kStockUnknown, c) != 0) {
            put_held(task, s, cell_iget(kStockUnknown, c));
        } else if (const char* p = cell_pget(key.punct, c)) {
            if (!std::strcmp(p, ",") || !std::strcmp(p, "(") || !std::strcmp(p, ")") ||
                !std::strcmp(p, "\"")) {
                put_phone(task, pri_pause_phone());
            } else {
                const char* eos = cell_pget(key.eos, c);
                // A full stop whose end-of-sentence value is "no" or "maybe" sends nothing. With
                // another value, or with none, it gives a pause like the remaining marks.
                const bool open = !std::strcmp(p, ".") && eos &&
                                  (!std::strcmp(eos, "no") || !std::strcmp(eos, "maybe"));
                if (!open) put_pause(task);
            }
            // Any punctuation starts the pitch afresh, even a full stop that sent no pause.
            pitch = PitchState{};
        } else if (cell_pget(key.word, c)) {
            word(task, s, k, pitch);
        }
        cell_clear(c);
    }
    s->count = 0;
    s->wordsPending = 0;
    s->heldCount = 0;
    SykSegmentEnd(task);
}

// Puts one item into the stock. A word item is read into a cell and then released; one without a
// payload takes no cell. Any other item goes into a held slot, with a cell recording its slot
// number so that the pass can find it.
void stock_item(SykTask* task, PhoStock* s, SycItem& item) {
    if (item.kind == SYC_ITA_HLP) {
        if (item.length != 0) {
            ita_hlp_read(task, item, s->cells[s->count]);
            s->count++;
            s->wordsPending = 1;
        }
        SycRelease(task, &item);
    } else {
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        const int slot = s->heldCount;
        s->held[slot] = item;
        cell* c = s->cells[s->count];
        cell_iset(kStockUnknown, slot, c);
        cell_iset(kStockType, static_cast<uint16_t>(item.kind), c);
        s->heldCount++;
        s->count++;
        // With no word waiting there is nothing to keep order with, so the item leaves at once.
        // Only the cell count goes back to zero here: heldCount keeps rising until process_stock
        // resets it, so items passed straight through also count towards the limit of held items.
        if (!s->wordsPending) {
            for (int k = 0; k < s->count; ++k) {
                put_held(task, s, cell_iget(kStockUnknown, s->cells[k]));
                cell_clear(s->cells[k]);
            }
            s->count = 0;
        }
    }
    // Checking after every item keeps the next free cell and held slot within bounds on the next
    // call: at most 165 cells and 98 held items are left.
    if (s->heldCount > kPassHeld || s->count >= kPassCells) process_stock(task, s);
}

} // namespace

int pri_open(SykTask* task, const uint8_t* voiceFlags, int, char**, void*) {
    auto* s = static_cast<PhoStock*>(SycOpen(task, sizeof(PhoStock), 0));
    if (s == nullptr) return 0;
    // If the stock cannot be set up, the record just allocated is freed before the failure is
    // returned.
    if (!pho_stock_open(s, voiceFlags, kItalian, kCells)) {
        SycFreePrivateData(task);
        return 0;
    }
    return 1;
}

int pri_exec(SykTask* task) {
    PhoStock* s = pho_stock_of(task);
    for (;;) {
        const int go = SykGo(task);
        if (go == SYK_GO_NEXT) {
            SykCallNext(task);
            continue;
        }
        if (go == SYK_GO_LEAVE) return SykStatus(task);
        if (go != SYK_GO_READ) {
            SycMessageWhere(task, kWhere, 225);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            // The loop is not left here. The function returns only when SykGo answers
            // SYK_GO_LEAVE.
            SykExit(task, SYK_EXIT_BAD_GO);
            continue;
        }
        SycItem item = SycGet(task);
        switch (item.kind) {
        case SYC_NULL:
            SykNullSeen(task);
            break;
        case SYC_VOX:
            // The stocked words must go out before the voice is switched, because they belong to
            // the old voice and have to precede the change item.
            process_stock(task, s);
            pho_stock_set_voice(s, static_cast<int32_t>(item.value));
            SycPut(task, &item);
            SykSegmentEnd(task);
            break;
        case SYC_FIN:
            // The words still in stock go out before the exit is requested. The end item itself is
            // not passed on from here; its value becomes the exit status.
            process_stock(task, s);
            SykExit(task, static_cast<int>(item.value));
            break;
        default:
            if (stock_forces(item)) { // a sentence-end mark, a flush, a pass
                // The stock goes first, so the mark or flush arrives downstream after the words it
                // ends.
                process_stock(task, s);
                if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
                SycPut(task, &item);
                SykSegmentEnd(task);
            } else if (s->activeNow) {
                stock_item(task, s, item);
            } else {
                if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
                SycPut(task, &item);
            }
            break;
        }
    }
}

int pri_close(SykTask* task) {
    return pho_close(task);
}

int pri_reset(SykTask* task, const int* voice) {
    return reset_stock(task, voice);
}

int pri_intr(SykTask* task, int kind, void* arg) {
    return stock_intr(task, kind, arg, kWhere, 244);
}

} // namespace ita

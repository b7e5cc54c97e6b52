// The Polish prosody task pprp: collects one sentence of transcribed
// SYC_POL_HLP items, runs the prosody model over its phones and sends one
// SYC_PHO item per phone, the sentence's control items kept in their places
// between the phones of the words around them. Pauses made by the
// pre-processing (SYC_SIL) pass through like any other control item.
// Called through row 35 of the module table on the synthesis thread.
//
// The task record begins with the transcribers' stock (PhoStock): its cells
// are used from the first one on (never as a ring), heldCount is also the
// next held slot, wordsPending says an HLP item was stocked since the last
// sentence and force is the sentence-end flag.
// Sentence states: collecting (held items pass at once while no HLP item
// was seen) -> processing at a sentence end, a full stock (more than 98
// held items or 250 cells), or a voice change, flush, pass request or end
// item -> collecting.
#include "polish/Pprp.h"

#include <cstring>
#include <utility>

#include "APPL/CHAN/Channels.h"
#include "italian/PhoStock.h"
#include "italian/StockFlow.h"
#include "libtarch.h"
#include "polish/PolPhonemes.h"
#include "polish/PolCells.h"
#include "polish/Pppp.h"
#include "polish/PrpModel.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace pol {
namespace {

constexpr const char* kWhere = "PPROS/SYC_PRP";
constexpr int kLanguage = 11;
constexpr int kSentenceMax = 1536;
constexpr int kHeldForce = 98;

struct PprpRecord {
    PhoStock stock;
    unsigned char sentence[kPrpMarkedSize];
    unsigned char phones[kPrpMarkedSize];
    unsigned char marked[kPrpMarkedSize];
    PrpRecord records[kPrpMarkedSize];
    PrpPhoneTable table;
    PolClasses classes;
};

PprpRecord* record_of(SykTask* task) {
    return static_cast<PprpRecord*>(SycGetPrivateData(task));
}

bool is_held(cell* c) {
    return CellHas(c, kPpxUnknownKey);
}

// A full stop whose end value is "no" or "maybe" is no sentence end.
bool weak_stop(cell* c) {
    const char* eos = CellText(c, PolKeys().eos);
    return std::strcmp(eos, "no") == 0 || std::strcmp(eos, "maybe") == 0;
}

// False, nothing written, when the text does not fit the sentence string.
bool append(PprpRecord* r, int& len, const char* text, int margin) {
    const int n = static_cast<int>(std::strlen(text));
    if (len + n + margin > kSentenceMax) return false;
    std::memcpy(r->sentence + len, text, static_cast<size_t>(n));
    len += n;
    return true;
}

void send_phone(SykTask* task, PprpRecord* r, const PrpRecord& rec) {
    uint8_t payload[12];
    prp_phone_payload(rec, r->table, payload);
    SycPutData(SYC_PHO, payload, sizeof payload, task);
}

void send_held(SykTask* task, PprpRecord* r, cell* c) {
    PhoStock& s = r->stock;
    const int slot = cell_iget(kPpxUnknownKey, c);
    if (slot >= 0 && slot < PHO_STOCK_HELD) {
        SycPut(task, &s.held[slot]);
        s.held[slot] = SycItem{};
    }
    if (s.heldCount > 0) --s.heldCount;
}

// The sentence string of the stock's first cells, as many as fit it: the
// number of cells taken (all of them unless the string is full).
int build_sentence(PprpRecord* r, int& len) {
    PhoStock& s = r->stock;
    const PpxKeys& k = PolKeys();
    len = 0;
    for (int i = 0; i < s.count; ++i) {
        cell* c = s.cells[i];
        if (is_held(c)) continue;
        const int before = len;
        bool fits = true;
        if (CellHas(c, k.punct)) {
            const char* mark = CellText(c, k.punct);
            const bool kept = mark[0] && !mark[1] && std::strchr(".;?!-,:", mark[0]) &&
                              !(mark[0] == '.' && weak_stop(c));
            if (kept) fits = append(r, len, mark, 3);
        } else if (CellHas(c, k.word) && CellHas(c, k.xsc)) {
            if (CellHas(c, k.tag))
                fits = append(r, len, CellText(c, k.tag), 6) && append(r, len, "|", 6);
            fits = fits && append(r, len, CellText(c, k.xsc), 6) && append(r, len, "|", 6);
        }
        if (!fits && before > 0) {
            len = before;
            return i;
        }
        if (!fits) len = before; // one word longer than the string: passed over
    }
    return s.count;
}

void process_part(SykTask* task, PprpRecord* r, int len, int cells);

// A sentence whose string would pass its bound is cut before the word that
// does not fit, and each part goes through the model as a sentence.
void process_sentence(SykTask* task, PprpRecord* r) {
    PhoStock& s = r->stock;
    for (;;) {
        int len = 0;
        const int taken = build_sentence(r, len);
        const int rest = s.count - taken;
        process_part(task, r, len, taken);
        if (rest == 0) break;
        SycMessageWhere(task, kWhere, __LINE__);
        SycMessage(SYC_TRACE, "sentence cut: %d bytes of phones full\n", kSentenceMax);
        for (int i = 0; i < rest; ++i)
            std::swap(s.cells[i], s.cells[taken + i]);
        s.count = rest;
    }
    s.count = 0;
    s.heldCount = 0;
    s.heldNext = 0;
    s.wordsPending = 0;
    s.force = 0;
    SykSegmentEnd(task);
}

void process_part(SykTask* task, PprpRecord* r, int len, int cells) {
    PhoStock& s = r->stock;
    int count = 0;
    if (len > 0) {
        int n = prp_codes_in(r->phones, kPrpMarkedSize, reinterpret_cast<char*>(r->sentence), len);
        // A word's last syllable mark and separator go behind its punctuation.
        for (int i = 0; i + 2 < n; ++i)
            if (r->phones[i] == '=' && r->phones[i + 1] == '|' && std::strchr("!,-.:;?", r->phones[i + 2]) &&
                r->phones[i + 2]) {
                r->phones[i] = r->phones[i + 2];
                r->phones[i + 1] = '=';
                r->phones[i + 2] = '|';
            }
        const int m = prp_phrase_marks(r->marked, r->phones, n, r->classes);
        count = prp_marks_to_records(r->records, kPrpRecordMax, r->marked, m, r->classes);
        prp_durations_pitch(r->records, count, r->table);
    }
    int index = 0;
    for (int i = 0; i < cells; ++i) {
        cell* c = s.cells[i];
        if (is_held(c)) {
            send_held(task, r, c);
            cell_clear(c);
            continue;
        }
        cell_clear(c);
        while (index < count) {
            PrpRecord& rec = r->records[index++];
            if (rec.duration != 0 && rec.wordEnd != 2) send_phone(task, r, rec);
            if (rec.wordEnd == 0) continue;
            if (rec.wordEnd == 2) {
                --index;
                rec.wordEnd = 1;
            }
            break;
        }
    }
    for (; index < count; ++index)
        if (r->records[index].duration != 0) send_phone(task, r, r->records[index]);
}

void stock_item(SykTask* task, PprpRecord* r, SycItem& item) {
    PhoStock& s = r->stock;
    const PpxKeys& k = PolKeys();
    if (item.kind == SYC_POL_HLP) {
        if (item.length != 0 && s.count < PHO_STOCK_CELLS) {
            cell* c = s.cells[s.count];
            pol_hlp_get(task, item, c);
            SycRelease(task, &item);
            if (CellHas(c, k.punct)) {
                const char* mark = CellText(c, k.punct);
                s.force = (std::strcmp(mark, ";") == 0 || std::strcmp(mark, "?") == 0 ||
                           std::strcmp(mark, "!") == 0 || (std::strcmp(mark, ".") == 0 && weak_stop(c)))
                              ? 1
                              : 0;
            }
            ++s.count;
            s.wordsPending = 1;
        } else {
            SycRelease(task, &item);
        }
    } else {
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        if (s.heldCount < PHO_STOCK_HELD && s.count < PHO_STOCK_CELLS) {
            const int slot = s.heldCount;
            s.held[slot] = item;
            cell* c = s.cells[s.count];
            cell_iset(kPpxUnknownKey, slot, c);
            cell_iset(kPpxTypeKey, item.kind, c);
            ++s.count;
            ++s.heldCount;
        } else {
            SycPut(task, &item); // a stock that cannot hold it sends it on in place
        }
    }
    if (!s.wordsPending) {
        for (int i = 0; i < s.count; ++i) {
            send_held(task, r, s.cells[i]);
            cell_clear(s.cells[i]);
        }
        s.count = 0;
    }
    if (s.heldCount > kHeldForce || 3 * s.count >= PHO_STOCK_CELLS || s.force) process_sentence(task, r);
}

} // namespace

void pprp_handle_item(SykTask* task, SycItem& item) {
    PprpRecord* r = record_of(task);
    PhoStock& s = r->stock;
    switch (item.kind) {
    case SYC_NULL:
        SykNullSeen(task);
        return;
    case SYC_VOX:
        process_sentence(task, r);
        pho_stock_set_voice(&s, static_cast<int>(item.value));
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        SycPut(task, &item);
        SykSegmentEnd(task);
        return;
    case SYC_SGM:
        if (static_cast<int16_t>(item.value >> 16) < 48) break;
        [[fallthrough]];
    case SYC_FLUSH:
    case SYC_NIP:
        process_sentence(task, r);
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        SycPut(task, &item);
        SykSegmentEnd(task);
        return;
    case SYC_FIN:
        process_sentence(task, r);
        SycRelease(task, &item);
        SykExit(task, static_cast<int>(item.value));
        return;
    default:
        break;
    }
    if (s.activeNow) {
        stock_item(task, r, item);
    } else {
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        SycPut(task, &item);
    }
}

int PprpInit(SykTask* task, const uint8_t* voiceFlags, int, char**, void*) {
    void* block = SycOpen(task, sizeof(PprpRecord), 0);
    if (!block) return 0;
    PprpRecord* r = static_cast<PprpRecord*>(block);
    if (!pho_stock_open(&r->stock, voiceFlags, kLanguage)) {
        SycFreePrivateData(task);
        return 0;
    }
    php_build_classes(&r->classes);
    prp_read_phone_table(&r->table, kPrpPhoneTableText);
    return 1;
}

int PprpExec(SykTask* task) {
    for (;;) {
        switch (SykGo(task)) {
        case SYK_GO_READ: {
            SycItem item = SycGet(task);
            pprp_handle_item(task, item);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(task);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(task);
        default:
            SycMessageWhere(task, kWhere, 262);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int PprpClose(SykTask* task) {
    return pho_close(task);
}

int PprpIntr(SykTask* task, int kind, void* arg) {
    return stock_intr(task, kind, arg, kWhere, 280);
}

} // namespace pol

// The Polish transcriber task pphp: stocks one sentence of SYC_POL_HLP
// items (control items held between them), gives every word its
// transcription (Pol_HLP_xsc, in two-character phoneme codes, with stress
// and syllable marks) and its function-word class (Pol_HLP_tag), then sends
// the stock in input order, at most 251 cells per go step. Each word is
// transcribed together with the next one, for the rules across the word
// boundary. Called through row 34 of the module table on the synthesis
// thread; the lexicon tables are the task's, built at open from the texts
// loaded once per process.
//
// Stock states (PhoStock): no word stocked -> control items pass at once;
// a word stocked -> everything is held until a sentence end (a voice
// change, flush, pass request, end item or mark of 48 or more) or a full
// stock (100 held items, 750 cells) sets force; then transcribe and send.
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "PphpLexicons.h"
#include "italian/PhoStock.h"
#include "libtarch.h"
#include "polish/PhpRules.h"
#include "polish/PolTaskLoop.h"
#include "polish/Pphp.h"
#include "polish/PolCells.h"
#include "polish/Pppp.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace pol {
namespace {

constexpr const char* kWhere = "PPHON/SYC_PHP";
constexpr int kLanguage = 11;
constexpr int kSlice = 251;

struct PphpRecord {
    PhoStock stock;
    PhpLexicon dict, dips;
    char dictLines[kDictLines * kDictWidth];
    int dictLengths[kDictLines];
    char dipsLines[kDipsLines * kDipsWidth];
    int dipsLengths[kDipsLines];
    unsigned char letters[kPhpBuffer];
    unsigned char phonemes[kPhpBuffer];
    unsigned char scratch[kPhpBuffer];
    unsigned char work[kPhpBuffer];
    PolClasses classes;
};

PphpRecord* record_of(SykTask* task) {
    return static_cast<PphpRecord*>(SycGetPrivateData(task));
}

cell* stocked(PhoStock& s, int k) {
    return s.cells[(s.oldest + k) % PHO_STOCK_CELLS];
}

void put_held(SykTask* task, PhoStock& s, cell* c) {
    const int slot = cell_iget(kPpxUnknownKey, c);
    if (slot >= 0 && slot < PHO_STOCK_HELD) {
        SycItem& it = s.held[slot];
        if (it.kind == SYC_VOX) pho_stock_set_voice(&s, static_cast<int>(it.value));
        if (it.kind == SYC_FIN) {
            SykExit(task, static_cast<int>(it.value));
        } else {
            SycPut(task, &it);
        }
        it = SycItem{};
    }
    if (s.heldCount > 0) --s.heldCount;
}

// Sends the oldest stocked cell: its held item or its HLP item.
void send_oldest(SykTask* task, PhoStock& s) {
    cell* c = stocked(s, 0);
    if (CellHas(c, kPpxUnknownKey))
        put_held(task, s, c);
    else
        pol_hlp_put(task, c);
    cell_clear(c);
    s.oldest = (s.oldest + 1) % PHO_STOCK_CELLS;
    --s.count;
}

void flush_stock(SykTask* task, PphpRecord* r) {
    PhoStock& s = r->stock;
    for (int sent = 0; s.count > 0 && sent < kSlice; ++sent)
        send_oldest(task, s);
    if (s.count == 0) {
        s.force = 0;
        s.oldest = 0;
    }
    SykSegmentEnd(task);
}

int normalise(unsigned char* letters, const char* word) {
    std::memset(letters, ' ', kPhpBuffer);
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p; ++p)
        n = php_normalise_letter(letters, n, *p);
    return n;
}

void cut(PphpRecord* r, int& n, const char* which) {
    SycMessage(SYC_TRACE, "\tLenght overflow ! :\t");
    SycMessage(SYC_TRACE, "%s", which);
    n = 682;
    std::memset(r->phonemes + n, ' ', static_cast<size_t>(kPhpBuffer - n));
    SycMessage(SYC_TRACE, "Emptying the end of the buffer ! (...) \n");
}

void transcribe_word(PphpRecord* r, cell* c, const char* next) {
    const PpxKeys& k = PolKeys();
    const bool hadXsc = CellHas(c, k.xsc), hadTag = CellHas(c, k.tag);
    std::memset(r->phonemes, ' ', kPhpBuffer);
    int n = normalise(r->letters, CellText(c, k.word));
    int len = php_transcribe(r->phonemes, 0, r->work, r->letters, n, r->classes, r->dict, r->dips);
    if (len >= 1023) {
        cut(r, len, "The first php_transcribe has generated too many phonemes ! (in syc_php) \n");
    } else if (next) {
        n = normalise(r->letters, next);
        r->phonemes[len] = ' ';
        len = php_transcribe(r->phonemes, len + 1, r->work, r->letters, n, r->classes, r->dict, r->dips);
        if (len >= 1024) cut(r, len, "The second php_transcribe has generated too many phonemes ! (in syc_php) \n");
    }
    std::memset(r->scratch, ' ', kPhpBuffer);
    unsigned char marked[kPhpBuffer];
    std::memset(marked, ' ', sizeof marked);
    const int m = php_syllabification(marked, r->scratch, r->phonemes, len, r->classes);
    std::memset(r->phonemes, ' ', kPhpBuffer);
    const int a = php_assimilation(r->phonemes, marked, m, r->classes);
    // The leading run: blanks become separators, the last class mark counts.
    int i = 0;
    while (i < a && r->phonemes[i] == ' ')
        ++i;
    const int runStart = i;
    unsigned char mark = 0;
    for (; i < a; ++i) {
        const unsigned char ch = r->phonemes[i];
        if (ch == ' ') {
            r->phonemes[i] = '|';
        } else if (std::strchr("@{$%^&+`/]>", ch) && ch) {
            mark = ch;
        } else {
            break;
        }
    }
    const int body = i;
    int end = body;
    while (end < a && r->phonemes[end] != ' ')
        ++end;
    if (!hadTag && mark) {
        const char tag[2] = {static_cast<char>(mark), 0};
        cell_pset(k.tag, tag, c);
    }
    if (hadXsc) {
        const char* x = CellText(c, k.xsc);
        const size_t xl = std::strlen(x);
        if (xl == 0 || x[xl - 1] != '=') {
            char buf[kPhpBuffer + 2];
            std::snprintf(buf, sizeof buf, "%s=", x);
            cell_pset(k.xsc, buf, c);
        }
        return;
    }
    (void)runStart;
    char codes[2 * kPhpBuffer + 1];
    const int cl = php_codes_out(codes, sizeof codes - 1, r->phonemes + body, end - body);
    codes[cl] = 0;
    cell_pset(k.xsc, codes, c);
}

void transcribe_sentence(PphpRecord* r) {
    PhoStock& s = r->stock;
    const PpxKeys& k = PolKeys();
    for (int j = 0; j < s.count; ++j) {
        cell* c = stocked(s, j);
        if (!CellHas(c, k.word) || CellHas(c, k.punct)) continue;
        const char* next = nullptr;
        for (int q = j + 1; q < s.count; ++q) {
            cell* d = stocked(s, q);
            if (CellHas(d, k.punct) || CellHas(d, k.xsc)) break;
            if (CellHas(d, k.word)) {
                next = CellText(d, k.word);
                break;
            }
        }
        transcribe_word(r, c, next);
    }
    s.wordsPending = 0;
}

void stock_item(SykTask* task, PphpRecord* r, SycItem& item) {
    PhoStock& s = r->stock;
    cell* c = stocked(s, s.count);
    if (item.kind == SYC_POL_HLP && s.activeNow) {
        if (item.length != 0) {
            pol_hlp_get(task, item, c);
            if (item.length < 0 && item.data) SycRelease(task, &item);
            s.wordsPending = 1;
            ++s.count;
        }
    } else {
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        const int w = s.heldNext;
        s.held[w] = item;
        cell_iset(kPpxUnknownKey, w, c);
        cell_iset(kPpxTypeKey, item.kind, c);
        s.heldNext = (w + 1) % PHO_STOCK_HELD;
        ++s.heldCount;
        ++s.count;
        if (!s.wordsPending) {
            while (s.count > 0)
                send_oldest(task, s);
            s.oldest = 0;
        } else if (s.heldCount >= PHO_STOCK_HELD) {
            SycMessage(SYC_ATTENTION, "%s (%d): too many other items, forcing processing\n", kWhere, 443);
            s.force = 1;
        }
    }
    if (s.count >= PHO_STOCK_CELLS) {
        SycMessage(SYC_ATTENTION, "%s (%d): too many items stocked, forcing processing\n", kWhere, 452);
        s.force = 1;
    }
}

// A stock being sent goes out before the next item is read.
bool flush_ready(SykTask* task) {
    PphpRecord* r = record_of(task);
    if (!r->stock.force) return true;
    flush_stock(task, r);
    return !r->stock.force;
}

} // namespace

void pphp_handle_item(SykTask* task, SycItem& item) {
    PphpRecord* r = record_of(task);
    PhoStock& s = r->stock;
    if (item.kind == SYC_NULL) {
        SykNullSeen(task);
        return;
    }
    if (item.kind == SYC_VOX || item.kind == SYC_FLUSH || item.kind == SYC_NIP || item.kind == SYC_FIN ||
        (item.kind == SYC_SGM && static_cast<int16_t>(item.value >> 16) >= 48))
        s.force = 1;
    stock_item(task, r, item);
    if (s.force) {
        if (s.activeNow && s.wordsPending) transcribe_sentence(r);
        flush_stock(task, r);
    }
}

int PphpInit(SykTask* task, const uint8_t* voiceFlags, int, char**, void*) {
    void* block = SycOpen(task, sizeof(PphpRecord), 0);
    if (!block) return 0;
    PphpRecord* r = static_cast<PphpRecord*>(block);
    if (!pho_stock_open(&r->stock, voiceFlags, kLanguage)) {
        SycFreePrivateData(task);
        return 0;
    }
    r->dict = PhpLexicon{kDictWidth, kDictLines, 0, r->dictLines, r->dictLengths};
    r->dips = PhpLexicon{kDipsWidth, kDipsLines, 0, r->dipsLines, r->dipsLengths};
    php_load_lines(&r->dict, php_dict_text());
    php_load_lines(&r->dips, php_dips_text());
    std::memset(r->letters, ' ', kPhpBuffer);
    std::memset(r->phonemes, ' ', kPhpBuffer);
    std::memset(r->scratch, ' ', kPhpBuffer);
    php_build_classes(&r->classes);
    return 1;
}

int PphpExec(SykTask* task) {
    return pol_go_loop(task, kWhere, 358, pphp_handle_item, flush_ready);
}

int PphpIntr(SykTask* task, int kind, void* arg) {
    return pol_stock_intr(task, kind, arg, kWhere, 377);
}


} // namespace pol

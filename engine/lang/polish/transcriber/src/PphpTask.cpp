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
// The go loop, stocking, held items and the flush are the shared StockFlow.
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "PphpLexicons.h"
#include "italian/PhoStock.h"
#include "italian/StockFlow.h"
#include "libtarch.h"
#include "polish/PhpRules.h"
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

// The stock's flow: SYC_POL_HLP items read into its cells, the rest held,
// 251 entries sent per go step.
const StockPlan kPlan = {SYC_POL_HLP, PHO_STOCK_CELLS, kSlice, kWhere, 358, 443, 452,
                         pol_hlp_get, pol_hlp_put};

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
        cell* c = stock_entry(&s, kPlan, j);
        if (!CellHas(c, k.word) || CellHas(c, k.punct)) continue;
        const char* next = nullptr;
        for (int q = j + 1; q < s.count; ++q) {
            cell* d = stock_entry(&s, kPlan, q);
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

void pass(SykTask*, PhoStock* s, const StockPlan&) {
    transcribe_sentence(reinterpret_cast<PphpRecord*>(s));
}

} // namespace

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
    return stock_go(task, kPlan, stock_item, pass);
}

int PphpIntr(SykTask* task, int kind, void* arg) {
    return stock_intr(task, kind, arg, kWhere, 377);
}


} // namespace pol

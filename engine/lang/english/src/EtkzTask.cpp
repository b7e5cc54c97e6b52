// The English pre-processing task etkz: the frame's record, open, close and
// item loop, with its word and exception readers, held items and runs as
// the loop's hooks, and a reset of its own. Words become
// cells; control items are held in place behind marker cells; at a
// sentence end the frame joins the words for the English main scanner and
// the flush sends each word's output cells as SYC_LNGST items with the
// held items in their places. Called through row 28 of the module table on
// the synthesis thread.
//
// Cells [0, inputCells) are the sentence's input (word cells, cleared when
// scanned, and marker cells of held items: "unknown" the held index,
// "type" the kind, and for an exception its written form before the
// conversion under kOrthoKey); the scanner's output cells follow in runs,
// one run per input word position. ctx->suppress is the exception flag:
// set when an exception is sent whole, cleared by its SYC_NOP marker and by
// a reset; while set, every cell made of the exception's words is dropped.
#include "english/Etkz.h"

#include <cstdio>
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "EngScanners.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {
namespace {

constexpr const char* kWhereRead = "lang/english/ppx_read";
constexpr const char* kWhereExec = "lang/english/ppx_exec";
constexpr const char* kWhereIntr = "lang/english/ppx_intr";
constexpr int kExitStream = 2048;
const char kOrthoKey[] = "ortho";
const char kExceptCat[] = "_EXCEPT_";

PpxContext* context_of(SykTask* task) {
    return static_cast<PpxContext*>(task->privateData);
}

void read_word(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (item.length == 0) {
        SycRelease(task, &item);
        return;
    }
    char word[PPX_WORD_READ_MAX + 1];
    const int n = ppx_read_word_text(task, item, kWhereRead, kExitStream, word);
    if (n < 0) {
        SycRelease(task, &item);
        return;
    }
    if (ctx->optionD)
        fold_accents(word, n, ctx->inputCodePage == 127 ? ctx->currentCodePage : ctx->inputCodePage);
    ppx_file_word(task, ctx, word);
    SycRelease(task, &item);
}

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (!ppx_keep_exception(task, item, kWhereRead, kExitStream)) return;
    const char* phone = ExceptPhone(item);
    char* ortho = const_cast<char*>(ExceptOrtho(item));
    const char* reglo = ExceptReglo(item);
    if (phone && phone[0] && ortho && ortho[0]) {
        char written[EXCEPT_ORTHO_SIZE];
        std::snprintf(written, sizeof written, "%s", ortho);
        for (char* p = ortho; *p; ++p)
            *p = static_cast<char>(kPpx1252To437[static_cast<uint8_t>(*p)]);
        cell* marker = ppx_hold(ctx, item, item.kind);
        if (!marker) {
            ppx_drop_held(task, item);
            return;
        }
        // The exception word is written from the form before the
        // conversion: the item writer converts it once.
        cell_pset(kOrthoKey, written, marker);
        ppx_file_word(task, ctx, written);
        SycItem nop;
        nop.kind = SYC_NOP;
        ppx_hold(ctx, nop, nop.kind);
        ctx->wordsPending = 1;
        return;
    }
    if (reglo && reglo[0]) {
        char rule[EXCEPT_ORTHO_SIZE];
        std::snprintf(rule, sizeof rule, "%s", reglo);
        ppx_file_word(task, ctx, rule);
    }
    ppx_drop_held(task, item);
}

// An exception sent whole: its word (written form, transcription, tag),
// then the item itself.
void send_exception(SykTask* task, PpxContext* ctx, SycItem& it, const char* written) {
    const PpxKeys& k = ctx->build->keys;
    cell* c = cell_new();
    if (c) {
        cell_pset(k.word, written, c);
        cell_pset(k.xsc, ExceptPhone(it), c);
        cell_pset(k.tag, ExceptGram(it), c);
        cell_pset_nocopy(k.comment, kExceptCat, c);
        send_hlp(task, ctx, c);
        cell_free(c);
    }
    SycPut(task, &it);
    it = SycItem{};
}

bool sendable_exception(SycItem& it) {
    const char* o = ExceptOrtho(it);
    const char* p = ExceptPhone(it);
    return o && o[0] && p && p[0];
}

// A held item on its way out, with no separator: an exception with both
// forms is sent whole (and in the flush suppresses the scanner's reading of
// its written form until its SYC_NOP); other exceptions and SYC_NOP go.
void held(SykTask* task, PpxContext* ctx, cell* marker, SycItem& it, PpxHeldAt at) {
    const bool flush = at == PpxHeldAt::Flush;
    if (it.kind == SYC_EXCEPT && sendable_exception(it)) {
        const char* w = cell_pget(kOrthoKey, marker);
        send_exception(task, ctx, it, w ? w : ExceptOrtho(it));
        if (flush) ctx->suppress = 1;
    } else if (it.kind == SYC_EXCEPT || it.kind == SYC_NOP) {
        if (flush && it.kind == SYC_NOP) ctx->suppress = 0;
        ppx_drop_held(task, it);
    } else {
        SycPut(task, &it);
        it = SycItem{};
    }
}

// A run's cells, a sentence mark after each that ends a sentence (a point
// after a title, eos "no", gets none).
int send_run(SykTask* task, PpxContext* ctx, int first, int n) {
    const char* eosKey = ctx->build->keys.eos;
    int k = first;
    for (int j = 0; j < n && k < ctx->cellCount; ++j, ++k) {
        cell* oc = ctx->cells[k];
        const char* e = cell_pget(eosKey, oc);
        const bool eos = e && std::strcmp(e, "no") != 0;
        send_hlp(task, ctx, oc);
        if (eos) SycPutSgm(task, &ctx->markCounter);
        cell_clear(oc);
    }
    return k;
}

constexpr PpxLoop make_loop() {
    PpxLoop l;
    l.where = kWhereRead;
    l.exitCode = kExitStream;
    l.whereExec = kWhereExec;
    l.markClearsState = false;
    l.readWord = read_word;
    l.readException = read_exception;
    l.held = held;
    l.sendRun = send_run;
    l.rest = PpxRest::RunsOnly;
    return l;
}

constexpr PpxLoop kLoop = make_loop();

PpxBuild make_build() {
    PpxBuild b = kPpxEnglish;
    b.mainScan = EngMainScan;
    b.loop = &kLoop;
    return b;
}

} // namespace

const PpxBuild kEtkzBuild = make_build();

void fold_accents(char* text, int length, int codePage) {
    // ISO 8859-1, 0xC0 to 0xFF ("." keeps the byte).
    static const char kIso[] = "AAAAAAECEEEEIIIIDNOOOOO.OUUUUYPsaaaaaaeceeeeiiiidnooooo.ouuuuypy";
    // DOS 437/850, 0x80 to 0xA7.
    static const char kDos[] = "CueaaaaceeeiiiAAEeEooouuyOU....Faiounn..";
    static_assert(sizeof kIso == 65 && sizeof kDos == 41);
    for (int i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        char to = 0;
        if (codePage == 11) {
            if (c >= 0xC0) to = kIso[c - 0xC0];
        } else if (c >= 0x80 && c <= 0xA7) {
            to = kDos[c - 0x80];
        }
        if (to && to != '.') text[i] = to;
    }
}

void etkz_reset(SykTask* task, PpxContext* ctx, int voice) {
    ppx_reset(task, ctx, voice);
    ctx->suppress = 0;
    ctx->pending[0] = 0;
    ctx->scanner.words[0] = ctx->scanner.words[1] = 0; // number and date formats
}

int EtkzInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    if (!ppx_open(task, &kEtkzBuild, voiceFlags, argc, argv)) return 0;
    etkz_reset(task, context_of(task), -1);
    return 1;
}

int EtkzExec(SykTask* task) {
    return ppx_exec(task);
}

int EtkzClose(SykTask* task) {
    return ppx_close(task);
}

int EtkzIntr(SykTask* task, int kind, void* arg) {
    PpxContext* ctx = context_of(task);
    if (SycMasterTraceLevel() > 7) {
        SycMessageWhere(task, kWhereIntr, 23);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                   : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                                           : "non traitee");
    }
    if (kind == SYC_INT_CLEAR) {
        etkz_reset(task, ctx, -1);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        etkz_reset(task, ctx, arg ? *static_cast<int*>(arg) : -1);
        return 1;
    }
    return 0;
}

} // namespace eng

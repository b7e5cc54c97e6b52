// The French pre-processing task fppf: the frame's record, open, close and
// interrupt hooks and item loop, with the French word and exception readers,
// held items, sentence ends and HLP sender as the loop's hooks. Words go to the French main scanner a sentence at a time; every
// scanner cell leaves as one SYC_FRA_HLP item (words cut to 24 characters,
// code page 437), a punctuation item followed by an empty SYC_NIP_F2S.
//
// Sentence states (as the frame's): collecting -> words pending -> scan +
// flush at a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN, a voice change,
// a full sentence (99 held items, or three times the cells reaching 750), or
// a user exception after a word that ends a clause: that exception is held,
// the sentence before it is scanned and flushed, and the exception is read
// again as the first item of the next sentence.
// A user exception with both forms is held as [SYC_EXCEPT][its written form
// as a word][SYC_NOP]: the flush sends an "_EXCEPT_" item and a separator,
// then ctx->suppress (except_sent) keeps the scanner's reading of the written
// form from being sent until the SYC_NOP marker clears it.
#include "french/Fppf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "FraScanners.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace fra {
namespace {

constexpr const char* kWhereRead = "lang/french/ppx_read";
constexpr const char* kWhereExec = "lang/french/ppx_exec";
constexpr const char* kWhereSend = "send_hlp";
constexpr int kExitStream = 2096;
constexpr char kExceptCat[] = "_EXCEPT_";

// The task's own flags, in members of the record the French build does not
// otherwise use (all cleared by open and reset).
int32_t& ClauseEnd(PpxContext* ctx) {
    return ctx->resetWord;
}
int32_t& ExceptOpen(PpxContext* ctx) {
    return ctx->openWord;
}
// The exception held at a clause end: a slot past the build's held limit,
// which the frame never fills for this build.
SycItem& HeldException(PpxContext* ctx) {
    static_assert(PPX_HELD_CAPACITY > 100);
    return ctx->held[PPX_HELD_CAPACITY - 1];
}

void put_empty(SykTask* task, int kind) {
    SycItem it;
    it.kind = kind;
    SycPut(task, &it);
}

// A clause ends after a word with , ; or :, or with a period unless that
// period follows a capital M that begins the word or follows a blank (M.).
bool ends_clause(const char* w) {
    if (std::strpbrk(w, ",;:")) return true;
    const char* dot = std::strchr(w, '.');
    if (!dot) return false;
    const bool title = dot > w && dot[-1] == 'M' && (dot - 1 == w || dot[-2] == ' ');
    return !title;
}

bool has_both(SycItem& item) {
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    return phone && phone[0] && ortho && ortho[0];
}

void read_word(SykTask* task, PpxContext* ctx, SycItem& item) {
    char word[PPX_WORD_READ_MAX + 1];
    if (ppx_read_word_text(task, item, kWhereRead, kExitStream, word) < 0) {
        SycRelease(task, &item);
        return;
    }
    SycRelease(task, &item);
    ClauseEnd(ctx) = ends_clause(word) ? 1 : 0;
    ppx_file_word(task, ctx, word);
}

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    ExceptOpen(ctx) = 0;
    if (!ppx_keep_exception(task, item, kWhereRead, kExitStream)) return;
    if (ClauseEnd(ctx)) {
        HeldException(ctx) = item;
        ClauseEnd(ctx) = 0;
        return;
    }
    if (has_both(item)) {
        char written[EXCEPT_ORTHO_SIZE];
        std::snprintf(written, sizeof written, "%s", ExceptOrtho(item));
        ppx_hold(ctx, item, SYC_EXCEPT);
        ppx_file_word(task, ctx, written);
        SycItem nop;
        nop.kind = SYC_NOP;
        ppx_hold(ctx, nop, SYC_EXCEPT);
        ctx->wordsPending = 1;
        ExceptOpen(ctx) = 1;
        return;
    }
    char rule[EXCEPT_ORTHO_SIZE] = "";
    if (const char* reglo = ExceptReglo(item)) std::snprintf(rule, sizeof rule, "%s", reglo);
    ppx_drop_held(task, item);
    if (rule[0]) ppx_file_word(task, ctx, rule);
}

bool takes_separator(int kind) {
    return kind != SYC_PHO && kind != SYC_NOP;
}

// The "_EXCEPT_" item of a user exception with both forms.
void send_except(SykTask* task, PpxContext* ctx, SycItem& item) {
    const PpxKeys& k = ctx->build->keys;
    char* ortho = const_cast<char*>(ExceptOrtho(item));
    if (std::strcmp(ortho, "YORK") == 0) std::memcpy(ortho, "York", 4);
    cell* c = cell_new();
    if (!c) return;
    cell_pset(k.word, ortho, c);
    cell_pset(k.xsc, ExceptPhone(item), c);
    cell_pset(k.tag, ExceptGram(item) ? ExceptGram(item) : "", c);
    cell_pset(k.comment, kExceptCat, c);
    fppf_send_hlp(task, ctx, c);
    cell_free(c);
}

// Cells of a run, without the frame's sentence mark after a sentence end.
int send_cells(SykTask* task, PpxContext* ctx, int first, int n) {
    int k = first;
    for (int j = 0; j < n && k < ctx->cellCount; ++j, ++k) {
        fppf_send_hlp(task, ctx, ctx->cells[k]);
        cell_clear(ctx->cells[k]);
    }
    return k;
}

// A held item on its way out, a separator after every kind but SYC_PHO and
// SYC_NOP: in the flush an exception with both forms becomes its "_EXCEPT_"
// item (the exception itself is not passed on) and suppresses the
// scanner's reading of its written form until its SYC_NOP.
void held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt at) {
    const int kind = it.kind;
    if (at == PpxHeldAt::Between) {
        SycPut(task, &it);
        it = SycItem{};
    } else {
        if (kind == SYC_NOP) {
            ctx->suppress = 0;
        } else if (kind == SYC_EXCEPT) {
            if (has_both(it)) {
                send_except(task, ctx, it);
                ctx->suppress = 1;
            }
        } else {
            SycPut(task, &it);
            it = SycItem{};
        }
        ppx_drop_held(task, it);
    }
    if (takes_separator(kind)) send_hlp_sepr(task, ctx);
}

// A full sentence, an exception held at a clause end, or a clause end after
// an exception's written form ends the sentence.
void after_read(SykTask* task, PpxContext* ctx) {
    const bool held = HeldException(ctx).kind == SYC_EXCEPT;
    if (ppx_note_full(ctx) || held || (ExceptOpen(ctx) && ClauseEnd(ctx))) {
        ppx_end_sentence(task, ctx);
        ExceptOpen(ctx) = 0;
        SykSegmentEnd(task);
    }
}

// Sent only with a word, punctuation or bracket left after the output
// table; a punctuation item is followed by an empty SYC_NIP_F2S.
void put_item(SykTask* task, PpxContext* ctx, const PpxPacked& p) {
    if (!ppx_packed_field(p, HLP_OFF_WORD)[0] && !ppx_packed_field(p, HLP_OFF_PUNCT)[0] &&
        !ppx_packed_field(p, HLP_OFF_BRACKET)[0])
        return;
    SycPutData(ctx->build->hlpKind, const_cast<uint8_t*>(p.item), p.length, task);
    if (p.punct) put_empty(task, SYC_NIP_F2S);
}

void after_pause(SykTask* task, PpxContext*) {
    put_empty(task, SYC_NIP_F2S);
}

// The French sender's own report lines; no text cells; empty values take
// no room; a pause is followed by an empty SYC_NIP_F2S.
constexpr PpxSender make_sender() {
    PpxSender s;
    s.where = kWhereSend;
    s.cutLine = 262;
    s.wordLine = 270;
    s.keyLine = 318;
    s.areaLine = 345;
    s.textCells = false;
    s.storeEmpty = false;
    s.afterPause = after_pause;
    s.put = put_item;
    return s;
}

constexpr PpxSender kSender = make_sender();

constexpr PpxLoop make_loop() {
    PpxLoop l;
    l.where = kWhereRead;
    l.exitCode = kExitStream;
    l.whereExec = kWhereExec;
    l.send = fppf_send_hlp;
    l.readWord = read_word;
    l.readException = read_exception;
    l.held = held;
    l.sendRun = send_cells;
    l.afterRead = after_read;
    return l;
}

constexpr PpxLoop kLoop = make_loop();

PpxBuild make_build() {
    PpxBuild b = kPpxFrench;
    b.mainScan = FraMainScan;
    b.loop = &kLoop;
    return b;
}

} // namespace

const PpxBuild kFppfBuild = make_build();

void fppf_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    ppx_send_cell(task, ctx, c, kSender);
}

void fppf_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    ppx_handle_item(task, ctx, item);
    // The exception held at a clause end opens the next sentence.
    while (HeldException(ctx).kind == SYC_EXCEPT) {
        SycItem again = HeldException(ctx);
        HeldException(ctx) = SycItem{};
        ClauseEnd(ctx) = 0;
        ppx_handle_item(task, ctx, again);
    }
}

int FppfInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kFppfBuild, voiceFlags, argc, argv);
}

int FppfExec(SykTask* task) {
    return ppx_go(task, kWhereExec, fppf_handle_item);
}

int FppfClose(SykTask* task) {
    return ppx_close(task);
}

int FppfIntr(SykTask* task, int kind, void* arg) {
    PpxContext* ctx = static_cast<PpxContext*>(task->privateData);
    if (ctx) {
        ppx_drop_held(task, HeldException(ctx));
        ClauseEnd(ctx) = ExceptOpen(ctx) = 0;
        ctx->suppress = 0;
    }
    return ppx_intr(task, kind, arg);
}

} // namespace fra

// The Brazilian pre-processing task bppb: the frame's record, hooks (open,
// close, interrupt) and item loop, with its word filing, exception reader,
// held items, marks after an exception and HLP sender as the loop's hooks;
// it sends one SYC_BRZ_HLP record per scanner word.
// Called through row 24 of the module table on the synthesis thread.
//
// Cells [0, inputCells) are the sentence's input (word cells and marker
// cells of held items, as in the frame); the main scanner files its output
// after them in runs, one per input word position. Two flags of the frame's
// record carry the Brazilian exception state: exceptWord is the
// exception-passed flag (set when a flush passes a user exception on,
// cleared at the start of every flush), suppress the in-exception flag (set
// by the passed exception, cleared at its SYC_NOP marker).
#include "brazilian/Bppb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "brazilian/BrzHlp.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace brz {
namespace {

constexpr const char* kWhereRead = "lang/brazilian/ppx_read";
constexpr const char* kWhereExec = "lang/brazilian/ppx_exec";
constexpr const char* kWhereSend = "lang/brazilian/send_hlp";
constexpr int kExitStream = 1984;
constexpr int kFlushCellsAfterDot = 340;

// Bytes the pending words take in the scan buffer (each with its blank).
size_t pending_length(PpxContext* ctx) {
    size_t n = 0;
    for (int i = 0; i < ctx->cellCount; ++i)
        if (const char* w = cell_pget(ctx->build->keys.word, ctx->cells[i]))
            n += std::strlen(w) + 1;
    return n;
}

// Two items short of the build's held limit (256 held items).
bool held_full(const PpxContext* ctx) {
    return ctx->heldCount > ctx->build->heldLimit - 2;
}

void file_word(SykTask* task, PpxContext* ctx, const char* text) {
    if (!text[0]) return;
    // A word that would not fit the scan buffer (4,096 bytes) ends the
    // sentence first rather than being lost.
    if (ctx->wordsPending &&
        pending_length(ctx) + std::strlen(text) + 3 > static_cast<size_t>(ctx->build->scanSize))
        ppx_end_sentence(task, ctx);
    if (ctx->cellCount >= ctx->build->cellCount) return;
    cell_pset(ctx->build->keys.word, text, ctx->cells[ctx->cellCount]);
    ctx->cellCount++;
    ctx->wordsPending = 1;
}

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (!ppx_keep_exception(task, item, kWhereRead, kExitStream)) return;
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    const char* reglo = ExceptReglo(item);
    // Unlike the frame's reader, the exception-passed flag stays as it is.
    if (phone && phone[0] && ortho && ortho[0]) {
        char written[EXCEPT_ORTHO_SIZE];
        std::snprintf(written, sizeof written, "%s", ortho); // kept unconverted
        ppx_hold(ctx, item, SYC_EXCEPT);
        file_word(task, ctx, written);
        SycItem nop;
        nop.kind = SYC_NOP;
        ppx_hold(ctx, nop, SYC_EXCEPT);
        ctx->wordsPending = 1;
        return;
    }
    char rule[EXCEPT_ORTHO_SIZE] = "";
    if (reglo) std::snprintf(rule, sizeof rule, "%s", reglo);
    SycRelease(task, &item);
    if (rule[0]) file_word(task, ctx, rule);
}

// A held item on its way out, with no separator: in the flush an exception
// passed on sets the exception-passed flag.
void held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt at) {
    if (at == PpxHeldAt::Flush && it.kind == SYC_EXCEPT) ctx->exceptWord = 1;
    ppx_pass_held(task, ctx, it, at, false);
}

void start_flush(SykTask*, PpxContext* ctx) {
    ctx->exceptWord = 0;
}

// The "." word scanned after a passed-on exception.
void file_dot(SykTask* task, PpxContext* ctx) {
    file_word(task, ctx, ".");
}

// After a sentence that passed an exception on, a mark of 48 or more waits
// behind a "." word, and SYC_FLUSH and SYC_NIP end a "." sentence first.
bool control(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (item.kind == SYC_FLUSH || item.kind == SYC_NIP) {
        if (ctx->exceptWord) file_dot(task, ctx);
        return false;
    }
    if (item.kind != SYC_SGM || (item.value >> 16) < 48) return false;
    ctx->sentenceStart = 1;
    ppx_end_sentence(task, ctx);
    ctx->sentenceState = 0;
    if (ctx->exceptWord) {
        file_dot(task, ctx);
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        ppx_hold(ctx, item, item.kind);
        if (held_full(ctx) || ctx->cellCount > kFlushCellsAfterDot) ppx_end_sentence(task, ctx);
    } else {
        ppx_pass_on(task, item);
    }
    SykSegmentEnd(task);
    return true;
}

// The sendable cell as a BrzHlpRecord: its word or punctuation (the later
// of the two) in the word field, the rest as bppb leaves it for bgra.
void put_record(SykTask* task, PpxContext*, const PpxPacked& p) {
    SycItem item;
    item.kind = SYC_BRZ_HLP;
    item.length = BRZ_HLP_SIZE;
    if (SycTake(task, &item) < 0) return;
    BrzClearRecord(item.data);
    if (p.wordField >= 0)
        BrzSetField(item.data, BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE, ppx_packed_field(p, p.wordField));
    SycPut(task, &item);
}

// Empty values take no room, a pause value does; an empty text drops the
// pending text.
constexpr PpxSender make_sender() {
    PpxSender s;
    s.where = kWhereSend;
    s.emptyTextClears = true;
    s.storeEmpty = false;
    s.pauseStored = true;
    s.put = put_record;
    return s;
}

constexpr PpxSender kSender = make_sender();

constexpr PpxLoop make_loop() {
    PpxLoop l;
    l.where = kWhereRead;
    l.exitCode = kExitStream;
    l.whereExec = kWhereExec;
    l.send = bppb_send_hlp;
    l.closeWithStop = true;
    l.scanEmpty = false;
    l.emotionBlank = false;
    l.fileWord = file_word;
    l.readException = read_exception;
    l.held = held;
    l.rest = PpxRest::Marked;
    l.beforeFlush = start_flush;
    l.control = control;
    return l;
}

constexpr PpxLoop kLoop = make_loop();

PpxBuild make_build() {
    PpxBuild b = kPpxBrazilian;
    b.hlpKind = SYC_BRZ_HLP;
    b.mainScan = BrzMainScan;
    b.loop = &kLoop;
    return b;
}

} // namespace

const PpxBuild kBppbBuild = make_build();

void bppb_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    ppx_send_cell(task, ctx, c, kSender);
}

int BppbInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kBppbBuild, voiceFlags, argc, argv);
}

int BppbExec(SykTask* task) {
    return ppx_exec(task);
}

int BppbClose(SykTask* task) {
    return ppx_close(task);
}

int BppbIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace brz

// The Polish pre-processing task pppp: the frame's record, open, close,
// interrupt, item loop and scan driver with the Polish figures (exit code
// 2192, no separator items), and its held-item hook, by which the flush
// turns a user exception into one "_EXCEPT_" item. Every scanner cell leaves as one SYC_POL_HLP
// item through the frame's sender, which maps no character for this build:
// ISO 8859-2 bytes leave as the scanners wrote them. Also the Polish item
// routines pol_hlp_put and pol_hlp_get of the later Polish tasks. Called
// through row 33 of the module table on the synthesis thread.
//
// Sentence states (the frame's): collecting -> words pending -> scan +
// flush at a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN, a voice change
// or a full sentence (99 held items, or three times the cells reaching 750).
// A user exception with both forms is held as [SYC_EXCEPT][its written form
// as a word][SYC_NOP]: the flush sends the "_EXCEPT_" item, releases the
// exception and sets ctx->suppress, so the scanner cells of the written form
// are not sent until the SYC_NOP marker clears it.
#include "polish/Pppp.h"

#include <cstring>

#include "APPL/EXCEPT/Except.h"
#include "PolScanners.h"
#include "ppx/PpxScanner.h"

using namespace tarch;

namespace pol {
namespace {

constexpr const char* kWhereRead = "lang/polish/ppx_read";
constexpr const char* kWhereExec = "lang/polish/ppx_exec";
constexpr const char* kWhereCommon = "COMMON/POLISH";
constexpr int kExitStream = 2192;
constexpr char kExceptCat[] = "_EXCEPT_";


bool has_both(SycItem& item) {
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    return phone && phone[0] && ortho && ortho[0];
}

// The "_EXCEPT_" item of a user exception with both forms.
void send_except(SykTask* task, PpxContext* ctx, SycItem& item) {
    const PpxKeys& k = ctx->build->keys;
    cell* c = cell_new();
    if (!c) return;
    cell_pset(k.word, ExceptOrtho(item), c);
    cell_pset(k.tag, ExceptGram(item) ? ExceptGram(item) : "", c);
    cell_pset(k.xsc, ExceptPhone(item), c);
    cell_pset(k.comment, kExceptCat, c);
    pppp_send_hlp(task, ctx, c);
    cell_free(c);
}

// A held item on its way out: between sentences it passes on; in the
// flush an exception becomes its "_EXCEPT_" item and SYC_NOP ends the
// suppression it set. No separator follows.
void held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt at) {
    if (at == PpxHeldAt::Between) {
        ppx_pass_held(task, ctx, it, at, false);
        return;
    }
    if (it.kind == SYC_NOP) {
        ctx->suppress = 0;
    } else if (it.kind == SYC_EXCEPT) {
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

constexpr PpxLoop make_loop() {
    PpxLoop l;
    l.where = kWhereRead;
    l.exitCode = kExitStream;
    l.whereExec = kWhereExec;
    l.send = pppp_send_hlp;
    l.held = held;
    l.rest = PpxRest::Marked;
    return l;
}

constexpr PpxLoop kLoop = make_loop();

PpxBuild make_build() {
    PpxBuild b = kPpxPolish;
    b.mainScan = PolMainScan;
    b.loop = &kLoop;
    return b;
}

} // namespace

const PpxBuild kPpppBuild = make_build();

void pppp_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    // An empty tag text clears the pending text; the frame's sender does the
    // rest with no character mapping (the Polish row has no output table).
    const char* textKey = ctx->build->keys.text;
    if (cell_get_value_type(textKey, c) != TARCH_ABSENT) {
        const char* t = cell_pget(textKey, c);
        if (!t || !t[0]) {
            ctx->pending[0] = 0;
            return;
        }
    }
    send_hlp(task, ctx, c);
}

int pol_hlp_put(SykTask* task, cell* c) {
    return ppx_hlp_put(task, kPpppBuild.keys, SYC_POL_HLP, "POL", kWhereCommon, c);
}

int pol_hlp_get(SykTask* task, SycItem& item, cell* c) {
    return ppx_hlp_get(task, kPpppBuild.keys, item, c, false);
}

int PpppInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kPpppBuild, voiceFlags, argc, argv);
}

int PpppExec(SykTask* task) {
    return ppx_exec(task);
}

int PpppClose(SykTask* task) {
    return ppx_close(task);
}

int PpppIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace pol

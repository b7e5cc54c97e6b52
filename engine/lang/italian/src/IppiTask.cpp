// The Italian pre-processing task ippi: the frame's record, hooks (open,
// close, interrupt) and item loop, with its held items and HLP sender as the
// loop's hooks, which send every scanner cell as one SYC_ITA_HLP item and
// never a separator item. Also the Italian item routines ita_hlp_put and
// ita_hlp_read of the later Italian tasks. Called through row 32 of the
// module table on the synthesis thread.
//
// Sentence states (as the frame's): collecting -> words pending -> scan +
// flush at a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN, a voice change
// or a full sentence (99 held items, or three times the cells reaching 750).
// A user exception with both forms is held as [SYC_EXCEPT][its written form
// as a word][SYC_NOP]: the flush sends an "_EXCEPT_" item and the exception,
// then sets ctx->suppress, so the scanner cells of the written form are not
// sent, until the SYC_NOP marker clears it.
#include "italian/Ippi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "ItaScanners.h"
#include "italian/ItaNumbers.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"
#include "ucstext/TextNormalize.h"

using namespace tarch;

namespace ita {
namespace {

constexpr const char* kWhereRead = "lang/italian/ppx_read";
constexpr const char* kWhereExec = "lang/italian/ppx_exec";
constexpr const char* kWhereSend = "lang/italian/send_hlp";
constexpr const char* kWhereCommon = "COMMON/ITALIANO";
constexpr int kExitStream = 2160;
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
    ippi_send_hlp(task, ctx, c);
    cell_free(c);
}

// A held item on its way out: an exception with both forms becomes its
// "_EXCEPT_" item and the exception itself, and in the flush it suppresses
// the scanner's reading of its written form until its SYC_NOP. No
// separator follows.
void held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt at) {
    if (it.kind == SYC_NOP) {
        if (at == PpxHeldAt::Flush) ctx->suppress = 0;
        ppx_drop_held(task, it);
    } else if (it.kind == SYC_EXCEPT) {
        if (has_both(it)) {
            send_except(task, ctx, it);
            SycPut(task, &it);
            if (at == PpxHeldAt::Flush) ctx->suppress = 1;
        }
        ppx_drop_held(task, it);
    } else {
        SycPut(task, &it);
        it = SycItem{};
    }
}

void end_flush(SykTask*, PpxContext* ctx) {
    ctx->suppress = 0;
}

// The frame's rules, but an empty text drops the pending text.
constexpr PpxSender make_sender() {
    PpxSender s;
    s.where = kWhereSend;
    s.emptyTextClears = true;
    return s;
}

constexpr PpxSender kSender = make_sender();

constexpr PpxLoop make_loop() {
    PpxLoop l;
    l.where = kWhereRead;
    l.exitCode = kExitStream;
    l.whereExec = kWhereExec;
    l.send = ippi_send_hlp;
    l.emotionBlank = false;
    l.held = held;
    l.rest = PpxRest::Marked;
    l.afterFlush = end_flush;
    return l;
}

constexpr PpxLoop kLoop = make_loop();

PpxBuild make_build() {
    PpxBuild b = kPpxItalian;
    b.mainScan = ItaMainScan;
    b.loop = &kLoop;
    return b;
}

} // namespace

const PpxBuild kIppiBuild = make_build();

int FileWords(PpxContext* ctx, const char* category, const char* text, int w, int n) {
    // Every token cut to 40 characters, within the line.
    char copy[kLineSize];
    size_t o = 0, run = 0;
    for (const char* p = text; *p && o + 1 < sizeof copy; ++p) {
        if (ucstext::IsSeparator(static_cast<unsigned char>(*p))) {
            run = 0;
        } else if (++run > kTokenCut) {
            continue;
        }
        copy[o++] = *p;
    }
    copy[o] = 0;
    char token[PPX_TOKEN_MAX + 1];
    return put_hlp_words(category, ctx, token, copy, w, n);
}

void ippi_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    ppx_send_cell(task, ctx, c, kSender);
}

int ita_hlp_put(SykTask* task, cell* c) {
    return ppx_hlp_put(task, kIppiBuild.keys, SYC_ITA_HLP, "ITA", kWhereCommon, c);
}

int ita_hlp_read(SykTask* task, SycItem& item, cell* c) {
    return ppx_hlp_get(task, kIppiBuild.keys, item, c, true);
}

int IppiInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kIppiBuild, voiceFlags, argc, argv);
}

int IppiExec(SykTask* task) {
    return ppx_exec(task);
}

int IppiClose(SykTask* task) {
    return ppx_close(task);
}

int IppiIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace ita

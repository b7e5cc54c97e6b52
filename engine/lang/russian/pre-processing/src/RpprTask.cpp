// The Russian pre-processing task rppr: the frame's record, open, close and
// interrupt hooks and item loop, with the Russian exception reader, held
// items and HLP sender as the loop's hooks, and the filer of in-text
// settings tags. Words go to the Russian
// main scanner a sentence at a time; every scanner cell leaves as one
// SYC_RUS_HLP item in CP866, or as a pause, or (settings tags) as part of
// one SYC_TXT item.
//
// Sentence states (as the frame's): collecting -> words pending -> scan +
// flush at a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN, a voice change
// or a full sentence (more than 98 held items, or three times the cells
// reaching 750). A user exception with both forms is held as one marker
// cell: the flush sends it as one "_EXCEPT_" item and a separator, and
// never passes the SYC_EXCEPT item itself on. Every held item, whatever its
// kind, is followed by a separator item. This build never sets the
// exception suppression flag.
#include "russian/Rppr.h"

#include <cstdio>
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "RusScanner.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"
#include "ucstext/TextNormalize.h"

using namespace tarch;

namespace rus {
namespace {

constexpr const char* kWhereRead = "lang/russian/ppx_read";
constexpr const char* kWhereExec = "lang/russian/ppx_exec";
constexpr const char* kWhereSend = "send_hlp";
constexpr int kExitStream = 2128;
constexpr int kTokenMax = 100;
constexpr char kExceptCat[] = "_EXCEPT_";

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item);
void send_held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt);

// Settings texts are mapped to CP866 as words are; one that maps to
// nothing drops what is pending.
constexpr PpxSender make_sender() {
    PpxSender s;
    s.where = kWhereSend;
    s.textTable = kPpx1251To866;
    s.emptyTextClears = true;
    return s;
}

constexpr PpxSender kSender = make_sender();

constexpr PpxLoop make_loop() {
    PpxLoop l;
    l.where = kWhereRead;
    l.exitCode = kExitStream;
    l.whereExec = kWhereExec;
    l.send = rppr_send_hlp;
    l.readException = read_exception;
    l.held = send_held;
    l.rest = PpxRest::Marked;
    return l;
}

constexpr PpxLoop kLoop = make_loop();

PpxBuild make_build() {
    PpxBuild b = kPpxRussian;
    b.mainScan = RusMainScan;
    b.loop = &kLoop;
    return b;
}

bool has_both(SycItem& item) {
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    return phone && phone[0] && ortho && ortho[0];
}

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (!ppx_keep_exception(task, item, kWhereRead, kExitStream)) return;
    if (has_both(item)) {
        if (ppx_hold(ctx, item, SYC_EXCEPT))
            ctx->wordsPending = 1;
        else
            ppx_drop_held(task, item);
        return;
    }
    char rule[EXCEPT_ORTHO_SIZE] = "";
    if (const char* reglo = ExceptReglo(item)) std::snprintf(rule, sizeof rule, "%s", reglo);
    SycRelease(task, &item);
    if (rule[0]) ppx_file_word(task, ctx, rule);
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
    rppr_send_hlp(task, ctx, c);
    cell_free(c);
}

// A held item on its way out: exceptions become their "_EXCEPT_" item,
// SYC_NOP clears the suppression flag, the rest pass on; a separator
// follows each.
void send_held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt) {
    if (it.kind == SYC_EXCEPT) {
        if (has_both(it)) send_except(task, ctx, it);
        ppx_drop_held(task, it);
    } else if (it.kind == SYC_NOP) {
        ctx->suppress = 0;
        ppx_drop_held(task, it);
    } else {
        SycPut(task, &it);
        it = SycItem{};
    }
    send_hlp_sepr(task, ctx);
}

} // namespace

const PpxBuild kRpprBuild = make_build();

void rppr_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    ppx_send_cell(task, ctx, c, kSender);
}

int put_hlp_text(const char* category, PpxContext* ctx, char* token, char* text, int words,
                 int first) {
    const PpxKeys& k = ctx->build->keys;
    ctx->runs[ctx->runCount] = 0;
    auto take = [&]() -> cell* {
        const int used = ucstext::GetToken(token, PPX_TOKEN_MAX + 1, text);
        std::memmove(text, text + used, std::strlen(text + used) + 1);
        token[kTokenMax] = 0;
        if (ctx->cellCount >= ppx_cell_limit(ctx)) return nullptr;
        cell* c = ctx->cells[ctx->cellCount++];
        cell_pset(k.text, token, c);
        cell_pset(k.comment, category, c);
        return c;
    };
    auto more = [&]() {
        for (const char* p = text; *p; ++p)
            if (!ucstext::IsSeparator(static_cast<unsigned char>(*p))) return true;
        return false;
    };
    for (int i = 0; i < first && more(); ++i) {
        if (!take()) return 1;
        if (i == 0 && !ctx->newRun) {
            ppx_add_to_run(ctx, 1);
            ctx->newRun = 1;
        } else {
            ppx_start_run(ctx, 1);
        }
    }
    bool rest = false;
    while (more()) {
        if (!take()) return 1;
        rest = true;
    }
    if (rest && words > first) {
        if (!ctx->newRun)
            ppx_add_to_run(ctx, words - first);
        else
            ppx_start_run(ctx, words - first);
    }
    ctx->lastText[0] = 0;
    ctx->titleFlag = 0;
    ctx->newRun = 0;
    return words;
}

int RpprInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kRpprBuild, voiceFlags, argc, argv);
}

int RpprExec(SykTask* task) {
    return ppx_exec(task);
}

int RpprClose(SykTask* task) {
    return ppx_close(task);
}

int RpprIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace rus

// The Russian pre-processing task rppr: the frame's record, open, close and
// interrupt hooks and go loop, with the Russian item reader, flush and HLP
// sender and the filer of in-text settings tags. Words go to the Russian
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

PpxBuild make_build() {
    PpxBuild b = kPpxRussian;
    b.mainScan = RusMainScan;
    return b;
}

void file_word(PpxContext* ctx, const char* text) {
    if (!text[0] || ctx->cellCount >= ctx->build->cellCount) return;
    cell_pset(ctx->build->keys.word, text, ctx->cells[ctx->cellCount]);
    ctx->cellCount++;
    ctx->wordsPending = 1;
}

bool has_both(SycItem& item) {
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    return phone && phone[0] && ortho && ortho[0];
}

void read_word(SykTask* task, PpxContext* ctx, SycItem& item) {
    char word[PPX_WORD_READ_MAX + 1];
    if (ppx_read_word_text(task, item, kWhereRead, kExitStream, word) < 0) return;
    SycRelease(task, &item);
    file_word(ctx, word);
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
    if (rule[0]) file_word(ctx, rule);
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
void send_held(SykTask* task, PpxContext* ctx, SycItem& it) {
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

void flush(SykTask* task, PpxContext* ctx) {
    int k = ctx->inputCells;
    int r = 0;
    for (int i = 0; i < ctx->inputCells; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            send_held(task, ctx, ctx->held[cell_iget(kPpxUnknownKey, c)]);
            cell_clear(c);
            continue;
        }
        if (r < ctx->runCount && ctx->runs[r] != 0)
            k = ppx_send_run(task, ctx, k, ctx->runs[r++], rppr_send_hlp);
    }
    ppx_send_run(task, ctx, k, ctx->cellCount - k, rppr_send_hlp);
    ctx->cellCount = 0;
    ctx->inputCells = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->heldCount = 0;
    ctx->wordsPending = 0;
}

void end_sentence(SykTask* task, PpxContext* ctx) {
    ppx_end_sentence_as(task, ctx, PpxSentenceEnd{flush});
}

void read_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
    case SYC_TXT:
    case SYC_PTM_WORD:
        read_word(task, ctx, item);
        break;
    case SYC_EXCEPT:
        read_exception(task, ctx, item);
        break;
    default:
        ppx_read_control(task, ctx, item);
        break;
    }
    if (!ctx->wordsPending) {
        // No word since the last scan: the held items go on at once.
        for (int i = 0; i < ctx->cellCount; ++i) {
            cell* c = ctx->cells[i];
            if (ppx_is_marker(c)) send_held(task, ctx, ctx->held[cell_iget(kPpxUnknownKey, c)]);
            cell_clear(c);
        }
        ctx->cellCount = 0;
        ctx->heldCount = 0;
    }
    if (ppx_note_full(ctx)) end_sentence(task, ctx);
}

void map_text(char* text) {
    for (char* p = text; *p; ++p) {
        *p = static_cast<char>(kPpx1251To866[static_cast<unsigned char>(*p)]);
        if (!*p) break; // a character CP866 lacks ends the text
    }
}

} // namespace

const PpxBuild kRpprBuild = make_build();

void rppr_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    const char* textKey = ctx->build->keys.text;
    const int32_t type = cell_get_value_type(textKey, c);
    if (type != TARCH_COPY && type != TARCH_BORROWED) {
        send_hlp(task, ctx, c);
        return;
    }
    // A settings text: mapped here, gathered into the pending text by the
    // frame's sender; a text that maps to nothing drops what is pending.
    char* text = cell_pget(textKey, c);
    if (!text) return;
    if (std::strlen(text) >= static_cast<size_t>(ctx->build->phraseLimit)) {
        SycMessage(SYC_ATTENTION, "%s (%d): MAXCHAR_PHRASE_LANGUE too small - item truncnated\n",
                   kWhereSend, 255);
        text[ctx->build->phraseLimit] = 0;
    }
    map_text(text);
    if (!text[0]) {
        ctx->pending[0] = 0;
        return;
    }
    send_hlp(task, ctx, c);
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

void rppr_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    ppx_handle_item_with(task, ctx, item, end_sentence, read_item);
}

int RpprInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kRpprBuild, voiceFlags, argc, argv);
}

int RpprExec(SykTask* task) {
    return ppx_go(task, kWhereExec, rppr_handle_item);
}

int RpprClose(SykTask* task) {
    return ppx_close(task);
}

int RpprIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace rus

// The English pre-processing task etkz: the frame's record, open and close
// with a go loop, item reader, flush and reset of its own. Words become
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
constexpr int kEmotionParam = 22;
const char kOrthoKey[] = "ortho";
const char kExceptCat[] = "_EXCEPT_";

PpxBuild make_build() {
    PpxBuild b = kPpxEnglish;
    b.mainScan = EngMainScan;
    return b;
}

PpxContext* context_of(SykTask* task) {
    return static_cast<PpxContext*>(task->privateData);
}

void file_word(PpxContext* ctx, const char* text) {
    if (!text[0] || ctx->cellCount >= ctx->build->cellCount) return;
    cell_pset(ctx->build->keys.word, text, ctx->cells[ctx->cellCount]);
    ctx->cellCount++;
    ctx->wordsPending = 1;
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
    file_word(ctx, word);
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
        file_word(ctx, written);
        SycItem nop;
        nop.kind = SYC_NOP;
        ppx_hold(ctx, nop, nop.kind);
        ctx->wordsPending = 1;
        return;
    }
    if (reglo && reglo[0]) {
        char rule[EXCEPT_ORTHO_SIZE];
        std::snprintf(rule, sizeof rule, "%s", reglo);
        file_word(ctx, rule);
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

// Sends the held items at once while no sentence is being collected.
void pass_held(SykTask* task, PpxContext* ctx) {
    for (int i = 0; i < ctx->cellCount; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            SycItem& h = ctx->held[cell_iget(kPpxUnknownKey, c)];
            if (h.kind == SYC_EXCEPT && sendable_exception(h)) {
                const char* w = cell_pget(kOrthoKey, c);
                send_exception(task, ctx, h, w ? w : ExceptOrtho(h));
            } else if (h.kind == SYC_EXCEPT || h.kind == SYC_NOP) {
                ppx_drop_held(task, h);
            } else {
                SycPut(task, &h);
                h = SycItem{};
            }
        }
        cell_clear(c);
    }
    ctx->cellCount = 0;
    ctx->heldCount = 0;
}

void read_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
    case SYC_TXT:
    case SYC_PTM_WORD:
        read_word(task, ctx, item);
        break;
    case SYC_ALPHA:
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        ctx->inputCodePage = static_cast<int32_t>(item.value);
        ppx_drop_held(task, item);
        break;
    case SYC_PTM_SEPR:
        SycRelease(task, &item);
        break;
    case SYC_SWITCH_TXT: {
        char tag[24];
        ppx_switch_tag(ctx, item.value, tag, sizeof tag);
        SycRelease(task, &item);
        file_word(ctx, tag);
        break;
    }
    case SYC_EXCEPT:
        read_exception(task, ctx, item);
        break;
    case SYC_PARAM:
        if ((item.value >> 16) == kEmotionParam) {
            const unsigned v = item.value & 0xFFFF;
            char word[24];
            if (v <= 9)
                std::snprintf(word, sizeof word, "\\emotion{%u} ", v);
            else
                std::snprintf(word, sizeof word, "\\emotion{");
            file_word(ctx, word);
        }
        [[fallthrough]];
    default:
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        if (!ppx_hold(ctx, item, item.kind)) ppx_drop_held(task, item);
        break;
    }
    if (!ctx->wordsPending) pass_held(task, ctx);
    if (ppx_note_full(ctx)) etkz_end_sentence(task, ctx);
}

void flush(SykTask* task, PpxContext* ctx) {
    const char* eosKey = ctx->build->keys.eos;
    int k = ctx->inputCells;
    int r = 0;
    for (int i = 0; i < ctx->inputCells; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            SycItem& it = ctx->held[cell_iget(kPpxUnknownKey, c)];
            if (it.kind == SYC_EXCEPT && sendable_exception(it)) {
                const char* w = cell_pget(kOrthoKey, c);
                send_exception(task, ctx, it, w ? w : ExceptOrtho(it));
                ctx->suppress = 1;
            } else if (it.kind == SYC_EXCEPT) {
                ppx_drop_held(task, it);
            } else if (it.kind == SYC_NOP) {
                ctx->suppress = 0;
                ppx_drop_held(task, it);
            } else {
                SycPut(task, &it);
                it = SycItem{};
            }
            cell_clear(c);
            continue;
        }
        if (r < ctx->runCount && ctx->runs[r] != 0) {
            const int n = ctx->runs[r++];
            for (int j = 0; j < n && k < ctx->cellCount; ++j, ++k) {
                cell* oc = ctx->cells[k];
                // A point that does not end the sentence (after a title) gets no mark.
                const char* e = cell_pget(eosKey, oc);
                const bool eos = e && std::strcmp(e, "no") != 0;
                send_hlp(task, ctx, oc);
                if (eos) SycPutSgm(task, &ctx->markCounter);
                cell_clear(oc);
            }
        }
    }
    // Cells beyond the runs (a run list that stopped early) go out last.
    while (r < ctx->runCount && ctx->runs[r] != 0 && k < ctx->cellCount) {
        const int n = ctx->runs[r++];
        for (int j = 0; j < n && k < ctx->cellCount; ++j, ++k) {
            send_hlp(task, ctx, ctx->cells[k]);
            cell_clear(ctx->cells[k]);
        }
    }
    for (; k < ctx->cellCount; ++k)
        cell_clear(ctx->cells[k]);
    ctx->cellCount = 0;
    ctx->inputCells = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->heldCount = 0;
    ctx->wordsPending = 0;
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

void etkz_end_sentence(SykTask* task, PpxContext* ctx) {
    ppx_end_sentence_as(task, ctx, PpxSentenceEnd{flush});
}

void etkz_reset(SykTask* task, PpxContext* ctx, int voice) {
    ppx_reset(task, ctx, voice);
    ctx->suppress = 0;
    ctx->pending[0] = 0;
    ctx->scanner.words[0] = ctx->scanner.words[1] = 0; // number and date formats
}

void etkz_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
    case SYC_NULL:
        SykNullSeen(task);
        return;
    case SYC_VOX:
        etkz_end_sentence(task, ctx);
        ppx_set_voice(ctx, static_cast<int>(item.value));
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_SGM:
        ctx->sentenceStart = 1;
        if ((item.value >> 16) >= 48) {
            etkz_end_sentence(task, ctx);
            ppx_pass_on(task, item);
            SykSegmentEnd(task);
            return;
        }
        break;
    case SYC_FLUSH:
    case SYC_NIP:
        etkz_end_sentence(task, ctx);
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_FIN:
        etkz_end_sentence(task, ctx);
        SykExit(task, static_cast<int>(item.value));
        return;
    default:
        break;
    }
    if (ctx->currentOurs)
        read_item(task, ctx, item);
    else
        ppx_pass_on(task, item);
}

int EtkzInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    if (!ppx_open(task, &kEtkzBuild, voiceFlags, argc, argv)) return 0;
    etkz_reset(task, context_of(task), -1);
    return 1;
}

int EtkzExec(SykTask* task) {
    return ppx_go(task, kWhereExec, etkz_handle_item);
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

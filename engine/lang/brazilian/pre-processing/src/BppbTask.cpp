// The Brazilian pre-processing task bppb: the frame's record and hooks
// (open, close, interrupt) with a go loop, item reader, scan, flush and HLP
// sender of its own, which send one SYC_BRZ_HLP record per scanner word.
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
constexpr int kEmotionParam = 22;
constexpr int kFlushCellsAfterDot = 340;
constexpr int kTextLimit = 2000;
constexpr char kUnknownCat[] = "_UNKNOWN_";

PpxBuild make_build() {
    PpxBuild b = kPpxBrazilian;
    b.hlpKind = SYC_BRZ_HLP;
    b.mainScan = BrzMainScan;
    return b;
}

// Bytes the pending words take in the scan buffer (each with its blank).
size_t pending_length(PpxContext* ctx) {
    size_t n = 0;
    for (int i = 0; i < ctx->cellCount; ++i)
        if (const char* w = cell_pget(ctx->build->keys.word, ctx->cells[i]))
            n += std::strlen(w) + 1;
    return n;
}

void end_sentence(SykTask* task, PpxContext* ctx);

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
        end_sentence(task, ctx);
    if (ctx->cellCount >= ctx->build->cellCount) return;
    cell_pset(ctx->build->keys.word, text, ctx->cells[ctx->cellCount]);
    ctx->cellCount++;
    ctx->wordsPending = 1;
}

void read_word(SykTask* task, PpxContext* ctx, SycItem& item) {
    char word[PPX_WORD_READ_MAX + 1];
    if (ppx_read_word_text(task, item, kWhereRead, kExitStream, word) < 0) return;
    SycRelease(task, &item);
    file_word(task, ctx, word);
}

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (!ppx_keep_exception(task, item, kWhereRead, kExitStream)) return;
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    const char* reglo = ExceptReglo(item);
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

void read_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
    case SYC_TXT:
    case SYC_PTM_WORD:
        read_word(task, ctx, item);
        break;
    case SYC_ALPHA:
        ctx->inputCodePage = static_cast<int32_t>(item.value);
        SycRelease(task, &item);
        break;
    case SYC_PTM_SEPR:
        SycRelease(task, &item);
        break;
    case SYC_SWITCH_TXT: {
        char tag[24];
        ppx_switch_tag(ctx, item.value, tag, sizeof tag);
        SycRelease(task, &item);
        file_word(task, ctx, tag);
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
                std::snprintf(word, sizeof word, "\\emotion{%u}", v);
            else
                std::snprintf(word, sizeof word, "\\emotion{");
            file_word(task, ctx, word);
        }
        [[fallthrough]];
    default:
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        ppx_hold(ctx, item, item.kind);
        break;
    }
    if (!ctx->wordsPending) {
        // No word since the last scan: the held items go on at once.
        for (int i = 0; i < ctx->cellCount; ++i) {
            cell* c = ctx->cells[i];
            if (ppx_is_marker(c)) {
                SycItem& h = ctx->held[cell_iget(kPpxUnknownKey, c)];
                SycPut(task, &h);
                h = SycItem{};
            }
            cell_clear(c);
        }
        ctx->cellCount = 0;
        ctx->heldCount = 0;
    }
    if (ppx_note_full(ctx)) end_sentence(task, ctx);
}

void flush(SykTask* task, PpxContext* ctx) {
    ctx->exceptWord = 0;
    int k = ctx->inputCells;
    int r = 0;
    auto send_run = [&](int n) { k = ppx_send_run(task, ctx, k, n, bppb_send_hlp); };
    for (int i = 0; i < ctx->inputCells; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            SycItem& it = ctx->held[cell_iget(kPpxUnknownKey, c)];
            if (it.kind == SYC_NOP) {
                ctx->suppress = 0;
                ppx_drop_held(task, it);
            } else if (it.kind == SYC_EXCEPT) {
                SycPut(task, &it);
                ctx->exceptWord = 1;
                ctx->suppress = 1;
                ppx_drop_held(task, it);
            } else {
                SycPut(task, &it);
                it = SycItem{};
            }
            cell_clear(c);
            continue;
        }
        if (r < ctx->runCount && ctx->runs[r] != 0) send_run(ctx->runs[r++]);
    }
    send_run(ctx->cellCount - k);
    ctx->cellCount = 0;
    ctx->inputCells = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->heldCount = 0;
    ctx->wordsPending = 0;
}

void end_sentence(SykTask* task, PpxContext* ctx) {
    ppx_end_sentence_as(task, ctx, PpxSentenceEnd{flush, true, false});
}

// The "." word scanned after a passed-on exception.
void file_dot(SykTask* task, PpxContext* ctx) {
    file_word(task, ctx, ".");
}

} // namespace

const PpxBuild kBppbBuild = make_build();

void bppb_send_hlp(SykTask* task, PpxContext* ctx, cell* c) {
    const PpxBuild& b = *ctx->build;
    const PpxKeys& k = b.keys;
    uint8_t record[BRZ_HLP_SIZE];
    BrzClearRecord(record);
    char value[PPX_PENDING_SIZE + 1];
    char text[PPX_PENDING_SIZE + 1];
    bool hasText = false, hasWord = false, hasBracket = false, sendable = true;
    int used = 1; // the string area begins with one zero byte
    const int keys = cell_get_num_keys(c);
    for (int n = 1; n <= keys; ++n) {
        const char* key = cell_get_key(n, c);
        const int32_t type = cell_get_value_type(key, c);
        if (type != TARCH_COPY && type != TARCH_BORROWED) continue;
        const char* raw = cell_pget(key, c);
        if (!raw) continue;
        size_t len = std::strlen(raw);
        if (len >= static_cast<size_t>(b.phraseLimit)) {
            len = static_cast<size_t>(b.phraseLimit);
            SycMessage(SYC_ATTENTION,
                       "%s (%d): MAXCHAR_PHRASE_LANGUE too small - item truncnated\n", kWhereSend,
                       255);
        }
        std::memcpy(value, raw, len);
        value[len] = 0;
        if (key == k.text) {
            hasText = true;
            std::memcpy(text, value, len + 1);
            continue;
        }
        if (len >= static_cast<size_t>(b.wordLimit)) {
            len = static_cast<size_t>(b.wordLimit);
            value[len] = 0;
            SycMessage(SYC_ATTENTION, "%s (%d): MAXCHAR_WORD_LANGUE too small - item truncnated\n",
                       kWhereSend, 281);
        }
        if (key == k.word || key == k.punct) {
            hasWord = true;
            BrzSetField(record, BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE, value);
        } else if (key == k.bracket) {
            hasBracket = true;
        } else if (key == k.comment) {
            if (!value[0]) std::memcpy(value, kUnknownCat, sizeof kUnknownCat);
            if (std::strcmp(value, kPpxGarbageCat) == 0) sendable = false;
        } else if (key == k.pause) {
            SycItem sil;
            sil.kind = SYC_SIL;
            sil.value = static_cast<uint32_t>(std::atoi(value));
            SycPut(task, &sil);
            sendable = false;
        } else if (key == k.eos || key == k.tag || key == k.xsc) {
            // measured only
        } else {
            SycMessage(SYC_ATTENTION, "%s (%d): %s=%s; not in SYC_XXX_HLP item\n", kWhereSend, 359,
                       key, value);
            continue;
        }
        len = std::strlen(value);
        if (len == 0) continue;
        if (used + static_cast<int>(len) + 1 > HLP_AREA_MAX) {
            SycMessage(SYC_ATTENTION, "%s (%d): XXX_HLP_DATA_SIZE too small - item eliminated\n",
                       kWhereSend, 456);
            return;
        }
        used += static_cast<int>(len) + 1;
        if (ctx->suppress) sendable = false;
    }
    if (hasText) {
        const size_t pl = std::strlen(ctx->pending), tl = std::strlen(text);
        if (tl == 0) {
            ctx->pending[0] = 0;
            return;
        }
        if (pl + tl < static_cast<size_t>(kTextLimit)) std::memcpy(ctx->pending + pl, text, tl + 1);
        if (text[tl - 1] == '}') {
            SycPutData(SYC_TXT, ctx->pending, static_cast<int>(std::strlen(ctx->pending)), task);
            ctx->pending[0] = 0;
        }
        return;
    }
    if (!sendable || !(hasWord || hasBracket)) return;
    SycItem item;
    item.kind = SYC_BRZ_HLP;
    item.length = BRZ_HLP_SIZE;
    if (SycTake(task, &item) < 0) return;
    std::memcpy(item.data, record, BRZ_HLP_SIZE);
    SycPut(task, &item);
}

void bppb_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
    case SYC_NULL:
        SykNullSeen(task);
        return;
    case SYC_VOX:
        end_sentence(task, ctx);
        ppx_set_voice(ctx, static_cast<int>(item.value));
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_SGM:
        ctx->sentenceStart = 1;
        if ((item.value >> 16) >= 48) {
            end_sentence(task, ctx);
            ctx->sentenceState = 0;
            if (ctx->exceptWord) {
                // The mark waits behind a "." word after the exception.
                file_dot(task, ctx);
                if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
                ppx_hold(ctx, item, item.kind);
                if (held_full(ctx) || ctx->cellCount > kFlushCellsAfterDot) end_sentence(task, ctx);
            } else {
                ppx_pass_on(task, item);
            }
            SykSegmentEnd(task);
            return;
        }
        break;
    case SYC_FLUSH:
    case SYC_NIP:
        if (ctx->exceptWord) file_dot(task, ctx);
        end_sentence(task, ctx);
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_FIN:
        end_sentence(task, ctx);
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

int BppbInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kBppbBuild, voiceFlags, argc, argv);
}

int BppbExec(SykTask* task) {
    return ppx_go(task, kWhereExec, bppb_handle_item);
}

int BppbClose(SykTask* task) {
    return ppx_close(task);
}

int BppbIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace brz

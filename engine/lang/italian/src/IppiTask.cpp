// The Italian pre-processing task ippi: the frame's record and hooks (open,
// close, interrupt) with a go loop, item reader, flush and HLP sender of its
// own, which send every scanner cell as one SYC_ITA_HLP item and never a
// separator item. Also the Italian item routines ita_hlp_put and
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
constexpr int kEmotionParam = 22;
constexpr char kUnknownCat[] = "_UNKNOWN_";
constexpr char kExceptCat[] = "_EXCEPT_";

PpxBuild make_build() {
    PpxBuild b = kPpxItalian;
    b.mainScan = ItaMainScan;
    return b;
}

void put_le32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

void end_sentence(SykTask* task, PpxContext* ctx);

void file_word(PpxContext* ctx, const char* text) {
    if (!text[0] || ctx->cellCount >= ctx->build->cellCount) return;
    cell_pset(ctx->build->keys.word, text, ctx->cells[ctx->cellCount]);
    ctx->cellCount++;
    ctx->wordsPending = 1;
}

void read_word(SykTask* task, PpxContext* ctx, SycItem& item) {
    char word[PPX_WORD_READ_MAX + 1];
    if (ppx_read_word_text(task, item, kWhereRead, kExitStream, word) < 0) return;
    SycRelease(task, &item);
    file_word(ctx, word);
}

bool has_both(SycItem& item) {
    const char* phone = ExceptPhone(item);
    const char* ortho = ExceptOrtho(item);
    return phone && phone[0] && ortho && ortho[0];
}

void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    if (!ppx_keep_exception(task, item, kWhereRead, kExitStream)) return;
    if (has_both(item)) {
        char written[EXCEPT_ORTHO_SIZE];
        std::snprintf(written, sizeof written, "%s", ExceptOrtho(item)); // kept as written
        ppx_hold(ctx, item, SYC_EXCEPT);
        file_word(ctx, written);
        SycItem nop;
        nop.kind = SYC_NOP;
        ppx_hold(ctx, nop, SYC_EXCEPT);
        ctx->wordsPending = 1;
        return;
    }
    char rule[EXCEPT_ORTHO_SIZE] = "";
    if (const char* reglo = ExceptReglo(item)) std::snprintf(rule, sizeof rule, "%s", reglo);
    // A written form without a phonetic form says nothing: the item is
    // released like the others rather than left owning its payload.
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
    ippi_send_hlp(task, ctx, c);
    cell_free(c);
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
                std::snprintf(word, sizeof word, "\\emotion{%u}", v);
            else
                std::snprintf(word, sizeof word, "\\emotion{");
            file_word(ctx, word);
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
                if (h.kind == SYC_EXCEPT) {
                    if (has_both(h)) {
                        send_except(task, ctx, h);
                        SycPut(task, &h);
                    }
                    ppx_drop_held(task, h);
                } else if (h.kind == SYC_NOP) {
                    h = SycItem{};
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
    if (ppx_note_full(ctx)) end_sentence(task, ctx);
}

void flush(SykTask* task, PpxContext* ctx) {
    int k = ctx->inputCells;
    int r = 0;
    auto send_run = [&](int n) { k = ppx_send_run(task, ctx, k, n, ippi_send_hlp); };
    for (int i = 0; i < ctx->inputCells; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            SycItem& it = ctx->held[cell_iget(kPpxUnknownKey, c)];
            if (it.kind == SYC_NOP) {
                ctx->suppress = 0;
                ppx_drop_held(task, it);
            } else if (it.kind == SYC_EXCEPT) {
                if (has_both(it)) {
                    send_except(task, ctx, it);
                    SycPut(task, &it);
                    ctx->suppress = 1;
                }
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
    ctx->suppress = 0;
}

void end_sentence(SykTask* task, PpxContext* ctx) {
    ppx_end_sentence_as(task, ctx, PpxSentenceEnd{flush, false, false});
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
    const PpxBuild& b = *ctx->build;
    const PpxKeys& k = b.keys;
    uint8_t item[HLP_ITEM_MAX];
    std::memset(item, 0, HLP_HEADER_SIZE);
    uint8_t* area = item + HLP_HEADER_SIZE;
    area[0] = 0;
    int used = 1;
    char value[PPX_PENDING_SIZE + 1];
    char text[PPX_PENDING_SIZE + 1];
    bool hasText = false, hasWord = false, hasPunct = false, hasBracket = false, emit = true;
    const int keys = cell_get_num_keys(c);
    for (int n = 1; n <= keys; ++n) {
        const char* key = cell_get_key(n, c);
        const int32_t type = cell_get_value_type(key, c);
        if (type != TARCH_COPY && type != TARCH_BORROWED) continue;
        const char* raw = cell_pget(key, c);
        if (!raw) raw = "";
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
        int field;
        if (key == k.word) {
            field = HLP_OFF_WORD;
            hasWord = true;
        } else if (key == k.punct) {
            field = HLP_OFF_PUNCT;
            hasPunct = true;
        } else if (key == k.eos) {
            field = HLP_OFF_EOS;
            if (std::strcmp(value, "yes") == 0) ctx->sentenceStart = 1;
        } else if (key == k.tag) {
            field = HLP_OFF_TAG;
        } else if (key == k.xsc) {
            field = HLP_OFF_XSC;
        } else if (key == k.bracket) {
            field = HLP_OFF_BRACKET;
            hasBracket = true;
        } else if (key == k.comment) {
            field = HLP_OFF_COMMENT;
            if (!value[0]) std::memcpy(value, kUnknownCat, sizeof kUnknownCat);
            if (std::strcmp(value, kPpxGarbageCat) == 0) emit = false;
        } else if (key == k.pause) {
            SycItem sil;
            sil.kind = SYC_SIL;
            sil.value = static_cast<uint32_t>(std::atoi(value));
            SycPut(task, &sil);
            emit = false;
            continue;
        } else {
            SycMessage(SYC_ATTENTION, "%s (%d): %s=%s; not in SYC_XXX_HLP item\n", kWhereSend, 359,
                       key, value);
            continue;
        }
        if (ctx->suppress) emit = false;
        len = std::strlen(value);
        if (used + static_cast<int>(len) + 1 > HLP_AREA_MAX) {
            SycMessage(SYC_ATTENTION, "%s (%d): XXX_HLP_DATA_SIZE too small - item eliminated\n",
                       kWhereSend, 456);
            return;
        }
        put_le32(item + field, used);
        std::memcpy(area + used, value, len + 1);
        used += static_cast<int>(len) + 1;
    }
    if (hasText) {
        const size_t pl = std::strlen(ctx->pending), tl = std::strlen(text);
        if (tl == 0) {
            ctx->pending[0] = 0;
            return;
        }
        if (pl + tl < static_cast<size_t>(b.pendingLimit))
            std::memcpy(ctx->pending + pl, text, tl + 1);
        if (text[tl - 1] == '}') {
            SycPutData(SYC_TXT, ctx->pending, static_cast<int>(std::strlen(ctx->pending)), task);
            ctx->pending[0] = 0;
        }
        return;
    }
    if (emit && (hasWord || hasPunct || hasBracket))
        SycPutData(b.hlpKind, item, HLP_HEADER_SIZE + used, task);
}

int ita_hlp_put(SykTask* task, cell* c) {
    return ppx_hlp_put(task, kIppiBuild.keys, SYC_ITA_HLP, "ITA", kWhereCommon, c);
}

int ita_hlp_read(SykTask* task, SycItem& item, cell* c) {
    return ppx_hlp_get(task, kIppiBuild.keys, item, c, true);
}

void ippi_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    ppx_handle_item_with(task, ctx, item, end_sentence, read_item);
}

int IppiInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kIppiBuild, voiceFlags, argc, argv);
}

int IppiExec(SykTask* task) {
    return ppx_go(task, kWhereExec, ippi_handle_item);
}

int IppiClose(SykTask* task) {
    return ppx_close(task);
}

int IppiIntr(SykTask* task, int kind, void* arg) {
    return ppx_intr(task, kind, arg);
}

} // namespace ita

// The pre-processing frame's record and task hooks (open, close, reset,
// interrupts), its helpers for the held items and the output runs, and the
// sentence end that joins the words for the language's main scanner and
// cuts a sentence to the bounds (ppx_end_sentence_as). The item loop that
// collects the words and sends the output is PpxItemLoop.cpp. Called
// through the module-table row of each language's pre-processing task, on
// the synthesis thread.
//
// Cells [0, inputCells) are the sentence's input: word cells (cleared once
// their word is in the scan buffer) and marker cells ("unknown" = index of a
// held item, "type" = its kind). The scanner files its output cells after
// them, grouped in runs, one run per input word position.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "APPL/VOX/Voice.h"
#include "ppx/PpxContext.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace {

constexpr const char* kWhereIntr = "GLOBAL/LIB_UCS/SYC_PPX/ppx_intr";
constexpr const char* kWhereCut = "GLOBAL/LIB_UCS/SYC_PPX/ppx_end_sentence";

PpxContext* context_of(SykTask* task) {
    return static_cast<PpxContext*>(task->privateData);
}

// Items 18 to 30 of the record at open and reset; the five leading scanner
// words survive a reset.
void initial_state(PpxContext* ctx, bool keepLeading) {
    PpxScannerState& s = ctx->scanner;
    int32_t leading[5];
    std::memcpy(leading, s.words, sizeof leading);
    std::memset(&s, 0, sizeof s);
    if (keepLeading) std::memcpy(s.words, leading, sizeof leading);
    s.oneWord = 1;
    for (int32_t& w : s.twos)
        w = 2;
    ctx->pending[0] = 0;
    ctx->scratch[0] = 0;
    ctx->exceptWord = ctx->resetWord = 0;
    ctx->sentenceStart = 1;
    ctx->openWord = 0;
    ctx->markCounter = 1;
    ctx->scannerWord = ctx->newRun = 0;
    std::memset(ctx->scannerWords, 0, sizeof ctx->scannerWords);
    ctx->suppress = 0;
    ctx->lastText[0] = 0;
    ctx->scannerSpare[0] = ctx->scannerSpare[1] = 0;
    ctx->titleFlag = 0;
    ctx->singular = 0;
    ctx->bracketDepth = ctx->bracketTagDepth = 0;
    ctx->bracketTag[0] = 0;
}

// A row whose figures the record cannot hold would overrun it.
bool fits_record(const PpxBuild* b) {
    return b->cellCount > 0 && b->cellCount <= PPX_MAX_CELLS && b->heldLimit > 2 &&
           b->heldLimit <= PPX_HELD_CAPACITY && b->scanSize >= 3 &&
           b->scanSize <= PPX_SCAN_CAPACITY && b->cellLimit > 0 && b->cellLimit < b->cellCount &&
           b->phraseLimit > 0 && b->phraseLimit <= PPX_PENDING_SIZE && b->wordLimit > 0 &&
           b->pendingLimit > 0 && b->pendingLimit <= PPX_PENDING_SIZE + 1;
}

void free_cells(PpxContext* ctx, int n) {
    for (int i = 0; i < n; ++i) {
        cell_free(ctx->cells[i]);
        ctx->cells[i] = nullptr;
    }
}

// What a main scanner may change in the record: saved before a scan that
// may be retried on fewer words, put back before the retry.
struct ScanState {
    PpxScannerState scanner;
    int32_t exceptWord, resetWord, sentenceStart, sentenceState, openWord;
    int32_t scannerWord, newRun, scannerWords[3], scannerSpare[2];
    int32_t titleFlag, singular, bracketDepth, bracketTagDepth;
    char lastText[PPX_LAST_TEXT_SIZE];
    char bracketTag[PPX_TOKEN_MAX + 1];
};

void save_scan_state(const PpxContext* ctx, ScanState& s) {
    s.scanner = ctx->scanner;
    s.exceptWord = ctx->exceptWord;
    s.resetWord = ctx->resetWord;
    s.sentenceStart = ctx->sentenceStart;
    s.sentenceState = ctx->sentenceState;
    s.openWord = ctx->openWord;
    s.scannerWord = ctx->scannerWord;
    s.newRun = ctx->newRun;
    std::memcpy(s.scannerWords, ctx->scannerWords, sizeof s.scannerWords);
    std::memcpy(s.scannerSpare, ctx->scannerSpare, sizeof s.scannerSpare);
    s.titleFlag = ctx->titleFlag;
    s.singular = ctx->singular;
    s.bracketDepth = ctx->bracketDepth;
    s.bracketTagDepth = ctx->bracketTagDepth;
    std::memcpy(s.lastText, ctx->lastText, sizeof s.lastText);
    std::memcpy(s.bracketTag, ctx->bracketTag, sizeof s.bracketTag);
}

void restore_scan_state(PpxContext* ctx, const ScanState& s) {
    ctx->scanner = s.scanner;
    ctx->exceptWord = s.exceptWord;
    ctx->resetWord = s.resetWord;
    ctx->sentenceStart = s.sentenceStart;
    ctx->sentenceState = s.sentenceState;
    ctx->openWord = s.openWord;
    ctx->scannerWord = s.scannerWord;
    ctx->newRun = s.newRun;
    std::memcpy(ctx->scannerWords, s.scannerWords, sizeof s.scannerWords);
    std::memcpy(ctx->scannerSpare, s.scannerSpare, sizeof s.scannerSpare);
    ctx->titleFlag = s.titleFlag;
    ctx->singular = s.singular;
    ctx->bracketDepth = s.bracketDepth;
    ctx->bracketTagDepth = s.bracketTagDepth;
    std::memcpy(ctx->lastText, s.lastText, sizeof s.lastText);
    std::memcpy(ctx->bracketTag, s.bracketTag, sizeof s.bracketTag);
}

const char* word_of(const PpxContext* ctx, int i) {
    cell* c = ctx->cells[i];
    if (cell_get_value_type(ctx->build->keys.word, c) == TARCH_ABSENT) return nullptr;
    return cell_pget(ctx->build->keys.word, c);
}

// Joins the words of cells [0, n) into the scan buffer, a blank after each
// (with closeWithStop the last blank becomes "." unless the words end in
// punctuation), and makes [0, n) the sentence's input. Every word fits:
// the caller measured the part with fitting_cells.
size_t join_words(PpxContext* ctx, int n, bool closeWithStop) {
    size_t len = 0;
    for (int i = 0; i < n; ++i) {
        const char* w = word_of(ctx, i);
        if (!w) continue;
        const size_t wl = std::strlen(w);
        if (len + wl + 3 > static_cast<size_t>(ctx->build->scanSize)) continue;
        std::memcpy(ctx->scan + len, w, wl);
        len += wl;
        ctx->scan[len++] = ' ';
    }
    if (closeWithStop) {
        if (len > 0) --len;
        if (len > 0 && !std::strchr(",;:.!?", ctx->scan[len - 1])) ctx->scan[len++] = '.';
    }
    ctx->scan[len] = 0;
    ctx->scan[len + 1] = 0;
    ctx->scanLength = static_cast<int32_t>(len);
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->inputCells = n;
    ctx->wordsPending = 0;
    return len;
}

void clear_words(PpxContext* ctx, int n) {
    for (int i = 0; i < n; ++i)
        if (!ppx_is_marker(ctx->cells[i])) cell_clear(ctx->cells[i]);
}

// The number of leading cells of [0, n) whose words fit the scan buffer.
int fitting_cells(const PpxContext* ctx, int n) {
    size_t len = 0;
    for (int i = 0; i < n; ++i) {
        const char* w = word_of(ctx, i);
        if (!w) continue;
        const size_t wl = std::strlen(w);
        if (len + wl + 3 > static_cast<size_t>(ctx->build->scanSize)) return i;
        len += wl + 1;
    }
    return n;
}

bool ends_clause(const char* w) {
    const size_t n = w ? std::strlen(w) : 0;
    return n > 0 && std::strchr(".!?;:,", w[n - 1]) != nullptr;
}

// Where to cut a sentence whose first `limit` cells at most may be taken:
// after the last word ending in punctuation in the second half, else after
// the last word before the limit; never before the first word.
int cut_before(const PpxContext* ctx, int limit) {
    if (limit < 1) limit = 1;
    int lastWord = -1, firstWord = -1;
    for (int i = 0; i < limit; ++i)
        if (word_of(ctx, i)) {
            if (firstWord < 0) firstWord = i;
            lastWord = i;
        }
    if (lastWord < 0) return limit;
    for (int i = lastWord; i >= limit / 2 && i > firstWord; --i)
        if (ends_clause(word_of(ctx, i))) return i + 1;
    return limit;
}

int words_in(const PpxContext* ctx, int n) {
    int words = 0;
    for (int i = 0; i < n; ++i)
        if (word_of(ctx, i)) ++words;
    return words;
}

// The cell after the `k`-th word of [0, n).
int after_word(const PpxContext* ctx, int n, int k) {
    for (int i = 0; i < n; ++i)
        if (word_of(ctx, i) && --k <= 0) return i + 1;
    return n;
}

// Cells [m, n) to the top of the cell array, out of the scanner's reach,
// and back to the front once [0, m) is flushed (every other cell is clear).
void park(PpxContext* ctx, int m, int n) {
    cell** all = ctx->cells;
    const int top = ctx->build->cellCount;
    std::rotate(all + m, all + n, all + top);
    ctx->parkedCells = n - m;
    ctx->cellCount = m;
}

void unpark(PpxContext* ctx) {
    cell** all = ctx->cells;
    const int top = ctx->build->cellCount;
    const int rest = ctx->parkedCells;
    std::rotate(all + ctx->cellCount, all + top - rest, all + top);
    ctx->cellCount += rest;
    ctx->parkedCells = 0;
}

// The held items of the cells kept after a cut, renumbered from 0 so that
// the next holds do not take their slots.
void compact_held(PpxContext* ctx) {
    int next = 0;
    for (int i = 0; i < ctx->cellCount; ++i) {
        cell* c = ctx->cells[i];
        if (!ppx_is_marker(c)) continue;
        const int h = cell_iget(kPpxUnknownKey, c);
        if (h != next) {
            ctx->held[next] = ctx->held[h];
            ctx->held[h] = SycItem{};
            cell_iset(kPpxUnknownKey, next, c);
        }
        ++next;
    }
    ctx->heldCount = next;
}

// True when the last output cell ends a sentence (its mark then follows).
bool output_ends_sentence(const PpxContext* ctx) {
    if (ctx->cellCount <= ctx->inputCells) return false;
    const char* e = cell_pget(ctx->build->keys.eos, ctx->cells[ctx->cellCount - 1]);
    return e && std::strcmp(e, "no") != 0;
}

} // namespace

void ppx_set_voice(PpxContext* ctx, int voice) {
    ctx->currentVoice = voice;
    if (voice >= 0 && voice < PPX_MAX_VOICES) {
        ctx->currentOurs = ctx->voiceOurs[voice];
        ctx->currentCountry = ctx->voiceCountry[voice];
        ctx->currentCodePage = ctx->voiceCodePage[voice];
    } else {
        ctx->currentOurs = 0;
        ctx->currentCountry = 0;
        ctx->currentCodePage = 127;
    }
}

// The in-text tag of a reading-mode switch, or "" when the switch files
// nothing.
void ppx_switch_tag(PpxContext* ctx, uint32_t value, char* tag, size_t size) {
    static const char* const kModeTags[6] = {"\\u", "\\s", "\\c", "\\t", "\\d", "\\a"};
    static const char* const kSwitchTags[11] = {"\\R", "\\P", "\\S", "\\D", "\\H", "\\N",
                                                "\\T", "\\M", "\\W", "\\A", "\\U"};
    static const char* const kLevels[5] = {"--", "-", "*", "+", "++"};
    static const char* const kNumberForms[5] = {"", "{crd}", "{dig}", "{frc}", "{dec}"};
    static const char* const kDateForms[9] = {"",     "{mdy}", "{dmy}", "{ymd}", "{ym}",
                                              "{my}", "{dm}",  "{md}",  "{yr}"};
    const unsigned mode = value >> 16;
    const unsigned modifier = value & 0xFFFF;
    tag[0] = 0;
    if (mode <= 5) {
        ppx_clear_modes(ctx);
        int32_t* flags[6] = {&ctx->scanner.modeU, &ctx->scanner.modeS, &ctx->scanner.modeC,
                             &ctx->scanner.modeT, &ctx->scanner.modeD, &ctx->scanner.modeA};
        *flags[mode] = 1;
        std::snprintf(tag, size, "%s", kModeTags[mode]);
        return;
    }
    const unsigned level = modifier & 0xF;
    if (mode > 16 || level > 4) return;
    const unsigned form = modifier >> 4;
    const char* extra = "";
    if (mode == 11 && form < 5) extra = kNumberForms[form]; // \N
    if (mode == 9 && form < 9) extra = kDateForms[form];    // \D
    std::snprintf(tag, size, "%s%s%s", kSwitchTags[mode - 6], kLevels[level], extra);
}

int ppx_read_word_text(SykTask* task, SycItem& item, const char* where, int exitCode, char* word) {
    int n = 0;
    const int len = item.length < 0 ? -item.length : item.length;
    if (len > PPX_WORD_READ_MAX) {
        SycMessageWhere(task, where, 48);
        SycMessage(SYC_ATTENTION,
                   "L'item lu depasse la longueur maximale fixee pour un mot, len = %d\n", len);
    }
    const int want = len > PPX_WORD_READ_MAX ? PPX_WORD_READ_MAX : len;
    if (want > 0) {
        if (item.data) {
            std::memcpy(word, item.data, static_cast<size_t>(want));
            n = want;
        } else {
            n = SycRead(task, word, want);
            if (n < 0) {
                SycMessageWhere(task, where, 58);
                SycMessage(SYC_PERTE_CANAL, "ERREUR SycRead\n");
                SykExit(task, exitCode);
                word[0] = 0;
                return -1;
            }
        }
    }
    word[n] = 0;
    return n;
}

bool ppx_is_marker(cell* c) {
    return cell_get_value_type(kPpxUnknownKey, c) == TARCH_INT;
}

// A held item is inline or owns its payload; nothing of the input stream.
void ppx_drop_held(SykTask* task, SycItem& item) {
    if (item.length < 0 && item.data) SycRelease(task, &item);
    item = SycItem{};
}

void ppx_pass_on(SykTask* task, SycItem& item) {
    if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
    SycPut(task, &item);
}

cell* ppx_hold(PpxContext* ctx, const SycItem& item, int type) {
    if (ctx->heldCount >= ctx->build->heldLimit || ctx->cellCount >= ctx->build->cellCount)
        return nullptr;
    cell* c = ctx->cells[ctx->cellCount++];
    cell_iset(kPpxUnknownKey, ctx->heldCount, c);
    cell_iset(kPpxTypeKey, type, c);
    ctx->held[ctx->heldCount++] = item;
    return c;
}

bool ppx_keep_exception(SykTask* task, SycItem& item, const char* where, int exitCode) {
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SycMessageWhere(task, where, 167);
        SycMessage(SYC_PERTE_CANAL, "ERREUR SycKeep\n");
        SykExit(task, exitCode);
        return false;
    }
    return true;
}

int ppx_send_run(SykTask* task, PpxContext* ctx, int first, int n, PpxCellSender send) {
    const char* eosKey = ctx->build->keys.eos;
    int k = first;
    for (int j = 0; j < n && k < ctx->cellCount; ++j, ++k) {
        cell* oc = ctx->cells[k];
        const bool eos = cell_get_value_type(eosKey, oc) != TARCH_ABSENT;
        send(task, ctx, oc);
        if (eos) SycPutSgm(task, &ctx->markCounter);
        cell_clear(oc);
    }
    return k;
}

int ppx_clear_modes(PpxContext* ctx) {
    PpxScannerState& s = ctx->scanner;
    s.modeU = s.modeS = s.modeC = s.modeT = s.modeD = s.modeA = 0;
    return 1;
}

void ppx_reset_scan_state(PpxContext* ctx) {
    ppx_clear_modes(ctx);
    ctx->scanner.readingState = 0;
    ctx->scanner.oneWord = 1;
    ctx->scanner.zeroWord = 0;
    ctx->scanner.emotion = 0;
}

int ppx_open(SykTask* task, const PpxBuild* build, const uint8_t* voiceFlags, int argc,
             char** argv) {
    if (!fits_record(build)) {
        SycMessage(SYC_INTERVENTION, "%s: build limits exceed the pre-processing record\n",
                   build->taskName);
        return 0;
    }
    void* block = SycOpen(task, sizeof(PpxContext), 0);
    if (!block) return 0;
    PpxContext* ctx = new (block) PpxContext();
    ctx->build = build;
    for (int i = 0; i < build->cellCount; ++i) {
        ctx->cells[i] = cell_new();
        if (!ctx->cells[i]) {
            free_cells(ctx, i);
            SycFreePrivateData(task);
            return 0;
        }
    }
    ctx->inputCodePage = build->isoCodePage;
    int index = 0;
    for (int opt; (opt = SycGetOpt(argc, argv, &index)) != 0;) {
        if (opt == 'd') {
            ctx->optionD = 1;
        } else if (opt == 'a') {
            const char* value = index + 1 < argc ? argv[index + 1] : nullptr;
            const char first = value ? value[0] : 0;
            if (first == 'd' || first == 'D') {
                ctx->inputCodePage = build->dosCodePage;
            } else if (first == 'i' || first == 'I') {
                ctx->inputCodePage = build->isoCodePage;
            } else {
                const char* name = task->taskName && task->taskName[0]
                                       ? GetModuleName(task->taskName)
                                       : build->taskName;
                SycMessage(SYC_INTERVENTION, "Parameter error for %s: -a { d[os] | i[so] }\n",
                           name);
                free_cells(ctx, build->cellCount);
                SycFreePrivateData(task);
                return 0;
            }
        }
    }
    int current = -1;
    for (int v = 0; v < PPX_MAX_VOICES; ++v) {
        const int flag = voiceFlags ? voiceFlags[v] : 0;
        SycVoice record;
        ctx->voiceOurs[v] = 0;
        ctx->voiceCountry[v] = 0;
        ctx->voiceCodePage[v] = 127;
        if (flag == 1) current = v;
        if (flag >= 1 && flag <= 3 && VoiceRecord(v, &record)) {
            ctx->voiceOurs[v] = record.language == build->language ? 1 : 0;
            ctx->voiceCountry[v] = record.country;
            ctx->voiceCodePage[v] = record.codePage;
        }
    }
    if (current < 0) current = VoiceFind("");
    ppx_set_voice(ctx, current);
    ppx_reset_scan_state(ctx);
    initial_state(ctx, false);
    return 1;
}

int ppx_close(SykTask* task) {
    PpxContext* ctx = context_of(task);
    if (!ctx) return 0;
    for (int i = 0; i < ctx->cellCount; ++i)
        if (ppx_is_marker(ctx->cells[i]))
            ppx_drop_held(task, ctx->held[cell_iget(kPpxUnknownKey, ctx->cells[i])]);
    free_cells(ctx, ctx->build->cellCount);
    return SycFreePrivateData(task);
}

void ppx_reset(SykTask* task, PpxContext* ctx, int voice) {
    ppx_reset_scan_state(ctx);
    if (voice >= 0) ppx_set_voice(ctx, voice);
    ctx->scan[0] = ctx->scan[1] = 0;
    ctx->scanLength = 0;
    for (int i = 0; i < ctx->cellCount; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            const int h = cell_iget(kPpxUnknownKey, c);
            if (h >= 0 && h < ctx->build->heldLimit) ppx_drop_held(task, ctx->held[h]);
        }
        cell_clear(c);
    }
    ctx->cellCount = 0;
    ctx->sentenceState = 0;
    ctx->inputCells = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->heldCount = 0;
    ctx->wordsPending = 0;
    initial_state(ctx, true);
}

int ppx_intr(SykTask* task, int kind, void* arg) {
    PpxContext* ctx = context_of(task);
    if (SycMasterTraceLevel() > 7) {
        SycMessageWhere(task, kWhereIntr, 23);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_RESET   ? "SYC_INT_RESET"
                   : kind == SYC_INT_CLEAR ? "SYC_INT_CLEAR"
                                           : "non traitee");
    }
    if (kind == SYC_INT_CLEAR) {
        ppx_reset(task, ctx, -1);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        ppx_reset(task, ctx, arg ? *static_cast<int*>(arg) : -1);
        return 1;
    }
    return 0;
}

void ppx_scan_words(PpxContext* ctx) {
    if (ctx->cellCount == 0) return;
    join_words(ctx, ctx->cellCount, false);
    clear_words(ctx, ctx->cellCount);
    ppx_scan(ctx);
}

bool ppx_sentence_full(const PpxContext* ctx) {
    return ctx->heldCount > ctx->build->heldLimit - 2 ||
           3 * ctx->cellCount >= ctx->build->cellCount;
}

bool ppx_note_full(PpxContext* ctx) {
    if (!ppx_sentence_full(ctx)) return false;
    ctx->fullEnd = 1;
    return true;
}

// Each pass scans the longest first part whose words fit the scan buffer;
// when the scanner runs out of cells, fewer words are tried (the state it
// changed put back) until the output fits or one word is left, which then
// keeps the scanner's own "too complex" end. A full sentence (ppx_note_full)
// is cut after its last clause in the second half where it has one, and
// once at most half of it is left, the rest goes on collecting.
void ppx_end_sentence_as(SykTask* task, PpxContext* ctx, const PpxSentenceEnd& end) {
    const char* fullBound = nullptr;
    if (ctx->fullEnd)
        fullBound = ctx->heldCount > ctx->build->heldLimit - 2 ? "held items" : "input cells";
    ctx->fullEnd = 0;
    if (ctx->cellCount == 0) {
        end.flush(task, ctx);
        return;
    }
    const int entered = ctx->cellCount;
    for (;;) {
        const int n = ctx->cellCount;
        int m = fitting_cells(ctx, n);
        const char* bound = fullBound;
        if (m < n) {
            m = cut_before(ctx, m);
            bound = "scan buffer";
        } else if (fullBound) {
            m = cut_before(ctx, n);
        }
        ScanState saved;
        save_scan_state(ctx, saved);
        for (;;) {
            park(ctx, m, n);
            const int words = words_in(ctx, m);
            const size_t len = join_words(ctx, m, end.closeWithStop);
            ctx->cellsFull = 0;
            ctx->mayCut = words > 1;
            if (len > 0 || end.scanEmpty) ppx_scan(ctx);
            ctx->mayCut = 0;
            if (!ctx->cellsFull || words <= 1) break;
            for (int i = m; i < ctx->cellCount; ++i)
                cell_clear(ctx->cells[i]);
            ctx->cellCount = m;
            restore_scan_state(ctx, saved);
            unpark(ctx);
            m = cut_before(ctx, after_word(ctx, m, words * 2 / 3));
            bound = "output cells";
        }
        const int cutWords = words_in(ctx, m);
        clear_words(ctx, m);
        const bool marked = output_ends_sentence(ctx);
        const int rest = ctx->parkedCells;
        end.flush(task, ctx);
        if (!bound) return;
        if (!marked) SycPutSgm(task, &ctx->markCounter);
        SycMessageWhere(task, kWhereCut, __LINE__);
        SycMessage(SYC_TRACE, "sentence cut after %d words: %s full\n", cutWords, bound);
        if (rest == 0) return;
        ctx->sentenceStart = 1;
        unpark(ctx);
        if (fullBound && 2 * ctx->cellCount <= entered && words_in(ctx, ctx->cellCount) > 0) {
            compact_held(ctx);
            ctx->wordsPending = 1;
            return;
        }
        fullBound = nullptr;
    }
}

// The one item loop of every language's pre-processing: the go loop, the
// item reader (words, user exceptions, control items held between them),
// the passing on of held items between sentences, and the flush that sends
// the scanner's output cells with the held items put back where they
// arrived. A language's build row names the hooks where its loop differs
// (PpxLoop); the rest is the frame's. Runs on the synthesis thread.
#include <cstdio>
#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "APPL/EXCEPT/Except.h"
#include "ppx/PpxContext.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace {

// Turns the stream of incoming items into sentences of cells and sends the scanned result on.
// Under ppx_exec, ppx_go gives each item to ppx_handle_item, which ends the sentence on closing
// items and leaves the others to ppx_read. There words become cells, while control items go into
// ctx->held with a marker cell in their place. Ending a sentence hands over ppx_flush, which walks
// the input cells again and sends the matching output cells with the held items in between. The
// counts in ctx tie these steps together, so ppx_flush resets them for the next sentence.
constexpr const char* kWhereRead = "GLOBAL/LIB_UCS/SYC_PPX/ppx_read";
constexpr const char* kWhereExec = "GLOBAL/LIB_UCS/SYC_PPX/ppx_exec";
constexpr int kEmotionParam = 22;

// Names no hooks, so the hook tests below fall through to the frame's own routines.
const PpxLoop kFrameLoop{kWhereRead, 2080, kWhereExec};

const PpxLoop& loop_of(const PpxContext* ctx) {
    return ctx->build->loop ? *ctx->build->loop : kFrameLoop;
}

const char* where_of(const PpxLoop& l) {
    return l.where ? l.where : kWhereRead;
}

PpxCellSender sender_of(const PpxLoop& l) {
    return l.send ? l.send : send_hlp;
}

void read_word(SykTask* task, PpxContext* ctx, SycItem& item) {
    const PpxLoop& l = loop_of(ctx);
    char word[PPX_WORD_READ_MAX + 1];
    if (ppx_read_word_text(task, item, where_of(l), l.exitCode, word) < 0) return;
    ppx_file_word(task, ctx, word);
    SycRelease(task, &item);
}

// An exception with both forms is held as [SYC_EXCEPT][its written form as
// a word][SYC_NOP]; one without a phone text files its rule form, if any.
void read_exception(SykTask* task, PpxContext* ctx, SycItem& item) {
    const PpxLoop& l = loop_of(ctx);
    ctx->exceptWord = 0;
    if (!ppx_keep_exception(task, item, where_of(l), l.exitCode)) return;
    const char* phone = ExceptPhone(item);
    char* ortho = const_cast<char*>(ExceptOrtho(item));
    const char* reglo = ExceptReglo(item);
    if (phone && phone[0] && ortho && ortho[0]) {
        // The written form is copied before the loop below converts the item's own text in place,
        // so the word is filed unconverted.
        char written[EXCEPT_ORTHO_SIZE];
        std::snprintf(written, sizeof written, "%s", ortho);
        if (const uint8_t* table = ctx->build->outputTable)
            for (char* p = ortho; *p; ++p)
                *p = static_cast<char>(table[static_cast<uint8_t>(*p)]);
        // The two markers bracket the word: on flush the exception sets ctx->suppress, the word's
        // output cells are then held back, and the NOP clears the flag again.
        ppx_hold(ctx, item, SYC_EXCEPT);
        ppx_file_word(task, ctx, written);
        SycItem nop;
        nop.kind = SYC_NOP;
        ppx_hold(ctx, nop, SYC_EXCEPT);
        // Keeps ppx_read from taking these cells for lone markers and clearing them at once.
        ctx->wordsPending = 1;
        return;
    }
    if (reglo && reglo[0]) ppx_file_word(task, ctx, reglo);
    SycRelease(task, &item);
}

void pass_marker(SykTask* task, PpxContext* ctx, cell* c, PpxHeldAt at) {
    const PpxLoop& l = loop_of(ctx);
    const int h = cell_iget(kPpxUnknownKey, c);
    // The marker cell stores an index into ctx->held; one outside the array is ignored.
    if (h < 0 || h >= PPX_HELD_CAPACITY) return;
    SycItem& it = ctx->held[h];
    if (l.held)
        l.held(task, ctx, c, it, at);
    else
        ppx_pass_held(task, ctx, it, at, true);
}

int send_run(SykTask* task, PpxContext* ctx, int first, int n) {
    const PpxLoop& l = loop_of(ctx);
    if (l.sendRun) return l.sendRun(task, ctx, first, n);
    return ppx_send_run(task, ctx, first, n, sender_of(l));
}

// What a sentence end does with the build's loop.
void end_sentence(SykTask* task, PpxContext* ctx) {
    const PpxLoop& l = loop_of(ctx);
    // ppx_flush goes along as the sending step, together with the build's two switches for closing
    // a sentence.
    ppx_end_sentence_as(task, ctx, PpxSentenceEnd{ppx_flush, l.closeWithStop, l.scanEmpty});
}

} // namespace

void ppx_file_word(SykTask* task, PpxContext* ctx, const char* text) {
    // A language's hook takes over completely, including the cell count and ctx->wordsPending.
    if (const auto file = loop_of(ctx).fileWord) {
        file(task, ctx, text);
        return;
    }
    // Empty text or a full cell array files nothing and leaves wordsPending as it was.
    if (!text[0] || ctx->cellCount >= ctx->build->cellCount) return;
    cell_pset(ctx->build->keys.word, text, ctx->cells[ctx->cellCount]);
    ctx->cellCount++;
    ctx->wordsPending = 1;
}

void ppx_pass_held(SykTask* task, PpxContext* ctx, SycItem& it, PpxHeldAt at, bool separator) {
    // This is the closing half of an exception: it ends the suppression and is dropped without
    // being sent or followed by a separator.
    if (at == PpxHeldAt::Flush && it.kind == SYC_NOP) {
        ctx->suppress = 0;
        ppx_drop_held(task, it);
        return;
    }
    if (at == PpxHeldAt::Flush && it.kind == SYC_EXCEPT) {
        // Only exceptions with a phone text and a written form are held; the
        // written form may have lost its first byte to the output table since,
        // so it is not tested again here.
        SycPut(task, &it);
        ctx->suppress = 1;
        ppx_drop_held(task, it);
    } else {
        SycPut(task, &it);
        // Emptying the slot leaves no reference to the item just sent.
        it = SycItem{};
    }
    if (separator) send_hlp_sepr(task, ctx);
}

void ppx_read_control(SykTask* task, PpxContext* ctx, SycItem& item) {
    switch (item.kind) {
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
        // The tag is already in the local buffer, so the item can be released before the word is
        // filed.
        SycRelease(task, &item);
        ppx_file_word(task, ctx, tag);
        break;
    }
    case SYC_PARAM:
        // The upper 16 bits carry the parameter number and the lower 16 its value: 0x00160003 is
        // parameter 22 with value 3 and files \emotion{3}.
        if ((item.value >> 16) == kEmotionParam) {
            const unsigned v = item.value & 0xFFFF;
            char word[24];
            if (v <= 9)
                std::snprintf(word, sizeof word, loop_of(ctx).emotionBlank ? "\\emotion{%u} "
                                                                           : "\\emotion{%u}",
                              v);
            else
                std::snprintf(word, sizeof word, "\\emotion{");
            ppx_file_word(task, ctx, word);
        }
        // The parameter item itself is held as well, behind the word just filed for it.
        [[fallthrough]];
    default:
        // A length without data means the payload has not been fetched; a held item outlives this
        // read, so the payload is kept first.
        if (item.length != 0 && item.data == nullptr) SycKeep(task, &item);
        // A hold refused (held items or cells full) frees what was kept.
        if (!ppx_hold(ctx, item, item.kind)) ppx_drop_held(task, item);
        break;
    }
}

void ppx_read(SykTask* task, PpxContext* ctx, SycItem& item) {
    const PpxLoop& l = loop_of(ctx);
    switch (item.kind) {
    case SYC_TXT:
    case SYC_PTM_WORD:
        (l.readWord ? l.readWord : read_word)(task, ctx, item);
        break;
    case SYC_EXCEPT:
        (l.readException ? l.readException : read_exception)(task, ctx, item);
        break;
    default:
        ppx_read_control(task, ctx, item);
        break;
    }
    if (!ctx->wordsPending) {
        // Between sentences every cell is a marker: its item goes on at once.
        for (int i = 0; i < ctx->cellCount; ++i) {
            cell* c = ctx->cells[i];
            if (ppx_is_marker(c)) pass_marker(task, ctx, c, PpxHeldAt::Between);
            cell_clear(c);
        }
        // Both counts restart together, because the markers index into ctx->held.
        ctx->cellCount = 0;
        ctx->heldCount = 0;
    }
    // The afterRead hook replaces the fullness check; without it, a full sentence is ended here
    // before its closing item arrives.
    if (l.afterRead)
        l.afterRead(task, ctx);
    else if (ppx_note_full(ctx))
        end_sentence(task, ctx);
}

// Input cells occupy 0 to inputCells - 1 and output cells follow; k is the next unsent output cell
// and r the next run. With the input word, marker, word and runs {2, 1}, k starts at 3: the first
// word sends cells 3 and 4, the marker passes its held item on, and the second word sends cell 5.
void ppx_flush(SykTask* task, PpxContext* ctx) {
    const PpxLoop& l = loop_of(ctx);
    if (l.beforeFlush) l.beforeFlush(task, ctx);
    int k = ctx->inputCells;
    int r = 0;
    for (int i = 0; i < ctx->inputCells; ++i) {
        cell* c = ctx->cells[i];
        if (ppx_is_marker(c)) {
            pass_marker(task, ctx, c, PpxHeldAt::Flush);
            cell_clear(c);
            continue;
        }
        // A marker uses up no run. A zero entry ends the list, after which the remaining words
        // send nothing.
        if (r < ctx->runCount && ctx->runs[r] != 0) k = send_run(task, ctx, k, ctx->runs[r++]);
    }
    switch (l.rest) {
    case PpxRest::Plain:
        for (; k < ctx->cellCount; ++k) {
            cell* oc = ctx->cells[k];
            if (ctx->build->capitalHook) send_pre_words(task, ctx, oc);
            sender_of(l)(task, ctx, oc);
            cell_clear(oc);
        }
        break;
    case PpxRest::Marked:
        send_run(task, ctx, k, ctx->cellCount - k);
        break;
    case PpxRest::RunsOnly:
        // Runs the scanner listed past the input go out; cells in no run do not.
        while (r < ctx->runCount && ctx->runs[r] != 0 && k < ctx->cellCount)
            k = send_run(task, ctx, k, ctx->runs[r++]);
        // These cells are cleared unsent so that the next sentence finds them empty.
        for (; k < ctx->cellCount; ++k)
            cell_clear(ctx->cells[k]);
        break;
    }
    ctx->cellCount = 0;
    ctx->inputCells = 0;
    ctx->runCount = 0;
    ctx->runs[0] = 0;
    ctx->heldCount = 0;
    // With this at zero, ppx_read passes control items on at once until the next word is filed.
    ctx->wordsPending = 0;
    if (l.afterFlush) l.afterFlush(task, ctx);
}

void ppx_end_sentence(SykTask* task, PpxContext* ctx) {
    end_sentence(task, ctx);
}

void ppx_handle_item(SykTask* task, PpxContext* ctx, SycItem& item) {
    const PpxLoop& l = loop_of(ctx);
    if (l.control && l.control(task, ctx, item)) return;
    switch (item.kind) {
    case SYC_NULL:
        SykNullSeen(task);
        return;
    case SYC_VOX:
        // The sentence ends first, so the words already read are finished under the old voice.
        end_sentence(task, ctx);
        ppx_set_voice(ctx, static_cast<int>(item.value));
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_SGM:
        ctx->sentenceStart = 1;
        // The upper 16 bits decide: 0x00300000 gives 48 and closes the sentence, while 0x002F0000
        // gives 47 and goes on to be read like other items.
        if ((item.value >> 16) >= 48) {
            end_sentence(task, ctx);
            if (l.markClearsState) ctx->sentenceState = 0;
            ppx_pass_on(task, item);
            SykSegmentEnd(task);
            return;
        }
        break;
    case SYC_FLUSH:
    case SYC_NIP:
        end_sentence(task, ctx);
        ppx_pass_on(task, item);
        SykSegmentEnd(task);
        return;
    case SYC_FIN:
        // Pending words are flushed before the task is told to exit with the item's value; the
        // item itself is not passed on here.
        end_sentence(task, ctx);
        SykExit(task, static_cast<int>(item.value));
        return;
    default:
        break;
    }
    if (ctx->currentOurs)
        ppx_read(task, ctx, item);
    else
        ppx_pass_on(task, item);
}

// The loop returns only on SYK_GO_LEAVE. Even after an unknown result it asks for the exit and
// goes round again, so the status still comes from SykStatus.
int ppx_go(SykTask* task, const char* where, PpxItemHook handle) {
    PpxContext* ctx = static_cast<PpxContext*>(task->privateData);
    for (;;) {
        switch (SykGo(task)) {
        case SYK_GO_READ: {
            SycItem item = SycGet(task);
            handle(task, ctx, item);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(task);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(task);
        default:
            SycMessageWhere(task, where, 132);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int ppx_exec(SykTask* task) {
    const PpxContext* ctx = static_cast<PpxContext*>(task->privateData);
    const char* where = ctx && ctx->build->loop && ctx->build->loop->whereExec
                            ? ctx->build->loop->whereExec
                            : kWhereExec;
    return ppx_go(task, where, ppx_handle_item);
}

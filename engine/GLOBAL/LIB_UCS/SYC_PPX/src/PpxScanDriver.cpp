// The scan driver and the filing functions of the main scanners: runs the
// language's main scanner over the scan buffer and files its output cells
// after the input cells, in runs that stay aligned with the input word
// positions (one run per position). The new-run flag in the context tells
// the next filed cell to start a run. Filing stops at the build's cell
// limit (748; Brazilian 1,022), and a scanner result above it cuts the
// sentence as too complex; each refusal is noted in cellsFull, by which the
// frame cuts the sentence into parts that fit.
// Called from the frame (ppx_scan) and from scanner rule actions.
#include <cstdio>
#include <cstring>
#include <istream>

#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"
#include "ucstext/TextNormalize.h"

using namespace tarch;

namespace {

// Runs a language's scanner and records its results as output cells, with a parallel list of run
// lengths. Scanner rule actions call the put functions, which take cells through next_cell and
// count them into ctx->runs, either opening a run or extending the last one as ctx->newRun says.
// The list must stay ended by a zero, because ppx_flush reads it to match output cells to input
// words. put_hlp_words_cut does the larger job of splitting a text into tokens and spreading them
// over several input positions. PpxUnitLine gathers such a text together with its word count.
bool frame_category(const char* s) {
    // Addresses are compared, not letters, so a buffer that merely spells a category is still
    // copied.
    return s == kPpxPunctCat || s == kPpxGarbageCat || s == kPpxTitleCat || s == kPpxTooComplexCat;
}

// The frame's categories are borrowed; anything else is copied.
void set_comment(const char* key, const char* value, cell* c) {
    if (frame_category(value))
        cell_pset_nocopy(key, value, c);
    else
        cell_pset(key, value, c);
}

// Parked cells are taken off the limit: with 748 cells and 10 parked, the last index handed out is
// 737. A null result means that nothing may be filed and that cellsFull is set.
cell* next_cell(PpxContext* ctx) {
    if (ctx->cellCount >= ctx->build->cellCount - ctx->parkedCells) {
        ctx->cellsFull = 1;
        return nullptr;
    }
    return ctx->cells[ctx->cellCount++];
}

void copy_trimmed(char* out, size_t size, const char* text) {
    ucstext::CopyTrimRight(out, size, text);
    size_t n = std::strlen(out);
    while (n > 0 && out[n - 1] == ' ')
        out[--n] = 0;
}

// One cell of a single key and comment, run accounting by the new-run flag.
void file_single(PpxContext* ctx, const char* key, const char* value, const char* commentKey,
                 const char* comment) {
    // The end mark is written before the refusals below, so the run list is well formed even when
    // no cell is filed.
    ctx->runs[ctx->runCount] = 0;
    if (ppx_cells_full(ctx)) return;
    cell* c = next_cell(ctx);
    if (!c) return;
    if (value) cell_pset(key, value, c);
    if (comment) set_comment(commentKey, comment, c);
    // The run is counted only after a cell was obtained, which keeps run lengths and filed cells
    // in step.
    if (ctx->newRun)
        ppx_start_run(ctx, 1);
    else
        ppx_add_to_run(ctx, 1);
}

} // namespace

// Writes the zero behind the new run each time, so the array needs one slot more than
// PPX_MAX_CELLS. Runs beyond that maximum are ignored.
void ppx_start_run(PpxContext* ctx, int n) {
    if (ctx->runCount >= PPX_MAX_CELLS) return;
    ctx->runs[ctx->runCount++] = n;
    ctx->runs[ctx->runCount] = 0;
}

void ppx_add_to_run(PpxContext* ctx, int n) {
    // With no run to extend, the cells open the first one.
    if (ctx->runCount == 0) {
        ppx_start_run(ctx, n);
        return;
    }
    ctx->runs[ctx->runCount - 1] += n;
    ctx->runs[ctx->runCount] = 0;
}

void ppx_scanner_fatal(const char* message) {
    SycMessage(SYC_ATTENTION, "%s\n", message);
    // The throw leaves the scanner at once, so this function does not return to the rule action.
    throw PpxScanAbort{};
}

void ppx_scan(PpxContext* ctx) {
    ctx->scannerWord = 0;
    // The first cell filed has to open the run of the first input position.
    ctx->newRun = 1;
    ctx->scannerWords[0] = ctx->scannerWords[1] = ctx->scannerWords[2] = 0;
    PpxMemoryBuffer buffer(ctx->scan, static_cast<size_t>(ctx->scanLength) + 2);
    std::istream in(&buffer);
    const int n = ctx->build->mainScan ? ctx->build->mainScan(ctx, in) : 0;
    // A result of zero, or a build without a main scanner, leaves an empty scan text behind.
    if (n == 0) {
        ctx->scan[0] = ctx->scan[1] = 0;
        ctx->scanLength = 0;
    }
}

// While the frame may still cut the sentence (ppx_end_sentence_as), a full
// output is only noted: the scan is tried again on fewer words.
void ppx_check_complexity(const char* token, PpxContext* ctx, int n) {
    if (n <= ppx_cell_limit(ctx)) return;
    ctx->cellsFull = 1;
    if (ctx->mayCut) return;
    SycMessage(SYC_ATTENTION, "%s (%d): warning - input too complex\n", "GLOBAL/LIB_UCS/yyppxdef",
               29);
    cell* c = next_cell(ctx);
    if (!c) return;
    cell_pset(ctx->build->keys.word, token, c);
    set_comment(ctx->build->keys.comment, kPpxTooComplexCat, c);
}

int put_hlp_punct(const char* punct, const char* comment, PpxContext* ctx) {
    file_single(ctx, ctx->build->keys.punct, punct, ctx->build->keys.comment, comment);
    // Whatever is filed next joins this run, unless a caller sets the flag again.
    ctx->newRun = 0;
    return 1;
}

int put_hlp_eos(const char* punct, const char* eos, PpxContext* ctx) {
    const PpxKeys& k = ctx->build->keys;
    ctx->runs[ctx->runCount] = 0;
    if (!ppx_cells_full(ctx)) {
        if (cell* c = next_cell(ctx)) {
            if (punct) cell_pset(k.punct, punct, c);
            if (eos) cell_pset(k.eos, eos, c);
            if (ctx->newRun)
                ppx_start_run(ctx, 1);
            else
                ppx_add_to_run(ctx, 1);
        }
    }
    // The end of a sentence forgets the last text and title, so they do not carry over to the next
    // one.
    ctx->lastText[0] = 0;
    ctx->titleFlag = 0;
    ctx->newRun = 0;
    return 1;
}

int put_hlp_title(const char* word, PpxContext* ctx) {
    const PpxKeys& k = ctx->build->keys;
    file_single(ctx, k.word, word, k.comment, kPpxTitleCat);
    // Unlike put_hlp_punct, this leaves newRun as it was and remembers the title in lastText.
    copy_trimmed(ctx->lastText, sizeof ctx->lastText, word);
    ctx->titleFlag = 1;
    return 1;
}

int put_hlp_words(const char* category, PpxContext* ctx, char* token, char* text, int w, int n) {
    return put_hlp_words_cut(category, ctx, token, text, w, n, PPX_TOKEN_MAX + 1);
}

// Here w is the number of tokens in the text and n is one less than the input positions it covers.
// The first n words get a run each and the rest share one more: starting with newRun set, five
// plain words and n = 2 give runs {1, 1, 3}. Too few words are made up with filler: w = 2 and n =
// 3 give two word runs and two filler runs, again n + 1 in total. The text is used up on the way.
int put_hlp_words_cut(const char* category, PpxContext* ctx, char* token, char* text, int w, int n,
                      size_t tokenSize) {
    if (tokenSize < 2 || tokenSize > PPX_TOKEN_MAX + 1) tokenSize = PPX_TOKEN_MAX + 1;
    const PpxKeys& k = ctx->build->keys;
    int filler = 0;
    if (w <= n) {
        filler = n - w + 1;
        n = w - 1;
    }
    // Must come before the token loop, which eats the text from the front.
    copy_trimmed(ctx->lastText, sizeof ctx->lastText, text);
    ctx->runs[ctx->runCount] = 0;

    enum Kind { kNone, kOther, kWord, kOpen };
    int phaseOneCells = 0, phaseOneWords = 0;
    cell* open = nullptr; // a cell left open by "[...]" or "{...}"
    auto more = [&]() {
        size_t i = 0;
        while (text[i] && ucstext::IsSeparator(static_cast<unsigned char>(text[i])))
            ++i;
        return text[i] != 0;
    };
    for (int phase = 1; phase <= 2; ++phase) {
        if (phase == 2 && !more()) break;
        // The first phase counts words, not cells, so punctuation between words does not use up a
        // position.
        while (phase == 1 ? (phaseOneWords < n && more()) : more()) {
            const int used = ucstext::GetToken(token, tokenSize, text);
            std::memmove(text, text + used, std::strlen(text + used) + 1);
            const char first = token[0];
            // A tag holds only at the depth where it was opened. From depth 0, "(x" sets tag x at
            // depth 1; a plain "(" then goes to depth 2, where words get no tag, and its ")" is an
            // ordinary bracket. The next ")" closes the tag.
            const bool tagActive = ctx->bracketTag[0] && ctx->bracketTagDepth == ctx->bracketDepth;
            const bool opensTag = first == '(' && token[1];
            const bool closesTag = first == ')' && tagActive;
            cell* c = nullptr;
            if (!opensTag && !closesTag) {
                // The token after "[...]" or "{...}" fills the same cell, so the attribute and its
                // word travel together.
                if (open) {
                    c = open;
                    open = nullptr;
                } else {
                    if (ppx_cells_full(ctx)) return 1;
                    c = next_cell(ctx);
                    if (!c) return 1;
                }
            }
            Kind kind = kOther;
            switch (first) {
            case '#':
                if (token[1]) cell_pset(k.pause, token + 1, c);
                set_comment(k.comment, kPpxPunctCat, c);
                break;
            case '(':
                ctx->bracketDepth++;
                if (opensTag) {
                    std::snprintf(ctx->bracketTag, sizeof ctx->bracketTag, "%s", token + 1);
                    ctx->bracketTagDepth = ctx->bracketDepth;
                    // A tag token takes no cell, so it is taken off w to keep the remainder
                    // computed after phase 2 right.
                    w--;
                    kind = kNone;
                } else {
                    cell_pset(k.bracket, "(", c);
                }
                break;
            case ')':
                if (closesTag) {
                    ctx->bracketTag[0] = 0;
                    ctx->bracketDepth--;
                    w--;
                    kind = kNone;
                } else {
                    ctx->bracketDepth--;
                    cell_pset(k.bracket, ")", c);
                }
                break;
            case ',':
            case '-':
            case ':':
            case ';':
                cell_pset(k.punct, token, c);
                set_comment(k.comment, kPpxPunctCat, c);
                break;
            case '[':
            case '{': {
                char inner[PPX_TOKEN_MAX + 1];
                std::snprintf(inner, sizeof inner, "%s", token + 1);
                size_t len = std::strlen(inner);
                if (len > 0 && inner[len - 1] == (first == '[' ? ']' : '}')) inner[len - 1] = 0;
                cell_pset(first == '[' ? k.xsc : k.tag, inner, c);
                open = c;
                kind = kOpen;
                break;
            }
            default:
                if (tagActive) cell_pset(k.tag, ctx->bracketTag, c);
                cell_pset(k.word, token, c);
                set_comment(k.comment, category, c);
                kind = kWord;
                break;
            }
            // Phase 2 cells are counted in one go below, and an open cell is counted when its
            // following token fills it.
            if (phase != 1 || kind == kNone || kind == kOpen) continue;
            if (kind == kOther) {
                // Leading punctuation opens the first run and the first word then joins it: "-"
                // followed by a word gives one run of 2.
                if (ctx->runCount == 0) ctx->newRun = 0;
                ppx_add_to_run(ctx, 1);
            } else if (phaseOneWords == 0 && !ctx->newRun) {
                ppx_add_to_run(ctx, 1);
                // Set again so that the words left for phase 2 open a run of their own.
                ctx->newRun = 1;
            } else {
                ppx_start_run(ctx, 1);
            }
            if (kind == kWord) phaseOneWords++;
            phaseOneCells++;
        }
        if (phase == 2) {
            const int rest = w - phaseOneCells;
            if (rest > 0) {
                if (ctx->newRun)
                    ppx_start_run(ctx, rest);
                else
                    ppx_add_to_run(ctx, rest);
            }
        }
    }
    for (int i = 0; i < filler; ++i) {
        // Each filler needs its own run, and put_hlp_punct clears the flag every time.
        // ppx_send_cell does not send cells of the garbage category, so fillers only hold the
        // position.
        ctx->newRun = 1;
        put_hlp_punct("", kPpxGarbageCat, ctx);
    }
    ctx->newRun = 0;
    return w;
}

void PpxUnitLine::append(const char* text) {
    const size_t have = std::strlen(line);
    size_t n = std::strlen(text);
    // Text beyond kMax is cut, which leaves room for the closing NUL.
    if (have + n > kMax) n = kMax - have;
    std::memcpy(line + have, text, n);
    line[have + n] = 0;
}

void PpxUnitLine::add_unit_word(const char* singularForm, const char* pluralForm) {
    append(singular ? singularForm : pluralForm);
    append(" ");
    // Each form counts as one word, whichever of the two was chosen.
    wordCount += 1;
}

void PpxUnitLine::add_unit_word_pair(const char* singularForm, const char* pluralForm,
                                     const char* name) {
    append(singular ? singularForm : pluralForm);
    append(" ");
    append(name);
    append(" ");
    wordCount += 2;
}

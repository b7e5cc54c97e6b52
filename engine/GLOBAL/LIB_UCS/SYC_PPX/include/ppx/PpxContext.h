// The pre-processing task frame shared by every language module: the build
// settings in which the languages differ (PpxBuild), the task record
// (PpxContext), the layout of the HLP item, and the frame's task hooks.
//
// A language module defines its build by copying one of the settings rows
// below and naming its main scanner, then fills its module-table row with
// a global init returning 1 (a null hook), an init hook that calls ppx_open
// with its build, ppx_exec, ppx_close, an empty global close and ppx_intr.
//
// Per sentence (the only state machine here):
//   collecting ---first word---> collecting with words pending
//   collecting with words pending ---sentence end---> scan + flush ---> collecting
// where a sentence ends at a voice change (ppx_exec), a mark of 48 or more,
// SYC_FLUSH, SYC_NIP, SYC_FIN, or a full buffer (ppx_read: more than the
// build's held limit less 2 held items, or three times the cell count
// reaching the build's cell count). Control items arriving while no word is
// pending pass at once. Scan + flush goes in parts (ppx_end_sentence_as):
// a sentence whose words pass the scan buffer or whose output passes the
// cells is cut into sentences that fit, each ended by a sentence mark; no
// word is dropped. A full sentence keeps collecting what follows its cut.
// Interrupts (ppx_intr -> ppx_reset) drop the sentence without freeing cells.
//
// The record's arrays are sized to the largest build (the capacities
// below); every limit is checked against the build's own figures in its
// PpxBuild row, which ppx_open refuses when they exceed the capacities.
//
// Everything runs on the synthesis thread inside the channel's nested exec
// calls. Keys are compared by address (LIBTARCH): every writer of a cell
// must use the build's key pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>

#include "libtarch.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

struct PpxContext;
struct PpxLoop;

// Runs the language's main scanner over `in` with the context; returns the
// scanner's result (see ppx_run_main_scanner in PpxScanner.h).
using PpxMainScan = int (*)(PpxContext* ctx, std::istream& in);

// The build's HLP keys, in ascending address order (cells yield their keys
// by address, and the HLP string area follows that order).
struct PpxKeys {
    const char* word;
    const char* punct;
    const char* eos;
    const char* tag;
    const char* xsc;
    const char* bracket;
    const char* comment;
    const char* text;
    const char* pause;
};

struct PpxBuild {
    const char* taskName; // "gppg" ...
    int32_t language;     // language id of the voices the task serves
    int32_t hlpKind;      // SYC_GER_HLP ...
    PpxKeys keys;
    int32_t wordLimit;          // MAXCHAR_WORD_LANGUE
    int32_t phraseLimit;        // MAXCHAR_PHRASE_LANGUE
    int32_t pendingLimit;       // pending text of text cells, NUL included
    const uint8_t* outputTable; // 256 bytes, or null for no conversion
    int32_t isoCodePage;        // option a i[so], also the default
    int32_t dosCodePage;        // option a d[os]
    int32_t cellCount;          // 750, Brazilian 1,024
    bool capitalHook;           // German: send_pre_words and the case tests
    PpxMainScan mainScan;       // set by the language module
    // Per-sentence limits (the standard figures unless a row says otherwise).
    int32_t heldLimit = 100; // held items, at most PPX_HELD_CAPACITY
    int32_t scanSize = 2048; // scan buffer bytes, at most PPX_SCAN_CAPACITY
    int32_t cellLimit = 748; // filing stops here, below cellCount
    // Where the language's item loop differs from the frame's (null: none).
    const PpxLoop* loop = nullptr;
};

// Settings rows; a language module copies one and sets mainScan.
extern const PpxBuild kPpxGerman;    // gppg
extern const PpxBuild kPpxFrench;    // fppf
extern const PpxBuild kPpxSpanish;   // spps
extern const PpxBuild kPpxRussian;   // rppr
extern const PpxBuild kPpxBrazilian; // bppb
extern const PpxBuild kPpxEnglish;   // etkz
extern const PpxBuild kPpxItalian;   // ippi
extern const PpxBuild kPpxPolish;    // pppp

// Output tables (256 bytes; 0 for characters the target lacks).
extern const uint8_t kPpx1252To437[256];
extern const uint8_t kPpx1251To866[256];

// Marker-cell keys and the frame's categories (borrowed by the cells).
extern const char kPpxUnknownKey[];    // "unknown": index in the held items
extern const char kPpxTypeKey[];       // "type": kind of the held item
extern const char kPpxPunctCat[];      // "_PUNCT_"
extern const char kPpxGarbageCat[];    // "_GARBAGE_"
extern const char kPpxTitleCat[];      // "_TITLE_"
extern const char kPpxTooComplexCat[]; // "_TOO_COMPLEX_"

// Capacities of the record: the largest figures of any build.
constexpr int PPX_MAX_VOICES = 36;
constexpr int PPX_MAX_CELLS = 1024;
constexpr int PPX_HELD_CAPACITY = 256;
constexpr int PPX_SCAN_CAPACITY = 4096;
// The standard build's figures (every row but the Brazilian); code that
// runs for a given build checks the row's own: ppx_cell_limit() and
// build->heldLimit, build->scanSize.
constexpr int PPX_CELL_LIMIT = 748;
constexpr int PPX_SCAN_SIZE = 2048;
constexpr int PPX_HELD_MAX = 100;
constexpr int PPX_WORD_READ_MAX = 256;
constexpr int PPX_PENDING_SIZE = 2000;
constexpr int PPX_LAST_TEXT_SIZE = 1020;
constexpr int PPX_TOKEN_MAX = 256;

// HlpItem: seven signed 32-bit little-endian offsets into the string area,
// then the area (first byte NUL, so offset 0 is the empty text).
constexpr int HLP_OFF_WORD = 0;
constexpr int HLP_OFF_PUNCT = 4;
constexpr int HLP_OFF_EOS = 8;
constexpr int HLP_OFF_TAG = 12;
constexpr int HLP_OFF_XSC = 16;
constexpr int HLP_OFF_BRACKET = 20;
constexpr int HLP_OFF_COMMENT = 24;
constexpr int HLP_HEADER_SIZE = 28;
constexpr int HLP_AREA_MAX = 768;
constexpr int HLP_ITEM_MAX = HLP_HEADER_SIZE + HLP_AREA_MAX;
static_assert(HLP_ITEM_MAX == 796);

// State owned by the language's main scanner; the frame only initialises it.
struct PpxScannerState {
    int32_t words[5];
    int32_t modeU, modeS, modeC, modeT, modeD, modeA; // reading-mode flags
    int32_t readingState;
    int32_t oneWord;  // 1 at open and reset
    int32_t zeroWord; // 0 at open and reset
    int32_t twos[9];  // 2 at open and reset
    uint8_t flagBytes[2];
    int32_t emotion;
    int32_t tail[2];
};

// The task's private data (zeroed by SycOpen).
struct PpxContext {
    const PpxBuild* build;
    int32_t currentVoice;
    int32_t voiceOurs[PPX_MAX_VOICES];
    int32_t voiceCountry[PPX_MAX_VOICES];
    int32_t voiceCodePage[PPX_MAX_VOICES];
    int32_t currentOurs, currentCountry, currentCodePage;
    int32_t optionD;
    int32_t inputCodePage;
    char scan[PPX_SCAN_CAPACITY]; // words joined by blanks, two NUL bytes
    int32_t scanLength;
    SycItem held[PPX_HELD_CAPACITY];
    int32_t heldCount;
    tarch::cell* cells[PPX_MAX_CELLS];
    int32_t cellCount;
    int32_t sentenceState; // cleared at open, marks of 48 or more, reset
    int32_t wordsPending;
    int32_t inputCells;
    int32_t runs[PPX_MAX_CELLS + 1];
    int32_t runCount;
    PpxScannerState scanner;
    char pending[PPX_PENDING_SIZE + 1];
    char scratch[PPX_SCAN_CAPACITY]; // the value being packed
    int32_t exceptWord, resetWord;
    int32_t sentenceStart;
    int32_t openWord;
    int32_t markCounter;
    int32_t scannerWord;     // scanner flags: state word,
    int32_t newRun;          //   new-run flag,
    int32_t scannerWords[3]; //   three words
    int32_t suppress;
    char lastText[PPX_LAST_TEXT_SIZE];
    int32_t scannerSpare[2];
    int32_t titleFlag;
    int32_t singular;
    int32_t bracketDepth; // put_hlp_words' bracket tag
    int32_t bracketTagDepth;
    char bracketTag[PPX_TOKEN_MAX + 1];
    // Sentence cutting (ppx_end_sentence_as): the input cells parked at the
    // top of the cell array while a first part of the sentence is scanned,
    // set when a filing was refused for want of cells, and set while a
    // scan may still be retried on fewer words.
    int32_t parkedCells;
    int32_t cellsFull;
    int32_t mayCut;
    int32_t fullEnd; // the sentence ends because it is full (ppx_note_full)
};

// The build's cell limit: a main scanner stops filing there and returns
// more than it to have the sentence cut as too complex. Cells parked at the
// top while the first part of a cut sentence is scanned lower it.
inline int ppx_cell_limit(const PpxContext* ctx) {
    const PpxBuild& b = *ctx->build;
    const int below = b.cellCount - ctx->parkedCells - (b.cellCount - b.cellLimit);
    return below < b.cellLimit ? below : b.cellLimit;
}
// True, and the refusal noted for the sentence cutter, when a main scanner
// may file no more cells.
inline bool ppx_cells_full(PpxContext* ctx) {
    if (ctx->cellCount < ppx_cell_limit(ctx)) return false;
    ctx->cellsFull = 1;
    return true;
}

// Task hooks.
int ppx_open(SykTask* task, const PpxBuild* build, const uint8_t* voiceFlags, int argc,
             char** argv);
int ppx_exec(SykTask* task);
int ppx_close(SykTask* task);
int ppx_intr(SykTask* task, int kind, void* arg);

// The go loop of a pre-processing task: every item read goes to `handle`;
// returns the task's status when the channel leaves. `where` is the task's
// message location for an unknown go value. ppx_exec is
// ppx_go(task, <the loop's location>, ppx_handle_item).
using PpxItemHook = void (*)(SykTask* task, PpxContext* ctx, SycItem& item);
int ppx_go(SykTask* task, const char* where, PpxItemHook handle);
using PpxStep = void (*)(SykTask* task, PpxContext* ctx);
using PpxCellSender = void (*)(SykTask* task, PpxContext* ctx, tarch::cell* c);

// The one item loop of every language's pre-processing (ppx_handle_item,
// ppx_read, ppx_flush) and the hooks by which a language's loop differs
// from the frame's, named by its build row (PpxBuild::loop). A null hook,
// or a build without a loop, is the frame's step.
enum class PpxHeldAt { Between, Flush }; // passed on between sentences, or by the flush
enum class PpxRest { Plain, Marked, RunsOnly }; // the output cells after the last input
struct PpxLoop {
    const char* where = nullptr; // location of a failed read or keep (null: the frame's)
    int exitCode = 2080;         // the task's exit code then
    const char* whereExec = nullptr;
    PpxCellSender send = nullptr; // an output cell's HLP item (null: send_hlp)
    // The sentence end (PpxSentenceEnd's figures).
    bool closeWithStop = false;
    bool scanEmpty = true;
    // The emotion parameter's in-text tag ends in a blank.
    bool emotionBlank = true;
    // A mark of 48 or more clears the sentence state.
    bool markClearsState = true;
    // Files a word of the input (null: into the next cell).
    void (*fileWord)(SykTask* task, PpxContext* ctx, const char* text) = nullptr;
    PpxItemHook readWord = nullptr;      // a word item (SYC_TXT, SYC_PTM_WORD)
    PpxItemHook readException = nullptr; // a user exception
    // A held item on its way out; `marker` is its cell. Null: the frame's
    // (ppx_pass_held).
    void (*held)(SykTask* task, PpxContext* ctx, tarch::cell* marker, SycItem& it,
                 PpxHeldAt at) = nullptr;
    // Sends one run of output cells from `first`; returns the index after
    // the last sent (null: ppx_send_run through `send`).
    int (*sendRun)(SykTask* task, PpxContext* ctx, int first, int n) = nullptr;
    PpxRest rest = PpxRest::Plain;
    PpxStep beforeFlush = nullptr;
    PpxStep afterFlush = nullptr;
    // After an item is read (null: the sentence ends when ppx_note_full).
    PpxStep afterRead = nullptr;
    // A sentence-ending control item seen first by the language: true when
    // it took the item (a voice change, a mark, SYC_FLUSH, SYC_NIP).
    bool (*control)(SykTask* task, PpxContext* ctx, SycItem& item) = nullptr;
};

// The frame's steps (exposed for the language modules and the tests).
void ppx_handle_item(SykTask* task, PpxContext* ctx, SycItem& item); // one item of the go loop
void ppx_read(SykTask* task, PpxContext* ctx, SycItem& item);
// ppx_read for every item but words and user exceptions: code-page and
// separator items, reading-mode switches and the emotion parameter as
// in-text tags, and the other control items held in the sentence.
void ppx_read_control(SykTask* task, PpxContext* ctx, SycItem& item);
// Files a word of the input through the build's loop.
void ppx_file_word(SykTask* task, PpxContext* ctx, const char* text);
// The frame's held item on its way out: between sentences it passes on;
// in the flush SYC_NOP clears the suppression, an exception passes on and
// sets it; every item but a SYC_NOP in the flush is followed by a
// separator item when `separator`.
void ppx_pass_held(SykTask* task, PpxContext* ctx, SycItem& it, PpxHeldAt at, bool separator);
void ppx_scan_words(PpxContext* ctx);
void ppx_flush(SykTask* task, PpxContext* ctx);
void ppx_end_sentence(SykTask* task, PpxContext* ctx); // scan, then flush, cut to fit
// The end of a sentence with a build's own flush: the words are joined and
// scanned and the result flushed, in as many parts as the bounds need. A
// sentence whose words pass the scan buffer, or whose scanner output passes
// the cells, is cut (at a word ending in punctuation where one is near)
// into sentences of their own, each ended by a sentence mark and a trace
// line; no word is dropped. `closeWithStop` puts a "." after words that end
// in no punctuation (Brazilian); `scanEmpty` runs the scanner on a sentence
// with no word too.
struct PpxSentenceEnd {
    PpxStep flush;
    bool closeWithStop = false;
    bool scanEmpty = true;
};
void ppx_end_sentence_as(SykTask* task, PpxContext* ctx, const PpxSentenceEnd& end);
// True when the sentence being collected must end before the next item:
// two items short of the held limit, or a third of the cells filled with
// input (the scanner's output needs the rest).
bool ppx_sentence_full(const PpxContext* ctx);
// ppx_sentence_full, noting that the sentence end to come is a cut: its
// last part then gets a sentence mark too (unless its output ends a
// sentence), so that the later tasks end their sentence there as well.
bool ppx_note_full(PpxContext* ctx);

// One output cell packed as an HLP item by ppx_send_cell, handed to the
// language's put hook.
struct PpxPacked {
    const uint8_t* item; // header and string area
    int length;          // HLP_HEADER_SIZE + the area used
    int wordField;       // HLP_OFF_WORD or HLP_OFF_PUNCT, whichever key came last; -1 neither
    bool punct;          // the cell had a punct key
};
// The text of a packed field ("" when the field is absent).
const char* ppx_packed_field(const PpxPacked& p, int field);
// Where a language's HLP sender differs from the frame's (kPpxSender).
struct PpxSender {
    const char* where = "GLOBAL/LIB_UCS/SYC_PPX/send_hlp"; // location of the reports
    int cutLine = 255, wordLine = 281, keyLine = 359, areaLine = 456; // and their lines
    bool textCells = true; // the text key gathers in-text tags (false: a foreign key)
    const uint8_t* textTable = nullptr; // text values mapped; a 0 ends them
    bool emptyTextClears = false;       // an empty text value drops the pending text
    bool storeEmpty = true;  // an empty value takes its place in the string area
    bool pauseStored = false; // a pause value is measured in the string area too
    PpxStep afterPause = nullptr; // after a pause's SYC_SIL
    // Puts a sendable item (null: the HLP item as it stands, of the build's kind).
    void (*put)(SykTask* task, PpxContext* ctx, const PpxPacked& p) = nullptr;
};
extern const PpxSender kPpxSender;
// The HLP writer of one output cell with a language's rules: values cut
// to the build's limits (reported), word and punctuation values through
// the output table, a pause value put as SYC_SIL at once, text values
// gathered into the pending text until one ends in "}"; the item is put
// when the cell holds a word, punctuation or bracket and no "_GARBAGE_"
// or "_1ST_WORD_" comment, pause or exception suppression stops it; an item
// past the 768-byte area is dropped (reported).
void ppx_send_cell(SykTask* task, PpxContext* ctx, tarch::cell* c, const PpxSender& s);
// ppx_send_cell with the frame's rules.
void send_hlp(SykTask* task, PpxContext* ctx, tarch::cell* c);
void send_hlp_sepr(SykTask* task, PpxContext* ctx);
void ppx_reset(SykTask* task, PpxContext* ctx, int voice);
int ppx_clear_modes(PpxContext* ctx);
void ppx_reset_scan_state(PpxContext* ctx);
void ppx_start_run(PpxContext* ctx, int n);
void ppx_add_to_run(PpxContext* ctx, int n);
void ppx_set_voice(PpxContext* ctx, int voice);
// The in-text tag of a reading-mode switch (SYC_SWITCH_TXT value) into
// `tag`, or "" when the switch files nothing; a mode switch also sets the
// scanner's reading-mode flag. Ten bytes hold every tag.
void ppx_switch_tag(PpxContext* ctx, uint32_t value, char* tag, size_t size);
// Holds a control item back in the sentence: files a marker cell ("unknown"
// = its index in the held items, "type" = `type`) and returns it; null, the
// item not held, when the build's held limit or the cells are full.
tarch::cell* ppx_hold(PpxContext* ctx, const SycItem& item, int type);
// True for a marker cell (one filed by ppx_hold).
bool ppx_is_marker(tarch::cell* c);
// Frees a held item's owned payload and empties the slot.
void ppx_drop_held(SykTask* task, SycItem& item);
// Passes an item downstream, its payload made owned first.
void ppx_pass_on(SykTask* task, SycItem& item);
// Sends up to `n` output cells from cells[first] through `send`, a sentence
// mark after each end-of-sentence cell, clearing them; returns the index
// after the last cell sent (never past the cell count).
int ppx_send_run(SykTask* task, PpxContext* ctx, int first, int n, PpxCellSender send);
// Makes a user exception's payload owned before it is read; false, the task
// ended with `exitCode` (message at the caller's `where`), when that fails.
bool ppx_keep_exception(SykTask* task, SycItem& item, const char* where, int exitCode);
// Reads the text of a word item into `word` (PPX_WORD_READ_MAX + 1 bytes),
// cut to PPX_WORD_READ_MAX bytes with a warning, and returns its length; -1
// when the stream read fails, the task then ended with `exitCode`. `where`
// is the caller's message location. The item is not released.
int ppx_read_word_text(SykTask* task, SycItem& item, const char* where, int exitCode,
                       char* word);

// The HLP items of the later tasks of a chain. ppx_hlp_put writes the
// cell's seven HLP fields (other keys reported and skipped) as one item of
// `kind` and returns SycPut's result, or -1 with nothing sent when the
// strings pass the 768-byte area; `label` names the item in the messages
// ("POL" gives SYC_POL_HLP), `where` is the caller's location.
// ppx_hlp_get reads the current input item (pending or owned payload, at
// most 796 bytes; a longer one is cut) into the cell, skipping fields out
// of range (and empty ones unless storeEmpty); returns the fields set, -1
// when the read fails.
int ppx_hlp_put(SykTask* task, const PpxKeys& keys, int kind, const char* label, const char* where,
                tarch::cell* c);
int ppx_hlp_get(SykTask* task, const PpxKeys& keys, SycItem& item, tarch::cell* c,
                bool storeEmpty);

// German build.
void send_pre_words(SykTask* task, PpxContext* ctx, tarch::cell* c);
bool is_dos_upper(unsigned char c);
bool is_dos_lower(unsigned char c);
unsigned char dos_tolower(unsigned char c);

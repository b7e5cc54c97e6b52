// In-text control sequences: the vocabulary of backslash commands a client
// may embed in its text (reading modes, prosody parameters, pauses, voice
// and code-page changes, bookmarks, sound files, marks, raw items, phonetic
// input) and the parser that turns one of them into one item. Called by the
// document pre-processing task while it scans its text buffer, and by the
// pre-processing frame.
//
// Invariants: the parser never reads past the remaining length it is given;
// an item it yields either is inline (length 0) or points into the caller's
// text (the "raw" and "audio" arguments are rewritten in place). Text from
// outside can only make the kinds listed in RawKindAllowed, and every pause
// it asks for is at most SYC_TEXT_SILENCE_MAX_MS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "syk/SykTask.h"

// Longest pause or silence a text may ask for: one minute.
constexpr int SYC_TEXT_SILENCE_MAX_MS = 60000;

// Argument rules of a row.
constexpr int CS_ARG_NONE = 0;      // the name must be followed by white space
constexpr int CS_ARG_REQUIRED = 1;  // "{...}" required
constexpr int CS_ARG_OPTIONAL = -1; // "{...}" optional

enum class CsHandler : uint8_t {
    None,
    CodePage, // alpha
    Negate,   // tempo
    Speed,    // speed, vitesse
    AbsSpeed, // absspeed, vitesseabs
    Duration, // pause
    Voice,    // vox
    FileName, // audio
    OnOff,    // diacr
    Notif,    // notif
    Raw,      // raw
};

struct ControlSequence {
    const char* name;
    int16_t kind;
    int32_t parameter; // <0 payload, >0 sub-kind, 0 plain value
    CsHandler handler;
    int32_t argument; // CS_ARG_*
    int16_t level;    // reading-mode level (rows of SYC_SWITCH_TXT only)
};

// The vocabulary, in table order, ended by the row named "ZZZZZZ".
extern const ControlSequence kControlSequences[];
constexpr int CS_SWITCH_ROWS = 71;
constexpr int CS_OTHER_ROWS = 32;
constexpr int CS_ROWS = CS_SWITCH_ROWS + CS_OTHER_ROWS; // the terminator not counted

// Parses the sequence whose backslash is at `text`; `remaining` counts the
// characters from the backslash to the end of the text. Returns where
// scanning goes on:
//   - a recognised sequence: *out holds its item, and the result is just
//     after the sequence;
//   - a recognised sequence whose argument was rejected: out->kind is 0 and
//     the result is still just after the sequence (the sequence is dropped);
//   - no sequence: out->kind is 0 and the result is text + 1 (the backslash
//     and what follows stay text).
char* ParseControlSequence(char* text, SycItem* out, int remaining);

// Kinds a raw item taken from text may have (control items only: never
// unit references, signals, end, purge or any item only the engine makes).
bool RawKindAllowed(int kind);

// Phonetic input. Both put their items on the task's output and return the
// number of items put.
// "\proso" text: phones, silences and bookmarks; `bookmark` is the byte that
// introduces a bookmark (followed by four bytes).
int PutProsoItems(SykTask* task, const uint8_t* text, int length, int language, uint8_t bookmark);
// "\phone" text: one exception item per word.
int PutPhoneItems(SykTask* task, const uint8_t* text, int length, int language);
// The orthography of a "\phone" word, filtered by language (exposed for tests).
void PhoneOrthography(const char* word, int length, int language, bool afterComma, char* out,
                      size_t outSize);

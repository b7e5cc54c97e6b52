// Exception items: the SYC_EXCEPT payload (SycExcept), the function that
// builds one, the accessors every reader uses, and the translation of the
// phonetic labels written in exception entries into each language's codes.
// Built by the user exceptions task and the document pre-processing task;
// read by every language's pre-processing task.
//
// The payload is 1,292 bytes of five NUL-terminated fields at fixed offsets
// (all bytes, so the layout is the same on every host). Label tables are
// sorted by the unsigned bytes of their labels and searched by bisection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "syk/SykTask.h"

// Field offsets and sizes of SycExcept.
constexpr int EXCEPT_GRAM_OFFSET = 0;
constexpr int EXCEPT_GRAM_SIZE = 10;
constexpr int EXCEPT_PHONE_OFFSET = 10;
constexpr int EXCEPT_PHONE_SIZE = 768;
constexpr int EXCEPT_REGLO_OFFSET = 778;
constexpr int EXCEPT_REGLO_SIZE = 256;
constexpr int EXCEPT_ORTHO_OFFSET = 1034;
constexpr int EXCEPT_ORTHO_SIZE = 256;
constexpr int EXCEPT_PARS_OFFSET = 1290;
constexpr int EXCEPT_PARS_SIZE = 2;
constexpr int SYC_EXCEPT_SIZE = 1292;
static_assert(EXCEPT_PARS_OFFSET + EXCEPT_PARS_SIZE == SYC_EXCEPT_SIZE);

// Builds a SYC_EXCEPT item owning a fresh 1,292-byte payload (length
// -1,292); each text is cut to its field less one byte. Null texts count as
// empty. When no block can be had (SycTake reports it) the item is empty
// (kind SYC_NULL), so putting it writes nothing.
SycItem ExceptMake(SykTask* task, const char* gram, const char* phone, const char* reglo,
                   const char* ortho, const char* pars);

// The fields of an exception item's payload. Each call terminates its field
// at the field's last byte first (payloads may come from a file), so the
// text never runs past the field. Null when the item holds no 1,292-byte
// payload.
const char* ExceptGram(SycItem& item);
const char* ExceptPhone(SycItem& item);
const char* ExceptReglo(SycItem& item);
const char* ExceptOrtho(SycItem& item);
const char* ExceptPars(SycItem& item);

// One (label, code) pair of a label table.
struct ExceptLabel {
    const char* label;
    const char* code;
};

// The language's exception-phone table (phone == true) or phoneme-code
// table; empty for a language without tables.
std::span<const ExceptLabel> ExceptLabelTable(int language, bool phone);

// Exception-phone code of the first `length` bytes of `label`, or null
// (reported at level 2 when the language has tables but not the label).
const char* ExceptLabelPhone(int language, const char* label, int length);
// Phoneme code of a label; language 0 returns `label` itself unchanged.
const char* ExceptLabelCode(int language, const char* label, int length);
// Translates a string of labels into exception-phone codes and writes their
// concatenation to `out` (at most outSize - 1 bytes, always terminated).
// Unknown labels are reported and left out. Returns out.
char* ExceptLabelsToCodes(int language, const char* text, char* out, size_t outSize);

// The Brazilian word record, payload of SYC_BRZ_HLP: 657 bytes of five
// fields at fixed offsets, written by the pre-processing task and re-sent
// with more fields filled by bgra and bfon; read by bpsd.
//
// The layout is the pre-processing's (brazilian/BrzHlp.h); the names below
// are the grammar and prosody tasks' view of it, with readers bounded by
// the payload length an item actually carries. Readers take a field only
// up to its terminator inside the field; writers clear the whole record
// and cut every text to its field less one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "brazilian/BrzHlp.h"

using brz::BRZ_HLP_PHONEMES_SIZE;
using brz::BRZ_HLP_SIZE;
using brz::BRZ_HLP_SYLLABLES_SIZE;
using brz::BRZ_HLP_WORD_SIZE;
constexpr int BRZ_HLP_WORD_OFFSET = brz::BRZ_HLP_WORD;
constexpr int BRZ_HLP_PHONEMES_OFFSET = brz::BRZ_HLP_PHONEMES;
constexpr int BRZ_HLP_SYLLABLES_OFFSET = brz::BRZ_HLP_SYLLABLES;
constexpr int BRZ_HLP_STRESS_OFFSET = brz::BRZ_HLP_STRESS;
constexpr int BRZ_HLP_CLASS_OFFSET = brz::BRZ_HLP_GRAM_CLASS;
static_assert(BRZ_HLP_SIZE == 657 && BRZ_HLP_WORD_OFFSET == 0 && BRZ_HLP_PHONEMES_OFFSET == 51 &&
              BRZ_HLP_SYLLABLES_OFFSET == 302 && BRZ_HLP_STRESS_OFFSET == 655 &&
              BRZ_HLP_CLASS_OFFSET == 656);

// A text field of a record of `length` bytes: up to its first zero, never
// past the field or the payload.
inline std::string BrzHlpField(const uint8_t* rec, int length, int offset, int size) {
    if (rec == nullptr || length <= offset) return {};
    int end = offset + size < length ? offset + size : length;
    int n = 0;
    while (offset + n < end && rec[offset + n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(rec + offset), static_cast<size_t>(n));
}

inline int BrzHlpByte(const uint8_t* rec, int length, int offset) {
    return rec != nullptr && offset < length ? rec[offset] : 0;
}

// Writes `text` cut to size - 1 bytes, zero-terminated (the record is
// BRZ_HLP_SIZE bytes).
inline void BrzHlpSetField(uint8_t* rec, int offset, int size, std::string_view text) {
    size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : size - 1;
    std::memcpy(rec + offset, text.data(), n);
    rec[offset + n] = 0;
}

// Fills a whole record (cleared first).
inline void BrzHlpFill(uint8_t* rec, std::string_view word, std::string_view phonemes,
                       std::string_view syllables, int stress, int gramClass) {
    std::memset(rec, 0, BRZ_HLP_SIZE);
    BrzHlpSetField(rec, BRZ_HLP_WORD_OFFSET, BRZ_HLP_WORD_SIZE, word);
    BrzHlpSetField(rec, BRZ_HLP_PHONEMES_OFFSET, BRZ_HLP_PHONEMES_SIZE, phonemes);
    BrzHlpSetField(rec, BRZ_HLP_SYLLABLES_OFFSET, BRZ_HLP_SYLLABLES_SIZE, syllables);
    rec[BRZ_HLP_STRESS_OFFSET] = static_cast<uint8_t>(stress);
    rec[BRZ_HLP_CLASS_OFFSET] = static_cast<uint8_t>(gramClass);
}

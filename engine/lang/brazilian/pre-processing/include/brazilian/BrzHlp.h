// BrzHlpRecord: the 657-byte payload of SYC_BRZ_HLP, one per word of a
// Brazilian sentence. bppb writes it with the word only; bgra adds the
// grammatical class, bfon the phonemes, syllables and stress; the prosody
// task reads it. Always an owned block of exactly BRZ_HLP_SIZE bytes; the
// fields are read and written at these offsets only, and readers rely on
// nothing but the zero terminators (other bytes are undefined).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace brz {

inline constexpr int BRZ_HLP_WORD = 0; // 51 bytes, text of at most 49 (bgra: 50)
inline constexpr int BRZ_HLP_WORD_SIZE = 51;
inline constexpr int BRZ_HLP_PHONEMES = 51; // 251 bytes: codes separated by one blank
inline constexpr int BRZ_HLP_PHONEMES_SIZE = 251;
inline constexpr int BRZ_HLP_SYLLABLES = 302; // 353 bytes: codes, "- " between syllables
inline constexpr int BRZ_HLP_SYLLABLES_SIZE = 353;
inline constexpr int BRZ_HLP_STRESS = 655;     // 0 last, 1 penultimate, 2 antepenultimate, 3 none
inline constexpr int BRZ_HLP_GRAM_CLASS = 656; // 0..12 from bgra, 13 no class
inline constexpr int BRZ_HLP_SIZE = 657;
inline constexpr uint8_t BRZ_NO_CLASS = 13;
static_assert(BRZ_HLP_PHONEMES == BRZ_HLP_WORD + BRZ_HLP_WORD_SIZE);
static_assert(BRZ_HLP_SYLLABLES == BRZ_HLP_PHONEMES + BRZ_HLP_PHONEMES_SIZE);
static_assert(BRZ_HLP_STRESS == BRZ_HLP_SYLLABLES + BRZ_HLP_SYLLABLES_SIZE);
static_assert(BRZ_HLP_SIZE == BRZ_HLP_GRAM_CLASS + 1);

// Copies text into a field of `size` bytes, cut to size - 1, zero-terminated.
inline void BrzSetField(uint8_t* record, int offset, int size, const char* text) {
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(record + offset, text, n);
    record[offset + n] = 0;
}

// The text of a field, up to its terminator or the field's end.
inline std::string BrzGetField(const uint8_t* record, int offset, int size) {
    const char* p = reinterpret_cast<const char*>(record + offset);
    return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// A fresh record as bppb writes it: empty texts, stress 0, no class.
inline void BrzClearRecord(uint8_t* record) {
    std::memset(record, 0, BRZ_HLP_SIZE);
    record[BRZ_HLP_GRAM_CLASS] = BRZ_NO_CLASS;
}

} // namespace brz

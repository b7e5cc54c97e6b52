// The sentence the German prosody task builds and the prosody coder reads:
// up to 500 syllables of up to 8 phonemes, each phoneme with its class
// letter ('n' syllabic, 'v' voiced, 'u' other) and duration, each syllable
// with its pause and accent values and the boundary symbol after it ("-"
// inside a word, "|" after a word, or a phrasing boundary symbol).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dpro {

constexpr int kSyllablesMax = 500;
constexpr int kSyllablePhonemes = 8;

struct Syllable {
    std::array<std::array<char, 4>, kSyllablePhonemes> codes{};
    int count = 0;
    std::array<char, kSyllablePhonemes> cls{};
    std::array<int32_t, kSyllablePhonemes> duration{};
    int32_t pause = 0;
    int32_t accent = 0;
    std::array<char, 6> boundary{};

    std::string_view code(int i) const { return codes[static_cast<size_t>(i)].data(); }
    std::string_view after() const { return boundary.data(); }
    void setBoundary(std::string_view b) {
        boundary.fill(0);
        std::memcpy(boundary.data(), b.data(), b.size() < 5 ? b.size() : 5);
    }
};

struct ProsodySentence {
    int count = 0;
    std::array<Syllable, kSyllablesMax> syllables{};

    Syllable& at(int s) { return syllables[static_cast<size_t>(s)]; }
    const Syllable& at(int s) const { return syllables[static_cast<size_t>(s)]; }
    // The boundary before syllable s: "@" before the first.
    std::string_view before(int s) const { return s <= 0 ? "@" : at(s - 1).after(); }
};

// Accent phrases end after every syllable whose boundary is none of "-",
// "|", ">", "&" (and at the sentence's last syllable). In each, the last
// syllable with the largest value t gets 60 when t < 20; when t is 20 to
// 59 every value of 20 or more is shifted by 60 - t. Then every value
// below 20 becomes 0 except inside a word of several syllables.
void NormaliseAccents(ProsodySentence& y);

} // namespace dpro

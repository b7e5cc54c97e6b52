// Cutting a word's transcription (two-character codes each followed by a
// quote, "^" before a main stress, "," before a secondary one, "-" for a
// syllable boundary) into the syllables of a prosody sentence, and the
// sentence's close: its final boundary, its accents and its pauses. Used
// by the prosody task and by the tool that fits its trees, so both cut
// alike.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "dpro/PhonemeInventory.h"
#include "dpro/ProsodySentence.h"

namespace dpro {

class WordCutter {
  public:
    // `full` is called when the sentence holds 500 syllables and another
    // is to be added; it must send the sentence and empty it.
    WordCutter(const PhonemeInventory& inv, ProsodySentence& sentence, std::function<void()> full)
        : inv_(inv), y_(sentence), full_(std::move(full)) {}

    // The accent code the next main stress takes (a second main stress
    // before the next accent takes 1).
    void setAccent(int32_t code) { lastAccent_ = code; }
    // Adds the word's syllables; the boundary after its last becomes "|".
    void addWord(std::string_view word);
    void reset() { count_ = split_ = 0; }

  private:
    struct Buffered {
        char code[4] = {};
        int32_t stress = 0;
        int32_t cls = 0; // 1 other, 2 voiced, 3 syllabic; negative before a syllable boundary
    };
    static constexpr int kBufferMax = 16;

    int findSplit() const;
    void removeSplit();
    void addSyllable();
    void addPhoneme(std::string_view code, int32_t stress);

    const PhonemeInventory& inv_;
    ProsodySentence& y_;
    std::function<void()> full_;
    int32_t lastAccent_ = 0;
    std::array<Buffered, kBufferMax> buffer_{};
    int count_ = 0, split_ = 0;
};

// The sentence's close before its phones go out: the last boundary
// becomes "." unless it is one of ".?%)" (not for a sentence cut at 500
// syllables), and the accents are normalised.
void CloseSentence(ProsodySentence& y);

// The pause after a syllable by its boundary: 500 for '%', '*', '.', '?';
// 200 for '&', '+', ',', ':', ';'; else 0.
int32_t PauseAfter(std::string_view boundary);

// The syllable's nucleus: its last syllabic phoneme, else count / 2.
int NucleusOf(const Syllable& s);

} // namespace dpro

// Spoken names of characters and number words for the English word
// transcription: per entry a British form and, where it differs, an
// American one (variant 850); every name ends with " | ".
#pragma once

#include <span>

namespace eng {

constexpr int CHAR_NAME_COUNT = 128;

struct SpokenName {
    const char* british;
    const char* american; // null: as British
};

// By 7-bit code (lower-case letters named as the capitals).
std::span<const SpokenName> char_names();
// 0 to 19, and the tens 20 to 90.
std::span<const SpokenName> small_number_words();
std::span<const SpokenName> tens_words();

extern const SpokenName kMinusWord;
extern const SpokenName kHundredWord;
extern const SpokenName kThousandWord;
extern const SpokenName kMillionWord;
extern const SpokenName kAndWord;

// The form for `variant` (850 American, anything else British).
const char* spoken(const SpokenName& name, int variant);

} // namespace eng

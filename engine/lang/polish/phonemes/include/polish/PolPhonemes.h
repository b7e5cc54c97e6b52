// The Polish phoneme inventory shared by the transcriber pphp and the
// prosody task pprp: one byte per phoneme inside the tasks, two characters
// in a word's Pol_HLP_xsc, with the letter, phoneme and voicing class
// tables, and the conversions between the two forms.
//
// Marks inside phoneme strings: "*" stress on the next vowel, "'" stress of
// a one-vowel word, "=" end of a syllable, "|" word separator, and the
// function-word class marks @ { $ % ^ & + ` / ] >.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pol {

struct PolPhoneme {
    unsigned char byte; // inside the tasks
    char code[3];       // in Pol_HLP_xsc
    uint8_t phonemeClass; // 1 vowel, 2 plosive or affricate, 3 other consonant
    uint8_t voicingClass; // 1 voiced, 2 voiceless, 0 none
};

constexpr int kPolPhonemeCount = 37;
extern const PolPhoneme kPolPhonemes[kPolPhonemeCount];

// Internal bytes of the phonemes that have no letter of their own.
constexpr unsigned char kPhKPal = 0x9D, kPhGPal = 0xAA, kPhSi = 0x9E, kPhZi = 0xA6,
                        kPhDz = 0x87, kPhCz = 0x80, kPhDzh = 0xA9, kPhCi = 0x8D,
                        kPhDzi = 0xA8, kPhNi = 0xA4;

struct PolClasses {
    uint8_t letter[256];  // 1 vowel letters, 2 voiceless letters, 0 others
    uint8_t phoneme[256]; // the phoneme class column, 0 for other bytes
    uint8_t voicing[256]; // the voicing class column, 0 for other bytes
};

// Fills the three class tables.
void php_build_classes(PolClasses* classes);

// Phoneme bytes into output codes: each phoneme becomes its two characters,
// the marks $ % & ' * + / = > @ ] ^ _ ` { | ~ stay one character, any other
// byte becomes itself and a blank. Writes at most `capacity` bytes (no
// terminator); returns the length written.
int php_codes_out(char* out, size_t capacity, const unsigned char* phonemes, int length);

// Output codes back into phoneme bytes (the prosody task's reading of a
// transcription): the inverse of php_codes_out, marks kept, class marks
// kept with the blank after them, other bytes skipped. Returns the length.
int prp_codes_in(unsigned char* out, size_t capacity, const char* codes, int length);

} // namespace pol

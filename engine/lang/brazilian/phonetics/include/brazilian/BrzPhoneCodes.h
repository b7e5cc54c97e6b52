// The Brazilian module's phoneme code table: every code the transcriber
// (BrzTranscriber) can emit, plus "##", the pause the prosody inserts, each
// with its phonetic class and voicing. Voices, their phoneme descriptions
// and the test voice take their phone lists from here, never from a list of
// their own; a test transcribes a word list and checks both ways that the
// table and the transcriber's output agree.
#pragma once

#include <span>
#include <string_view>

namespace brz {

// The class words of the prosody's phoneme description, in that order.
enum class BrzPhoneClass { Vowel, Liquid, Nasal, Plosive, Fricative, Silence };

struct BrzPhoneCode {
    const char* code; // two characters, stressed vowels in capitals
    BrzPhoneClass cls;
    bool voiceless;
};

// The table, "##" first.
std::span<const BrzPhoneCode> BrzPhoneCodes();

// The entry of a code (a leading "'" ignored), or nullptr.
const BrzPhoneCode* FindBrzPhoneCode(std::string_view code);

// The class word of the phoneme description ("Vogal", "Liquida", ...).
const char* BrzPhoneClassWord(BrzPhoneClass cls);

} // namespace brz

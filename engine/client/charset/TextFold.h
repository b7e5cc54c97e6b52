// A user's UTF-8 text in one of the engine's 8-bit sets, losing no word:
// a character the set lacks becomes its common transliteration (Latin
// letters with other accents, Cyrillic and Greek), a punctuation mark its
// plain ASCII form, anything else a blank so the words around it stay
// apart; never a question mark, which the languages read as a question's
// end. A zero byte is a blank too. What was changed or left out is
// reported, so the caller can say so once per text.
//
// Callers: the engine library (EngineText.cpp) and sonaro-say.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sonaro::charset {

// The set's byte of a code point, or -1 when the set lacks it.
using ByteOf = std::function<int(char32_t)>;

// The bytes of a Windows page given its upper half (bytes 0x80..0xFF as
// Unicode); the bytes a page leaves undefined stand for C1 controls there
// and are never taken.
ByteOf windows_page_bytes(const char16_t* upperHalf);

// Which script the set writes its letters in: Cyrillic sets take Greek in
// Cyrillic letters, the others take Cyrillic and Greek in Latin letters.
enum class Script { Latin, Cyrillic };

struct FoldReport {
    // Each word with a letter read as another, once, in the order met, with
    // what it was read as (both UTF-8).
    std::vector<std::pair<std::string, std::string>> changed;
    // Each run of characters left out as a word break (UTF-8; "\\xNN" for
    // a byte that is no UTF-8), once, in the order met.
    std::vector<std::string> dropped;
    // Those met after the first 64 of each list, counted, not kept.
    std::size_t changedBeyond = 0, droppedBeyond = 0;
    bool hadLetters = false;  // the text has a letter or a digit
    bool keptLetters = false; // and one of them reached the result
    // Nothing the voice could read in a text that had letters.
    bool unreadable() const { return hadLetters && !keptLetters; }
};

std::string fold_text(std::string_view utf8, const ByteOf& byteOf, Script script,
                      FoldReport* report = nullptr);

// One line for a person: what was read as what and what was left out, or
// empty when nothing was.
std::string describe(const FoldReport& report);

} // namespace sonaro::charset

// The German pre-processing scanners' word lists and name tables
// (GerTables.cpp): the spoken names of digits, letters, symbols, operators
// and web-address prefixes, the number words, the month, weekday and
// currency words, and the abbreviation and unit tables the abbreviation
// and units scanners look their matches up in. Read by the number words
// (GerNumbers.cpp), the readings (GerReadings.cpp) and the three scanners.
//
// Texts are Windows-1252. Name tables follow the character order of the
// text helpers' sets (ucstext::kSmallAlphabet, kSymbols, kMathSymbols,
// kUrlPrefixes) and every name ends in a blank; a caret marks the stressed
// vowel and an underscore joins the parts of a compound number word, both
// kept for the morphology task. The tables are read-only.
#pragma once

#include <cstddef>

namespace ger {

extern const char* const kDigitNames[10];      // "n^ull " .. "n^eun "
extern const char* const kLetterNames[61];     // by position in the alphabet sets
extern const char* const kSymbolNames[103];    // by position in the symbol set
extern const char* const kMathNames[14];       // by position in the operator set
extern const char* const kWebPrefixNames[19];  // by position in the prefix list

extern const char kZeroWord[];                 // "n^ull "
extern const char* const kNumberWords[99];     // 1 .. 99, indexed by value - 1
extern const char* const kPowerWords[8];       // "h^undert " .. "trilli^arden "
extern const char* const kOrdinalWords[32];    // 0 .. 31, no trailing blank

extern const char* const kWeekdayWords[7];     // "Montag" .. "Sonntag"
extern const char* const kMonthWords[12];      // "Januar " .. "Dezember "

// Currency names of the money reader, by the currency code of
// ucstext::CurrencyOfSymbol.
struct CurrencyNames {
    unsigned char code;
    const char* unitOne;
    const char* unitMany;
    const char* subOne;
    const char* subMany;
};
extern const CurrencyNames kCurrencies[11];

// Fixed abbreviations of the abbreviation scanner. A title word is filed
// as one "_TITLE_" cell; a phrase as "_WORD_" cells. `dotted` is what
// after_abbrev becomes (a following period is then doubtful).
enum class AbbrevKind { Title, Phrase };
struct Abbreviation {
    const char* written; // exactly as written, without the word end
    const char* spoken;
    AbbrevKind kind;
    bool dotted;
};
extern const Abbreviation kTitleWords[41];       // after_abbrev 0
extern const Abbreviation kDottedTitleWords[48]; // after_abbrev 1
extern const Abbreviation kPhrases[33];          // after_abbrev 1
extern const Abbreviation kAcronyms[11];         // after_abbrev 0
extern const Abbreviation kPaperSizes[4];        // A3 .. A6, title words
// The entry written exactly as `written`, or null.
const Abbreviation* find_abbreviation(const char* written);

// Unit words of the units scanner: whole abbreviations, SI prefixes and
// unit symbols. `anyCase` entries match in any letter case; `name` is the
// second word of a degree.
struct UnitWord {
    const char* written;
    const char* one;
    const char* many;
    const char* name;
    bool anyCase;
};
extern const UnitWord kUnitAbbreviations[40];
extern const UnitWord kUnitPrefixes[17]; // one == many, appended without a blank
extern const UnitWord kUnitSymbols[26];
// The entry of the table matching `written`, or null.
const UnitWord* find_unit(const UnitWord* table, size_t count, const char* written);

} // namespace ger

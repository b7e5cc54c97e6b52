// Text functions that every language's pre-processing scanners call from
// their rule actions to turn written forms into speakable words: dates,
// roman numerals, numbers, currency signs, spelling by name, character
// classes, word and token cutting, list look-ups. Language-neutral: the
// spoken names come from tables the caller passes.
//
// Texts are Windows-1252, NUL-terminated, bytes taken as unsigned; the
// caller owns every buffer. Copying functions take the destination's size and
// never write past it (the copy is cut). Lines that names are appended to are
// buffers of at least TEXT_LINE_SIZE bytes; names are appended exactly as the
// caller's table holds them, so each name carries its own trailing blank
// ("be ", "dois "), and word counts are taken with CountWords on what was
// appended. Nothing here reports: out-of-range input gives 0, false, an empty
// copy or a record of zeros.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ucstext {

inline constexpr size_t TEXT_LINE_SIZE = 1024;   // line buffers, NUL included
inline constexpr size_t TEXT_SPELL_LIMIT = 1020; // running length of spelling

// Character sets; a character's position in a set indexes its name table.
extern const char kSmallAlphabet[];   // 61 letters
extern const char kCapitalAlphabet[]; // the same positions in capitals
extern const char kVowels[];
extern const char kConsonants[];
extern const char kSymbols[];     // 103 symbols
extern const char kMathSymbols[]; // 14 symbols
inline constexpr int kAlphabetSize = 61;
inline constexpr int kSymbolCount = 103;
inline constexpr int kMathSymbolCount = 14;
inline constexpr int kPrefixCount = 19;  // ReplacePrefix's list
extern const char* const kUrlPrefixes[]; // ended by ""

// Position of c in a set, or -1 (NUL is never in a set).
int IndexInSet(const char* set, unsigned char c);
int LetterIndex(unsigned char c); // either alphabet
int SymbolIndex(unsigned char c);
int MathSymbolIndex(unsigned char c);
bool IsSeparator(unsigned char c); // blank, tab, line feed, carriage return

// ---- Words and tokens ------------------------------------------------------
int CountWords(const char* text);
int CountWordsAfterFirst(const char* text);
int GetFirstWord(char* buffer, size_t size, const char* text);
int GetToken(char* buffer, size_t size, const char* text);
int GetDigits(char* buffer, size_t size, const char* text);
void CopyTrimRight(char* destination, size_t size, const char* source);
void PrependWord(char* text, size_t size, const char* word);
void PrependString(char* text, size_t size, const char* prefix);
int RemoveAll(char* text, const char* string);
int StrSpan(const char* text, const char* set);
int NormalizePunctuation(char* buffer, int length);
void LowerCaseAnsi(char* text);
// 2: no small letter; 1: no capital; 0: mixed.
int GetCase(const char* word);

// True when every character belongs to the set; an empty text is true.
bool IsAllConsonants(const char* text);
bool IsAllVowels(const char* text);
bool IsAllUpper(const char* text);
bool IsAllLower(const char* text);
bool IsAllSymbols(const char* text);
bool IsAllDigits(const char* text);
bool IsAllLetters(const char* text);

// ---- Numbers ----------------------------------------------------------------
int DigitsToInt(const char* digits, int n);
bool IsZeroNumber(const char* text);
bool IsNumberOne(const char* text, char decimal);
int ExtractInteger(char* buffer, size_t size, const char* text, char decimal);
int ExtractNumber(char* buffer, size_t size, const char* text, char decimal);
bool SplitDecimal(char* integer, size_t integer_size, char* fraction, size_t fraction_size,
                  const char* text, char separator);
// The roman numeral at the end of the text; 0 when it is not valid.
int RomanToInt(const char* text);
// 0x80 euro, 0x83 florin, 0xA3 pound, 0xA5 yen, 'd' mark, 'P' pfennig,
// 'F' franc, 'f', 'p', 0xA2 cent, 'r' real, else '$'.
unsigned char CurrencyOfSymbol(const char* text);

// ---- Dates ------------------------------------------------------------------
struct DateRecord {
    char day_text[3];
    char month_text[3];
    char year_text[5];
    uint8_t day;
    uint8_t month;
    int16_t year;
};

struct DateGroup {
    int value;
    int digits; // 0 for a missing group
    char text[5];
};

// Up to three digit groups of the date text; returns the number found.
int SplitDate(DateGroup groups[3], const char* text);
// Fills the record from the groups in the order given ("dmy", "ym" ...).
void BuildDateRecord(DateRecord& record, const DateGroup groups[3], const char* order);
// Preferred order: "mdy", "dmy", "ymd", "ym", "my", "dm", "md", "yr" or "".
// Returns 1 when a date was recognised; else the record is all zeros.
int ParseDate(DateRecord& record, const char* text, const char* preferred);

// ---- Spelling and names (see the head comment on lines) ------------------------
int SpellLetters(char* line, const char* text, const char* const* letter_names);
int SpellSymbols(char* line, const char* text, const char* const* symbol_names);
int SpellDigits(char* line, const char* text, const char* const* digit_names);
int SpellMixed(char* line, const char* text, const char* const* letter_names,
               const char* const* symbol_names, const char* const* digit_names);
int AppendSymbolName(char* line, unsigned char c, const char* const* names);
int AppendMathSymbolName(char* line, unsigned char c, const char* const* names);
int AppendByNumber(char* line, const char* digits, const char* const* names);
int ReplacePrefix(char* line, char* text, const char* const* names);

// ---- Lists ------------------------------------------------------------------
bool IsInList(const char* text, const char* const* list);
bool ContainsAnyOf(const char* text, const char* const* list);
bool IsInSortedList(const char* text, const char* const* table, int size);
const char* FindInSortedPairs(const char* text, const char* const* table, int size);

} // namespace ucstext

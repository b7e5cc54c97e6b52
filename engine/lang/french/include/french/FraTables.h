// The French module's name tables (FraTables.cpp), read by the number
// words and the scanners of this folder and passed to the text helpers'
// spelling routines. Name tables follow the character order of the text
// helpers' sets; each name ends with a blank, but for "%" ("poursan"),
// which joins the next name. kConsonantPairs and kPairExceptions are
// sorted by byte value and ended by "" (their counts include it).
#pragma once

namespace fra {

extern const char* const kDigitWords[];     // 10: "zéro " .. "neuf "
extern const char* const kOrdinalWords[];   // 10: "" , "premier " .. "neuvième "
extern const char* const kMonthNames[];     // 12: "janvier " .. "décembre "
extern const char* const kLetterNames[];    // 61
extern const char* const kSymbolNames[];    // 103
extern const char* const kWebPrefixNames[]; // 19, ReplacePrefix order
extern const char* const kConsonantPairs[];
extern const int kConsonantPairCount; // 319
extern const char* const kPairExceptions[];
extern const int kPairExceptionCount; // 12
extern const char* const kWordAbbreviations[]; // ended by ""
extern const int kWordAbbreviationCount;       // 213

} // namespace fra

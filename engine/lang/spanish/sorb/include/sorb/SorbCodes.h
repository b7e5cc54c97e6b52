// The code alphabet of the Spanish main task sorb: every pass of its
// sentence pipeline works on strings of these 32-bit codes (characters,
// word brackets, word classes, phones, break strengths, vowel counts,
// prosodic-word marks, phrase types, stream records), and the names the
// output carries for classes, phones, phrase types and marks. Used by every
// file of the task and by its tests. Codes 1 to 255 are code page 437
// characters in lower case.
#pragma once

#include <cstdint>

namespace sorb {

constexpr int32_t kEllipsis = 2000;
constexpr int32_t kWordStart = 2002;
constexpr int32_t kWordEnd = 2003;
constexpr int32_t kQuoteOpen = 2004, kQuoteClose = 2005;
constexpr int32_t kDashOpen = 2006, kDashClose = 2007;
constexpr int32_t kSentenceStart = 2009;
constexpr int32_t kSpanStart = 2011, kSpanEnd = 2012;
constexpr int32_t kPartEnd = 3000; // end of a rule's match or output part
constexpr int32_t kEnd = 3002;     // end of every code string and list

constexpr int32_t kClassNone = 4000;
constexpr int32_t kClassLow = 4000, kClassHigh = 4899;
constexpr int32_t kClassNumber = 120; // number words, single capitals
constexpr int32_t kClassStart = 4003, kClassPoint = 4010, kClassEllipsis = 4014;
constexpr int32_t kClassProper = 4305, kClassUnstressed = 4420;

// Phones (see PhoneName).
constexpr int32_t kPhonePause = 5000, kPhoneSilence = 5040, kPhoneShortPause = 5041;
constexpr int32_t kPhoneNone = 5061;
constexpr int32_t kSemivowelI = 5032, kSemivowelU = 5033;

constexpr int32_t kBreakBase = 6000;
constexpr int32_t kVowelCountBase = 7000;
constexpr int32_t kMarkInitial = 10001, kMarkInternal = 10002, kMarkFinal = 10003;
constexpr int32_t kStressBase = 10100; // 10101 last, 10102 second-last, 10103 third-last
constexpr int32_t kPhraseBase = 15000;

// Stream records: 16001, open/close, type, fields, 16002.
constexpr int32_t kRecordStart = 16001, kRecordEnd = 16002;
constexpr int32_t kRecordOpen = 16003, kRecordClose = 16004;
constexpr int32_t kRecSentence = 16005, kRecPhrase = 16006, kRecWord = 16007;
constexpr int32_t kRecGroup = 16008, kRecStress = 16009, kRecNameStart = 16010;
constexpr int32_t kRecNameEnd = 16011, kRecWritten = 16012;

inline bool IsUnstressedVowel(int32_t c) { return c >= 5026 && c <= 5030; }
inline bool IsStressedVowel(int32_t c) { return c >= 5035 && c <= 5039; }
inline bool IsVowelPhone(int32_t c) { return IsUnstressedVowel(c) || IsStressedVowel(c); }
inline bool IsConsonant(int32_t c) { return (c >= 5001 && c <= 5025) || c == 5031 || c == 5034; }
inline bool IsVoicedConsonant(int32_t c) {
    return c >= 5002 && c <= 5024 && c != 5004 && c != 5007 && c != 5011 && c != 5012 &&
           c != 5013 && c != 5015 && c != 5016;
}
inline bool IsSemivowel(int32_t c) { return c == kSemivowelI || c == kSemivowelU; }
inline bool IsPausePhone(int32_t c) {
    return c == kPhonePause || c == kPhoneSilence || c == kPhoneShortPause;
}
inline bool IsShortPause(int32_t c) { return c == kPhonePause || c == kPhoneShortPause; }
inline bool IsNasalOrLateral(int32_t c) {
    return c == 5019 || c == 5020 || c == 5022 || c == 5023 || c == 5024;
}
inline bool IsMark(int32_t c) { return c >= kMarkInitial && c <= kMarkFinal; }

// The name of a word class ("" for a code without one), of a phone (two
// characters; null for a code that is no phone), of a phrase type
// (15001..15009) and of a prosodic-word mark (10001..10003); "" when none.
const char* ClassName(int32_t code);
const char* PhoneName(int32_t code);
const char* PhraseTypeName(int32_t code);
const char* MarkName(int32_t code);
// The phone code of a two-character name, or 0. Names shared by two codes
// (I, U, N, S) give the first; the notation of the rule tables uses j, w,
// NG and S' for the others (RuleTable.h).
int32_t PhoneByName(const char* name);
// The rows of the class-name table (tests count them).
int ClassNameRows();

} // namespace sorb

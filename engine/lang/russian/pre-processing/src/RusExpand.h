// The expansion routines of the Russian pre-processing scanner: each
// appends spoken words to an expansion line and returns the number of words
// it appended; and the word tests the scanner's word rule asks. Texts are
// Windows-1251. Lines are kRusLineSize bytes; every append is cut at the
// line's end, never past it. Called from the rule actions of rus_main.l
// and by the tests.
#pragma once

#include <cstddef>

namespace rus {

inline constexpr size_t kRusLineSize = 1024;

// The digits of the text (others skipped) and a blank; 1 when a digit was
// appended.
int AppendDigits(char* line, const char* text);
// The text with Ю and Я made small, then a blank; 1.
int AppendWord(char* line, const char* text);
// A number as the main task declines it: the integer's digits (longer than
// fifteen digits: in groups of three from the left); a fraction of up to
// three digits as "целая/целых" and the fraction with "десятых", "сотых" or
// "тысячных" agreeing with it; a longer one as "запятая" and its digits.
int ReadDecimal(char* line, const char* number);
// H:MM as hours and minutes ("9 часов 30 минут"), the nouns agreeing with
// the numbers; no minutes word for :00.
int ReadClockTime(char* line, const char* time);
// H:MM with H up to 24 and MM two digits up to 59.
bool IsClockTime(const char* text);
// The forms of an ordinal: masculine or neuter genitive (пятнадцатого),
// prepositional (шестом), nominative masculine (шестой) and neuter.
enum class OrdinalForm { Genitive, Prepositional, Masculine, Neuter };
// A number up to 9999 as an ordinal: the fixed words of its cardinal part
// and its last word in the form; a longer one as its digits.
int AppendOrdinal(char* line, const char* number, OrdinalForm form);
// DD.MM or DD.MM.YYYY: the day's ordinal, the month's name, the year's
// ordinal and "года" (all genitive, as a date is read in office text);
// a month outside 1-12 gives the numbers as they stand.
int ReadDate(char* line, const char* date);
// The word an amount asks for after "р."/"руб." (kind 0), "к."/"коп."
// (kind 1) and "%" (kind 2): рубль, рубля, рублей; копейка, копейки,
// копеек; процент, процента, процентов (a fraction: рубля, копейки, процента).
const char* CurrencyWord(int kind, const char* amount);
// A number with an exponent: mantissa, "умноженное на 10 степень", sign
// and exponent digits.
int ReadExponent(char* line, const char* number);
// Small Latin letters of the word as Cyrillic letters, then a blank; other
// characters dropped.
int Transliterate(char* line, const char* word);
// The names of the letters of the text (either letter string).
int SpellLetters(char* line, const char* text);
int AppendSymbolName(char* line, unsigned char c);
int AppendOperatorName(char* line, unsigned char c);
// Digits as digits, symbols and letters by name.
int SpellMixedRun(char* line, const char* text);
// The symbol names of the characters of a run.
int SpellWebRun(char* line, const char* text);
// A web address after its spoken prefix: letter, digit, symbol and
// percent runs.
int SpellWeb(char* line, const char* text);

// A-Z and А-Я made small, and the other Cyrillic capitals of 1251.
void LowerCaseRus(char* text);
bool IsConsonantWord(const char* text);
bool MustSpell(const char* text);
bool IsOneLetterWord(const char* text);

} // namespace rus

// The Brazilian grammar rules: every word of a sentence gets a set of
// possible classes (GramClassSet) from the lexicon, from rewritten forms of
// the word looked up again, and from ending tables; a second pass settles
// ambiguous sets from the neighbouring words; the lowest class left becomes
// the word's class number. Called by the grammar task bgra at each sentence
// end; the class numbers drive the prosody's phrasing.
//
// Words are handled in the two-character accent notation ("a~", "e'",
// "c,"), lower case, as the lexicon stores them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bgra/BrzWord.h"
#include "bgra/GramLexicon.h"

using GramClassSet = uint32_t;

// Class bits and their numbers (bit 1 << n is class n).
constexpr GramClassSet GRA_NOUN = 1;           // 0
constexpr GramClassSet GRA_VERB = 2;           // 1
constexpr GramClassSet GRA_ADJECTIVE = 4;      // 2
constexpr GramClassSet GRA_FUNCTION3 = 8;      // 3
constexpr GramClassSet GRA_PRONOUN = 16;       // 4
constexpr GramClassSet GRA_CLASS5 = 32;        // 5
constexpr GramClassSet GRA_ADVERB = 64;        // 6
constexpr GramClassSet GRA_FUNCTION7 = 128;    // 7
constexpr GramClassSet GRA_FUNCTION8 = 256;    // 8
constexpr GramClassSet GRA_CLASS9 = 512;       // 9
constexpr GramClassSet GRA_FUNCTION10 = 1024;  // 10
constexpr GramClassSet GRA_PUNCTUATION = 2048; // 11
constexpr GramClassSet GRA_CAPITALISED = 4096; // 12
constexpr int GRA_CLASS_NONE = 13;

// Results of GraAnalyse.
constexpr int GRA_OK = 0;
constexpr int GRA_WORD_TOO_LONG = 4;
constexpr int GRA_WORD_EMPTY = 5;

// The class number of a set: its lowest bit among 1 .. 4096, else 13.
int GraClassNumber(GramClassSet set);

// ISO 8859-1 accented letters to the accent notation; other bytes unchanged.
std::string GraAccentsToAscii(std::string_view word);
// 1 when the word, lower-cased, is one of the 48 determiners.
int GraIsDeterminer(std::string_view word);

// Rewrites (the first matching ending is replaced; else the word as it is).
std::string GraPluralToSingular(std::string_view word);
std::string GraDropLastLetter(std::string_view word);
std::string GraFeminineToMasculine(std::string_view word);
std::string GraAugmentativeToBase(std::string_view word);
// Ending classifiers (0 when no ending matches).
GramClassSet GraDerivedEnding(std::string_view word);
GramClassSet GraSuffixDefault(std::string_view word);

// One word of the analysis: the word as given, its converted text and set.
struct GraRecord {
    std::string original;
    std::string text;
    GramClassSet set = 0;
};

// First pass over the records (in sentence order).
void GraClassify(const GramLexicon& lex, std::vector<GraRecord>& records);
// Second pass (loops A and B).
void GraContextRules(std::vector<GraRecord>& records);

// The whole analysis of a sentence: sets every word's class number.
// GRA_WORD_EMPTY or GRA_WORD_TOO_LONG (nothing changed) on a bad word.
int GraAnalyse(const GramLexicon& lex, std::vector<BrzWord>& words);

// Fixed expressions read as one unit (data/expressions.txt: «tout à
// fait», «au fur et à mesure», «pomme de terre» ...), made into entries of
// the idiom lexicon: the head is the expression's first word and the
// continuation its other words, both as the analysis spells them (lower
// case, the code page's letters, an elided «d'», «l'», «qu'» ... as its own
// word «diy», «liy», «kiy»; a hyphen cuts words as a blank does), and the
// transcription espeak-ng's of the whole expression, with the liaisons and
// elisions it makes inside it.
//
// The lookup scans a head's entries in order and takes the first whose
// continuation follows, so a head's expressions go before the head's
// other entries, longer ones first, and a head that has no entry of its
// own for the word alone gets one, with the word's lexicon reading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FrenchDescription.h"

namespace frenchdata {

struct Expression {
    std::string utf8;
    int category = 0;
    std::string transcription; // notation of f2s::ParsePhonemes; empty: espeak-ng's
};
// "EXPRESSION = CATEGORY [TRANSCRIPTION]" lines (a transcription where
// espeak-ng's is wrong), "#" comments; false with the line.
bool ReadExpressions(std::string_view text, std::vector<Expression>* out, std::string* error);

// The analysis's words of a UTF-8 expression (keys as the lexicon's); empty
// when a word has no key.
std::vector<std::string> ExpressionWords(std::string_view utf8);

struct ExpressionStatements {
    std::string first; // the expressions' entries, to go before the other idiom statements
    std::string last;  // the heads' entries alone, after them
    size_t made = 0;
    std::vector<std::string> misses; // expressions left out, with the reason
};
// The statements of `expressions`, given the description's `statements`
// (whose heads may already end with their own entries alone), the closed
// words, the transcriber and the word classes.
ExpressionStatements MakeExpressionStatements(const std::vector<Expression>& expressions,
                                              std::string_view statements,
                                              const std::vector<ClosedWord>& closed,
                                              const Transcribe& transcribe, const Classify& classify);

} // namespace frenchdata

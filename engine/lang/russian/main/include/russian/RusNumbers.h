// Number words with case agreement and stress: the expandNumbers stage of
// the sentence driver, run after the choice of readings. A word of digits
// becomes the words of its number (the lowest five groups of three), in
// the case and gender form its context asks for. Texts are CP866.
#pragma once

#include <string>
#include <vector>

#include "russian/RusCan.h"

namespace rus {

enum class NumberClass { One, Two, ThreeFour, Other };

NumberClass ClassOfNumber(const char* digits);
// The scale word (1 thousand .. 4 trillion) of an ending set (0 one, 1 few,
// 2 many) in a case 0..14; null for other cases.
const char* ScaleWord(int scale, int set, int c);
// The words of one group of up to three digits with its scale word; the
// text built so far for the lower groups loses a group of zeros' scale word.
// `genitive`: the genitive a preposition (без, до, от ...) asks for.
std::string GroupWords(std::string& accumulated, const std::string& digits, int variant, int c,
                       int scale, bool genitive = false);
// The spoken text of a number, every word followed by a blank.
std::string NumberWords(const char* digits, int variant, int c, bool genitive = false);
// Replaces word i by the blank-separated words of `spoken`.
void InsertNumberWords(RusCan* can, const std::string& spoken, int i);
void ExpandNumbers(RusCan* can);

} // namespace rus

// The letter records of a sentence's words (RusCan::abz): one record per
// letter with its phonetic classes, stress and accent marks and distance
// from the stressed vowel, built once the word texts carry their stress
// and accent marks, and annotated later with the intonation marks. Called
// by the sentence driver (BuildLetterRecords), the intonation stage
// (ParseLetterMarks) and the task's close (FreeAbz).
#pragma once

#include "russian/RusCan.h"

namespace rus {

// 0 a non-letter or Ъ, 2 an upper-case letter, 1 a lower-case one.
int LetterCase(unsigned char c);
// Frees the previous sentence's records and builds them for every word;
// false after a report when memory cannot be had.
bool BuildLetterRecords(RusCan* can);
void FreeAbz(RusCan* can);
// Marks "[e%d]", "[l%d]", "[t%d]" after the letters of the text go to the
// word's letter records (word from 1).
void ParseLetterMarks(RusCan* can, int word, const char* text);

} // namespace rus

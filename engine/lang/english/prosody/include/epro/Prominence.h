// Accents, boundaries and pauses, the third prosody stage: word strength
// classes by rule, the tree decisions (break, boundary tone, pause, accent,
// accent type, strength, lengthening) with pauses inserted as phonemes,
// then per phrase at most one bitonal accent and an accent for a phrase
// that has none. Used by the prosody task.
#pragma once

#include <string>

#include "epro/DecisionTrees.h"
#include "epro/Sentence.h"

namespace eng {

int base_strength(const std::string& text, int cls, int syllables);
void word_strength_classes(Sentence& s);
void predict_prosody(Sentence& s);
void accent_cleanup(Sentence& s);

enum PausePlace { PAUSE_START, PAUSE_END, PAUSE_AFTER_SYLLABLE };
// A pause phoneme at the sentence's start or end (an existing pause there
// stays) or after a syllable (an existing pause there takes the duration).
void insert_pause(Sentence& s, const char* label, double ms, PausePlace where, int syllable = -1);

// 0 statement, 1 yes/no question, 2 wh-question, 3 exclamation.
int sentence_type(const Sentence& s);

} // namespace eng

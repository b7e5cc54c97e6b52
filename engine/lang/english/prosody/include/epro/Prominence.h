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
// The decisions predict_prosody takes, the trees by default. The trees'
// fitter gives a teacher's decisions instead, and sees the features each
// one is taken on (word and syllable: places in the sentence's order).
struct ProsodyChoices {
    virtual ~ProsodyChoices() = default;
    virtual bool breakAfter(const ProsodyFeatures& f, int) { return break_tree(f) == 1; }
    virtual int boundary(const ProsodyFeatures& f, int) { return boundary_tree(f); }
    virtual bool accented(const ProsodyFeatures& f, int) { return accent_tree(f) == 1; }
    virtual int accentType(const ProsodyFeatures& f, int) { return accent_type_tree(f); }
};

void predict_prosody(Sentence& s);
void predict_prosody(Sentence& s, ProsodyChoices& choices);
void accent_cleanup(Sentence& s);

enum PausePlace { PAUSE_START, PAUSE_END, PAUSE_AFTER_SYLLABLE };
// A pause phoneme at the sentence's start or end (an existing pause there
// stays) or after a syllable (an existing pause there takes the duration).
void insert_pause(Sentence& s, const char* label, double ms, PausePlace where, int syllable = -1);

// 0 statement, 1 yes/no question, 2 wh-question, 3 exclamation.
int sentence_type(const Sentence& s);

} // namespace eng

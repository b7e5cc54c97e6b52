// The stages of the Russian analysis that the sentence driver runs in a
// fixed order. The driver's own steps (word cutting, user marks, default
// stress, normalisation, spelled capitals, phrase accents, letter records,
// held items) are built in; the stages of the dictionary lookup, the
// choice of readings, number words, phrasing and accents, sentence types,
// intonation marks and the per-word phone output are installed here by the
// components that build them. A stage left null is not part of this build
// and is skipped: without a lookup no word is found, and the driver's
// fallbacks for unfound words apply.
#pragma once

namespace rus {

struct RusCan;

struct RusStages {
    // Fills the current word's readings; 1 when the word counts as found.
    int (*lookUpWord)(RusCan* can, const char* text) = nullptr;
    void (*chooseReadings)(RusCan* can) = nullptr;
    void (*expandNumbers)(RusCan* can) = nullptr;
    void (*phrasing)(RusCan* can) = nullptr;
    void (*accents)(RusCan* can) = nullptr;
    void (*sentenceType)(RusCan* can) = nullptr;
    void (*intonationMarks)(RusCan* can) = nullptr;
    // Once per sentence before its first word: the pending silence and
    // the running pitch.
    void (*startOutput)(RusCan* can) = nullptr;
    // Per word, in order: phoneme strings, allophone codes, durations and
    // pitch, phone items (the word being output is can->current).
    void (*phonemes)(RusCan* can) = nullptr;
    void (*allophones)(RusCan* can) = nullptr;
    void (*timing)(RusCan* can) = nullptr;
    void (*phones)(RusCan* can) = nullptr;
};

// The stages in use (one table for the process; set before any task runs).
RusStages& Stages();
// Puts the stages built in this module into the table (global init).
void InstallBuiltStages();

} // namespace rus

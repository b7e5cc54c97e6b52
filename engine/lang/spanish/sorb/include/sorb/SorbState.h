// SorbTask, the private record of one sorb task: the voice flags, the
// sentence being gathered, the held items and every array of the sentence
// pipeline, with the capacities that bound them. Allocated by the task's
// init (SycOpen) and shared by the pipeline files (SentenceCoding,
// WordClassPass, Phrasing, Transcription, ProsodyStream, SorbOutput).
//
// Invariants: every code string and list is ended by 3002 inside its
// array; a sentence holds at most kSentenceWords words (the sentence-start
// pseudo-word included), so every per-word array has room for its 3002;
// every write into an array is bounded by the array's size.
#pragma once

#include <array>
#include <cstdint>

#include "APPL/QUEUE/Queue.h"
#include "syk/SykTask.h"

namespace sorb {

constexpr int kVoices = 36;
constexpr int kTextMax = 1024;       // bytes of gathered sentence text
constexpr int kTextRoom = kTextMax + 4; // the closing blank, " ." and the NUL
constexpr int kWorkTextSize = 1536;
constexpr int kWordSlots = 256;      // per-word arrays
constexpr int kSentenceWords = 240;  // words the character pass takes per sentence
constexpr int kCodeSlots = 2048;
constexpr int kCodeStepLimit = 1048; // no new step once the code string holds this many
constexpr int kMergedSlots = kCodeSlots + kWordSlots;
constexpr int kSoundSlots = 8192;    // single letters spell out (w: ten phones)
constexpr int kStreamSlots = 20480;
constexpr int kExceptionPhoneSlots = 500;
constexpr int kExceptionClassSlots = 80;
constexpr int kContextRepetitions = 64; // the context pass stops here at the latest

struct SorbTask {
    SykTask* task = nullptr;
    int32_t voice = -1;
    int32_t openingVoice = -1;
    std::array<int32_t, kVoices> spanishVoice{};
    std::array<int32_t, kVoices> voiceCountry{};
    int32_t country = 0;
    int32_t tapAfterR = 0;
    int32_t lastWasR = 0;
    int32_t active = 0;
    int32_t outputPosition = 0;
    int32_t outputPending = 0;
    SycItem heldBoundary{};
    SycQueue heldItems{};
    int32_t wordCount = 0;
    char text[kTextRoom] = {};
    int32_t replayMode = 0;
    int32_t exceptionPhones[kExceptionPhoneSlots] = {};
    int32_t exceptionPhoneCount = 0;
    int32_t exceptionClasses[kExceptionClassSlots] = {};
    int32_t exceptionClassCount = 0;
    int32_t sentenceNumber = 0;
    int32_t wordRecords = 0;
    char workText[kWorkTextSize] = {};
    int32_t textLength = 0;
    int32_t heldWordCounts[kWordSlots] = {};
    int32_t nextHeld = 0;

    // Sentence coding.
    int32_t codes[kCodeSlots] = {};
    int32_t wordClasses[kCodeSlots] = {};
    int32_t vowelCounts[kWordSlots] = {};
    int32_t exceptionClassNext = 0; // next class the character pass takes
    // Word classes.
    int32_t firstPass[kWordSlots] = {};
    int32_t contextClasses[kWordSlots] = {};
    int32_t contextRefs[kWordSlots] = {}; // index into wordClasses; -1 ends
    int32_t contextPasses = 0;            // repetitions of the last context pass
    // Phrasing.
    int32_t strengths[kWordSlots] = {};
    int32_t phraseEnds[kWordSlots] = {};
    int32_t phraseTypes[kWordSlots] = {};
    int32_t groupEnds[kWordSlots] = {};
    int32_t groupMarks[kWordSlots] = {};
    int32_t groupVowels[kWordSlots] = {};
    int32_t merged[kMergedSlots] = {};
    // Transcription and stress.
    int32_t sounds[kSoundSlots] = {};
    int32_t phones[kSoundSlots] = {};
    int32_t stress[kWordSlots] = {};
    // Prosody stream and its phone entries' positions.
    int32_t prosody[kStreamSlots] = {};
    int32_t entryAt[kStreamSlots / 4] = {};

    int32_t textItems = 0;
};

// Lengths of the lists that end with 3002 (the count of codes before it,
// at most `slots`).
int ListLength(const int32_t* list, int slots);

} // namespace sorb

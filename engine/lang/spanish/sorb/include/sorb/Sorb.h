// The Spanish main task `sorb` (row 13 of the module table): gathers the
// words of the Spanish pre-processing task (SYC_SPA_HLP), plain words and
// separators, user exceptions and replay words (SYC_PREPROC) into
// sentences, runs the sentence pipeline (SorbPipeline.h) when a sentence
// closes, and writes phones, silences, marks and, with option L,
// descriptive text items for the unit matcher. Voices that are not
// Spanish pass every item unchanged.
//
// Task states:  idle --word item--> gathering (wordCount > 0)
//   gathering --sentence mark / limit / boundary item--> pipeline, first burst
//   output pending --one burst per go-loop pass--> output done; a boundary
//     item that closed the sentence is forwarded after the last burst
//   any --SYC_INT_CLEAR / SYC_INT_RESET--> reset (held items discarded)
// Foreign items inside a sentence are held and put after their word.
#pragma once

#include "syk/SykTask.h"

namespace sorb {

constexpr int kExitSentence = 1920; // read failure or a sentence too long
constexpr int kExitHold = 1904;     // a held item could not be queued

int SorbGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int SorbOpen(SykTask* task, const uint8_t* voiceStates, int argc, char** argv, void* reserved);
int SorbExec(SykTask* task);
int SorbClose(SykTask* task);
int SorbInterrupt(SykTask* task, int kind, void* arg);

constexpr SycModule SorbRow() {
    SycModule m;
    m.ginit = SorbGlobalInit;
    m.init = SorbOpen;
    m.exec = SorbExec;
    m.close = SorbClose;
    m.intr = SorbInterrupt;
    m.name = "sorb\t1.3.4\t14/12/95 (Sorbena)";
    return m;
}

} // namespace sorb

// The German prosody task dpro (row 8 of the module table): per sentence,
// the phrasing task's accent and transcription items become syllables,
// accents are normalised per accent phrase, and every phoneme goes out as
// a SYC_PHO phone with a duration and pitch from the regression trees;
// pauses go out as a ":" phone and a SYC_SIL. Items of a voice that is not
// German pass unchanged.
#pragma once

#include <cstdint>

#include "dpro/ProsodyCoder.h"
#include "syk/SykTask.h"

namespace ger {

int ProsodyOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int ProsodyGo(SykTask* task);
int ProsodyClose(SykTask* task);
int ProsodyInterrupt(SykTask* task, int kind, void* arg);

constexpr SycModule DproRow() {
    SycModule m;
    m.ginit = dpro::LoadProsodyTrees;
    m.init = ProsodyOpen;
    m.exec = ProsodyGo;
    m.close = ProsodyClose;
    m.intr = ProsodyInterrupt;
    m.name = "dpro 2.0 21/04/98 (prosody - german)";
    return m;
}

} // namespace ger

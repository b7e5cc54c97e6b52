// The German morphology task dmor (row 5 of the module table): its global
// init, which builds the MorphData block from the eleven files, and its
// task hooks. dmor joins the pre-processing's word pieces into words,
// analyses each and sends SYC_ALL_MOR_WORD / SYC_ALL_MOR_SEPR items;
// punctuation becomes SYC_ALL_MOR_WORD items, exceptions analyses. Items of
// a voice that is not German pass unchanged.
#pragma once

#include <cstdint>

#include "dmor/MorphData.h"
#include "syk/SykTask.h"

namespace ger {

int LoadMorphData(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
// The block the last global init built (empty before), and whether it can
// be written (false when it came from a mapped image).
dmor::MorphBlock MorphDataBlock();

int MorphOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int MorphGo(SykTask* task);
int MorphClose(SykTask* task);
int MorphInterrupt(SykTask* task, int kind, void* arg);

// One byte of a word to its lower-case form (DOS code page letters fold).
uint8_t GermanLower(uint8_t c);

constexpr SycModule DmorRow() {
    SycModule m;
    m.ginit = LoadMorphData;
    m.init = MorphOpen;
    m.exec = MorphGo;
    m.close = MorphClose;
    m.intr = MorphInterrupt;
    m.name = "dmor 2.0 21/04/98 (morphology - german)";
    return m;
}

} // namespace ger

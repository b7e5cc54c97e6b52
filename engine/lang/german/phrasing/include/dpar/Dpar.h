// The German phrasing and accent task dpar (row 6 of the module table):
// per sentence, every morphology word gets an accent code and, from a
// window of 21 words, the prosodic boundary after it; questions are marked
// in the sentence's final boundary. Items of a voice that is not German
// pass unchanged.
#pragma once

#include "dpar/PhraseTables.h"
#include "syk/SykTask.h"

namespace ger {

int PhraseOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int PhraseGo(SykTask* task);
int PhraseClose(SykTask* task);
int PhraseInterrupt(SykTask* task, int kind, void* arg);

constexpr SycModule DparRow() {
    SycModule m;
    m.ginit = dpar::LoadPhraseTrees;
    m.init = PhraseOpen;
    m.exec = PhraseGo;
    m.close = PhraseClose;
    m.intr = PhraseInterrupt;
    m.name = "dpar 2.0 21/04/98 (phrasing and accents - german)";
    return m;
}

} // namespace ger

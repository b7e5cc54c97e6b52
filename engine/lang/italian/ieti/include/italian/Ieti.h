// The Italian tagger task ieti (row 29): gives every word and punctuation
// cell of a stretch its part-of-speech tag (Ita_HLP_tag) from punctuation
// rules, the function-word lexicon and three suffix classes, applies user
// exceptions to the words they name, and passes everything on in order.
#pragma once

#include <cstdint>

#include "stad/SycStatic.h"
#include "syk/SykTask.h"

namespace ita {

int IetiGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
void IetiGlobalClose(int row);
int IetiInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int IetiExec(SykTask* task);
int IetiClose(SykTask* task);
int IetiIntr(SykTask* task, int kind, void* arg);

// The loaded lexicon (an empty handle before global init and after close).
SycStad IetiLexicon();

constexpr SycModule IetiRow() {
    SycModule m;
    m.ginit = IetiGlobalInit;
    m.init = IetiInit;
    m.exec = IetiExec;
    m.close = IetiClose;
    m.gclose = IetiGlobalClose;
    m.intr = IetiIntr;
    m.name = "ieti   2.0     21/04/98 (tagger - Italian)";
    return m;
}

} // namespace ita

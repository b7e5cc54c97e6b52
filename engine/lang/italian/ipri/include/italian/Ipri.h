// The Italian prosody task ipri (row 31): turns the words of a sentence,
// each with its stressed transcription, into SYC_PHO phones with durations
// and pitch movements, and punctuation into pause phones or SYC_SIL
// pauses; every other item keeps its place. No SYC_ITA_HLP item leaves it.
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

namespace ita {

int pri_open(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int pri_exec(SykTask* task);
int pri_close(SykTask* task);
int pri_intr(SykTask* task, int kind, void* arg);
int pri_reset(SykTask* task, const int* voice);

inline int PriReturnTrue(const uint8_t*, int, char**, void*) {
    return 1;
}
inline void PriNoOp(int) {}

constexpr SycModule IpriRow() {
    SycModule m;
    m.ginit = PriReturnTrue;
    m.init = pri_open;
    m.exec = pri_exec;
    m.close = pri_close;
    m.gclose = PriNoOp;
    m.intr = pri_intr;
    m.name = "ipri   2.0     21/04/98 (tagger - Italian)";
    return m;
}

} // namespace ita

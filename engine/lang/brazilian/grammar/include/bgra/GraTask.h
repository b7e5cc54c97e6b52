// The Brazilian grammatical classification task `bgra` (row 25 of the
// module table): collects the words of a sentence (SYC_BRZ_HLP records,
// plain word items, user exceptions) with the items between them, gives
// every word its class number with the grammar rules at the sentence end
// (SYC_VOX, SYC_SGM of mark class 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN),
// and sends each word on as a fresh 657-byte SYC_BRZ_HLP record, in input
// order with the held items. Voices of other languages pass unchanged.
//
// Task states:  idle --item of an active voice--> collecting
//               collecting --sentence end--> analyse, flush --> idle
//               collecting --SYC_INT_CLEAR / SYC_INT_RESET--> idle (discarded)
// The lexicon is loaded once by the global init and shared read-only.
#pragma once

#include "syk/SykTask.h"

constexpr int GRA_EXIT_FAILED = 2000; // analysis or read failure
constexpr int GRA_EXIT_KEEP = 1984;   // SycKeep of an exception item failed
constexpr int GRA_HELD_MAX = 1200;
constexpr int GRA_POSITIONS_MAX = 1600;

int gra_load(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
void gra_unload(int row);
int gra_open(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int graprocess(SykTask* task);
int gra_close(SykTask* task);
int gra_intr(SykTask* task, int kind, void* arg);

constexpr SycModule BgraRow() {
    SycModule m;
    m.ginit = gra_load;
    m.init = gra_open;
    m.exec = graprocess;
    m.close = gra_close;
    m.gclose = gra_unload;
    m.intr = gra_intr;
    m.name = "bgra   1.0     08/01/99 (grammatical classification - brazilian)";
    return m;
}

// The Brazilian phonetic conversion task bfon (row 26 of the module
// table): collects a sentence's SYC_BRZ_HLP words with the items between
// them, has the transcriber fill phonemes, syllables and stress at the
// sentence end, and sends each word again as a 657-byte record, in input
// order with the held items. Exception words (phonemes already filled)
// are only reformatted. Voices of other languages pass unchanged.
//
// Task states:  idle --word of a Brazilian voice--> collecting
//               collecting --SYC_VOX / mark of 48 or more / SYC_FLUSH /
//                            SYC_NIP / SYC_FIN--> transcribe, send --> idle
//               collecting --SYC_INT_CLEAR / SYC_INT_RESET--> idle (dropped)
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

namespace brz {

inline constexpr int BFON_EXIT_FAILED = 2016;
inline constexpr int BFON_HELD_MAX = 1200;
inline constexpr int BFON_SLOTS_MAX = 1600;

int BfonInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int BfonExec(SykTask* task);
int BfonClose(SykTask* task);
int BfonIntr(SykTask* task, int kind, void* arg);

// One item of the go loop, and the Brazilian flag of a voice (the tests
// drive the task with them).
void bfon_handle_item(SykTask* task, SycItem& item);
void bfon_set_voice_flag(SykTask* task, int voice, bool brazilian);

// Reformats an exception word's record in place (phonemes, syllables,
// stress, class).
void BfonReformatException(uint8_t* record);

inline int BfonGlobalInit(const uint8_t*, int, char**, void*) {
    return 1;
}

constexpr SycModule BfonRow() {
    SycModule m;
    m.ginit = BfonGlobalInit;
    m.init = BfonInit;
    m.exec = BfonExec;
    m.close = BfonClose;
    m.intr = BfonIntr;
    m.name = "bfon   1.0     15/01/99 (orthographic-phonetic conversion - brazilian)";
    return m;
}

} // namespace brz

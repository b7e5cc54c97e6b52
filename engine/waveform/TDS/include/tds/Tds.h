// The tds task (row 16 of the module table): PSOLA synthesis between the
// regulator and the audio output. Its hooks, voice selection and the
// interrupts; the synthesis itself is in TdsSynthesis.h.
//
// Voice states:  no voice (unit items pass through unchanged)
//                  --SYC_VOX / SYC_INT_RESET / init: TdsSelectVoice-->
//                current voice with a loaded dictionary (samples made)
// Options (upper case): /C [n] parts kept by the task (6 without a number),
// /H start without a voice and load no voice data.
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

struct TdsContext;

int TdsInit(SykTask* task, const uint8_t* voiceCodes, int argc, char** argv, void* reserved);
int TdsExec(SykTask* task);
int TdsClose(SykTask* task);
int TdsInterrupt(SykTask* task, int kind, void* arg);

// Makes voice v current; 1 on success, 0 when no voice could be taken.
int TdsSelectVoice(TdsContext* ctx, int v);
// Drops the synthesis state (SYC_INT_CLEAR) / clears and selects v.
void TdsClear(TdsContext* ctx);
int TdsReset(TdsContext* ctx, int v);
// Pause accounting of a SYC_SIL of `ms` milliseconds at the current rate.
void TdsAccountPause(TdsContext* ctx, uint32_t ms);

// The module table row (row 16): the shared do-nothing global hooks.
constexpr SycModule TdsRow() {
    SycModule m;
    m.init = TdsInit;
    m.exec = TdsExec;
    m.close = TdsClose;
    m.intr = TdsInterrupt;
    m.name = "tds 1.0.3 24/02/97 (psola synthesis)";
    return m;
}

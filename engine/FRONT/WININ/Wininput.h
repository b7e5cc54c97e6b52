// wininput, row 0 of the module table: the first task of the input set. It
// has no input stream; it takes the client's text through the client text
// link in pieces of at most 511 characters and puts them out as SYC_TXT
// items, with SYC_FLUSH after the last piece of each client text. It opens
// its stream with the voice (SYC_VOX), the alphabet (SYC_ALPHA, DOS) and the
// first segment mark, idles in WaitForClient when there is nothing to do,
// drops the rest of the text on a purge and ends the run (exit code 2) once
// the client has closed the engine.
//
// Log mark: positive n once LOG mark n went out; -n when it is due at the
// next exec step (starts at -1, every interrupt makes the next one due).
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

constexpr int WININPUT_EXIT_CLOSED = 2;
constexpr int SGM_SUB_DEB = 0;
constexpr int SGM_SUB_TXT = 72;
constexpr int SGM_SUB_LOG = 127;

struct WininputState {
    int32_t voice = 0;
    int32_t lastResult = 0;
    uint32_t closeSeen = 0;
    int16_t logMark = -1;
    uint16_t textMark = 1;
};

int WininputGInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int WininputInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int WininputExec(SykTask* task);
void WininputGClose(int row);
int WininputInterrupt(SykTask* task, int kind, void* arg);

// The module table row.
constexpr SycModule WininputModule() {
    SycModule m;
    m.ginit = WininputGInit;
    m.init = WininputInit;
    m.exec = WininputExec;
    m.close = SycFreePrivateData;
    m.gclose = WininputGClose;
    m.intr = WininputInterrupt;
    m.name = "wininput";
    return m;
}

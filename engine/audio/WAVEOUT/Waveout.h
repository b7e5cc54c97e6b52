// waveout, row 17 of the module table: the last task of the output set. It
// reads the samples (SYC_SIG), pauses (SYC_SIL), phoneme synchronisation and
// prosody records, bookmarks, gain changes, segment and end marks that the
// synthesis sends down the channel and hands them to the audio output
// object (AudioOut.h), which queues the samples and delivers them and the
// notifications to the client window. It writes no items.
//
// Task states:
//   running --FIFO refuses an item / pause over 500 ms split--> waiting (mode 1:
//             until the FIFO holds less than half its capacity)
//   running --SYC_FLUSH, SYC_NIP, SYC_SIG_FILE--> waiting (mode 2: until empty)
//   waiting --drain condition met--> running, the held item first
//   any --interrupt 2--> paused --interrupt 3--> as before
//   any --purge (interrupt 6 or 7)--> running, FIFO and hold emptied
//   any --SYC_FIN--> ended
// While waiting each exec step is one drain step (DrainStep) instead of an
// item read; while paused the task reads nothing.
//
// Pauses are summed until what follows them is known: before samples they
// go out whole, before the end of a text that has spoken (SYC_FLUSH,
// SYC_FIN) at most WAVEOUT_END_PAUSE_MS of them (a text of pauses alone
// keeps them). A sentence's pause (about a second in most
// chains) would else keep the client's next text waiting for nothing.
// Phoneme and prosody records and notifications read meanwhile wait with
// the item that ended the pauses (`behind`, in order) until the pauses
// are pushed, so they keep their place in the audio.
#pragma once

#include <cstdint>

#include "syk/SycItem.h"
#include "syk/SykTask.h"

constexpr int WAVEOUT_DEFAULT_RATE = 8000;
constexpr int WAVEOUT_MAX_PAUSE_MS = 500; // longest pause pushed at once
constexpr int WAVEOUT_END_PAUSE_MS = 200; // longest pause a text ends with
constexpr int WAVEOUT_BEHIND_MAX = 16;    // records kept behind waiting pauses
constexpr int WAVEOUT_NAME_MAX = 260;
constexpr uint16_t WAVEOUT_UNIT_GAIN = 32767;
constexpr int PARAM_MOD_VOLUM = 12; // relative gain sub-kind
constexpr int PARAM_ABS_GAIN = 20;  // absolute gain sub-kind

struct WaveoutState {
    SykTask* task = nullptr;
    int32_t paused = 0;
    int32_t rate = WAVEOUT_DEFAULT_RATE;
    int32_t waitActive = 0;
    int32_t waitMode = 0; // 1: below half, 2: empty
    char soundFile[WAVEOUT_NAME_MAX + 1] = {};
    int32_t gainActive = 0;                  // ((factor x 100) >> 15) - 100; scaling while not 0
    uint16_t gainFactor = WAVEOUT_UNIT_GAIN; // in 1/32768
    SycItem held;                            // kind 0: none
    uint32_t pauseMs = 0;                    // pauses read and not yet pushed
    bool spoke = false;                      // samples since the last end of text
    SycItem behind[WAVEOUT_BEHIND_MAX];      // the items after them, in order
    int behindHead = 0, behindCount = 0;
};

int WaveoutInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int WaveoutExec(SykTask* task);
int WaveoutClose(SykTask* task);
int WaveoutInterrupt(SykTask* task, int kind, void* arg);

// Scales 16-bit little-endian samples in place by factor / 32768, with
// saturation at the 16-bit limits.
void WaveoutScale(uint8_t* samples, int bytes, uint16_t factor);
// Sets the gain factor and reports it to the master (NOTIF request).
void WaveoutSetGain(WaveoutState* state, uint16_t gain);

constexpr SycModule WaveoutRow() {
    SycModule m;
    m.ginit = nullptr; // always succeeds
    m.init = WaveoutInit;
    m.exec = WaveoutExec;
    m.close = WaveoutClose;
    m.gclose = nullptr; // nothing to do
    m.intr = WaveoutInterrupt;
    m.name = "waveout";
    return m;
}

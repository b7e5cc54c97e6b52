// The Brazilian prosody task `bpsd` (row 27 of the module table): collects
// a sentence's SYC_BRZ_HLP word records (with phonemes, syllables, stress
// and class) and the items between them, runs the current voice's prosody
// model at the sentence end (SYC_VOX, SYC_SGM of mark class 48 or more,
// SYC_FLUSH, SYC_NIP, SYC_FIN), and sends the phones as SYC_PHO items (long
// pauses completed by SYC_SIL) interleaved with the held items by phoneme
// count. Voices of other languages pass unchanged.
//
// Task states:  idle --item of an active voice--> collecting
//               collecting --sentence end--> run model, flush --> idle
//               collecting --SYC_INT_CLEAR / SYC_INT_RESET--> idle (discarded)
// The data files are loaded at open; the models of every Brazilian voice
// of the channel are built then, so a voice switch loads nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "bpsd/PhoneEntry.h"
#include "syk/SykTask.h"

constexpr int PSD_EXIT_FAILED = 2032;
constexpr int PSD_HELD_MAX = 1200;
constexpr int PSD_POSITIONS_MAX = 10000;

int psd_open(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int psdprocess(SykTask* task);
int psd_close(SykTask* task);
int psd_intr(SykTask* task, int kind, void* arg);

// The payload of a phone's SYC_PHO item (8 + 4n bytes) as the task writes it.
std::vector<uint8_t> PhoneItemPayload(const PhoneEntry& phone);

constexpr SycModule BpsdRow() {
    SycModule m;
    m.init = psd_open;
    m.exec = psdprocess;
    m.close = psd_close;
    m.intr = psd_intr;
    m.name = "bpsd   1.0     08/01/99 (prosody - brazilian)";
    return m;
}

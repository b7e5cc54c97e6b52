// The English transcriber task exsc (row 23 of the module table): holds
// the English items of a sentence and every item that arrives meanwhile
// in the shared sentence stock (500 cells, 100 held items, slices of 37),
// and at the sentence end gives every word without a transcription its
// phones, syllables and stress (Lngst_xsc) for its tag and the current
// voice's variety (826 British, 850 American), then sends every item on in
// input order. Items of a voice of another language pass unchanged.
//
// The lexicon's four files (resource stage "Transcriber") and the rules
// file ("Rules", default "trans_rules") are loaded once by the global init
// into static data, with the four phone tries; all are read only after.
#pragma once

#include <array>
#include <cstdint>

#include "exsc/WordTranscription.h"
#include "libtarch.h"
#include "syk/SykTask.h"

namespace eng {

constexpr int EXSC_RING_SIZE = 500;
constexpr int EXSC_HELD_SIZE = 100;
constexpr int EXSC_VOICES = 36;
constexpr size_t EXSC_TEXT_MAX = 767; // of a 768-byte buffer

struct XscContext {
    int32_t voice = -1;
    std::array<uint8_t, EXSC_VOICES> voiceIsEnglish{};
    std::array<int32_t, EXSC_VOICES> voiceCountry{};
    int32_t english = 0;
    int32_t country = 0;
    int32_t verbose = 0;
    std::array<tarch::cell*, EXSC_RING_SIZE> ring{};
    int32_t ringCount = 0;
    int32_t ringStart = 0;
    int32_t pending = 0;
    std::array<SycItem, EXSC_HELD_SIZE> held{};
    int32_t heldNext = 0;
    int32_t heldCount = 0;
    int32_t flush = 0;
};

// A voice change also takes the voice's country (0 outside the list).
void stock_set_voice(XscContext* c, int voice);

// What the global init loaded (empty before and after).
const XscData& exsc_data();

int ExscGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
void ExscGlobalClose(int row);
int ExscInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int ExscExec(SykTask* task);
int ExscClose(SykTask* task);
int ExscIntr(SykTask* task, int kind, void* arg);

constexpr SycModule ExscRow() {
    SycModule m;
    m.ginit = ExscGlobalInit;
    m.init = ExscInit;
    m.exec = ExscExec;
    m.close = ExscClose;
    m.gclose = ExscGlobalClose;
    m.intr = ExscIntr;
    m.name = "exsc\t2.0     21/04/98 (transcriber - english)";
    return m;
}

} // namespace eng

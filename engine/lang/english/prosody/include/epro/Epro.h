// The English prosody task epro (row 21 of the module table), the last of
// the English chain: stocks a sentence's English items and every other
// item that arrives meanwhile (the shared sentence stock with 1,500 cells
// and 300 held items), runs the six stages one per pass (reading,
// phrasing, accents and boundaries, connected speech and durations, pitch,
// allophones) and writes one SYC_PHO per phoneme with SYC_SIL pauses, the
// held items at their places between them, in slices of about 75 items.
// British and American voices differ by the country code (826, 850), which
// also chooses the duration model; both models are loaded once by the
// global init into static data and only read after. Items of a voice of
// another language pass unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "epro/DurationModel.h"
#include "epro/PhoneOutput.h"
#include "epro/SentenceReading.h"
#include "libtarch.h"
#include "syk/SykTask.h"

namespace eng {

constexpr int EPRO_CELLS = 1500;
constexpr int EPRO_HELD = 300;
constexpr int EPRO_VOICES = 36;
constexpr int EPRO_SLICE = 75;
constexpr int EPRO_STAGES = 6;

struct ProContext {
    int32_t voice = -1;
    std::array<uint8_t, EPRO_VOICES> voiceIsEnglish{};
    std::array<int32_t, EPRO_VOICES> voiceSex{};
    std::array<int32_t, EPRO_VOICES> voiceCountry{};
    std::array<int32_t, EPRO_VOICES> voiceProsodyKind{};
    int32_t english = 0, sex = 1, country = 0, prosodyKind = 2;
    int32_t trace = 0, marks = 0;
    const DurationModel* durationModel = nullptr;
    RecencyStack recency;
    std::array<tarch::cell*, EPRO_CELLS> ring{};
    int32_t ringCount = 0, ringStart = 0;
    int32_t stage = 0;
    std::array<SycItem, EPRO_HELD> held{};
    int32_t heldNext = 0, heldCount = 0;
    int32_t syllableMarkCount = 0, wordMarkCount = 0;
    int32_t flush = 0;
    Sentence sentence;
    size_t cursor = 0; // next link of the phoneme walk to output
    bool closedWord = false;
    std::vector<OutItem> outItems; // one phoneme's items, their room kept
};

// Sentence-stock hooks of the prosody task (found by argument lookup).
inline bool stock_pending(const ProContext* c) {
    return c->stage != 0;
}
inline void stock_mark_pending(ProContext* c) {
    if (c->stage == 0) c->stage = 1;
}
void stock_clear_pending(ProContext* c);
inline int stock_force_limit(const ProContext*) {
    return EPRO_CELLS;
}
void stock_set_voice(ProContext* c, int voice);
void stock_output_held(SykTask* task, ProContext* c, SycItem& item);
void stock_output_slice(SykTask* task, ProContext* c);

// Runs the next stage of the pending sentence.
void epro_run_stage(ProContext* c);
// The two models the global init loaded (empty before and after).
const DurationModel& epro_model(bool american);

// Loads both models afresh (what an earlier init left is dropped first).
int EproGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int EproInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int EproExec(SykTask* task);
int EproClose(SykTask* task);
int EproIntr(SykTask* task, int kind, void* arg);

constexpr SycModule EproRow() {
    SycModule m;
    m.ginit = EproGlobalInit;
    m.init = EproInit;
    m.exec = EproExec;
    m.close = EproClose;
    m.intr = EproIntr;
    m.name = "epro\t2.0\t21/04/98 (prosody - english)";
    return m;
}

} // namespace eng

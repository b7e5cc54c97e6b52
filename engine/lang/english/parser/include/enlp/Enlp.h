// The English parser task enlp (row 20 of the module table): holds the
// English items of a sentence and every item that arrives meanwhile in the
// shared sentence stock (a ring of 1500 cells, forced at 500, 100 held
// items, slices of 37), and at the sentence end computes a labelled
// bracketing from the tags in four steps, one per scheduling point:
//   1 tokens from the ring (tags, text brackets)
//   2 initial bracketing and rebracketing (a parse that would need 1500
//     cells or more leaves the sentence unchanged: step back to 0)
//   3 labels
//   4 the ring rebuilt with one bracket item ("(", "(NP", ")") per
//     bracket, the sentence's old bracket items dropped
// then sends every item on in input order. The label-pair index is built
// once by the global init and only read afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "enlp/Bracketing.h"
#include "libtarch.h"
#include "syk/SykTask.h"

namespace eng {

constexpr int NLP_CELLS = 1500;
constexpr int ENLP_HELD_SIZE = 100;
constexpr int ENLP_VOICES = 36;

struct NlpContext {
    int32_t voice = -1;
    std::array<uint8_t, ENLP_VOICES> voiceIsEnglish{};
    int32_t english = 0;
    int32_t verbose = 0;
    std::array<tarch::cell*, NLP_CELLS> ring{};
    int32_t ringCount = 0;
    int32_t ringStart = 0;
    int32_t step = 0;
    std::array<tarch::cell*, NLP_CELLS> labelCells{};
    int32_t tagCount = 0, bracketCellCount = 0, tokenCount = 0, parseLength = 0, otherCellCount = 0;
    std::vector<const char*> tokens;
    Parse parse;
    std::array<SycItem, ENLP_HELD_SIZE> held{};
    int32_t heldNext = 0;
    int32_t heldCount = 0;
    int32_t flush = 0;
};

// The stock's view of a pending sentence: a parse step to run.
bool stock_pending(const NlpContext* c);
void stock_mark_pending(NlpContext* c);
void stock_clear_pending(NlpContext* c);

// Runs the next parse step.
void enlp_parse_step(NlpContext* c);

int EnlpGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
void EnlpGlobalClose(int row);
int EnlpInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int EnlpExec(SykTask* task);
int EnlpClose(SykTask* task);
int EnlpIntr(SykTask* task, int kind, void* arg);

constexpr SycModule EnlpRow() {
    SycModule m;
    m.ginit = EnlpGlobalInit;
    m.init = EnlpInit;
    m.exec = EnlpExec;
    m.close = EnlpClose;
    m.gclose = EnlpGlobalClose;
    m.intr = EnlpIntr;
    m.name = "enlp   2.0     21/04/98 (parser - english)";
    return m;
}

} // namespace eng

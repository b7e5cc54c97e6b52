// German word analysis: one lower-cased word (and an optional tag) to its
// analysis string "phonemic form[ CATEGORY]" through a lattice over the
// word's positions in which the graphemic rule automaton and the word
// grammar of MorphData run together, lexicon entries being found in the
// character tree; then the phonetic rule sets rewrite the joined outputs.
// Called by the dmor task for every word; the work area is part of the
// task's private data, so an analysis allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dmor/MorphData.h"
#include "syk/SykTask.h"

namespace dmor {

constexpr int kWordMax = 150;
constexpr int kChartMax = 9000;
constexpr int kBuckets = 64;
constexpr int kRulePositions = 900;
constexpr int kRuleElements = 8;
constexpr int kTextMax = 2048; // outputs joined, rewritten string, analysis

struct ChartNode {
    int32_t key = 0; // graphemic state + 50 x word-grammar state
    int16_t next = -1;
    int32_t entry = -1;
    int32_t cost = 0;
    int16_t pred = -1;
    int16_t nextSolution = -1;
};

struct RuleElement {
    int16_t state = 0, prev = -1, entry = -1;
};

struct WorkArea {
    std::array<ChartNode, kChartMax> chart{};
    int nodeCount = 0;
    std::array<std::array<int16_t, kBuckets>, kWordMax + 1> buckets{};
    std::array<std::array<int16_t, kDfaStates>, kWordMax + 1> states{};
    std::array<int, kWordMax + 1> stateCount{};
    char word[kWordMax + 1] = {};
    int length = 0;
    int segStart = 0, segState = 0, minEnd = 0, pass = 1;
    int solutions = -1;
    bool chartFullReported = false; // the chart overflow is reported once a word
    std::array<int32_t, kChartMax> chain{}; // entries of the chosen path
    // The phonetic rule work area.
    std::array<std::array<RuleElement, kRuleElements>, kRulePositions + 1> elements{};
    std::array<int, kRulePositions + 1> elementCount{};
    std::array<int, kRulePositions + 1> unitStart{};
    char joined[kTextMax] = {};
    char rewritten[kTextMax] = {};
};

// Fills `out` (kTextMax bytes, NUL-terminated) with the analysis string.
// A word no pass analyses is read by its letter groups (the cluster
// lexicon's longest keys, the group after a caret or else the first one
// stressed) and reported once as a warning; `out` stays empty only when
// not one letter group is found. Afterwards w.pass is the pass that
// analysed the word, 4 for the letter-group reading. The tag is "" for none; a new tag
// is added to the symbol table only when the block is writable. `task`
// gives the messages their location (may be null).
void AnalyseWord(const MorphBlock& m, WorkArea& w, SykTask* task, std::string_view word,
                 std::string_view tag, char* out);

// The phonetic rule sets applied to `text` in place (kTextMax bytes).
void ApplyPhoneticRules(const MorphBlock& m, WorkArea& w, char* text);

} // namespace dmor

// The trained trees file (english_prosody.trees, made at build time): the
// F0 target tree in the form the pitch stage walks. Text, "#" starts a
// comment line; a section "f0 NODES ROOT" is followed by NODES lines
// "FEATURE THRESHOLD CHILD0 CHILD1 T1 T2 T3 T4 T5" (feature -1 a leaf,
// whose five targets are whole Hz), then any "tree" sections of trained
// prosodic decision trees (DecisionTreeData.h). Loaded once by the task's global init
// through static data (load_trained_trees is the SycLoadStad reader);
// install_trained_trees makes its tree the one pitch_target_tree() gives.
// Without the file the compiled-in fallback stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "epro/DecisionTreeData.h"
#include "epro/PitchContour.h"
#include "stad/SycStatic.h"

namespace eng {

struct TrainedTrees {
    std::vector<PitchNode> pitch;
    int pitchRoot = 0;
    std::vector<DecisionTreeData> decisions;
};

// Every fault (a section or number missing, a child or feature out of
// range, a child that is not a later node, so no walk can loop) is put in
// `error` with its line, and fails the parse.
bool parse_trained_trees(std::string_view text, TrainedTrees& out, std::string& error);
std::vector<uint8_t> encode_trained_trees(const TrainedTrees& t);
bool decode_trained_trees(const uint8_t* block, size_t size, TrainedTrees& out);

int load_trained_trees(int zone, SycStad entry, void* arg);
bool install_trained_trees(int zone, uint32_t offset);
// Back to the compiled-in fallback (tests).
void forget_trained_trees();
// The installed F0 tree, null when none.
const PitchTree* installed_pitch_tree();

} // namespace eng

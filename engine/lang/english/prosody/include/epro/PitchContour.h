// The English F0 contour, the fifth prosody stage: syllable records from
// the phoneme durations, five pitch targets per syllable from the target
// tree (103 binary features per record), a piecewise straight pitch line,
// and its samples into the phonemes' "f0" and turning points "f1".."f3" at
// "pdur1".."pdur3". The target tree is a table of inner nodes (feature,
// threshold, two children) and leaves (five values in Hz): the trained one
// of the trees file (TrainedTrees.h) once installed, else a fallback of one
// leaf compiled in (see pitch_target_tree()).
// Used by the prosody task.
#pragma once

#include <array>
#include <span>

#include "epro/Sentence.h"

namespace eng {

constexpr int PITCH_FEATURES = 103;

struct PitchNode {
    int16_t feature; // -1 a leaf
    double threshold;
    std::array<int16_t, 2> child;
    std::array<int16_t, 5> target;
};

struct PitchTree {
    std::span<const PitchNode> nodes;
    int root;
};

const PitchTree& pitch_target_tree();

struct SyllableRecord {
    double start = 0, end = 0, nucleusStart = 0, nucleusEnd = 0, voicedEnd = 0, pauseBefore = 0;
    bool lengthened = false;
    int accent = 0, boundary = 0;
};

std::vector<SyllableRecord> syllable_records(const Sentence& s);
std::array<uint8_t, PITCH_FEATURES> pitch_features(const std::vector<SyllableRecord>& r, size_t i);
// The five targets of a walk to a leaf; a damaged table (a child or a
// feature out of range, a walk longer than the table) gives the table's
// first leaf, or 100 Hz each without one.
std::array<int, 5> pitch_targets(const PitchTree& tree, const std::array<uint8_t, PITCH_FEATURES>& f);

// sex 1 male (targets halved + 5), else female.
void pitch_contour(Sentence& s, int sex, const PitchTree& tree = pitch_target_tree());

} // namespace eng

// A decision tree of the prosody's form (set tests and thresholds over the
// feature vector) fitted on what its leaves do to durations: each example
// (a syllable) carries the sums of its phones' squared duration error as a
// quadratic in the leaf's pair (strength, lengthening):
//   error(v) = c - 2 b.v + v.A.v   (ms^2)
// so that a leaf's best pair solves (A + ridge) v = b, and a split is worth
// the error it takes away. Grown best split first while both sides keep
// `minLeaf` examples and the leaves stay within `maxLeaves`.
#pragma once

#include <array>
#include <vector>

#include "epro/DecisionTrees.h"
#include "epro/TrainedTrees.h"

namespace enprosody {

struct Quadratic {
    double a00 = 0, a01 = 0, a11 = 0, b0 = 0, b1 = 0, c = 0;
    void add(const Quadratic& q);
    void sub(const Quadratic& q);
    // The best pair (with a small ridge towards 0) and the error taken
    // away by it from c.
    std::array<double, 2> best() const;
    double gain() const;
};

struct Candidate {
    eng::TreeFeature feature;
    int offset;
    bool set; // a set test (classes, stress, accents), else a threshold
};

struct DurationExamples {
    std::vector<Candidate> candidates;
    std::vector<std::vector<int32_t>> x; // one value per candidate, per example
    std::vector<Quadratic> q;
};

// A table of the trees file (its "strength" or "final" section).
eng::TableTree fit_duration_tree(const DurationExamples& e, size_t minLeaf, size_t maxLeaves);

} // namespace enprosody

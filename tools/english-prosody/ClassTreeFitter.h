// A classification tree of the prosody's table form (set tests on class
// features, "above t" tests on counts, t a whole number and a half), grown
// best split first on Gini impurity: each step splits the leaf whose best
// test takes away the most impurity, while both sides keep at least
// `minLeaf` examples and the leaves stay within `maxLeaves`. A set test
// lists the values that go to its first branch; a value it was not fitted
// on goes to the other one. Sibling leaves of one class are joined after
// growing, so a test always changes the answer somewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "epro/DecisionTrees.h"
#include "epro/TrainedTrees.h"

namespace enprosody {

// A question the fitter may ask: a feature at a window offset, as a set
// test or as a threshold.
struct Question {
    eng::TreeFeature feature;
    int offset;
    bool set;
};

struct ClassExamples {
    std::vector<Question> questions;
    std::vector<int32_t> x; // per row, one value per question
    std::vector<int> y;     // per row, the class (a small positive number)
    size_t rows() const { return y.size(); }
    void add(const eng::ProsodyFeatures& f, int label);
};

eng::TableTree fit_class_tree(const ClassExamples& e, size_t minLeaf, size_t maxLeaves);

// The class a tree gives a row of `e` (a tree fitted on e's questions).
int classify(const eng::TableTree& t, const ClassExamples& e, size_t row);

// The most frequent class of `e` (the smallest on ties), 0 when empty.
int majority_class(const ClassExamples& e);

} // namespace enprosody

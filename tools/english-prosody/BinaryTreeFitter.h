// A regression tree over binary features (value 0 or 1, split "above 0"),
// grown best split first: each step splits the leaf whose best feature
// takes away the most squared error over all outputs, while both sides keep
// at least `minLeaf` examples and the leaves stay within `maxLeaves`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace enprosody {

struct BinaryExamples {
    size_t features = 0, outputs = 0;
    std::vector<uint8_t> x; // features per row
    std::vector<double> y;  // outputs per row
    size_t rows() const { return outputs ? y.size() / outputs : 0; }
};

struct BinaryTreeNode {
    int feature = -1; // -1: a leaf
    int child[2] = {-1, -1}; // [0] feature 0, [1] feature 1
    std::vector<double> value; // the leaf's mean outputs
};

struct BinaryTree {
    std::vector<BinaryTreeNode> nodes; // root 0
    const std::vector<double>& predict(const uint8_t* x) const;
};

BinaryTree fit_binary_tree(const BinaryExamples& e, size_t minLeaf, size_t maxLeaves);

} // namespace enprosody

// Decision and regression trees of a fixed number of nodes, grown best
// split first (the split that lowers the impurity most among all leaves)
// over small integer features (-1 to 63), a split being "feature > t".
// Classification trees minimise the Gini impurity, regression trees the
// squared error summed over their outputs. When no leaf can be split any
// more before the count is reached, the rest are splits that send every
// sample one way (counted in `padding`). Used by german-prosody to fit
// the German phrasing and prosody tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace germanwords {

struct TreeData {
    size_t features = 0;
    std::vector<const int32_t*> x; // each sample's features
};

// Phrasing-task layout: `inner` nodes of six integers {feature, threshold,
// next not greater, next greater (-1 a leaf), class not greater, class
// greater}; the root is the last node.
std::vector<std::array<int32_t, 6>> FitClassTree(const TreeData& d, const std::vector<int>& labels, int classes,
                                                 size_t inner, size_t minLeaf, size_t* padding);

// Prosody-task layout: 2 x inner + 1 nodes of 4 + outputs integers
// {feature or -1 for a leaf, threshold, next not greater, next greater,
// the leaf's values}; the root is the last node. Leaf values are the
// rounded means, held within [lo, hi].
std::vector<std::vector<int32_t>> FitRegressionTree(const TreeData& d, const std::vector<std::vector<double>>& y,
                                                    size_t inner, size_t minLeaf, int lo, int hi,
                                                    size_t* padding);

// The class or the values a table gives for one sample (the engine's walks).
int WalkClassTree(const std::vector<std::array<int32_t, 6>>& t, const int32_t* x);
const std::vector<int32_t>& WalkRegressionTree(const std::vector<std::vector<int32_t>>& t, const int32_t* x);

} // namespace germanwords

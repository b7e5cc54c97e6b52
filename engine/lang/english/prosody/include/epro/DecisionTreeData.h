// Prosodic decision trees as data: a trained tree that the trees file
// carries (english_prosody.trees, made at build time) in place of the
// compiled-in table of the same name. A section is
//   tree NAME NODES
// followed by NODES lines, node 0 the root, each one of
//   leaf A B                                  the result (A, B)
//   set FEATURE OFFSET IN OTHER V1 V2 ...     a value in {V...} goes to IN
//   above FEATURE OFFSET THRESHOLD NO YES     value > THRESHOLD goes to YES
// FEATURE is a feature name of the prosody's feature vector
// ("wordsToPunctuation", "tagWindow" ...), OFFSET its window offset (0 for
// a scalar). Every next node lies after its node, so no walk loops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "epro/DecisionTrees.h"

namespace eng {

struct TreeNodeData {
    TreeNodeKind kind = TN_LEAF;
    TreeFeature feature = TF_COUNT;
    int8_t offset = 0;
    double threshold = 0;
    std::vector<int32_t> in;
    std::array<int16_t, 2> next{0, 0};
    std::array<double, 2> leaf{0, 0};
};

struct DecisionTreeData {
    std::string name; // one of prosody_trees()' names
    std::vector<TreeNodeData> nodes;
};

// The feature's name in the files, and back (TF_COUNT when unknown).
const char* tree_feature_name(TreeFeature f);
TreeFeature tree_feature_of(std::string_view name);

// One node line's words; false with the reason in `error`.
bool parse_tree_node(const std::vector<std::string_view>& words, size_t index, size_t count, TreeNodeData& out,
                     std::string& error);
// A whole tree is sound: a known name, next nodes after their node and
// inside the tree, features and offsets in range.
bool tree_data_sound(const DecisionTreeData& t);
void write_tree_data(const DecisionTreeData& t, std::string& out);

// The static-data form, appended to the trees block; decode reads exactly
// `size` bytes and checks every tree.
void encode_tree_data(const std::vector<DecisionTreeData>& trees, std::vector<uint8_t>& out);
bool decode_tree_data(const uint8_t* p, size_t size, std::vector<DecisionTreeData>& out);

// A walkable view of a tree held elsewhere (its nodes point into it).
struct TreeView {
    std::vector<TreeNode> nodes;
    ProsodyTree tree{};
};
void make_tree_view(const DecisionTreeData& t, const ProsodyTree& compiled, TreeView& out);

// The installed trained tree of that name, null when none (see
// TrainedTrees.h).
const ProsodyTree* installed_decision_tree(std::string_view name);

} // namespace eng

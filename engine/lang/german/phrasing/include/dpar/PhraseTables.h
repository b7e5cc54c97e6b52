// The German phrasing task's fixed tables: punctuation, word classes,
// class marks, accent codes and boundary symbols (used by dpar, and the
// boundary symbols and class marks by dpro), and the two decision trees
// with their walk.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dpar {

extern const std::array<const char*, 6> kPunctuation;
extern const std::array<const char*, 37> kWordClasses;
extern const std::array<const char*, 37> kClassMarks;
extern const std::array<int, 13> kAccentCodes;
extern const std::array<const char*, 11> kBoundarySymbols;

// A node: feature index, threshold, next node when not greater, next node
// when greater (negative: a leaf), class of the not-greater leaf, class of
// the greater leaf.
using TreeNode = std::array<int32_t, 6>;
constexpr int kFeatures = 42;

// The built-in trees, used when the voice has no trained tables.
extern const std::array<TreeNode, 110> kPhraseTree; // root: the last node
extern const std::array<TreeNode, 302> kAccentTree;

// The trees the task walks: the voice's trained tables when global init
// loaded them (LoadPhraseTrees), else the built-in ones.
std::span<const TreeNode> PhraseTree();
std::span<const TreeNode> AccentTree();
// dpar's global init: the trained trees of the voice's resource file
// ("PhraseTree", "AccentTree"); 0 when a named table cannot be loaded.
int LoadPhraseTrees(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);

// The class the tree gives for the 42 features; a feature index outside
// the vector or a node number outside the tree ends the walk with class -1
// (which the callers report as out of range).
int WalkTree(std::span<const TreeNode> tree, const std::array<int32_t, kFeatures>& features);

} // namespace dpar

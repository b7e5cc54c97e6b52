// The seven prosodic decision trees (break, boundary tone, pause, accent,
// accent type, syllable strength, final syllable) over one feature vector
// (word windows of 15 entries at offsets -7..+7, a syllable window of 14
// at -6..+7, and scalars; -1000 stands for outside the sentence). The
// pause tree is in the code whole; the other six are tables of tests (set
// tests and thresholds) whose first tests are the known ones and whose
// other branches end in one leaf each (see prosody_trees()); the strength
// and final-syllable trees fitted at build time, when the trees file holds
// them (DecisionTreeData.h), take the place of their tables. Pure
// functions, no state. Used by the accent and boundary stage.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace eng {

constexpr int32_t OUTSIDE = -1000;
constexpr int32_t NO_PUNCTUATION_AHEAD = 2147483647;

struct ProsodyFeatures {
    // Word windows, index offset + 7.
    std::array<int32_t, 15> tag{}, breakIndex{}, breakIndexNorm{}, syntaxIndex{}, syntaxIndexNorm{}, head{};
    // Syllable window, index offset + 6.
    std::array<int32_t, 14> stress{};
    int32_t maxBreakIndex = 0, maxSyntaxIndex = 0;
    int32_t constituentForm = 6, breakType = 0;
    int32_t wordsSinceBoundary = 0, wordSyllablesSinceBoundary = 0, wordSyllables = 0;
    int32_t previousBoundary = OUTSIDE;
    int32_t nextPunctuationClass = OUTSIDE, wordsToPunctuation = NO_PUNCTUATION_AHEAD;
    int32_t previousPunctuationClass = OUTSIDE, wordsSincePunctuation = 0;
    int32_t previousAccent = OUTSIDE, syllablesSinceAccent = 0, syllablesSinceBoundary = 0;
    int32_t positionInWord = 0, syllableParity = 0, syllableAccent = 0;

    int32_t tagAt(int o) const { return tag[static_cast<size_t>(o + 7)]; }
    int32_t sinAt(int o) const { return syntaxIndexNorm[static_cast<size_t>(o + 7)]; }
    int32_t siAt(int o) const { return syntaxIndex[static_cast<size_t>(o + 7)]; }
    int32_t binAt(int o) const { return breakIndexNorm[static_cast<size_t>(o + 7)]; }
};

// Features a tree table can test: a window (with an offset) or a scalar.
enum TreeFeature : int8_t {
    TF_TAG, TF_BREAK_INDEX, TF_BREAK_NORM, TF_SYNTAX_INDEX, TF_SYNTAX_NORM, TF_HEAD, TF_STRESS,
    TF_MAX_BREAK, TF_MAX_SYNTAX, TF_FORM, TF_BREAK_TYPE, TF_WORDS_SINCE_BOUNDARY,
    TF_WORD_SYLLABLES_SINCE_BOUNDARY, TF_WORD_SYLLABLES, TF_PREVIOUS_BOUNDARY, TF_NEXT_PUNCTUATION,
    TF_WORDS_TO_PUNCTUATION, TF_PREVIOUS_PUNCTUATION, TF_WORDS_SINCE_PUNCTUATION, TF_PREVIOUS_ACCENT,
    TF_SYLLABLES_SINCE_ACCENT, TF_SYLLABLES_SINCE_BOUNDARY, TF_POSITION_IN_WORD, TF_SYLLABLE_PARITY,
    TF_SYLLABLE_ACCENT, TF_COUNT,
};

enum TreeNodeKind : int8_t { TN_LEAF, TN_SET, TN_THRESHOLD };

// A set test: a value in `in` goes to next[0], any other to next[1]. A
// threshold test: value > threshold goes to next[1], else next[0]. Every
// next index must lie after the node (the tables are checked on use).
struct TreeNode {
    TreeNodeKind kind;
    TreeFeature feature;
    int8_t offset;
    double threshold;
    std::span<const int32_t> in;
    std::array<int16_t, 2> next;
    std::array<double, 2> leaf;
};

struct ProsodyTree {
    const char* name;
    std::span<const TreeNode> nodes;
    std::array<double, 2> fallback; // the result when a table is damaged
};

int32_t tree_feature(const ProsodyFeatures& f, TreeFeature which, int offset);
std::array<double, 2> evaluate_tree(const ProsodyTree& tree, const ProsodyFeatures& f);

// The six tables, in the order below.
std::span<const ProsodyTree> prosody_trees();

int break_tree(const ProsodyFeatures& f);         // 1 break, 2 none
int boundary_tree(const ProsodyFeatures& f);      // 1, 2, 4 or 6
int pause_tree(const ProsodyFeatures& f, int boundary); // ms
int accent_tree(const ProsodyFeatures& f);        // 1 accented, 2 not
int accent_type_tree(const ProsodyFeatures& f);   // 1, 2 or 3
double strength_tree(const ProsodyFeatures& f);
std::pair<double, double> final_syllable_tree(const ProsodyFeatures& f); // prominence, lengthening

} // namespace eng

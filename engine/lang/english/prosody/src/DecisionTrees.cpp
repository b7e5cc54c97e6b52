// The six table trees and their evaluator (see DecisionTrees.h). Each
// table starts with the tests known for that tree; where the known part
// stops, a branch ends in one leaf. Node 0 is the root; a next index that
// does not lie after its node (or past the table) gives the tree's
// fallback, as does a walk longer than the table.
#include "epro/DecisionTrees.h"

#include "epro/DecisionTreeData.h"

namespace eng {
namespace {

// The lists below must have static storage, because the table nodes keep only a span over them.
constexpr int32_t kContentHeads[] = {1, 2, 3};
constexpr int32_t kFunctionNext[] = {12, 16, 20, 21, 23, 24, 26, 27, 28};
constexpr int32_t kContentNext[] = {9, 10, 11, 13, 17, 25, 29};
constexpr int32_t kNoBreakMarks[] = {5, 8, 19};
constexpr int32_t kBoundaryNext[] = {9, 10, 11, 12, 13, 16, 17, 20, 21, 23, 24, 25, 26};
constexpr int32_t kAccentable[] = {2, 3};
constexpr int32_t kContentWords[] = {9, 10, 11, 17, 25};
constexpr int32_t kFunctionWords[] = {12, 13, 16, 20, 21, 23, 24, 26, 27, 28, 29};

// Trees with a single answer read only the first value, so the second defaults to 0.
constexpr TreeNode leaf(double a, double b = 0) {
    return {TN_LEAF, TF_COUNT, 0, 0, {}, {0, 0}, {a, b}};
}
// The yes branch is stored first here but second in above(), so the argument order differs between
// the two. evaluate_tree depends on this: slot 0 is "in the set" for one and "not above" for the
// other.
constexpr TreeNode set(TreeFeature f, int8_t off, std::span<const int32_t> in, int16_t yes, int16_t no) {
    return {TN_SET, f, off, 0, in, {yes, no}, {0, 0}};
}
// Features are whole numbers, so the tables use thresholds halfway between: with 3.5, a value of 3
// takes the no branch and 4 the yes branch.
constexpr TreeNode above(TreeFeature f, int8_t off, double t, int16_t no, int16_t yes) {
    return {TN_THRESHOLD, f, off, t, {}, {no, yes}, {0, 0}};
}

// Break: 1 break, 2 none.
constexpr TreeNode kBreak[] = {
    /*0*/ set(TF_HEAD, 0, kContentHeads, 1, 2),
    /*1*/ above(TF_WORD_SYLLABLES_SINCE_BOUNDARY, 0, 3.5, 3, 4),
    /*2*/ set(TF_TAG, 1, kFunctionNext, 5, 6),
    /*3*/ above(TF_WORDS_TO_PUNCTUATION, 0, 0.5, 7, 8),
    /*4*/ set(TF_TAG, 1, kFunctionNext, 9, 16),
    /*5*/ leaf(2),
    /*6*/ set(TF_TAG, 1, kContentNext, 10, 11),
    /*7*/ leaf(1),
    /*8*/ leaf(2),
    /*9*/ leaf(1),
    /*10*/ above(TF_WORDS_TO_PUNCTUATION, 0, 0.5, 12, 13),
    /*11*/ leaf(2),
    /*12*/ set(TF_NEXT_PUNCTUATION, 0, kNoBreakMarks, 14, 15),
    /*13*/ leaf(2),
    /*14*/ leaf(2),
    /*15*/ leaf(1),
    /*16*/ above(TF_WORDS_TO_PUNCTUATION, 0, 0.5, 17, 18),
    /*17*/ leaf(1),
    /*18*/ leaf(2),
};

// Boundary tone: 4 L-L%, 6 L-H%.
constexpr TreeNode kBoundary[] = {
    /*0*/ above(TF_WORDS_TO_PUNCTUATION, 0, 0.5, 1, 2),
    /*1*/ leaf(4),
    /*2*/ set(TF_TAG, 1, kBoundaryNext, 3, 4),
    /*3*/ above(TF_WORD_SYLLABLES_SINCE_BOUNDARY, 0, 5.5, 5, 6),
    /*4*/ leaf(4),
    /*5*/ leaf(4),
    /*6*/ leaf(6),
};

// Accent: 1 accented, 2 not.
constexpr TreeNode kAccent[] = {
    /*0*/ set(TF_STRESS, 0, kAccentable, 1, 2),
    /*1*/ set(TF_TAG, 0, kContentWords, 3, 4),
    /*2*/ leaf(2),
    /*3*/ above(TF_SYLLABLES_SINCE_ACCENT, 0, 10.5, 5, 6),
    /*4*/ set(TF_TAG, 0, kFunctionWords, 7, 8),
    /*5*/ leaf(1),
    /*6*/ leaf(2),
    /*7*/ above(TF_WORD_SYLLABLES, 0, 1.5, 9, 10),
    /*8*/ leaf(2),
    /*9*/ leaf(2),
    /*10*/ leaf(1),
};

// Accent type: H* throughout.
constexpr TreeNode kAccentType[] = {
    /*0*/ above(TF_SYLLABLES_SINCE_BOUNDARY, 0, 3.5, 1, 2),
    /*1*/ leaf(1),
    /*2*/ leaf(1),
};

constexpr int32_t kWeakStress[] = {0, 2};

// Strength (prominence).
constexpr TreeNode kStrength[] = {
    /*0*/ set(TF_STRESS, 0, kWeakStress, 1, 2),
    /*1*/ leaf(0),
    /*2*/ leaf(0),
};

// Final syllable: (prominence, lengthening).
constexpr TreeNode kFinal[] = {
    /*0*/ above(TF_WORDS_TO_PUNCTUATION, 0, 0.5, 1, 2),
    /*1*/ leaf(0, 0),
    /*2*/ leaf(0, 0),
};

// The functions at the end pick their tree by its place in this list, so the order is fixed. The
// names are also the ones decode_tree_data accepts. The last pair is the fallback: no break, tone
// 4, no accent, accent type 1, and zeros for the two numeric trees.
constexpr ProsodyTree kTrees[] = {
    {"BreakTree", kBreak, {2, 0}},           {"BoundaryTree", kBoundary, {4, 0}},
    {"AccentTree", kAccent, {2, 0}},         {"AccentTypeTree", kAccentType, {1, 0}},
    {"StrengthTree", kStrength, {0, 0}},     {"FinalSyllableTree", kFinal, {0, 0}},
};

// Offset 1 with centre 7 reads slot 8. A slot beyond either end gives OUTSIDE, which the trees
// then test like any other value.
int32_t window(const auto& w, int offset, int centre) {
    const int i = offset + centre;
    return i >= 0 && i < static_cast<int>(w.size()) ? w[static_cast<size_t>(i)] : OUTSIDE;
}

} // namespace

// The offset matters only for the windowed features; the others ignore it. The centres here must
// agree with the ranges in offset_ok. An unknown feature reads as OUTSIDE.
int32_t tree_feature(const ProsodyFeatures& f, TreeFeature which, int o) {
    switch (which) {
    case TF_TAG: return window(f.tag, o, 7);
    case TF_BREAK_INDEX: return window(f.breakIndex, o, 7);
    case TF_BREAK_NORM: return window(f.breakIndexNorm, o, 7);
    case TF_SYNTAX_INDEX: return window(f.syntaxIndex, o, 7);
    case TF_SYNTAX_NORM: return window(f.syntaxIndexNorm, o, 7);
    case TF_HEAD: return window(f.head, o, 7);
    case TF_STRESS: return window(f.stress, o, 6);
    case TF_MAX_BREAK: return f.maxBreakIndex;
    case TF_MAX_SYNTAX: return f.maxSyntaxIndex;
    case TF_FORM: return f.constituentForm;
    case TF_BREAK_TYPE: return f.breakType;
    case TF_WORDS_SINCE_BOUNDARY: return f.wordsSinceBoundary;
    case TF_WORD_SYLLABLES_SINCE_BOUNDARY: return f.wordSyllablesSinceBoundary;
    case TF_WORD_SYLLABLES: return f.wordSyllables;
    case TF_PREVIOUS_BOUNDARY: return f.previousBoundary;
    case TF_NEXT_PUNCTUATION: return f.nextPunctuationClass;
    case TF_WORDS_TO_PUNCTUATION: return f.wordsToPunctuation;
    case TF_PREVIOUS_PUNCTUATION: return f.previousPunctuationClass;
    case TF_WORDS_SINCE_PUNCTUATION: return f.wordsSincePunctuation;
    case TF_PREVIOUS_ACCENT: return f.previousAccent;
    case TF_SYLLABLES_SINCE_ACCENT: return f.syllablesSinceAccent;
    case TF_SYLLABLES_SINCE_BOUNDARY: return f.syllablesSinceBoundary;
    case TF_POSITION_IN_WORD: return f.positionInWord;
    case TF_SYLLABLE_PARITY: return f.syllableParity;
    case TF_SYLLABLE_ACCENT: return f.syllableAccent;
    default: return OUTSIDE;
    }
}

// In kBreak, a head of 1 leads from node 0 to 1, 5 syllables since the boundary (above 3.5) to 4,
// and a next tag of 12 to 9, a leaf with 1: break.
std::array<double, 2> evaluate_tree(const ProsodyTree& tree, const ProsodyFeatures& f) {
    size_t at = 0;
    // Since each move goes forward the walk ends anyway; the step limit is a second guard. An
    // empty table goes straight to the fallback.
    for (size_t steps = 0; at < tree.nodes.size() && steps <= tree.nodes.size(); ++steps) {
        const TreeNode& n = tree.nodes[at];
        if (n.kind == TN_LEAF) return n.leaf;
        const int32_t v = tree_feature(f, n.feature, n.offset);
        bool second;
        if (n.kind == TN_SET) {
            // The second branch is assumed until a match is found, so an empty set always takes
            // it.
            second = true;
            for (int32_t x : n.in)
                if (x == v) second = false;
        } else {
            second = v > n.threshold;
        }
        const int next = n.next[second ? 1 : 0];
        // The index is tested before the move, so a bad branch ends in the fallback and is never
        // used to read a node.
        if (next <= static_cast<int>(at) || static_cast<size_t>(next) >= tree.nodes.size()) break;
        at = static_cast<size_t>(next);
    }
    return tree.fallback;
}

// The span covers a static table and stays valid for the whole run.
std::span<const ProsodyTree> prosody_trees() {
    return kTrees;
}

// This and the next three functions use the compiled tables directly and do not ask for an
// installed tree. The cast suits them because their leaves hold whole-number codes.
int break_tree(const ProsodyFeatures& f) {
    return static_cast<int>(evaluate_tree(kTrees[0], f)[0]);
}
// With 2 words to punctuation, a next tag of 9 and 6 syllables since the boundary, the path is 0,
// 2, 3, 6 and the tone is 6. With 0 words to punctuation it is 4 at once.
int boundary_tree(const ProsodyFeatures& f) {
    return static_cast<int>(evaluate_tree(kTrees[1], f)[0]);
}
// Stress 2 with tag 12 leads through nodes 1 and 4 to 7, where a word of two syllables is accented
// (1) and a word of one is not (2).
int accent_tree(const ProsodyFeatures& f) {
    return static_cast<int>(evaluate_tree(kTrees[2], f)[0]);
}
int accent_type_tree(const ProsodyFeatures& f) {
    return static_cast<int>(evaluate_tree(kTrees[3], f)[0]);
}
// The strength and final-syllable trees are fitted at build time on
// festival's durations; the compiled tables stand in without the file.
double strength_tree(const ProsodyFeatures& f) {
    // The lookup happens on every call, and a null result selects the compiled table, whose leaves
    // and fallback are all 0. Strength therefore varies only with an installed tree.
    const ProsodyTree* trained = installed_decision_tree(kTrees[4].name);
    return evaluate_tree(trained ? *trained : kTrees[4], f)[0];
}
std::pair<double, double> final_syllable_tree(const ProsodyFeatures& f) {
    const ProsodyTree* trained = installed_decision_tree(kTrees[5].name);
    // One walk gives both numbers, so prominence and lengthening come from the same leaf.
    const auto v = evaluate_tree(trained ? *trained : kTrees[5], f);
    return {v[0], v[1]};
}

} // namespace eng

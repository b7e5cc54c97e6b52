// The German phrasing tables (see PhraseTables.h). The trees are trained
// data the engine does not ship; these tables have the trees' shape and
// their quoted roots, each root's two next nodes being leaves:
//   phrase tree, root 109: punctuation after the word (feature 21) > -1?
//     no  -> node 97: no boundary
//     yes -> node 108: "." (feature 21 = 0) ends a phrase with ".", any
//            other punctuation with ","
//   accent tree, root 301: class of the word (feature 20) > 3?
//     no  -> node 210: the empty class, "+", "$" and "%A" carry accent 40
//     yes -> node 300: the other classes carry accent 11
// Every other node is an unused leaf of class 0.
#include "dpar/PhraseTables.h"

#include "dpar/TreeTables.h"

namespace dpar {

const std::array<const char*, 6> kPunctuation = {".", ",", "?", ";", ":", "!"};

const std::array<const char*, 37> kWordClasses = {
    "",    "+",   "$",   "%A",   "%BFGP", "%BFG", "%BP", "%CO", "%CP", "%C",
    "%DE", "%DF", "%DG", "%DP",  "%DV",   "%D",   "%E",  "%FG", "%F",  "%HI",
    "%H",  "%IMAOQ", "%IMO", "%IM", "%IOA", "%IO", "%I", "%JM", "%JO", "%J",
    "%K",  "%LA", "%L",  "%MA",  "%M",    "%V",   "%@"};

const std::array<const char*, 37> kClassMarks = {
    "",   "+",  " ",  "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0",
    "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0",
    "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0", "%0"};

const std::array<int, 13> kAccentCodes = {11, 12, 20, 21, 30, 31, 40, 41, 42, 50, 51, 60, 61};

const std::array<const char*, 11> kBoundarySymbols = {"_", "/", ">", ",", ".", "?",
                                                       "%", "$", "+", "*", "&"};

namespace {

constexpr TreeNode kUnused = {0, 0, -1, -1, 0, 0};

template <size_t N> constexpr std::array<TreeNode, N> Filled() {
    std::array<TreeNode, N> t{};
    for (TreeNode& n : t)
        n = kUnused;
    return t;
}

constexpr std::array<TreeNode, 110> MakePhraseTree() {
    auto t = Filled<110>();
    t[97] = {21, -1, -1, -1, 0, 0};
    t[108] = {21, 0, -1, -1, 4, 3};
    t[109] = {21, -1, 97, 108, 0, 0};
    return t;
}

constexpr std::array<TreeNode, 302> MakeAccentTree() {
    auto t = Filled<302>();
    t[210] = {20, 3, -1, -1, 6, 6};
    t[300] = {20, 3, -1, -1, 0, 0};
    t[301] = {20, 3, 210, 300, 0, 0};
    return t;
}

} // namespace

const std::array<TreeNode, 110> kPhraseTree = MakePhraseTree();
const std::array<TreeNode, 302> kAccentTree = MakeAccentTree();

namespace {

static_assert(sizeof(TreeNode) == 6 * sizeof(int32_t));
const TreeNode* gPhrase = nullptr;
const TreeNode* gAccent = nullptr;

} // namespace

std::span<const TreeNode> PhraseTree() {
    return gPhrase ? std::span<const TreeNode>(gPhrase, kPhraseTree.size()) : std::span<const TreeNode>(kPhraseTree);
}

std::span<const TreeNode> AccentTree() {
    return gAccent ? std::span<const TreeNode>(gAccent, kAccentTree.size()) : std::span<const TreeNode>(kAccentTree);
}

int LoadPhraseTrees(const uint8_t*, int, char**, void*) {
    bool failed = false;
    gPhrase = reinterpret_cast<const TreeNode*>(LoadTreeTable("PhraseTree", 6, kPhraseTree.size(), failed));
    if (failed) return 0;
    gAccent = reinterpret_cast<const TreeNode*>(LoadTreeTable("AccentTree", 6, kAccentTree.size(), failed));
    return failed ? 0 : 1;
}

int WalkTree(std::span<const TreeNode> tree, const std::array<int32_t, kFeatures>& features) {
    if (tree.empty()) return -1;
    size_t node = tree.size() - 1;
    for (size_t steps = 0; steps <= tree.size(); ++steps) {
        const TreeNode& n = tree[node];
        if (n[0] < 0 || n[0] >= kFeatures) return -1;
        const bool greater = features[static_cast<size_t>(n[0])] > n[1];
        const int32_t next = greater ? n[3] : n[2];
        if (next < 0) return greater ? n[5] : n[4];
        if (static_cast<size_t>(next) >= tree.size()) return -1;
        node = static_cast<size_t>(next);
    }
    return -1; // a cycle
}

} // namespace dpar

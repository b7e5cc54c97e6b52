// The German prosody's regression trees (see ProsodyCoder.h): the voice's
// trained tables (made by tools/german-data, loaded at global init), or
// when it has none these built-in ones of the same shape, flat but for
// the nodes behind the roots:
//   duration tree, root 78: boundary strength (feature 63) > 3, i.e. the
//     sentence's last syllable? yes -> node 77, the leaf 173 (final
//     lengthening); no -> node 76, the leaf 80
//   pitch tree, root 6840: the phrase ends with "." (feature 16 > 0)?
//     yes -> node 6839, a falling contour; no -> node 5506, a rising one
//   node 0 is the leaf 99, 100, 99, 98, 98; every other node is a leaf of
//   node 0's values (pitch) or of 80 (duration).
#include <cstddef>
#include <memory>

#include "dpar/TreeTables.h"
#include "dpro/ProsodyCoder.h"

namespace dpro {

namespace {

std::array<DurationNode, 79> MakeDurationTree() {
    std::array<DurationNode, 79> t{};
    for (DurationNode& n : t)
        n = {-1, 0, -1, -1, 80};
    t[77] = {-1, 0, -1, -1, 173};
    t[78] = {63, 3, 76, 77, 0};
    return t;
}

const std::array<PitchNode, 6841>& MakePitchTree() {
    static const auto tree = [] {
        auto t = std::make_unique<std::array<PitchNode, 6841>>();
        for (PitchNode& n : *t)
            n = {-1, 0, -1, -1, 99, 100, 99, 98, 98};
        (*t)[5506] = {-1, 0, -1, -1, 110, 120, 118, 125, 135};
        (*t)[6839] = {-1, 0, -1, -1, 120, 135, 125, 105, 85};
        (*t)[6840] = {16, 0, 5506, 6839, 0, 0, 0, 0, 0};
        return t;
    }();
    return *tree;
}

static_assert(sizeof(DurationNode) == 5 * sizeof(int32_t));
static_assert(sizeof(PitchNode) == 9 * sizeof(int32_t));
const std::array<DurationNode, 79>* gDuration = nullptr;
const std::array<PitchNode, 6841>* gPitch = nullptr;

// The leaf a walk from the root reaches; a feature or node number out of
// range stops the walk at the node it is on.
template <size_t N, size_t W, size_t F>
const std::array<int32_t, W>& Walk(const std::array<std::array<int32_t, W>, N>& tree,
                                   const std::array<int32_t, F>& features) {
    size_t node = N - 1;
    for (size_t steps = 0; steps < N; ++steps) {
        const auto& n = tree[node];
        if (n[0] < 0 || static_cast<size_t>(n[0]) >= F) return n;
        const int32_t next = n[1] < features[static_cast<size_t>(n[0])] ? n[3] : n[2];
        if (next < 0 || static_cast<size_t>(next) >= N) return n;
        node = static_cast<size_t>(next);
    }
    return tree[node];
}

} // namespace

const std::array<DurationNode, 79> kDurationTree = MakeDurationTree();

const std::array<PitchNode, 6841>& PitchTreeNodes() {
    return MakePitchTree();
}

int LoadProsodyTrees(const uint8_t*, int, char**, void*) {
    bool failed = false;
    gDuration = reinterpret_cast<const std::array<DurationNode, 79>*>(
        dpar::LoadTreeTable("DurationTree", 5, 79, failed));
    if (failed) return 0;
    gPitch = reinterpret_cast<const std::array<PitchNode, 6841>*>(
        dpar::LoadTreeTable("PitchTree", 9, 6841, failed));
    return failed ? 0 : 1;
}

int DurationTree(const std::array<int32_t, kDurationFeatures>& features) {
    return Walk(gDuration ? *gDuration : kDurationTree, features)[4];
}

std::array<int32_t, 5> PitchTree(const Encoded& features) {
    const PitchNode& n = Walk(gPitch ? *gPitch : PitchTreeNodes(), features);
    return {n[4], n[5], n[6], n[7], n[8]};
}

} // namespace dpro

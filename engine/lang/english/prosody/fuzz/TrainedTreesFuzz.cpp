// Fuzz target of the trained trees reader: the input is a trees file's
// text, and also a block. What reads must survive the static-data block
// (encode then decode gives the same block) and every walk of its trees,
// the F0 tree and the tables, must end at a leaf.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <vector>
#include <string_view>

#include "epro/TrainedTrees.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    eng::TrainedTrees trees, back;
    (void)eng::decode_trained_trees(data, size, back);
    std::string error;
    if (!eng::parse_trained_trees(std::string_view(reinterpret_cast<const char*>(data), size), trees, error))
        return 0;
    const std::vector<uint8_t> block = eng::encode_trained_trees(trees);
    if (!eng::decode_trained_trees(block.data(), block.size(), back) || eng::encode_trained_trees(back) != block)
        abort();
    std::array<uint8_t, eng::PITCH_FEATURES> f{};
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<uint8_t>(size > i ? data[i] & 1 : 0);
    (void)eng::pitch_targets(eng::PitchTree{back.pitch, back.pitchRoot}, f);
    eng::ProsodyFeatures p;
    for (size_t i = 0; i < p.tag.size(); ++i)
        p.tag[i] = p.head[i] = p.breakIndexNorm[i] = size > i ? data[i] % 32 : eng::OUTSIDE;
    for (size_t i = 0; i < p.stress.size(); ++i)
        p.stress[i] = size > i ? data[i] % 4 : eng::OUTSIDE;
    p.wordsToPunctuation = static_cast<int32_t>(size % 8);
    for (int k = 0; k < eng::PT_COUNT; ++k) {
        if (back.tables[static_cast<size_t>(k)].nodes.empty()) continue;
        std::vector<eng::TreeNode> storage;
        const eng::ProsodyTree view = eng::table_view(back.tables[static_cast<size_t>(k)], k, storage);
        // A walk that ends on a leaf gives a leaf's value, never the fallback
        // kept for damaged tables.
        const auto v = eng::evaluate_tree(view, p);
        bool leaf = false;
        for (const eng::TreeNode& n : storage)
            leaf |= n.kind == eng::TN_LEAF && n.leaf == v;
        if (!leaf) abort();
    }
    return 0;
}

// Fuzz target of the trained trees reader: the input is a trees file's
// text, and also a block. What reads must survive the static-data block
// (encode then decode gives the same block) and every walk of its tree
// must end, and so must every walk of its decision trees.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <array>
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
    eng::ProsodyFeatures pf;
    for (size_t i = 0; i < pf.tag.size(); ++i)
        pf.tag[i] = static_cast<int32_t>(size > i ? data[i] % 32 : 0);
    pf.wordsToPunctuation = static_cast<int32_t>(size);
    for (const eng::DecisionTreeData& d : back.decisions)
        for (const eng::ProsodyTree& compiled : eng::prosody_trees())
            if (d.name == compiled.name) {
                eng::TreeView view;
                eng::make_tree_view(d, compiled, view);
                (void)eng::evaluate_tree(view.tree, pf);
            }
    return 0;
}

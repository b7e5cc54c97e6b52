// Fuzz target of the label-pair block reader (the prebuilt "label_pairs.blk"
// and the loader's block): the input is a block. One the install takes
// must give rows whose names its own index finds and whose entries are
// labels with weights in (0, 1].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "enlp/LabelPairs.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (!eng::install_label_pair_block(std::span<const uint8_t>(data, size))) {
        if (eng::label_pair_file_installed()) abort();
        return 0;
    }
    for (const eng::LabelPairRow& r : eng::label_pair_rows()) {
        if (r.pair == nullptr || r.pair[0] == 0 || r.entries.empty()) abort();
        // A name given twice is found at its first row.
        const eng::LabelPairRow* found = eng::label_pair_find(nullptr, r.pair);
        if (found == nullptr || found > &r || std::strcmp(found->pair, r.pair) != 0) abort();
        for (const eng::LabelWeight& e : r.entries)
            if (e.label < 0 || e.label >= eng::LABEL_COUNT || !(e.weight > 0 && e.weight <= 1))
                abort();
    }
    eng::forget_label_pair_file();
    return 0;
}

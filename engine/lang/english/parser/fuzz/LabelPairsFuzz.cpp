// Fuzz target of the label-pair file reader: the input is a label-pair
// file's text. A text the check takes must encode, install (from a static
// block as the loader stores it), give as many rows and entries as the
// check counted, and both indexes (its own, a trie) must find every row by
// its name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engcommon/StaticFile.h"
#include "enlp/LabelPairs.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t rows = 0, entries = 0;
    std::string error;
    if (!eng::check_label_pair_file(text, rows, entries, error)) return 0;
    std::vector<uint8_t> block;
    std::string encodeError;
    if (!eng::encode_label_pair_file(text, block, encodeError)) abort();
    if (SycStaticBase(SYC_ZONE_EXEC) == nullptr) return 0;
    const uint32_t off = eng::store_static_block(SYC_ZONE_EXEC, block);
    if (off == 0) return 0;
    if (!eng::install_label_pair_file(SYC_ZONE_EXEC, off)) abort();
    eng::LetterTrie* index = eng::label_pairs_build();
    if (!index) abort();
    size_t seen = 0, seenEntries = 0;
    for (const eng::LabelPairRow& r : eng::label_pair_rows()) {
        if (eng::label_pair_find(index, r.pair) != &r ||
            eng::label_pair_find(nullptr, r.pair) != &r)
            abort();
        for (const eng::LabelWeight& e : r.entries)
            if (e.label < 0 || e.label >= eng::LABEL_COUNT || !(e.weight > 0 && e.weight <= 1)) abort();
        ++seen;
        seenEntries += r.entries.size();
    }
    if (seen != rows || seenEntries != entries) abort();
    eng::label_pairs_free(index);
    eng::forget_label_pair_file();
    SycStaticDataFree(SYC_ZONE_EXEC, off);
    return 0;
}

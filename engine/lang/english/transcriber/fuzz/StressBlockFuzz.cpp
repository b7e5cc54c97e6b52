// Fuzz target of the stress table's block reader (the prebuilt
// "stress_table.blk" and the loader's block): the input is a block. One
// the install takes must give every tag a run of rows whose two strings
// have the row's syllable count of letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "exsc/StressTable.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (!eng::install_stress_block(std::span<const uint8_t>(data, size))) return 0;
    if (eng::stress_tags().size() != static_cast<size_t>(eng::STRESS_TAG_COUNT)) abort();
    for (const eng::StressTag& t : eng::stress_tags())
        for (const eng::StressRow& r : t.rows)
            if (r.syllables < 1 || r.syllables > 11 ||
                std::strlen(r.weights) != static_cast<size_t>(r.syllables) ||
                std::strlen(r.stresses) != static_cast<size_t>(r.syllables))
                abort();
    eng::forget_stress_file();
    return 0;
}

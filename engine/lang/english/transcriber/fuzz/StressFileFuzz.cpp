// Fuzz target of the stress file reader: the input is a stress file's
// text. A text the check takes must encode, install (from a static block
// as the loader stores it) and give a table whose lookups stay sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engcommon/StaticFile.h"
#include "exsc/StressTable.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t rows = 0;
    std::string error;
    if (!eng::check_stress_file(text, rows, error)) return 0;
    std::vector<uint8_t> block;
    std::string encodeError;
    if (!eng::encode_stress_file(text, block, encodeError)) abort();
    if (SycStaticBase(SYC_ZONE_EXEC) == nullptr) return 0;
    const uint32_t off = eng::store_static_block(SYC_ZONE_EXEC, block);
    if (off == 0) return 0;
    if (!eng::install_stress_file(SYC_ZONE_EXEC, off)) abort();
    size_t seen = 0;
    for (const eng::StressTag& t : eng::stress_tags())
        for (const eng::StressRow& r : t.rows) {
            if (std::strlen(r.weights) != static_cast<size_t>(r.syllables) ||
                std::strlen(r.stresses) != static_cast<size_t>(r.syllables))
                abort();
            ++seen;
        }
    if (seen != rows) abort();
    eng::forget_stress_file();
    SycStaticDataFree(SYC_ZONE_EXEC, off);
    return 0;
}

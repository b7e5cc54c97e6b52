// Fuzz target of the duration model reader: the input is a model file's
// text. What reads must survive the static-data block (encode then decode
// gives the same block) and answer lookups; any input must also be
// refused or read safely as a block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "epro/DurationModel.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    eng::DurationModel model, back;
    (void)eng::decode_duration_model(std::span<const uint8_t>(data, size), back);
    if (!eng::parse_duration_model(std::string_view(reinterpret_cast<const char*>(data), size), model))
        return 0;
    const std::vector<uint8_t> block = eng::encode_duration_model(model);
    if (!eng::decode_duration_model(block, back) || eng::encode_duration_model(back) != block) abort();
    const char* names[4] = {"open", "ou", "0", "final"};
    (void)eng::duration_lookup(back, names);
    const char* onset[4] = {"onset", "#", "1/1", "non-final"};
    (void)eng::duration_lookup(back, onset);
    return 0;
}

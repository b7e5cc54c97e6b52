// Fuzz target of the item text form (stream traces quote items read from
// outside): input is a kind (two bytes, little-endian), then the payload
// (none: an inline item whose value is the next four bytes). Beyond "no
// crash": the text stays within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/QuietEngine.h"
#include "itemtext/ItemText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 3 || size > 3 + 32767) return 0;
    SycItem it;
    it.kind = static_cast<int16_t>(data[0] | data[1] << 8);
    const bool inline_ = data[2] & 1;
    std::vector<uint8_t> payload(data + 3, data + size);
    if (inline_) {
        for (size_t i = 0; i < 4 && i < payload.size(); ++i)
            it.value |= static_cast<uint32_t>(payload[i]) << (8 * i);
    } else if (!payload.empty()) {
        it.length = static_cast<int16_t>(payload.size());
        it.data = payload.data();
    }
    for (int name = 0; name < 2; ++name)
        if (std::strlen(ItemToText(it, name, 1)) >= ITEM_TEXT_SIZE) abort();
    return 0;
}

// Test helpers of the English stages' item runs: a SYC_LNGST payload from
// attribute fields, and one field read back from a payload the sink got.
// Shared by the tagger's, the transcriber's and the parser's task tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "english/Lngst.h"

namespace lngst_items {

// Attribute fields of the item, in header order.
enum Field { Word, Punct, Eos, Tag, Xsc, Bracket, Comment };

inline std::vector<uint8_t> lngst(std::vector<std::pair<Field, std::string>> attrs) {
    std::vector<uint8_t> item(eng::LNGST_HEADER_SIZE, 0);
    item.push_back(0);
    for (const auto& [field, value] : attrs) {
        const uint32_t off = static_cast<uint32_t>(item.size() - eng::LNGST_HEADER_SIZE);
        for (int b = 0; b < 4; ++b)
            item[4 * field + b] = static_cast<uint8_t>(off >> (8 * b));
        item.insert(item.end(), value.begin(), value.end());
        item.push_back(0);
    }
    return item;
}

inline std::string field_of(const std::vector<uint8_t>& item, Field f) {
    if (item.size() < static_cast<size_t>(eng::LNGST_HEADER_SIZE)) return {};
    uint32_t off = 0;
    for (int b = 0; b < 4; ++b)
        off |= static_cast<uint32_t>(item[4 * f + b]) << (8 * b);
    const size_t at = eng::LNGST_HEADER_SIZE + off;
    if (off == 0 || at >= item.size()) return {};
    return std::string(reinterpret_cast<const char*>(item.data() + at));
}

} // namespace lngst_items

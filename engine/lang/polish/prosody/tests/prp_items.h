// Test helpers of the Polish prosody tests: SYC_POL_HLP payloads from their
// fields, and the phone items read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sonaro_test/TaskOut.h"

// The payload of an SYC_POL_HLP item with the given fields (empty: absent),
// in the order word, punct, eos, tag, xsc, bracket, comment.
inline std::string PolHlp(const std::vector<std::string>& fields) {
    std::string head(28, '\0'), area(1, '\0');
    for (size_t f = 0; f < fields.size() && f < 7; ++f) {
        if (fields[f].empty()) continue;
        const int32_t off = static_cast<int32_t>(area.size());
        std::memcpy(&head[4 * f], &off, 4);
        area += fields[f];
        area.push_back('\0');
    }
    return head + area;
}

struct Phone {
    std::string code;
    int start, duration, change;
};

inline Phone PhoneOf(const sonaro_test::TaskOut& o) {
    Phone p{std::string(reinterpret_cast<const char*>(o.data.data()) + 2, 2), 0, 0, 0};
    std::memcpy(&p.start, o.data.data() + 4, 4);
    p.duration = o.data[8];
    p.change = static_cast<int8_t>(o.data[9]);
    return p;
}

// The check of a voice's speech signal (".ana"): the voice build writes
// beside it "<signal>.sum", one line "fnv1a64 <16 hex digits> <bytes>", the
// 64-bit FNV-1a sum and the length of the file as written; the signal
// reader refuses a signal that no longer matches (bytes written over its
// units, which would play as loud noise). Header-only: the voice build
// writes what the engine reads.
#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

constexpr uint64_t kSignalSumBasis = 0xCBF29CE484222325ull;

// The sum of n bytes continued from `h` (the basis for a whole file).
inline uint64_t DicoSignalSum(const uint8_t* bytes, size_t n, uint64_t h = kSignalSumBasis) {
    for (size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

inline std::string DicoSignalSumLine(uint64_t sum, uint64_t bytes) {
    char line[64];
    std::snprintf(line, sizeof line, "fnv1a64 %016" PRIx64 " %" PRIu64 "\n", sum, bytes);
    return line;
}

// A ".sum" file's text: false unless it is the line above (a final line
// end optional).
inline bool DicoParseSignalSum(std::string_view text, uint64_t* sum, uint64_t* bytes) {
    constexpr std::string_view kWord = "fnv1a64 ";
    if (text.substr(0, kWord.size()) != kWord) return false;
    text.remove_prefix(kWord.size());
    uint64_t s = 0;
    if (text.size() < 17 || text[16] != ' ') return false;
    for (size_t i = 0; i < 16; ++i) {
        const char c = text[i];
        const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return false;
        s = s << 4 | static_cast<uint64_t>(v);
    }
    text.remove_prefix(17);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty() || text.size() > 19) return false;
    uint64_t b = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        b = b * 10 + static_cast<uint64_t>(c - '0');
    }
    *sum = s;
    *bytes = b;
    return true;
}

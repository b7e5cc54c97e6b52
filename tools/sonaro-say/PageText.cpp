// See PageText.h.
#include "PageText.h"

#include <cstdint>

#include "platform/text/CodePageTables.h"

namespace {

const char16_t* UpperHalf(PageOfVoice page) {
    switch (page) {
    case PageOfVoice::Windows1250:
        return platform::text::detail::kWindows1250;
    case PageOfVoice::Windows1251:
        return platform::text::detail::kWindows1251;
    case PageOfVoice::Windows1252:
        break;
    }
    return platform::text::detail::kWindows1252;
}

// The code point at `i` (moving past it), or -1 for a byte that starts no
// well-formed sequence (only that byte is taken).
long NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    long cp = 0, least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (i + static_cast<size_t>(extra) > s.size()) return -1;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += static_cast<size_t>(extra);
    return cp;
}

} // namespace

std::string InPage(std::string_view utf8, PageOfVoice page) {
    const char16_t* upper = UpperHalf(page);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const long cp = NextCodePoint(utf8, i);
        char byte = '?';
        if (cp >= 0 && cp < 0x80) {
            byte = static_cast<char>(cp);
        } else if (cp >= 0x80 && cp <= 0xFFFF) {
            for (int k = 0; k < 128; ++k)
                if (upper[k] == static_cast<char16_t>(cp)) {
                    byte = static_cast<char>(0x80 + k);
                    break;
                }
        }
        out.push_back(byte);
    }
    return out;
}

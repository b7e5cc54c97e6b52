// The Russian tests' code pages: test texts are written in UTF-8 and turned
// into the module's bytes (Windows-1251 for what rppr reads, CP866 for what
// it sends and daravel reads), and the module's bytes back into UTF-8 for
// readable expectations. Only the Russian letters, Ё/ё and ASCII are
// converted; any other byte shows as \xNN.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rus_test {

// Unicode code point of the next UTF-8 character; advances i.
inline uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80 || i + 1 >= s.size()) {
        ++i;
        return c;
    }
    const uint32_t cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
    i += 2;
    return cp;
}

inline std::string ToCodePage(const std::string& utf8, bool cp866) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp >= 0x410 && cp <= 0x44F) { // А..я
            const int k = static_cast<int>(cp - 0x410);
            if (!cp866)
                out += static_cast<char>(0xC0 + k);
            else
                out += static_cast<char>(k < 48 ? 0x80 + k : 0xE0 + (k - 48));
        } else if (cp == 0x401) {
            out += static_cast<char>(cp866 ? 0xF0 : 0xA8);
        } else if (cp == 0x451) {
            out += static_cast<char>(cp866 ? 0xF1 : 0xB8);
        } else {
            out += '?';
        }
    }
    return out;
}

inline std::string W1251(const std::string& utf8) {
    return ToCodePage(utf8, false);
}
inline std::string Dos(const std::string& utf8) {
    return ToCodePage(utf8, true);
}

inline void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// CP866 bytes as UTF-8.
inline std::string FromDos(const std::string& dos) {
    std::string out;
    for (unsigned char c : dos) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c <= 0xAF) {
            AppendUtf8(out, 0x410 + (c - 0x80));
        } else if (c >= 0xE0 && c <= 0xEF) {
            AppendUtf8(out, 0x440 + (c - 0xE0));
        } else if (c == 0xF0) {
            AppendUtf8(out, 0x401);
        } else if (c == 0xF1) {
            AppendUtf8(out, 0x451);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        }
    }
    return out;
}

} // namespace rus_test

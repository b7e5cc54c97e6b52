// Polish texts are ISO 8859-2 bytes; the source is UTF-8. "żółć"_l2 turns
// a UTF-8 literal into its ISO 8859-2 bytes at compile time (a static,
// zero-terminated array), so tables and tests can be written readably.
// Characters outside ISO 8859-2 become '?'; bytes that are not a UTF-8
// sequence (escapes such as "\x84") are kept as they are.
#pragma once

#include <cstddef>
#include <string>

namespace pol {

// Unicode code points of the ISO 8859-2 bytes 0xA0 to 0xFF.
inline constexpr char16_t kLatin2High[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E,
    0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E,
    0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB,
    0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6,
    0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B,
    0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

constexpr char Latin2Of(char32_t u) {
    if (u < 0xA0) return static_cast<char>(u);
    for (int i = 0; i < 96; ++i)
        if (kLatin2High[i] == u) return static_cast<char>(0xA0 + i);
    return '?';
}

template <size_t N> struct Latin2Text {
    char s[N] = {};
    constexpr Latin2Text(const char (&u)[N]) {
        size_t o = 0;
        for (size_t i = 0; i + 1 < N;) {
            const unsigned char b = static_cast<unsigned char>(u[i]);
            if (b >= 0xC2 && b <= 0xDF && i + 2 < N &&
                (static_cast<unsigned char>(u[i + 1]) & 0xC0) == 0x80) {
                s[o++] = Latin2Of(static_cast<char32_t>((b & 0x1F) << 6 |
                                                        (static_cast<unsigned char>(u[i + 1]) & 0x3F)));
                i += 2;
            } else if (b >= 0xE0 && b <= 0xEF && i + 3 < N) {
                const char32_t c = static_cast<char32_t>((b & 0x0F) << 12 |
                                                         (static_cast<unsigned char>(u[i + 1]) & 0x3F) << 6 |
                                                         (static_cast<unsigned char>(u[i + 2]) & 0x3F));
                s[o++] = Latin2Of(c);
                i += 3;
            } else {
                s[o++] = u[i++];
            }
        }
    }
};

// Turns ISO 8859-2 bytes back into UTF-8 (test messages, tools).
inline std::string Utf8OfLatin2(const std::string& l2) {
    std::string out;
    for (unsigned char b : l2) {
        char32_t u = b < 0xA0 ? b : kLatin2High[b - 0xA0];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// UTF-8 into ISO 8859-2 at run time (tests, tools reading UTF-8 text).
inline std::string Latin2OfUtf8(const std::string& u8) {
    std::string out;
    for (size_t i = 0; i < u8.size();) {
        const unsigned char b = static_cast<unsigned char>(u8[i]);
        if (b >= 0xC2 && b <= 0xDF && i + 1 < u8.size()) {
            out += Latin2Of(static_cast<char32_t>((b & 0x1F) << 6 | (u8[i + 1] & 0x3F)));
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < u8.size()) {
            out += Latin2Of(static_cast<char32_t>((b & 0x0F) << 12 | (u8[i + 1] & 0x3F) << 6 |
                                                  (u8[i + 2] & 0x3F)));
            i += 3;
        } else {
            out += u8[i++];
        }
    }
    return out;
}

} // namespace pol

template <pol::Latin2Text T> constexpr const char* operator""_l2() {
    return T.s;
}

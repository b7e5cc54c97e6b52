// See TextFile.h.
#include "TextFile.h"

#include <cstdint>
#include <cstdio>

#include "Utf8.h"

namespace sonaro::charset {

namespace {

// Turns text of unknown encoding into UTF-8. decode_text goes by a leading byte order mark, then
// by where zero bytes fall, and otherwise checks the bytes as UTF-8. The 16- and 32-bit forms go
// through Wide, which reads each unit with Unit and relies on its own length check to stay in
// bounds. Callers must look at ok first: after an error, utf8 may hold the part converted so far.
std::uint32_t Unit(std::string_view b, std::size_t i, int width, bool big) {
    std::uint32_t v = 0;
    for (int k = 0; k < width; ++k) {
        const auto byte = static_cast<unsigned char>(b[i + static_cast<std::size_t>(big ? k : width - 1 - k)]);
        v = (v << 8) | byte;
    }
    return v;
}

DecodedText Wide(std::string_view b, int width, bool big, const char* name) {
    DecodedText d;
    d.encoding = name;
    if (b.size() % static_cast<std::size_t>(width) != 0) {
        d.error = std::string("a ") + name + " text with a byte too many at its end";
        return d;
    }
    for (std::size_t i = 0; i < b.size(); i += static_cast<std::size_t>(width)) {
        std::uint32_t cp = Unit(b, i, width, big);
        // The length is even here, so i + 2 inside the text means a whole second unit. D83D DE00
        // becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (width == 2 && cp >= 0xD800 && cp <= 0xDBFF && i + 2 < b.size()) {
            const std::uint32_t lo = Unit(b, i + 2, 2, big);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        // Catches a surrogate without its partner, and in UTF-32 also values beyond Unicode's
        // range.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            char where[96];
            std::snprintf(where, sizeof where, "a %s text with a broken character at byte %zu",
                          name, i);
            d.error = where;
            return d;
        }
        append_utf8(d.utf8, cp);
    }
    d.ok = true;
    return d;
}

bool StartsWith(std::string_view b, std::string_view p) {
    return b.substr(0, p.size()) == p;
}

} // namespace

DecodedText decode_text(std::string_view b) {
    using namespace std::string_view_literals;
    // The UTF-32LE mark begins with the UTF-16LE one, so it must be tested first. The sv suffix
    // keeps the zeros in the marks, where a plain C string would end.
    if (StartsWith(b, "\xFF\xFE\0\0"sv)) return Wide(b.substr(4), 4, false, "UTF-32LE");
    if (StartsWith(b, "\0\0\xFE\xFF"sv)) return Wide(b.substr(4), 4, true, "UTF-32BE");
    if (StartsWith(b, "\xFF\xFE"sv)) return Wide(b.substr(2), 2, false, "UTF-16LE");
    if (StartsWith(b, "\xFE\xFF"sv)) return Wide(b.substr(2), 2, true, "UTF-16BE");
    if (StartsWith(b, "\xEF\xBB\xBF"sv)) b.remove_prefix(3);
    // No mark: zeros in one byte of most pairs and seldom in the other (the
    // rare character whose other half is zero).
    if (b.size() >= 4 && b.size() % 2 == 0) {
        std::size_t zeros[2] = {0, 0};
        for (std::size_t i = 0; i < b.size(); ++i)
            zeros[i % 2] += b[i] == '\0';
        const std::size_t pairs = b.size() / 2;
        // "Hello" in UTF-16LE has 5 pairs and 5 zeros at odd offsets: 10 > 5 and 0 < 5, so it
        // matches. One zero on the other side is tolerated only from 17 zeros on.
        if (zeros[1] * 2 > pairs && zeros[0] * 16 < zeros[1]) return Wide(b, 2, false, "UTF-16LE");
        if (zeros[0] * 2 > pairs && zeros[1] * 16 < zeros[0]) return Wide(b, 2, true, "UTF-16BE");
    }
    DecodedText d;
    d.encoding = "UTF-8";
    for (std::size_t i = 0; i < b.size();) {
        // Kept for the message, since next_code_point moves i.
        const std::size_t at = i;
        if (next_code_point(b, i) < 0) {
            char why[128];
            std::snprintf(why, sizeof why,
                          "not UTF-8 or UTF-16 text (byte 0x%02X at %zu); save it as UTF-8",
                          static_cast<unsigned char>(b[at]), at);
            d.error = why;
            return d;
        }
    }
    d.utf8 = std::string(b);
    d.ok = true;
    return d;
}

} // namespace sonaro::charset

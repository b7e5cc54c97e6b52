// UTF-8 to the engine's 8-bit sets. See EngineText.h.
#include "EngineText.h"

#include <cstdint>

#include "APPL/CPAGE/CodePage.h"
#include "platform/text/CodePageTables.h"

namespace sonaro::tts {

namespace {

constexpr char kBlank = ' ';

// One code point from `s` at `i`, advancing `i`; -1 for a byte that starts
// no valid sequence (it is consumed alone).
long next_code_point(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    long cp = 0;
    long min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return -1;
    }
    if (i + static_cast<std::size_t>(extra) > s.size()) return -1;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += static_cast<std::size_t>(extra);
    return cp;
}

const char16_t* upper_half(EngineCharset set) {
    switch (set) {
    case EngineCharset::Latin2:
        return platform::text::detail::kWindows1250; // then permuted to ISO 8859-2
    case EngineCharset::Cyrillic:
        return platform::text::detail::kWindows1251;
    case EngineCharset::Latin1:
        break;
    }
    return platform::text::detail::kWindows1252;
}

// The byte of `cp` in the Windows page of `set`, or -1.
int windows_byte(long cp, const char16_t* half) {
    if (cp >= 0 && cp < 0x80) return static_cast<int>(cp);
    if (cp < 0) return -1;
    for (int i = 0; i < 128; ++i)
        // The undefined bytes decode to C1 controls: never take those.
        if (half[i] == cp && !(cp >= 0x80 && cp < 0xA0)) return 0x80 + i;
    return -1;
}

// ASCII stand-ins for punctuation a set may lack.
const char* stand_in(long cp) {
    switch (cp) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
        return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
        return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return "-";
    case 0x2026:
        return "...";
    case 0x2022:
        return "*";
    default:
        return nullptr;
    }
}

} // namespace

EngineCharset charset_for_language(platform::sapi::WORD language_id) {
    switch (language_id) {
    case platform::sapi::LANG_POLISH:
        return EngineCharset::Latin2;
    case platform::sapi::LANG_RUSSIAN:
        return EngineCharset::Cyrillic;
    default:
        return EngineCharset::Latin1;
    }
}

std::string_view charset_sequence(EngineCharset set) {
    switch (set) {
    case EngineCharset::Latin2:
        return "\\alpha{iso8859-2}";
    case EngineCharset::Cyrillic:
        return "\\alpha{cp1251}";
    case EngineCharset::Latin1:
        break;
    }
    return "\\alpha{cp1252}";
}

std::string to_engine_charset(const char* text, std::size_t size, EngineCharset set) {
    std::size_t n = 0;
    while (text != nullptr && n < size && text[n] != '\0')
        ++n;
    const std::string_view s(text != nullptr ? text : "", n);
    const char16_t* half = upper_half(set);
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < s.size();) {
        const long cp = next_code_point(s, i);
        int b = windows_byte(cp, half);
        if (b >= 0x80 && set == EngineCharset::Latin2) {
            // Windows-1250 to ISO 8859-2 with the engine's own permutation.
            // A result in 0x80..0x9F is a control there: the set lacks it.
            const std::uint8_t p = sonaro::k1250To88592[static_cast<std::size_t>(b - 0x80)];
            b = p >= 0xA0 ? p : -1;
        }
        if (b >= 0) {
            out.push_back(static_cast<char>(b));
        } else if (const char* a = stand_in(cp)) {
            out += a;
        } else {
            out.push_back(kBlank);
        }
    }
    return out;
}

std::string engine_text_for_language(platform::sapi::WORD language_id, const char* text,
                                     std::size_t size) {
    const EngineCharset set = charset_for_language(language_id);
    std::string out(charset_sequence(set));
    out += to_engine_charset(text, size, set);
    return out;
}

} // namespace sonaro::tts

// UTF-8 to the engine's 8-bit sets. See EngineText.h.
#include "EngineText.h"

#include <cstdint>

#include "APPL/CPAGE/CodePage.h"
#include "TextFold.h"
#include "platform/text/CodePageTables.h"

namespace sonaro::tts {

namespace {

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

charset::ByteOf set_bytes(EngineCharset set) {
    charset::ByteOf windows = charset::windows_page_bytes(upper_half(set));
    if (set != EngineCharset::Latin2) return windows;
    // Windows-1250 to ISO 8859-2 with the engine's own permutation. A
    // result in 0x80..0x9F is a control there: the set lacks it.
    return [windows](char32_t cp) {
        const int b = windows(cp);
        if (b < 0x80) return b;
        const std::uint8_t p = sonaro::k1250To88592[static_cast<std::size_t>(b - 0x80)];
        return p >= 0xA0 ? static_cast<int>(p) : -1;
    };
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

std::string to_engine_charset(const char* text, std::size_t size, EngineCharset set,
                              charset::FoldReport* report) {
    if (text == nullptr) size = 0;
    // The zeros that end the text are its terminator; one inside it is a
    // blank, and the text goes on after it.
    while (size > 0 && text[size - 1] == '\0')
        --size;
    static const charset::ByteOf kSets[] = {set_bytes(EngineCharset::Latin1),
                                            set_bytes(EngineCharset::Latin2),
                                            set_bytes(EngineCharset::Cyrillic)};
    return charset::fold_text(std::string_view(text != nullptr ? text : "", size),
                              kSets[static_cast<int>(set)],
                              set == EngineCharset::Cyrillic ? charset::Script::Cyrillic
                                                             : charset::Script::Latin,
                              report);
}

std::string engine_text_for_language(platform::sapi::WORD language_id, const char* text,
                                     std::size_t size, charset::FoldReport* report) {
    const EngineCharset set = charset_for_language(language_id);
    std::string out(charset_sequence(set));
    out += to_engine_charset(text, size, set, report);
    return out;
}

} // namespace sonaro::tts

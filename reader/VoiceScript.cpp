// Whether a voice's set holds any letter of a text. See VoiceScript.h.
#include "VoiceScript.h"

#include <QList>

#include "platform/text/CodePageTables.h"

namespace clipora {

namespace {

const char16_t* upperHalf(platform::sapi::WORD languageId) {
    using namespace platform::text::detail;
    switch (languageId) {
    case platform::sapi::LANG_POLISH:
        return kWindows1250;
    case platform::sapi::LANG_RUSSIAN:
        return kWindows1251;
    default:
        return kWindows1252;
    }
}

// ASCII passes without a lookup; other characters need an equal entry in the half. A control code
// from U+0080 to U+009F is refused even where the table holds it.
bool inSet(char32_t c, const char16_t* half) {
    if (c < 0x80) return true;
    for (int i = 0; i < 128; ++i)
        if (half[i] == c && !(c >= 0x80 && c < 0xA0)) return true;
    return false;
}

} // namespace

// One readable letter or digit is enough: Cyrillic text with a 5 in it passes for Polish. Empty
// text and bare punctuation return true.
bool VoiceCanRead(const QString& text, platform::sapi::WORD languageId) {
    const char16_t* half = upperHalf(languageId);
    bool anyLetter = false;
    for (const char32_t c : text.toUcs4()) {
        if (!QChar::isLetterOrNumber(c)) continue;
        if (inSet(c, half)) return true;
        anyLetter = true;
    }
    return !anyLetter;
}

} // namespace clipora

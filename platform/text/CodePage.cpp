// Conversion between QString and the 8-bit code pages, by table.
//
// Called at the Qt side's file and clipboard boundaries (settings record,
// layout names, search texts). Bytes below 0x80 are ASCII in every page;
// the upper half comes from CodePageTables.h. Pure functions, no locale.
#include "platform/text/CodePage.h"

#include "CodePageTables.h"

namespace platform::text {
namespace {

const char16_t* upperHalf(CodePage page) {
    switch (page) {
    case CodePage::Windows1252:
        return detail::kWindows1252;
    case CodePage::Windows1250:
        return detail::kWindows1250;
    case CodePage::Windows1251:
        return detail::kWindows1251;
    case CodePage::Dos850:
        return detail::kDos850;
    case CodePage::Dos437:
        return detail::kDos437;
    }
    return detail::kWindows1252;
}

} // namespace

char32_t characterOf(unsigned char byte, CodePage page) {
    if (byte < 0x80) return byte;
    return upperHalf(page)[byte - 0x80];
}

int byteOf(char32_t character, CodePage page) {
    if (character < 0x80) return static_cast<int>(character);
    if (character > 0xFFFF) return -1;
    const char16_t* table = upperHalf(page);
    for (int i = 0; i < 128; ++i)
        if (table[i] == character) return 0x80 + i;
    return -1;
}

QString decode(QByteArrayView bytes, CodePage page) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(QChar(static_cast<char16_t>(characterOf(static_cast<unsigned char>(b), page))));
    return out;
}

QByteArray encode(QStringView text, CodePage page, int* unmapped) {
    QByteArray out;
    out.reserve(text.size());
    int missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int b = byteOf(c, page);
        if (b < 0) {
            ++missing;
            out.append('?');
        } else {
            out.append(static_cast<char>(b));
        }
    }
    if (unmapped) *unmapped = missing;
    return out;
}

} // namespace platform::text

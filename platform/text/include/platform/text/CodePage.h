// 8-bit code pages at the Qt side's file and clipboard boundaries.
//
// Files written by the original programs hold texts in a Windows ANSI or DOS
// code page; in memory the Qt side holds QString. These functions convert
// between the two, byte for byte, without the machine's locale.
// Invariants: decoding never fails (every byte has a character; the few
// bytes a Windows code page leaves undefined decode to U+0080..U+009F, as
// Windows does); encoding a character the page lacks gives '?' and is
// reported through the optional counter.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform::text {

enum class CodePage {
    Windows1252, // Western European, the cheque program's files
    Windows1250, // Central European
    Windows1251, // Cyrillic
    Dos850,      // DOS Western European
    Dos437,      // DOS United States
};

// Bytes to text, one character per byte.
QString decode(QByteArrayView bytes, CodePage page = CodePage::Windows1252);

// Text to bytes, one byte per character (a surrogate pair is one character).
// Characters the page cannot hold become '?'; *unmapped, when given, is set
// to how many did.
QByteArray encode(QStringView text, CodePage page = CodePage::Windows1252, int* unmapped = nullptr);

// The byte that encodes one character, or -1 when the page lacks it.
int byteOf(char32_t character, CodePage page = CodePage::Windows1252);

// The character one byte stands for.
char32_t characterOf(unsigned char byte, CodePage page = CodePage::Windows1252);

} // namespace platform::text

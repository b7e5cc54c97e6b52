// Code pages of the engine: the small ids that name an 8-bit code page
// (values of SYC_ALPHA items and of voice records), the reader of the
// code-page tag on the first line of text data files, and the in-place
// conversions to the character set a language module works in.
// Called by the document pre-processing task, the abbreviation and user
// exception loaders and the voice reader. Texts are NUL-terminated 8-bit
// strings; conversions never lengthen a text, so they work in place.
#pragma once

#include <array>
#include <cstdint>

namespace sonaro {

enum CodePageId : int {
    CP_DOS = 0,
    CP_ISO8859_1 = 11,
    CP_DOS866 = 12,
    CP_WIN1251 = 13,
    CP_ISO8859_2 = 14,
    CP_WIN1256 = 16,
    CP_ISO8859_6 = 17,
    CP_WIN1250 = 18,
    CP_NONE = 127, // no code page given
};

// One table per conversion: entry i is the byte that replaces 128 + i;
// 0 deletes the byte (the text closes up).
using CodePageTable = std::array<uint8_t, 128>;

extern const CodePageTable kDosToAnsi;    // id 0: DOS 437 to Windows 1252
extern const CodePageTable k866To1251;    // id 12
extern const CodePageTable k1256ToLatin;  // id 16: transliteration
extern const CodePageTable k88596ToLatin; // id 17: transliteration
extern const CodePageTable k1250To88592;  // id 18: byte permutation

// The code-page id named by a "// name" tag line, or 0 when it names none.
// Lower-cases the line in place (ASCII letters only).
int CodePageOfTag(char* line);

// Converts text in place by the id's table (ids 0, 12, 16, 17, 18; any
// other id leaves it alone). A text left empty becomes "\x7F". Returns 1.
int ConvertCodePage(char* text, int codePage);

// The five conversions one by one (the pre-processing task picks them by
// language and current SYC_ALPHA). Same contract as ConvertCodePage.
int ConvertDosToAnsi(char* text);
int Convert866To1251(char* text);
int Convert1256ToLatin(char* text);
int Convert88596ToLatin(char* text);
int Convert1250To88592(char* text);

// Name the text form of SYC_ALPHA gives a code-page id, or nullptr.
const char* CodePageName(int codePage);

} // namespace sonaro

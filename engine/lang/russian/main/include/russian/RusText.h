// Text and counted-string utilities of the Russian analysis (CP866).
// Texts end with a zero byte; counted strings begin with a length byte
// (at most 255 characters). Routines that grow a text take its capacity
// (bytes, terminator included) and never write past it. Used by the
// sentence driver, the letter records and the later stages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rus {

bool IsRusVowel(unsigned char c);
// а-я, ё, А-Я, Ё.
bool IsRusLetter(unsigned char c);
bool IsRusUpper(unsigned char c); // А-Я, Ё
// Word characters of the driver: letters, digits, '<', '>', '-', 0x1F.
bool IsDriverWordChar(unsigned char c);

int IsOneOf(int value, int first, ...); // list ended by -1
// Whether the value is one of the list.
inline bool InSet(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}
bool ContainsText(const char* text, const char* part);
int FindText(const char* text, const char* part);
void CutLineEnd(char* text);
void CopyCount(char* dst, size_t size, const char* src, size_t n);
int CharIndex(const char* text, char ch);
void DeleteChars(char* text, size_t pos, size_t count);
// False when the text has no room for it.
bool InsertChar(char ch, char* text, size_t size, size_t pos);
bool InsertText(const char* part, char* text, size_t size, size_t pos);
bool DiffersAt(const char* text, size_t pos, size_t count, const char* other);
// Counted strings.
void CToPStr(uint8_t* dst, const char* text);
void PStrToC(char* dst, const uint8_t* counted, size_t max);
void PStrCopyWhole(uint8_t* dst, const uint8_t* counted);
void PStrCopy(uint8_t* dst, const uint8_t* counted, int from, int count);
int PStrPos(const uint8_t* counted, int from, int limit, uint8_t ch);
void PStrDelete(uint8_t* counted, int pos, int count);
void PStrAppend(uint8_t* dst, const uint8_t* src);
int PStrCompare(const uint8_t* a, const uint8_t* b);
int PStrCompareC(const uint8_t* counted, const char* text);
// Case.
bool ToLowerText(char* text);
void CopyLower(char* dst, size_t size, const char* text);
unsigned char ToUpperChar(unsigned char c);
unsigned char ToLowerChar(unsigned char c);
uint16_t WordAt(const uint8_t* table, int i);
char* StripStressMarks(char* dst, size_t size, const char* src);
void ToLatinLetters(const char* src, char* dst, size_t size);

} // namespace rus

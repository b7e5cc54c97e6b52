// Writers of the little-endian fields of the sound-dictionary records and
// the one reporter of their readers. Internal to sonaro::dico.
#pragma once

#include <cstdint>
#include <cstring>

#include "dico/DicoFiles.h"

inline void DicoPut32(uint8_t* rec, int offset, uint32_t v) {
    uint8_t* p = rec + offset;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void DicoPutI32(uint8_t* rec, int offset, int32_t v) {
    DicoPut32(rec, offset, static_cast<uint32_t>(v));
}
inline void DicoPut16(uint8_t* rec, int offset, uint32_t v) {
    rec[offset] = static_cast<uint8_t>(v);
    rec[offset + 1] = static_cast<uint8_t>(v >> 8);
}
inline void DicoPutReal(uint8_t* rec, int offset, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    DicoPut32(rec, offset, bits);
}
// Copies a file name into a 260-byte field, cut to 259 characters.
inline void DicoPutName(uint8_t* rec, int offset, const char* name) {
    char* field = reinterpret_cast<char*>(rec + offset);
    size_t n = std::strlen(name);
    if (n > DICO_NAME_SIZE - 1) n = DICO_NAME_SIZE - 1;
    std::memcpy(field, name, n);
    std::memset(field + n, 0, DICO_NAME_SIZE - n);
}

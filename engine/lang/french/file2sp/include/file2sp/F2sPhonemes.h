// The internal phoneme alphabet of file2sp: one byte per phoneme. ASCII
// letters stand for themselves; the other codes have names, written in
// braces ("{e?}") by the traces, the tests and the data writer. The data
// files' PhoneTable maps every code to output phone codes, so the data and
// this table must agree. Also the spell mark and the separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace f2s {

constexpr uint8_t kPhQ = 0xA8;     // question code
constexpr uint8_t kPhEu = 0xAA;    // closed eu, fully pronounced e
constexpr uint8_t kPhEe = 0xAB;    // open e
constexpr uint8_t kPhOe = 0xAC;    // open eu
constexpr uint8_t kPhOo = 0xAD;    // open o
constexpr uint8_t kPhAa = 0xAE;    // back a
constexpr uint8_t kPhEKept = 0xAF; // unstable e that is kept
constexpr uint8_t kPhE = 0xB0;     // unstable e not decided yet
constexpr uint8_t kPhUn = 0xB1;
constexpr uint8_t kPhIn = 0xB2;
constexpr uint8_t kPhOn = 0xB3;
constexpr uint8_t kPhAn = 0xB4;
constexpr uint8_t kPhHu = 0xB5;
constexpr uint8_t kPhCh = 0xB6;
constexpr uint8_t kPhZh = 0xB7;
constexpr uint8_t kPhHui = 0xBA;
constexpr uint8_t kPhBreak = 0x9D; // record cut inside a number, with a pause
constexpr uint8_t kSpellMark = 0xFE;

struct PhonemeName {
    uint8_t code;
    const char* name;
};
// The named codes, sorted by code.
extern const PhonemeName kPhonemeNames[16];

// The bytes of a text in which "{name}" stands for a named code and "\xNN"
// for any byte; false on an unknown name or a bad escape.
bool ParsePhonemes(std::string_view text, std::string* out);
// The readable form of a phoneme string (named codes in braces, other
// bytes above 126 as \xNN).
std::string ShowPhonemes(std::string_view bytes);
inline std::string ShowPhonemes(const uint8_t* pstr) {
    return ShowPhonemes(std::string_view(reinterpret_cast<const char*>(pstr + 1), pstr[0]));
}

} // namespace f2s

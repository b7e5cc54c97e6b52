// The data files of the Brazilian prosody and their SycLoadStad readers:
// the phoneme description (text, kept whole with a final zero), the F0
// patterns (1,740 fixed records of 392 bytes, little-endian, plus one
// record of zeros), the network synapses (kept whole) and the prosodic
// parameters (text; 300 float32 in static data: the "DURACAO" section at
// 0 to 149, the "F0" section at 150 to 299). Called by the prosody task's
// open; the decoders below read the blocks field by field at fixed
// offsets, never past the block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stad/SycStatic.h"

constexpr int F0_PATTERN_COUNT = 1740;
constexpr int F0_PATTERN_SIZE = 392;
constexpr int PSD_SECTION_MAX = 150;
constexpr int PSD_PARAMETERS_SIZE = 2 * PSD_SECTION_MAX * 4; // 1,200 bytes
constexpr int PSD_PARAMETER_LINE_MAX = 199;

// A phone code of a pattern: the record's two characters as they stand,
// held in place (fifteen strings a record made the table 1.2 MB to write
// and free at every Brazilian init, three times its size now).
struct PatternCode {
    std::array<char, 2> chars{};
    operator std::string_view() const { return {chars.data(), chars.size()}; }
};
inline bool operator==(const PatternCode& a, std::string_view b) {
    return std::string_view(a) == b;
}

// One F0 pattern record decoded.
struct F0Pattern {
    int32_t feature1 = 0, feature2 = 0;
    std::array<int32_t, 5> before{}, after{}; // nearest first, -1 none
    int32_t stressCode = 0;
    int32_t gramClass = 0;
    uint8_t nucleus = 0;
    uint8_t flag57 = 0;
    std::array<int32_t, 6> counts{};   // phones per syllable
    std::array<PatternCode, 15> codes;
    std::array<int16_t, 45> pitch{};   // start, middle, end per code position
};

// The readers (arg: the zone).
int PhonemeLoad(int zone, SycStad entry, void* user);
int F0PatternLoad(int zone, SycStad entry, void* user);
int SynapsesLoad(int zone, SycStad entry, void* user);
int ParametersLoad(int zone, SycStad entry, void* user);

// The parameters text parsed into the 300 values (missing ones 0); false
// with `error` set at the first bad line (a value that is not a number or
// is missing, a section past 150 values, a line longer than 199 characters).
// `counts`, when given, gets the number of values of each section.
bool ParseParameters(const std::string& text, std::array<float, 2 * PSD_SECTION_MAX>& values,
                     std::string* error, int* counts = nullptr);

// Why a file cannot be its kind, empty when it can: the phoneme
// description (a bad line, a phone of the transcriber without a line), the
// synapses (not the prosody's network, or not exactly its weights), the F0
// patterns (by the file's size).
std::string PhonemeDescriptionDamage(std::string_view text);
std::string SynapsesDamage(const uint8_t* block, size_t size);
std::string F0PatternsDamage(size_t size);

// Decoders of the loaded blocks.
std::vector<F0Pattern> DecodeF0Patterns(const uint8_t* block, size_t size);
void DecodeParameters(const uint8_t* block, std::array<float, 2 * PSD_SECTION_MAX>& values);

// Size of a loaded block of the whole-file readers (the file size; the
// block holds one more byte, a zero).
size_t LoadedFileSize(SycStad entry);

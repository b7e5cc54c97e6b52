// The back end's input: a voice's diphones as a front end cut them from its
// source (festival group file, espeak-ng carrier words), with engine phone
// codes, float samples at one rate, pitch marks and the phone boundary.
// Invariants the writer checks (CheckUnit): marks strictly increasing inside
// the samples, at least 3 and at most 256 of them, one voicing flag a mark,
// the boundary strictly between the first and the last mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace buildvoice {

struct DiphoneUnit {
    std::string left, right;     // engine phone codes
    std::vector<float> samples;  // any scale: the writer normalises the set's gain
    std::vector<int32_t> marks;  // sample indexes into samples
    std::vector<uint8_t> voiced; // one flag a mark, 1 voiced
    int32_t boundary = 0;        // index into marks: where the left phone ends
};

struct DiphoneSet {
    int rate = 16000;
    std::vector<DiphoneUnit> units; // at most one a (left, right) pair
};

// Most marks a segmentation record holds.
constexpr int kMaxMarks = 256;

// Empty when the unit keeps the invariants above, else what is wrong.
std::string CheckUnit(const DiphoneUnit& u);

} // namespace buildvoice

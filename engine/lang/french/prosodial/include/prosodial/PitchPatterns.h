// The pitch pattern tables of prosodial, one per sex: for a word's marker
// (0..77), its length class I (last syllable index, 4 for 4 and more) and
// a syllable's position class p (0..4), the start and end pitch in hertz
// of that syllable's vowel. Cells with p > I are 0.
//
// Four male rows are the measured ones (markers 0, 1, 6 and 61, I = 0, 1, 2
// and 4) and are kept as they are. The other cells are derived from them:
//   - I = 3 takes the I = 4 cells of the first, second, last-but-one and
//     last syllable (p = 0, 1, 3, 4), the positions a long word keeps;
//   - every other marker takes the row of the measured marker that ends
//     the same way: boundary tone 2 -> 0, tone 1 -> 1, tone 0 with adjust
//     class 5 -> 61, other tone 0 -> 6;
//   - a female cell is the male one times 188/95 (the ratio of the two
//     default pitches), rounded, at most 306.
// Built once on first use; read-only afterwards.
#pragma once

#include <cstdint>

namespace fra_prs {

struct PitchPair {
    int16_t start = 0, end = 0;
};

struct PitchPatternTable {
    PitchPair cell[78][5][5]; // [marker][I][p]
};

// sex: 0 female, 1 male.
const PitchPatternTable& PitchPatterns(int sex);

} // namespace fra_prs

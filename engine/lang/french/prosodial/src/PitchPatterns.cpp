// The pitch pattern tables (see PitchPatterns.h): the measured male rows
// and the derivation of every other cell from them.
#include "prosodial/PitchPatterns.h"

#include <algorithm>

#include "prosodial/PrsTables.h"

namespace fra_prs {
namespace {

// One measured model row. It has no array for I = 3, which FillMeasured takes from i4.
struct MeasuredRow {
    int marker;
    // Cells for I = 0 (1 pair), 1 (2), 2 (3), 4 (5): start/end pairs.
    int16_t i0[1][2], i1[2][2], i2[3][2], i4[5][2];
};

// These are the four markers ModelOf can return; a model without a row here would hand zeros to
// the markers that copy it.
constexpr MeasuredRow kMeasured[] = {
    {0,
     {{82, 77}},
     {{106, 90}, {82, 76}},
     {{109, 112}, {118, 104}, {78, 70}},
     {{113, 106}, {104, 98}, {92, 88}, {84, 80}, {78, 76}}},
    {1,
     {{93, 126}},
     {{98, 84}, {88, 135}},
     {{109, 117}, {115, 90}, {86, 130}},
     {{124, 130}, {146, 120}, {110, 105}, {94, 86}, {92, 133}}},
    {6,
     {{94, 87}},
     {{102, 97}, {93, 88}},
     {{115, 111}, {109, 105}, {103, 100}},
     {{115, 108}, {110, 106}, {104, 98}, {100, 93}, {93, 90}}},
    {61,
     {{151, 131}},
     {{145, 128}, {122, 102}},
     {{140, 126}, {124, 120}, {112, 106}},
     {{147, 132}, {116, 106}, {130, 124}, {109, 106}, {102, 100}}},
};

constexpr int kFemaleMax = 306;

int ModelOf(int marker) {
    const MarkerRow& r = kProsodicMarkerTable[marker];
    if (r.tone == 2) return 0;
    if (r.tone == 1) return 1;
    return r.adjust == 5 ? 61 : 6;
}

void FillMeasured(PitchPair (&row)[5][5], const MeasuredRow& m) {
    auto put = [&row](int I, int p, const int16_t(&v)[2]) { row[I][p] = {v[0], v[1]}; };
    put(0, 0, m.i0[0]);
    for (int p = 0; p < 2; ++p)
        put(1, p, m.i1[p]);
    for (int p = 0; p < 3; ++p)
        put(2, p, m.i2[p]);
    for (int p = 0; p < 5; ++p)
        put(4, p, m.i4[p]);
    // I = 3 leaves out the middle pair of I = 4: marker 0 gets (113, 106), (104, 98), (84, 80),
    // (78, 76).
    constexpr int kFromLong[4] = {0, 1, 3, 4};
    for (int p = 0; p < 4; ++p)
        put(3, p, m.i4[kFromLong[p]]);
}

PitchPatternTable BuildMale() {
    PitchPatternTable t{};
    for (const MeasuredRow& m : kMeasured)
        FillMeasured(t.cell[m.marker], m);
    // Runs once the measured rows are in place, since it copies from them. A measured marker has
    // to be its own model in ModelOf, or its row would be overwritten here.
    for (int marker = 0; marker < PRS_MARKER_COUNT; ++marker) {
        const int model = ModelOf(marker);
        if (model != marker)
            std::copy(&t.cell[model][0][0], &t.cell[model][0][0] + 25, &t.cell[marker][0][0]);
    }
    return t;
}

// Scales by the ratio of the two default pitches; adding half the divisor rounds to the nearest
// value. A 0 stays 0, so unused cells stay empty, and results above kFemaleMax are cut to it.
int16_t ToFemale(int16_t v) {
    const int f =
        (v * PRS_DEFAULT_PITCH_FEMALE * 2 + PRS_DEFAULT_PITCH_MALE) / (2 * PRS_DEFAULT_PITCH_MALE);
    return static_cast<int16_t>(std::min(f, kFemaleMax));
}

PitchPatternTable BuildFemale(const PitchPatternTable& male) {
    PitchPatternTable t{};
    for (int m = 0; m < PRS_MARKER_COUNT; ++m)
        for (int I = 0; I < 5; ++I)
            for (int p = 0; p < 5; ++p)
                t.cell[m][I][p] = {ToFemale(male.cell[m][I][p].start),
                                   ToFemale(male.cell[m][I][p].end)};
    return t;
}

} // namespace

// Both tables are built on the first call, the male one first because the female one derives from
// it. They last until the program ends, so a caller may keep the reference.
const PitchPatternTable& PitchPatterns(int sex) {
    static const PitchPatternTable male = BuildMale();
    static const PitchPatternTable female = BuildFemale(male);
    return sex == 1 ? male : female;
}

} // namespace fra_prs

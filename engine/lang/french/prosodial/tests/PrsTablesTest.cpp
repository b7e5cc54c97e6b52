// The fixed tables counted row by row against their listing in
// tests/data (phones, markers, the four duration tables), the pitch
// levels, and the pitch pattern tables: the measured rows kept exactly,
// the derived cells following their rule, the ranges.
#include <gtest/gtest.h>

#include <sstream>

#include "prosodial/PitchPatterns.h"
#include "prosodial/PrsTables.h"
#include "sonaro_test/CaseFile.h"
#include "sonaro_test/TestData.h"

using namespace fra_prs;
using sonaro_test::ReadCases;
using sonaro_test::TestData;

TEST(PhoneTable, EveryRowAsListed) {
    // Columns: row number, two-character code, class in hexadecimal, male and female milliseconds,
    // category. The row number selects the entry, so the order of the lines does not matter.
    const auto rows = ReadCases(TestData("phones.tsv"), 6);
    ASSERT_EQ(rows.size(), static_cast<size_t>(PRS_PHONE_COUNT));
    for (const auto& r : rows) {
        const PrsPhone& p = kPrsPhoneTable[std::stoi(r[0])];
        // The length is given because a code is exactly two characters, a one-letter phone being
        // filled up with a blank.
        EXPECT_EQ(std::string(p.code, 2), r[1]) << r[0];
        EXPECT_EQ(p.cls, std::stoi(r[2], nullptr, 16)) << r[0];
        EXPECT_EQ(p.male_ms, std::stoi(r[3])) << r[0];
        EXPECT_EQ(p.female_ms, std::stoi(r[4])) << r[0];
        EXPECT_EQ(p.category, std::stoi(r[5])) << r[0];
        // The lookup has to lead back to the same row, which also proves that no listed code is
        // found under an earlier row.
        EXPECT_EQ(PrsPhoneRow(r[1][0], r[1][1]), std::stoi(r[0]));
    }
    // -1 stands for an unknown code because 0 is a real row, so a caller has to test the result
    // before using it as an index.
    EXPECT_EQ(PrsPhoneRow('X', ' '), -1);
}

TEST(MarkerTable, EveryRowAsListed) {
    const auto rows = ReadCases(TestData("markers.tsv"), 5);
    ASSERT_EQ(rows.size(), static_cast<size_t>(PRS_MARKER_COUNT));
    for (const auto& r : rows) {
        // The fields tone and adjust checked here also decide which pitch rows a marker gets, as
        // OtherMarkersTakeTheRowOfTheirEnding shows.
        const MarkerRow& m = kProsodicMarkerTable[std::stoi(r[0])];
        EXPECT_EQ(m.group, std::stoi(r[1])) << r[0];
        EXPECT_EQ(m.adjust, std::stoi(r[2])) << r[0];
        EXPECT_EQ(m.final, std::stoi(r[3])) << r[0];
        EXPECT_EQ(m.tone, std::stoi(r[4])) << r[0];
    }
}

TEST(DurationTables, EveryCellAsListed) {
    const auto rows = ReadCases(TestData("durations.tsv"), 3);
    // One line for each context in each of the four tables.
    ASSERT_EQ(rows.size(), 4u * PRS_CONTEXTS);
    for (const auto& r : rows) {
        const int ctx = std::stoi(r[1]);
        // A name that matches none of the first three is compared with the female consonant table.
        const DurationCell* row = r[0] == "vowel-male"       ? kVowelMale[ctx]
                                  : r[0] == "vowel-female"   ? kVowelFemale[ctx]
                                  : r[0] == "consonant-male" ? kConsonantMale[ctx]
                                                             : kConsonantFemale[ctx];
        // The third column holds the cells of one row separated by blanks, each written a-b:
        // "90-60" would mean a = 90 and b = 60.
        std::istringstream cells(r[2]);
        int k = 0;
        for (std::string cell; cells >> cell; ++k) {
            // The first dash is the separator, so the value before it cannot be negative in the
            // listing.
            const size_t dash = cell.find('-');
            EXPECT_EQ(row[k].a, std::stoi(cell.substr(0, dash))) << r[0] << " " << ctx << " " << k;
            EXPECT_EQ(row[k].b, std::stoi(cell.substr(dash + 1))) << r[0] << " " << ctx << " " << k;
        }
        // The loop compares only the cells it finds, so a line that is too short would pass
        // without this count.
        EXPECT_EQ(k, r[0].starts_with("vowel") ? 5 : 8) << r[0] << " " << ctx;
    }
}

TEST(PitchLevels, MaleAndFemale) {
    // In kPitchLevels the male value is column 0, while PitchPatterns takes 1 for male. Both lists
    // have to be as long as PRS_LEVELS.
    const int male[] = {80, 102, 120, 130, 140, 150, 160};
    const int female[] = {135, 170, 205, 230, 270, 295, 350};
    for (int l = 0; l < PRS_LEVELS; ++l) {
        EXPECT_EQ(kPitchLevels[l][0], male[l]);
        EXPECT_EQ(kPitchLevels[l][1], female[l]);
    }
}

namespace {

// The first three members are the indexes of cell[marker][I][p] in the male table. p runs from 0
// to I, so I = 2 has three entries and I = 4 has five.
struct MeasuredCell {
    int marker, I, p, start, end;
};

// Every measured cell (I = 0, 1, 2 and 4 of markers 0, 1, 6, 61).
const MeasuredCell kMeasured[] = {
    {0, 0, 0, 82, 77},    {0, 1, 0, 106, 90},   {0, 1, 1, 82, 76},    {0, 2, 0, 109, 112},
    {0, 2, 1, 118, 104},  {0, 2, 2, 78, 70},    {0, 4, 0, 113, 106},  {0, 4, 1, 104, 98},
    {0, 4, 2, 92, 88},    {0, 4, 3, 84, 80},    {0, 4, 4, 78, 76},    {1, 0, 0, 93, 126},
    {1, 1, 0, 98, 84},    {1, 1, 1, 88, 135},   {1, 2, 0, 109, 117},  {1, 2, 1, 115, 90},
    {1, 2, 2, 86, 130},   {1, 4, 0, 124, 130},  {1, 4, 1, 146, 120},  {1, 4, 2, 110, 105},
    {1, 4, 3, 94, 86},    {1, 4, 4, 92, 133},   {6, 0, 0, 94, 87},    {6, 1, 0, 102, 97},
    {6, 1, 1, 93, 88},    {6, 2, 0, 115, 111},  {6, 2, 1, 109, 105},  {6, 2, 2, 103, 100},
    {6, 4, 0, 115, 108},  {6, 4, 1, 110, 106},  {6, 4, 2, 104, 98},   {6, 4, 3, 100, 93},
    {6, 4, 4, 93, 90},    {61, 0, 0, 151, 131}, {61, 1, 0, 145, 128}, {61, 1, 1, 122, 102},
    {61, 2, 0, 140, 126}, {61, 2, 1, 124, 120}, {61, 2, 2, 112, 106}, {61, 4, 0, 147, 132},
    {61, 4, 1, 116, 106}, {61, 4, 2, 130, 124}, {61, 4, 3, 109, 106}, {61, 4, 4, 102, 100},
};

} // namespace

TEST(PitchPatterns, MeasuredRowsKeptExactly) {
    const PitchPatternTable& male = PitchPatterns(1);
    for (const MeasuredCell& m : kMeasured) {
        EXPECT_EQ(male.cell[m.marker][m.I][m.p].start, m.start) << m.marker << m.I << m.p;
        EXPECT_EQ(male.cell[m.marker][m.I][m.p].end, m.end) << m.marker << m.I << m.p;
    }
}

TEST(PitchPatterns, FourSyllableWordsKeepTheLongWordsOuterPositions) {
    const PitchPatternTable& male = PitchPatterns(1);
    // Row 3 is row 4 without its middle position 2. For marker 0 this gives 113-106, 104-98, 84-80
    // and 78-76, leaving out 92-88.
    const int from[4] = {0, 1, 3, 4};
    for (int marker : {0, 1, 6, 61})
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(male.cell[marker][3][p].start, male.cell[marker][4][from[p]].start);
            EXPECT_EQ(male.cell[marker][3][p].end, male.cell[marker][4][from[p]].end);
        }
}

TEST(PitchPatterns, OtherMarkersTakeTheRowOfTheirEnding) {
    const PitchPatternTable& male = PitchPatterns(1);
    for (int m = 0; m < PRS_MARKER_COUNT; ++m) {
        const MarkerRow& r = kProsodicMarkerTable[m];
        // Tone is tested before adjust, so an adjust of 5 counts only when tone is neither 1 nor
        // 2. Markers 0, 1, 6 and 61 go through the same rule, and as their measured rows differ,
        // each has to select itself.
        const int model = r.tone == 2 ? 0 : r.tone == 1 ? 1 : r.adjust == 5 ? 61 : 6;
        for (int I = 0; I < 5; ++I)
            for (int p = 0; p < 5; ++p) {
                EXPECT_EQ(male.cell[m][I][p].start, male.cell[model][I][p].start) << m;
                EXPECT_EQ(male.cell[m][I][p].end, male.cell[model][I][p].end) << m;
            }
    }
}

TEST(PitchPatterns, CellsInRangeAndZeroPastTheWord) {
    for (int sex : {0, 1}) {
        const PitchPatternTable& t = PitchPatterns(sex);
        const int max = sex == 1 ? 180 : 306;
        for (int m = 0; m < PRS_MARKER_COUNT; ++m)
            for (int I = 0; I < 5; ++I)
                for (int p = 0; p < 5; ++p) {
                    const PitchPair c = t.cell[m][I][p];
                    // With I = 1 positions 0 and 1 are filled and 2 to 4 stay zero. A filled
                    // position is never zero, so the two cannot be confused.
                    if (p > I) {
                        EXPECT_EQ(c.start, 0);
                        EXPECT_EQ(c.end, 0);
                    } else {
                        EXPECT_GT(c.start, 0) << sex << " " << m << I << p;
                        EXPECT_LE(c.start, max);
                        EXPECT_GT(c.end, 0);
                        EXPECT_LE(c.end, max);
                    }
                }
    }
}

TEST(PitchPatterns, FemaleCellsScaleByTheDefaultPitches) {
    const PitchPatternTable& male = PitchPatterns(1);
    const PitchPatternTable& female = PitchPatterns(0);
    EXPECT_EQ(female.cell[0][0][0].start, 162);  // 82 x 188 / 95 = 162.3
    // This value tells rounding from cutting: dropping the fraction would give 298.
    EXPECT_EQ(female.cell[61][0][0].start, 299); // 151 x 188 / 95 = 298.8
    EXPECT_EQ(female.cell[6][4][4].end, 178);    // 90 x 188 / 95 = 178.1
    // Read after the female table was fetched, this shows that the male cells stay unscaled.
    EXPECT_EQ(male.cell[6][4][4].end, 90);
}

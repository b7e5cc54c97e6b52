// The German phoneme inventory, the coder's encoders and trees, accent
// normalisation and the phone arithmetic (interp, parts, payload).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dpro/PhoneEmitter.h"
#include "dpro/PhonemeInventory.h"
#include "dpro/ProsodyCoder.h"
#include "sonaro_test/ReportCapture.h"

using sonaro_test::ReportCapture;

namespace {

// A code's number is its place in the list, from "i." at 0 to "EN" at 70, and -1 stands for a code
// that is not there. "a" without its period is such a code, since the period belongs to the name.
TEST(Inventory, SeventyOneCodesInOrder) {
    auto inv = dpro::NewPhonemeInventory();
    ASSERT_TRUE(inv);
    EXPECT_EQ(dpro::GermanPhonemes().size(), 71u);
    EXPECT_EQ(inv->number("i."), 0);
    EXPECT_EQ(inv->number("ts"), 49);
    EXPECT_EQ(inv->number("EN"), 70);
    EXPECT_EQ(inv->number("xx"), -1);
    EXPECT_EQ(inv->number("a"), -1);
    // "ts" has a number but belongs to no set, so a test by set says nothing about it.
    for (int set = 0; set < dpro::kSetCount; ++set)
        EXPECT_FALSE(inv->member(static_cast<dpro::PhonemeSet>(set), "ts")) << set;
}

// The sizes of the sets are pinned, so that a code dropped from or added to a set's list shows up
// here even when the single lookups below still hold.
TEST(Inventory, SetsHoldTheirMembers) {
    auto inv = dpro::NewPhonemeInventory();
    struct Row {
        dpro::PhonemeSet set;
        int members;
    };
    const Row rows[] = {{dpro::kSyllabic, 47}, {dpro::kClosed, 14},  {dpro::kLax, 15},
                        {dpro::kHVowel, 18},   {dpro::kVoiced, 59},  {dpro::kPlosive, 6},
                        {dpro::kDiphthong, 6}};
    for (const Row& r : rows) {
        int n = 0;
        // The result of member() is added as 0 or 1, which makes n the size of the set.
        for (const char* c : dpro::GermanPhonemes())
            n += inv->member(r.set, c);
        EXPECT_EQ(n, r.members) << r.set;
    }
    EXPECT_TRUE(dpro::IsSyllabic(*inv, "a."));
    EXPECT_TRUE(dpro::IsVoiced(*inv, "z."));
    EXPECT_FALSE(dpro::IsVoiced(*inv, "h."));
}

// A set text that names a code outside the phoneme list does not stop the filling: the error is
// reported and the mark lands on number 0, here "a.", as the last check shows.
TEST(Inventory, UnknownMemberIsReportedAndMarksPhonemeZero) {
    dpro::PhonemeInventory inv;
    ReportCapture cap;
    // Two phonemes and seven set texts; only the first text has a member, and that one is unknown.
    dpro::FillInventory(inv, "a. b.", {"zz", "", "", "", "", "", ""});
    EXPECT_NE(cap.text().find("***** initialization error: phoneme 'zz' does not exist"),
              std::string::npos);
    EXPECT_EQ(inv.sets[dpro::kSyllabic][0], 1);
}

// A sentence of syllables given as "code code|boundary" with accents.
std::unique_ptr<dpro::ProsodySentence> Sentence(
    const std::vector<std::pair<std::vector<std::string>, std::string>>& syllables,
    const std::vector<int>& accents = {}) {
    // Builds the sentence by hand, with the class letters and counts that the encoders read, so
    // that the tests need no task around them.
    auto inv = dpro::NewPhonemeInventory();
    auto s = std::make_unique<dpro::ProsodySentence>();
    for (size_t k = 0; k < syllables.size(); ++k) {
        dpro::Syllable& y = s->at(static_cast<int>(k));
        for (const std::string& c : syllables[k].first) {
            // The size + 1 copies the closing zero as well, so a slot of codes has to hold the
            // code and that zero.
            std::memcpy(y.codes[static_cast<size_t>(y.count)].data(), c.c_str(), c.size() + 1);
            // Syllabic is asked first: a vowel gets 'n' even though it is voiced too, and 'v' is
            // left for the voiced phonemes that are not syllabic.
            y.cls[static_cast<size_t>(y.count)] =
                dpro::IsSyllabic(*inv, c) ? 'n' : dpro::IsVoiced(*inv, c) ? 'v' : 'u';
            ++y.count;
        }
        y.setBoundary(syllables[k].second);
        // A list of accents shorter than the syllables leaves the rest at 0.
        y.accent = k < accents.size() ? accents[k] : 0;
    }
    s->count = static_cast<int>(syllables.size());
    return s;
}

// The phoneme is chosen by syllable and by place in it, both from 0. The class of the previous
// phoneme is marked in the group from 10 and that of the next in the group from 21. Place 9 of
// either group means there is no neighbour, hence 19 here and 21 + 9 below. Neighbours are found
// across the syllable's edge.
TEST(DurationFeatures, FirstPhonemeHasNoPreviousAndHasItsClass) {
    auto inv = dpro::NewPhonemeInventory();
    auto s = Sentence({{{"h.", "a."}, "|"}, {{"t.", "ai"}, "."}});
    std::array<int32_t, dpro::kDurationFeatures> f{};
    dpro::DurationFeatures(*inv, *s, 0, 0, f);
    EXPECT_EQ(f[0], 1);  // "h."
    EXPECT_EQ(f[19], 1); // no previous phoneme
    EXPECT_EQ(f[21 + 5], 1); // next: "a.", another syllabic
    EXPECT_EQ(f[63], 1); // "|" after the syllable
    // The second phoneme of the second syllable, "ai", is the last of the sentence. Value 63 is a
    // code and not a mark: it was 1 for "|" and is now 4.
    dpro::DurationFeatures(*inv, *s, 1, 1, f);
    EXPECT_EQ(f[1], 1);  // a diphthong
    EXPECT_EQ(f[10 + 7], 1); // previous: "t.", a plosive
    EXPECT_EQ(f[21 + 9], 1); // nothing after: "none"
    EXPECT_EQ(f[63], 4); // the sentence's last syllable
}

// With no syllabic phoneme to divide the syllable, the middle place stands in for it: 3 / 2 gives
// place 1, the "s.", with "p." as the onset before it and "t." as the coda after it.
TEST(DurationFeatures, SyllableWithoutSyllabicTakesHalfItsLength) {
    auto inv = dpro::NewPhonemeInventory();
    auto s = Sentence({{{"p.", "s.", "t."}, "."}});
    std::array<int32_t, dpro::kDurationFeatures> f{};
    dpro::DurationFeatures(*inv, *s, 0, 1, f); // j = N = 1
    EXPECT_EQ(f[48 + 1], 1); // a coda of one
    EXPECT_EQ(f[51 + 1], 1); // an onset of one
}

// The syllable encoded is number 1. Its window opens three syllables earlier, at -2, with three
// values to a syllable: 22 to 24 for -2, 25 to 27 for -1 and 28 to 30 for syllable 0. Places
// before the sentence must stay zero instead of reading outside it. The "|" boundaries do not
// close a phrase, so the three syllables form one.
TEST(PitchFeatures, WindowOutsideTheSentenceIsZero) {
    auto s = Sentence({{{"a."}, "|"}, {{"a."}, "|"}, {{"a."}, "."}}, {40, 0, 30});
    auto coder = dpro::NewProsodyCoder();
    ASSERT_TRUE(coder);
    EXPECT_EQ(coder->sizes[dpro::kPitchCoding], 52);
    dpro::Encoded f{};
    // The encoder returns the number of values it wrote, which has to agree with the size kept in
    // the coder.
    EXPECT_EQ(dpro::EncodeInput(*coder, dpro::kPitchCoding, *s, 1, f), 52);
    for (int i = 22; i < 28; ++i)
        EXPECT_EQ(f[static_cast<size_t>(i)], 0) << i; // syllables -2 and -1
    EXPECT_EQ(f[28], 1);  // syllable 0: accent 40 >= 30
    EXPECT_EQ(f[30], 1);  // its boundary "|"
    EXPECT_EQ(f[7], 1);   // the phrase starts the sentence
    EXPECT_EQ(f[16], 1);  // and ends with "."
    EXPECT_EQ(f[5], 0);
    EXPECT_EQ(f[4], 1);   // its accent-40 syllable comes before s
}

// An unknown coding type is reported and yields a count of 0, so the caller can tell that there is
// no input to use.
TEST(PitchFeatures, IllegalCodingTypeGivesNothing) {
    auto s = Sentence({{{"a."}, "."}});
    auto coder = dpro::NewProsodyCoder();
    dpro::Encoded f{};
    ReportCapture cap;
    EXPECT_EQ(dpro::EncodeInput(*coder, 7, *s, 0, f), 0);
    EXPECT_NE(cap.text().find("*** illegal input coding type 7 specified"), std::string::npos);
}

// A negative first entry marks a leaf. A duration leaf has its result in entry 4, a pitch leaf its
// five results in entries 4 to 8. The walk starts at the last node: pitch node 6840 asks for value
// 16 and names nodes 5506 and 6839 as the two ways on.
TEST(Trees, QuotedNodesAndLookups) {
    EXPECT_EQ(dpro::kDurationTree.size(), 79u);
    EXPECT_EQ(dpro::kDurationTree[77][4], 173);
    const auto& pitch = dpro::PitchTreeNodes();
    ASSERT_EQ(pitch.size(), 6841u);
    EXPECT_EQ(pitch[6840][0], 16);
    EXPECT_EQ(pitch[6840][2], 5506);
    EXPECT_EQ(pitch[6840][3], 6839);
    EXPECT_EQ((std::array<int32_t, 5>{pitch[0][4], pitch[0][5], pitch[0][6], pitch[0][7], pitch[0][8]}),
              (std::array<int32_t, 5>{99, 100, 99, 98, 98}));
    // Only leaves are held to the range, since the other nodes lead on to further nodes and hold
    // no result.
    for (const auto& n : dpro::kDurationTree) {
        if (n[0] < 0) {
            EXPECT_TRUE(n[4] >= 33 && n[4] <= 173);
        }
    }
    for (const auto& n : pitch) {
        if (n[0] >= 0) continue;
        for (int i = 4; i < 9; ++i)
            EXPECT_TRUE(n[static_cast<size_t>(i)] >= 76 && n[static_cast<size_t>(i)] <= 169);
    }
    std::array<int32_t, dpro::kDurationFeatures> d{};
    // Value 63 at 4 means the last syllable of the sentence, which alone leads to the longest
    // duration, 173.
    d[63] = 4;
    EXPECT_EQ(dpro::DurationTree(d), 173);
    dpro::Encoded p{};
    // With value 16 set, the root leads straight to node 6839, and its first result is the one
    // returned.
    p[16] = 1;
    EXPECT_EQ(dpro::PitchTree(p)[0], pitch[6839][4]);
}

// The three lists run side by side, one entry for each syllable: the boundary after it, its accent
// before and its accent after.
struct AccentCase {
    const char* name;
    std::vector<std::string> boundaries;
    std::vector<int> in, out;
};

class Accents : public ::testing::TestWithParam<AccentCase> {};

TEST_P(Accents, AreNormalised) {
    // The syllables are alike, one "a." each, so the outcome depends on boundaries and accents
    // alone.
    std::vector<std::pair<std::vector<std::string>, std::string>> syl;
    for (const std::string& b : GetParam().boundaries)
        syl.push_back({{"a."}, b});
    auto s = Sentence(syl, GetParam().in);
    // The accents are changed in place, so they are read back from the same sentence.
    dpro::NormaliseAccents(*s);
    std::vector<int> got;
    for (int k = 0; k < s->count; ++k)
        got.push_back(s->at(k).accent);
    EXPECT_EQ(got, GetParam().out);
}

// In the first case the largest accent, 40, moves up by 20 to 60; 25 moves along to 45, while the
// 1 stays. In the second, two accents of 5 tie, the later one gets 60 and the other drops to 0. In
// the fourth, a 1 on a word of one syllable becomes 0, but a 1 before "-" is inside a longer word
// and stays. In the last, the comma starts a new phrase, so 40 and 20 both become 60.
INSTANTIATE_TEST_SUITE_P(
    Phrases, Accents,
    ::testing::Values(AccentCase{"LargestFortyIsShiftedToSixty", {"-", "|", "."}, {40, 1, 25},
                                 {60, 1, 45}},
                      AccentCase{"WithoutStrongAccentTheLastLargestGetsSixty", {"|", "|", "."},
                                 {5, 5, 0}, {0, 60, 0}},
                      AccentCase{"SixtyStays", {"|", "."}, {60, 30}, {60, 30}},
                      AccentCase{"MonosyllableLosesOneInsideAWordKeepsIt", {"|", "-", "."},
                                 {1, 1, 60}, {0, 1, 60}},
                      AccentCase{"EachPhraseOnItsOwn", {",", "."}, {40, 20}, {60, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

// A part holds at most 255 ms and a pitch change that fits a signed byte. A change of 300
// therefore needs three parts: 100 ms becomes 34, 34 and 32, and the change follows the durations
// with 102, 102 and 96. 255 ms still fits one part and 256 needs two. A phone of no duration keeps
// one part, which carries its change.
TEST(PhoneParts, SplitByDurationAndByPitch) {
    struct Row {
        int d, p0, p1;
        std::vector<std::pair<int, int>> parts;
    };
    const Row rows[] = {
        {300, 100, 150, {{150, 25}, {150, 25}}},
        {100, 100, 400, {{34, 102}, {34, 102}, {32, 96}}},
        {80, 0, 0, {{80, 0}}},
        {0, 120, 100, {{0, -20}}},
        {255, 100, 100, {{255, 0}}},
        {256, 100, 100, {{128, 0}, {128, 0}}},
    };
    for (const Row& r : rows) {
        const auto parts = dpro::CutPhone("a.", r.d, r.p0, r.p1);
        std::vector<std::pair<int, int>> got;
        for (const auto& p : parts)
            got.push_back({p.duration, p.change});
        EXPECT_EQ(got, r.parts) << r.d << " " << r.p0 << " " << r.p1;
    }
}

// 3000 ms at 255 a part would take twelve parts. The limit of ten leaves 300 ms for each, and the
// payload holds such a duration at 255 rather than keeping its low byte, which would be 44.
TEST(PhoneParts, MoreThanTenPartsAreReportedAndCut) {
    ReportCapture cap;
    const auto parts = dpro::CutPhone("a.", 3000, 100, 100);
    EXPECT_EQ(parts.size(), 10u);
    EXPECT_NE(cap.text().find("more than 10 parts required to split phoneme a. [100] 3000 [100]"),
              std::string::npos);
    const auto payload = dpro::PhonePayload("a.", 100, parts);
    EXPECT_EQ(payload[8], 255); // 300 ms does not fit a part
}

// The arguments are two places, the values at them, and the place asked for. The change from the
// first value is what gets rounded, not the result: from 1 down to 0, half way is a change of
// -0.5, rounded to -1, giving 0. When both places are the same there is nothing to divide by, and
// the second value is returned.
TEST(PhoneParts, InterpRoundsHalvesAwayFromZero) {
    EXPECT_EQ(dpro::Interp(0, 4, 0, 1, 2), 1);   // 0.5 -> 1
    EXPECT_EQ(dpro::Interp(0, 4, 1, 0, 2), 0);   // a change of -0.5 -> -1
    EXPECT_EQ(dpro::Interp(0, 3, 0, -1, 1), 0);  // -0.33 -> 0
    EXPECT_EQ(dpro::Interp(0, 3, 0, -2, 1), -1); // -0.67 -> -1
    EXPECT_EQ(dpro::Interp(10, 10, 5, 7, 10), 7);
}

// The layout is the part count in two bytes, low byte first, the code filled up to two characters
// with a blank, the start pitch in two bytes, two zero bytes, then four bytes a part: duration,
// signed change and two zeros. 300 is split into 0x2C and 1, and -3 is stored as 0xFD.
TEST(PhoneParts, PayloadLayout) {
    const auto b = dpro::PhonePayload(":", 0, {{10, 0}});
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 0, ':', ' ', 0, 0, 0, 0, 10, 0, 0, 0}));
    const auto c = dpro::PhonePayload("a.", 300, {{50, -3}});
    EXPECT_EQ(c[4], 300 & 0xFF);
    EXPECT_EQ(c[5], 300 >> 8);
    EXPECT_EQ(c[9], 0xFD);
}

} // namespace

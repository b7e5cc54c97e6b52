// The back end: the same bytes whatever the order of the units, one gain
// for the whole set, segmentation records and access-table cells at their
// offsets (own unit, share, fallback, none), and refusals of bad units.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "buildvoice/VoiceWriter.h"

namespace fs = std::filesystem;
using namespace buildvoice;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int32_t I32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + static_cast<size_t>(i)])) << (8 * i);
    return static_cast<int32_t>(v);
}
int16_t I16(const std::string& s, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// 25 codes: silence "#", vowel "a", "b" sharing "a", "c" falling back to
// "a", and 21 consonants without units.
PhoneMap Map() {
    std::string text = "#\tSI\tLO\tpau\t-\t-\na\tVO\tOR\tax\t-\t-\nb\tVO\tOR\t-\ta\t-\n"
                       "c\tCO\tPS\tk\t-\ta\n";
    for (char ch = 'd'; ch <= 'x'; ++ch)
        text += std::string(1, ch) + "\tCO\tFS\ts\t-\t-\n";
    std::string error;
    auto m = ParsePhoneMap(text, &error);
    EXPECT_TRUE(m) << error;
    return *m;
}

DiphoneUnit Unit(const std::string& l, const std::string& r, float peak) {
    DiphoneUnit u;
    u.left = l;
    u.right = r;
    for (int i = 0; i < 40; ++i)
        u.samples.push_back(i == 20 ? peak : static_cast<float>(i % 5));
    u.marks = {5, 10, 20, 30};
    u.voiced = {1, 1, 0, 0};
    u.boundary = 2;
    return u;
}

VoiceSpec Spec() {
    VoiceSpec s;
    s.name = "Test";
    s.language = "en.USA.iso8859-1";
    s.dictLanguage = "en";
    s.notice = "Notice of the source.";
    s.source = "a test";
    return s;
}

fs::path Dir(const std::string& name) {
    return fs::temp_directory_path() / ("buildvoice_" + std::to_string(::getpid()) + "_" + name);
}

TEST(VoiceWriter, SameBytesWhateverTheUnitOrder) {
    const PhoneMap map = Map();
    DiphoneSet one, two;
    one.units = {Unit("#", "a", 100), Unit("a", "#", 50), Unit("a", "a", 200), Unit("c", "c", 10)};
    two.units = {one.units[3], one.units[1], one.units[2], one.units[0]};
    std::string error;
    ASSERT_TRUE(WriteVoice(Dir("one"), Spec(), map, one, nullptr, &error)) << error;
    ASSERT_TRUE(WriteVoice(Dir("two"), Spec(), map, two, nullptr, &error)) << error;
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(Dir("one"))) {
        ++files;
        EXPECT_TRUE(ReadAll(e.path()) == ReadAll(Dir("two") / e.path().filename()))
            << e.path().filename();
    }
    EXPECT_EQ(files, 9u); // with the signal's check
    fs::remove_all(Dir("one"));
    fs::remove_all(Dir("two"));
}

// Without outliers the voiced periods speak at the target loudness,
// whatever the level of the source; the unvoiced ones do not count.
TEST(VoiceWriter, TheSetsVoicedPeriodsAreBroughtToTheTargetLoudness) {
    const PhoneMap map = Map();
    for (const float scale : {0.01f, 1.0f, 50.0f}) {
        SCOPED_TRACE(scale);
        DiphoneSet set;
        set.units = {Unit("a", "a", 4), Unit("#", "a", 4)};
        for (DiphoneUnit& u : set.units)
            for (size_t i = 0; i < u.samples.size(); ++i)
                u.samples[i] *= i >= 20 ? 3 * scale : scale; // periods 2 and 3 unvoiced
        WriteReport rep;
        std::string error;
        const fs::path dir = Dir("loudness");
        ASSERT_TRUE(WriteVoice(dir, Spec(), map, set, &rep, &error)) << error;
        // Voiced samples 5..19 of each unit: i % 5, a mean square of 6.
        EXPECT_NEAR(rep.gain * scale * std::sqrt(6.0), kTargetRms * 32767.0, 1e-3);
        // A louder voice in the same chain is made louder by its level.
        VoiceSpec louder = Spec();
        louder.levelDb = 6;
        WriteReport rep6;
        ASSERT_TRUE(WriteVoice(dir, louder, map, set, &rep6, &error)) << error;
        EXPECT_NEAR(rep6.gain / rep.gain, std::pow(10.0, 6.0 / 20), 1e-9);
        fs::remove_all(dir);
    }
}

TEST(VoiceWriter, OneGainSegmentationAtOffsetsAndAccessCells) {
    const PhoneMap map = Map();
    DiphoneSet set;
    set.units = {Unit("a", "a", 400), Unit("#", "a", 200)};
    WriteReport rep;
    std::string error;
    const fs::path dir = Dir("cells");
    ASSERT_TRUE(WriteVoice(dir, Spec(), map, set, &rep, &error)) << error;
    EXPECT_EQ(rep.units, 2);

    // Map order: (#, a) is unit 1, (a, a) unit 2; each cut to marks 5..30.
    const std::string seg = ReadAll(dir / "test1.seg"), ana = ReadAll(dir / "test1.ana");
    ASSERT_EQ(seg.size(), 2u * 2112);
    ASSERT_EQ(ana.size(), 2u * 26 * 2);
    EXPECT_EQ(I32(seg, 16), 0);
    EXPECT_EQ(I32(seg, 20), 52);
    EXPECT_EQ(I32(seg, 2112 + 16), 52);
    EXPECT_EQ(I32(seg, 2112 + 20), 104);
    EXPECT_EQ(I32(seg, 36), 0);
    EXPECT_EQ(I32(seg, 40), 2);
    EXPECT_EQ(I32(seg, 44), 3);
    constexpr int kMarks[] = {0, 5, 15, 25};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(I32(seg, 64 + 8 * m), kMarks[m]);
        EXPECT_EQ(I16(seg, 68 + 8 * m), m < 2 ? 1 : 0);
    }
    // Two loud samples in a quiet set: the gain that would bring its voiced
    // periods to the target loudness is capped so that only the loudest
    // (beyond the clip share) passes 0.9 of full scale, and it is clipped.
    EXPECT_DOUBLE_EQ(rep.gain, kPeakFraction * 32767.0 / 200);
    EXPECT_EQ(I16(ana, 2 * 15), 29490);
    EXPECT_EQ(I16(ana, 52 + 2 * 15), 32767);

    // Cells: (a,a) own; (b,b) through b's share; (c,a) through c's fallback;
    // (#,#) none.
    const std::string axm = ReadAll(dir / "test.axm");
    const int b = static_cast<int>(map.rows.size());
    auto cell = [&](int i, int j) { return std::make_pair(I16(axm, 4 * (i * b + j)), I16(axm, 4 * (i * b + j) + 2)); };
    EXPECT_EQ(cell(1, 1), std::make_pair(int16_t{0}, int16_t{2}));
    EXPECT_EQ(cell(2, 2), std::make_pair(int16_t{0}, int16_t{2}));
    EXPECT_EQ(cell(3, 1), std::make_pair(int16_t{0}, int16_t{2}));
    EXPECT_EQ(cell(0, 2), std::make_pair(int16_t{0}, int16_t{1}));
    EXPECT_EQ(cell(0, 0).first, -1);
    EXPECT_EQ(rep.emptyCells + rep.sharedCells + 2, b * b);

    // The phoneme file lists the map's rows with their type and feature.
    const std::string pho = ReadAll(dir / "test.dsc.pho");
    EXPECT_NE(pho.find("PHONEMES\n# SI LO 0 1.0 10 80"), std::string::npos) << pho;
    EXPECT_NE(ReadAll(dir / "NOTICE").find("converted by build-voice from a test"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "NOTICE").find("Notice of the source."), std::string::npos);
    fs::remove_all(dir);
}

struct BadUnit {
    const char* what;
    DiphoneUnit unit;
    const char* error;
};

class VoiceWriterRefuses : public ::testing::TestWithParam<BadUnit> {};

TEST_P(VoiceWriterRefuses, AUnitThatBreaksTheInvariants) {
    DiphoneSet set;
    set.units = {GetParam().unit};
    std::string error;
    EXPECT_FALSE(WriteVoice(Dir("bad"), Spec(), Map(), set, nullptr, &error)) << GetParam().what;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Dir("bad")));
}

DiphoneUnit With(DiphoneUnit u, void (*change)(DiphoneUnit&)) {
    change(u);
    return u;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceWriterRefuses,
    ::testing::Values(
        BadUnit{"two marks", With(Unit("a", "a", 1), [](DiphoneUnit& u) { u.marks = {1, 2}; u.voiced = {1, 1}; }), "3 to 256 marks"},
        BadUnit{"mark past the end", With(Unit("a", "a", 1), [](DiphoneUnit& u) { u.marks.back() = 40; }), "outside the samples"},
        BadUnit{"marks not increasing", With(Unit("a", "a", 1), [](DiphoneUnit& u) { u.marks[2] = 10; }), "not increasing"},
        BadUnit{"boundary at the last mark", With(Unit("a", "a", 1), [](DiphoneUnit& u) { u.boundary = 3; }), "boundary"},
        BadUnit{"voicing flags", With(Unit("a", "a", 1), [](DiphoneUnit& u) { u.voiced.pop_back(); }), "voicing flag"},
        BadUnit{"unknown code", Unit("a", "zz", 1), "not in the phone map"},
        BadUnit{"unit for a sharing code", Unit("b", "a", 1), "shares units"}));

TEST(VoiceWriter, RefusesTheSamePairTwice) {
    DiphoneSet set;
    set.units = {Unit("a", "a", 1), Unit("a", "a", 2)};
    std::string error;
    EXPECT_FALSE(WriteVoice(Dir("twice"), Spec(), Map(), set, nullptr, &error));
    EXPECT_NE(error.find("given twice"), std::string::npos) << error;
}

} // namespace

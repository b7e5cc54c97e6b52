// The phone inventory and phone records, and the prosody data files: the
// phoneme description's comments, blank and CR LF lines and its stop at an
// unknown class word; duration scaling and clamping; the parameters'
// sections in either order; the readers into static data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bpsd/PhoneEntry.h"
#include "bpsd/ProsodyData.h"
#include "brazilian/BrzPhoneCodes.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

// A line reads as code, class word, voicing word, attribute and duration. ParsePhonemeDescription
// appends one PhoneInventory entry for it and returns 1. The factor is not in the text; it starts
// at 1.0, which leaves the described duration as it is until ScalePhoneDuration changes it.
TEST(PhoneEntry, LineGivesItsFields) {
    PhoneInventory inv;
    ASSERT_EQ(ParsePhonemeDescription(inv, "aa Vogal Sonora 1 80\n"), 1);
    ASSERT_EQ(inv.size(), 1u);
    EXPECT_EQ(inv[0].code, "aa");
    EXPECT_EQ(inv[0].cls, BRZ_PHONE_VOWEL);
    EXPECT_EQ(inv[0].voiceless, 0);
    EXPECT_EQ(inv[0].attribute, 1);
    EXPECT_EQ(inv[0].timing.duration, 80);
    EXPECT_EQ(inv[0].factor, 1.0f);
}

TEST(PhoneEntry, CommentsBlankLinesAndCarriageReturns) {
    PhoneInventory inv;
    // The byte 0x1A ends the text. The ss line after it adds no entry, yet the parse still counts
    // as successful and returns 1.
    ASSERT_EQ(ParsePhonemeDescription(
                  inv, "// phones\n\naa Vogal Sonora 1 80\r\nkk Oclusiva Surda 2 50 // stop\n"
                       "\x1A"
                       "ss Fricativa Surda 3 90\n"),
              1);
    ASSERT_EQ(inv.size(), 2u);
    EXPECT_EQ(inv[1].code, "kk");
    EXPECT_EQ(inv[1].cls, BRZ_PHONE_PLOSIVE);
    EXPECT_EQ(inv[1].voiceless, 1);
}

// Trinado is no known class word, so reading stops there with 0 and the valid mm line behind it is
// not reached. Entries read before the stop stay in the inventory, so a caller has to look at the
// return value and not at the size.
TEST(PhoneEntry, UnknownClassWordOnFifthLineKeepsFour) {
    PhoneInventory inv;
    EXPECT_EQ(ParsePhonemeDescription(inv, "aa Vogal Sonora 1 80\nee Vogal Sonora 1 70\n"
                                           "ii Vogal Sonora 1 60\nkk Oclusiva Surda 2 50\n"
                                           "xx Trinado Sonora 2 50\nmm Nasal Sonora 4 60\n"),
              0);
    EXPECT_EQ(inv.size(), 4u);
}

// The result is an index, and an unknown code gives the index of the last entry, so a caller
// cannot tell a miss from a true match there. The order of the description therefore matters: here
// the silence is last, and "zz" becomes a silence.
TEST(PhoneEntry, FindIgnoresStressMarkAndFallsBackToLast) {
    PhoneInventory inv;
    ParsePhonemeDescription(inv, "aa Vogal Sonora 1 80\n## Silencio Surda 0 100\n");
    EXPECT_EQ(FindPhonemeEntry(inv, "'aa"), 0u);
    EXPECT_EQ(FindPhonemeEntry(inv, "zz"), 1u);
    EXPECT_EQ(PhonemeNameAt(inv, 1), "##");
}

TEST(PhoneEntry, ScaleThenClamp) {
    PhoneEntry p;
    p.cls = BRZ_PHONE_VOWEL;
    p.timing.duration = 80;
    ScalePhoneDuration(p, 1.5f);
    EXPECT_EQ(PhoneDuration(p), 120);
    EXPECT_FLOAT_EQ(p.factor, 1.5f);
    // The first pair of limits is the vowels'. The second pair would have left 1.5 alone, as its
    // top is 9. The duration follows the factor: 120 / 1.5 x 1.2 = 96.
    ClampPhoneFactor(p, 0.5f, 1.2f, 0.1f, 9.0f);
    EXPECT_EQ(PhoneDuration(p), 96);
    EXPECT_FLOAT_EQ(p.factor, 1.2f);
    PhoneEntry s; // silences keep factors up to 100
    s.cls = BRZ_PHONE_SILENCE;
    s.timing.duration = 10;
    ScalePhoneDuration(s, 50.0f);
    // Both pairs end at 1.2 here, so a silence that took either of them would shrink to 12. It
    // keeps 10 x 50 = 500.
    ClampPhoneFactor(s, 0.5f, 1.2f, 0.5f, 1.2f);
    EXPECT_EQ(PhoneDuration(s), 500);
}

TEST(PhoneEntry, SetDurationAndPitchPoints) {
    PhoneEntry p;
    p.timing.duration = 100;
    // The duration is truncated to 150, while the factor comes from the value before truncation,
    // 150.7 / 100.
    SetPhoneDuration(p, 150.7f);
    EXPECT_EQ(PhoneDuration(p), 150);
    EXPECT_FLOAT_EQ(p.factor, 1.507f);
    const float f[2] = {0.5f, 0.5f};
    const int32_t v[3] = {100, 120, 90};
    // The fractions divide the current duration, 150 x 0.5 = 75 for each part. Two parts need
    // three points, since a point stands at each end and at the border between them.
    SetPitchPoints(p, 2, f, v);
    EXPECT_EQ(p.timing.parts, (std::vector<int32_t>{75, 75}));
    EXPECT_EQ(p.timing.points, (std::vector<int32_t>{100, 120, 90}));
}

// One parameter text with its expected result. dur0 and dur1 are the first two values of the
// duration section and f00 the first of the pitch section; a case that must fail leaves them 0,
// and they are not compared.
struct ParamCase {
    const char* name;
    std::string text;
    bool ok;
    float dur0, dur1, f00;
};

class Parameters : public ::testing::TestWithParam<ParamCase> {};

// Both sections share one array, durations from index 0 and pitch values from index 150, wherever
// the sections stand in the text. Within a section a value is placed by its order, not by its
// label: c lands at the start of the pitch section.
TEST_P(Parameters, FillTheirSections) {
    std::array<float, 2 * PSD_SECTION_MAX> v;
    std::string err;
    ASSERT_EQ(ParseParameters(GetParam().text, v, &err), GetParam().ok) << err;
    // The array is not initialised, so after an expected failure there is nothing in it to
    // compare.
    if (!GetParam().ok) return;
    EXPECT_FLOAT_EQ(v[0], GetParam().dur0);
    EXPECT_FLOAT_EQ(v[1], GetParam().dur1);
    EXPECT_FLOAT_EQ(v[150], GetParam().f00);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Parameters,
    ::testing::Values(
        ParamCase{"ValuesBeforeAnyHeaderIgnored", "x = 9\nDURACAO\na = 1.5\nb : 2\nF0\nc;3\n", true,
                  1.5f, 2.0f, 3.0f},
        ParamCase{"PitchSectionFirst", "F0 // pitch\nc = 7\nDURACAO\na = 4 // comment\n\nb=5\n",
                  true, 4.0f, 5.0f, 7.0f},
        ParamCase{"LabelWithoutValueFails", "DURACAO\na =\n", false, 0, 0, 0},
        ParamCase{"ValueNotANumberFails", "DURACAO\na = x1\n", false, 0, 0, 0},
        ParamCase{"LongLineFails", "DURACAO\na = 1" + std::string(200, ' ') + "\n", false, 0, 0, 0},
        ParamCase{"MoreThan150ValuesFail",
                  [] {
                      // 151 values are one more than a section holds, which must fail rather than
                      // run on past the section's end.
                      std::string s = "F0\n";
                      for (int i = 0; i < 151; ++i)
                          s += "v = 1\n";
                      return s;
                  }(),
                  false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class DataFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        // A failed ASSERT here keeps the test body from running, but TearDown still runs and
        // closes the trace file.
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    }
    void TearDown() override {
        SycFreeInitStatic();
        SycFreeExecStatic();
        // The trace file is detached before it is closed, so that nothing reports into a closed
        // stream, and after the frees, so that they still have it.
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        SycResetReporting();
    }
    // Loads one named data file from the test directory into the exec zone and returns its handle.
    // The checks are EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    SycStad Load(const char* name, SycStadReader reader) {
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, VANTOR_TEST_DATA, nullptr);
        EXPECT_TRUE(e) << name;
        if (e) {
            EXPECT_EQ(SycLoadStad(reader, SYC_ZONE_EXEC, e, nullptr), 1) << name;
        }
        return e;
    }
    FILE* trace_ = nullptr;
};

} // namespace

TEST_F(DataFiles, ReadersLoadTheFixtures) {
    SycStad pho = Load("fonemas", PhonemeLoad);
    PhoneInventory inv;
    // The description text starts four bytes into the loaded block.
    EXPECT_EQ(ParsePhonemeDescription(inv, reinterpret_cast<const char*>(pho.data() + 4)), 1);
    EXPECT_EQ(inv.size(), brz::BrzPhoneCodes().size()); // the fixture lists every phone
    SycStad f0 = Load("f0", F0PatternLoad);
    // The block is decoded with room for one record more than F0_PATTERN_COUNT, but that extra
    // record is not among the patterns returned.
    std::vector<F0Pattern> pats =
        DecodeF0Patterns(f0.data(), static_cast<size_t>(F0_PATTERN_COUNT + 1) * F0_PATTERN_SIZE);
    ASSERT_EQ(pats.size(), static_cast<size_t>(F0_PATTERN_COUNT));
    EXPECT_EQ(pats[0].feature1, 1);
    EXPECT_EQ(pats[0].stressCode, 3);
    EXPECT_EQ(pats[0].codes[1], "aa");
    EXPECT_EQ(pats[0].pitch[3], 150);
    EXPECT_EQ(pats[1].feature1, 0); // the short file leaves the rest zero
    SycStad syn = Load("sinapses", SynapsesLoad);
    // 40 bytes of header, then four-byte weights for 83 inputs x 3 hidden units and 3 hidden units
    // x 5 outputs: 40 + 4 x 264 = 1096.
    EXPECT_EQ(LoadedFileSize(syn), 40u + 4u * (83u * 3u + 3u * 5u));
    SycStad par = Load("prospedr", ParametersLoad);
    std::array<float, 2 * PSD_SECTION_MAX> v;
    DecodeParameters(par.data(), v);
    EXPECT_FLOAT_EQ(v[1], 200.0f);
    EXPECT_FLOAT_EQ(v[150 + 6], 200.0f);
    // A path that does not exist makes the reader return 0 and leaves the entry marked as failed.
    SycStad missing = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, "/nonexistent/f0", nullptr);
    EXPECT_EQ(F0PatternLoad(SYC_ZONE_EXEC, missing, nullptr), 0);
    EXPECT_EQ(missing.state(), SYC_STAD_FAILED);
}

namespace {

// Reads a whole data file in binary, so that line ends and control bytes arrive as stored. A file
// that cannot be opened gives an empty string, which then fails the check that the whole fixture
// has no damage.
std::string Fixture(const char* name) {
    std::string out;
    if (FILE* f = std::fopen((std::string(VANTOR_TEST_DATA) + "/" + name).c_str(), "rb")) {
        char b[4096];
        for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;)
            out.append(b, n);
        std::fclose(f);
    }
    return out;
}

} // namespace

// A damaged file is named with what does not fit; the fixtures whole pass.
TEST(DamagedData, EachFileKindRefusesItsDamage) {
    const std::string pho = Fixture("fonemas");
    // The damage functions return a description of what does not fit; an empty string means that
    // the data was accepted.
    EXPECT_EQ(PhonemeDescriptionDamage(pho), "");
    EXPECT_NE(PhonemeDescriptionDamage(pho.substr(0, pho.size() / 2)), "");
    EXPECT_NE(PhonemeDescriptionDamage(""), "");
    EXPECT_NE(PhonemeDescriptionDamage(pho + "xx Vogal\n"), ""); // a line short of fields
    const std::string syn = Fixture("sinapses");
    const auto* b = reinterpret_cast<const uint8_t*>(syn.data());
    EXPECT_EQ(SynapsesDamage(b, syn.size()), "");
    // The size has to match the counts in the header exactly: one byte less and four bytes more
    // are both refused.
    EXPECT_NE(SynapsesDamage(b, syn.size() - 1), "");
    EXPECT_NE(SynapsesDamage(b, 0), "");
    const std::string longer = syn + "abcd";
    EXPECT_NE(SynapsesDamage(reinterpret_cast<const uint8_t*>(longer.data()), longer.size()), "");
    // A pattern file may be short, since the loader leaves the rest zero, but it must hold at
    // least one record, whole records, and no more than F0_PATTERN_COUNT of them.
    EXPECT_EQ(F0PatternsDamage(F0_PATTERN_SIZE), "");
    EXPECT_NE(F0PatternsDamage(0), "");
    EXPECT_NE(F0PatternsDamage(F0_PATTERN_SIZE - 1), "");
    EXPECT_NE(F0PatternsDamage(static_cast<size_t>(F0_PATTERN_COUNT + 1) * F0_PATTERN_SIZE), "");
}

// The smaller codings as the engine reads them: 8-bit codes decoded by the
// synthesis's own tables, packed segmentation records unpacked by the
// regulator's reader and found through 8-byte access cells, and a set
// resampled to a lower rate with its marks and pitch kept, also as copies
// of a voice at further rates (--also-rate).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "buildvoice/Coding.h"
#include "buildvoice/Options.h"
#include "buildvoice/VoiceWriter.h"
#include "rgl/Rgl.h"
#include "syndico/SynDict.h"

namespace fs = std::filesystem;
using namespace buildvoice;

namespace {

// Writes small voices and reads them back the way the engine would. Unit, Map and Spec supply the
// material, WriteVoice or FinishVoice turns it into files under a temporary directory named after
// the process, and ReadAll, I32 and I16 take the bytes apart again. The 8-bit encoders are checked
// against the engine's decoders, ResampleSet is checked directly on a set in memory, and the
// copies at further rates are compared byte for byte with voices written directly.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Low byte first. Each byte passes through uint8_t, since a plain char of 0x80 or more could
// sign-extend and spoil the higher bytes. The four bytes must lie inside `s`.
int32_t I32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + static_cast<size_t>(i)])) << (8 * i);
    return static_cast<int32_t>(v);
}
// The final cast restores the sign: bytes FF FF give -1, the value an access cell without a unit
// carries.
int16_t I16(const std::string& s, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// One coding as a pair of functions; the test also compares `encode` to tell A-law from the other
// coding.
struct CodingCase {
    const char* name;
    uint8_t (*encode)(int16_t);
    int16_t (*decode)(uint8_t);
};

class EightBit : public ::testing::TestWithParam<CodingCase> {};

// Every code decodes to a level the encoder gives back; every sample goes
// to its nearest level (coding 1) or within G.711's segment step (A-law,
// whose decision points are the segment edges).
TEST_P(EightBit, EncoderPicksTheNearestLevelOfTheEnginesDecoder) {
    const CodingCase& c = GetParam();
    for (int code = 0; code < 256; ++code) {
        const int16_t level = c.decode(static_cast<uint8_t>(code));
        // Levels are compared, not codes, so two codes that share a level, such as a positive and
        // a negative zero, would still pass.
        EXPECT_EQ(c.decode(c.encode(level)), level) << code;
    }
    // Every seventh value is tried, 9363 in all, each against all 256 codes.
    for (int v = -32768; v <= 32767; v += 7) {
        const int got = c.decode(c.encode(static_cast<int16_t>(v)));
        // Larger than any distance between two 16-bit values, so the first code always replaces
        // it.
        int best = 1 << 20;
        for (int code = 0; code < 256; ++code)
            best = std::min(best, std::abs(c.decode(static_cast<uint8_t>(code)) - v));
        // For mu-law the allowance is the least distance itself, so only a nearest level passes.
        // For A-law it grows with the sample: 8 at 0, and 1000 / 32 + 8 = 39 at 1000.
        const int allowed = c.encode == EncodeALaw ? std::abs(v) / 32 + 8 : best;
        ASSERT_LE(std::abs(got - v), allowed) << v;
    }
}

// The last argument names the cases after the coding; googletest accepts only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Codings, EightBit,
                         ::testing::Values(CodingCase{"MuLaw", EncodeMuLaw, SynMuLawSample},
                                           CodingCase{"ALaw", EncodeALaw, SynALawSample}),
                         [](const auto& i) { return std::string(i.param.name); });

// 25 codes: silence "#", vowel "a" and 23 consonants without units.
PhoneMap Map() {
    // The order of the rows gives the phone numbers: "#" is 0 and "a" is 1, which the access cells
    // below rely on.
    std::string text = "#\tSI\tLO\tpau\t-\t-\na\tVO\tOR\tax\t-\t-\n";
    for (char ch = 'b'; ch <= 'x'; ++ch)
        text += std::string(1, ch) + "\tCO\tFS\ts\t-\t-\n";
    std::string error;
    auto m = ParsePhoneMap(text, &error);
    EXPECT_TRUE(m) << error;
    return *m;
}

DiphoneUnit Unit(const std::string& l, const std::string& r, int length) {
    DiphoneUnit u;
    u.left = l;
    u.right = r;
    for (int i = 0; i < length; ++i)
        u.samples.push_back(static_cast<float>(1000.0 * std::sin(i * 0.3)));
    // Marks are sample positions and must rise, so `length` has to be above 203. From first to
    // last mark there are length - 4 samples, 296 for a length of 300. `voiced` has one entry per
    // mark, and `boundary` is an index into the marks, here the one at sample 80.
    u.marks = {2, 40, 80, 200, length - 3};
    u.voiced = {0, 1, 1, 0, 1};
    u.boundary = 2;
    return u;
}

VoiceSpec Spec() {
    VoiceSpec s;
    s.name = "Small";
    s.language = "en.USA.iso8859-1";
    s.dictLanguage = "en";
    s.notice = "Notice.";
    s.source = "a test";
    return s;
}

TEST(PackedVoice, RecordsUnpackToTheUnitsMarksInsideAnEightBitSignal) {
    const fs::path dir = fs::temp_directory_path() / ("buildvoice_packed_" + std::to_string(::getpid()));
    DiphoneSet set;
    set.units = {Unit("#", "a", 300), Unit("a", "#", 420)};
    VoiceSpec spec = Spec();
    spec.coding = SampleCoding::MuLaw;
    spec.packed = true;
    std::string error;
    ASSERT_TRUE(WriteVoice(dir, spec, Map(), set, nullptr, &error)) << error;
    const std::string dsc = ReadAll(dir / "small.dsc");
    EXPECT_NE(dsc.find("\nCOMPRESSE\n16000\nCODE_LOIMU\n"), std::string::npos) << dsc;
    EXPECT_NE(ReadAll(dir / "small.voix").find("  mu.16000\n"), std::string::npos);

    const std::string axm = ReadAll(dir / "small.axm"), seg = ReadAll(dir / "small1.seg"),
                      ana = ReadAll(dir / "small1.ana");
    const int b = 25;
    ASSERT_EQ(axm.size(), static_cast<size_t>(b * b * 8));
    // Units in map order: (#, a) then (a, #); one byte a sample, first..last mark.
    ASSERT_EQ(ana.size(), static_cast<size_t>((300 - 4) + (420 - 4)));
    struct Cell {
        int i, j;
        size_t unit;
    };
    // The records must lie back to back: each position is the sum of the sizes before it, and
    // after the loop that sum must be the whole file.
    int32_t expectPos = 0;
    for (const Cell& c : {Cell{0, 1, 0}, Cell{1, 0, 1}}) {
        // Cells are stored row by row, left phone first: (#, a) is cell 1 at byte 8 and (a, #) is
        // cell 25 at byte 200. A cell holds a 4-byte position, a 2-byte size and a 2-byte field
        // that is 0 where a unit exists.
        const size_t at = static_cast<size_t>(c.i * b + c.j) * 8;
        const int32_t pos = I32(axm, at);
        const int size = I16(axm, at + 4);
        EXPECT_EQ(I16(axm, at + 6), 0);
        EXPECT_EQ(pos, expectPos);
        expectPos += size;
        int32_t start, end, first, boundary, last, skip, marks[256];
        int16_t voiced[256];
        ASSERT_TRUE(RglUnpackRecord(reinterpret_cast<const uint8_t*>(seg.data()) + pos, size, 1,
                                    16000, &start, &end, &first, &boundary, &last, &skip, marks,
                                    voiced));
        const DiphoneUnit& u = set.units[c.unit];
        // The second unit starts where the first one's 296 one-byte samples end.
        EXPECT_EQ(start, c.unit == 0 ? 0 : 296);
        // `end` is exclusive: marks 2 to 297 give 296 samples.
        EXPECT_EQ(end - start, u.marks.back() - u.marks.front() + 1);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(boundary, u.boundary);
        ASSERT_EQ(last, 4);
        for (int m = 0; m <= last; ++m) {
            // Marks come back relative to the first: 2, 40, 80, 200, 297 become 0, 38, 78, 198,
            // 295.
            EXPECT_EQ(marks[m], u.marks[static_cast<size_t>(m)] - u.marks.front()) << m;
            EXPECT_EQ(voiced[m], u.voiced[static_cast<size_t>(m)]) << m;
        }
    }
    EXPECT_EQ(static_cast<size_t>(expectPos), seg.size());
    EXPECT_EQ(I16(axm, 6), -1); // (#, #): no unit
    fs::remove_all(dir);
}

TEST(Resample, EightKilohertzKeepsPitchMarksAndTone) {
    DiphoneSet set;
    DiphoneUnit u;
    u.left = "#";
    u.right = "a";
    for (int i = 0; i < 1600; ++i) // 500 Hz tone and a 7 kHz one the lower rate cannot hold
        u.samples.push_back(static_cast<float>(std::sin(2 * std::numbers::pi * 500 * i / 16000.0) +
                                               std::sin(2 * std::numbers::pi * 7000 * i / 16000.0)));
    // At half the rate 21 becomes 10.5 and rounds to 11, where 22 also lands. 1599 would round to
    // 800, one past the last sample, and is held at 799. The boundary at index 3, sample 64, moves
    // to index 2, sample 32, because one mark before it is gone.
    u.marks = {0, 21, 22, 64, 96, 1599};
    u.voiced = {1, 1, 1, 1, 1, 0};
    u.boundary = 3;
    set.units = {u};
    std::string error;
    ASSERT_TRUE(ResampleSet(&set, 8000, &error)) << error;
    // ResampleSet changes the set in place, so the result is read from the same unit.
    const DiphoneUnit& r = set.units[0];
    EXPECT_EQ(set.rate, 8000);
    EXPECT_EQ(r.samples.size(), 800u);
    // Marks 21 and 22 fall on one sample: the second goes, the boundary keeps its mark.
    EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 11, 32, 48, 800 - 1}));
    EXPECT_EQ(r.voiced, (std::vector<uint8_t>{1, 1, 1, 1, 0}));
    EXPECT_EQ(r.boundary, 2);
    // Away from the edges the 500 Hz tone remains and the 7 kHz one is gone.
    double err = 0;
    // The comparison is sample by sample with a tone of height 1, so a delay or a change of level
    // would fail too. A 7 kHz remainder would fold down to 1 kHz and add to the error.
    for (int i = 100; i < 700; ++i)
        err = std::max(err, std::fabs(r.samples[static_cast<size_t>(i)] -
                                      std::sin(2 * std::numbers::pi * 500 * i / 8000.0)));
    EXPECT_LT(err, 0.05);
}

TEST(Resample, VoiceWrittenAtTheLowerRateSaysSo) {
    const fs::path dir = fs::temp_directory_path() / ("buildvoice_11k_" + std::to_string(::getpid()));
    DiphoneSet set;
    set.units = {Unit("#", "a", 300)};
    VoiceSpec spec = Spec();
    // Only the wanted rate is set; the units stay as built, and WriteVoice has to do the
    // resampling itself.
    spec.rate = 11025;
    std::string error;
    ASSERT_TRUE(WriteVoice(dir, spec, Map(), set, nullptr, &error)) << error;
    EXPECT_NE(ReadAll(dir / "small.dsc").find("\nNON_COMPRESSE\n11025\nLINEAIRE\n"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "small.voix").find("  l.11025\n"), std::string::npos);
    const std::string seg = ReadAll(dir / "small1.seg");
    // Both marks are rounded before the subtraction: 297 gives 205 and 2 gives 1, so 204 is
    // expected. Scaling the difference of 295 instead would give 203.
    EXPECT_EQ(I32(seg, 64 + 8 * 4), std::lround(297 * 11025.0 / 16000) - std::lround(2 * 11025.0 / 16000));
    fs::remove_all(dir);
}

} // namespace

namespace {

// `args` is a copy because the parser takes writable char pointers; they point into these strings
// and hold only until this function returns. A refusal gives nullopt, with the reason in `error`.
std::optional<CommonOptions> Parse(std::vector<std::string> args, std::string* error) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    CommonOptions o;
    if (!ParseCommonOptions(argv, &o, error)) return std::nullopt;
    return o;
}

// The map file named here is not created by these tests, which pass Map() on directly.
std::vector<std::string> BaseArgs(const fs::path& dir, const fs::path& notice) {
    return {"source", "--map", "m.tsv", "--out", dir.string(), "--name", "Small", "--lang",
            "en.USA.iso8859-1", "--dict-lang", "en", "--notice", notice.string()};
}

} // namespace

// One analysis, several voices: the copies at the further rates are the
// voices a --rate run of each would write.
TEST(AlsoRate, WritesTheVoiceAtEachRateFromTheOneSet) {
    const fs::path dir = fs::temp_directory_path() / ("buildvoice_rates_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "notice.txt") << "Notice.";
    std::vector<std::string> args = BaseArgs(dir / "v", dir / "notice.txt");
    // "--also-rate" has to come last in this list, as its value is the next argument added.
    for (const char* extra : {"--coding", "mulaw", "--segmentation", "packed", "--also-rate"})
        args.emplace_back(extra);
    args.push_back("8000:" + (dir / "v" / "08").string());
    args.emplace_back("--also-rate");
    args.push_back("11025:" + (dir / "v" / "11").string());
    std::string error;
    const auto o = Parse(args, &error);
    ASSERT_TRUE(o) << error;
    DiphoneSet set;
    set.units = {Unit("#", "a", 300), Unit("a", "#", 420)};
    ASSERT_EQ(FinishVoice(*o, Map(), set), 0);
    EXPECT_NE(ReadAll(dir / "v" / "small.voix").find("  mu.16000\n"), std::string::npos);
    for (int rate : {8000, 11025}) {
        const fs::path copy = dir / "v" / (rate == 8000 ? "08" : "11");
        SCOPED_TRACE(rate);
        EXPECT_NE(ReadAll(copy / "small.voix").find("  mu." + std::to_string(rate) + "\n"),
                  std::string::npos);
        // The reference voice uses the same options and the same set, with only the rate changed,
        // so the set must still be as it was before FinishVoice. Both rates write to the same
        // "direct" directory, so the files have to be compared before the next round overwrites
        // them.
        VoiceSpec spec = o->spec;
        spec.rate = rate;
        ASSERT_TRUE(WriteVoice(dir / "direct", spec, Map(), set, nullptr, &error)) << error;
        for (const char* f : {"small.dsc", "small.axm", "small1.seg", "small1.ana", "small.voix"})
            EXPECT_EQ(ReadAll(copy / f), ReadAll(dir / "direct" / f)) << f;
    }
    fs::remove_all(dir);
}

TEST(AlsoRate, BadValuesAreRefused) {
    // In turn: no directory part, an empty directory, rates too low and too high, a rate with a
    // letter in it, and no rate.
    for (const char* v : {"8000", "8000:", "3999:d", "48001:d", "8k:d", ":d"}) {
        std::vector<std::string> args = BaseArgs("out", "/dev/null");
        args.emplace_back("--also-rate");
        args.emplace_back(v);
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << v;
        // The expected form in the message shows that this option was refused and not another
        // argument.
        EXPECT_NE(error.find("--also-rate HZ:DIR"), std::string::npos) << v;
    }
}

TEST(Resample, SourceRateOutsideTheBoundsIsRefused) {
    // The target of 8000 is accepted in the tests above, so the refusal must come from the set's
    // own rate.
    for (int rate : {0, 3999, 192001}) {
        DiphoneSet set;
        set.rate = rate;
        set.units = {Unit("#", "a", 300)};
        std::string error;
        EXPECT_FALSE(ResampleSet(&set, 8000, &error)) << rate;
        EXPECT_NE(error.find("source rate"), std::string::npos) << error;
    }
}

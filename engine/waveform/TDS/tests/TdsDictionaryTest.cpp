// The unit signal by reference and coding: references of type 0 (an offset
// in zone 0) accepted only inside a speech signal of the dictionary loaded
// there, and a frame-coded dictionary (coding 80) opened, loaded and
// unloaded with its compressed base, whose units are decoded by whole
// frames less the skip (one frame fewer for a Brazilian standard voice)
// and synthesised.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "APPL/VOX/Voice.h"
#include "SynNoiseBase.h"
#include "TdsTestSupport.h"
#include "dico/DicoFiles.h"

namespace fs = std::filesystem;

namespace {

// Checks how a unit's raw signal is found and decoded, by feeding a reference and then a frame
// that points into it. Ref builds the reference payload that AcceptSignalRef parses: type, coding,
// rate, then any inline bytes. The tests call GetUnitSignal directly on a parsed frame to inspect
// the signal pointer, length and samples, and then feed the same frame through the normal intake
// to see that it yields output. ZoneRef works on a signal file loaded into the zone, Compressed on
// a dictionary it writes to a temporary directory.
std::vector<uint8_t> Ref(int type, int coding, const std::vector<uint8_t>& inlineBytes = {}) {
    std::vector<uint8_t> v(8 + inlineBytes.size());
    Put16(v, 0, type);
    Put16(v, 2, coding);
    Put32(v, 4, 16000);
    std::copy(inlineBytes.begin(), inlineBytes.end(), v.begin() + 8);
    return v;
}

// Where a type 0 frame points, from the loaded signal block [first, end).
enum class At { First, Middle, End, PastEnd, Header, Zero, Negative, OtherBlock, Unloaded };

struct ZoneCase {
    const char* name;
    At at;
    bool accepted;
};

// Makes one loaded signal block the dictionary's only part, so ZoneSignal has a single range to
// match an offset against.
class ZoneRef : public TdsTest, public ::testing::WithParamInterface<ZoneCase> {
  protected:
    void SetUp() override {
        TdsTest::SetUp();
        signal_ = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, "ana1.ana", VANTOR_TEST_DATA, nullptr);
        ASSERT_TRUE(signal_);
        ASSERT_EQ(SycLoadStad(ReadAnaFile, SYC_ZONE_EXEC, signal_, nullptr), 1) << Trace();
        dict_.desc.parts = 1;
        dict_.signal[0] = signal_;
        // These are the same bounds ZoneSignal computes: the sample bytes start after the block's
        // header and run for the size stored in it. They are kept as numbers so that the unloaded
        // case can still use them.
        first_ = signal_.handle() + DICO_BLOCK_OFF_BYTES;
        end_ = first_ + static_cast<uint32_t>(DicoI32(signal_.data(), DICO_BLOCK_OFF_SIZE));
    }
    SycStad signal_;
    uint32_t first_ = 0, end_ = 0;
};

} // namespace

TEST_P(ZoneRef, OffsetIsAcceptedOnlyInsideALoadedSignal) {
    const ZoneCase& k = GetParam();
    ASSERT_GT(end_, first_ + 1000);
    uint32_t at = 0;
    switch (k.at) {
    case At::First:
        at = first_;
        break;
    case At::Middle:
        at = first_ + 1000;
        break;
    case At::End:
        at = end_;
        break;
    case At::PastEnd:
        // One 16-bit sample beyond the end; the end itself is still accepted, with no bytes left
        // to read.
        at = end_ + 2;
        break;
    case At::Header:
        at = signal_.handle();
        break;
    case At::Zero:
        at = 0;
        break;
    case At::Negative:
        // As a signed field this is -256. ZoneSignal reads it as unsigned and widens it, so it
        // lands far above the block instead of before it.
        at = 0xFFFFFF00u;
        break;
    case At::OtherBlock:
        // The window table's block is not among the dictionary's signals, so an offset there has
        // no owner.
        at = ctx_.windowEntry ? ctx_.windowEntry.handle() : signal_.offset();
        break;
    case At::Unloaded:
        at = first_;
        // The offset stays numerically the same, but ZoneSignal skips a signal whose state is no
        // longer loaded.
        SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, signal_, nullptr);
        break;
    }
    ASSERT_EQ(Feed(SYC_UAC_REF, Ref(TDS_REF_ADDRESS, 3)), 0);
    std::vector<uint8_t> fac = Frame(Marks(10, 100, 100), 1.0f, 1.0f, 0, "a ##");
    Put32(fac, FAC_OFF_SIGNAL_AT, at);
    fac[FAC_OFF_PART] = 0xFF; // rgl's -1: no part
    TdsFrame f;
    ASSERT_TRUE(TdsParseFrame(fac.data(), static_cast<int>(fac.size()), &f));
    // AcceptUnitFrame normally sets this link; without it GetUnitSignal refuses the frame for want
    // of a reference.
    f.ref = ctx_.curRef;
    const int rc = GetUnitSignal(&ctx_, &f);
    if (!k.accepted) {
        EXPECT_EQ(rc, TDS_EXIT);
        EXPECT_NE(Trace().find("reference tds incorrecte (erreur interne)\n"), std::string::npos);
        return;
    }
    ASSERT_EQ(rc, 0) << Trace();
    // Equal addresses show that linear signal at an even offset is used in place, not copied into
    // own.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(f.signal), SycStaticBase(SYC_ZONE_EXEC) + at);
    EXPECT_EQ(f.signalLength, static_cast<int32_t>((end_ - at) / 2));
    // The piece goes through the synthesis like any other.
    ASSERT_EQ(Feed(SYC_UAC_FAC, fac), 0) << Trace();
    // The last frame is kept for a join with the next one, so the phrase must be ended before the
    // samples are counted. The end case has a signalLength of 0 and must still give output.
    EndOutput(&ctx_, 1);
    EXPECT_GT(SamplesOut(), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, ZoneRef,
    ::testing::Values(ZoneCase{"first", At::First, true}, ZoneCase{"middle", At::Middle, true},
                      ZoneCase{"end", At::End, true}, ZoneCase{"pastEnd", At::PastEnd, false},
                      ZoneCase{"header", At::Header, false}, ZoneCase{"zero", At::Zero, false},
                      ZoneCase{"negative", At::Negative, false},
                      ZoneCase{"otherBlock", At::OtherBlock, false},
                      ZoneCase{"unloaded", At::Unloaded, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct FrameCase {
    const char* name;
    int language; // of the standard voice
    // The expected length after the skip of 10: two frames give 512 - 10 = 502, one frame gives
    // 256 - 10 = 246.
    int kept;     // decoded samples from the skip on
};

// A frame-coded dictionary written by the test: its descriptor, the
// phoneme file of the run tests and the noise base of the dictionary tests.
class Compressed : public TdsTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    void SetUp() override {
        TdsTest::SetUp();
        VoiceReset();
        ASSERT_EQ(VoiceLoad(VANTOR_TEST_DATA "/voix.dsc"), 1) << Trace();
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("tds_cmp_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Of the five files named last, only b.cmp is created here; the decoding test therefore
        // passes its signal inline.
        Write("voice.dsc", "version Octobre 94\nbr\nFEM\n60\n200\n320\n100\n3\ndiphone\n"
                           "NON_COMPRESSE\n16000\ntrame\npetit bout\n"
                           "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n"
                           "a.rgl\na.further\na.seg\na.ana\nb.cmp\n");
        fs::copy_file(fs::path(VANTOR_TEST_DATA) / "ana16.dsc.pho", dir_ / "voice.dsc.pho");
        WriteNoiseBase(dir_, "b.cmp");
    }
    void TearDown() override {
        // The voice is unloaded while its dictionary is still listed, and currentDict goes back to
        // the fixture's own before the list is cleared, so that it cannot point at a removed
        // entry.
        if (opened_ != nullptr) TdsUnloadVoice(&ctx_, 0, 1);
        ctx_.currentDict = &dict_;
        ctx_.dictionaries.clear();
        VoiceReset();
        TdsTest::TearDown();
        fs::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Opens and loads the dictionary as voice 0's and makes it current.
    TdsVoiceDict* Open() {
        // opened_ is set before the load, so TearDown also unloads after a failed load.
        // voiceDict[0] must be filled first, because TdsLoadVoice is given only the voice number.
        opened_ = TdsOpenDictionary(&ctx_, (dir_ / "voice.dsc").c_str());
        if (opened_ == nullptr) return nullptr;
        ctx_.voiceDict[0] = opened_;
        if (!TdsLoadVoice(&ctx_, 0)) return nullptr;
        ctx_.currentDict = opened_;
        return opened_;
    }
    fs::path dir_;
    TdsVoiceDict* opened_ = nullptr;
};

} // namespace

TEST_P(Compressed, UnitIsDecodedByWholeFramesFromItsSkipAndSynthesised) {
    const FrameCase& k = GetParam();
    ctx_.standardVoice = 0;
    ctx_.languageOfVoice[0] = k.language;
    TdsVoiceDict* d = Open();
    ASSERT_NE(d, nullptr) << Trace();
    EXPECT_EQ(d->desc.coding, DICO_CODING_FRAME);
    ASSERT_NE(d->base, nullptr);
    EXPECT_TRUE(d->base->prepared);

    const std::vector<uint8_t> raw(3 * CMP_FRAME_BYTES, 0xA5);
    std::vector<int16_t> direct(512);
    // The decoder keeps state between calls. Resetting it here and again before GetUnitSignal
    // gives both decodes the same start, without which their samples could not be compared.
    CmpResetDecoderState(0);
    ASSERT_EQ(DecodeUnitSignal(d->base.get(), k.language == 10, raw, direct.data(), 512, 3),
              k.language == 10 ? 256 : 512);

    ASSERT_EQ(Feed(SYC_UAC_REF, Ref(TDS_REF_INLINE, DICO_CODING_FRAME, raw)), 0) << Trace();
    // Last mark 299 and 10 samples to skip: (10 + 300) / 256 + 1 = 2 frames.
    std::vector<uint8_t> fac = Frame({0, 100, 200, 299}, 1.0f, 1.0f, 0, "a ##");
    // The first frame must be the 3 given to the direct decode above, or the two results would
    // differ.
    Put32(fac, FAC_OFF_FIRST_FRAME, 3);
    Put16(fac, FAC_OFF_SKIP, 10);
    TdsFrame f;
    ASSERT_TRUE(TdsParseFrame(fac.data(), static_cast<int>(fac.size()), &f));
    f.ref = ctx_.curRef;
    CmpResetDecoderState(0);
    ASSERT_EQ(GetUnitSignal(&ctx_, &f), 0) << Trace();
    // The length is 512 for both languages; a short decode leaves zeros at the end instead of a
    // shorter signal.
    ASSERT_EQ(f.signalLength, 512);
    ASSERT_EQ(f.signal, f.own.data());
    int nonzero = 0;
    for (int i = 0; i < 512; ++i) {
        // With 502 kept, sample 0 matches direct[10] and sample 501 matches direct[511]; the last
        // 10 must be zero.
        ASSERT_EQ(f.signal[i], i < k.kept ? direct[static_cast<size_t>(i) + 10] : 0) << i;
        nonzero += f.signal[i] != 0;
    }
    // Two silent decodes would also match, so more than three quarters of the kept samples must be
    // nonzero.
    EXPECT_GT(nonzero, k.kept * 3 / 4);

    ASSERT_EQ(Feed(SYC_UAC_FAC, fac), 0) << Trace();
    EndOutput(&ctx_, 1);
    EXPECT_GT(SamplesOut(), 150) << Trace();

    // A frame past the base's category table ends the run.
    Put32(fac, FAC_OFF_FIRST_FRAME, 63);
    EXPECT_EQ(Feed(SYC_UAC_FAC, fac), TDS_EXIT);
    EXPECT_NE(Trace().find("Decompression du signal impossible (trame 63)\n"), std::string::npos);

    // d is read after the unload: the dictionary object and its base must outlive it, with only
    // the prepared state gone. Clearing opened_ then stops TearDown from unloading again.
    ASSERT_EQ(TdsUnloadVoice(&ctx_, 0, 1), 1);
    EXPECT_FALSE(d->base->prepared);
    opened_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(StandardVoices, Compressed,
                         ::testing::Values(FrameCase{"french", 1, 502},
                                           FrameCase{"brazilian", 10, 246}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs without a parameter, so the fixture's SetUp and TearDown must not call GetParam. opened_
// stays null here and TearDown has no voice to unload.
TEST_F(Compressed, DictionaryWithoutItsBaseIsRefused) {
    fs::remove(dir_ / "b.cmp");
    EXPECT_EQ(TdsOpenDictionary(&ctx_, (dir_ / "voice.dsc").c_str()), nullptr);
    EXPECT_TRUE(ctx_.dictionaries.empty());
}

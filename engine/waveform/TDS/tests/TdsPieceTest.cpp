// Whole phrases through the unit intake: one or several pieces joined
// directly or through an averaged pulse, with pitch and duration changes
// and phrases longer than a block. Every phrase must come out as samples
// whose count follows the durations, each synchronisation record ahead of
// the samples it describes, and the records covering exactly the samples.
#include <cmath>

#include "TdsTestSupport.h"

namespace {

struct Piece {
    int marks;
    float duration, pitch;
    int link;
    const char* codes;
    int boundary;
};

struct PhraseCase {
    const char* name;
    std::vector<Piece> pieces;
    int expected; // samples, within one period
};

class Phrase : public TdsTest, public ::testing::WithParamInterface<PhraseCase> {};

} // namespace

TEST_P(Phrase, SamplesFollowDurationsAndRecordsLeadThem) {
    const PhraseCase& k = GetParam();
    ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(16000, PulseTrain(400, 100, 12000))), 0);
    for (const Piece& p : k.pieces)
        ASSERT_EQ(Feed(SYC_UAC_FAC, Frame(Marks(p.marks, 100, 100), p.duration, p.pitch, p.link,
                                          p.codes, p.boundary)),
                  0)
            << Trace();
    ASSERT_FALSE(out_.empty());
    EXPECT_EQ(out_.front().kind, SYC_C_SIG);
    const int made = SamplesOut();
    EXPECT_NEAR(made, k.expected, 130) << Trace();
    EXPECT_EQ(SyncSamples(), made);
    long described = 0, sent = 0;
    for (const Collected& c : out_) {
        if (c.kind == SYC_PHO_SYNC) described += c.i16(SYNC_OFF_SAMPLES);
        if (c.kind == SYC_SIG) {
            EXPECT_LE(c.bytes.size(), 32000u);
            sent += static_cast<long>(c.bytes.size() / 2);
            EXPECT_LE(sent, described) << "samples ahead of their records";
        }
    }
    EXPECT_EQ(Trace().find("erreur interne"), std::string::npos) << Trace();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Phrase,
    ::testing::Values(
        PhraseCase{"onePiece", {{20, 1.0f, 1.0f, 0, "a ##", -1}}, 1900},
        PhraseCase{"slower", {{20, 2.0f, 1.0f, 0, "a ##", -1}}, 3800},
        PhraseCase{"lowerPitch", {{20, 1.0f, 0.8f, 0, "a ##", -1}}, 1900},
        PhraseCase{"higherPitch", {{20, 1.0f, 1.25f, 0, "a ##", -1}}, 1900},
        PhraseCase{
            "crossFade", {{12, 1.0f, 1.0f, 1, "a b ", 5}, {12, 1.0f, 1.0f, 0, "b ##", 4}}, 2200},
        PhraseCase{
            "continuing", {{12, 1.0f, 1.0f, 2, "a b ", 5}, {12, 1.0f, 1.0f, 0, "a b ", -1}}, 2200},
        PhraseCase{"longerThanABlock",
                   {{150, 1.5f, 1.0f, 1, "a b ", 70}, {150, 1.5f, 1.0f, 0, "b ##", 70}},
                   44700}),
    [](const ::testing::TestParamInfo<PhraseCase>& i) { return std::string(i.param.name); });

TEST_F(TdsTest, SignalFormatFirstThenOnARateChange) {
    ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(16000, PulseTrain(40, 100, 8000))), 0);
    ASSERT_EQ(Feed(SYC_UAC_FAC, Frame(Marks(10, 100, 100), 1.0f, 1.0f, 1, "a b ")), 0);
    ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(8000, PulseTrain(40, 100, 8000))), 0);
    std::vector<int32_t> rates;
    for (const Collected& c : out_)
        if (c.kind == SYC_C_SIG) {
            ASSERT_EQ(c.bytes.size(), 28u);
            rates.push_back(c.i32(0));
            EXPECT_EQ(c.i32(4), 2);
            EXPECT_EQ(c.i32(12), 16);
            EXPECT_EQ(c.i32(20), 3);
        }
    EXPECT_EQ(rates, (std::vector<int32_t>{16000, 8000}));
    // The pending phrase went out before the new format.
    EXPECT_GT(SamplesOut(), 0);
    EXPECT_EQ(out_.back().kind, SYC_C_SIG);
}

TEST_F(TdsTest, WithoutAVoiceUnitItemsPassUnchanged) {
    ctx_.voiceReady = 0;
    const std::vector<uint8_t> ref = InlineRef(16000, PulseTrain(4, 100, 8000));
    const std::vector<uint8_t> fac = Frame(Marks(4, 100), 1.0f, 1.0f, 0, "a ##");
    ASSERT_EQ(Feed(SYC_UAC_REF, ref), 0);
    ASSERT_EQ(Feed(SYC_UAC_FAC, fac), 0);
    ASSERT_EQ(out_.size(), 2u);
    EXPECT_EQ(out_[0].kind, SYC_UAC_REF);
    EXPECT_EQ(out_[0].bytes, ref);
    EXPECT_EQ(out_[1].kind, SYC_UAC_FAC);
    EXPECT_EQ(out_[1].bytes, fac);
}

TEST_F(TdsTest, MalformedUnitItemsEndTheRun) {
    EXPECT_EQ(Feed(SYC_UAC_REF, {1, 0, 3}), TDS_EXIT); // shorter than its header
    std::vector<uint8_t> ref = InlineRef(16000, PulseTrain(4, 100, 8000));
    Put16(ref, 2, 7); // an unknown coding
    EXPECT_EQ(Feed(SYC_UAC_REF, ref), TDS_EXIT);
    EXPECT_NE(Trace().find("tds ne traite que du signal code lineairement, loi A ou loi u!\n"),
              std::string::npos);
    ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(16000, PulseTrain(4, 100, 8000))), 0);
    std::vector<uint8_t> fac = Frame(Marks(4, 100), 1.0f, 1.0f, 0, "a ##");
    fac.resize(fac.size() - 3); // cut before its codes
    EXPECT_EQ(Feed(SYC_UAC_FAC, fac), TDS_EXIT);
    // Marks far outside the signal read silence, never outside memory.
    EXPECT_EQ(Feed(SYC_UAC_FAC, Frame({100000, 100100, 100200}, 1.0f, 1.0f, 0, "a ##")), 0);
}

TEST_F(TdsTest, BlockFullBeforeAnyRecordSendsACutRecord) {
    ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(16000, PulseTrain(400, 100, 8000))), 0);
    // One long piece without a boundary: the block fills before anything
    // was registered in it.
    ASSERT_EQ(Feed(SYC_UAC_FAC, Frame(Marks(200, 100, 100), 1.0f, 1.0f, 0, "a ##")), 0);
    ASSERT_GE(out_.size(), 3u);
    const Collected* first = nullptr;
    for (const Collected& c : out_)
        if (c.kind == SYC_PHO_SYNC) {
            first = &c;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->i16(SYNC_OFF_CUT), 1);
    EXPECT_EQ(first->bytes[SYNC_OFF_FOLLOWING], 'a'); // a cut record names its own code next
    EXPECT_EQ(SyncSamples(), SamplesOut());
}

TEST_F(TdsTest, SuccessivePhrasesOnNewReferencesKeepNothingBehind) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(16000, PulseTrain(100, 100, 8000))), 0);
        ASSERT_EQ(Feed(SYC_UAC_FAC, Frame(Marks(12, 100, 100), 1.0f, 1.0f, 1, "a b ", 5)), 0);
        ASSERT_EQ(Feed(SYC_UAC_FAC, Frame(Marks(12, 100, 2000), 0.8f, 0.9f, 0, "b ##", 5)), 0);
    }
    EXPECT_EQ(SyncSamples(), SamplesOut());
}

namespace {

// Normalised correlation of the phrase's samples with themselves `lag` later,
// over its middle half.
double SelfCorrelation(const std::vector<Collected>& out, int lag) {
    std::vector<double> x;
    for (const Collected& c : out)
        if (c.kind == SYC_SIG)
            for (size_t i = 0; i + 1 < c.bytes.size(); i += 2)
                x.push_back(static_cast<int16_t>(c.bytes[i] | c.bytes[i + 1] << 8));
    const size_t from = x.size() / 4, to = x.size() * 3 / 4;
    double c = 0, e0 = 0, e1 = 0;
    for (size_t i = from; i < to && i + static_cast<size_t>(lag) < x.size(); ++i) {
        c += x[i] * x[i + static_cast<size_t>(lag)];
        e0 += x[i] * x[i];
        e1 += x[i + static_cast<size_t>(lag)] * x[i + static_cast<size_t>(lag)];
    }
    return e0 > 0 && e1 > 0 ? c / std::sqrt(e0 * e1) : 0;
}

} // namespace

// Noise lengthened twice over stays noise: its further periods read other
// stretches, not the one before again (which buzzed at the mark spacing);
// a voiced period is still repeated, pulse for pulse.
TEST_F(TdsTest, LengthenedNoiseStaysNoiseAndVoicedPeriodsRepeat) {
    std::vector<int16_t> noise(4000);
    uint32_t r = 7;
    for (int16_t& s : noise) {
        r = r * 1103515245u + 12345u;
        s = static_cast<int16_t>(static_cast<int32_t>(r >> 16) % 8000 - 4000);
    }
    for (const bool voiced : {false, true}) {
        SCOPED_TRACE(voiced ? "voiced" : "unvoiced");
        out_.clear();
        ASSERT_EQ(Feed(SYC_UAC_REF, InlineRef(16000, noise)), 0);
        const std::vector<int32_t> marks = Marks(40, 80, 200);
        std::vector<uint8_t> fac = Frame(marks, 2.0f, 1.0f, 0, "s ##");
        const size_t n = marks.size();
        for (size_t i = 0; voiced && i < n; ++i)
            Put16(fac, 12 * n + 8 + 2 * i, 1);
        ASSERT_EQ(Feed(SYC_UAC_FAC, fac), 0);
        ASSERT_GT(SamplesOut(), 5000); // twice the 3,120 samples marked
        const double c = SelfCorrelation(out_, 80);
        if (voiced)
            EXPECT_GT(c, 0.3);
        else
            EXPECT_LT(c, 0.2);
    }
}

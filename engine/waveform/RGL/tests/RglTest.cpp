// Tests of the regulator: the voice prosody lines and scales, the in-text
// parameters, the phone intake with its conversion into samples and periods,
// the packed segmentation records, and the task in a wired channel turning
// phone targets and unit lists into the references and frames tds reads,
// with its pauses, delay queue, options and run-ending faults.
#include "RglChannel.h"

#include <cmath>
#include <cstdlib>

namespace {

// The pitch arguments follow the descriptor's order, lowest, median, highest, in Hz. The rate is
// fixed at 16 kHz, so 10 ms is 160 samples in the expected values below.
SynDescriptor Desc(int dmin, int dmed, int dmax, int speed) {
    SynDescriptor d;
    d.pitchMin = dmin;
    d.pitchMed = dmed;
    d.pitchMax = dmax;
    d.speed = speed;
    d.rate = 16000;
    return d;
}

// One voice against one descriptor. The fields up to speed are inputs, where 0 means the voice
// gives no value, and the rest is expected. A pitch line maps a descriptor pitch x to a * x + b,
// the upper line above the breakpoint and the lower one below it.
struct ProsodyCase {
    const char* name;
    int vmin, vmed, vmax, rp, rs, dmin, dmed, dmax, speed;
    double durPhone, durPause, aUpper, bUpper, aLower, bLower;
    int breakpoint;
};
class RglProsodyTest : public ::testing::TestWithParam<ProsodyCase> {};
TEST_P(RglProsodyTest, VoiceGivesItsScalesAndLines) {
    const ProsodyCase& c = GetParam();
    VoiceProsody p;
    RglVoiceProsody(c.vmin, c.vmed, c.vmax, c.rp, c.rs, Desc(c.dmin, c.dmed, c.dmax, c.speed), &p);
    EXPECT_DOUBLE_EQ(p.durPhone, c.durPhone);
    EXPECT_DOUBLE_EQ(p.durPause, c.durPause);
    EXPECT_EQ(p.breakpoint, c.breakpoint);
    // A breakpoint of -1 says there is no pitch mapping, so the line coefficients are not compared
    // in that case.
    if (c.breakpoint >= 0) {
        EXPECT_NEAR(p.aUpper, c.aUpper, 1e-9);
        EXPECT_NEAR(p.bUpper, c.bUpper, 1e-9);
        EXPECT_NEAR(p.aLower, c.aLower, 1e-9);
        EXPECT_NEAR(p.bLower, c.bLower, 1e-9);
    }
}
// In these cases durPhone is speed / rp, with rs taking over when rp is 0, and durPause is 100 /
// rs. "range" has the slope (320 - 80) / (300 - 60) = 1 and the offset 80 - 60 = 20. "two_lines"
// has the lower slope (200 - 90) / (200 - 60) = 110 / 140, which meets the upper line at 200.
// "flat_descriptor" has no pitch span to divide by and so gets no mapping.
INSTANTIATE_TEST_SUITE_P(
    Voices, RglProsodyTest,
    ::testing::Values(
        ProsodyCase{"median_only", 0, 200, 0, 100, 0, 60, 100, 300, 120, 1.2, 1, 2, 0, 2, 0, 0},
        ProsodyCase{"range", 80, 0, 320, 0, 50, 60, 150, 300, 100, 2, 2, 1, 20, 1, 20, 0},
        ProsodyCase{"two_lines", 90, 200, 320, 100, 200, 60, 200, 320, 100, 1, 0.5, 1, 0,
                    110.0 / 140.0, 6000.0 / 140.0, 200},
        ProsodyCase{"none", 0, 0, 0, 0, 0, 60, 200, 320, 100, 1, 1, 0, 0, 0, 0, -1},
        ProsodyCase{"flat_descriptor", 80, 0, 320, 100, 100, 200, 200, 200, 100, 1, 1, 0, 0, 0, 0,
                    -1}),
    [](const auto& i) { return std::string(i.param.name); });

// A context on one voice (two lines through 200 Hz), no task.
class RglContextTest : public ::testing::Test {
  protected:
    // The reset comes last because it derives the working scales in the context from the current
    // voice's prosody, which must be filled and selected by then. The trace goes to a temporary
    // file so that a test can read the messages back.
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        dict_.desc = Desc(60, 200, 320, 100);
        dict_.per10ms = 160;
        // Both counts follow from the descriptor's 16,000 Hz and must change with it.
        dict_.per100ms = 1600;
        RglVoiceProsody(90, 200, 320, 100, 200, dict_.desc, &ctx_.prosody[0]);
        ctx_.prosody[0].dict = &dict_;
        ctx_.currentVoice = 0;
        ctx_.currentDict = &dict_;
        ctx_.voiceReady = 1;
        ctx_.task = &task_;
        RglResetProsody(&ctx_);
    }
    // Reporting lets go of the trace file before it is closed, so that no later message is written
    // to a closed stream.
    void TearDown() override {
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
    }
    FILE* trace_ = nullptr;
    SykTask task_;
    RglDict dict_;
    RglContext ctx_;
};

// The expected scales are absolute values for a voice that starts at durPhone 1, durPause 0.5 and
// aUpper 1. A handled value of 0 means the parameter is left to others and changes nothing.
struct ParamCase {
    const char* name;
    int id, value;
    int handled;
    double durPhone, durPause, aUpper, speedRatio;
};
class RglParamTest : public RglContextTest, public ::testing::WithParamInterface<ParamCase> {};
TEST_P(RglParamTest, ParameterScalesFromTheVoice) {
    const ParamCase& c = GetParam();
    ::SetParam(&ctx_, 11, 100, 0); // an earlier change that each parameter resets
    // The earlier call doubled the durations. A duration or speed parameter replaces that doubling
    // instead of adding to it, so +50 gives 1.5 and not 3, while a pitch parameter leaves it in
    // place and still expects 2 and 1.
    EXPECT_EQ(::SetParam(&ctx_, c.id, c.value, 0), c.handled);
    EXPECT_NEAR(ctx_.durPhone, c.durPhone, 1e-9);
    EXPECT_NEAR(ctx_.durPause, c.durPause, 1e-9);
    EXPECT_NEAR(ctx_.aUpper, c.aUpper, 1e-9);
    EXPECT_NEAR(ctx_.speedRatio, c.speedRatio, 1e-9);
}
// Speed is the inverse of duration: 200 gives 100 / 200 = 0.5. The limit of 5 applies to each
// scale on its own: 900 percent would make durPhone 9, cut to 5, but durPause is 0.5 * 9 = 4.5 and
// stays. With two pitch lines the factor 9 is not cut.
INSTANTIATE_TEST_SUITE_P(
    Params, RglParamTest,
    ::testing::Values(ParamCase{"pitch_plus_20", 10, 20, 1, 2, 1, 1.2, 2},
                      ParamCase{"set_pitch_half", 18, 50, 1, 2, 1, 0.5, 2},
                      ParamCase{"set_pitch_nine_two_lines", 18, 900, 1, 2, 1, 9, 2},
                      ParamCase{"duration_plus_50", 11, 50, 1, 1.5, 0.75, 1, 1.5},
                      ParamCase{"set_duration_double", 16, 200, 1, 2, 1, 1, 2},
                      ParamCase{"speed_200_halves", 17, 200, 1, 0.5, 0.25, 1, 0.5},
                      ParamCase{"speed_zero_is_the_reference", 17, 0, 1, 1, 0.5, 1, 1},
                      ParamCase{"duration_limit", 16, 900, 1, 5, 4.5, 1, 5},
                      ParamCase{"not_handled", 12, 5, 0, 2, 1, 1, 2}),
    [](const auto& i) { return std::string(i.param.name); });

// A voice with only a median has a single line, and there the pitch factor is held between 0.1 and
// 5: 900 percent would be 9 and 5 percent would be 0.05.
TEST_F(RglContextTest, OneLineIsLimitedAndVoiceProsodyCanBeSwitchedOff) {
    RglVoiceProsody(0, 200, 0, 100, 100, dict_.desc, &ctx_.prosody[0]);
    RglResetProsody(&ctx_);
    SetParam(&ctx_, 18, 900, 0);
    EXPECT_DOUBLE_EQ(ctx_.aUpper, 5);
    SetParam(&ctx_, 18, 5, 0);
    EXPECT_DOUBLE_EQ(ctx_.aUpper, 0.1);
    // Persistent values survive the reset that comes with parameter 13.
    SetParam(&ctx_, 16, 50, 1);
    // The last argument, 1, makes a value persistent. The duration of 50 percent was set that way
    // and outlives the reset, while the pitch changes above were passed with 0 and are dropped by
    // it.
    EXPECT_EQ(SetParam(&ctx_, 13, 0, 1), 1);
    EXPECT_EQ(ctx_.applyVoiceProsody, 0);
    EXPECT_DOUBLE_EQ(ctx_.durPhone, 0.5);
    EXPECT_EQ(ctx_.breakpoint, -1); // no voice mapping and no kept pitch scale
}

// An owned SYC_PHO item as the task would hold it after SycKeep.
SycItem Owned(const std::string& payload) {
    // The negative length marks a payload owned by the item, its size being the absolute value.
    // The payload is therefore a heap copy and not a pointer into the caller's string.
    SycItem it;
    it.kind = SYC_PHO;
    it.length = static_cast<int16_t>(-static_cast<int>(payload.size()));
    it.data = static_cast<uint8_t*>(std::malloc(payload.size()));
    std::memcpy(it.data, payload.data(), payload.size());
    return it;
}

// A phone of n parts has n durations and n + 1 pitch points, since the pitch is given at both ends
// of each part. Durations end up in samples and pitches as periods in samples, with 0 for
// unvoiced.
struct PhoneCase {
    const char* name;
    int pitchCode;
    std::vector<Part> parts;
    std::vector<int32_t> dur, pitch; // after conversion
};
class RglPhoneTest : public RglContextTest, public ::testing::WithParamInterface<PhoneCase> {};
TEST_P(RglPhoneTest, PhoneBecomesSamplesAndPeriods) {
    const PhoneCase& c = GetParam();
    ctx_.breakpoint = -1; // the pitch as it comes
    // With the duration scale at 1, the expected samples are simply ms * 16.
    ctx_.durPhone = 1;
    SycItem it = Owned(PhoneItem("a", c.pitchCode, c.parts));
    ASSERT_EQ(RglPhoneIntake(&ctx_, &it), 0);
    // The intake takes over the item's payload, and the caller must find no pointer left to
    // release.
    EXPECT_EQ(it.data, nullptr);
    RglConvertTargets(&ctx_, 1);
    const PhoneTarget& p = ctx_.phones[0];
    // This must hold before the loops run, because they take their bounds from the expected
    // vectors and not from the phone.
    ASSERT_EQ(p.points, static_cast<int>(c.pitch.size()));
    for (size_t j = 0; j < c.dur.size(); ++j)
        EXPECT_EQ(p.dur[j], c.dur[j]) << j;
    for (size_t j = 0; j < c.pitch.size(); ++j)
        EXPECT_EQ(p.pitch[j], c.pitch[j]) << j;
}
// In "plain" the pitch goes from 100 Hz to 100 + 60 = 160 Hz, so the periods are 16000 / 100 = 160
// and 16000 / 160 = 100. Adding 8192 to the pitch code makes the start unvoiced and 24576 the end,
// while the low bits still carry the pitch: 100 + 28 = 128 Hz gives 125. A duration of 0 ms still
// yields one sample, and a pitch that falls below zero, 10 - 20, becomes unvoiced.
INSTANTIATE_TEST_SUITE_P(
    Phones, RglPhoneTest,
    ::testing::Values(PhoneCase{"plain", 100, {{25, 0}, {10, 60}}, {400, 160}, {160, 160, 100}},
                      PhoneCase{"start_unvoiced", 8192 + 100, {{25, 28}}, {400}, {0, 125}},
                      PhoneCase{"end_unvoiced", 24576 + 100, {{25, 28}}, {400}, {160, 0}},
                      PhoneCase{"zero_ms_is_one_sample", 200, {{0, 0}}, {1}, {80, 80}},
                      PhoneCase{"negative_pitch_unvoiced", 10, {{5, -20}}, {80}, {1600, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

// Too many parts is a warning and not a failure: the intake still returns 0, keeps the first ten
// parts with their eleven pitch points, and reports the cut in the trace.
TEST_F(RglContextTest, TwelvePartsAreCutToTen) {
    std::vector<Part> parts(12, Part{10, 1});
    SycItem it = Owned(PhoneItem("a", 100, parts));
    std::string payload(reinterpret_cast<char*>(it.data), 56);
    ASSERT_EQ(RglPhoneIntake(&ctx_, &it), 0);
    EXPECT_EQ(ctx_.phones[0].points, 11);
    // The message may still sit in the stream's buffer, and the position is at the end after
    // writing, so both steps are needed before reading.
    std::fflush(trace_);
    std::rewind(trace_);
    // The zeroed buffer is read one byte short of its size, which keeps the text terminated for
    // the search below.
    char buf[4096] = {};
    (void)std::fread(buf, 1, sizeof buf - 1, trace_);
    EXPECT_NE(std::string(buf).find("nombre de segments trop grand dans: "), std::string::npos)
        << buf;
}

TEST(RglRecord, PackedRecordUnpacksItsMarks) {
    uint8_t rec[22] = {};
    auto put16 = [&](int at, int v) {
        rec[at] = static_cast<uint8_t>(v);
        rec[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](int at, int32_t v) {
        for (int b = 0; b < 4; ++b)
            rec[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
    };
    // The start is stored negative here and must come out as 100.
    put32(0, -100);
    put32(4, 900);
    put16(8, 2);   // m: stream from word 7, first mark voiced
    put16(10, 4);  // four intermediate marks
    put16(12, 1);  // boundary
    // A negative count is a run of unvoiced marks at a fixed 10 ms, 160 samples at 16 kHz. A
    // positive count announces that many explicit distances, whose sign gives the voicing of the
    // mark.
    put16(14, -2); // two unvoiced marks 10 ms apart
    put16(16, 2);  // two given distances
    put16(18, 150);
    put16(20, -120);
    int32_t start, end, first, boundary, last, skip, marks[256];
    int16_t voiced[256];
    // The 1 after the record size selects plain sample coding. The later calls pass 80 there for
    // frame coding.
    ASSERT_TRUE(RglUnpackRecord(rec, 22, 1, 16000, &start, &end, &first, &boundary, &last, &skip,
                                marks, voiced));
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 900);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(boundary, 2);
    EXPECT_EQ(last, 5);
    // The run gives 160 and 320, then 320 + 150 = 470 and 470 + 120 = 590. The last mark is not
    // stored but derived from the signal's extent: 900 - 100 - 1 = 799.
    EXPECT_EQ(std::vector<int32_t>(marks, marks + 6),
              (std::vector<int32_t>{0, 160, 320, 470, 590, 799}));
    EXPECT_EQ(std::vector<int16_t>(voiced, voiced + 6), (std::vector<int16_t>{1, 0, 0, 1, 0, 1}));
    // Frame coding: the skip comes before the stream, the end counts frames.
    uint8_t framed[24] = {};
    // The seven header words stay where they are. The skip takes the word at byte 14 and moves the
    // stream to byte 16, which is why this record is two bytes longer.
    std::memcpy(framed, rec, 14);
    framed[14] = 10; // skip
    std::memcpy(framed + 16, rec + 14, 8);
    ASSERT_TRUE(RglUnpackRecord(framed, 24, 80, 16000, &start, &end, &first, &boundary, &last,
                                &skip, marks, voiced));
    EXPECT_EQ(skip, 10);
    // The end field is divided by 256 and rounded up past the partial frame: 900 / 256 is 3, plus
    // one, so the end is 104.
    EXPECT_EQ(end, 100 + 900 / 256 + 1);
    EXPECT_EQ(marks[3], 470);
    // The intermediate marks do not move with the coding, but the last one does: 900 less the 10
    // skipped samples.
    EXPECT_EQ(marks[5], 890);
    // A frame end or a last mark past 32 bits is refused, not wrapped.
    uint8_t far[24];
    std::memcpy(far, framed, 24);
    far[0] = 0xF0, far[1] = 0xFF, far[2] = 0xFF, far[3] = 0x7F; // start 2^31 - 16
    // The field is 131,071, and 131,071 / 256 + 1 = 512 frames added to 2^31 - 16 exceed a signed
    // 32-bit value.
    far[4] = 0xFF, far[5] = 0xFF, far[6] = 0x01, far[7] = 0x00; // end: 511 frames' worth
    EXPECT_FALSE(RglUnpackRecord(far, 24, 80, 16000, &start, &end, &first, &boundary, &last,
                                 &skip, marks, voiced));
    // The stream ends before the marks are filled.
    EXPECT_FALSE(RglUnpackRecord(rec, 20, 1, 16000, &start, &end, &first, &boundary, &last, &skip,
                                 marks, voiced));
}

// Many packed records, each named by three cells, as a voice's access file
// names them: every record is checked (once), and the first cell of a bad
// one is the fault, however many records came before it.
struct PackedVoice {
    // The raw bytes of the segmentation, and of the cells that point into it. Tests change both
    // directly before calling Fit.
    std::vector<uint8_t> seg, cells;
    // Writes little-endian at a place that must already exist in the vector. The unsigned cast
    // lets a type of -1 be stored as all one bits.
    static void Put(std::vector<uint8_t>& b, size_t at, int64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * k));
    }
    // Record k at byte 16 k names signal bytes [10 k, 10 k + 10).
    explicit PackedVoice(int records) : seg(16 * static_cast<size_t>(records)) {
        for (int k = 0; k < records; ++k) {
            Put(seg, 16 * static_cast<size_t>(k), 10 * k, 4);
            Put(seg, 16 * static_cast<size_t>(k) + 4, 10 * k + 10, 4);
        }
        // The cells of one record lie a whole round apart, so recognising a record already checked
        // takes more than comparing a cell with the one before it.
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < records; ++k)
                Cell(16 * k, 16, 0);
    }
    // A cell is eight bytes: a 4-byte position in the segmentation, a 2-byte size and a 2-byte
    // type. The vector grows first because Put does not extend it.
    void Cell(int pos, int size, int type) {
        const size_t at = cells.size();
        cells.resize(at + 8);
        Put(cells, at, pos, 4);
        Put(cells, at + 4, size, 2);
        Put(cells, at + 6, type, 2);
    }
    // The reading callback given to the check, with the voice itself as its argument. A range
    // outside the segmentation returns false and leaves the output untouched, which the check
    // reports as unreadable.
    static bool Read(void* arg, int, int64_t pos, int size, uint8_t* out) {
        const auto& b = static_cast<PackedVoice*>(arg)->seg;
        if (pos < 0 || pos + size > static_cast<int64_t>(b.size())) return false;
        std::memcpy(out, b.data() + pos, static_cast<size_t>(size));
        return true;
    }
    bool Fit(int64_t sigBytes, RglPackedFault* fault) {
        // Only part 0 has a signal size. The -1 entries stand for parts that are not held, whose
        // cells are skipped.
        const int64_t sig[DICO_MAX_PARTS] = {sigBytes, -1, -1, -1, -1};
        return RglPackedRecordsFit(cells.data(), cells.size(), 1, DICO_CODING_MULAW, 16000, sig,
                                   Read, this, fault);
    }
};

TEST(RglRecord, EveryPackedRecordOfAVoiceIsCheckedAgainstTheSignal) {
    const int records = 3000;
    PackedVoice v(records);
    RglPackedFault fault;
    EXPECT_TRUE(v.Fit(10 * records, &fault));
    // One byte less than 30,000 cuts only the last record, number 2999, which ends exactly at the
    // signal's end. The end is exclusive, so the full size fits.
    EXPECT_FALSE(v.Fit(10 * records - 1, &fault));
    EXPECT_EQ(fault.pos, 16 * (records - 1));
    EXPECT_EQ(fault.to, 10 * records);
    EXPECT_FALSE(fault.unreadable);
    // A record late in the file ends past the signal.
    PackedVoice late(records);
    // Only the end of record 2500 changes, to 30,005, so the fault must name that record with its
    // unchanged start of 25,000.
    PackedVoice::Put(late.seg, 16 * 2500 + 4, 10 * records + 5, 4);
    EXPECT_FALSE(late.Fit(10 * records, &fault));
    EXPECT_EQ(fault.pos, 16 * 2500);
    EXPECT_EQ(fault.from, 10 * 2500);
    EXPECT_EQ(fault.to, 10 * records + 5);
    // A cell past every record names bytes the segmentation lacks; a cell
    // of no unit (-1) or of a part not held here is not read.
    PackedVoice past(records);
    past.Cell(16 * records + 16, 16, -1);
    past.Cell(16 * records + 16, 16, 3);
    EXPECT_TRUE(past.Fit(10 * records, &fault));
    past.Cell(16 * records, 16, 0);
    // The new cell starts at byte 48,000, exactly the size of the segmentation, so the first byte
    // it names is already missing. The two cells before it point even further but are passed over
    // because of their type.
    EXPECT_FALSE(past.Fit(10 * records, &fault));
    EXPECT_TRUE(fault.unreadable);
    EXPECT_EQ(fault.pos, 16 * records);
}

// ---- the task in a channel ----

class RglTask : public RglChannel {};

// Opening the task is enough to send both items, with no input and no run.
TEST_F(RglTask, VoiceSelectionAnnouncesTheUnitCodeAndTheReference) {
    Open();
    const auto init = Take();
    ASSERT_EQ(Kinds(init), (std::vector<int>{SYC_C_UAC, SYC_UAC_REF})) << Trace();
    EXPECT_EQ(init[0].value, 3u);
    EXPECT_EQ(init[1].i16(0), 0);     // reference by static-data offset
    EXPECT_EQ(init[1].i16(2), 3);     // linear
    EXPECT_EQ(init[1].i32(4), 16000); // Hz
}

TEST_F(RglTask, PauseAfterAnUntargetedPhoneIsAbsorbedByThePiece) {
    Open();
    // Drops the unit code and the reference sent at opening, so that the kinds checked below come
    // from the run alone.
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}, {25, 0}}));
    // A list of n offsets makes n - 1 pieces, so this one yields a single frame, cut from record
    // 1.
    Put(SYC_UAC_ID, UnitItem(2, 1));
    PutInline(SYC_SIL, 300);
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    ASSERT_EQ(Kinds(out), (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_SIL, SYC_FLUSH}))
        << Trace();
    const OutItem& f = out[1];
    ASSERT_EQ(f.n(), 16);
    // With 16 marks the frame has a 16-byte header, 15 duration and 15 pitch factors of 4 bytes,
    // 16 marks of 4 bytes and 16 more values of 2 bytes, then the boundary and the two phone
    // codes: 238 bytes.
    EXPECT_EQ(f.data.size(), 14u * 16 + 14);
    EXPECT_EQ(static_cast<int8_t>(f.data[4]), -1);
    EXPECT_EQ(f.data[5], 0); // no piece follows
    EXPECT_EQ(f.i16(14), 1);
    EXPECT_EQ(f.i16(14 * 16 + 8), 5); // boundary
    EXPECT_EQ(f.codes(), "a   ");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(f.dur(i), 1.6f) << i;     // 800 samples over 500
        EXPECT_FLOAT_EQ(f.pitch(i), 0.625f) << i; // 100 over 160
    }
    // No phone follows the piece, so its last part has no target and keeps its natural length and
    // period.
    for (int i = 5; i < 15; ++i) {
        EXPECT_FLOAT_EQ(f.dur(i), 1.0f) << i;
        EXPECT_FLOAT_EQ(f.pitch(i), 1.0f) << i;
    }
    EXPECT_EQ(f.mark(15), 1500);
    // 4,800 samples of pause less the last part's 1,000: 237 ms.
    EXPECT_EQ(out[2].value, 237u);
    // The frame names its signal by its offset in static data.
    const uint8_t* sig = SycStaticBase(SYC_ZONE_EXEC) + static_cast<uint32_t>(f.i32(0));
    // The signal file holds i % 251 at byte i, so these two bytes show that the frame points to
    // byte 3,200, the start of record 1.
    EXPECT_EQ(sig[0], 3200 % 251);
    EXPECT_EQ(sig[1], 3201 % 251);
}

TEST_F(RglTask, TargetsOnBothSidesOfAPieceWarpItsPeriods) {
    Open();
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}, {25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2));
    Put(SYC_PHO, PhoneItem("b", 200, {{50, 0}}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    ASSERT_EQ(Kinds(out), (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_FLUSH})) << Trace();
    const OutItem& f = out[1];
    EXPECT_EQ(f.codes(), "a b ");
    // Marks 5 to 14 form the part after the boundary, which takes its target from the phone that
    // follows the list, while the part before it belongs to the phone sent earlier.
    for (int i = 5; i < 15; ++i) {
        EXPECT_FLOAT_EQ(f.dur(i), 0.8f) << i;    // 800 samples over 1,000
        EXPECT_FLOAT_EQ(f.pitch(i), 1.25f) << i; // 100 over 80
    }
}

TEST_F(RglTask, IgnoringTargetsLeavesEveryFactorAtOne) {
    // The input is that of the test before, so the option alone accounts for the factors of one.
    Open({"/Q"});
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}, {25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2));
    Put(SYC_PHO, PhoneItem("b", 200, {{50, 0}}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    const OutItem* f = First(out, SYC_UAC_FAC);
    ASSERT_NE(f, nullptr) << Trace();
    for (int i = 0; i < 15; ++i) {
        EXPECT_FLOAT_EQ(f->dur(i), 1.0f) << i;
        EXPECT_FLOAT_EQ(f->pitch(i), 1.0f) << i;
    }
}

TEST_F(RglTask, SpeedParameterHalvesThePhonesAndIsNotPassedOn) {
    Open();
    Take();
    // The parameter number travels in the high 16 bits and its value in the low 16.
    PutInline(SYC_PARAM, 17u << 16 | 200u);
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}, {25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    ASSERT_EQ(Kinds(out), (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_FLUSH})) << Trace();
    EXPECT_FLOAT_EQ(out[1].dur(0), 0.8f); // 400 samples over 500
}

TEST_F(RglTask, ItemsWaitInTheDelayQueueUntilTheirPiecesAreSent) {
    Open();
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2));
    // This item arrives before the phone that completes the piece. It must still leave after the
    // frame, or its place in the stream would shift ahead of the signal it follows.
    PutInline(SYC_SGM, 1u << 16);
    Put(SYC_PHO, PhoneItem("b", 100, {{25, 0}}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Kinds(Take()), (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_SGM, SYC_FLUSH}))
        << Trace();
}

TEST_F(RglTask, PartsKeptByTdsAreReferencedByOffset) {
    Open({"/C", "1"});
    const auto init = Take();
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[1].i16(0), 2);
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2, 1));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    ASSERT_EQ(Kinds(out), (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_FLUSH})) << Trace();
    EXPECT_EQ(out[0].i16(0), 2);
    // The offset counts from the start of the part and not from the static data, so record 1 is
    // simply at 3,200.
    EXPECT_EQ(out[1].i32(0), 3200);
    EXPECT_EQ(out[1].data[4], 0);
}

TEST_F(RglTask, SignalOnDiskTravelsInsideTheReference) {
    Open({"/@", "ana1.ana"});
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2, 1));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    ASSERT_EQ(Kinds(out), (std::vector<int>{SYC_UAC_REF, SYC_UAC_FAC, SYC_FLUSH})) << Trace();
    EXPECT_EQ(out[0].i16(0), 4);
    // Eight bytes of header are followed by the whole signal of the one record. The frame's offset
    // is 0 because it counts within the signal carried here.
    ASSERT_EQ(out[0].data.size(), 8u + kRecordBytes);
    EXPECT_EQ(out[0].data[8], 3200 % 251);
    EXPECT_EQ(out[1].data[4], 5);
    EXPECT_EQ(out[1].i32(0), 0);
}

struct FaultCase {
    const char* name;
    int phones; // SYC_PHO items after the unit list
    int listN;  // offsets of the unit list
    int cuac;   // SYC_C_UAC value sent first (0: none)
    const char* message;
};
// No case sends a flush: the fault itself must end the run and put the exit code in a SYC_FIN
// item.
class RglFaultTest : public RglChannel, public ::testing::WithParamInterface<FaultCase> {};
TEST_P(RglFaultTest, RunEndsWithItsCode) {
    const FaultCase& c = GetParam();
    Open();
    Take();
    if (c.cuac != 0) PutInline(SYC_C_UAC, static_cast<uint32_t>(c.cuac));
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}}));
    // The item states the count as given but fills in at most RGL_MAX_LIST offsets, so a count of
    // 51 can be sent without writing past the payload.
    Put(SYC_UAC_ID, UnitItem(c.listN));
    for (int i = 0; i < c.phones; ++i)
        Put(SYC_PHO, PhoneItem("b", 100, {{25, 0}}));
    Exec();
    const auto out = Take();
    const OutItem* fin = First(out, SYC_FIN);
    ASSERT_NE(fin, nullptr) << Trace();
    EXPECT_EQ(fin->value, static_cast<uint32_t>(RGL_EXIT));
    EXPECT_NE(Trace().find(c.message), std::string::npos) << Trace();
}
// The first case stores 1 phone before the list and 16 after it, 17 in all. The last sends unit
// code 2, where the task announced 3 at its opening.
INSTANTIATE_TEST_SUITE_P(
    Faults, RglFaultTest,
    ::testing::Values(FaultCase{"seventeenth_phone", 16, 20, 0, "Depassement de MAX_PHON_UAC. "},
                      FaultCase{"list_of_51", 0, 51, 0,
                                "reception d'uac_id de longueur incorrecte (51)\n"},
                      FaultCase{"unit_code_2", 0, 2, 2,
                                "Code d'UAC incorrect: desaccord Apparieur-Regulateur.\n"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(RglTask, LongListSendsEveryPieceWithTargetsOnlyForStoredPhones) {
    Open();
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}}));
    Put(SYC_UAC_ID, UnitItem(20));
    Put(SYC_PHO, PhoneItem("b", 200, {{50, 0}}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    std::vector<const OutItem*> frames;
    for (const OutItem& o : out)
        if (o.kind == SYC_UAC_FAC) frames.push_back(&o);
    ASSERT_EQ(frames.size(), 19u) << Trace();
    EXPECT_FLOAT_EQ(frames[0]->pitch(5), 1.25f); // b's target
    EXPECT_FLOAT_EQ(frames[1]->pitch(5), 1.0f);  // no phone stored for it
    // This byte is 2 while another piece follows and 0 on the last one.
    for (size_t i = 0; i + 1 < frames.size(); ++i)
        EXPECT_EQ(frames[i]->data[5], 2) << i;
    EXPECT_EQ(frames.back()->data[5], 0);
}

TEST_F(RglTask, TwoVoicesOnOneDescriptorShareItsDictionary) {
    Write("voix.dsc",
          "Ana br.BRA.iso8859-1 - F 0 200 0 100 100 80 hibr ana.rgl ana16.dsc l.16000\n"
          "Bia br.BRA.iso8859-1 - F 0 100 0 100 100 80 hibr ana.rgl ana16.dsc l.16000\n");
    ASSERT_EQ(VoiceLoad((dir_ / "voix.dsc").c_str()), 1) << Trace();
    // Open would select the first voice only, so the wiring is done by hand. Inputs are opened and
    // rings joined before RglInit, which already writes its announcements downstream.
    for (SykTask* t : {&task_, &down_}) {
        t->inMethod = SYC_ITF_BUFT;
        ASSERT_EQ(SycOpenInput(t, ""), 1);
    }
    up_.outMethod = task_.outMethod = SYC_ITF_BUFT;
    SykWireRing(&up_, &task_);
    SykWireRing(&task_, &down_);
    row_ = RglRow();
    task_.module = &row_;
    task_.taskName = "rgl";
    char name[] = "rgl";
    char* argv[] = {name};
    uint8_t flags[SYK_VOICE_FLAGS] = {1, 2};
    ASSERT_EQ(RglInit(&task_, flags, 1, argv, nullptr), 1) << Trace();
    opened_ = true;
    RglContext* ctx = Ctx();
    EXPECT_EQ(ctx->dictionaries.size(), 1u);
    // Each voice keeps its own prosody, but both must point to the single dictionary loaded for
    // their common descriptor.
    EXPECT_EQ(ctx->prosody[0].dict, ctx->prosody[1].dict);
    Take();
    // The second voice's pitch line is 100 / 200: 200 Hz becomes 100 Hz.
    PutInline(SYC_VOX, 1);
    Put(SYC_PHO, PhoneItem("a", 200, {{25, 0}}));
    Put(SYC_UAC_ID, UnitItem(2));
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = Take();
    // The voice change is passed on first, and the unit code and reference are then announced
    // again for the new voice.
    ASSERT_EQ(Kinds(out),
              (std::vector<int>{SYC_VOX, SYC_C_UAC, SYC_UAC_REF, SYC_UAC_FAC, SYC_FLUSH}))
        << Trace();
    EXPECT_EQ(ctx->currentVoice, 1);
    // Without this voice's line, 200 Hz would be a period of 80 and the factor would be 1.25.
    EXPECT_FLOAT_EQ(out[3].pitch(0), 0.625f); // 100 over a period of 160
}

TEST_F(RglTask, ListPastTheSegmentationFileIsRefused) {
    Open();
    Take();
    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}}));
    // Record 24 would begin exactly where the 24 records of the file end.
    Put(SYC_UAC_ID, UnitItem(2, kRecords)); // one record beyond the file
    Exec();
    const auto out = Take();
    const OutItem* fin = First(out, SYC_FIN);
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(fin->value, static_cast<uint32_t>(RGL_EXIT));
    EXPECT_NE(Trace().find("erreur interne: marquage de diphone incorrect\n"), std::string::npos);
}

} // namespace

// The waveout task fed through a ring by a hand-wired upstream task, with a
// recording client window and a test clock: options, pauses and their
// split, the waits (FIFO full, end of text, segment end), the gain and its
// saturation, bookmarks, interrupts, purge and the end of the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Waveout.h"
#include "WaveoutTestSupport.h"
#include "syk/SycItemRing.h"
#include "syk/SykRun.h"
#include "syk/SykTask.h"

namespace {

// Drives the waveout task's hooks directly, without a whole channel around them. Items put by a
// stub upstream task cross a real ring into the exec hook, which moves sound through the FIFO to a
// fake client that records what arrives. Tests steer the flow with the client's room reply, where
// zero room keeps the sound in the FIFO, and with a step limit on each run, then compare the
// client's messages and the task's state. The audio host must be set before init, and the input
// opened before the ring is wired.
constexpr SycModule kWaveoutRow = WaveoutRow();
const SycModule kUpRow{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "up 1.0"};

// Records what the kernel hands the master.
struct Master {
    std::vector<SycMasterMessage> got;
    SykMasterHooks hooks;
    // The hooks keep this object's address as their context, so a Master must stay where it was
    // built until its destructor unhooks it.
    Master() {
        hooks.ctx = this;
        hooks.input = [](void* c, SycMasterMessage* m) {
            static_cast<Master*>(c)->got.push_back(*m);
        };
        SykSetMaster(&hooks);
    }
    // Without this, a later test's message would reach a destroyed object.
    ~Master() { SykSetMaster(nullptr); }
};

class Task : public ::testing::Test {
  protected:
    TestPacing tp;
    FakeClient client;
    SykTask up, down;
    // Tells TearDown whether there is a task state left to close; a test that closes the task
    // itself must clear it.
    bool initialised = false;

    void SetUp() override {
        AudioOutHost h = client.host(tp.pacing.get());
        SetAudioOutHost(&h);
        up.taskName = "up";
        up.module = &kUpRow;
        down.taskName = "waveout";
        down.module = &kWaveoutRow;
        down.set = SYK_SET_OUT;
        down.position = 1;
        down.inMethod = SYC_ITF_BUFT;
        ASSERT_EQ(SycOpenInput(&down, ""), 1);
        SykWireRing(&up, &down);
    }
    // Undoes SetUp in reverse: the task is flushed and closed while its input and the host still
    // exist. This also runs after the test that destroys the audio object, so the flush and the
    // close must cope with its absence.
    void TearDown() override {
        if (initialised) {
            FlushAudioOut();
            WaveoutClose(&down);
        }
        SycCloseInput(&down);
        SetAudioOutHost(nullptr);
    }
    // Builds an argument list as a command line would: the module name comes first, and the
    // options follow from index 1.
    int init(std::vector<const char*> args = {}) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("waveout"));
        for (const char* a : args)
            argv.push_back(const_cast<char*>(a));
        const int r =
            WaveoutInit(&down, nullptr, static_cast<int>(argv.size()), argv.data(), nullptr);
        // A refused init may still have left its state behind, and then TearDown has to close it
        // too.
        initialised = r == 1 || down.privateData != nullptr;
        return r;
    }
    WaveoutState* state() { return static_cast<WaveoutState*>(down.privateData); }
    int ringCount() { return static_cast<SycItemRing*>(down.inStream)->count(); }

    // Sends an item that carries only a number, such as a pause in milliseconds or an end-of-text
    // mark. The assertion catches a put that the ring refuses.
    void put(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        ASSERT_GT(SycPut(&up, &it), 0);
    }
    // Sends an item with bytes attached. The length is a signed 16-bit field, so one item can
    // describe at most 32767 bytes; the largest blocks here are 8000 samples, or 16000 bytes.
    void putPayload(int kind, const std::vector<uint8_t>& bytes) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.length = static_cast<int16_t>(bytes.size());
        it.data = const_cast<uint8_t*>(bytes.data());
        ASSERT_GT(SycPut(&up, &it), 0);
    }
    void putSamples(const std::vector<int16_t>& values) { putPayload(SYC_SIG, Samples16(values)); }
    // One activation of the exec hook: free running, or at most `maxGo` steps.
    int run(int maxGo = -1) {
        // The step counter starts again at zero, so maxGo limits this call alone and not the sum
        // of all calls in a test.
        down.goCount = 0;
        down.maxGo = maxGo;
        down.maxNext = -1;
        return WaveoutExec(&down);
    }
    // The scheduling step every SykGo of the channel runs.
    void schedulerStep() { PopSigToWaveOut(); }
};

// One command line and what init makes of it. When the result is 0 the rate is not looked at, and
// the last argument must be the refused value, because the expected message quotes it.
struct OptionCase {
    const char* name;
    std::vector<const char*> args;
    int result;
    int rate;
};

class Options : public Task, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(Options, RateFromTheOptionN) {
    const OptionCase& c = GetParam();
    TraceCapture trace;
    EXPECT_EQ(init(c.args), c.result);
    if (c.result == 1) {
        // The rate must reach both the task's state and the audio object, as each keeps its own.
        EXPECT_EQ(state()->rate, c.rate);
        ASSERT_NE(AudioOut(), nullptr);
        EXPECT_EQ(AudioOut()->rate, c.rate);
    } else {
        const std::string want = std::string("Frequence d'echantillonnage ") + c.args.back() +
                                 " non acceptee par le module waveout (parametre -n)\n";
        EXPECT_NE(trace.text().find(want), std::string::npos) << trace.text();
    }
}

// The accepted cases show that 16 is read as kilohertz and gives 16000, that 22050 is taken in
// hertz as it stands, that the option letter may be in either case, and that an unknown option
// before it does no harm.
INSTANTIATE_TEST_SUITE_P(
    Init, Options,
    ::testing::Values(OptionCase{"Default", {}, 1, 8000},
                      OptionCase{"KilohertzSixteen", {"/n", "16"}, 1, 16000},
                      OptionCase{"UpperCaseHertz", {"/N", "22050"}, 1, 22050},
                      OptionCase{"OtherOptionsSkipped", {"/x", "/n", "11025"}, 1, 11025},
                      OptionCase{"OneThousandRefused", {"/n", "1000"}, 0, 0},
                      OptionCase{"FiftyThousandRefused", {"/n", "50000"}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// At the default 8000 Hz a millisecond is 8 samples of 2 bytes, so 7 ms make 7 x 16 = 112 bytes.
// The end message must come after the sound it closes.
TEST_F(Task, SevenMsPauseGivesOneHundredTwelveZeroBytesThenOneEnd) {
    ASSERT_EQ(init(), 1);
    put(SYC_SIL, 7);
    put(SYC_FLUSH, 0);
    run();
    schedulerStep();
    EXPECT_EQ(client.samples(), std::vector<uint8_t>(112, 0));
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 1);
    EXPECT_GT(client.indexOf(wire::MSG_AUDIO_END), client.indexOf(wire::WM_COPYDATA_MSG));
}

TEST_F(Task, LongPauseIsPushedInStepsBelowHalfTheFifo) {
    ASSERT_EQ(init(), 1);
    // With no room at the client nothing leaves the FIFO, so its count shows exactly what the task
    // has pushed.
    client.roomReply = wire::room_reply(0, 2); // the client takes nothing yet
    put(SYC_SIL, 1200);
    putSamples(std::vector<int16_t>(10, 5)); // speech follows: the pause is whole
    run(4);
    // 500 ms pushed, 500 ms pushed once the FIFO was below half, 200 held.
    EXPECT_EQ(AudioOut()->fifo.count(), 16000u);
    EXPECT_EQ(state()->held.kind, SYC_SIL);
    // Each 500 ms step is 8000 bytes. After two of them the FIFO holds 16000 of its 32000 bytes,
    // which is no longer below half, so the remaining 200 ms stay in the held item and the task
    // waits.
    EXPECT_EQ(state()->held.value, 200u);
    EXPECT_EQ(state()->waitActive, 1);
    client.roomReply = wire::room_reply(1 << 20, 2);
    put(SYC_FLUSH, 0);
    run();
    schedulerStep();
    // The steps must join without gap or loss: 1200 ms x 16 bytes = 19200 zero bytes, then the
    // speech.
    std::vector<uint8_t> want(19200, 0);
    const std::vector<uint8_t> speech = Samples16(std::vector<int16_t>(10, 5));
    want.insert(want.end(), speech.begin(), speech.end());
    EXPECT_EQ(client.samples(), want);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 1);
}

// Neither item may move the stream position or start a wait, since a wait begun for nothing would
// stall the items behind it.
TEST_F(Task, EmptyBlockAndZeroPauseAreIgnored) {
    ASSERT_EQ(init(), 1);
    put(SYC_SIG, 0);
    put(SYC_SIL, 0);
    run();
    EXPECT_EQ(AudioOut()->queuedPos, 0u);
    EXPECT_EQ(state()->waitActive, 0);
}

TEST_F(Task, AfterTheEndOfATextNothingIsReadUntilTheFifoIsEmpty) {
    ASSERT_EQ(init(), 1);
    client.roomReply = wire::room_reply(0, 2);
    putSamples(std::vector<int16_t>(5000, 1234));
    put(SYC_FLUSH, 0);
    put(SYC_SIL, 100);
    // Enough steps to read the samples and the end of text; the client has no room, so the FIFO
    // cannot empty and the pause must stay unread.
    run(6);
    EXPECT_EQ(ringCount(), 1); // the pause waits in the ring
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 0);
    // The 10000 bytes do not fit into one reply of 3000, so the FIFO drains over more than one
    // exchange before the end message is due.
    client.roomReply = wire::room_reply(3000, 2);
    run(40);
    EXPECT_EQ(client.samples(), Samples16(std::vector<int16_t>(5000, 1234)));
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 1);
    EXPECT_EQ(ringCount(), 0);
    // The pause after the end waits for what follows it.
    EXPECT_EQ(AudioOut()->queuedPos, 0u);
    // The pause has been read but is only counted here: the position went back to 0 with the end
    // of the text and has not moved since.
    EXPECT_EQ(state()->pauseMs, 100u);
}

// A text's last pause (a sentence's, about a second in most chains) is cut
// to the end-of-text pause; pauses before speech stay whole, and a phoneme
// record read among them waits behind them.
struct EndPauseCase {
    const char* name;
    // The first number of a pair is the item kind and the second its value; for a phoneme record
    // both are 0 and the value is unused.
    std::vector<std::pair<int, uint32_t>> pauses; // SYC_SIL values, or 0 for a phoneme record
    bool speechAfter;
    size_t zeroBytes; // at 8 kHz, 16 bytes a millisecond
    // When false, the text holds nothing but pauses, and its last pause is then not cut.
    bool speechBefore = true;
};

class EndPause : public Task, public ::testing::WithParamInterface<EndPauseCase> {};

// Builds the expected stream from the case itself: optional speech, the surviving zero bytes,
// optional speech. Comparing whole streams also catches a pause put on the wrong side of the
// speech.
TEST_P(EndPause, TheTextEndsWithAtMostTheEndOfTextPause) {
    const EndPauseCase& c = GetParam();
    ASSERT_EQ(init(), 1);
    if (c.speechBefore) putSamples(std::vector<int16_t>(8, 900));
    for (const auto& [kind, value] : c.pauses) {
        if (kind == SYC_SIL)
            put(SYC_SIL, value);
        else
            putPayload(SYC_PHO_SYNC, std::vector<uint8_t>(28, 0));
    }
    if (c.speechAfter) putSamples(std::vector<int16_t>(8, 900));
    put(SYC_FLUSH, 0);
    run();
    schedulerStep();
    std::vector<uint8_t> want;
    if (c.speechBefore) want = Samples16(std::vector<int16_t>(8, 900));
    want.resize(want.size() + c.zeroBytes, 0);
    if (c.speechAfter) {
        const std::vector<uint8_t> speech = Samples16(std::vector<int16_t>(8, 900));
        want.insert(want.end(), speech.begin(), speech.end());
    }
    EXPECT_EQ(client.samples(), want);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 1);
}

// The limit at the end of a text is 200 ms, or 3200 bytes. It applies to the sum of the last
// pauses: 120 + 120 = 240 ms is cut to 200, and 700 + 100 is cut as well although a record stands
// between them. A sum below it, such as 150 ms, stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Pauses, EndPause,
    ::testing::Values(
        EndPauseCase{"SentencePauseAtTheEndIsCut", {{SYC_SIL, 850}}, false, 200 * 16},
        EndPauseCase{"ShortPauseAtTheEndStays", {{SYC_SIL, 150}}, false, 150 * 16},
        EndPauseCase{"PausesAddUpBeforeTheCut", {{SYC_SIL, 120}, {SYC_SIL, 120}}, false, 200 * 16},
        EndPauseCase{
            "ARecordAmongThemIsKept", {{SYC_SIL, 700}, {0, 0}, {SYC_SIL, 100}}, false, 200 * 16},
        EndPauseCase{"BeforeSpeechThePauseIsWhole", {{SYC_SIL, 850}}, true, 850 * 16},
        EndPauseCase{"ATextOfPausesAloneKeepsThem", {{SYC_SIL, 850}}, false, 850 * 16, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The segment end must send the 2000 bytes on although they are below the hold, and reading must
// then go on to the pause behind it. The pause's own 160 bytes are not in the total, as nothing
// has followed it yet.
TEST_F(Task, SegmentEndDrainsARestBelowTheHold) {
    ASSERT_EQ(init(), 1);
    putSamples(std::vector<int16_t>(1000, 7)); // 2000 bytes, under the 8000-byte hold
    put(SYC_NIP, 0);
    put(SYC_SIL, 10);
    run(20);
    EXPECT_EQ(client.samples().size(), 2000u);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 0); // not an end of text
    EXPECT_EQ(ringCount(), 0);
}

TEST_F(Task, ARefusedBlockIsScaledOnceNotAgainWhenPushed) {
    ASSERT_EQ(init(), 1);
    client.roomReply = wire::room_reply(0, 2);
    // The parameter number sits in the upper 16 bits and its value in the lower 16. A gain of
    // 32768 is unity, so 16384 halves each sample.
    put(SYC_PARAM, (PARAM_ABS_GAIN << 16) | 16384);
    putSamples(std::vector<int16_t>(8000, 2000)); // 16000 bytes each
    putSamples(std::vector<int16_t>(8000, 2000));
    putSamples(std::vector<int16_t>(4000, 1000)); // refused: the FIFO is full
    run(5);
    ASSERT_EQ(state()->held.kind, SYC_SIG);
    // The first two blocks fill the FIFO to its 32000 bytes, so the third one waits in the held
    // item.
    EXPECT_EQ(AudioOut()->fifo.count(), 32000u);
    client.roomReply = wire::room_reply(1 << 20, 2);
    put(SYC_FLUSH, 0);
    run();
    schedulerStep();
    const std::vector<uint8_t> got = client.samples();
    ASSERT_EQ(got.size(), 40000u);
    EXPECT_EQ(SampleAt(got, 0), 1000);
    EXPECT_EQ(SampleAt(got, 15999), 1000);
    // Samples 16000 to 19999 are the block that was refused. Halved once, 1000 gives 500; a second
    // scaling on the retry would give 250.
    EXPECT_EQ(SampleAt(got, 16000), 500);
    EXPECT_EQ(SampleAt(got, 19999), 500);
}

// The literal rule: y = (s x g) >> 15 cut to 16 bits, then the sign checks.
int16_t ReferenceScale(int16_t s, uint16_t g) {
    // The product fits in 32 bits even at the extremes: 32768 x 65535 = 2147450880, just under the
    // signed limit.
    const int32_t full = (static_cast<int32_t>(s) * g) >> 15;
    const auto y = static_cast<int16_t>(static_cast<uint16_t>(full & 0xFFFF));
    // A result beyond 16 bits shows up as a changed sign. For s = 20000 and g = 65535 the shift
    // gives 39999, which reads as -25537 in 16 bits, so the sample becomes 32767.
    if (s > 0 && y < 0) return 32767;
    if (s < 0 && y > 0) return -32768;
    return y;
}

TEST(Scale, MatchesTheWrapCheckingRuleForEverySample) {
    // The gains cover both sides of unity. With 1 each sample falls to 0 or -1, because the shift
    // rounds down; with 40000 and 65535 loud samples overflow and must saturate.
    for (uint16_t g :
         {uint16_t{1}, uint16_t{16384}, uint16_t{32767}, uint16_t{40000}, uint16_t{65535}}) {
        std::vector<int16_t> all;
        for (int s = -32768; s <= 32767; ++s)
            all.push_back(static_cast<int16_t>(s));
        std::vector<uint8_t> bytes = Samples16(all);
        WaveoutScale(bytes.data(), static_cast<int>(bytes.size()), g);
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(SampleAt(bytes, i), ReferenceScale(all[i], g)) << g << " " << all[i];
    }
}

struct GainCase {
    const char* name;
    uint16_t gain;
    int16_t in;
    int16_t out;
};

class Gain : public Task, public ::testing::WithParamInterface<GainCase> {};

// Sends the same sample twice, so a gain that reached only the first sample of a block would be
// noticed.
TEST_P(Gain, AppliedToTheSamples) {
    const GainCase& c = GetParam();
    ASSERT_EQ(init(), 1);
    put(SYC_PARAM, (PARAM_ABS_GAIN << 16) | c.gain);
    putSamples({c.in, c.in});
    put(SYC_FLUSH, 0);
    run();
    const std::vector<uint8_t> got = client.samples();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(SampleAt(got, 0), c.out);
    EXPECT_EQ(SampleAt(got, 1), c.out);
}

// Halving -20001 gives -10001 and not -10000, because the shift rounds towards minus infinity.
// Gains of 32768 and 33095 leave the samples untouched: scaling -123 by 33095 would give -125.
// From 33096 on scaling is active, and 20000 x 33096 >> 15 = 20200.
INSTANTIATE_TEST_SUITE_P(Samples, Gain,
                         ::testing::Values(GainCase{"HalfHalves", 16384, 20000, 10000},
                                           GainCase{"HalfHalvesNegative", 16384, -20001, -10001},
                                           GainCase{"MaxSaturatesHigh", 65535, 20000, 32767},
                                           GainCase{"MaxSaturatesLow", 65535, -20000, -32768},
                                           GainCase{"NearUnityLeftAlone", 32768, 20000, 20000},
                                           GainCase{"UpperEndOfUnityLeftAlone", 33095, -123, -123},
                                           GainCase{"JustAboveUnityScales", 33096, 20000, 20200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Task, GainItemReportsToTheMaster) {
    Master master;
    ASSERT_EQ(init(), 1);
    put(SYC_PARAM, (PARAM_ABS_GAIN << 16) | 65535);
    run();
    EXPECT_EQ(state()->gainFactor, 65535);
    EXPECT_EQ(state()->gainActive, 99);
    ASSERT_EQ(master.got.size(), 1u);
    const SycMasterMessage& m = master.got[0];
    EXPECT_EQ(m.kind, SYC_RQ_NOTIF);
    EXPECT_EQ(m.firstValue, PARAM_ABS_GAIN);
    EXPECT_EQ(m.payloadLength(), 4);
    // The value travels low byte first, so its lower 16 bits are put together from the first two
    // payload bytes.
    EXPECT_EQ(m.payload[0] | (m.payload[1] << 8), 65535);
}

// Three items give only two records. The text KT:17 becomes type 2 with value 17, XT:18 is dropped
// for its prefix, and the plain number 5 becomes type 0.
TEST_F(Task, BookmarksAndValues) {
    ASSERT_EQ(init(), 1);
    putPayload(SYC_NOTIF, {'K', 'T', ':', '1', '7'});
    putPayload(SYC_NOTIF, {'X', 'T', ':', '1', '8'});
    put(SYC_NOTIF, 5);
    run();
    auto notes = client.blocks(wire::COPYDATA_NOTIFY);
    ASSERT_EQ(notes.size(), 2u);
    auto a = wire::decode_notify(std::as_bytes(std::span(notes[0]->data)));
    auto b = wire::decode_notify(std::as_bytes(std::span(notes[1]->data)));
    EXPECT_EQ(a->type, 2u);
    EXPECT_EQ(a->value, 17);
    EXPECT_EQ(b->type, 0u);
    EXPECT_EQ(b->value, 5);
}

// Bytes 4 and 6 of the 28-byte payload come back as the sync codes of the first and the second
// record, and the two positions lie 100 apart.
TEST_F(Task, PhonemeSyncItemBecomesItsTwoPositionRecords) {
    ASSERT_EQ(init(), 1);
    std::vector<uint8_t> p(28, 0);
    p[0] = 'o';
    p[1] = ' ';
    p[2] = 101;
    p[4] = 2;
    p[6] = 9;
    putPayload(SYC_PHO_SYNC, p);
    run();
    auto recs = client.blocks(wire::COPYDATA_PHONEME_POS);
    ASSERT_EQ(recs.size(), 2u);
    auto a = wire::decode_phoneme_pos(std::as_bytes(std::span(recs[0]->data)));
    auto b = wire::decode_phoneme_pos(std::as_bytes(std::span(recs[1]->data)));
    EXPECT_EQ(a->syncCode, 2);
    EXPECT_EQ(b->syncCode, 9);
    EXPECT_EQ(b->position - a->position, 100u);
}

TEST_F(Task, SoundFileStartsAnEmptyingWaitAndIsForgottenAfterIt) {
    ASSERT_EQ(init(), 1);
    client.roomReply = wire::room_reply(0, 2);
    putSamples(std::vector<int16_t>(100, 1));
    // The seven bytes have no terminating zero, so the task must end the stored name itself for
    // the string comparison below to hold.
    putPayload(SYC_SIG_FILE, {'b', 'i', 'p', '.', 'w', 'a', 'v'});
    run(3);
    EXPECT_STREQ(state()->soundFile, "bip.wav");
    EXPECT_EQ(state()->waitMode, 2);
    // Once the client has room, the 200 bytes leave the FIFO, which ends the wait and clears the
    // file name.
    client.roomReply = wire::room_reply(1 << 20, 2);
    run(5);
    EXPECT_STREQ(state()->soundFile, "");
    EXPECT_EQ(state()->waitActive, 0);
    EXPECT_EQ(client.samples().size(), 200u);
}

TEST_F(Task, ResumeWithoutPauseChangesNothing) {
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_REPRISE, nullptr), 1);
    EXPECT_EQ(state()->paused, 0);
    // An interrupt the task does not handle is answered with 0, while a resume that finds nothing
    // to do still counts as handled.
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_MARK, nullptr), 0);
}

// While paused, even five steps leave the item in the ring. After the resume the same item is read
// normally, and 160 samples move the position by 320 bytes.
TEST_F(Task, PausedTaskReadsNothingUntilResumed) {
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_PAUSE, nullptr), 1);
    putSamples(std::vector<int16_t>(160, 3));
    run(5);
    EXPECT_EQ(ringCount(), 1);
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_REPRISE, nullptr), 1);
    run();
    EXPECT_EQ(ringCount(), 0);
    EXPECT_EQ(AudioOut()->queuedPos, 320u);
}

TEST_F(Task, ResumeAfterTheObjectIsGoneIsReported) {
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_PAUSE, nullptr), 1);
    // Removes the audio object between pause and resume, so the resume has nothing left to restart
    // and must return 0 and leave a trace.
    DestroyAudioOut();
    TraceCapture trace;
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_REPRISE, nullptr), 0);
    EXPECT_NE(trace.text().find("\tINTERVENTION   \treprise de sortie audio impossible\n"),
              std::string::npos)
        << trace.text();
    // The match stops before the line number, so edits to the traced source do not break the test.
    EXPECT_NE(trace.text().find("<WAVEOUT/SAPI/SYC_WVO, line "), std::string::npos);
}

TEST_F(Task, VolumeParameterIsSentToTheClientAndSetsTheGain) {
    Master master;
    ASSERT_EQ(init(), 1);
    // The argument is two 16-bit numbers, low byte first: the parameter, then its value, here
    // 0x4000.
    uint8_t arg[SYC_MASTER_PAYLOAD_MAX] = {PARAM_MOD_VOLUM, 0, 0x00, 0x40};
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_PARAM, arg), 1);
    ASSERT_EQ(client.count(wire::MSG_AUDIO_NOTIFY), 1);
    EXPECT_EQ(client.got.back().wparam, 4);
    // The client gets the volume in both halves of the word, 0x4000 above and 0x4000 below.
    EXPECT_EQ(client.got.back().lparam, 0x40004000);
    EXPECT_EQ(state()->gainFactor, 0x4000);
    EXPECT_EQ(master.got.size(), 1u);
    uint8_t abs[SYC_MASTER_PAYLOAD_MAX] = {PARAM_ABS_GAIN, 0, 0x00, 0x20};
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_PARAM, abs), 1);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_NOTIFY), 1); // no report to the client
    EXPECT_EQ(state()->gainFactor, 0x2000);
    // A parameter that is not a gain is still accepted with 1, but must leave the gain as it was.
    uint8_t other[SYC_MASTER_PAYLOAD_MAX] = {10, 0, 5, 0};
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_PARAM, other), 1);
    EXPECT_EQ(state()->gainFactor, 0x2000);
}

TEST_F(Task, PurgeEmptiesEverything) {
    ASSERT_EQ(init(), 1);
    client.roomReply = wire::room_reply(0, 2);
    // A gain other than unity is set first, so that its return to the unit value after the purge
    // can be seen.
    put(SYC_PARAM, (PARAM_ABS_GAIN << 16) | 1000);
    putSamples(std::vector<int16_t>(8000, 1));
    putSamples(std::vector<int16_t>(8000, 1));
    putSamples(std::vector<int16_t>(4000, 1));
    // Brings every store into use before the purge: a full FIFO, a refused block in the held item
    // and an active wait.
    run(5);
    ASSERT_EQ(state()->held.kind, SYC_SIG);
    EXPECT_EQ(WaveoutInterrupt(&down, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(client.drops, 1);
    EXPECT_EQ(state()->held.kind, 0);
    EXPECT_EQ(state()->waitActive, 0);
    EXPECT_EQ(state()->gainFactor, WAVEOUT_UNIT_GAIN);
    EXPECT_EQ(state()->gainActive, 0);
    EXPECT_EQ(AudioOut()->fifo.count(), 0u);
    EXPECT_EQ(AudioOut()->queuedPos, 0u);
    // The client had no room before the purge, so any samples found here would be sound sent in
    // spite of it.
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
}

TEST_F(Task, EndOfRunGivesItsCode) {
    ASSERT_EQ(init(), 1);
    put(SYC_FIN, 2);
    // The value of the end item comes back in the low four bits of the exit code, hence the mask.
    EXPECT_EQ(run() & 0xF, 2);
}

TEST_F(Task, UnknownSchedulingAnswerEndsTheRunWith48) {
    ASSERT_EQ(init(), 1);
    TraceCapture trace;
    down.mode = SYK_MODE_CONTINUE;
    EXPECT_EQ(run(), SYK_EXIT_BAD_GO);
    EXPECT_NE(trace.text().find("\tPERTE DE CANAL \tUnknown SykGo return value \n"),
              std::string::npos)
        << trace.text();
}

// The 600 bytes are below the 8000-byte hold, so the run sends nothing and the close itself must
// deliver them before it frees the state.
TEST_F(Task, CloseDrainsToTheClientAndFreesTheHold) {
    ASSERT_EQ(init(), 1);
    putSamples(std::vector<int16_t>(300, 5));
    run();
    EXPECT_TRUE(client.samples().empty());
    WaveoutClose(&down);
    // Keeps TearDown from closing the task a second time.
    initialised = false;
    EXPECT_EQ(client.samples().size(), 600u);
    EXPECT_EQ(AudioOut(), nullptr);
    EXPECT_EQ(down.privateData, nullptr);
}

} // namespace

// The audio output object against a recording client window and a test
// clock: derived tuning, item sizes, the room reply's cap, the hold
// threshold, the phoneme-position split, the notification forms, the end of
// data sent once after the last byte, FIFO growth, failed sends and pacing,
// and the drain at destruction.
#include <gtest/gtest.h>

#include "WaveoutTestSupport.h"

namespace {

// Gives each test an audio output whose host is a recording fake client and a test clock. A test
// creates the output itself with create(), since rate and settings are fixed at creation, then
// drives it with push(), Notif() and PopSigToWaveOut() and reads what the client recorded.
class AudioOutFixture : public ::testing::Test {
  protected:
    // The host is given a raw pointer to this pacing object, so it must outlive the output;
    // TearDown destroys the output and detaches the host before the members go.
    TestPacing tp;
    FakeClient client;

    void SetUp() override {
        AudioOutHost h = client.host(tp.pacing.get());
        SetAudioOutHost(&h);
    }
    // The flush comes first because destruction drains what is still queued, and a test may leave
    // bytes behind for a client that has no room. Some tests have already destroyed the output or
    // never got one, so both calls must cope with there being none.
    void TearDown() override {
        FlushAudioOut();
        DestroyAudioOut();
        SetAudioOutHost(nullptr);
    }
    // The default of 8000 Hz with 16-bit samples makes 16000 bytes a second, or 16 a millisecond,
    // which is the basis of the byte counts in the tests.
    void create(int rate = 8000, AudioOutSettings s = {}) {
        ASSERT_EQ(CreateAudioOutWith(rate, AUDIO_FORMAT_PCM16, s), 1);
    }
    // Bytes pushed as one block of rising samples.
    std::vector<uint8_t> push(uint32_t bytes) {
        std::vector<uint8_t> data(bytes);
        // The factor 7 is odd, so the byte runs through all 256 values before repeating: 3, 10, up
        // to 255 at index 36, then 6. A lost, doubled or swapped byte therefore shows when a test
        // compares contents.
        for (uint32_t i = 0; i < bytes; ++i)
            data[i] = static_cast<uint8_t>(i * 7 + 3);
        SycItem it = SamplesItem(data);
        // Only for blocks the FIFO must accept; a test that expects a refusal calls PushItem
        // itself.
        EXPECT_EQ(PushItem(it), 1);
        return data;
    }
};

// One set of settings and the values creation must derive from it: FIFO capacity and hold
// threshold in bytes, and the fill bound that stops the scheduler when it is not zero.
struct TuningCase {
    const char* name;
    int rate;
    AudioOutSettings settings;
    uint32_t capacity;
    uint32_t hold;
    int fill;
};

class Tuning : public AudioOutFixture, public ::testing::WithParamInterface<TuningCase> {};

// Sets the six tuning values by position; the other settings, such as pacing and bookmarkExt, keep
// their defaults. A fifoSize of -1 is the default value.
AudioOutSettings With(int dBuf, int fifoSize, int cycl, int fill, int ctrl, int optim) {
    AudioOutSettings s;
    s.dBufSize = dBuf;
    s.fifoSize = fifoSize;
    s.cyclFifo = cycl;
    s.fifoFill = fill;
    s.ctrlPhoSync = ctrl;
    s.optimDataSet = optim;
    return s;
}

TEST_P(Tuning, DerivedAtCreation) {
    const TuningCase& c = GetParam();
    create(c.rate, c.settings);
    IAudioOut* o = AudioOut();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->fifo.capacity(), c.capacity);
    EXPECT_EQ(o->holdThreshold, c.hold);
    EXPECT_EQ(o->fillBound, c.fill);
    EXPECT_EQ(o->format.avgBytesPerSec, static_cast<uint32_t>(2 * c.rate));
}

// With the cyclic FIFO the capacity is whole seconds of audio: 32768 bytes at 16000 a second
// become 32000, and 4096 at 32000 a second are raised to 32000. The hold is a quarter of the
// capacity, 8000 of 32000 or 1024 of 4096, unless optimDataSet gives it; ctrlPhoSync makes it 0
// even then. A fill bound of 100 with a FIFO size of 5 is cut to 4.
INSTANTIATE_TEST_SUITE_P(
    Settings, Tuning,
    ::testing::Values(
        TuningCase{"Defaults8k", 8000, AudioOutSettings{}, 32000, 8000, 0},
        TuningCase{"SmallBufferRaisedToOneSecond", 16000, With(4096, -1, 1, 0, 0, 0), 32000, 8000,
                   0},
        TuningCase{"PlainBufferWithoutCyclic", 16000, With(4096, -1, 0, 0, 0, 0), 4096, 1024, 0},
        TuningCase{"FillBoundUnderDefaultFifoSize", 8000, With(32768, -1, 1, 3, 0, 0), 32000, 8000,
                   3},
        TuningCase{"FillBoundCappedBelowFifoSize", 8000, With(32768, 5, 1, 100, 0, 0), 32000, 8000,
                   4},
        TuningCase{"OptimDataSetGivesTheHold", 8000, With(32768, -1, 1, 0, 0, 1000), 32000, 1000,
                   0},
        TuningCase{"CtrlPhoSyncHoldsNothing", 8000, With(32768, -1, 1, 0, 1, 1000), 32000, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioOutFixture, SettingsComeFromTheSapiEngineKey) {
    char dir[] = "/tmp/wvosettingsXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/Orvane TTS SAPI Engine.ini";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("[WAVEOUT]\nDBufSize=65536\nCtrlPhoSync=1\n[Server Configuration]\n"
               "BookmarkExt=0\n",
               f);
    // Closed before the settings are read, as the text may still sit in the stdio buffer until
    // then.
    std::fclose(f);
    ::setenv("SONARO_CONFIG_DIR", dir, 1);
    AudioOutSettings s = ReadAudioOutSettings();
    ::unsetenv("SONARO_CONFIG_DIR");
    // The file has to go before the directory, because rmdir fails on one that is not empty.
    std::remove(file.c_str());
    ::rmdir(dir);
    EXPECT_EQ(s.dBufSize, 65536);
    EXPECT_EQ(s.ctrlPhoSync, 1);
    // This key comes from the Server Configuration section, the two above from WAVEOUT.
    EXPECT_EQ(s.bookmarkExt, 0);
    EXPECT_EQ(s.fifoSize, -1); // missing: the default
    EXPECT_EQ(s.cyclFifo, 1);
}

TEST_F(AudioOutFixture, ItemSizes) {
    create(8000);
    EXPECT_EQ(AudioItemSize(*AudioOut(), PauseItem(7)), 112u);
    // A pause of no length still has a size of 4 bytes, not 0.
    EXPECT_EQ(AudioItemSize(*AudioOut(), PauseItem(0)), 4u);
    EXPECT_EQ(AudioItemSize(*AudioOut(), PauseItem(500)), 8000u);
    std::vector<uint8_t> b(30);
    EXPECT_EQ(AudioItemSize(*AudioOut(), SamplesItem(b)), 30u);
    // The rate belongs to the output object, so another rate needs a new one.
    FlushAudioOut();
    DestroyAudioOut();
    create(1500); // 3 bytes in 1 ms, made even
    EXPECT_EQ(AudioItemSize(*AudioOut(), PauseItem(1)), 4u);
}

TEST_F(AudioOutFixture, SevenMsPausePushesOneHundredTwelveZeroBytesThenTheEnd) {
    create(8000);
    ASSERT_EQ(PushItem(PauseItem(7)), 1);
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty()); // held below the threshold
    // The end lifts the hold: the 112 bytes are far below the 8000-byte threshold and would
    // otherwise wait for more samples. The message itself is left to the next scheduler step.
    Notif(AUDIO_NOTIF_END, 0, nullptr, 0);
    EXPECT_EQ(PopSigToWaveOut(), 1);
    const std::vector<uint8_t> got = client.samples();
    EXPECT_EQ(got, std::vector<uint8_t>(112, 0));
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 1);
    EXPECT_EQ(tp.ownPendingMs(), 7); // 112 bytes at 8000 Hz account 7 ms
}

TEST_F(AudioOutFixture, RoomReplyCapsTheBlock) {
    create(8000);
    client.roomReply = wire::room_reply(4096, 2);
    push(20000);
    auto blocks = client.blocks(wire::COPYDATA_SAMPLES);
    ASSERT_FALSE(blocks.empty());
    for (const Received* b : blocks)
        EXPECT_LE(b->data.size(), 4096u);
    // Only the first block is sure to fill the room, with 20000 bytes queued; the later ones just
    // must not exceed it.
    EXPECT_EQ(blocks[0]->data.size(), 4096u);
    // The room is at most the hold threshold: lowered for good to half the
    // largest room the client has reported.
    EXPECT_EQ(AudioOut()->holdThreshold, 2048u);
}

// Room without the accept flag counts as none. The client is still asked, all 20000 bytes stay
// queued, and the end stays back with them because it may only follow the last byte.
TEST_F(AudioOutFixture, RoomReplyWithoutTheAcceptFlagGetsNothing) {
    create(8000);
    client.roomReply = wire::room_reply(4096, 0);
    push(20000);
    Notif(AUDIO_NOTIF_END, 0, nullptr, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PopSigToWaveOut(), 0);
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
    EXPECT_GT(client.count(wire::MSG_AUDIO_ROOM), 0);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 0);
    EXPECT_EQ(AudioOut()->fifo.count(), 20000u);
}

TEST_F(AudioOutFixture, EndIsSentOnceAfterTheLastByteAndPositionsRestart) {
    create(8000);
    client.roomReply = wire::room_reply(3000, 2);
    const std::vector<uint8_t> sent = push(10000);
    Notif(AUDIO_NOTIF_BOOKMARK, 17, nullptr, 0);
    Notif(AUDIO_NOTIF_END, 0, nullptr, 0);
    // More steps than 10000 bytes need at 3000 a block, so the surplus ones would show an end sent
    // twice.
    for (int i = 0; i < 10; ++i)
        PopSigToWaveOut();
    EXPECT_EQ(client.samples(), sent);
    ASSERT_EQ(client.count(wire::MSG_AUDIO_END), 1);
    const int end = client.indexOf(wire::MSG_AUDIO_END);
    for (size_t i = static_cast<size_t>(end); i < client.got.size(); ++i)
        EXPECT_NE(client.got[i].kind, wire::COPYDATA_SAMPLES);
    auto notes = client.blocks(wire::COPYDATA_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    auto n1 = wire::decode_notify(std::as_bytes(std::span(notes[0]->data)));
    ASSERT_TRUE(n1.has_value());
    EXPECT_EQ(n1->type, 2u);
    EXPECT_EQ(n1->value, 17);
    // The position counts bytes queued ahead of the bookmark, not bytes sent, so it is the full
    // 10000 even though the client takes only 3000 at a time.
    EXPECT_EQ(n1->queuedPosition, 10000u);
    Notif(AUDIO_NOTIF_BOOKMARK, 18, nullptr, 0);
    auto n2 = wire::decode_notify(std::as_bytes(std::span(client.blocks(3).back()->data)));
    // The end of the text has reset the count, so a bookmark of the next text starts again from 0.
    EXPECT_EQ(n2->queuedPosition, 0u);
}

TEST_F(AudioOutFixture, EndWithAnEmptyFifoComesAtTheNextSchedulerStep) {
    create(8000);
    Notif(AUDIO_NOTIF_END, 0, nullptr, 0);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 0);
    // The first step sends the end; the second one shows that it is not repeated.
    PopSigToWaveOut();
    PopSigToWaveOut();
    EXPECT_EQ(client.count(wire::MSG_AUDIO_END), 1);
}

// A SYC_PHO_SYNC payload: code "a ", `samples`, the two sync codes and their data.
std::vector<uint8_t> SyncPayload(uint16_t samples, uint16_t code1, uint16_t code2) {
    // Layout: phoneme code at 0, sample count at 2 with the low byte first, sync codes at 4 and 6,
    // eight data bytes for each code from 8 and 16, and the next phoneme at 24.
    std::vector<uint8_t> p(28, 0);
    p[0] = 'a';
    p[1] = ' ';
    p[2] = static_cast<uint8_t>(samples);
    p[3] = static_cast<uint8_t>(samples >> 8);
    // Only the low byte of each sync code is written, so the codes passed in must stay below 256.
    p[4] = static_cast<uint8_t>(code1);
    p[6] = static_cast<uint8_t>(code2);
    for (int i = 0; i < 16; ++i)
        p[8 + i] = static_cast<uint8_t>(0x10 + i);
    p[24] = 'b';
    p[25] = ' ';
    return p;
}

// A room the client has reported stands in for the room query when it
// allows a block now; otherwise the client is asked.
struct ReportedCase {
    const char* name;
    uint32_t reported; // 0: none
    int ctrlPhoSync;
    int queries;     // room queries for one push of 12000 bytes
    uint32_t block;  // the first block's size
};

// Tells the two sources of room apart by the query count and by the block size, as the report and
// the reply to a query give different rooms.
class ReportedRoom : public AudioOutFixture, public ::testing::WithParamInterface<ReportedCase> {};

TEST_P(ReportedRoom, DecidesWhetherTheClientIsAsked) {
    const ReportedCase& c = GetParam();
    AudioOutSettings s;
    s.ctrlPhoSync = c.ctrlPhoSync;
    create(8000, s); // hold threshold 8000 bytes
    if (c.ctrlPhoSync != 0) {
        // With phoneme control only announced bytes may go out. 6000 samples are 12000 bytes, the
        // whole push, so this limit does not shorten the block.
        auto p = SyncPayload(6000, 5, 0); // every byte announced
        Notif(AUDIO_NOTIF_PHO_SYNC, 0, p.data(), 28);
    }
    client.reported = c.reported;
    // Larger than the push, so a block of 12000 fits a client that was asked, while 9000 can only
    // come from the report.
    client.roomReply = wire::room_reply(30000, wire::kClientAcceptsData);
    push(12000);
    EXPECT_EQ(client.count(wire::MSG_AUDIO_ROOM), c.queries) << c.name;
    auto blocks = client.blocks(wire::COPYDATA_SAMPLES);
    ASSERT_FALSE(blocks.empty()) << c.name;
    EXPECT_EQ(blocks[0]->data.size(), c.block) << c.name;
}

// A report is used only if it has the accept flag and is above the 8000-byte hold: 9000 is used,
// exactly 8000 is not. After the 9000-byte block the remaining 3000 are under the hold, so no
// query follows. With phoneme control the client is asked whatever it has reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportedRoom,
    ::testing::Values(
        ReportedCase{"none", 0, 0, 1, 12000},
        ReportedCase{"room for all", wire::room_reply(20000, wire::kClientAcceptsData), 0, 0, 12000},
        ReportedCase{"room caps the block", wire::room_reply(9000, wire::kClientAcceptsData), 0, 0,
                     9000},
        ReportedCase{"room within the hold", wire::room_reply(8000, wire::kClientAcceptsData), 0, 1,
                     12000},
        ReportedCase{"not accepting", wire::room_reply(20000, 0), 0, 1, 12000},
        ReportedCase{"phoneme control", wire::room_reply(20000, wire::kClientAcceptsData), 1, 1,
                     12000}),
    [](const ::testing::TestParamInfo<ReportedCase>& i) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "room for
        // all" becomes "room_for_all".
        std::string n;
        for (const char* p = i.param.name; *p; ++p)
            n += *p == ' ' ? '_' : *p;
        return n;
    });


TEST_F(AudioOutFixture, SyncWithOneCodeGivesOneRecordWithTheWholeLength) {
    create(8000);
    auto p = SyncPayload(80, 5, 0);
    EXPECT_EQ(Notif(AUDIO_NOTIF_PHO_SYNC, 0, p.data(), static_cast<int>(p.size())), 1);
    auto recs = client.blocks(wire::COPYDATA_PHONEME_POS);
    ASSERT_EQ(recs.size(), 1u);
    auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(recs[0]->data)));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->phoneme[0], 'a');
    EXPECT_EQ(r->lengthSamples, 80);
    EXPECT_EQ(r->syncCode, 5);
    EXPECT_EQ(r->data[0], 0x13121110u);
    EXPECT_EQ(r->position, 0u);
    // The announced position counts bytes, the record's length samples: 80 samples move it by 160.
    EXPECT_EQ(AudioOut()->announcedPos, 160u);
}

TEST_F(AudioOutFixture, SyncWithTwoCodesSplitsTheLengthIntoTwoRecords) {
    create(8000);
    auto first = SyncPayload(10, 3, 0);
    Notif(AUDIO_NOTIF_PHO_SYNC, 0, first.data(), 28); // announced 20
    // An odd length shows the rounding: 101 samples split into 50 and 51. The first record still
    // carries the full 101; the second has no phoneme and no length, only its code, its data and a
    // position 50 samples further on.
    auto p = SyncPayload(101, 5, 7);
    Notif(AUDIO_NOTIF_PHO_SYNC, 0, p.data(), 28);
    auto recs = client.blocks(wire::COPYDATA_PHONEME_POS);
    ASSERT_EQ(recs.size(), 3u);
    auto a = wire::decode_phoneme_pos(std::as_bytes(std::span(recs[1]->data)));
    auto b = wire::decode_phoneme_pos(std::as_bytes(std::span(recs[2]->data)));
    EXPECT_EQ(a->syncCode, 5);
    EXPECT_EQ(a->lengthSamples, 101);
    EXPECT_EQ(a->position, 20u);
    EXPECT_EQ(a->data[1], 0x17161514u);
    EXPECT_EQ(b->syncCode, 7);
    EXPECT_EQ(b->phoneme[0], 0);
    EXPECT_EQ(b->lengthSamples, 0);
    EXPECT_EQ(b->position, 20u + 100u); // 50 samples after the first
    EXPECT_EQ(b->data[0], 0x1B1A1918u);
    EXPECT_EQ(AudioOut()->announcedPos, 20u + 100u + 102u); // 50 + 51 samples
}

TEST_F(AudioOutFixture, ShortFormsWithoutBookmarkExt) {
    AudioOutSettings s;
    s.bookmarkExt = 0;
    create(8000, s);
    auto p = SyncPayload(101, 5, 7);
    Notif(AUDIO_NOTIF_PHO_SYNC, 0, p.data(), 28);
    auto recs = client.blocks(wire::COPYDATA_PHONEME_SYNC);
    ASSERT_EQ(recs.size(), 1u);
    // Both codes stay in a single record here, and the last four payload bytes, which hold the
    // next phoneme, are left off.
    EXPECT_EQ(recs[0]->data, std::vector<uint8_t>(p.begin(), p.begin() + 24));
    // The bookmark travels as a plain message with type and value in its two parameters, so it
    // carries no queued position.
    Notif(AUDIO_NOTIF_BOOKMARK, 9, nullptr, 0);
    const Received& m = client.got.back();
    EXPECT_EQ(m.message, wire::MSG_AUDIO_NOTIFY);
    EXPECT_EQ(m.wparam, 2);
    EXPECT_EQ(m.lparam, 9);
    EXPECT_TRUE(client.blocks(wire::COPYDATA_NOTIFY).empty());
}

TEST_F(AudioOutFixture, ProsodyRecordIsFortyEightBytesZeroPadded) {
    create(8000);
    const uint8_t payload[12] = {1, 0, 'a', ' ', 100, 0, 0, 0, 50, 2, 0, 0};
    Notif(AUDIO_NOTIF_PROSODY, 0, payload, sizeof payload);
    auto recs = client.blocks(wire::COPYDATA_PROSODY);
    ASSERT_EQ(recs.size(), 1u);
    // The 12 payload bytes must arrive unchanged at the front, with 36 zero bytes after them.
    std::vector<uint8_t> want(payload, payload + 12);
    want.resize(48, 0);
    EXPECT_EQ(recs[0]->data, want);
}

TEST_F(AudioOutFixture, NotificationsNeedAClientWindow) {
    create(8000);
    client.window = 0;
    EXPECT_EQ(Notif(AUDIO_NOTIF_VALUE, 4, nullptr, 0), 0);
    EXPECT_TRUE(client.got.empty());
}

TEST_F(AudioOutFixture, GainReportCarriesTheGainInBothHalves) {
    create(8000);
    SendGain(0x1234);
    const Received& m = client.got.back();
    EXPECT_EQ(m.message, wire::MSG_AUDIO_NOTIFY);
    EXPECT_EQ(m.wparam, 4);
    EXPECT_EQ(m.lparam, 0x12341234);
}

TEST_F(AudioOutFixture, BigBlockGrowsTheFifoSmallOneIsRefused) {
    create(8000);                              // capacity 32000
    client.roomReply = wire::room_reply(0, 2); // takes nothing
    push(20000);
    std::vector<uint8_t> small(13000); // more than the 12000 left, not above half
    EXPECT_EQ(PushItem(SamplesItem(small)), 0);
    // Above half of the 32000-byte capacity, so the FIFO grows instead of refusing: 20000 queued
    // plus 17000 make 37000.
    std::vector<uint8_t> big(17000);
    EXPECT_EQ(PushItem(SamplesItem(big)), 1);
    EXPECT_EQ(AudioOut()->fifo.capacity(), 37000u); // exactly what was needed
    // The refused 13000 bytes are not counted, or this would be 50000.
    EXPECT_EQ(AudioOut()->queuedPos, 37000u);
}

TEST_F(AudioOutFixture, AFailedBlockIsLostAndCountsAsSent) {
    create(8000);
    client.copyError = 32;
    TraceCapture trace;
    AudioOut()->debug = 1;
    push(9000);
    EXPECT_EQ(AudioOut()->fifo.count(), 0u);
    EXPECT_EQ(AudioOut()->sentPos, 9000u);
    // The counter does not move for a failed send, although sentPos does.
    EXPECT_EQ(AudioOut()->popCounter, 0);
    EXPECT_NE(trace.text().find("IAudioOut SafeCopyDataMsg(1) Error (32)\n"), std::string::npos);
}

TEST_F(AudioOutFixture, APacingFailureSendsNothing) {
    AudioOutSettings s;
    s.pacingChannel = 0; // the clock shared on channel 0
    create(8000, s);
    // The output was created for channel 0, so its own pacing call now fails. The block is
    // dropped, but sentPos still moves on by its 9000 bytes.
    ASSERT_EQ(tp.pacing->pace(0, 3), 0); // the process paces on channel 3 now
    push(9000);
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
    EXPECT_EQ(AudioOut()->sentPos, 9000u);
}

// Ten seconds of audio: paced, the sender sleeps past the lead; with the
// pacing off, it never sleeps and every block is sent.
TEST_F(AudioOutFixture, PacingCanBeSwitchedOff) {
    for (int pacing : {1, 0}) {
        // Both records are emptied so that the second pass is judged on its own.
        tp.sleeps.clear();
        client.got.clear();
        AudioOutSettings s;
        s.pacing = pacing;
        create(8000, s);
        for (int i = 0; i < 10; ++i)
            push(16000); // one second each
        EXPECT_EQ(tp.sleeps.empty(), pacing == 0) << pacing;
        // Ten pushes of 16000 bytes arrive in full either way: pacing delays blocks but drops
        // none.
        EXPECT_EQ(client.samples().size(), 160000u) << pacing;
        DestroyAudioOut();
    }
}

// Needs no fixture because it creates no output. The variable is cleared first in case the test
// run was started with it set, and the change from 1 to 0 shows that each call reads the
// environment again.
TEST(AudioOutSettingsRead, PacingIsOnByDefaultAndTheEnvironmentOverridesIt) {
    ::unsetenv("SONARO_PACING");
    EXPECT_EQ(ReadAudioOutSettings().pacing, 1);
    EXPECT_EQ(ReadAudioOutSettings().pacingChannel, -1);
    ::setenv("SONARO_PACING", "0", 1);
    EXPECT_EQ(ReadAudioOutSettings().pacing, 0);
    ::unsetenv("SONARO_PACING");
}

TEST_F(AudioOutFixture, PhonemeSyncControlLimitsTheSend) {
    AudioOutSettings s;
    s.ctrlPhoSync = 1;
    create(8000, s);
    auto p = SyncPayload(1000, 5, 0); // 2000 bytes announced
    Notif(AUDIO_NOTIF_PHO_SYNC, 0, p.data(), 28);
    push(6000);
    auto blocks = client.blocks(wire::COPYDATA_SAMPLES);
    ASSERT_EQ(blocks.size(), 1u);
    // The 2000 announced bytes go at once because phoneme control sets the hold to 0; the other
    // 4000 exceed what has been announced.
    EXPECT_EQ(blocks[0]->data.size(), 2000u);
}

// The hold applies to normal sending only. Destruction sends what is left, however little, or the
// tail of the audio would be lost.
TEST_F(AudioOutFixture, DestroyDrainsARestBelowTheHoldWhileTheClientAccepts) {
    create(8000);
    const std::vector<uint8_t> sent = push(5000); // below the 8000-byte hold
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
    DestroyAudioOut();
    EXPECT_EQ(client.samples(), sent);
    EXPECT_EQ(AudioOut(), nullptr);
}

TEST_F(AudioOutFixture, DestroyStopsWhenTheClientNoLongerAccepts) {
    create(8000);
    // Zero room with the accept flag means wait and try again; without the flag it means give up,
    // which lets the drain end with bytes still queued.
    client.roomReply = wire::room_reply(0, 0);
    push(5000);
    DestroyAudioOut(); // returns: the state says accepted, the room reply says no more
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
}

TEST_F(AudioOutFixture, FlushDiscardsAndClearsPositions) {
    create(8000);
    client.roomReply = wire::room_reply(0, 2);
    push(20000);
    EXPECT_EQ(FlushAudioOut(), 1);
    EXPECT_EQ(AudioOut()->fifo.count(), 0u);
    // Flushing also takes back the count of queued bytes, so later positions start from 0.
    EXPECT_EQ(AudioOut()->queuedPos, 0u);
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
}

TEST_F(AudioOutFixture, DrainStepAnswersByFillLevel) {
    create(8000);
    EXPECT_EQ(DrainStep(), 0); // empty
    client.roomReply = wire::room_reply(0, 2);
    push(20000);
    // The client accepts data but has no room, so nothing leaves the FIFO and the step waits once
    // for the client before it answers 2.
    EXPECT_EQ(DrainStep(), 2);
    EXPECT_EQ(client.waits, 1);
    client.roomReply = wire::room_reply(10000, 2);
    EXPECT_EQ(DrainStep(), 1);
}

TEST_F(AudioOutFixture, DrainWithoutAClientWindowEndsInsteadOfWaitingForever) {
    create(8000);
    client.window = 0;
    push(20000);
    // An answer of 0 ends a drain, so the step throws the queued bytes away when there is nobody
    // to send them to.
    EXPECT_EQ(DrainStep(), 0);
    EXPECT_EQ(AudioOut()->fifo.count(), 0u);
}

TEST_F(AudioOutFixture, NonZeroFillBoundStopsTheSchedulerButNotTheDrains) {
    AudioOutSettings s;
    s.fifoFill = 1;
    create(8000, s);
    // No room during the push keeps all 20000 bytes queued. The room is opened afterwards, so only
    // the fill bound can be what holds the scheduler step back.
    client.roomReply = wire::room_reply(0, 2);
    push(20000);
    client.roomReply = wire::room_reply(1 << 20, 2);
    EXPECT_EQ(PopSigToWaveOut(), 0);
    EXPECT_TRUE(client.blocks(wire::COPYDATA_SAMPLES).empty());
    // The drain ignores the fill bound; otherwise bytes held back by it could never leave the FIFO
    // at destruction.
    EXPECT_EQ(DrainStep(), 1);
    EXPECT_EQ(client.samples().size(), 20000u);
}

// A refused creation must leave no half-made output behind.
TEST_F(AudioOutFixture, CreationRefusesAnotherFormat) {
    EXPECT_EQ(CreateAudioOutWith(8000, 2, AudioOutSettings{}), 0);
    EXPECT_EQ(AudioOut(), nullptr);
}

} // namespace

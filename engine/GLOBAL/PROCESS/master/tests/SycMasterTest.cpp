// The master command machine walked through its transitions with recorded
// sinks: commands that only trace, pause and resume, purge, a PARAM that
// replays, the replay cycle with its acknowledgements and the back pressed
// again, spelling and a PARAM during it, refused and erroneous messages,
// task notifications and the end of the flow that stops the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SycMaster.h"
#include "sycstd/SycStandard.h"

namespace {

// Each test drives the process-wide master through MasterCommand or MasterDispatch, then checks
// what reached two recording sinks and the state of slot 2's path. SetUp gives each test a fresh
// path and empty recordings. The test plays the kernel: a request stays unanswered until Ack feeds
// an acknowledgement back, normally with the sequence number of the last message sent. The
// recordings are globals because MasterSink is a plain function pointer, so the sink lambdas
// cannot capture the fixture.
std::vector<SycMasterMessage> gTasks, gClient;

// Takes a word index, not a byte offset, and reads low byte first. The bytes are gathered in an
// unsigned value so that shifting the top byte by 24 cannot overflow a signed int.
int32_t Word(const SycMasterMessage& m, int i) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b)
        u |= static_cast<uint32_t>(m.payload[4 * i + b]) << (8 * b);
    return static_cast<int32_t>(u);
}
// Takes a byte offset, unlike Word: offset 2 reads bytes 2 and 3, so 0x96, 0x00 there gives 150.
int16_t Half(const SycMasterMessage& m, int off) {
    return static_cast<int16_t>(m.payload[off] | (m.payload[off + 1] << 8));
}

class Master : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        SycSetTraceFile(trace_);
        gTasks.clear();
        gClient.clear();
        // The sinks store copies, because the master may go on to change the message it passed.
        MasterSetTaskSink([](const SycMasterMessage* m) { gTasks.push_back(*m); });
        MasterSetClientSink([](const SycMasterMessage* m) { gClient.push_back(*m); });
        // Without a numeric endpoint the end of the last path sends STOP, which the end-of-flow
        // test relies on.
        MasterSetNumericEndpoint(false);
        // The recordings were cleared before this call, so the tests that expect an empty task
        // list also show that MasterInit sends nothing to the kernel.
        ASSERT_EQ(MasterInit("in", "out"), 1);
        // Commands carry this fixed time instead of a clock's, so a test sets the gap between two
        // commands exactly by changing stamp_.
        stamp_.seconds = 1000;
        stamp_.milliseconds = 0;
    }
    void TearDown() override {
        MasterSetTaskSink(nullptr);
        MasterSetClientSink(nullptr);
        // The trace file is detached before it is closed, so no later trace can write to a closed
        // FILE.
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        SycResetReporting();
    }
    // Returns all that was traced since SetUp. Reading stops at the end of the file, so later
    // traces are appended and not written over earlier ones.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string s;
        char b[1024];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, trace_)) > 0)
            s.append(b, n);
        return s;
    }

    void Command(int c, int32_t value = 0) { MasterCommand(c, 2, 0, stamp_, value); }
    // An acknowledgement from the kernel, as SycAck builds it.
    void Ack(int kind, int16_t seq, int result, int32_t word0 = 0) {
        SycMasterMessage a;
        a.msgClass = SYC_CLASS_ACK;
        a.kind = static_cast<int16_t>(kind);
        a.routeA = 2;
        a.routeB = 1;
        a.routeC = -2;
        a.routeD = 0;
        // The number of the request being answered, which the path compares through pendingSeq.
        // The tests pass 0 for MODE ends, and those are still acted on.
        a.extraValue = seq;
        a.result = static_cast<int16_t>(result);
        a.totalLength = SYC_MASTER_HEADER_SIZE + 16;
        // The inverse of Word: 77 is stored as the bytes 77, 0, 0, 0.
        for (int b = 0; b < 4; ++b)
            a.payload[b] = static_cast<uint8_t>(static_cast<uint32_t>(word0) >> (8 * b));
        MasterDispatch(&a);
    }
    // Usable only while slot 2 has a path, since the pointer is not checked. The end-of-flow test
    // calls MasterCurrentPath itself once the path is gone.
    const MasterPath& Path() { return *MasterCurrentPath(2); }
    std::vector<int> Kinds() {
        std::vector<int> k;
        for (const auto& m : gTasks)
            k.push_back(m.kind);
        return k;
    }
    // Drives a replay from BASE to REPLAY with memo 77.
    void ToReplay() {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        Command('K');
        ASSERT_EQ(Path().state, MST_REPLAY_1);
        Ack(SYC_RQ_MARK, gTasks.back().extraValue, 0, 77);
        ASSERT_EQ(Path().state, MST_REPLAY_2);
        Ack(SYC_RQ_MEMO, gTasks.back().extraValue, 0, 77);
        ASSERT_EQ(Path().state, MST_REPLAY);
        // Dropped so that the caller's checks see only the messages of its own commands.
        gTasks.clear();
    }

    FILE* trace_ = nullptr;
    SycTimeStamp stamp_{};
};

TEST_F(Master, InitMakesTheBasePathOfSlotTwoOnly) {
    EXPECT_EQ(Path().state, MST_BASE);
    EXPECT_EQ(Path().mode, MMD_STANDARD);
    EXPECT_EQ(PathCreate(0, 2, "in", "out", 0, 0), -1); // slot 2 has its path
    // Slots run from 0 to MASTER_SLOTS - 1, so 3 is the first number out of range.
    EXPECT_EQ(PathCreate(0, 3, "in", "out", 0, 0), -1);
    // Slot 1 is free, so the refusal comes from the name, which MasterInit did not record. The
    // next check shows that the slot stayed empty.
    EXPECT_EQ(PathCreate(0, 1, "nowhere", "out", 0, 0), -1);
    EXPECT_EQ(MasterCurrentPath(1), nullptr);
}

TEST_F(Master, CommandsWithoutEffectOnlyTrace) {
    for (int c : {'*', '!', 'M', 's', 't', '"', 'X'})
        Command(c);
    EXPECT_TRUE(gTasks.empty());
    EXPECT_NE(Trace().find("Sycmaster: caractere de commande inconnu X"), std::string::npos);
}

TEST_F(Master, PauseOnceThenResume) {
    Command('>');
    // The path is already paused, so the second command must add no message.
    Command('>');
    ASSERT_EQ(gTasks.size(), 1u);
    EXPECT_EQ(gTasks[0].kind, SYC_RQ_PAUSE);
    EXPECT_EQ(gTasks[0].msgClass, SYC_CLASS_RQT);
    EXPECT_EQ(gTasks[0].replyWanted, 0);
    EXPECT_EQ(Path().paused, 1);
    Command('?');
    ASSERT_EQ(gTasks.size(), 2u);
    EXPECT_EQ(gTasks[1].kind, SYC_RQ_REPRISE);
    EXPECT_GT(gTasks[1].extraValue, gTasks[0].extraValue); // not below the pause's number
    EXPECT_EQ(Path().paused, 0);
}

TEST_F(Master, PurgeIsPausedAndResumedAndReturnsToBase) {
    Command('<');
    EXPECT_EQ(Kinds(), (std::vector<int>{SYC_RQ_PAUSE, SYC_RQ_PURGE, SYC_RQ_REPRISE}));
    EXPECT_EQ(Path().state, MST_BASE);
    EXPECT_EQ(Path().mode, MMD_STANDARD);
}

TEST_F(Master, ParamInBaseIsSentAndReplaysFromANewMark) {
    Command('w', 150);
    // No REPRISE follows: the flow stays paused until the replay's MODE goes out or a step fails.
    EXPECT_EQ(Kinds(), (std::vector<int>{SYC_RQ_PAUSE, SYC_RQ_PARAM, SYC_RQ_MARK}));
    EXPECT_EQ(Half(gTasks[1], 0), MASTER_PARAM_ABS_SPEED);
    EXPECT_EQ(Half(gTasks[1], 2), 150);
    EXPECT_EQ(gTasks[1].totalLength, 44);
    const SycMasterMessage& mark = gTasks[2];
    EXPECT_EQ(mark.totalLength, 56);
    EXPECT_EQ(mark.replyWanted, 1);
    EXPECT_EQ(Half(mark, 2), MASTER_UNIT_GROUP);
    EXPECT_EQ(Path().state, MST_REPLAY_1);
    // The path remembers the mark's number so that it can recognise the acknowledgement that moves
    // it on.
    EXPECT_EQ(Path().pendingSeq, mark.extraValue);
}

TEST_F(Master, FailedMarkReturnsToTheSavedStateAndResumes) {
    Command('K');
    gTasks.clear();
    // gTasks was just cleared, so the number comes from the master; the MARK was the last message
    // to take one.
    Ack(SYC_RQ_MARK, static_cast<int16_t>(MasterLastSequence()), -2);
    EXPECT_EQ(Path().state, MST_BASE);
    // The resume undoes the pause made for the replay; without it the flow would stay stopped
    // after a failed mark.
    EXPECT_EQ(Kinds(), (std::vector<int>{SYC_RQ_REPRISE}));
}

TEST_F(Master, ReplayCycleAndItsModeEnd) {
    Command('K');
    Ack(SYC_RQ_MARK, gTasks.back().extraValue, 0, 77);
    ASSERT_EQ(gTasks.back().kind, SYC_RQ_MEMO);
    EXPECT_EQ(Word(gTasks.back(), 0), 100);
    // The memo number from the MARK acknowledgement is handed on in word 2.
    EXPECT_EQ(Word(gTasks.back(), 2), 77);
    EXPECT_EQ(gTasks.back().totalLength, 64);
    gTasks.clear();
    Ack(SYC_RQ_MEMO, MasterLastSequence(), 0, 77);
    // The new mode is sent before the resume, so the flow does not restart under the old one.
    ASSERT_EQ(Kinds(), (std::vector<int>{SYC_RQ_MODE, SYC_RQ_REPRISE}));
    // The eleven descriptor words take 44 of these bytes, which leaves 40 for the header.
    EXPECT_EQ(gTasks[0].totalLength, 84);
    for (int i = 0; i < MASTER_DESCRIPTOR_WORDS; ++i)
        EXPECT_EQ(Word(gTasks[0], i), kMasterModeDescriptor[MMD_REPLAY][i]) << i;
    EXPECT_EQ(Path().state, MST_REPLAY);
    EXPECT_EQ(Path().mode, MMD_REPLAY);
    gTasks.clear();
    Ack(SYC_RQ_MODE, 0, 1); // the replay ran to its end
    ASSERT_EQ(Kinds(), (std::vector<int>{SYC_RQ_MODE, SYC_RQ_REPRISE}));
    EXPECT_EQ(Word(gTasks[0], 1), kMasterModeDescriptor[MMD_STANDARD][1]);
    EXPECT_EQ(Path().state, MST_BASE);
    EXPECT_EQ(Path().mode, MMD_STANDARD);
}

TEST_F(Master, BackAgainWithinASecondStepsFurtherBack) {
    ToReplay();
    stamp_.milliseconds = 1000 - 1; // 999 ms after the mark
    Command('K');
    // A MEMO goes out with no new MARK: the step starts from memo 77, which the path kept, and the
    // state goes straight to REPLAY_2.
    ASSERT_EQ(Kinds(), (std::vector<int>{SYC_RQ_PAUSE, SYC_RQ_MEMO}));
    EXPECT_EQ(Word(gTasks[1], 1), 1); // one step
    EXPECT_EQ(Word(gTasks[1], 2), 77);
    EXPECT_EQ(Word(gTasks[1], 3), MASTER_UNIT_GROUP);
    EXPECT_EQ(Path().state, MST_REPLAY_2);
}

TEST_F(Master, BackAgainAfterASecondStartsANewReplay) {
    ToReplay();
    stamp_.seconds += 1;
    // With the 999 ms test this brackets the one-second limit; neither test runs at exactly 1,000
    // ms.
    stamp_.milliseconds = 1; // 1,001 ms after the mark
    Command('K');
    // back() on an empty vector is undefined, so the list is checked first.
    ASSERT_FALSE(gTasks.empty());
    EXPECT_EQ(gTasks.back().kind, SYC_RQ_MARK);
    EXPECT_EQ(Path().state, MST_REPLAY_1);
}

TEST_F(Master, SpellingCycleAndAParamDuringItIsOnlyPassedOn) {
    Command('@');
    ASSERT_EQ(Path().state, MST_SPELL_1);
    EXPECT_EQ(Half(gTasks.back(), 2), MASTER_UNIT_WORD);
    Ack(SYC_RQ_MARK, gTasks.back().extraValue, 0, 9);
    ASSERT_EQ(Path().state, MST_SPELL_2);
    EXPECT_EQ(Word(gTasks.back(), 3), MASTER_UNIT_SPELL_FIRST);
    EXPECT_EQ(Word(gTasks.back(), 4), MASTER_UNIT_SPELL_LAST);
    Ack(SYC_RQ_MEMO, gTasks.back().extraValue, 0, 9);
    ASSERT_EQ(Path().state, MST_SPELL);
    EXPECT_EQ(Path().mode, MMD_EPELLATION);
    gTasks.clear();
    Command('p', 90);
    // In BASE the same kind of command also sends PAUSE and MARK. Here it must not disturb the
    // spelling, so the PARAM goes alone and the state stays.
    ASSERT_EQ(Kinds(), (std::vector<int>{SYC_RQ_PARAM}));
    EXPECT_EQ(Half(gTasks[0], 0), MASTER_PARAM_ABS_PITCH);
    EXPECT_EQ(Path().state, MST_SPELL);
}

// The master issues MEMO and MODE itself during replay and spelling, so as incoming requests they
// are refused with result -2 and not forwarded.
TEST_F(Master, MemoAndModeFromOutsideAreErroneous) {
    for (int kind : {SYC_RQ_MEMO, SYC_RQ_MODE}) {
        gTasks.clear();
        SycMasterMessage m;
        m.msgClass = SYC_CLASS_RQT;
        m.kind = static_cast<int16_t>(kind);
        m.routeA = 2;
        m.routeB = 1;
        m.routeC = 0;
        m.replyWanted = 1;
        MasterDispatch(&m);
        ASSERT_EQ(gTasks.size(), 1u) << kind;
        EXPECT_EQ(gTasks[0].msgClass, SYC_CLASS_RAK);
        EXPECT_EQ(gTasks[0].result, -2);
    }
    EXPECT_NE(Trace().find("SYCMASTER - requete/ack erronee"), std::string::npos);
}

TEST_F(Master, KindsFrom29AreIgnoredAnd25DoesNothing) {
    SycMasterMessage m;
    m.msgClass = SYC_CLASS_RQT;
    // Equal to MASTER_KIND_COUNT, the first kind out of range. The message is left untouched,
    // which lets the test dispatch the same object again.
    m.kind = 29;
    m.routeA = 2;
    m.replyWanted = 1;
    m.routeB = 1;
    MasterDispatch(&m);
    EXPECT_EQ(m.msgClass, SYC_CLASS_RQT);
    m.kind = 25;
    MasterDispatch(&m);
    EXPECT_TRUE(gTasks.empty());
    // Kind 25 is in range, so the message is consumed and its class cleared, though nothing is
    // sent.
    EXPECT_EQ(m.msgClass, SYC_CLASS_NUL);
}

TEST_F(Master, TaskRequestsAreForwardedAndNotificationsReturned) {
    SycMasterMessage smod;
    smod.msgClass = SYC_CLASS_CMD;
    smod.kind = SYC_RQ_SMOD;
    smod.routeA = 2;
    smod.routeB = 1;
    MasterDispatch(&smod);
    ASSERT_EQ(gTasks.size(), 1u);
    // The command is passed on to the kernel as a request.
    EXPECT_EQ(gTasks[0].msgClass, SYC_CLASS_RQT);
    SycMasterMessage notif;
    notif.msgClass = SYC_CLASS_CMD;
    notif.kind = SYC_RQ_NOTIF;
    notif.routeA = 2;
    notif.firstValue = 20;
    MasterDispatch(&notif);
    ASSERT_EQ(gClient.size(), 1u);
    EXPECT_EQ(gClient[0].msgClass, SYC_CLASS_RAK);
    EXPECT_EQ(gClient[0].firstValue, 20);
}

TEST_F(Master, EndOfTheFlowStopsTheRun) {
    // Result 1 ends only a mode; result 2 closes the flow, beginning with FLUXM.
    Ack(SYC_RQ_MODE, 0, 2); // a task ended with exit code 2
    ASSERT_EQ(Kinds(), (std::vector<int>{SYC_RQ_FLUXM}));
    EXPECT_EQ(Word(gTasks[0], 0), 0);
    EXPECT_EQ(gTasks[0].totalLength, 44);
    // The path outlives the request and is dropped only when the FLUXM acknowledgement arrives.
    EXPECT_EQ(Path().state, MST_FIN);
    Ack(SYC_RQ_FLUXM, gTasks[0].extraValue, 0);
    ASSERT_EQ(gTasks.size(), 2u);
    EXPECT_EQ(gTasks[1].kind, SYC_RQ_STOP);
    EXPECT_EQ(gTasks[1].routeA, 1);
    EXPECT_EQ(MasterCurrentPath(2), nullptr);
}

TEST_F(Master, EndOfAStandardModeWithoutEarlierPathChangesNothing) {
    // The same acknowledgement ends a replay in ReplayCycleAndItsModeEnd; in STANDARD mode there
    // is nothing to go back to.
    Ack(SYC_RQ_MODE, 0, 1);
    EXPECT_TRUE(gTasks.empty());
    EXPECT_EQ(Path().state, MST_BASE);
}

} // namespace

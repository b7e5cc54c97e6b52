// Real-time pacing: the clock arithmetic, the sleep that keeps at most four
// seconds of audio ahead, a damaged shared clock that must not make the
// engine sleep without bound, the channel checks, the clock shared by two
// processes' views, and the shared objects' per-user mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "WaveoutTestSupport.h"
#include "platform/ipc/mapping.h"

namespace {

struct AdvanceCase {
    const char* name;
    int64_t pendingMs; // clock minus now before the block
    int64_t blockMs;
    int64_t sleepMs;
    int64_t pendingAfter; // clock minus now after the block
};

class Advance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(Advance, SleepAndNewClock) {
    const AdvanceCase& c = GetParam();
    SycTimeStamp now{};
    now.seconds = 1700000000;
    now.milliseconds = 250;
    wire::PacingClockRecord clock{now.seconds, now.milliseconds};
    int64_t total = clock.milliseconds + c.pendingMs;
    int64_t secs = total >= 0 ? total / 1000 : -((999 - total) / 1000);
    clock.seconds += static_cast<int32_t>(secs);
    clock.milliseconds = static_cast<uint16_t>(total - secs * 1000);
    EXPECT_EQ(AdvancePacingClock(clock, now, c.blockMs), c.sleepMs);
    const int64_t after = (static_cast<int64_t>(clock.seconds) - now.seconds) * 1000 +
                          clock.milliseconds - now.milliseconds;
    EXPECT_EQ(after, c.pendingAfter);
    EXPECT_LE(clock.milliseconds, 999);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, Advance,
    ::testing::Values(AdvanceCase{"NothingPendingStartsFromNow", -1200, 500, 0, 500},
                      AdvanceCase{"PendingBelowLeadNoSleep", 1000, 500, 0, 1500},
                      AdvanceCase{"Pending3900Block500Sleeps400", 3900, 500, 400, 4400},
                      AdvanceCase{"Pending4000Block0NoSleep", 4000, 0, 0, 4000},
                      AdvanceCase{"CarriesOverASecond", 800, 950, 0, 1750},
                      AdvanceCase{"FarFutureClockIsRestarted", 3600 * 1000, 500, 0, 500},
                      AdvanceCase{"JustBelowTheDamageBound", PACING_MAX_AHEAD_MS, 0,
                                  PACING_MAX_AHEAD_MS - PACING_LEAD_MS, PACING_MAX_AHEAD_MS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, MillisecondsOutOfRangeRestartTheClock) {
    SycTimeStamp now{};
    now.seconds = 1700000000;
    wire::PacingClockRecord clock{now.seconds + 2, 5000};
    EXPECT_EQ(AdvancePacingClock(clock, now, 300), 0);
    EXPECT_EQ(clock.seconds, now.seconds);
    EXPECT_EQ(clock.milliseconds, 300);
}

class Pacing : public ::testing::Test {
  protected:
    TestPacing tp;
};

TEST_F(Pacing, FirstBlockStartsTheClockAndFurtherBlocksSleepPastTheLead) {
    EXPECT_FALSE(tp.pacing->isOpen());
    EXPECT_EQ(tp.pacing->pace(500, 0), 0);
    EXPECT_TRUE(tp.pacing->isOpen());
    EXPECT_EQ(tp.pendingMs(), 500);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tp.pacing->pace(500, 0), 0);
    EXPECT_TRUE(tp.sleeps.empty()); // 4000 ms ahead: at the lead, no sleep
    EXPECT_EQ(tp.pendingMs(), 4000);
    EXPECT_EQ(tp.pacing->pace(500, 0), 0);
    ASSERT_EQ(tp.sleeps.size(), 1u);
    EXPECT_EQ(tp.sleeps[0], 500);
    EXPECT_EQ(tp.pendingMs(), 4000); // the sleep moved the test clock on
}

TEST_F(Pacing, TwoProcessesShareOneClock) {
    auto other = tp.make();
    EXPECT_EQ(tp.pacing->pace(3000, 0), 0);
    EXPECT_EQ(other->pace(3000, 0), 0);
    ASSERT_EQ(tp.sleeps.size(), 1u);
    EXPECT_EQ(tp.sleeps[0], 2000); // 6000 pending, 4000 allowed
}

TEST_F(Pacing, ADamagedSharedClockCannotMakeTheSenderSleepLong) {
    EXPECT_EQ(tp.pacing->pace(100, 0), 0);
    {
        bool created = false;
        auto m = platform::ipc::SharedMapping::open_named(TestPacing::name(tp.mappingFormat, 0),
                                                          wire::kPacingClockSize, created);
        ASSERT_TRUE(m.ok());
        wire::encode_pacing_clock({tp.now.seconds + 86400 * 365, 0},
                                  std::span<std::byte, wire::kPacingClockSize>(
                                      m.value.bytes().data(), wire::kPacingClockSize));
    }
    EXPECT_EQ(tp.pacing->pace(500, 0), 0);
    EXPECT_TRUE(tp.sleeps.empty());
    EXPECT_EQ(tp.pendingMs(), 500);
}

TEST_F(Pacing, AnotherChannelFailsWithoutTouchingTheClock) {
    EXPECT_EQ(tp.pacing->pace(700, 0), 0);
    EXPECT_EQ(tp.pacing->pace(700, 1), -1);
    EXPECT_EQ(tp.pendingMs(), 700);
}

TEST_F(Pacing, ChannelOutsideZeroToNineIsRefusedBeforeOpening) {
    EXPECT_EQ(tp.pacing->pace(10, 10), -1);
    EXPECT_EQ(tp.pacing->pace(10, -1), -1);
    EXPECT_FALSE(tp.pacing->isOpen());
    EXPECT_EQ(tp.pacing->pace(10, 9), 0);
}

TEST_F(Pacing, SharedObjectsAreTheUsersAlone) {
    ASSERT_EQ(tp.pacing->pace(10, 0), 0);
    for (const std::string& format : {tp.mutexFormat, tp.mappingFormat}) {
        const std::string path =
            "/dev/shm" + platform::ipc::named_object_path(TestPacing::name(format, 0));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
}

struct BrokenMapping {
    const char* name;
    const char* bytes; // file content
    mode_t mode;
};

class BrokenClock : public Pacing, public ::testing::WithParamInterface<BrokenMapping> {};

// A mapping left empty by an engine that died before sizing it, or one that
// others may open, is made again (the user's alone) and pacing goes on.
TEST_P(BrokenClock, IsMadeAgainAndTheBlocksArePaced) {
    const std::string path =
        "/dev/shm" + platform::ipc::named_object_path(TestPacing::name(tp.mappingFormat, 0));
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(GetParam().bytes, f);
    std::fclose(f);
    ::chmod(path.c_str(), GetParam().mode);
    EXPECT_EQ(tp.pacing->pace(700, 0), 0);
    EXPECT_TRUE(tp.pacing->isOpen());
    EXPECT_FALSE(tp.pacing->unpaced());
    EXPECT_EQ(tp.pendingMs(), 700);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(wire::kPacingClockSize));
}

INSTANTIATE_TEST_SUITE_P(Mappings, BrokenClock,
                         ::testing::Values(BrokenMapping{"Empty", "", 0600},
                                           BrokenMapping{"OpenToOthers", "0123456789abcdef", 0666}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two engines with clocks of their own each get real time.
TEST_F(Pacing, OwnClocksDoNotAddUp) {
    auto other = tp.make();
    tp.pacing->paceOwn(3000);
    other->paceOwn(3000);
    tp.pacing->paceOwn(1000);
    other->paceOwn(1000);
    EXPECT_TRUE(tp.sleeps.empty()); // 4000 ms each: at the lead
    EXPECT_FALSE(tp.pacing->isOpen());
    tp.pacing->paceOwn(500);
    ASSERT_EQ(tp.sleeps.size(), 1u);
    EXPECT_EQ(tp.sleeps[0], 500);
}

} // namespace

namespace {

// A Stop's purge must not wait out the audio paced ahead of real time: no
// sleep begins while it waits, and without one the sleep is taken whole
// (one wake-up, not one every few milliseconds).
TEST_F(Pacing, APendingPurgeSkipsTheSleepAndOtherwiseItIsTakenWhole) {
    bool purge = true;
    tp.pacing->setBreak([](void* ctx) { return *static_cast<bool*>(ctx); }, &purge);
    EXPECT_EQ(tp.pacing->pace(4000, 0), 0);
    EXPECT_EQ(tp.pacing->pace(2000, 0), 0); // 2000 ms past the lead
    EXPECT_TRUE(tp.sleeps.empty());
    purge = false;
    tp.pacing->paceOwn(4000);
    tp.pacing->paceOwn(100);
    EXPECT_EQ(tp.sleeps, std::vector<int64_t>{100});
}

// On the wall clock the sleep waits on the pacing's event: a purge's wake
// ends it at once; a wake without a purge lets it sleep on to its end.
TEST(PacingWallClock, AWakeEndsTheSleepOnlyWhenThePurgeWaits) {
    TestPacing tp;
    tp.pacing->setClockSource(nullptr);
    std::atomic<bool> purge{false};
    tp.pacing->setBreak([](void* ctx) { return static_cast<std::atomic<bool>*>(ctx)->load(); },
                        &purge);
    using Clock = std::chrono::steady_clock;
    const auto sleepFor = [&](int64_t ms, const std::function<void()>& meanwhile) {
        tp.pacing->paceOwn(PACING_LEAD_MS); // at the lead: no sleep
        const auto t0 = Clock::now();
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            meanwhile();
        });
        tp.pacing->paceOwn(ms);
        other.join();
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    };
    // A wake without a purge (at 30 ms): the 300 ms are slept out (the
    // pacing clock counts whole milliseconds).
    EXPECT_GE(sleepFor(300, [&] { tp.pacing->wake(); }), 250);
    // The purge's wake: a sleep of a minute ends long before.
    tp.pacing->restart();
    EXPECT_LT(sleepFor(60000,
                       [&] {
                           purge = true;
                           tp.pacing->wake();
                       }),
              30000);
}

} // namespace

namespace {

// A purge threw away the audio paced ahead: the next text's blocks are not
// held back for it. Another engine's audio on the channel still counts.
TEST_F(Pacing, ARestartAfterAPurgeForgetsOnlyThisProcesssLead) {
    EXPECT_EQ(tp.pacing->pace(4000, 0), 0);
    EXPECT_EQ(tp.pacing->pace(2000, 0), 0);
    ASSERT_EQ(tp.sleeps.size(), 1u); // 2000 ms past the lead
    tp.pacing->restart();
    tp.sleeps.clear();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tp.pacing->pace(500, 0), 0);
    EXPECT_TRUE(tp.sleeps.empty()); // 4000 ms from now: at the lead
    EXPECT_EQ(tp.pendingMs(), 4000);

    auto other = tp.make();
    EXPECT_EQ(other->pace(1000, 0), 0); // another engine paces after us
    const int64_t pending = tp.pendingMs();
    EXPECT_GT(pending, 0);
    tp.sleeps.clear();
    tp.pacing->restart();
    EXPECT_EQ(tp.pendingMs(), pending); // left alone
    tp.pacing->paceOwn(100);
    EXPECT_TRUE(tp.sleeps.empty()); // the own clock starts from now
}

} // namespace

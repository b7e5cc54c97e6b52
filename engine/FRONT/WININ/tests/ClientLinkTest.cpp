// The client text link: the rate conversions at their edge points, the
// command ring's capacity and purge override, TakeCommand's value rules,
// GetText's cuts, the close seen once, DropText's purge report and
// NotifyParam's reports to the client window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientLink.h"
#include "syk/SycMessage.h"

namespace {

// One post as the client window would get it; tests compare these fields with what the link was
// expected to send.
struct Posted {
    int64_t window;
    uint32_t message;
    int64_t wparam, lparam;
};
std::vector<Posted> gPosted;

// ClientPoster is a plain function pointer with no context argument, so the recorder has to write
// to a global. Each test that counts posts must therefore start from an emptied gPosted.
void Record(int64_t window, uint32_t message, int64_t wparam, int64_t lparam) {
    gPosted.push_back({window, message, wparam, lparam});
}

class Link : public ::testing::Test {
  protected:
    // The reset comes first because it returns the link to the state of a fresh process; the hook
    // and the window have to be installed after it. InitShared then makes the event that
    // WaitForClient waits on.
    void SetUp() override {
        ClientLinkReset();
        gPosted.clear();
        ClientLinkSetPoster(Record);
        ClientLinkSetWindow(0x5701);
        ASSERT_EQ(InitShared(), 1);
    }
    // The link is one state for the whole process, so it is reset here too and the next test does
    // not inherit a text, a flag or the hook.
    void TearDown() override { ClientLinkReset(); }

    // Puts a text in the link as SpeakText leaves it.
    static void Give(const std::string& text) {
        // The link owns its text, so the old buffer is freed before the new one is put in, and the
        // size counts the terminator. The text must not be empty: readPos 0 with text[0] equal to
        // 0 would break the rule for a waiting text. No lock is taken, since the test has no
        // second thread.
        ClientLink& l = ClientLinkState();
        std::free(l.text);
        l.text = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(l.text, text.c_str(), text.size() + 1);
        l.textSize = text.size() + 1;
        l.readPos = 0;
    }

    // Collects pieces until GetText answers 0 or -1. `last` receives the result of the final
    // piece, which is 1 when the text was handed out whole; it stays untouched when no piece came,
    // so callers set it beforehand.
    static std::vector<std::string> Pieces(int* last) {
        std::vector<std::string> out;
        char buf[CLIENT_TEXT_PIECE];
        int r;
        while ((r = GetText(buf, CLIENT_TEXT_PIECE)) > 0) {
            out.emplace_back(buf);
            *last = r;
        }
        return out;
    }
};

struct RatePoint {
    int rate;
    int percent;
};
// RateToPercent takes the rate and is compared with the percent; the other suite reads the same
// struct the opposite way round.
class RateToPercentAt : public ::testing::TestWithParam<RatePoint> {};

TEST_P(RateToPercentAt, Point) {
    EXPECT_EQ(RateToPercent(GetParam().rate), GetParam().percent);
}
// Rates 10 and 2000 show the clamp: they count as 20 and 1000, giving 10000 / 20 - 100 = 400 and
// 10 - 100 = -90. Rate 150 fixes where the truncation happens: 66.67 - 100 = -33.33 becomes -33,
// while an integer division first would give 66 - 100 = -34.
INSTANTIATE_TEST_SUITE_P(Points, RateToPercentAt,
                         ::testing::Values(RatePoint{10, 400}, RatePoint{20, 400},
                                           RatePoint{100, 0}, RatePoint{150, -33},
                                           RatePoint{1000, -90}, RatePoint{2000, -90}));

class PercentToRateAt : public ::testing::TestWithParam<RatePoint> {};
TEST_P(PercentToRateAt, Point) {
    EXPECT_EQ(PercentToRate(GetParam().percent), GetParam().rate);
}
// Each point is still written rate first, so the input is the second number: 50 percent gives 1 /
// 1.5 x 100 = 66.67, cut to 66. At -100 the divisor would be zero and below it negative; both are
// expected to give 0.
INSTANTIATE_TEST_SUITE_P(Points, PercentToRateAt,
                         ::testing::Values(RatePoint{50, 100}, RatePoint{100, 0},
                                           RatePoint{200, -50}, RatePoint{66, 50},
                                           RatePoint{0, -100}, RatePoint{0, -150}));

// The ring keeps one of its 50 slots empty, because with all of them used the two indexes would be
// equal, which means empty. Each command carries its own number, so the second loop proves both
// the order and that nothing was overwritten.
TEST_F(Link, RingTakesFortyNineCommandsAndRefusesTheFiftieth) {
    const int locked = LockShared();
    for (int i = 0; i < CLIENT_RING_SIZE - 1; ++i)
        ASSERT_EQ(PutCommand({'w', i}), 1) << i;
    EXPECT_EQ(PutCommand({'w', 99}), 0);
    UnlockShared(locked);
    int32_t v = 0;
    for (int i = 0; i < CLIENT_RING_SIZE - 1; ++i) {
        ASSERT_EQ(TakeCommand(&v), 'w');
        EXPECT_EQ(v, i); // the refused command left the queued ones alone
    }
    EXPECT_EQ(TakeCommand(&v), 0);
    EXPECT_EQ(ClientLinkState().pollFlag, CLIENT_POLL_EMPTY);
}

// A purge goes ahead of commands already queued and stays in force however often the master asks.
// It does not discard the ring: 'p' with 80 comes out once DropText has cleared the flag.
TEST_F(Link, PurgeAnswersLessThanUntilDropText) {
    int locked = LockShared();
    PutCommand({'p', 80});
    ClientLinkState().purge = true;
    UnlockShared(locked);
    // Starts at 7 so that the 0 delivered with '<' can be told from a value left alone.
    int32_t v = 7;
    EXPECT_EQ(TakeCommand(&v), '<');
    EXPECT_EQ(v, 0);
    EXPECT_EQ(TakeCommand(&v), '<');
    DropText();
    ASSERT_EQ(gPosted.size(), 1u);
    EXPECT_EQ(gPosted[0].message, LINK_MSG_PURGED);
    EXPECT_EQ(gPosted[0].wparam, 1);
    EXPECT_EQ(gPosted[0].lparam, 1);
    EXPECT_EQ(TakeCommand(&v), 'p');
    EXPECT_EQ(v, 80);
    DropText(); // no purge pending: nothing posted
    EXPECT_EQ(gPosted.size(), 1u);
}

struct ValueCase {
    int character;
    int32_t value;
    int32_t expected; // the caller's value starts at 55
};
class TakeCommandValue : public ::testing::TestWithParam<ValueCase> {};
TEST_P(TakeCommandValue, Rule) {
    // This fixture has no SetUp of its own, so each case makes a fresh link and resets it at the
    // end.
    ClientLinkReset();
    InitShared();
    const int locked = LockShared();
    PutCommand({GetParam().character, GetParam().value});
    UnlockShared(locked);
    int32_t v = 55;
    EXPECT_EQ(TakeCommand(&v), GetParam().character);
    EXPECT_EQ(v, GetParam().expected);
    ClientLinkReset();
}
// The value -1 is CLIENT_NO_VALUE, and the start value 55 shows whether it was written. For 'p'
// and '>' it leaves the caller's 55 in place; for 'H', 'A' and 'Q' it is passed on as -1. A real
// value such as 150 goes through.
INSTANTIATE_TEST_SUITE_P(Rules, TakeCommandValue,
                         ::testing::Values(ValueCase{'p', -1, 55}, ValueCase{'H', -1, -1},
                                           ValueCase{'A', -1, -1}, ValueCase{'Q', -1, -1},
                                           ValueCase{'w', 150, 150}, ValueCase{'>', -1, 55}));

// 511 characters and the terminator fill the 512-byte buffer exactly, so the first call already
// answers 1. The status bit is still set after that piece, as the text is still being processed.
TEST_F(Link, TextOfAtMost511IsOnePiece) {
    Give(std::string(511, 'a'));
    char buf[CLIENT_TEXT_PIECE];
    ASSERT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 1);
    EXPECT_EQ(std::strlen(buf), 511u);
    EXPECT_EQ(ClientLinkState().text[0], '\0'); // taken: the next text may come
    EXPECT_EQ(ClientLinkState().status & CLIENT_STATUS_TEXT,
              static_cast<uint32_t>(CLIENT_STATUS_TEXT));
    EXPECT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 0);
}

// One character more than the buffer takes: with no blank to cut at, 511 go out first and the
// single one left makes a second piece.
TEST_F(Link, TextOf512IsCut) {
    Give(std::string(512, 'a'));
    int last = 0;
    auto p = Pieces(&last);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].size(), 511u);
    EXPECT_EQ(p[1].size(), 1u);
}

// The only blank is at index 300, so the first piece is the 300 characters before it. The blank
// and the 299 characters after it follow, and since the blank is kept, the joined pieces equal the
// text.
TEST_F(Link, CutFallsOnTheLastBlankAndTheBlankStartsTheNextPiece) {
    std::string t(600, 'a');
    t[300] = ' ';
    Give(t);
    char buf[CLIENT_TEXT_PIECE];
    ASSERT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 2);
    EXPECT_EQ(std::string(buf), std::string(300, 'a'));
    ASSERT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 1);
    EXPECT_EQ(std::string(buf), " " + std::string(299, 'a'));
}

TEST_F(Link, CutWithoutBlankOrPeriodTakes511) {
    Give(std::string(600, 'b'));
    char buf[CLIENT_TEXT_PIECE];
    ASSERT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 2);
    EXPECT_EQ(std::strlen(buf), 511u);
    ASSERT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 1);
    EXPECT_EQ(std::strlen(buf), 89u);
}

TEST_F(Link, TwelveHundredCharactersWithBlanksGiveThreePieces) {
    // Blanks stand at 4, 9, 14 and so on, so the last one within the first 511 characters is at
    // 509. Two pieces hold at most 1,022 characters, so 1,200 need at least three.
    std::string t;
    while (t.size() < 1200)
        t += "word ";
    t.resize(1200);
    Give(t);
    int last = 0;
    auto p = Pieces(&last);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(last, 1);
    std::string joined;
    for (const auto& s : p) {
        EXPECT_LE(s.size(), 511u);
        joined += s;
    }
    EXPECT_EQ(joined, t);
    EXPECT_EQ(p[1][0], ' '); // each cut at a blank, which begins the next piece
}

// The status bit falls only when GetText finds no text, not when the last piece is handed out. The
// close is reported by a single -1, after which the answer is 0 again; wininput therefore has to
// remember it in closeSeen.
TEST_F(Link, NothingThenCloseOnceThenNothing) {
    char buf[CLIENT_TEXT_PIECE];
    ClientLinkState().status = CLIENT_STATUS_TEXT;
    EXPECT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 0);
    EXPECT_EQ(ClientLinkState().status & CLIENT_STATUS_TEXT, 0u);
    ClientLinkState().synEngFlg = true;
    EXPECT_EQ(GetText(buf, CLIENT_TEXT_PIECE), -1);
    EXPECT_EQ(GetText(buf, CLIENT_TEXT_PIECE), 0);
}

// Builds a master message with the id in firstValue and two 32-bit values one after the other in
// the payload. The total length counts the header and those 8 bytes.
SycMasterMessage Notification(int id, int32_t first, int32_t second) {
    SycMasterMessage m;
    m.firstValue = static_cast<int16_t>(id);
    std::memcpy(m.payload, &first, 4);
    std::memcpy(m.payload + 4, &second, 4);
    m.totalLength = SYC_MASTER_HEADER_SIZE + 8;
    return m;
}

struct NotifyCase {
    int id;
    int32_t first, second;
    uint32_t message; // 0: the registered notification
    int64_t wparam, lparam;
};
class NotifyParamReport : public ::testing::TestWithParam<NotifyCase> {};
TEST_P(NotifyParamReport, Posts) {
    ClientLinkReset();
    InitShared();
    gPosted.clear();
    ClientLinkSetPoster(Record);
    ClientLinkSetWindow(0x5701);
    ClientLinkSetNotifyMessage(0xC123);
    const NotifyCase& c = GetParam();
    SycMasterMessage m = Notification(c.id, c.first, c.second);
    NotifyParam(&m);
    ASSERT_EQ(gPosted.size(), 1u);
    EXPECT_EQ(gPosted[0].window, 0x5701);
    EXPECT_EQ(gPosted[0].message, c.message ? c.message : 0xC123u);
    EXPECT_EQ(gPosted[0].wparam, c.wparam);
    EXPECT_EQ(gPosted[0].lparam, c.lparam);
    ClientLinkReset();
}
// Ids 10, 11 and 20 report pitch, speed and gain as parameters 1, 2 and 3. Speed is turned into
// the client's rate: 10000 / 200 = 50, and id 17 with 20000 reports the same 50. The others go out
// under the registered number with their id; ids 0 and 3 carry the second value, id 33 the first.
INSTANTIATE_TEST_SUITE_P(Table, NotifyParamReport,
                         ::testing::Values(NotifyCase{0, 5, 6, 0, 0, 6},
                                           NotifyCase{3, 5, 6, 0, 3, 6},
                                           NotifyCase{10, 90, 0, LINK_MSG_PARAM_CHANGED, 1, 90},
                                           NotifyCase{11, 200, 0, LINK_MSG_PARAM_CHANGED, 2, 50},
                                           NotifyCase{17, 20000, 0, LINK_MSG_PARAM_CHANGED, 2, 50},
                                           NotifyCase{20, 70, 0, LINK_MSG_PARAM_CHANGED, 3, 70},
                                           NotifyCase{33, 9, 8, 0, 33, 9}));

// The link stores what it reports, so speed holds the converted 50 and not the 200 of the message.
// The values are kept even when there is no window to tell.
TEST_F(Link, NotifyParamKeepsTheReportedValues) {
    SycMasterMessage m = Notification(11, 200, 0);
    NotifyParam(&m);
    EXPECT_EQ(ClientLinkState().speed, 50);
    m = Notification(20, 70, 0);
    NotifyParam(&m);
    EXPECT_EQ(ClientLinkState().gain, 70);
    // No client window: the values change, nothing is posted.
    ClientLinkSetWindow(0);
    gPosted.clear();
    m = Notification(10, 90, 0);
    NotifyParam(&m);
    EXPECT_EQ(ClientLinkState().pitch, 90);
    EXPECT_TRUE(gPosted.empty());
}

TEST_F(Link, WaitForClientReturnsAtOnceWhenACommandWaits) {
    // Anything but CLIENT_POLL_EMPTY means a command may wait, so the call returns before it asks
    // the client for text.
    ClientLinkState().pollFlag = 0;
    WaitForClient();
    EXPECT_TRUE(gPosted.empty());
    ClientLinkState().pollFlag = CLIENT_POLL_EMPTY;
    // An auto-reset event stays set until one wait takes it. Setting it beforehand lets the wait
    // end at once instead of running up to its 5,000 ms limit, while the request for text is still
    // posted.
    SetSharedEvent(); // kept for the next wait
    WaitForClient();
    ASSERT_EQ(gPosted.size(), 1u);
    EXPECT_EQ(gPosted[0].message, LINK_MSG_NEED_TEXT);
}

} // namespace

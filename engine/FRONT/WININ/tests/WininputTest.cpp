// wininput: the items of its task init and of its interrupts (voice, TXT
// and LOG marks, the close seen again) on a hand-wired ring, and whole runs
// of a channel wininput -> collector with the real master, in which the
// client's texts come out as pieces with SYC_FLUSH and the close ends the
// run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "ClientLink.h"
#include "SycMaster.h"
#include "Wininput.h"
#include "stad/SycStatic.h"
#include "syk/SycItemRing.h"
#include "syk/SykRun.h"

namespace {

// A copy of one item, text included, so that it can be compared after the stream has moved on.
struct Seen {
    int kind;
    int length;
    uint32_t value;
    std::string text;
};

// Takes the next item from the reader's side. Text is copied only when the item brings its data
// along with a positive length; the items these tests take are marks and values of length 0.
Seen Take(SykTask* down) {
    SycItem it = SycGet(down);
    Seen s{it.kind, it.length, it.value, {}};
    if (it.length > 0 && it.data) s.text.assign(reinterpret_cast<char*>(it.data), it.length);
    return s;
}

// Packs a mark as wininput does, the sub-kind in the upper 16 bits and the number in the lower.
// The number is not masked here, so it must lie in 0..65535.
uint32_t Mark(int sub, int n) {
    return (static_cast<uint32_t>(sub) << 16) | static_cast<uint32_t>(n);
}

int NoExec(SykTask*) {
    return 0;
}
// The hook tests call wininput's functions directly and read the ring themselves, so the reader
// needs a module row but no working exec.
const SycModule kDownRow{nullptr, nullptr, NoExec, nullptr, nullptr, nullptr, "down"};
const SycModule kWininputRow = WininputModule();

// wininput writing into a reader's ring, by hand.
class WininputHooks : public ::testing::Test {
  protected:
    // Builds the two tasks and the ring between them without SykRun, in the order the hooks need:
    // global init for the event, then task init, which writes to the ring at once.
    void SetUp() override {
        ClientLinkReset();
        VoiceReset();
        up_.module = &kWininputRow;
        up_.taskName = "wininput";
        up_.set = SYK_SET_IN;
        down_.module = &kDownRow;
        down_.taskName = "down";
        down_.position = 1;
        down_.inMethod = SYC_ITF_BUFT;
        // WininputInit puts three items and fails if one of them cannot be written, so the
        // reader's input and the ring must be ready before it runs.
        ASSERT_EQ(SycOpenInput(&down_, ""), 1);
        SykWireRing(&up_, &down_);
        ASSERT_EQ(WininputGInit(nullptr, 0, nullptr, nullptr), 1);
        char name[] = "VUDU32";
        char* argv[] = {name, nullptr};
        // No flag is 1, so init finds no chosen voice and takes the one VoiceFind returns.
        uint8_t flags[SYK_VOICE_FLAGS] = {};
        ASSERT_EQ(WininputInit(&up_, flags, 1, argv, nullptr), 1);
    }
    // Nothing runs the module's close hooks here, so the private data, the reader's input and the
    // event are given back by hand.
    void TearDown() override {
        SycFreePrivateData(&up_);
        SycCloseInput(&down_);
        WininputGClose(0);
        ClientLinkReset();
    }
    WininputState& State() { return *static_cast<WininputState*>(up_.privateData); }

    SykTask up_, down_;
};

// The order is fixed: voice, alphabet, then the first segment mark. The LOG mark is still due at
// -1 because only an exec step sends it, and the input method is forced to SYC_ITF_NULL as the
// task has no input stream.
TEST_F(WininputHooks, InitAnnouncesVoiceAlphabetAndFirstSegment) {
    const int voice = VoiceFind("");
    Seen a = Take(&down_), b = Take(&down_), c = Take(&down_);
    EXPECT_EQ(a.kind, SYC_VOX);
    EXPECT_EQ(a.value, static_cast<uint32_t>(voice));
    EXPECT_EQ(b.kind, SYC_ALPHA);
    EXPECT_EQ(b.value, 0u);
    EXPECT_EQ(c.kind, SYC_SGM);
    EXPECT_EQ(c.value, Mark(SGM_SUB_DEB, 1));
    EXPECT_EQ(up_.inMethod, SYC_ITF_NULL);
    EXPECT_EQ(State().logMark, -1);
    EXPECT_EQ(State().textMark, 1);
}

TEST_F(WininputHooks, EveryInterruptMarksTextOneAndMakesTheNextLogMarkDue) {
    // Takes out the three items of task init, so that the next item read is the interrupt's own.
    for (int i = 0; i < 3; ++i)
        Take(&down_);
    State().logMark = 1; // LOG mark 1 went out at the first exec step
    ASSERT_EQ(WininputInterrupt(&up_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(State().logMark, -2);
    Seen t = Take(&down_);
    EXPECT_EQ(t.kind, SYC_SGM);
    EXPECT_EQ(t.value, Mark(SGM_SUB_TXT, 1));
    // The second interrupt comes while mark 2 is still due: the number moves on from -2 to -3, so
    // 2 is never sent. The TXT mark is 1 both times, because the interrupt sets textMark back to 1
    // before it puts the mark.
    ASSERT_EQ(WininputInterrupt(&up_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(State().logMark, -3);
    EXPECT_EQ(Take(&down_).value, Mark(SGM_SUB_TXT, 1));
    // Kinds other than clear and reset are declined with 0 before any state is touched.
    EXPECT_EQ(WininputInterrupt(&up_, SYC_INT_MARK, nullptr), 0);
}

// Every Stop of a client purges the channel: after 32,767 of them in one
// engine run the LOG mark's number starts again at 1 (it stayed negative,
// so text input sent a LOG mark at every read and never took text again).
TEST_F(WininputHooks, LogMarkNumberWrapsAfter32767Purges) {
    for (int i = 0; i < 3; ++i)
        Take(&down_);
    // Without the wrap, 32767 would lead to -32768. Negated for sending, that does not fit 16 bits
    // and comes back as -32768, so the mark would remain due. The last row shows that a mark still
    // due wraps in the same way.
    const struct {
        int16_t sent, due;
    } kRows[] = {{1, -2}, {32766, -32767}, {32767, -1}, {-32767, -1}};
    for (const auto& r : kRows) {
        State().logMark = r.sent;
        ASSERT_EQ(WininputInterrupt(&up_, SYC_INT_CLEAR, nullptr), 1);
        EXPECT_EQ(State().logMark, r.due) << r.sent;
        // Each interrupt leaves one TXT mark in the ring; taking it keeps the ring from filling
        // up.
        Take(&down_);
    }
}

TEST_F(WininputHooks, ResetWithANegativeVoiceAnnouncesTheTasksOwnVoice) {
    for (int i = 0; i < 3; ++i)
        Take(&down_);
    // A voice of its own that differs from both arguments: -1 must bring out this 4, while 2 goes
    // out as given. The reset only announces the argument and does not store it in the state.
    State().voice = 4;
    int voice = -1;
    ASSERT_EQ(WininputInterrupt(&up_, SYC_INT_RESET, &voice), 1);
    Seen v = Take(&down_);
    EXPECT_EQ(v.kind, SYC_VOX);
    EXPECT_EQ(v.value, 4u);
    voice = 2;
    WininputInterrupt(&up_, SYC_INT_RESET, &voice);
    // A reset puts the voice before the TXT mark, so after the first voice the ring holds TXT 1,
    // voice 2, TXT 1.
    Take(&down_); // the TXT mark of the first reset
    EXPECT_EQ(Take(&down_).value, 2u);
}

TEST_F(WininputHooks, ClearDropsTheTextAndEndsAPendingPurge) {
    struct Post {
        uint32_t message;
        int64_t wparam, lparam;
    };
    // The lambda becomes a plain function pointer and so cannot capture; a static vector is
    // reachable without that, but outlives the test and has to be cleared first.
    static std::vector<Post> posts;
    posts.clear();
    ClientLinkSetPoster([](int64_t, uint32_t m, int64_t w, int64_t l) {
        posts.push_back({m, w, l});
    });
    ClientLinkSetWindow(0x5701);
    ClientLink& l = ClientLinkState();
    l.text = static_cast<char*>(std::malloc(8));
    std::strcpy(l.text, "example");
    // Two characters already count as handed out: the interrupt has to drop a text in the middle
    // as well, leaving it empty with readPos -1. The purge flag must fall in the same step, with
    // one report to the client.
    l.readPos = 2;
    l.purge = true;
    WininputInterrupt(&up_, SYC_INT_CLEAR, nullptr);
    EXPECT_EQ(l.text[0], '\0');
    EXPECT_EQ(l.readPos, -1);
    EXPECT_FALSE(l.purge);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, LINK_MSG_PURGED);
}

TEST_F(WininputHooks, InterruptAfterTheCloseEndsTheTaskAgain) {
    for (int i = 0; i < 3; ++i)
        Take(&down_);
    // GetText tells of the close only once, so after a clear the task would idle for ever if the
    // interrupt did not end it again from closeSeen. The SYC_FIN follows the TXT mark and carries
    // exit code 2.
    State().closeSeen = 1;
    WininputInterrupt(&up_, SYC_INT_CLEAR, nullptr);
    Take(&down_); // TXT mark
    Seen fin = Take(&down_);
    EXPECT_EQ(fin.kind, SYC_FIN);
    EXPECT_EQ(fin.value, static_cast<uint32_t>(WININPUT_EXIT_CLOSED));
}

// ---- whole runs ----

std::vector<Seen> gCollected;

// The second task of the whole runs: it records every item except SYC_NULL, driven by the same
// SykGo loop as wininput. It passes the end on by leaving with the code that SYC_FIN carries.
int CollectExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL) {
                // An empty read is reported to the kernel and not recorded, so idle rounds do not
                // show up in the result.
                SykNullSeen(t);
                break;
            }
            Seen s{it.kind, it.length, it.value, {}};
            // A ring item's payload waits in the ring (negative length).
            const int n = it.length < 0 ? -it.length : it.length;
            if (n > 0) {
                s.text.resize(static_cast<size_t>(n));
                // The second resize cuts the string to the number of bytes SycRead really
                // delivered.
                s.text.resize(static_cast<size_t>(SycRead(t, s.text.data(), n)));
            }
            // Recorded before the item is acted on, so that the closing SYC_FIN is also in the
            // list.
            gCollected.push_back(s);
            if (it.kind == SYC_FIN)
                SykExit(t, static_cast<int>(it.value));
            else if (it.kind == SYC_FLUSH)
                SykSegmentEnd(t);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
        }
    }
}

constexpr SycModule CollectRow() {
    SycModule m;
    m.exec = CollectExec;
    m.name = "collect";
    return m;
}
// A row without hooks; it only gives the third set of the plan a module.
constexpr SycModule NullRow() {
    SycModule m;
    m.name = "null";
    return m;
}
const SycModule kTable[] = {WininputModule(), CollectRow(), NullRow()};

// Stands in for a channel plan read from outside: three sets of one task each. The names must be
// in the order of kTable, since the plan's row list is filled from them and moduleRows has to
// match the table's length.
bool LoadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = SykChannelPlan{};
    const char* names[3] = {"wininput", "collect", "null"};
    const int scheduling[3] = {SYK_SCHED_STANDARD, SYK_SCHED_PASS, SYK_SCHED_PASS};
    for (int s = 0; s < 3; ++s) {
        plan->sets[s].scheduling = scheduling[s];
        plan->sets[s].taskCount = 1;
        plan->sets[s].moduleIds[0] = SycModuleId(names[s]);
        plan->sets[s].lineMethod = SYC_ITF_NULL;
        plan->moduleIds[s] = SycModuleId(names[s]);
    }
    plan->moduleRows = 3;
    return true;
}

bool LoadStatic(const SykOptions&, bool* imageBuild) {
    *imageBuild = false;
    return SycLoadStatic(nullptr, nullptr, 0, 0) == 1;
}

// Runs the channel on texts already waiting in the link, with the client's
// close already given: the run takes them all, then ends.
std::vector<Seen> RunWith(const std::string& text) {
    // The reset must come before the text is placed, as it would drop it. WininputGInit runs
    // InitShared later, inside SykRun, and the run relies on that leaving the text and the close
    // flag alone.
    ClientLinkReset();
    gCollected.clear();
    ClientLink& l = ClientLinkState();
    l.text = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(l.text, text.c_str(), text.size() + 1);
    l.textSize = text.size() + 1;
    l.readPos = 0;
    // With the close already given, GetText still hands out the waiting text first and answers -1
    // after it. Without the close, wininput would go on waiting for the client and SykRun would
    // not return.
    l.synEngFlg = true;
    // The real master reads its commands from the link's ring, which is empty here; the source is
    // taken away again after the run.
    MasterSetCommandSource(TakeCommand);
    static SykRunConfig cfg;
    cfg.modules = kTable;
    cfg.loaders.loadStatic = LoadStatic;
    cfg.loaders.loadChannels = LoadPlan;
    cfg.loaders.finishStatic = SycFreeInitStatic;
    cfg.loaders.releaseStatic = SycFreeExecStatic;
    cfg.master = SycMasterHooks();
    cfg.scrute = ScruteWindows;
    cfg.tickEnabled = true;
    char name[] = "VUDU32";
    char* argv[] = {name, nullptr};
    // The run as a whole returns 0 although wininput leaves with 2; that code is seen only in the
    // recorded SYC_FIN.
    EXPECT_EQ(SykRun(&cfg, 1, argv, 0, SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 1), 0);
    MasterSetCommandSource(nullptr);
    ClientLinkReset();
    return gCollected;
}

int Count(const std::vector<Seen>& items, int kind) {
    int n = 0;
    for (const Seen& s : items)
        n += s.kind == kind;
    return n;
}

TEST(WininputRun, LongTextComesOutInThreePiecesAndOneFlushThenTheRunEnds) {
    std::string t;
    // GetText answers 2, 2 and 1 for this text, and only the 1 brings a SYC_FLUSH, so three pieces
    // share one.
    while (t.size() < 1200)
        t += "word ";
    t.resize(1200);
    auto items = RunWith(t);
    // The init items come first, then the log mark, before any text.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].kind, SYC_VOX);
    EXPECT_EQ(items[1].kind, SYC_ALPHA);
    EXPECT_EQ(items[2].kind, SYC_SGM);
    EXPECT_EQ(items[2].value, Mark(SGM_SUB_DEB, 1));
    // The LOG mark starts as due, so the first read step sends number 1 before it asks for text.
    EXPECT_EQ(items[3].kind, SYC_SGM);
    EXPECT_EQ(items[3].value, Mark(SGM_SUB_LOG, 1));
    EXPECT_EQ(Count(items, SYC_TXT), 3);
    EXPECT_EQ(Count(items, SYC_FLUSH), 1);
    std::string joined;
    int lastTxt = -1, flush = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == SYC_TXT) {
            joined += items[i].text;
            lastTxt = static_cast<int>(i);
        }
        if (items[i].kind == SYC_FLUSH) flush = static_cast<int>(i);
    }
    EXPECT_EQ(joined, t);
    // The flush is put in the same step as the last piece, so nothing can come between them.
    EXPECT_EQ(flush, lastTxt + 1);
    EXPECT_EQ(items.back().kind, SYC_FIN);
    EXPECT_EQ(items.back().value, static_cast<uint32_t>(WININPUT_EXIT_CLOSED));
}

// At exactly 511 characters the first piece is also the last; no empty piece and no second flush
// may follow.
TEST(WininputRun, TextOf511IsOnePieceAndOneFlush) {
    auto items = RunWith(std::string(511, 'x'));
    EXPECT_EQ(Count(items, SYC_TXT), 1);
    EXPECT_EQ(Count(items, SYC_FLUSH), 1);
}

} // namespace

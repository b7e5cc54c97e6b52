// The task run with test modules and a test master: a source, pass and
// sink channel run nested to the end; the init refusals of the channel;
// the task argument vector; the process options; the master's commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SykTestSupport.h"
#include "syk/SykCommandWaiting.h"

namespace {

// Chains small source, pass and sink modules into a kernel run and checks what reached the sink,
// the trace file and the master. Hooks and tests meet in two globals: a test fills gPlan before
// the INIT phase, when the loader hook copies it, and the module and master hooks write into gLog,
// which the fixture clears before each test. SykGo steers the exec loops, and SykCallNext takes
// control down the chain. Phases may be split over several run() calls, INIT first and CLOSE last,
// so that a test can look at or command the tasks in between.
struct Log {
    int items = 5000; // what the source produces
    // Kind and value in order of arrival. For an item with a payload the value is its first four
    // bytes, otherwise the inline value. SYC_FIN is recorded too; SYC_NULL, SYC_FLUSH and SYC_NIP
    // are not.
    std::vector<std::pair<int, uint32_t>> sinkSaw;
    int depth = 0, maxDepth = 0;
    int ginits = 0, gcloses = 0;
    int maxInitArgc = 0;
    std::vector<int> intr;   // interrupt kinds the sink received
    bool sinkPauses = false; // the sink asks for a pause at item 10
    // Progress of masterPoll: 0 until a first interrupt is seen, 1 once identifier 3 was sent, 2
    // once identifier 5 was sent.
    int reprisePhase = 0;
    // Number of interrupts just before the second REPRISE; 1 means that the first one woke
    // nothing.
    size_t intrAtSecondReprise = 0;
    int smods = 0, modeAcks = 0;
    std::vector<long> srcCalls; // when the source's exec was entered, in ms
} gLog;

// Wall time cut to whole milliseconds: 2 s and 345678901 ns give 2345. Cutting both ends of an
// interval cannot make a gap of 50 ms or more appear shorter than 50.
long nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long>(ts.tv_sec) * 1000L + ts.tv_nsec / 1000000L;
}

// Scope guard for the exec functions: the destructor lowers the depth on whichever path the
// function leaves. When source, pass and sink are active inside one another the depth goes 1, 2, 3
// and maxDepth keeps the 3.
struct Depth {
    Depth() { gLog.maxDepth = std::max(gLog.maxDepth, ++gLog.depth); }
    ~Depth() { --gLog.depth; }
};

// Private data of the source, kept by the kernel between activations so that a re-entered srcExec
// continues at the next index. Nothing here sets the fields, so starting at item 0 relies on
// SycOpen giving zeroed memory.
struct SourceState {
    int produced;
    int exited;
};

int countingGinit(const uint8_t*, int, char**, void*) {
    // The comma expression counts the call and then yields 1, the success status.
    return ++gLog.ginits, 1;
}
void countingGclose(int) {
    ++gLog.gcloses;
}

// Keeps the largest argc seen and turns the pointer from SycOpen into a status: 1 when the private
// data exists, 0 to fail the init.
int srcInit(SykTask* t, const uint8_t*, int argc, char**, void*) {
    gLog.maxInitArgc = std::max(gLog.maxInitArgc, argc);
    return SycOpen(t, sizeof(SourceState), 0) != nullptr;
}

// Produces gLog.items items: payload SYC_TXT (the index) and inline SYC_SGM.
int srcExec(SykTask* t) {
    Depth d;
    // One entry per activation, not per item; the periodic test measures the gaps between these
    // entries.
    gLog.srcCalls.push_back(nowMs());
    auto* s = static_cast<SourceState*>(SycGetPrivateData(t));
    // Each turn does the one step SykGo asks for. The function returns on SYK_GO_LEAVE alone; even
    // after SykExit it keeps turning until that answer comes.
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ:
            if (s->produced < gLog.items) {
                SycItem it;
                // The parity of the index picks the transport, so both are exercised: item 6
                // travels as a SYC_TXT with a 4-byte payload, item 7 as a SYC_SGM with the inline
                // value 7.
                if (s->produced % 2 == 0) {
                    it.kind = SYC_TXT;
                    it.length = 4;
                    // The length has to be set before this call, and the call has to come before
                    // the copy, because it supplies the storage behind it.data.
                    SycTake(t, &it);
                    std::memcpy(it.data, &s->produced, 4);
                } else {
                    it.kind = SYC_SGM;
                    it.value = static_cast<uint32_t>(s->produced);
                }
                SycPut(t, &it);
                ++s->produced;
            } else if (!s->exited) {
                // The flag makes the exit happen once, although SykGo may ask for more reads
                // afterwards. The 2 is the value the tests expect in the SYC_FIN at the sink.
                s->exited = 1;
                SykExit(t, 2);
            } else {
                // With everything produced and the exit made, a further read reports that there
                // was nothing, as the pass loop does for SYC_NULL.
                SykNullSeen(t);
            }
            break;
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            // An answer the loop does not know ends the task with its own exit code; the loop
            // itself still waits for SYK_GO_LEAVE.
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

// The loop every pass task has; `record` makes it the sink.
int loop(SykTask* t, bool record) {
    Depth d;
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            switch (it.kind) {
            case SYC_NULL:
                SykNullSeen(t);
                break;
            case SYC_FLUSH:
            case SYC_NIP:
                // The marker is passed on before the segment is closed, so it stays behind the
                // items of its own segment.
                SycPut(t, &it);
                SykSegmentEnd(t);
                break;
            case SYC_FIN:
                // The end is recorded here because this branch skips the general recording below.
                // The item's value becomes the exit value; no SycPut is made for it.
                if (record) gLog.sinkSaw.emplace_back(it.kind, it.value);
                SykExit(t, static_cast<int>(it.value));
                break;
            default:
                // Inline items have length 0 and no payload to keep. For the others this comes
                // before both the reading of the payload and the put.
                if (it.length != 0) SycKeep(t, &it);
                if (record) {
                    // Brings both transports to one number: the inline value stands unless a
                    // payload exists, whose first four bytes then replace it. A payload must
                    // therefore hold at least four bytes, as those built in these tests do.
                    uint32_t v = it.value;
                    if (it.length != 0) std::memcpy(&v, it.data, 4);
                    gLog.sinkSaw.emplace_back(it.kind, v);
                    // The size grows by one per recorded item and is tested right after the
                    // append, so it equals 10 once and a single pause is requested.
                    if (gLog.sinkPauses && gLog.sinkSaw.size() == 10) {
                        SycMasterMessage m;
                        m.msgClass = SYC_CLASS_RQT;
                        m.kind = SYC_RQ_PAUSE;
                        // The pause's identifier. The second REPRISE of masterPoll repeats this 5,
                        // and its first one sends 3, so the numbers must be changed together.
                        m.extraValue = 5;
                        SykMasterSend(&m);
                    }
                }
                SycPut(t, &it);
                break;
            }
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

int passExec(SykTask* t) {
    return loop(t, false);
}
int sinkExec(SykTask* t) {
    return loop(t, true);
}
int sinkInit(SykTask* t, const uint8_t*, int, char**, void*) {
    return SycOpen(t, 1, SYC_OPEN_SYNCHRO) != nullptr;
}
// Notes the kind and reports it as handled. The sink's row is the one row in the table with an
// interrupt hook, so gLog.intr has one entry per interrupt delivered to the sink.
int sinkIntr(SykTask*, int kind, void*) {
    gLog.intr.push_back(kind);
    return 1;
}
// Refuses unconditionally; the \"broken\" row uses it to make the init of a channel fail at a
// task.
int failInit(SykTask*, const uint8_t*, int, char**, void*) {
    return 0;
}

// Puts what a task's init hook announces: an inline SYC_VOX 7 and a
// SYC_TXT whose payload is 1000 plus the task's set.
void putInitItems(SykTask* t) {
    SycItem vox;
    vox.kind = SYC_VOX;
    vox.value = 7;
    SycPut(t, &vox);
    SycItem txt;
    txt.kind = SYC_TXT;
    txt.length = 4;
    SycTake(t, &txt);
    // The set number makes the announcement traceable to its origin, and the offset of 1000 keeps
    // it apart from the item indexes of the short runs that use it.
    const int v = 1000 + t->set;
    std::memcpy(txt.data, &v, 4);
    SycPut(t, &txt);
}
int announcingSrcInit(SykTask* t, const uint8_t* f, int argc, char** argv, void* x) {
    // The private data must exist before anything is announced; if the open fails, the init fails
    // with nothing put.
    if (!srcInit(t, f, argc, argv, x)) return 0;
    putInitItems(t);
    return 1;
}
int announcingPassInit(SykTask* t, const uint8_t*, int, char**, void*) {
    putInitItems(t);
    return 1;
}

// Rows are found by the first word of their description, which the plans use as task name. The
// src, pass and sink rows carry the counting hooks, so ginits and gcloses do not cover isrc, ipass
// or broken. The \"null\" row has no hooks at all.
constexpr SycModule kTestModules[] = {
    {nullptr, announcingSrcInit, srcExec, SycFreePrivateData, nullptr, nullptr,
     "isrc 1.0 (test source announcing from its init)"},
    {nullptr, announcingPassInit, passExec, nullptr, nullptr, nullptr,
     "ipass 1.0 (test pass announcing from its init)"},
    {countingGinit, srcInit, srcExec, SycFreePrivateData, countingGclose, nullptr,
     "src 1.0 (test source)"},
    {countingGinit, nullptr, passExec, nullptr, countingGclose, nullptr, "pass 1.0 (test pass)"},
    {countingGinit, sinkInit, sinkExec, SycFreePrivateData, countingGclose, sinkIntr,
     "sink 1.0 (test sink)"},
    {nullptr, failInit, passExec, nullptr, nullptr, nullptr, "broken 1.0"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "null"},
};

// Short form of one set of a plan. The constructor's defaults let a test write just the scheduling
// and the task names, leaving the set without a line or parameters. The scheduling is a SYK_SCHED_
// constant or, as in the periodic test, a number of milliseconds.
struct SetDesc {
    SetDesc(int s, std::vector<const char*> t, int m = SYC_ITF_NULL, std::string l = "",
            std::string p = "")
        : scheduling(s), tasks(std::move(t)), method(m), line(std::move(l)), params(std::move(p)) {}
    int scheduling;
    std::vector<const char*> tasks;
    int method;
    std::string line;
    std::string params;
};

// Must be filled before a run() that includes the INIT phase; a change made after that does not
// reach the channel already loaded.
SykChannelPlan gPlan;

SykChannelPlan makePlan(const SetDesc& in, const SetDesc& syn, const SetDesc& out) {
    SykChannelPlan p;
    // The order of this array fixes the set numbers: 0 is the input set, 1 the SYN set, 2 the
    // output set.
    const SetDesc* descs[3] = {&in, &syn, &out};
    for (int s = 0; s < 3; ++s) {
        p.sets[s].scheduling = descs[s]->scheduling;
        p.sets[s].taskCount = static_cast<int>(descs[s]->tasks.size());
        for (size_t i = 0; i < descs[s]->tasks.size(); ++i)
            p.sets[s].moduleIds[i] = SycModuleId(descs[s]->tasks[i]);
        p.sets[s].lineMethod = descs[s]->method;
        p.sets[s].lineName = descs[s]->line;
        // An empty string counts as having no parameters, so a plan from here cannot express
        // parameters that are present but empty.
        p.sets[s].hasParams = !descs[s]->params.empty();
        p.sets[s].params = descs[s]->params;
    }
    return p;
}

// Stands in for the channel loader and ignores both the options and the module table; names were
// already turned into ids by makePlan.
bool loadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = gPlan;
    return true;
}

// Forwards the kernel's requests back as commands and stops the run when
// a task's exit is acknowledged, as the master does for a finished text.
void masterInput(void*, SycMasterMessage* m) {
    if (m->msgClass == SYC_CLASS_CMD) {
        if (m->kind == SYC_RQ_SMOD) ++gLog.smods;
        // The whole message is copied so that payload and routing go back unchanged. Clearing
        // replyWanted keeps the forwarded request from asking for an answer to this same hook.
        SycMasterMessage cmd = *m;
        cmd.msgClass = SYC_CLASS_RQT;
        cmd.replyWanted = 0;
        SykMasterSend(&cmd);
    } else if (m->msgClass == SYC_CLASS_ACK && m->kind == SYC_RQ_MODE) {
        ++gLog.modeAcks;
        SycMasterMessage stop;
        stop.msgClass = SYC_CLASS_RQT;
        stop.kind = SYC_RQ_STOP;
        stop.routeA = 1;
        SykMasterSend(&stop);
    }
}

// Resumes a paused run: first with an identifier below the pause's, which
// must change nothing, then with the pause's own.
void masterPoll(void*) {
    // Runs that never pause get no REPRISE at all.
    if (!gLog.sinkPauses) return;
    auto send = [](int id) {
        SycMasterMessage m;
        m.msgClass = SYC_CLASS_RQT;
        m.kind = SYC_RQ_REPRISE;
        m.extraValue = static_cast<int16_t>(id);
        SykMasterSend(&m);
    };
    // Waits for the sink to have received its interrupt; a REPRISE sent earlier would prove
    // nothing about a paused run.
    if (gLog.reprisePhase == 0 && !gLog.intr.empty()) {
        send(3);
        gLog.reprisePhase = 1;
    } else if (gLog.reprisePhase == 1) {
        // The count is taken before sending, since the valid REPRISE may reach the sink during the
        // call. It is also one poll later than the first REPRISE, which has thus had time to show
        // an effect.
        gLog.intrAtSecondReprise = gLog.intr.size();
        send(5);
        gLog.reprisePhase = 2;
    }
}

// Common fixture: a configuration with the test modules, loader and master, plus a trace file of
// its own for each test. Derived fixtures add parameters or an already initialised channel.
class Run : public ::testing::Test {
  protected:
    SykRunConfig cfg;
    std::string tracePath;
    void SetUp() override {
        gLog = Log{};
        cfg.modules = kTestModules;
        cfg.loaders.loadChannels = loadPlan;
        cfg.master.input = masterInput;
        cfg.master.poll = masterPoll;
        // mkstemp replaces the six X in place, so this must be a writable array and not a literal.
        // The descriptor is closed at once because the run needs just the name.
        char name[] = "/tmp/e1syk_traceXXXXXX";
        int fd = mkstemp(name);
        ::close(fd);
        tracePath = name;
    }
    void TearDown() override { std::remove(tracePath.c_str()); }
    // Builds a command line as main would get it, with the trace file first and the test's options
    // behind it, and runs the given phases. A test may call it repeatedly; each call replaces the
    // strings of the one before.
    int run(int phases, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"sonaro", "/e", tracePath};
        args.insert(args.end(), extra.begin(), extra.end());
        // The argument strings live in the fixture because argv points into them and the kernel's
        // options still refer to them after SykRun returns.
        store = args;
        argv.clear();
        for (auto& a : store)
            argv.push_back(a.data());
        // The closing null follows the convention of main and is left out of the count passed
        // below.
        argv.push_back(nullptr);
        return SykRun(&cfg, static_cast<int>(store.size()), argv.data(), 0, phases, 0);
    }
    std::string trace() {
        std::ifstream f(tracePath);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Checks the full sequence: with 5000 items the sink must hold 5001 entries, the last being
    // SYC_FIN 2. The size is asserted first so that the indexing stays in range. A failed ASSERT
    // leaves this helper, not the test that called it.
    void expectAllItemsThenFin() {
        ASSERT_EQ(gLog.sinkSaw.size(), static_cast<size_t>(gLog.items) + 1);
        for (int i = 0; i < gLog.items; ++i) {
            EXPECT_EQ(gLog.sinkSaw[static_cast<size_t>(i)].first, i % 2 == 0 ? SYC_TXT : SYC_SGM);
            ASSERT_EQ(gLog.sinkSaw[static_cast<size_t>(i)].second, static_cast<uint32_t>(i)) << i;
        }
        EXPECT_EQ(gLog.sinkSaw.back().first, SYC_FIN);
        EXPECT_EQ(gLog.sinkSaw.back().second, 2u);
    }
    std::vector<std::string> store;
    std::vector<char*> argv;
};

const int kAll = SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE;

} // namespace

TEST_F(Run, SourcePassSinkRunNestedToTheEnd) {
    gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}}, {SYK_SCHED_PASS, {"pass"}},
                     {SYK_SCHED_PASS, {"sink"}});
    // INIT runs alone here so that the links between the tasks can be checked before any item
    // moves.
    ASSERT_EQ(run(SYK_PHASE_INIT), 0) << trace();
    EXPECT_EQ(SykSetState(SYK_SET_IN), 2);
    EXPECT_EQ(SykSetState(SYK_SET_SYN), 0);
    // The last task of one set points to the first of the next, which is what lets SykCallNext
    // nest across sets.
    ASSERT_EQ(SykRunTask(SYK_SET_IN, 0)->next, SykRunTask(SYK_SET_SYN, 0));
    ASSERT_EQ(SykRunTask(SYK_SET_SYN, 0)->next, SykRunTask(SYK_SET_OUT, 0));
    EXPECT_EQ(run(SYK_PHASE_EXEC | SYK_PHASE_CLOSE), 0);
    expectAllItemsThenFin();
    EXPECT_EQ(gLog.maxDepth, 3); // the sink ran inside the pass inside the source
    EXPECT_GE(gLog.smods, 3);    // the rings filled and drained several times
    EXPECT_EQ(gLog.modeAcks, 1);
    EXPECT_EQ(gLog.ginits, 3);
    EXPECT_EQ(gLog.gcloses, 3);
    const std::string t = trace();
    EXPECT_NE(t.find("\nFONCTION\tMODULES INITIALISATION \n\n"), std::string::npos);
    EXPECT_NE(t.find("\nFONCTION\tEXECUTION\n\n"), std::string::npos);
    EXPECT_NE(t.find("\nFONCTION\tsonaro terminated.\n"), std::string::npos);
}

TEST_F(Run, PauseHoldsUntilResumeWithItsIdentifier) {
    gLog.items = 200;
    gLog.sinkPauses = true;
    cfg.tickEnabled = true;
    // The tick brings the periodic work round every 5 ms, and with it masterPoll, which has to
    // send the REPRISE messages while the channel is paused.
    cfg.tickPeriodMs = 5;
    gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}}, {SYK_SCHED_PASS, {"pass"}},
                     {SYK_SCHED_PASS, {"sink"}});
    ASSERT_EQ(run(kAll), 0) << trace();
    expectAllItemsThenFin();
    EXPECT_EQ(gLog.intr, (std::vector<int>{SYC_INT_PAUSE, SYC_INT_REPRISE}));
    EXPECT_EQ(gLog.intrAtSecondReprise, 1u); // the early REPRISE changed nothing
}

// A command waiting at the master's own link is read at the next round of
// the periodic work, with no tick at all: the resume of a paused run comes
// through (without the hook nothing would read it and the run would stay
// paused).
TEST_F(Run, AWaitingCommandIsReadWithoutATick) {
    gLog.items = 200;
    gLog.sinkPauses = true;
    cfg.tickEnabled = false;
    // Reports a waiting command until both REPRISE messages are out, then false. The lambda
    // captures nothing and so can serve as a plain function pointer.
    SykSetCommandWaiting([] { return gLog.sinkPauses && gLog.reprisePhase < 2; });
    gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}}, {SYK_SCHED_PASS, {"pass"}},
                     {SYK_SCHED_PASS, {"sink"}});
    const int result = run(kAll);
    // Removed before the assertion, because a failing ASSERT returns at once and would leave the
    // hook installed for later tests.
    SykSetCommandWaiting(nullptr);
    ASSERT_EQ(result, 0) << trace();
    expectAllItemsThenFin();
    EXPECT_EQ(gLog.intr, (std::vector<int>{SYC_INT_PAUSE, SYC_INT_REPRISE}));
}

TEST_F(Run, EmptyInSetLetsSynReadTheChannelInput) {
    char name[] = "/tmp/e1syk_inXXXXXX";
    int fd = mkstemp(name);
    ::close(fd);
    {
        // A task record wired by hand serves as writer of the input file; the items follow the
        // source's parity pattern so that the same check fits.
        SykTask w;
        w.outMethod = SYC_ITF_SYC;
        ASSERT_EQ(SycOpenOutput(&w, name), 1);
        for (int i = 0; i < 6; ++i) {
            SycItem it;
            if (i % 2 == 0) {
                it.kind = SYC_TXT;
                it.length = 4;
                // The payload is the loop variable itself, so it is valid for this SycPut alone
                // and changes with the next round.
                it.data = reinterpret_cast<uint8_t*>(&i);
            } else {
                it.kind = SYC_SGM;
                it.value = static_cast<uint32_t>(i);
            }
            SycPut(&w, &it);
        }
        SycCloseOutput(&w);
    }
    // No source runs here; the number tells expectAllItemsThenFin how many items the file holds.
    gLog.items = 6;
    gPlan = makePlan({SYK_SCHED_EXTERN, {"null"}, SYC_ITF_SYC, name},
                     {SYK_SCHED_STANDARD, {"pass"}}, {SYK_SCHED_PASS, {"sink"}});
    EXPECT_EQ(run(kAll), 0) << trace();
    std::remove(name);
    expectAllItemsThenFin(); // the end of the file came as SYC_FIN 2
}

TEST_F(Run, PeriodicSetRunsAtMostOncePerPeriod) {
    gLog.items = 40; // at most 10 reads per activation of a periodic set
    gPlan = makePlan({50, {"src"}}, {SYK_SCHED_STANDARD, {"pass"}}, {SYK_SCHED_PASS, {"sink"}});
    ASSERT_EQ(run(kAll), 0) << trace();
    expectAllItemsThenFin();
    // 40 items at no more than 10 per activation need at least four entries into the source, so
    // the loop below has at least three gaps to check.
    ASSERT_GE(gLog.srcCalls.size(), 4u);
    for (size_t i = 1; i < gLog.srcCalls.size(); ++i)
        EXPECT_GE(gLog.srcCalls[i] - gLog.srcCalls[i - 1], 50) << i;
}

// What a task puts from its init hook crosses into the next set ahead of
// everything it puts later.
struct InitPutCase {
    const char* label;
    std::vector<const char*> in, syn, out;
    // Set of the task that announces; the test expects the payload 1000 plus this number.
    int announcingSet;
};
// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// case.
void PrintTo(const InitPutCase& c, std::ostream* os) {
    *os << c.label;
}
class RunInitPut : public Run, public ::testing::WithParamInterface<InitPutCase> {};

TEST_P(RunInitPut, SinkSeesInitItemsFirst) {
    const InitPutCase& c = GetParam();
    gLog.items = 4;
    gPlan = makePlan({SYK_SCHED_STANDARD, c.in}, {SYK_SCHED_PASS, c.syn}, {SYK_SCHED_PASS, c.out});
    ASSERT_EQ(run(kAll), 0) << trace();
    // Two announced items, four from the source and the SYC_FIN make 7 entries.
    ASSERT_EQ(gLog.sinkSaw.size(), 2u + static_cast<size_t>(gLog.items) + 1) << trace();
    EXPECT_EQ(gLog.sinkSaw[0], std::make_pair(SYC_VOX, 7u));
    EXPECT_EQ(gLog.sinkSaw[1], std::make_pair(SYC_TXT, 1000u + c.announcingSet));
    for (int i = 0; i < gLog.items; ++i)
        EXPECT_EQ(gLog.sinkSaw[2 + static_cast<size_t>(i)].second, static_cast<uint32_t>(i)) << i;
    EXPECT_EQ(gLog.sinkSaw.back(), std::make_pair(SYC_FIN, 2u));
}

// The cases differ in the border crossed: from the input set into SYN, from the last SYN task into
// the output set, and between two tasks inside SYN. The labels become part of the test names, so
// they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Channels, RunInitPut,
    ::testing::Values(InitPutCase{"FirstTaskIntoSyn", {"isrc"}, {"pass"}, {"sink"}, SYK_SET_IN},
                      InitPutCase{"LastSynIntoOut", {"src"}, {"ipass"}, {"sink"}, SYK_SET_SYN},
                      InitPutCase{"InsideSyn", {"src"}, {"ipass", "pass"}, {"sink"}, SYK_SET_SYN}),
    [](const ::testing::TestParamInfo<InitPutCase>& i) { return std::string(i.param.label); });

struct RefusalCase {
    const char* label;
    std::vector<const char*> in, syn, out;
    const char* message;
};
class RunRefusal : public Run, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RunRefusal, InitFailsWithMessage) {
    const RefusalCase& c = GetParam();
    gPlan = makePlan({SYK_SCHED_STANDARD, c.in}, {SYK_SCHED_PASS, c.syn}, {SYK_SCHED_PASS, c.out});
    EXPECT_EQ(run(kAll), 1);
    const std::string t = trace();
    EXPECT_NE(t.find(std::string("\tERREUR FATALE  \t") + c.message), std::string::npos) << t;
    // The layout is fixed up to the line number, which is left open so that moving code in the
    // kernel does not break the test.
    EXPECT_NE(t.find("sonaro  " + std::string(28, ' ') + "<GLOBAL/SYC/SYK/SykRun.cpp, line "),
              std::string::npos);
    // Compared with each other and not with a number, because a refusal may come before or after
    // modules were initialised.
    EXPECT_EQ(gLog.gcloses, gLog.ginits); // every initialised row was closed
}

// The messages are compared as exact text, spelling included. \"nosuch\" has no row in the module
// table, while \"broken\" has one whose init hook returns 0.
INSTANTIATE_TEST_SUITE_P(
    Channels, RunRefusal,
    ::testing::Values(
        RefusalCase{
            "NullBesideRealTask",
            {"src", "null"},
            {"pass"},
            {"sink"},
            "Module \"null\" accompagne de module effectifs dans son canal, sonaro aborte.\n"},
        RefusalCase{"NullInSyn",
                    {"src"},
                    {"null"},
                    {"sink"},
                    "Module \"null\" dans un canal du SYN_SET, sonaro aborte.\n"},
        RefusalCase{"UnknownTask",
                    {"src"},
                    {"pass"},
                    {"nosuch"},
                    "Module non supporte defini dans un canal du OUT_SET, sonaro aborte.\n"},
        RefusalCase{"TaskInitFails", {"src"}, {"broken"}, {"sink"}, "sonaro aborted.\n"}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.label); });

TEST_F(Run, TaskArgumentVectorHoldsAtMostSixteen) {
    std::string words;
    // Gives \"w0 w1 ... w19 \": the twenty words alone exceed the sixteen of the test's name, and
    // /m adds two more from the command line.
    for (int i = 0; i < 20; ++i) {
        words += 'w';
        words += std::to_string(i);
        words += ' ';
    }
    gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}, SYC_ITF_NULL, "", words},
                     {SYK_SCHED_PASS, {"pass"}}, {SYK_SCHED_PASS, {"sink"}});
    // Too many arguments do not fail the init; the vector is capped and the trace says so.
    ASSERT_EQ(run(SYK_PHASE_INIT, {"/m", "x", "y"}), 0) << trace();
    run(SYK_PHASE_CLOSE);
    EXPECT_EQ(gLog.maxInitArgc, SYK_MAX_TASK_ARGS);
    EXPECT_NE(trace().find("\nFONCTION\tto many command line option extra ignored\n"),
              std::string::npos);
}

struct OptionCase {
    const char* label;
    std::vector<std::string> args;
    const char* message;
};
class RunOptions : public Run, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(RunOptions, BadOptionsFailTheInit) {
    gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}}, {SYK_SCHED_PASS, {"pass"}},
                     {SYK_SCHED_PASS, {"sink"}});
    EXPECT_EQ(run(kAll, GetParam().args), 1);
    const std::string t = trace();
    // Two fatal lines are expected, first the particular fault and then the general refusal.
    EXPECT_NE(t.find(std::string("\tERREUR FATALE  \t") + GetParam().message), std::string::npos)
        << t;
    EXPECT_NE(t.find("\tERREUR FATALE  \tIncorrect process options, sonaro aborted.\n"),
              std::string::npos);
    // Options are judged before any module is initialised, so no counting hook has run.
    EXPECT_EQ(gLog.ginits, 0);
}

// Options are given with a slash but reported with a dash. In the last case \"-1\" is taken as the
// identifier after shm and not as another option, which is why it shows up in the message.
INSTANTIATE_TEST_SUITE_P(
    Forms, RunOptions,
    ::testing::Values(
        OptionCase{"UnknownLetter", {"/z"}, "Unrecognized process option: \"-z\"\n"},
        OptionCase{"MissingValue", {"/c"}, "Missing argument after option \"-c\"\n"},
        OptionCase{"ImageWithChannels",
                   {"/d", "/c", "canaux.dsc"},
                   "-p, -v or -c process options are uncompatible with -d\n"},
        OptionCase{"ShmWithoutIds",
                   {"/d", "shm", "1"},
                   "Missing shared memory segment identifiers arguments after \"-d shm\"\n"},
        OptionCase{"ShmNegativeId",
                   {"/d", "shm", "-1", "2"},
                   "Incorrect Arguments - shared memory segment identifiers: -1 2\n"}),
    [](const ::testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.label); });

TEST_F(Run, OptionsAreRead) {
    gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}}, {SYK_SCHED_PASS, {"pass"}},
                     {SYK_SCHED_PASS, {"sink"}});
    // \"/wi\" joins two letters: one switches the versions on, the other takes the next argument
    // as input name.
    ASSERT_EQ(run(SYK_PHASE_INIT, {"/G", "2", "/f", "1", "/r", "rsrc.dsc", "/P", "VUDU32", "/wi",
                                   "in.txt", "/m", "a"}),
              0);
    const SykOptions* o = SykRunOptions();
    EXPECT_EQ(SycTraceLevel(), 2);
    EXPECT_EQ(SycMasterTraceLevel(), 1);
    EXPECT_EQ(o->resources, "rsrc.dsc");
    // One /P argument fills both the path and the partner.
    EXPECT_EQ(o->processPath, "VUDU32");
    EXPECT_EQ(o->processPartner, "VUDU32");
    EXPECT_TRUE(o->versions);
    EXPECT_EQ(o->inputName, "in.txt");
    // A single word after /m gives a count of 2, and that word sits at index 1.
    ASSERT_EQ(o->moduleArgc, 2);
    EXPECT_STREQ(o->moduleArgv[1], "a");
    // Comes last because this call replaces the strings that moduleArgv points to.
    run(SYK_PHASE_CLOSE);
}

TEST(Command, DebugTakesEffectAtOnceAndAnswersTheNewLevel) {
    RecordingMaster master;
    SycSetTraceLevel(5);
    SycMasterMessage m;
    m.msgClass = SYC_CLASS_RQT;
    m.kind = SYC_RQ_DEBUG;
    m.replyWanted = 1;
    m.totalLength = SYC_MASTER_HEADER_SIZE + 4;
    // The payload is a signed change, not a level: 5 plus -2 gives the 3 expected both in force
    // and in the answer.
    const int minus2 = -2;
    std::memcpy(m.payload, &minus2, 4);
    SykMasterSend(&m);
    EXPECT_EQ(SycTraceLevel(), 3);
    ASSERT_EQ(master.got.size(), 1u);
    EXPECT_EQ(master.got[0].msgClass, SYC_CLASS_ACK);
    EXPECT_EQ(master.got[0].result, 0);
    EXPECT_EQ(payloadLe32(master.got[0], 0), 3);
    // The level outlives the test, so it is put back to 0 for those that follow.
    SycSetTraceLevel(0);
}

// ---- the master's commands on an initialised channel ----

namespace {

// Starts each test with an initialised but not executed channel, so commands act on tasks at rest
// and their fields can be read directly.
class Commands : public Run {
  protected:
    RecordingMaster* master = nullptr;
    void SetUp() override {
        Run::SetUp();
        gPlan = makePlan({SYK_SCHED_STANDARD, {"src"}}, {SYK_SCHED_PASS, {"pass"}},
                         {SYK_SCHED_PASS, {"sink"}});
        ASSERT_EQ(run(SYK_PHASE_INIT), 0);
        master = new RecordingMaster; // after init, which installs the config's master
        src = SykRunTask(SYK_SET_IN, 0);
        pass = SykRunTask(SYK_SET_SYN, 0);
        sink = SykRunTask(SYK_SET_OUT, 0);
    }
    void TearDown() override {
        // Deleting the recorder first unhooks it from the kernel; the CLOSE phase then cannot send
        // to a destroyed object. The trace file goes last, as the closing run still uses it.
        delete master;
        run(SYK_PHASE_CLOSE);
        Run::TearDown();
    }
    // Builds a request whose payload is the given 32-bit words in host order, with the length to
    // match: eight words give the header size plus 32.
    static SycMasterMessage command(int kind, std::vector<int32_t> words32 = {}) {
        SycMasterMessage m;
        m.msgClass = SYC_CLASS_RQT;
        m.kind = static_cast<int16_t>(kind);
        m.totalLength = SYC_MASTER_HEADER_SIZE + static_cast<int>(4 * words32.size());
        for (size_t i = 0; i < words32.size(); ++i)
            std::memcpy(m.payload + 4 * i, &words32[i], 4);
        return m;
    }
    // SMOD payload: v (32), propagate and upstream (16 each), set, channel, position.
    static SycMasterMessage smod(int v, int propagate, int upstream, const SykTask* sender) {
        SycMasterMessage m = command(SYC_RQ_SMOD);
        m.totalLength = SYC_MASTER_HEADER_SIZE + 16;
        // Six 16-bit fields follow the 32-bit v, so the payload is 4 + 12 = 16 bytes; the position
        // lies at offset 12 and the last two bytes stay 0.
        const int16_t w[6] = {
            static_cast<int16_t>(propagate),        static_cast<int16_t>(upstream),
            static_cast<int16_t>(sender->set),      0,
            static_cast<int16_t>(sender->position), 0};
        std::memcpy(m.payload, &v, 4);
        std::memcpy(m.payload + 4, w, sizeof w);
        return m;
    }
    // Owned by the kernel and valid between the INIT in SetUp and the CLOSE in TearDown.
    SykTask *src = nullptr, *pass = nullptr, *sink = nullptr;
};

} // namespace

TEST_F(Commands, NearFullThenLowInputSmods) {
    // Sent in the name of the source: the source itself goes to draining, and the task after it is
    // marked to send an SMOD when its input runs low.
    SycMasterMessage full = smod(2, 0, 0, src);
    SykHandleCommand(&full);
    EXPECT_EQ(full.result, 0);
    EXPECT_EQ(src->transient, SYK_TRANSIENT_DRAIN);
    EXPECT_EQ(pass->smodOnEmpty, 1);
    // Sent in the name of the pass with upstream set, so it acts on the task before it: the source
    // resumes and the pass loses its mark.
    SycMasterMessage low = smod(1, 1, 1, pass);
    SykHandleCommand(&low);
    EXPECT_EQ(low.result, 0);
    EXPECT_EQ(src->transient, SYK_TRANSIENT_RESUME);
    EXPECT_EQ(pass->smodOnEmpty, 0);
    SycMasterMessage lost = smod(1, 1, 1, src); // nothing before the first task
    SykHandleCommand(&lost);
    EXPECT_EQ(lost.result, -2);
}

TEST_F(Commands, ModeListSetsEveryTaskAndTheTarget) {
    // count 1, first mode PASS, no reset, target: the bit-0 task (the sink);
    // its entry: mode REPETITION, then STANDARD, no reset.
    SycMasterMessage m =
        command(SYC_RQ_MODE, {1, SYK_MODE_PASS, 0, 1, SYK_MODE_REPETITION, 0, 0, 0});
    // An answer is requested on purpose, so that the empty record below shows that none is given.
    m.replyWanted = 1;
    SykHandleCommand(&m);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(src->mode, SYK_MODE_PASS);
    EXPECT_EQ(pass->mode, SYK_MODE_PASS);
    EXPECT_EQ(sink->mode, SYK_MODE_REPETITION);
    EXPECT_EQ(master->got.size(), 0u); // a mode list is never answered
}

TEST_F(Commands, PurgeClearsEveryTaskAndMarksTheOutput) {
    // Each of the three fields is set on a different task, so the loop below shows that the purge
    // reaches all of them.
    src->mode = SYK_MODE_PASS;
    pass->transient = SYK_TRANSIENT_DRAIN;
    sink->smodOnEmpty = 1;
    const int before = sink->putCount;
    SycMasterMessage m = command(SYC_RQ_PURGE);
    m.replyWanted = 1;
    SykHandleCommand(&m);
    for (SykTask* t : {src, pass, sink}) {
        EXPECT_EQ(t->mode, 0);
        EXPECT_EQ(t->transient, 0);
        EXPECT_EQ(t->smodOnEmpty, 0);
    }
    EXPECT_EQ(sink->putCount, before + 1); // the SYC_PURGE item
    // One entry, since of the three tasks the sink alone has an interrupt hook.
    EXPECT_EQ(gLog.intr, std::vector<int>{SYC_INT_CLEAR});
    ASSERT_EQ(master->got.size(), 1u);
    EXPECT_EQ(master->got[0].msgClass, SYC_CLASS_ACK);
    EXPECT_EQ(master->got[0].kind, SYC_RQ_PURGE);
    EXPECT_EQ(master->got[0].result, 0);
}

TEST_F(Commands, StopAndFluxm) {
    SycMasterMessage stop = command(SYC_RQ_STOP);
    stop.routeA = 2;
    SykHandleCommand(&stop);
    for (SykTask* t : {src, pass, sink})
        EXPECT_EQ(t->transient, SYK_TRANSIENT_STOP);
    SycMasterMessage fluxm = command(SYC_RQ_FLUXM, {0});
    SykHandleCommand(&fluxm);
    EXPECT_EQ(fluxm.result, 0);
    // A negative state means that the set is held; the REPRISE below brings back 2, the state the
    // input set has after init.
    EXPECT_LT(SykSetState(SYK_SET_IN), 0);
    SycMasterMessage reprise = command(SYC_RQ_REPRISE);
    SykHandleCommand(&reprise);
    EXPECT_EQ(SykSetState(SYK_SET_IN), 2);
}

TEST_F(Commands, UnknownKindIsNotHandled) {
    SycMasterMessage m = command(SYC_RQ_CINIT);
    // Asks for the answer, since that is where the -2 is checked.
    m.replyWanted = 1;
    SykHandleCommand(&m);
    ASSERT_EQ(master->got.size(), 1u);
    EXPECT_EQ(master->got[0].result, -2);
}

// Items per second through a channel of three pass tasks: a source task
// produces the items (half inline, half with a 16-byte payload), three pass
// tasks in the SYN set keep and forward each one through their rings, and
// the last writes to a null output. Each iteration is one whole run (init,
// exec, close) with a master that routes the rings' SMOD requests back and
// stops the run when the source's exit is acknowledged.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "syk/SykRun.h"

namespace {

// Items per run, set by the benchmark before its first run and read by srcExec on each read turn.
int gItems = 0;

// Private state of the source task: produced counts the items put so far, and exited makes sure
// that the end is signalled just once.
struct Source {
    int produced;
    int exited;
};

// Turns the pointer from SycOpen into the result: 1 when the private data was obtained, 0 when it
// was null.
int srcInit(SykTask* t, const uint8_t*, int, char**, void*) {
    return SycOpen(t, sizeof(Source), 0) != nullptr;
}

// Makes at most one item for each read turn, so the scheduler sets the pace. Odd counts carry a
// payload and even ones only a value, which exercises both paths of passExec equally.
int srcExec(SykTask* t) {
    auto* s = static_cast<Source*>(SycGetPrivateData(t));
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ:
            if (s->produced < gItems) {
                SycItem it;
                if (s->produced & 1) {
                    it.kind = SYC_TXT;
                    // The length is set before SycTake, which gets the item by pointer; the 16
                    // bytes are then written through it.data.
                    it.length = 16;
                    SycTake(t, &it);
                    std::memset(it.data, 'a', 16);
                } else {
                    it.kind = SYC_SGM;
                    it.value = static_cast<uint32_t>(s->produced);
                }
                SycPut(t, &it);
                ++s->produced;
            } else if (!s->exited) {
                // Later read turns find the flag set and go to SykNullSeen, so SykExit is not
                // repeated for the same end.
                s->exited = 1;
                SykExit(t, 2);
            } else {
                SykNullSeen(t);
            }
            break;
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

// Only items with a length go through SycKeep before being put on; inline items skip that cost. A
// FIN item is not forwarded here: its value becomes the argument of SykExit.
int passExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL)
                SykNullSeen(t);
            else if (it.kind == SYC_FIN)
                SykExit(t, static_cast<int>(it.value));
            else {
                if (it.length != 0) SycKeep(t, &it);
                SycPut(t, &it);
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

constexpr SycModule kModules[] = {
    {nullptr, srcInit, srcExec, SycFreePrivateData, nullptr, nullptr, "src 1.0"},
    {nullptr, nullptr, passExec, nullptr, nullptr, nullptr, "pass 1.0"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "null"},
};

// Ignores the options and the module table and fills in a fixed plan. The plan is reset first, so
// fields not set below hold their defaults.
bool loadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = SykChannelPlan{};
    plan->sets[SYK_SET_IN].taskCount = 1;
    plan->sets[SYK_SET_IN].moduleIds[0] = SycModuleId("src");
    plan->sets[SYK_SET_IN].lineMethod = SYC_ITF_NULL;
    plan->sets[SYK_SET_SYN].scheduling = SYK_SCHED_PASS;
    plan->sets[SYK_SET_SYN].taskCount = 3;
    for (int i = 0; i < 3; ++i)
        plan->sets[SYK_SET_SYN].moduleIds[i] = SycModuleId("pass");
    plan->sets[SYK_SET_OUT].taskCount = 1;
    plan->sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
    plan->sets[SYK_SET_OUT].lineMethod = SYC_ITF_NULL;
    return true;
}

void masterInput(void*, SycMasterMessage* m) {
    if (m->msgClass == SYC_CLASS_CMD) {
        // Works on a copy, so the received message stays unchanged while its class and reply flag
        // are altered for the way back.
        SycMasterMessage cmd = *m;
        cmd.msgClass = SYC_CLASS_RQT;
        cmd.replyWanted = 0;
        SykMasterSend(&cmd);
    } else if (m->msgClass == SYC_CLASS_ACK && m->kind == SYC_RQ_MODE) {
        SycMasterMessage stop;
        stop.msgClass = SYC_CLASS_RQT;
        stop.kind = SYC_RQ_STOP;
        stop.routeA = 1;
        SykMasterSend(&stop);
    }
}

// Initialising and closing are inside the timed loop, so their cost is part of the result; the
// large item count spreads it thin.
void BM_ThreePassChannel(benchmark::State& state) {
    gItems = static_cast<int>(state.range(0));
    SykRunConfig cfg;
    cfg.modules = kModules;
    cfg.loaders.loadChannels = loadPlan;
    cfg.master.input = masterInput;
    std::string name = "bench";
    char* argv[] = {name.data(), nullptr};
    for (auto _ : state) {
        if (SykRun(&cfg, 1, argv, 0, SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0) != 0) {
            state.SkipWithError("run init failed");
            break;
        }
    }
    // Counts an item once per run, although it passes through three tasks on the way.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The argument is the item count that the function reads as state.range(0).
BENCHMARK(BM_ThreePassChannel)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

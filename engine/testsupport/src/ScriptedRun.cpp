// The scripted run: source and sink rows, the plan and the master.
#include "sonaro_test/ScriptedRun.h"

#include <cstring>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "RunMaster.h"
#include "stad/SycStatic.h"

namespace sonaro_test {
namespace {

// Runs one module row under the kernel, fed by a scripted source and read by a collecting sink.
// RunScripted fills the module table, LoadPlan chains the source, the tested row and the sink by
// their ids, and both helper tasks exchange items with the test through the single state
// Scripted() returns. That state must be reset and filled before the init phase, and sink is read
// afterwards. The table, the row id and the configuration are static because one run may be spread
// over several calls with different phases.
std::string gRowId;
SycModule gModules[4];

int SrcInit(SykTask* t, const uint8_t*, int, char**, void*) {
    return SycOpen(t, 8, 0) != nullptr;
}

// SykGo decides each step: read, call the next task or leave. One script item is put for each read
// step, and the position is kept in the shared state, so a later activation goes on where this one
// left off.
int SrcExec(SykTask* t) {
    ScriptedState& st = Scripted();
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ:
            if (st.next < st.script.size()) {
                const ScriptItem& s = st.script[st.next++];
                SycItem it;
                it.kind = static_cast<int16_t>(s.kind);
                it.value = s.value;
                if (!s.payload.empty()) {
                    // The length is set before SycTake, which provides the room that the payload
                    // is then copied into.
                    it.length = static_cast<int16_t>(s.payload.size());
                    SycTake(t, &it);
                    std::memcpy(it.data, s.payload.data(), s.payload.size());
                }
                SycPut(t, &it);
            } else if (!st.exited) {
                // The flag lets the exit be asked for once; read steps after it just report that
                // there is no input.
                st.exited = true;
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

int SinkExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
                break;
            }
            TaskOut o;
            o.kind = it.kind;
            o.value = it.value;
            if (it.length != 0) {
                const int n = SycKeep(t, &it);
                // The payload is copied while the item is kept, as its bytes must not be used
                // after SycRelease.
                if (n > 0) o.data.assign(it.data, it.data + n);
                SycRelease(t, &it);
            }
            Scripted().sink.push_back(std::move(o));
            // The final item is recorded like the others, and then its value becomes the sink's
            // exit status.
            if (it.kind == SYC_FIN) SykExit(t, static_cast<int>(it.value));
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

bool LoadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = SykChannelPlan{};
    plan->sets[SYK_SET_IN].taskCount = 1;
    plan->sets[SYK_SET_IN].moduleIds[0] = SycModuleId("src");
    plan->sets[SYK_SET_IN].lineMethod = SYC_ITF_NULL;
    plan->sets[SYK_SET_SYN].scheduling = SYK_SCHED_PASS;
    plan->sets[SYK_SET_SYN].taskCount = 2;
    plan->sets[SYK_SET_SYN].moduleIds[0] = SycModuleId(gRowId.c_str());
    plan->sets[SYK_SET_SYN].moduleIds[1] = SycModuleId("sink");
    // The size is that of the state's array, so both flag arrays must have the same layout.
    std::memcpy(plan->sets[SYK_SET_SYN].voiceFlags, Scripted().voiceFlags,
                sizeof Scripted().voiceFlags);
    plan->sets[SYK_SET_SYN].hasParams = !Scripted().synParams.empty();
    plan->sets[SYK_SET_SYN].params = Scripted().synParams;
    plan->sets[SYK_SET_OUT].taskCount = 1;
    plan->sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
    plan->sets[SYK_SET_OUT].lineMethod = SYC_ITF_NULL;
    return true;
}

} // namespace

ScriptedState& Scripted() {
    static ScriptedState state;
    return state;
}

void ResetScripted() {
    // Assigning a new state drops the old script, the collected items and the exited flag
    // together. Call this before filling in the next script, not after.
    Scripted() = ScriptedState{};
    Scripted().voiceFlags[0] = 1;
}

int RunScripted(const SycModule& row, const char* id, const std::string& voices,
                const std::string& trace, int phases) {
    static SykRunConfig cfg; // the run keeps it from init to close
    gRowId = id;
    gModules[0] = {nullptr, SrcInit, SrcExec, SycFreePrivateData, nullptr, nullptr, "src 1.0"};
    gModules[1] = row;
    gModules[2] = {nullptr, nullptr, SinkExec, nullptr, nullptr, nullptr, "sink 1.0"};
    gModules[3] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "null"};
    cfg.modules = gModules;
    cfg.loaders.loadStatic = LoadStaticOnly;
    cfg.loaders.loadVoices = VoiceLoader;
    cfg.loaders.loadChannels = LoadPlan;
    cfg.loaders.finishStatic = SycFreeInitStatic;
    cfg.loaders.releaseStatic = SycFreeExecStatic;
    cfg.master.input = AckAndStopMaster;
    std::vector<std::string> args = {"VUDU32", "/e", trace, "/g", "1", "/v", voices};
    // The configuration is static, so a loader set by an earlier run with resources would still be
    // there without this line.
    cfg.loaders.loadResources = nullptr;
    if (!Scripted().resources.empty()) {
        cfg.loaders.loadResources = SycResourcesLoader;
        args.insert(args.end(), {"/r", Scripted().resources});
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Voices and resources are cleared only when a run begins; a call for a later phase still
    // needs what the init phase loaded.
    if (phases & SYK_PHASE_INIT) {
        VoiceReset();
        SycResetResources();
    }
    const int rc = SykRun(&cfg, static_cast<int>(args.size()), argv.data(), 0, phases, 0);
    // A nonzero status frees both static zones whatever phases were asked for, so no further phase
    // of that run may follow.
    if (rc != 0) {
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
    return rc;
}

} // namespace sonaro_test

// The driver's run (see SonaroRunDriver.h): the loader hooks of the run
// (static data, resources, voices, channel plan with plain external lines)
// and the driver's own small master, which stands where the engine's master
// command machine stands in the engine process: it hands the streams'
// requests (transient modes) back to the kernel as requests, and when the
// run reports the end of a flow (the MODE acknowledgement of a task's exit)
// it stops the run, as the master does once its last path has ended.
//
// Run:  init --ok--> exec (until STOP) --> close
//            --fails--> exit status 1
#include "SonaroRunDriver.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "APPL/CHAN/Channels.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"
#include "syk/SykRun.h"

namespace {

// Highest flow result the master was told of (a task's exit code).
int gWorstResult = 0;

bool LoadStatic(const SykOptions& o, bool* imageBuild) {
    const char* image = o.image ? o.imageName.c_str() : nullptr;
    const char* build = o.staticData ? o.staticFile.c_str() : nullptr;
    *imageBuild = build != nullptr && image == nullptr;
    return SycLoadStatic(image, build, static_cast<uint32_t>(o.staticSizes[0]),
                         static_cast<uint32_t>(o.staticSizes[1])) == 1;
}

bool SaveImage() {
    const SykOptions* o = SykRunOptions();
    return SycSaveStatic(o->staticFile.c_str()) == 1;
}

// The channel file's plan with both external lines made plain item files;
// /i and /o name them, else they are the standard streams.
bool LoadPlainChannels(const SykOptions& o, std::span<const SycModule> modules,
                       SykChannelPlan* plan) {
    if (!SycLoadChannelPlan(o, modules, plan)) return false;
    for (int s : {SYK_SET_IN, SYK_SET_OUT}) {
        plan->sets[s].lineMethod = SYC_ITF_PLAIN;
        plan->sets[s].lineName.clear();
    }
    return true;
}

void MasterInput(void*, SycMasterMessage* m) {
    if (m->msgClass == SYC_CLASS_CMD) {
        // The kernel executes what the master forwards: same message, as a
        // request, without a reply.
        SycMasterMessage rq = *m;
        rq.msgClass = SYC_CLASS_RQT;
        rq.replyWanted = 0;
        SykMasterSend(&rq);
        return;
    }
    if ((m->msgClass == SYC_CLASS_ACK || m->msgClass == SYC_CLASS_RAK) && m->kind == SYC_RQ_MODE) {
        if (m->result > gWorstResult) gWorstResult = m->result;
        SycMasterMessage stop;
        stop.msgClass = SYC_CLASS_RQT;
        stop.kind = SYC_RQ_STOP;
        stop.routeA = 1;
        SykMasterSend(&stop);
    }
}

// The engine searches a relative data-file name in its data directory
// only; from a shell, a channel, voice or resource file named relative to
// the current folder is meant, so such a name that exists there is made
// absolute.
void ResolveShellFiles(std::vector<std::string>& args) {
    for (size_t i = 1; i + 1 < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt.size() != 2 || opt[0] != '/') continue;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(opt[1])));
        if (letter != 'c' && letter != 'v' && letter != 'r') continue;
        std::string& value = args[i + 1];
        if (value.empty() || value[0] == '/' || value[0] == '-') continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(value, ec))
            value = std::filesystem::absolute(value, ec).lexically_normal().string();
        ++i;
    }
}

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

void SonaroRunConfigure(SykRunConfig* cfg, std::span<const SycModule> modules) {
    cfg->modules = modules;
    cfg->loaders.loadStatic = LoadStatic;
    cfg->loaders.loadResources = SycResourcesLoader;
    cfg->loaders.loadVoices = VoiceLoader;
    cfg->loaders.loadChannels = LoadPlainChannels;
    cfg->loaders.printVersions = SycPrintVersions;
    cfg->loaders.finishStatic = SycFreeInitStatic;
    cfg->loaders.saveImage = SaveImage;
    cfg->loaders.releaseStatic = SycFreeExecStatic;
    cfg->loaders.voiceFind = VoiceFind;
    cfg->master.input = MasterInput;
}

int SonaroRunMain(int argc, char** argv, std::span<const SycModule> modules) {
    std::vector<std::string> words(argv, argv + argc);
    if (words.empty()) words.emplace_back();
    words[0] = BaseName(argc > 0 && argv[0] ? argv[0] : "sonaro-run");
    ResolveShellFiles(words);
    const std::string& name = words[0];
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);

    SykRunConfig cfg;
    SonaroRunConfigure(&cfg, modules);

    gWorstResult = 0;
    VoiceReset();
    SycResetResources();
    const int n = static_cast<int>(args.size()) - 1;
    if (SykRun(&cfg, n, args.data(), 0, SYK_PHASE_INIT, 0) != 0) {
        // The reports went to the trace file of /e, if any.
        std::fprintf(stderr, "%s: the run's init failed (reports in the /e trace file)\n",
                     name.c_str());
        SycFreeInitStatic();
        SycFreeExecStatic();
        return SONARO_RUN_INIT_FAILED;
    }
    SykRun(&cfg, n, args.data(), 0, SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0);
    std::fflush(stdout);
    return gWorstResult >= SYK_ST_FAILED ? SONARO_RUN_FLOW_LOST : SONARO_RUN_OK;
}

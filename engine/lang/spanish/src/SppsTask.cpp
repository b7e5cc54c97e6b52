// The spps task: the Spanish settings row of the pre-processing frame with
// the Spanish main scanner and the init hook. The frame's item loop runs it
// with one hook: every held item the flush puts back, the SYC_NOP that
// closes an exception included, is followed by one separator item, so that
// the main task sees each held item in a slot of its own. Runs on the
// synthesis thread.
#include "spanish/Spps.h"

#include "APPL/CHAN/Channels.h"

using namespace tarch;

namespace spa {

namespace {

void held(SykTask* task, PpxContext* ctx, cell*, SycItem& it, PpxHeldAt at) {
    const bool nop = it.kind == SYC_NOP;
    ppx_pass_held(task, ctx, it, at, true);
    if (nop && at == PpxHeldAt::Flush) send_hlp_sepr(task, ctx);
}

constexpr PpxLoop spanish_loop() {
    PpxLoop l;
    l.where = "GLOBAL/LIB_UCS/SYC_PPX/ppx_read";
    l.exitCode = 2080;
    l.whereExec = "GLOBAL/LIB_UCS/SYC_PPX/ppx_exec";
    l.held = held;
    return l;
}

constexpr PpxLoop kLoop = spanish_loop();

constexpr PpxBuild spanish_build() {
    PpxBuild b = kPpxSpanish;
    b.mainScan = SpaMainScan;
    b.loop = &kLoop;
    return b;
}

} // namespace

const PpxBuild kSppsBuild = spanish_build();

int SppsInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kSppsBuild, voiceFlags, argc, argv);
}

} // namespace spa

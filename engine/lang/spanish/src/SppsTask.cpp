// The spps build of the pre-processing frame: the Spanish settings row with
// the Spanish main scanner, and the task's init hook. Everything else of
// the task (go loop, reader, flush, HLP writer, interrupts) is the frame's.
#include "spanish/Spps.h"

#include "ppx/PpxScanner.h"

namespace spa {

namespace {

constexpr PpxBuild spanish_build() {
    PpxBuild b = kPpxSpanish;
    b.mainScan = SpaMainScan;
    return b;
}

} // namespace

const PpxBuild kSppsBuild = spanish_build();

int SppsInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kSppsBuild, voiceFlags, argc, argv);
}

} // namespace spa

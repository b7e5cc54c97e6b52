// The German pre-processing task gppg: the frame's German settings with the
// German main scanner as the build, and the init hook that opens the frame
// with it. Called through row 12 of the module table on the synthesis
// thread; everything after the open is the frame's.
#include "german/Gppg.h"

#include "GerScanners.h"

namespace ger {
namespace {

PpxBuild make_build() {
    PpxBuild b = kPpxGerman;
    b.mainScan = GerMainScan;
    return b;
}

} // namespace

const PpxBuild kGppgBuild = make_build();

int GppgInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    return ppx_open(task, &kGppgBuild, voiceFlags, argc, argv);
}

} // namespace ger

// The Spanish pre-processing task spps (row 7 of the module table): the
// pre-processing frame's Spanish build (language 5) with the Spanish main
// scanner; it sends one SYC_SPA_HLP item per word, punctuation or bracket
// (strings in code page 437) and SYC_SIL pauses to the Spanish main task.
// Voices of other languages pass through unchanged. Runs on the synthesis
// thread; sentence states and the item loop are the frame's (PpxContext.h),
// with the Spanish separators after the held items (SppsTask.cpp).
#pragma once

#include <istream>

#include "ppx/PpxContext.h"
#include "syk/SykTask.h"

namespace spa {

extern const PpxBuild kSppsBuild; // kPpxSpanish with the Spanish main scanner

int SppsInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);

// Runs the Spanish main scanner over a scan buffer (PpxBuild::mainScan).
int SpaMainScan(PpxContext* ctx, std::istream& in);

inline int SppsGlobalInit(const uint8_t*, int, char**, void*) {
    return 1;
}

constexpr SycModule SppsRow() {
    SycModule m;
    m.ginit = SppsGlobalInit;
    m.init = SppsInit;
    m.exec = ppx_exec;
    m.close = ppx_close;
    m.intr = ppx_intr;
    m.name = "spps   1.0    05/27/99 (pre-processing - spanish)";
    return m;
}

} // namespace spa

// The German pre-processing task gppg: the frame's German build with the
// German main scanner, and its module-table row (row 12). The task is the
// frame's own: open, go loop, item reader, flush, HLP sender (SYC_GER_HLP
// items and the SYC_ALL_PRE_WORD / SYC_ALL_PRE_SEPR words), close and
// interrupt are the frame's; this module adds the scanners.
#pragma once

#include <cstdint>

#include "ppx/PpxContext.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace ger {

extern const PpxBuild kGppgBuild;

int GppgInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);

constexpr SycModule GppgRow() {
    SycModule m;
    m.init = GppgInit;
    m.exec = ppx_exec;
    m.close = ppx_close;
    m.intr = ppx_intr;
    m.name = "gppg 1.5.1 23/06/99 (pre-processing - german)";
    return m;
}

} // namespace ger

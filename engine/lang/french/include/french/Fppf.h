// The French pre-processing task fppf: the module-table hooks, the build
// (the frame's French settings with the French main scanner), one step of
// its go loop for the tests, and its SYC_FRA_HLP sender.
#pragma once

#include <cstdint>

#include "libtarch.h"
#include "ppx/PpxContext.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace fra {

extern const PpxBuild kFppfBuild;

int FppfInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int FppfExec(SykTask* task);
int FppfClose(SykTask* task);
int FppfIntr(SykTask* task, int kind, void* arg);

// One item of the go loop (what FppfExec does with each item it reads); a
// user exception held back at a clause end is read again before it returns.
void fppf_handle_item(SykTask* task, PpxContext* ctx, SycItem& item);
// Sends one cell as an SYC_FRA_HLP item, or acts on its pause.
void fppf_send_hlp(SykTask* task, PpxContext* ctx, tarch::cell* c);

constexpr SycModule FppfRow() {
    SycModule m;
    m.init = FppfInit;
    m.exec = FppfExec;
    m.close = FppfClose;
    m.intr = FppfIntr;
    m.name = "fppf   1.0    05/27/99 (pre-processing - french)";
    return m;
}

} // namespace fra

// The Polish pre-processing task pppp: the module-table hooks, the build
// (the frame's Polish settings with the Polish normalisation scanner), one
// step of its go loop for the tests, and the two SYC_POL_HLP item routines
// that the transcriber and the prosody task use to write and read items.
#pragma once

#include <cstdint>

#include "libtarch.h"
#include "ppx/PpxContext.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace pol {

extern const PpxBuild kPpppBuild;

int PpppInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int PpppExec(SykTask* task);
int PpppClose(SykTask* task);
int PpppIntr(SykTask* task, int kind, void* arg);

// Sends one cell as an SYC_POL_HLP item (or a pause), bytes unchanged.
void pppp_send_hlp(SykTask* task, PpxContext* ctx, tarch::cell* c);

// Writes a cell's Pol_HLP_* fields as one SYC_POL_HLP item; returns the
// result of SycPut, or -1 when the strings do not fit the item's area.
int pol_hlp_put(SykTask* task, tarch::cell* c);
// Reads the current SYC_POL_HLP input item into the cell; returns the
// number of fields set, or -1 when the payload cannot be read.
int pol_hlp_get(SykTask* task, SycItem& item, tarch::cell* c);

constexpr SycModule PpppRow() {
    SycModule m;
    m.init = PpppInit;
    m.exec = PpppExec;
    m.close = PpppClose;
    m.intr = PpppIntr;
    m.name = "pppp   1.0    11/27/99 (pre-processing - POLISH)";
    return m;
}

} // namespace pol

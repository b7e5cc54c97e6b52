// The Italian pre-processing task ippi: the module-table hooks, the build
// (the frame's Italian settings with the Italian main scanner), one step of
// its go loop for the tests, and the two SYC_ITA_HLP item routines that the
// later Italian tasks use to write and read their items.
#pragma once

#include <cstdint>

#include "libtarch.h"
#include "ppx/PpxContext.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace ita {

extern const PpxBuild kIppiBuild;

int IppiInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int IppiExec(SykTask* task);
int IppiClose(SykTask* task);
int IppiIntr(SykTask* task, int kind, void* arg);

// Sends one cell as an SYC_ITA_HLP item (or a pause, or pending text).
void ippi_send_hlp(SykTask* task, PpxContext* ctx, tarch::cell* c);

// Writes a cell's Ita_HLP_* fields as one SYC_ITA_HLP item; returns the
// result of SycPut, or -1 when the strings do not fit the item's area.
int ita_hlp_put(SykTask* task, tarch::cell* c);
// Reads the current SYC_ITA_HLP input item into the cell; returns the
// number of fields set, or -1 when the payload cannot be read.
int ita_hlp_read(SykTask* task, SycItem& item, tarch::cell* c);

} // namespace ita

namespace ita {

constexpr SycModule IppiRow() {
    SycModule m;
    m.init = IppiInit;
    m.exec = IppiExec;
    m.close = IppiClose;
    m.intr = IppiIntr;
    m.name = "ippi   1.0    10/22/99 (pre-processing - ITALIAN)";
    return m;
}

} // namespace ita

// The Russian pre-processing task rppr: the module-table hooks, the build
// (the frame's Russian settings with the Russian main scanner), one step of
// its go loop for the tests, its SYC_RUS_HLP sender and the filer of
// in-text settings tags that the scanner calls.
#pragma once

#include <cstdint>

#include "libtarch.h"
#include "ppx/PpxContext.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace rus {

extern const PpxBuild kRpprBuild;

int RpprInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int RpprExec(SykTask* task);
int RpprClose(SykTask* task);
int RpprIntr(SykTask* task, int kind, void* arg);

// Sends one cell as an SYC_RUS_HLP item (CP866), acts on its pause, or
// gathers its in-text settings text into one SYC_TXT item.
void rppr_send_hlp(SykTask* task, PpxContext* ctx, tarch::cell* c);
// Files the tokens of a settings text as text cells with the category;
// the first `first` tokens get runs of their own. Returns `words`, or 1
// when the cells are full.
int put_hlp_text(const char* category, PpxContext* ctx, char* token, char* text, int words,
                 int first);

constexpr SycModule RpprRow() {
    SycModule m;
    m.init = RpprInit;
    m.exec = RpprExec;
    m.close = RpprClose;
    m.intr = RpprIntr;
    m.name = "rppr   1.0    11/27/99 (pre-processing - RUSSIAN)";
    return m;
}

} // namespace rus

// The French analysis task file2sp: its module-table row (row 10) and
// hooks. Between the pre-processing task fppf (SYC_FRA_HLP words) and the
// prosody task prosodial (SYC_PRO word groups); active only while the
// current voice is French.
#pragma once

#include <cstdint>

#include "syk/SykTask.h"

namespace f2s {

int F2sLoad(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int F2sOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int F2sExec(SykTask* task);
int F2sClose(SykTask* task);
int F2sInterrupt(SykTask* task, int kind, void* arg);

constexpr SycModule File2spRow() {
    SycModule m;
    m.ginit = F2sLoad;
    m.init = F2sOpen;
    m.exec = F2sExec;
    m.close = F2sClose;
    m.intr = F2sInterrupt;
    m.name = "file2sp\t  3.0\t10/01/96 (analyse linguistico-prosodique)";
    return m;
}

} // namespace f2s

// The Polish prosody task pprp: the module-table hooks, one item of its go
// loop and the sentence processing, for the tests and the module table.
#pragma once

#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace pol {

int PprpInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int PprpExec(SykTask* task);
int PprpClose(SykTask* task);
int PprpIntr(SykTask* task, int kind, void* arg);

// One item of the go loop (what PprpExec does with each item it reads).
void pprp_handle_item(SykTask* task, SycItem& item);

constexpr SycModule PprpRow() {
    SycModule m;
    m.init = PprpInit;
    m.exec = PprpExec;
    m.close = PprpClose;
    m.intr = PprpIntr;
    m.name = "pprp   2.0     10/10/00 (prosoder - polish)";
    return m;
}

} // namespace pol

// The Polish transcriber task pphp: the module-table hooks, the lexicon
// files' reader and loader, one item of its go loop and the transcription
// of a stocked sentence, for the tests and the module table.
#pragma once

#include "italian/PhoStock.h"
#include "stad/SycStatic.h"
#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace pol {

int PphpGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* arg);
void PphpGlobalClose(int arg);
int PphpInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* arg);
int PphpExec(SykTask* task);
int PphpIntr(SykTask* task, int kind, void* arg);

// The reader SycLoadStad calls for each lexicon: the whole file into the
// zone `zone`, a zero byte after it.
int php_read_file(int zone, SycStad entry, void* user);

// One item of the go loop (what PphpExec does with each item it reads).
void pphp_handle_item(SykTask* task, SycItem& item);

constexpr SycModule PphpRow() {
    SycModule m;
    m.ginit = PphpGlobalInit;
    m.init = PphpInit;
    m.exec = PphpExec;
    m.close = pho_close;
    m.gclose = PphpGlobalClose;
    m.intr = PphpIntr;
    m.name = "pphp\t2.0     21/04/98 (transcriber - POLISH)";
    return m;
}

} // namespace pol

// The Brazilian pre-processing task bppb: the pre-processing frame's build
// for Brazilian voices (language 10), whose go loop, item reader, scan,
// flush and HLP sender differ from the frame's; it sends one SYC_BRZ_HLP
// record (BrzHlp.h) per word to the grammar task. Row 24 of the module
// table takes BppbRow(). Runs on the synthesis thread.
//
// Sentence states (as the frame's): collecting -> words pending -> scan +
// flush at a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN, a voice
// change or a full sentence; after a flush that passed a user exception on,
// a "." word is scanned before the mark, SYC_FLUSH or SYC_NIP leaves.
#pragma once

#include "ppx/PpxContext.h"
#include "syk/SykTask.h"

namespace brz {

extern const PpxBuild kBppbBuild; // kPpxBrazilian with the Brazilian main scanner

int BppbInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int BppbExec(SykTask* task);
int BppbClose(SykTask* task);
int BppbIntr(SykTask* task, int kind, void* arg);

// Packs one scanner cell and sends it (SYC_BRZ_HLP, SYC_SIL or SYC_TXT).
void bppb_send_hlp(SykTask* task, PpxContext* ctx, tarch::cell* c);

// Runs the Brazilian main scanner over a scan buffer (PpxBuild::mainScan).
int BrzMainScan(PpxContext* ctx, std::istream& in);

inline int BppbGlobalInit(const uint8_t*, int, char**, void*) {
    return 1;
}

constexpr SycModule BppbRow() {
    SycModule m;
    m.ginit = BppbGlobalInit;
    m.init = BppbInit;
    m.exec = BppbExec;
    m.close = BppbClose;
    m.intr = BppbIntr;
    m.name = "bppb   1.0     03/02/99 (pre-processing - brazilian)";
    return m;
}

} // namespace brz

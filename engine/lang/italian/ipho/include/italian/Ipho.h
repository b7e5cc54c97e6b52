// The Italian transcriber task ipho (row 30): collects the words of a
// stretch, gives each its stressed transcription (Ita_HLP_xsc) through the
// grapheme-to-phoneme and stress scanners, and sends the stretch on in the
// order it came. Its close hook and stock reset are the shared ones of
// PhoStock.h (also the Polish transcriber's).
#pragma once

#include <cstdint>

#include "italian/PhoStock.h"

namespace ita {

int pho_open(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int pho_exec(SykTask* task);
int pho_intr(SykTask* task, int kind, void* arg);

// The transcription pass over the stocked stretch (run by pho_exec when a
// stretch is forced out with words pending).
void transcribe_stock(SykTask* task, PhoStock* stock);

inline int PhoReturnTrue(const uint8_t*, int, char**, void*) {
    return 1;
}
inline void PhoNoOp(int) {}

constexpr SycModule IphoRow() {
    SycModule m;
    m.ginit = PhoReturnTrue;
    m.init = pho_open;
    m.exec = pho_exec;
    m.close = pho_close;
    m.gclose = PhoNoOp;
    m.intr = pho_intr;
    m.name = "ipho\t2.0     21/04/98 (transcriber - italiano)";
    return m;
}

} // namespace ita

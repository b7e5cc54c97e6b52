// The English pre-processing task etkz: the pre-processing frame's build
// for English voices (language 4), with its own go loop, item reader (the
// accent folding of option d), flush and reset, which send one SYC_LNGST
// item per word, punctuation mark or exception word, with SYC_SIL pauses,
// to the tagger. Row 28 of the module table takes EtkzRow(). Runs on the
// synthesis thread.
//
// Sentence states (as the frame's): collecting -> words pending -> scan +
// flush at a mark of 48 or more, SYC_FLUSH, SYC_NIP, SYC_FIN, a voice
// change, more than 98 held items or three times the cell count above 749.
// Items that arrive while no word is pending are sent at once.
#pragma once

#include "ppx/PpxContext.h"
#include "syk/SykTask.h"

namespace eng {

extern const PpxBuild kEtkzBuild; // kPpxEnglish with the English main scanner

int EtkzInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int EtkzExec(SykTask* task);
int EtkzClose(SykTask* task);
int EtkzIntr(SykTask* task, int kind, void* arg);

// Replaces accented letters in place: code page 11 (ISO 8859-1) by the
// Latin-1 table, any other by the DOS 437/850 table.
void fold_accents(char* text, int length, int codePage);
// Clears the sentence and the scanner state; a voice >= 0 becomes current.
void etkz_reset(SykTask* task, PpxContext* ctx, int voice);

inline int EtkzGlobalInit(const uint8_t*, int, char**, void*) {
    return 1;
}

constexpr SycModule EtkzRow() {
    SycModule m;
    m.ginit = EtkzGlobalInit;
    m.init = EtkzInit;
    m.exec = EtkzExec;
    m.close = EtkzClose;
    m.intr = EtkzIntr;
    m.name = "etkz   1.0     02/02/99 pre-processing - english us)";
    return m;
}

} // namespace eng

// The document pre-processing task `predoc`: takes the client's text in
// SYC_TXT pieces, cleans it (control bytes, code page, diacritics,
// over-long words and sentences), turns in-text control sequences and
// bookmarks into items, marks paragraphs and chapters and releases the text
// sentence by sentence to the word splitter. Row 1 of the module table.
//
// Task states (per segment):
//   collecting --block holds complete sentences--> sends them, keeps the rest
//   collecting --"\proso" opened--> holding (nothing sent until it closes)
//   any --SYC_FLUSH / SYC_NIP / SYC_FIN--> buffer released whole, empty
#pragma once

#include "syk/SykTask.h"

int PredocGlobalInit(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int PredocInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int PredocExec(SykTask* task);
int PredocClose(SykTask* task);
int PredocInterrupt(SykTask* task, int kind, void* arg);
void PredocGlobalClose(int row);

// Diacritics stripping of one character (0 drops it).
unsigned char PredocStripChar(unsigned char c);

constexpr SycModule PredocRow() {
    SycModule m;
    m.ginit = PredocGlobalInit;
    m.init = PredocInit;
    m.exec = PredocExec;
    m.close = PredocClose;
    m.gclose = PredocGlobalClose;
    m.intr = PredocInterrupt;
    m.name = "predoc";
    return m;
}

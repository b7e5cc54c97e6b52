// The French prosody task prosodial (row 11 of the module table): collects
// the SYC_PRO prosodic words of one sentence, then syllabifies, times and
// pitches them and sends SYC_PHO and SYC_SIL items; other items of the
// sentence keep their place after the word they followed. A voice that is
// not French with this prosody (kind 2, phone format 0) passes unchanged.
//
// Task states:
//   inactive --SYC_LANG/SYC_C_PRO/SYC_C_PHO/SYC_VOX/SYC_INT_RESET passing
//              the check--> active (SYC_LANG 1, SYC_C_PHO 0 sent)   PrsCheckActive
//   active, no sentence --SYC_PRO--> sentence open                   PrsTakeItem
//   sentence open --pause word / 49th word / 49th held / flushing
//                   item--> run, output pending                      PrsRunSentence
//   output pending --10 items a step--> empty, reset                 PrsFlushOutput
//   any --SYC_INT_CLEAR / SYC_INT_RESET--> reset (sentence dropped)  PrsIntr
// No item is read while output is pending; an item that finishes a
// sentence whose output cannot all go at once waits in the re-read slot.
#pragma once

#include <cstdint>

#include "prosodial/PrsCanvas.h"
#include "syk/SykTask.h"

namespace fra_prs {

int PrsLoad(const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int PrsOpen(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void* reserved);
int PrsGo(SykTask* task);
int PrsClose(SykTask* task);
int PrsIntr(SykTask* task, int request, void* voice);

// The options PrsLoad found for voice v (tests).
const PrsVoiceOptions& PrsVoiceOptionsOf(int v);

constexpr SycModule ProsodialRow() {
    SycModule m;
    m.ginit = PrsLoad;
    m.init = PrsOpen;
    m.exec = PrsGo;
    m.close = PrsClose;
    m.intr = PrsIntr;
    m.name = "prosodial\t  3.0\t10/01/96 (realisation de la prosodie)";
    return m;
}

} // namespace fra_prs

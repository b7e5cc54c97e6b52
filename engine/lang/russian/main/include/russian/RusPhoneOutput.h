// The Russian module's output to the waveform synthesis: one SYC_PHO item
// per phone of the word being output and, after a word that ends a
// prosodic phrase, the pause phone "# " and a SYC_SIL item (the phones
// stage); a pending silence and the running pitch at each sentence start
// (the startOutput stage). Band, Time, the pause factor and the base pitch
// of the settings tags act here.
#pragma once

#include "russian/RusCan.h"

namespace rus {

void StartSentenceOutput(RusCan* can); // SendPendingMute, running pitch
void SendPendingMute(RusCan* can);
void EmitPhones(RusCan* can);
int ScalePitch(int p);
double PitchFactor(int p);

} // namespace rus

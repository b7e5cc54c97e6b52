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
// One phone's item: its start pitch and parts (duration, pitch change).
// `f` is the running value of the word's loop; can->lastPitch moves on.
struct PhoneItem {
    char code[2];
    int start = 0;
    int parts = 0;
    int duration[3] = {};
    int change[3] = {};
};
PhoneItem MakePhoneItem(RusCan* can, PhoneGroup& group, int phone, int& f);
double PitchFactor(int p);

} // namespace rus

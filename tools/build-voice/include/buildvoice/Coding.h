// The voices' smaller codings, used by the back end (VoiceWriter) when a
// build asks for them: 8-bit sample codes (the engine's coding 1 table and
// G.711 A-law, coding 2) and a whole set resampled to a lower voice rate.
#pragma once

#include <cstdint>

#include "buildvoice/DiphoneSet.h"

namespace buildvoice {

// Signal codings of a voice, by the descriptor's numbers.
enum class SampleCoding { MuLaw = 1, ALaw = 2, Linear = 3 };

// The 8-bit code of a 16-bit sample: the nearest level of the coding.
uint8_t EncodeMuLaw(int16_t sample);
uint8_t EncodeALaw(int16_t sample);

// The set at `rate` (a band-limited resampling of every unit; marks moved
// to the nearest new sample and kept strictly increasing, the boundary
// with its mark). False with a reason when a unit cannot keep 3 marks, or
// when `rate` is not 4000 to 48000 Hz or the set's own rate not 4000 to
// 192000 Hz.
bool ResampleSet(DiphoneSet* set, int rate, std::string* error);

} // namespace buildvoice

// The values of the real Brazilian voices' prosody: each phone's base
// duration by its class, and the duration and pitch parameters of the
// rule model (a plain declination from a start level to a lower end level
// per phrase, the stressed syllable raised). How each value was chosen is
// said beside it in BrazilianProsodyValues.cpp.
#pragma once

#include <array>

#include "brazilian/BrzPhoneCodes.h"

namespace bdata {

// Base duration of a phone in ms.
int PhoneDurationMs(const brz::BrzPhoneCode& c);

// The 64 duration parameters and the 119 pitch parameters, in file order.
std::array<double, 64> DurationParameters();
std::array<double, 119> PitchParameters(bool female);

} // namespace bdata

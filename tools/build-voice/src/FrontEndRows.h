// The front ends' entry points, one per source kind; FrontEnds.cpp lists
// them for the build-voice main.
#pragma once

#include <span>

namespace buildvoice {

int RunFestival(std::span<char* const> args);
int RunEspeak(std::span<char* const> args);
int RunClunits(std::span<char* const> args);

} // namespace buildvoice

// The table of build-voice front ends: a source kind's word, its entry point
// and the source it reads.
#include "FrontEndRows.h"
#include "buildvoice/Options.h"

namespace buildvoice {

namespace {

constexpr FrontEnd kFrontEnds[] = {
    {"festival", RunFestival, "GROUPFILE: a festival LPC diphone group file"},
    {"espeak", RunEspeak, "VOICE: carrier words spoken by libespeak-ng (e.g. pt-br, pt-br+f3)"},
    {"clunits", RunClunits, "FOLDER: a festival cluster-unit voice (lab/, wav/, mcep/)"},
};

} // namespace

std::span<const FrontEnd> FrontEnds() { return kFrontEnds; }

} // namespace buildvoice

// Options every build-voice front end takes, and the front-end table the
// build-voice main dispatches on:
//     build-voice FRONTEND SOURCE --map FILE --out DIR --name NAME
//                 [--lang FIELD] [--dict-lang WORD] [--sex M|F]
//                 [--pitch MIN,MED,MAX] [--voice-pitch MIN,MED,MAX]
//                 [--prosody WORD] [--notice FILE] [--source TEXT] [--stem STEM]
//                 [--coding linear|mulaw|alaw] [--segmentation fixed|packed]
//                 [--rate HZ] [--also-rate HZ:DIR ...]
// SOURCE is the front end's input (a group file, a language name, ...).
// --also-rate writes the same voice once more at HZ into DIR, resampled
// from the front end's units (the analysis runs once for every rate).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "buildvoice/PhoneMap.h"
#include "buildvoice/VoiceWriter.h"

namespace buildvoice {

struct ExtraRate {
    int rate = 0;
    std::string outDir;
};

struct CommonOptions {
    std::string input;   // the front end's SOURCE
    std::string mapFile; // the phone map
    std::vector<std::string> moreMaps; // rows read after it (--map given again)
    std::string outDir;  // the voice folder
    VoiceSpec spec;
    std::vector<ExtraRate> alsoRates; // further copies of the voice at other rates
    std::vector<std::string> rest; // arguments the common parser did not take
};

// Parses args (after the front-end word); false with a message on error.
// Unknown "--x VALUE" pairs go to rest for the front end.
bool ParseCommonOptions(std::span<char* const> args, CommonOptions* out, std::string* error);

// Writes the voice, then its copies at the further rates; prints each
// one's summary on stderr. The exit status of a front end.
int FinishVoice(const CommonOptions& o, const PhoneMap& map, const DiphoneSet& set);

struct FrontEnd {
    const char* name;
    int (*run)(std::span<char* const> args); // args after the front-end word
    const char* help;
};

// The front ends, defined in FrontEnds.cpp.
std::span<const FrontEnd> FrontEnds();

} // namespace buildvoice

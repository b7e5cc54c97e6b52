// The one back end of build-voice: writes a DiphoneSet as an engine voice
// (descriptor, phoneme file, concatenation rules, access table, segmentation
// and signal, the voice's line of the voice file and the source's notice).
// The signal is linear 16-bit or one of the 8-bit codings, the segmentation
// fixed 2,112-byte records or packed ones (a few dozen bytes a unit, found
// through 8-byte access cells), the rate the source's or a lower one.
// Output depends only on its inputs: the same bytes every run, whatever
// order the front end delivered the units in.
#pragma once

#include <filesystem>
#include <string>

#include "buildvoice/Coding.h"
#include "buildvoice/DiphoneSet.h"
#include "buildvoice/PhoneMap.h"

namespace buildvoice {

struct VoiceSpec {
    std::string name;         // voice name, at most 15 characters
    std::string stem;         // file stem; empty: the name in lower case
    std::string language;     // voice-file language field, e.g. "en.USA.iso8859-1"
    std::string dictLanguage; // descriptor language word, e.g. "en"
    char sex = 'M';           // 'M' or 'F'
    int minPitch = 70, medPitch = 110, maxPitch = 200; // the recorded speaker's range
    int voiceMin = 0, voiceMed = 0, voiceMax = 0;      // voice-file targets; 0: the same
    // The range the language's prosody gives, written to the descriptor, so
    // the regulator maps the prosody's pitch onto the speaker's; 0: the
    // speaker's range (the prosody already speaks in it).
    int prosodyMin = 0, prosodyMed = 0, prosodyMax = 0;
    // Decibels the set is made louder than kTargetRms: what the language's
    // chain gives below the level of the units it joins.
    double levelDb = 0;
    // The set's loudest sample at kPeakFraction instead (`--gain peak`): the
    // US English sets, whose recogniser figures are held to festival's at the
    // level their makers recorded.
    bool peakGain = false;
    std::string prosody = "-";                         // voice-file prosody model word
    std::string notice;       // the source's copyright notice, kept whole
    std::string source;       // what the data were converted from
    SampleCoding coding = SampleCoding::Linear;
    bool packed = false;      // packed segmentation records
    int rate = 0;             // voice rate; 0: the source's
};

// What WriteVoice did: units written and access-table cells left without a
// unit (the matcher's wildcard at run time).
struct WriteReport {
    int units = 0;
    int emptyCells = 0;
    int sharedCells = 0;  // cells served through a share or a fallback
    double gain = 1.0;    // the one factor applied to every sample
};

// Loudness of the normalised set (RMS of its samples), as a fraction of
// full scale; no more than the loudest kClipShare of its samples beyond
// kPeakFraction of full scale.
constexpr double kTargetRms = 0.08;
constexpr double kPeakFraction = 0.9;
constexpr double kClipShare = 0.0005;

bool WriteVoice(const std::filesystem::path& dir, const VoiceSpec& spec, const PhoneMap& map,
                const DiphoneSet& set, WriteReport* report, std::string* error);

} // namespace buildvoice

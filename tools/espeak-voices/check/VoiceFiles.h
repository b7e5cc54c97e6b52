// A voice that build-voice wrote, read back for the voice tests: its
// phonemes in phoneme-file order, the unit number of every access-table
// cell and whether the cell holds a unit of its own, and the sanity of
// every unit's marks and signal. Used by the tests of the espeak-ng voices
// (tools/espeak-voices/tests); reads the files the writer made in either
// form (fixed records, or packed ones with 8-bit codes) through the
// engine's record and sample readers (tools/build-voice/tests/
// VoiceFileReader.h), offsets checked against the file sizes.
#pragma once

#include <filesystem>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "buildvoice/PhoneMap.h"

namespace voicecheck {

// One unit of the voice: its marks (samples from its first sample) with
// their voicing, and its samples decoded; inside false when its record
// names signal or marks outside the files.
struct UnitSignal {
    bool inside = false;
    std::vector<int32_t> marks;
    std::vector<int16_t> voiced;
    std::vector<int> samples;
};

struct VoiceFiles {
    std::vector<std::string> phonemes;   // of the phoneme file, in order
    std::map<std::string, size_t> index; // code -> row
    std::vector<int> number;             // per cell (left * n + right): its unit, -1 none
    std::vector<bool> own;               // per cell: the unit was cut for this cell
    std::vector<UnitSignal> units;       // by unit number - 1 (the writer's order)
    std::string error;                   // empty when the files were read whole

    size_t cell(const std::string& l, const std::string& r) const {
        return index.at(l) * phonemes.size() + index.at(r);
    }
};

// With the voice's phone map, the cells of codes that share another's
// units are known to hold none of their own (a code may come before the
// one whose units it uses).
VoiceFiles LoadVoiceFiles(const std::filesystem::path& dir, const std::string& stem,
                          const buildvoice::PhoneMap* map = nullptr);

// Whether the cell of (l, r) holds the unit cut for that pair, or for the
// codes whose units l and r share in the voice's phone map; not a
// fallback's unit nor the wildcard. Codes not in the voice: false.
bool HasCutUnit(const VoiceFiles& v, const buildvoice::PhoneMap& map, const std::string& l,
                const std::string& r);

// What is wrong with the units: marks not increasing or outside the unit's
// signal, voiced periods outside 50 to 400 Hz, a unit of sound that is
// silent, or the pause's own unit (unit 1, the first cell) that is not.
std::vector<std::string> UnitProblems(const VoiceFiles& v, int rate = 16000);

} // namespace voicecheck

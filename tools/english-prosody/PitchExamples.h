// The teacher's utterances as examples of the F0 target tree: festival's
// syllables as the prosody's syllable records (times, nucleus, pauses,
// ToBI accent and tone in the engine's codes) with the five targets the
// teacher's F0 line passes through at the syllable's start, nucleus start,
// nucleus middle, nucleus end and end.
#pragma once

#include <array>
#include <vector>

#include "TeacherDump.h"
#include "epro/PitchContour.h"

namespace enprosody {

// ToBI names in the engine's codes: accents H* 1 (!H* too), L* 2, L+H* 3,
// L*+H 4, H+L* 5, H+!H* 6; tones H- 1, L- 2, H-L% 3, L-L% 4, H-H% 5,
// L-H% 6; 0 for NONE or a name not in the list.
int accent_code(const std::string& tobi);
int tone_code(const std::string& tobi);

struct PitchExamples {
    std::vector<eng::SyllableRecord> records;
    std::vector<std::array<double, 5>> targets; // Hz, one row a record
};

PitchExamples pitch_examples(const Utterance& u);

// The F0 of the teacher's target line at t seconds: straight between
// targets, level before the first and after the last.
double teacher_f0(const std::vector<TeacherTarget>& targets, double t);

} // namespace enprosody

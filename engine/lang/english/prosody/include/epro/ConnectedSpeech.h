// The connected-speech pass (reductions, British r-dropping and linking,
// American flaps, inserted schwas and pauses, syllabic consonants) and
// the allophone pass (word-boundary, cluster and dark-l marks by which the
// output finds a unit code), British or American by the voice's country
// code. Prosody kind 7 ("mrpa" voices) skips the American rules and the
// syllabic consonants, and the allophone pass then only saves "phoneme".
// Also the duration stage, which reads the phoneme kinds the same way.
// Used by the prosody task.
#pragma once

#include "epro/DurationModel.h"
#include "epro/Sentence.h"

namespace eng {

constexpr int COUNTRY_AMERICAN = 850;
constexpr int COUNTRY_BRITISH = 826;
constexpr int PROSODY_KIND_MRPA = 7;

void connected_speech(Sentence& s, int country, int prosodyKind);
void allophones(Sentence& s, int country, int prosodyKind);
void segment_durations(Sentence& s, const DurationModel& model);

} // namespace eng

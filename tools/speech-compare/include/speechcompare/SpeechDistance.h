// Whether each of a voice's renderings of a set of sentences is nearer to
// the reference's rendering of the same sentence than to any other: the
// DTW distances (over voicecheck's MFCC frames) behind that, for the
// real-voice tests (Italian against espeak-ng and festival, Russian
// against festival).
#pragma once

#include <cstddef>
#include <vector>

#include "SpeechCompare.h"

namespace speechcompare {

using voicecheck::Frames;

// For each of ours[p]: its distance to reference[p] and to the nearest
// reference[q], q != p. Both lists the same length, at least two.
struct Nearness {
    double same = 0;
    double nearestOther = 0;
    size_t nearestIndex = 0;
};
std::vector<Nearness> CompareSentences(const std::vector<Frames>& ours,
                                       const std::vector<Frames>& reference);

} // namespace speechcompare

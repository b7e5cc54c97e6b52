// How near two utterances sound: MFCC frames of a 16 kHz signal and the
// mean frame distance along the best DTW path between two frame runs.
// Called by the real-voice tests (Brazilian, Italian, Russian), which check
// that the engine's rendering of a sentence is nearer to a reference
// synthesiser's rendering of the same sentence than to any other sentence.
#pragma once

#include <cstddef>
#include <vector>

namespace speechcompare {

inline constexpr int kRate = 16000;

// One frame: 12 cepstra (c1-c12).
using Frames = std::vector<std::vector<double>>;

// 12 cepstra every 10 ms over 25 ms, 26 mel bands, the utterance's mean
// removed; frames quieter than 40 dB under the loudest (the silences around
// the speech) left out. `x` is at kRate, any scale.
Frames Mfcc(const std::vector<float>& x);

// Mean frame distance (Euclidean) along the best path from the first frames
// to the last; 1e300 when either side is empty.
double Dtw(const Frames& a, const Frames& b);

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

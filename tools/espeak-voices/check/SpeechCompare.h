// How close two renderings of speech are: 12 MFCCs every 10 ms and the
// mean frame distance along the best DTW path; and espeak-ng's own
// rendering of a text, the reference a voice made from it is compared
// with. Used by the voice tests of tools/espeak-voices.
#pragma once

#include <string>
#include <vector>

namespace voicecheck {

using Frames = std::vector<std::vector<double>>;

// 12 cepstra (c1-c12) every 10 ms over 25 ms at 16 kHz, 26 mel bands, the
// utterance's mean removed; frames quieter than 40 dB under the loudest
// (the silences around the speech) left out.
Frames Mfcc(const std::vector<float>& x);

// Mean frame distance along the best path.
double Dtw(const Frames& a, const Frames& b);

// The text (UTF-8) as the espeak-ng voice `source` speaks it, at 16 kHz.
std::vector<float> EspeakRendering(const std::string& utf8, const std::string& source);

// Windows-1252 text of the Latin-1 range as UTF-8.
std::string Utf8(const std::string& latin1);

} // namespace voicecheck

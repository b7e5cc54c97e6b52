// Signal analysis a front end needs when its source gives no pitch marks:
// a resampler to the voice's rate and a pitch-mark finder (one mark a
// period on the main peak in voiced stretches, a mark every 5 ms in
// unvoiced ones and in silence).
#pragma once

#include <cstdint>
#include <vector>

namespace buildvoice {

// Windowed-sinc resampling from `fromRate` to `toRate`, low-passed below
// the lower Nyquist frequency.
std::vector<float> Resample(const std::vector<float>& x, int fromRate, int toRate);

struct PitchMarks {
    std::vector<int32_t> marks; // strictly increasing sample indexes
    std::vector<uint8_t> voiced;
};

// Voicing by normalised autocorrelation over 30 ms frames, with periods
// between lowHz and highHz (50 and 400 Hz by default); marks over the whole
// signal. A source of known, steady pitch gives a narrow range, so a half
// period (a woman's front vowel) or a stop's aspiration is not taken for
// voicing.
PitchMarks FindPitchMarks(const std::vector<float>& x, int rate, int lowHz = 50, int highHz = 400);

} // namespace buildvoice

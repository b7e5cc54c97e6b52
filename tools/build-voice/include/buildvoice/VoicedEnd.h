// Where a voiced phone really stops being voiced inside a unit: the
// source's index may end a phrase-final vowel well after its last glottal
// period, over a fading, aperiodic tail whose pitch marks are festival's
// even fill. Pitch put there by the synthesis is not heard, so a rise or
// fall that the prosody ends on the vowel's end would be lost.
#pragma once

#include <cstdint>
#include <vector>

namespace buildvoice {

// The first mark after the last periodic one among marks [first, end):
// a mark is periodic when the signal over the next 25 ms repeats at a lag
// within 15 % of the mark's own spacing (normalised correlation 0.6 or
// more) and is at least a tenth as loud as the loudest such mark. Returns
// `end` when the whole run is periodic, `first` when none of it is.
int VoicedEnd(const std::vector<float>& samples, const std::vector<int32_t>& marks, int first, int end, int rate);

} // namespace buildvoice

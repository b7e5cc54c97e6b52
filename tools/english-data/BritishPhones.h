// The British pronunciation of a word from libespeak-ng's en-gb
// transcription ("w_'O:_t_3", its mnemonic phonemes joined by "_") in the
// lexicon's MRPA form, cut into syllables with the main (') and secondary
// (,) stress marks as "*" and "~": "w * oo . t @". Non-rhotic as espeak-ng's
// British voice is; the lot vowel is "o", the bath vowel "aa". Empty when
// a phoneme has no MRPA reading here. Called by english-data; pure.
#pragma once

#include <string>

#include "exsc/PhoneTries.h"

namespace endata {

std::string british_pron(const eng::PhoneTries& tries, const std::string& espeak);

} // namespace endata

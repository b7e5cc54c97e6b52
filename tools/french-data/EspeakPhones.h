// espeak-ng's French phonemes (voice "fr", mnemonic names separated by
// '_', as espeak_TextToPhonemes writes them) as the French analysis
// task's internal phoneme codes, the alphabet of its lexicon
// transcriptions. Stress and length marks carry nothing; the glide of
// nuit (espeak's y before a vowel) is {hu}; the no-liaison mark "|" at the
// start of a word is the disjunction mark "'". A transcription with a
// phoneme the analysis has no code for, or switching language ("(en)"),
// has none. Used by french-data and its fuzz target.
#pragma once

#include <string>
#include <string_view>

namespace frenchdata {

// False (with the offending phoneme in *why) when there is no internal form.
bool EspeakToInternal(std::string_view phonemes, std::string* internal, std::string* why);

} // namespace frenchdata

// German pronunciations from libespeak-ng (voice "de"): a word's phonemes
// as espeak-ng's mnemonic names, turned into the lexicon form by
// MapEspeakPhones. One instance a process (the library keeps one state).
// Called by german-data.
#pragma once

#include <string>

#include "espeakphonemes/Transcriber.h"

namespace germanwords {

class EspeakPronouncer {
  public:
    bool ok() const { return espeak_.ok(); }
    // The phoneme names of a UTF-8 text, separated by blanks.
    std::string Phonemes(const std::string& utf8) const;
    // The lexicon form of a word; false when a phoneme has no code.
    bool Pronounce(const std::string& utf8, std::string& form) const;

  private:
    espeakphonemes::Transcriber espeak_{"de", ' ', ' '};
};

} // namespace germanwords

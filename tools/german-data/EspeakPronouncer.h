// German pronunciations from libespeak-ng (voice "de"): a word's phonemes
// as espeak-ng's mnemonic names, turned into the lexicon form by
// MapEspeakPhones. One instance a process (the library keeps one state).
// Called by german-data.
#pragma once

#include <string>

namespace germanwords {

class EspeakPronouncer {
  public:
    EspeakPronouncer();
    ~EspeakPronouncer();
    EspeakPronouncer(const EspeakPronouncer&) = delete;
    EspeakPronouncer& operator=(const EspeakPronouncer&) = delete;

    bool ok() const { return ok_; }
    // The phoneme names of a UTF-8 text, separated by blanks.
    std::string Phonemes(const std::string& utf8) const;
    // The lexicon form of a word; false when a phoneme has no code.
    bool Pronounce(const std::string& utf8, std::string& form) const;

  private:
    bool ok_ = false;
};

} // namespace germanwords

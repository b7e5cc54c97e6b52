// French words as espeak-ng's voice "fr" transcribes them (the library,
// mnemonic phoneme names separated by '_'). One instance a process: the
// library keeps one state. Used by french-data.
#pragma once

#include <string>

namespace frenchdata {

class EspeakTranscriber {
  public:
    EspeakTranscriber(); // check ok() before use
    ~EspeakTranscriber();
    EspeakTranscriber(const EspeakTranscriber&) = delete;
    EspeakTranscriber& operator=(const EspeakTranscriber&) = delete;
    bool ok() const { return ok_; }
    // The phonemes of one UTF-8 word (empty when espeak-ng gives none).
    std::string Phonemes(const std::string& utf8);

  private:
    bool ok_ = false;
};

} // namespace frenchdata

// A text's phonemes as libespeak-ng's voice gives them (its mnemonic
// names), for the data tools that take pronunciations from espeak-ng
// (french-data, german-data, russian-data). libespeak-ng keeps one state
// a process: one Transcriber at a time.
#pragma once

#include <string>

namespace espeakphonemes {

class Transcriber {
  public:
    // `voice` is an espeak-ng voice name; phonemes come separated by
    // `separator`, clauses joined by `joiner`. Check ok() before use.
    Transcriber(const char* voice, char separator, char joiner);
    ~Transcriber();
    Transcriber(const Transcriber&) = delete;
    Transcriber& operator=(const Transcriber&) = delete;

    bool ok() const { return ok_; }
    // Switches to another voice of the same library state (a second
    // Transcriber after the first would start libespeak-ng again, which
    // it does not allow); false when the voice could not be set.
    bool SetVoice(const char* voice);
    // The phonemes of a UTF-8 text, clause after clause (empty when
    // espeak-ng gives none or the voice could not be set).
    std::string Phonemes(const std::string& utf8) const;

  private:
    bool initialised_ = false;
    bool ok_ = false;
    char separator_, joiner_;
};

} // namespace espeakphonemes

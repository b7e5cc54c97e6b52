// A German sentence as libespeak-ng (voice "de") says it: its words, each
// with espeak-ng's phonemes in the sentence (mnemonic names, the stress
// mark in front as the transcription gives it), every phoneme's start and
// length from the synthesiser's phoneme events, and the audio. The teacher
// of the German prosody's trees (german-prosody). One instance a process:
// libespeak-ng keeps one state.
#pragma once

#include <string>
#include <vector>

namespace germanwords {

struct RenderedPhone {
    std::string name; // with its stress mark ("'a", ",o:")
    double start = 0, length = 0; // milliseconds
};

struct RenderedWord {
    std::vector<RenderedPhone> phones;
};

struct Rendering {
    std::vector<RenderedWord> words;
    std::vector<float> pcm;
    int rate = 0;
};

class EspeakRendering {
  public:
    EspeakRendering();
    ~EspeakRendering();
    EspeakRendering(const EspeakRendering&) = delete;
    EspeakRendering& operator=(const EspeakRendering&) = delete;

    bool ok() const { return ok_; }
    // The rendering of a UTF-8 sentence of `words` words; false when
    // espeak-ng says it otherwise (another word count, phonemes the
    // transcription and the synthesis do not agree on).
    bool Render(const std::string& utf8, size_t words, Rendering& out) const;

  private:
    bool ok_ = false;
    int rate_ = 0;
};

} // namespace germanwords

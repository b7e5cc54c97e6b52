// A sentence record of file2sp filled by hand, for the stages that work on
// words: the words' texts (and optionally transcriptions, categories and
// flags) go in, the stage runs, the transcriptions come out in the
// readable phoneme notation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "f2s_data.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s_test {

struct WordIn {
    WordIn(std::string t, std::string ph = "", int cat = 0, int fl = 0)
        : text(std::move(t)), phonemes(std::move(ph)), category(cat), flags(fl) {}
    std::string text;
    std::string phonemes; // "" none; readable notation
    int category = 0;
    int flags = 0;
};

class Sentence {
  public:
    explicit Sentence(const std::vector<WordIn>& words) : c_(std::make_unique<f2s::F2sContext>()) {
        for (size_t i = 0; i < words.size() && i < f2s::kMaxWords; ++i) {
            f2s::F2sWord& w = c_->words[i];
            f2s::pset(w.text.p(), 36, words[i].text);
            w.category = static_cast<uint16_t>(words[i].category);
            w.flags = static_cast<uint16_t>(words[i].flags);
            if (!words[i].phonemes.empty()) {
                std::string bytes;
                EXPECT_TRUE(f2s::ParsePhonemes(words[i].phonemes, &bytes)) << words[i].phonemes;
                f2s::PField<256> t;
                f2s::pset(t.p(), 256, bytes);
                f2s::SetWordData(w, t.p());
            }
        }
        c_->word_count = static_cast<int>(words.size());
        c_->breath_last = 0;
        c_->breath_groups[0].first = 0;
        c_->breath_groups[0].last = static_cast<uint8_t>(words.empty() ? 0 : words.size() - 1);
    }
    ~Sentence() {
        for (f2s::F2sWord& w : c_->words)
            std::free(w.data);
    }
    f2s::F2sContext* operator->() { return c_.get(); }
    f2s::F2sContext* get() { return c_.get(); }
    // Transcribes every word as the analysis driver does.
    void TranscribeAll() {
        c_->prev_class = 0;
        for (c_->cur_word = 0; c_->cur_word < c_->word_count; ++c_->cur_word) {
            c_->trans_start = 1;
            if (c_->words[c_->cur_word].text.len() > 0) f2s::ConvertToSpeech(c_->cur_word, c_.get());
        }
    }
    std::string Phonemes(int i) const {
        const uint8_t* d = c_->words[i].data;
        return d ? f2s::ShowPhonemes(d) : "<none>";
    }
    std::string PhoneticSentence() const { return f2s::ShowPhonemes(c_->phon_sentence.p()); }

  private:
    std::unique_ptr<f2s::F2sContext> c_;
};

} // namespace f2s_test

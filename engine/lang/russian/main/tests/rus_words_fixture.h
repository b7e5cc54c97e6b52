// A sentence of words for the stage tests, over data made by the writer:
// each word given with its text, its punctuation and its readings (stress,
// class, code, sub-code, ё), the texts read back in UTF-8. The stages
// installed by a test are removed after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rus_codepages.h"
#include "rus_can_fixture.h"
#include "rus_data_fixture.h"
#include "russian/RusCan.h"
#include "russian/RusLetters.h"
#include "russian/RusStages.h"

namespace rus_test {

struct Reading {
    int stress, cls, code, sub = 0, yo = 0;
};

struct Word {
    const char* text;
    const char* punct;
    std::vector<Reading> readings;
};

class RusWordsFixture : public RusDataFixture, protected CanWithArrays {
  protected:
    void SetUp() override {
        RusDataFixture::SetUp();
        rus::Stages() = rus::RusStages{};
    }
    void TearDown() override {
        rus::FreeAbz(&can_);
        rus::Stages() = rus::RusStages{};
        RusDataFixture::TearDown();
    }
    // Readings point at no dictionary entry unless `block` is given.
    void Sentence(const std::vector<Word>& words, int block = 255) {
        can_.wordCount = static_cast<int>(words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            const int w = static_cast<int>(i + 1);
            std::snprintf(can_.words[w], rus::kWordTextSize, "%s", rus_test::Dos(words[i].text).c_str());
            std::snprintf(can_.analyses[w].punct, sizeof can_.analyses[w].punct, "%s",
                          words[i].punct);
            rus::WordAnalysis& a = can_.analyses[w];
            a.count = static_cast<uint8_t>(words[i].readings.size());
            for (size_t e = 0; e < words[i].readings.size(); ++e) {
                const Reading& r = words[i].readings[e];
                a.entries[e + 1] = rus::Analysis{};
                a.entries[e + 1].stress = static_cast<uint8_t>(r.stress);
                a.entries[e + 1].cls = static_cast<uint8_t>(r.cls);
                a.entries[e + 1].code = static_cast<uint8_t>(r.code);
                a.entries[e + 1].subCode = static_cast<uint8_t>(r.sub);
                a.entries[e + 1].yo = static_cast<uint8_t>(r.yo);
                a.entries[e + 1].block = static_cast<uint8_t>(block);
                a.entries[e + 1].entry = 0;
            }
        }
    }
    std::vector<std::string> Words() const {
        std::vector<std::string> w;
        for (int i = 1; i <= can_.wordCount; ++i)
            w.push_back(rus_test::FromDos(can_.words[i]));
        return w;
    }
};

} // namespace rus_test

// A RusCan with its word arrays for the driver tests, the sentence text
// given in UTF-8 (held as CP866) and the word texts read back in UTF-8.
// Stage hooks installed by a test are removed after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rus_codepages.h"
#include "russian/RusCan.h"
#include "russian/RusLetters.h"
#include "russian/RusStages.h"

namespace rus_test {

// A RusCan with its word arrays; its letter records go with it.
struct CanWithArrays {
    CanWithArrays() {
        words_.assign(rus::kWordSlots * rus::kWordTextSize, 0);
        analyses_.resize(rus::kWordSlots);
        can_.words = reinterpret_cast<char(*)[rus::kWordTextSize]>(words_.data());
        can_.analyses = analyses_.data();
    }
    ~CanWithArrays() { rus::FreeAbz(&can_); }
    CanWithArrays(const CanWithArrays&) = delete;
    CanWithArrays& operator=(const CanWithArrays&) = delete;
    std::vector<char> words_;
    std::vector<rus::WordAnalysis> analyses_;
    rus::RusCan can_;
};

} // namespace rus_test

class RusCanFixture : public ::testing::Test, protected rus_test::CanWithArrays {
  protected:
    void SetUp() override { rus::Stages() = rus::RusStages{}; }
    void TearDown() override { rus::Stages() = rus::RusStages{}; }
    void Sentence(const std::string& utf8) {
        const std::string dos = rus_test::Dos(utf8);
        std::snprintf(can_.sentence, sizeof can_.sentence, "%s", dos.c_str());
        can_.length = static_cast<int32_t>(dos.size());
    }
    std::string Word(int i) const { return rus_test::FromDos(can_.words[i]); }
    std::vector<std::string> Words() const {
        std::vector<std::string> w;
        for (int i = 1; i <= can_.wordCount; ++i)
            w.push_back(Word(i));
        return w;
    }
};

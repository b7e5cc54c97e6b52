// Helpers of the sorb tests: a task record on the heap with a sentence run
// through the pipeline stages, and readable forms of its code strings
// (words of a code string, phone names of a phone string).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbState.h"

namespace sorb_test {

enum class Stage { Coding, Classes, Phrasing, Transcription };

// The sentence (code page 437 text) through the pipeline up to `stage`.
inline std::unique_ptr<sorb::SorbTask> RunText(const std::string& text, Stage stage) {
    auto s = std::make_unique<sorb::SorbTask>();
    text.copy(s->workText, sizeof s->workText - 1);
    sorb::RepairEndMark(s->workText, sorb::kWorkTextSize);
    sorb::CodeSentence(*s);
    sorb::CountVowels(s->codes, s->vowelCounts);
    if (stage >= Stage::Classes) sorb::WordClassPass(*s);
    if (stage >= Stage::Phrasing) sorb::PhrasingPass(*s);
    if (stage >= Stage::Transcription) sorb::TranscriptionPass(*s);
    return s;
}

// The words of a code string after the sentence-start pseudo-word, blank
// separated ("..." for an ellipsis, the quote and dash words as
// themselves, other codes left out).
inline std::string Words(const int32_t* codes) {
    std::string out, word;
    for (int i = 3; codes[i] != sorb::kEnd; ++i) {
        const int32_t c = codes[i];
        if (c == sorb::kWordStart) {
            word.clear();
        } else if (c == sorb::kWordEnd) {
            out += (out.empty() ? "" : " ") + word;
        } else if (c > 0 && c < 256) {
            word += static_cast<char>(c);
        } else if (c == sorb::kEllipsis) {
            word += "...";
        } else if (c == sorb::kQuoteOpen || c == sorb::kQuoteClose) {
            word += '"';
        } else if (c == sorb::kDashOpen || c == sorb::kDashClose) {
            word += '-';
        }
    }
    return out;
}

// The phone names of a phone string, trailing blanks cut ("A:", "K").
inline std::string Phones(const int32_t* phones) {
    std::string out;
    for (int i = 0; phones[i] != sorb::kEnd; ++i) {
        const char* n = sorb::PhoneName(phones[i]);
        if (n == nullptr) continue;
        std::string name(n, 2);
        if (name[1] == ' ') name.resize(1);
        if (phones[i] == sorb::kSemivowelI) name = "j";
        if (phones[i] == sorb::kSemivowelU) name = "w";
        out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

inline std::vector<int32_t> List(const int32_t* list) {
    std::vector<int32_t> out;
    for (int i = 0; list[i] != sorb::kEnd; ++i)
        out.push_back(list[i]);
    return out;
}

} // namespace sorb_test

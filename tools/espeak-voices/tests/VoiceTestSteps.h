// Steps the espeak-ng voices' tests (Spanish, Polish, French, German,
// English) share: the voice cases, scratch paths, the word list as texts,
// what the language's chain says over them, and each spoken sentence's
// nearness to espeak-ng's renderings. Each step
// reports through gtest; call it with ASSERT_NO_FATAL_FAILURE where later
// steps need what it gives.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"

namespace voicetest {

namespace fs = std::filesystem;

// A voice under test: its folder, its files' stem, and the espeak-ng voice
// it was made from.
struct VoiceCase {
    const char* name;
    const char* stem;
    const char* source;
};

// A scratch path of this test process: <tmp>/<prefix>_<pid>_<what>.
inline fs::path Scratch(const std::string& prefix, const std::string& what) {
    return fs::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()) + "_" + what);
}

// Root mean square of samples (0 for none).
inline double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The words of a list (one a line, "#" lines are comments), as texts of
// twenty one-word sentences each.
inline std::vector<std::string> WordTexts(const fs::path& list) {
    std::ifstream f(list, std::ios::binary);
    std::vector<std::string> texts;
    int n = 0;
    for (std::string w; std::getline(f, w);) {
        if (w.empty() || w[0] == '#') continue;
        if (n++ % 20 == 0) texts.emplace_back();
        texts.back() += w + ". ";
    }
    return texts;
}

// The codes and adjacent pairs the chain said over the texts.
struct ChainReach {
    std::set<std::string> codes;
    std::set<std::pair<std::string, std::string>> pairs;
};

// Fails when the chain said fewer than `least` codes for a text, or a code
// that is neither a phoneme of the voice nor (given a map) of the map.
inline void Reach(const std::vector<std::vector<std::string>>& phrases,
                  const std::vector<std::string>& texts, const voicecheck::VoiceFiles& v,
                  const buildvoice::PhoneMap* map, ChainReach* reach, size_t least = 1) {
    ASSERT_EQ(phrases.size(), texts.size());
    for (size_t t = 0; t < phrases.size(); ++t) {
        ASSERT_GE(phrases[t].size(), least) << "the chain failed on: " << texts[t];
        for (size_t k = 0; k < phrases[t].size(); ++k) {
            const std::string& c = phrases[t][k];
            ASSERT_TRUE(v.index.count(c) && (map == nullptr || map->find(c) >= 0))
                << "no phoneme " << c;
            reach->codes.insert(c);
            if (k + 1 < phrases[t].size()) reach->pairs.insert({c, phrases[t][k + 1]});
        }
    }
    std::printf("%zu codes, %zu pairs\n", reach->codes.size(), reach->pairs.size());
}

// Each sentence as spoken is nearer (DTW over MFCCs) to its own reference
// rendering than `bound` times its distance to the nearest other one.
inline void ExpectEachNearestItsReference(const std::vector<voicecheck::Spoken>& spoken,
                                          const std::vector<std::vector<float>>& references,
                                          const std::vector<std::string>& sentences,
                                          double bound = 0.85) {
    ASSERT_EQ(spoken.size(), sentences.size());
    ASSERT_EQ(references.size(), sentences.size());
    std::vector<voicecheck::Frames> reference, ours;
    for (size_t p = 0; p < sentences.size(); ++p) {
        ASSERT_TRUE(spoken[p].error.empty()) << sentences[p] << ": " << spoken[p].error;
        reference.push_back(voicecheck::Mfcc(references[p]));
        ours.push_back(voicecheck::Mfcc(spoken[p].samples));
        ASSERT_GT(ours.back().size(), 50u) << "sentence " << p << " barely spoken";
    }
    for (size_t p = 0; p < sentences.size(); ++p) {
        const double same = voicecheck::Dtw(ours[p], reference[p]);
        double other = 1e300;
        for (size_t q = 0; q < sentences.size(); ++q)
            if (q != p) other = std::min(other, voicecheck::Dtw(ours[p], reference[q]));
        std::printf("sentence %zu: same %.2f, nearest other %.2f (%.2f)\n", p, same, other,
                    same / other);
        EXPECT_LT(same, bound * other) << "sentence " << p << ": " << sentences[p];
    }
}

} // namespace voicetest

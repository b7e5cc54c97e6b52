// The Brazilian voices the build made from espeak-ng, read back from their
// files: every code the transcriber emits over the common-word list and the
// cheque phrases is a phoneme of each voice and of its phoneme description;
// every pair that occurs there (the pause at the edges included) has a unit
// of its own, neither the wildcard nor a neighbour's through a fallback;
// each unit's marks increase inside its signal, its voiced periods lie
// between 50 and 400 Hz, and only the pause's own unit is silent. Also the
// lexicon the voices carry: sorted for the bisection, 27 bytes a record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BrazilianLexicon.h"
#include "VoiceFiles.h"
#include "brazilian/BrzPhoneCodes.h"
#include "brazilian/BrzTranscriber.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The phrases of the word list, each a sequence of codes between pauses.
std::vector<std::vector<std::string>> ListPhrases() {
    std::ifstream f(WORD_LIST, std::ios::binary);
    std::vector<std::vector<std::string>> phrases;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<brz::BrzWordEntry> words;
        std::istringstream in(line);
        std::string w;
        while (in >> w) {
            words.emplace_back();
            words.back().text = w;
        }
        EXPECT_EQ(brz::TranscribeWords(words), 0);
        std::vector<std::string> codes = {"##"};
        for (const auto& e : words)
            for (const std::string& p : e.phonemes)
                codes.push_back(p[0] == '\'' ? p.substr(1) : p);
        codes.push_back("##");
        phrases.push_back(codes);
    }
    return phrases;
}

// The voice's files and the codes of its phoneme description.
struct Voice {
    voicecheck::VoiceFiles files;
    std::set<std::string> described;
};

Voice Load(const std::string& name, const std::string& stem) {
    const fs::path dir = fs::path(VOICES_DIR) / name;
    Voice v{voicecheck::LoadVoiceFiles(dir, stem), {}};
    std::istringstream dsc(ReadAll(dir / "fonemas"));
    for (std::string line; std::getline(dsc, line);) {
        std::istringstream in(line);
        std::string code;
        if (line.rfind("//", 0) != 0 && in >> code) v.described.insert(code);
    }
    return v;
}

class BrazilianVoiceFiles : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BrazilianVoiceFiles, CoverTheTranscriberWithRealUnits) {
    const Voice v = Load(GetParam().first, GetParam().second);
    ASSERT_TRUE(v.files.error.empty()) << v.files.error;
    ASSERT_EQ(v.files.phonemes.size(), brz::BrzPhoneCodes().size());
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& phrase : ListPhrases())
        for (size_t k = 0; k < phrase.size(); ++k) {
            ASSERT_TRUE(v.files.index.count(phrase[k])) << "no phoneme " << phrase[k];
            EXPECT_TRUE(v.described.count(phrase[k])) << "not described: " << phrase[k];
            if (k + 1 < phrase.size()) pairs.insert({phrase[k], phrase[k + 1]});
        }
    EXPECT_GT(pairs.size(), 300u);
    for (const auto& [l, r] : pairs) {
        const size_t c = v.files.cell(l, r);
        EXPECT_TRUE(v.files.own[c]) << l << "-" << r << " has no unit of its own (cell "
                                    << v.files.number[c] << ")";
    }
    // Every unit: marks, periods, signal; only the pause's unit silent.
    const auto problems = voicecheck::UnitProblems(v.files);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Voices, BrazilianVoiceFiles,
                         ::testing::Values(std::pair{"Tiago", "tiago"},
                                           std::pair{"Luiza", "luiza"}));

TEST(BrazilianLexicon, SortedFixedRecordsWithFunctionWords) {
    const std::string file = bdata::LexiconFile();
    ASSERT_EQ(file.size() % 27, 0u);
    std::string previous;
    std::map<std::string, uint32_t> sets;
    for (size_t r = 0; r < file.size(); r += 27) {
        std::istringstream in(file.substr(r, 26));
        std::string word;
        uint32_t set = 0;
        in >> word >> set;
        EXPECT_EQ(file[r + 26], '\n');
        EXPECT_LT(previous, word); // bytes compared unsigned, each word once
        previous = word;
        sets[word] = set;
    }
    EXPECT_EQ(sets["de"], 256u);
    EXPECT_EQ(sets["o"], 8u | 128u);
    EXPECT_EQ(sets["que"], 0x410u); // pronoun and conjunction
    EXPECT_EQ(sets["a`"], 256u | 8u);
    EXPECT_EQ(sets["emissa~o"], 1u);
}

} // namespace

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
#include "brazilian/BrzPhoneCodes.h"
#include "brazilian/BrzTranscriber.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSegRecord = 2112;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

uint32_t U32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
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

struct Voice {
    std::vector<std::string> phonemes; // of the phoneme file, in order
    std::set<std::string> described;   // codes of the phoneme description
    std::string axm, seg, ana;
};

Voice Load(const std::string& name, const std::string& stem) {
    const fs::path dir = fs::path(VOICES_DIR) / name;
    Voice v;
    std::istringstream pho(ReadAll(dir / (stem + ".dsc.pho")));
    std::string line;
    bool on = false;
    while (std::getline(pho, line)) {
        if (!on) {
            on = line == "PHONEMES";
            continue;
        }
        std::istringstream in(line);
        std::string code;
        if (in >> code) v.phonemes.push_back(code);
    }
    std::istringstream dsc(ReadAll(dir / "fonemas"));
    while (std::getline(dsc, line)) {
        std::istringstream in(line);
        std::string code;
        if (line.rfind("//", 0) != 0 && in >> code) v.described.insert(code);
    }
    v.axm = ReadAll(dir / (stem + ".axm"));
    v.seg = ReadAll(dir / (stem + "1.seg"));
    v.ana = ReadAll(dir / (stem + "1.ana"));
    return v;
}

class BrazilianVoiceFiles : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BrazilianVoiceFiles, CoverTheTranscriberWithRealUnits) {
    const Voice v = Load(GetParam().first, GetParam().second);
    const size_t b = v.phonemes.size();
    ASSERT_EQ(b, brz::BrzPhoneCodes().size());
    ASSERT_EQ(v.axm.size(), 4 * b * b);
    ASSERT_EQ(v.seg.size() % kSegRecord, 0u);
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < b; ++i)
        index[v.phonemes[i]] = i;

    // Cells that hold a unit of their own: the writer numbers units in
    // cell order, so an own unit is the next number not yet seen.
    std::vector<int> own(b * b, 0);
    std::vector<int> number(b * b, 0);
    std::map<int, std::string> pairOf; // unit number -> its pair
    int next = 1;
    for (size_t c = 0; c < b * b; ++c) {
        number[c] = static_cast<int16_t>(static_cast<uint8_t>(v.axm[4 * c + 2]) |
                                         static_cast<uint8_t>(v.axm[4 * c + 3]) << 8);
        if (number[c] == next) {
            own[c] = 1;
            pairOf[next] = v.phonemes[c / b] + "-" + v.phonemes[c % b];
            ++next;
        }
    }
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& phrase : ListPhrases())
        for (size_t k = 0; k < phrase.size(); ++k) {
            ASSERT_TRUE(index.count(phrase[k])) << "no phoneme " << phrase[k];
            EXPECT_TRUE(v.described.count(phrase[k])) << "not described: " << phrase[k];
            if (k + 1 < phrase.size()) pairs.insert({phrase[k], phrase[k + 1]});
        }
    EXPECT_GT(pairs.size(), 300u);
    for (const auto& [l, r] : pairs) {
        const size_t c = index[l] * b + index[r];
        EXPECT_TRUE(own[c]) << l << "-" << r << " has no unit of its own (cell " << number[c]
                            << ")";
    }

    // Every unit: marks, periods, signal.
    const size_t units = v.seg.size() / kSegRecord;
    for (size_t u = 0; u < units; ++u) {
        const size_t r = u * kSegRecord;
        const uint32_t from = U32(v.seg, r + 16), to = U32(v.seg, r + 20);
        const uint32_t last = U32(v.seg, r + 44);
        ASSERT_LT(from, to) << u;
        ASSERT_LE(to, v.ana.size()) << u;
        const uint32_t samples = (to - from) / 2;
        int32_t before = -1;
        for (uint32_t m = 0; m <= last; ++m) {
            const auto at = static_cast<int32_t>(U32(v.seg, r + 64 + 8 * m));
            ASSERT_GT(at, before) << "unit " << u << " mark " << m;
            ASSERT_LT(static_cast<uint32_t>(at), samples) << "unit " << u << " mark " << m;
            if (m > 0 && v.seg[r + 68 + 8 * m] && v.seg[r + 68 + 8 * (m - 1)]) {
                EXPECT_GE(at - before, 16000 / 400) << "unit " << u << " mark " << m;
                EXPECT_LE(at - before, 16000 / 50) << "unit " << u << " mark " << m;
            }
            before = at;
        }
        int peak = 0;
        for (uint32_t i = from; i + 1 < to; i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                      static_cast<uint8_t>(v.ana[i]) |
                                      static_cast<uint8_t>(v.ana[i + 1]) << 8))));
        const bool pause = u == 0; // (##, ##), the first cell
        if (pause)
            EXPECT_LT(peak, 100) << "the pause's unit";
        else
            EXPECT_GT(peak, 300) << "unit " << pairOf[static_cast<int>(u) + 1] << " is silent";
    }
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

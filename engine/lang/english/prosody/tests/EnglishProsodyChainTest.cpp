// The whole English chain, etkz etag enlp exsc epro, in a channel run by
// the sonaro-run driver on plain item files, with a lexicon, rules and two
// duration models made by their writers and named by a resource file: a
// short sentence leaves as phone and pause items in order, British and
// American, every phone item of its documented length.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "DurationFixture.h"
#include "LexiconFixture.h"
#include "RulesFixture.h"
#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::TestData;

class EnglishProsodyChain : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("eng_prosody_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        englex::LexiconImage image;
        WriteLexicon("the /DT dh @\ndog /NN d * o g\nbarks /NNS/VBZ b * aa k s\nwater /NN w * oo . t @\n",
                     dir_.string(), &image);
        std::ofstream((dir_ / "trans_rules").string()) << RulesText(kSmallRules);
        std::ofstream((dir_ / "british.mdl").string()) << DurationsText(kSmallDurations);
        std::ofstream((dir_ / "american.mdl").string()) << DurationsText(kSmallDurations);
        const std::string lex = (dir_ / "lexicon_range.all").string();
        std::ofstream((dir_ / "rsrc.dsc").string())
            << "Syc.English.Tagger.Lexicon_cmp : " << lex << "\n"
            << "Syc.English.Transcriber.Lexicon_cmp : " << lex << "\n"
            << "Syc.English.Transcriber.Rules : " << (dir_ / "trans_rules").string() << "\n"
            << "Syc.English.Prosody.Duration.British : " << (dir_ / "british.mdl").string() << "\n"
            << "Syc.English.Prosody.Duration.American : " << (dir_ / "american.mdl").string() << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // "PHO code ms" per phone item, "SIL ms" per pause, "|" per sentence mark.
    std::vector<std::string> Run(const std::string& items) {
        lines_ = sonaro_test::RunSonaroRun(SONARO_RUN_EXE, TestData("canaux_eng_prosody.dsc"),
                                           TestData("voix.dsc"), "eng", items, {"/r", (dir_ / "rsrc.dsc").string()});
        std::vector<std::string> out;
        static const std::regex part(R"((\d+) \[)");
        for (const std::string& l : lines_) {
            if (l.rfind("SYC_PHO ", 0) == 0) {
                const size_t bracket = l.find('[');
                const std::string code = bracket >= 3 ? l.substr(bracket - 3, 2) : "";
                int total = 0;
                const std::string rest = l.substr(l.find(']') + 1);
                for (std::sregex_iterator it(rest.begin(), rest.end(), part), end; it != end; ++it)
                    total += std::stoi((*it)[1]);
                out.push_back("PHO " + code + " " + std::to_string(total));
            } else if (l.rfind("SYC_SIL", 0) == 0) {
                std::istringstream in(l);
                std::string name;
                long ms = 0;
                in >> name >> ms;
                out.push_back("SIL " + std::to_string(ms));
            } else if (l.rfind("SYC_LNGST", 0) == 0) {
                out.push_back("LNGST");
            }
        }
        return out;
    }
    std::string Lines() const {
        std::string all;
        for (const std::string& l : lines_)
            all += l + "\n";
        return all;
    }

    std::filesystem::path dir_;
    std::vector<std::string> lines_;
};

TEST_F(EnglishProsodyChain, BritishSentenceBecomesPhonesAndPauses) {
    const auto got = Run("SYC_TXT          {The dog barks.}\nSYC_FLUSH        3\n");
    ASSERT_GE(got.size(), 4u) << Lines();
    // The 50 ms start pause: a pause item of 30, then "# " for 20 ms.
    EXPECT_EQ(got[0], "SIL 30") << Lines();
    EXPECT_EQ(got[1], "PHO #  20") << Lines();
    EXPECT_EQ(got[2].substr(0, 7), "PHO dh ") << Lines();
    EXPECT_EQ(std::count(got.begin(), got.end(), "LNGST"), 0) << Lines();
    // The sentence ends on "# " of 20 ms and the rest of its 500 ms pause.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], "PHO #  20") << Lines();
    EXPECT_EQ(got.back().substr(0, 4), "SIL ") << Lines();
    EXPECT_GE(std::stoi(got.back().substr(4)), 480) << Lines();
}

TEST_F(EnglishProsodyChain, AmericanVoiceFlapsAndMarksWordEdges) {
    const auto got = Run("SYC_VOX          Mary\nSYC_TXT          {The water.}\nSYC_FLUSH        3\n");
    // w oo . t @: the t between vowels is flapped; "the" keeps its schwa,
    // the word-initial consonants take the "|" allophones.
    std::vector<std::string> codes;
    for (const std::string& g : got)
        if (g.rfind("PHO ", 0) == 0) codes.push_back(g.substr(4, 2));
    EXPECT_EQ(codes, (std::vector<std::string>{"# ", "Dh", "a ", "|w", "aw", "d^", "a ", "# "})) << Lines();
    // The flap is voiced: it carries the vowels' pitch, not a voiceless gap.
    int flaps = 0;
    for (const std::string& l : lines_) {
        const size_t at = l.find("d^ [");
        if (l.rfind("SYC_PHO ", 0) != 0 || at == std::string::npos) continue;
        ++flaps;
        EXPECT_GT(std::stoi(l.substr(at + 4)), 0) << l;
    }
    EXPECT_EQ(flaps, 1) << Lines();
}

} // namespace

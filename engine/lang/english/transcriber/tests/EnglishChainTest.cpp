// The English chain etkz etag enlp exsc in a channel run by the sonaro-run
// driver on plain item files, with a lexicon made by the lexicon writer and
// a rules file made by the rules writer, both named by a resource file: a
// short text leaves as tagged, bracketed and transcribed items in order,
// with the sentence marks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "RulesFixture.h"
#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::ItemAttr;
using sonaro_test::TestData;

class EnglishChain : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("eng_chain_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        englex::LexiconImage image;
        WriteLexicon("the /DT dh @\ndog /NN d * o g\nbarks /NNS/VBZ b * aa k s\nat /IN a t\n"
                     "a /DT/LS @\ncat /NN k * a t\n",
                     dir_.string(), &image);
        std::ofstream((dir_ / "trans_rules").string()) << RulesText(kSmallRules);
        const std::string lex = (dir_ / "lexicon_range.all").string();
        std::ofstream((dir_ / "rsrc.dsc").string())
            << "Syc.English.Tagger.Lexicon_cmp : " << lex << "\n"
            << "Syc.English.Transcriber.Lexicon_cmp : " << lex << "\n"
            << "Syc.English.Transcriber.Rules : " << (dir_ / "trans_rules").string() << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Per SYC_LNGST item its bracket, or word/tag[transcription]; "|" per mark.
    std::string Run(const std::string& items) {
        const auto lines = sonaro_test::RunSonaroRun(
            SONARO_RUN_EXE, TestData("canaux_eng_chain.dsc"), TestData("voix.dsc"), "eng", items,
            {"/r", (dir_ / "rsrc.dsc").string()});
        return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
            if (l.rfind("SYC_LNGST", 0) != 0) return false;
            *w = ItemAttr(l, "bracket");
            if (!w->empty()) return true;
            *w = ItemAttr(l, "word");
            if (w->empty()) *w = ItemAttr(l, "punct");
            *w += "/" + ItemAttr(l, "tag") + "[" + ItemAttr(l, "xsc") + "]";
            return true;
        });
    }

    std::filesystem::path dir_;
};

TEST_F(EnglishChain, TextLeavesTaggedBracketedAndTranscribed) {
    EXPECT_EQ(Run("SYC_TXT          {The dog barks at a cat. The tee.}\nSYC_FLUSH        3\n"),
              "( ( (NP The/DT[dh @] dog/NN[d * o g] ) ( barks/VBZ[b * aa k s] (PP at/IN[a t] "
              "(NP a/DT[@] cat/NN[k * a t] ) ) ) ) ./.[] ) | "
              "( (NP The/DT[dh @] tee/NN[t ii *] ) ./.[] ) |");
}

} // namespace

// etag behind etkz in an English channel run by the sonaro-run driver on
// plain item files, with a lexicon made by the lexicon writer and named by
// a resource file: the words of a text leave as tagged SYC_LNGST items in
// order with the sentence marks, and after a switch to a voice of another
// language the words pass unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

using sonaro_test::ItemAttr;
using sonaro_test::TestData;

class EtagChannel : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("etag_channel_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        englex::LexiconImage image;
        WriteLexicon("the /DT dh @\ndog /NN d o g\nbarks /NNS/VBZ b aa k s\nat /IN a t\n"
                     "a /DT/LS @\ncat /NN k a t\n",
                     dir_.string(), &image);
        std::ofstream((dir_ / "rsrc.dsc").string())
            << "Syc.English.Tagger.Lexicon_cmp : " << (dir_ / "lexicon_range.all").string() << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // word/tag per SYC_LNGST item, "|" per mark, "w:" and the text of word
    // items that passed through.
    std::string Run(const std::string& items) {
        const auto lines = sonaro_test::RunSonaroRun(
            SONARO_RUN_EXE, TestData("canaux_etag.dsc"), TestData("voix.dsc"), "eng", items,
            {"/r", (dir_ / "rsrc.dsc").string()});
        return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
            if (l.rfind("SYC_LNGST", 0) == 0) {
                *w = ItemAttr(l, "word");
                if (w->empty()) *w = ItemAttr(l, "punct");
                *w += "/" + ItemAttr(l, "tag");
                return true;
            }
            if (l.rfind("SYC_PTM_WORD", 0) == 0 || l.rfind("SYC_TXT", 0) == 0) {
                const size_t a = l.find('{'), b = l.rfind('}');
                *w = "w:" + l.substr(a + 1, b - a - 1);
                return true;
            }
            return false;
        });
    }

    std::filesystem::path dir_;
};

TEST_F(EtagChannel, WordsLeaveTaggedInOrder) {
    EXPECT_EQ(Run("SYC_TXT          {The dog barks at Boston. A cat barks.}\nSYC_FLUSH        3\n"),
              "The/DT dog/NN barks/VBZ at/IN Boston/NNP ./. | A/DT cat/NN barks/VBZ ./. |");
}

TEST_F(EtagChannel, OtherVoicePassesUnchanged) {
    EXPECT_EQ(Run("SYC_TXT          {The dog.}\nSYC_FLUSH        3\nSYC_VOX          Ana\n"
                  "SYC_TXT          {Hello world}\nSYC_FLUSH        3\n"),
              "The/DT dog/NN ./. | w:Hello w:world");
}

} // namespace

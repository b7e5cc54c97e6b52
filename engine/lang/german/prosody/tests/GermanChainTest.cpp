// The German chain (predoc ini abrev except gppg dmor dpar dpro) run by the
// sonaro-run driver on plain item files, with morphology data made by the
// writer: German text comes out as phones with their durations, the
// sentence's pause, and the items that close the sentence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GermanMorphWriter.h"
#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

const char* const kData =
    "[FuncLex]\n%F das d.\"a.\"s.\"\n"
    "[MorphLex]\nN haus h.\"AU\"s.\"\nN t\x81r t.\"y.\"R.\"\n"
    "[WordGram]\n0 %F 1\n1 %de -1\n0 N 2\n2 N 2\n2 %k -1\n";

class GermanChain : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ger-chainXXXXXX";
        dir_ = ::mkdtemp(tmpl);
        std::string resources, error;
        ASSERT_TRUE(germandata::WriteMorphFiles(kData, dir_, resources, error)) << error;
        std::ofstream(dir_ + "/rsrc.dsc") << resources;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::vector<std::string> Run(const std::string& items) {
        return sonaro_test::RunSonaroRun(SONARO_RUN_EXE, sonaro_test::TestData("canaux_ger_chain.dsc"),
                                         sonaro_test::TestData("voix.dsc"), "ger", items,
                                         {"/r", dir_ + "/rsrc.dsc"});
    }
    std::string dir_;
};

TEST_F(GermanChain, TextBecomesPhonesAndAPause) {
    const std::vector<std::string> lines =
        Run("SYC_TXT          {Das Haust\xFCr.}\nSYC_FLUSH        3\n");
    std::vector<std::string> phones;
    for (const std::string& l : lines)
        if (l.rfind("SYC_PHO", 0) == 0 || l.rfind("SYC_SIL", 0) == 0 || l.rfind("SYC_FLUSH", 0) == 0)
            phones.push_back(l);
    // das: one syllable; haustür: h. AU s. | t. y. | R. (R. is syllabic),
    // the last syllable lengthened; then the final pause.
    const std::vector<std::string> expected = {
        "SYC_PHO          d. [120,0]  80 [135,0]",
        "SYC_PHO          a. [135,0]  80 [105,0]",
        "SYC_PHO          s. [  0,0]  80 [  0,0]",
        "SYC_PHO          h. [  0,0]  80 [  0,0]",
        "SYC_PHO          AU [135,0]  80 [105,0]",
        "SYC_PHO          s. [  0,0]  80 [  0,0]",
        "SYC_PHO          t. [  0,0]  80 [  0,0]",
        "SYC_PHO          y. [135,0]  80 [105,0]",
        "SYC_PHO          R. [105,0] 173 [105,0]",
        "SYC_PHO          :  [  0,0]  10 [  0,0]",
        "SYC_SIL          500 ms",
        "SYC_FLUSH        3",
    };
    EXPECT_EQ(phones, expected);
}

} // namespace

// The Polish chain pppp -> pphp -> pprp after the text front end, run by
// the sonaro-run driver on plain item files with a Polish voice and empty
// lexicons made by the writer: text comes out as phone items with the
// pause of the sentence end, control items between the phones of their
// words.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PolishLexiconWriter.h"
#include "sonaro_test/SonaroRun.h"

namespace {

class PolishChain : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/polchain_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::ofstream(dir_ + "/voix.dsc")
            << "// The Polish voice of the chain test\n"
               "Ola   pl.POL.iso8859-2  -  F  90 200 320  100 100  80  hibr  ola.rgl  ola16.dsc  l.16000\n";
        std::ofstream(dir_ + "/canaux.dsc")
            << "// The Polish chain between plain item files\nPROCES  pol\nIN  standard\nmdl  null\n"
               "i/o  plain  -\nSYN  standard\nmdl  predoc ini abrev except pppp pphp pprp\n"
               "OUT  pass\nmdl  null\ni/o  plain  -\n";
        std::string error;
        ASSERT_TRUE(polish_lexicon::WriteLexicon(polish_lexicon::Kind::Dict, "", dir_ + "/php_dict.dat", &error));
        ASSERT_TRUE(polish_lexicon::WriteLexicon(polish_lexicon::Kind::Dips, "", dir_ + "/php_dips.dat", &error));
    }
    void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
    // The codes of the SYC_PHO lines ("#200" for a pause with its
    // duration), "|" for sentence marks; other lines are left out.
    std::string Run(const std::string& items) {
        const auto lines = sonaro_test::RunSonaroRun(SONARO_RUN_EXE, dir_ + "/canaux.dsc", dir_ + "/voix.dsc",
                                                     "pol", items);
        return sonaro_test::JoinWords(lines, [](const std::string& l, std::string* w) {
            if (l.rfind("SYC_SGM", 0) == 0) return true;
            if (l.rfind("SYC_PHO", 0) != 0) return false;
            std::istringstream in(l.substr(7));
            std::string code, pitch;
            int duration = 0;
            in >> code >> pitch >> pitch >> duration;
            *w = code == "#" ? "#" + std::to_string(duration) : code;
            return true;
        });
    }
    std::string dir_;
};

TEST_F(PolishChain, ChlebBecomesItsPhonesAndAPause) {
    EXPECT_EQ(Run("SYC_TXT          {Chleb.}\nSYC_FLUSH        3\n"), "x l e p #200 |");
}

TEST_F(PolishChain, NumbersAndRLeaveAsPhones) {
    // dwa: d v a; the r of "rak" leaves as rr.
    EXPECT_EQ(Run("SYC_TXT          {2 raki.}\nSYC_FLUSH        3\n"), "d v a rr a k' i #200 |");
}

} // namespace

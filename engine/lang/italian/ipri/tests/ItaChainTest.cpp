// The Italian chain (predoc ini abrev except ippi ieti ipho ipri) run by
// the sonaro-run driver on plain item files, with a function-word lexicon
// made by the writer: words come out as phones with their durations and
// pitch, punctuation as pauses, the sentence mark after them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ItalianLexiconWriter.h"
#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace fs = std::filesystem;

namespace {

class ItaChain : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ita_chain_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::string lexicon, error;
        ASSERT_TRUE(
            tools::ItalianLexiconText("la = RD\nil = RD\ne = FC\nper = EP\n", &lexicon, &error));
        std::ofstream(dir_ / "fw.dat") << lexicon;
        std::ofstream(dir_ / "rsrc.dsc") << "Syc.Italiano.Etichetta.Lessico : fw.dat\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The output: "code start/duration/change" per phone, "SIL n", "|" for
    // a sentence mark, other items by their name.
    std::string Run(const std::string& items) {
        const auto lines = sonaro_test::RunSonaroRun(
            SONARO_RUN_EXE, sonaro_test::TestData("canaux_ita_chain.dsc"),
            sonaro_test::TestData("voix.dsc"), "ita", items, {"/r", (dir_ / "rsrc.dsc").string()});
        static const std::regex phone(
            R"(^SYC_PHO\s+(..) \[\s*(\d+),-?\d+\]\s+(\d+) \[\s*(-?\d+),)");
        std::string s;
        for (const std::string& l : lines) {
            std::smatch m;
            std::string w;
            if (std::regex_search(l, m, phone)) {
                const int start = std::stoi(m[2]), end = std::stoi(m[4]);
                w = m[1].str() + " " + m[2].str() + "/" + m[3].str() + "/" +
                    std::to_string(end - start);
            } else if (l.rfind("SYC_SIL", 0) == 0) {
                w = "SIL " + l.substr(l.find_first_not_of(" \t", 7));
            } else if (l.rfind("SYC_SGM", 0) == 0) {
                w = "|";
            } else {
                w = l.substr(0, l.find_first_of(" \t"));
            }
            s += (s.empty() ? "" : ", ") + w;
        }
        return s;
    }
    fs::path dir_;
};

TEST_F(ItaChain, WordAndFullStopBecomePhonesAPauseAndTheMark) {
    EXPECT_EQ(Run("SYC_TXT          {casa.}\nSYC_FLUSH        3\n"),
              "SYC_DIACR, k  0/80/0, a  175/170/-25, s  0/89/0, a  150/156/0, SIL 1000 ms, |, "
              "SYC_FLUSH, SYC_FIN");
}

TEST_F(ItaChain, SentenceOfSeveralWordsIsSpokenWordByWord) {
    const std::string out =
        Run("SYC_TXT          {La casa di Lia, perch\xE9 no?}\nSYC_FLUSH        3\n");
    // "la" (RD, not a function word) is stressed; "perch\xE9" on its last vowel.
    EXPECT_EQ(out.rfind("SYC_DIACR, l  175/50/0, a  175/127/40, k  0/80/0", 0), 0u) << out;
    EXPECT_NE(out.find("p  0/78/0, E  175/62/0, r  175/38/0, k  0/80/0, e  210/111/5"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("#  0/200/0"), std::string::npos) << out; // the comma
    EXPECT_NE(out.find("SIL 1000 ms, |"), std::string::npos) << out;
    EXPECT_EQ(out.find("SYC_ITA_HLP"), std::string::npos) << out;
}

} // namespace

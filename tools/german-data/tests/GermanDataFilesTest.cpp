// The German data the build made (german-data over wngerman and espeak-ng),
// loaded by the engine's readers and build operations: it fits the
// morphology's tables without a fault reported; function words and list
// words read as espeak-ng says them, with their classes; and every word of
// the voices' German word list gets a reading whose codes are all the
// prosody's.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "EspeakPhones.h"
#include "EspeakPronouncer.h"
#include "dmor/Dmor.h"
#include "dmor/WordAnalysis.h"
#include "dpro/PhonemeInventory.h"
#include "morph_fixture.h"
#include "ppx/PpxContext.h"
#include "sonaro_test/ReportCapture.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class GermanDataFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string d = ReadFile(std::string(GERMAN_DATA_DIR) + "/german-morphology.txt");
        ASSERT_FALSE(d.empty());
        sonaro_test::ReportCapture cap;
        fx_ = new MorphFixture(d);
        load_report_ = cap.text();
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    std::string Analyse(const std::string& word) {
        char out[dmor::kTextMax];
        dmor::AnalyseWord(fx_->block(), *work_, nullptr, word, "", out);
        return out;
    }
    static inline MorphFixture* fx_ = nullptr;
    static inline std::string load_report_;
    std::unique_ptr<dmor::WorkArea> work_ = std::make_unique<dmor::WorkArea>();
};

TEST_F(GermanDataFiles, FitTheTablesWithoutFaults) {
    EXPECT_EQ(load_report_.find("***"), std::string::npos) << load_report_.substr(0, 2000);
    EXPECT_GT(fx_->block().entryCount(), 13000);
    EXPECT_LE(fx_->block().nodeCount(), dmor::kNodeMax);
}

TEST_F(GermanDataFiles, WordsReadAsEspeakNgSaysThem) {
    const germanwords::EspeakPronouncer espeak;
    ASSERT_TRUE(espeak.ok());
    struct Case {
        const char* utf8;
        const char* key;
        const char* wordClass;
    };
    for (const Case& c : {Case{"der", "der", "%D"}, Case{"und", "und", "%K"}, Case{"für", "f\x81r", "%F"},
                          Case{"wird", "wird", "%V"}, Case{"wer", "wer", "%H"}, Case{"Haus", "haus", "%A"},
                          Case{"Zeit", "zeit", "%A"}, Case{"arbeiten", "arbeiten", "%A"}}) {
        std::string form;
        ASSERT_TRUE(espeak.Pronounce(c.utf8, form)) << c.utf8;
        EXPECT_EQ(Analyse(c.key), form + " " + c.wordClass) << c.utf8;
    }
}

TEST_F(GermanDataFiles, EveryWordOfAListGetsAReadingInTheProsodysCodes) {
    std::ifstream f(std::string(WORDS_FILE), std::ios::binary);
    std::set<std::string> inventory(dpro::GermanPhonemes().begin(), dpro::GermanPhonemes().end());
    int words = 0;
    for (std::string line; std::getline(f, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Windows-1252 to the morphology's key, as the German tasks do
        std::string key;
        for (unsigned char c : line) key += static_cast<char>(ger::GermanLower(kPpx1252To437[c]));
        const std::string a = Analyse(key);
        ASSERT_FALSE(a.empty()) << line;
        const std::string form = a.substr(0, a.find(' '));
        const auto codes = germanwords::CodesOf(form);
        EXPECT_FALSE(codes.empty()) << line;
        for (const std::string& c : codes)
            EXPECT_TRUE(inventory.count(c)) << line << ": " << c;
        if (a.ends_with(" %A")) // function words may stay unstressed, as espeak-ng says them
            EXPECT_NE(form.find('^'), std::string::npos) << line << " has no stress: " << a;
        ++words;
    }
    EXPECT_GT(words, 300);
}

TEST_F(GermanDataFiles, UnknownWordsAndCompoundsStillGetAReading) {
    for (const char* w : {"quaxelbr\x94sig", "zeitpreisbaum", "xylofantastik"}) {
        const std::string a = Analyse(w);
        EXPECT_FALSE(a.empty()) << w;
        EXPECT_NE(a.find(" %A"), std::string::npos) << w << ": " << a;
    }
}

TEST(GermanDataNotice, SaysWhatWasConvertedAndKeepsTheSourcesNotices) {
    const std::string n = ReadFile(std::string(GERMAN_DATA_DIR) + "/NOTICE");
    EXPECT_NE(n.find("converted at build time"), std::string::npos);
    for (const char* source : {"wngerman", "libespeak-ng1", "espeak-ng-data"}) {
        const std::string copyright = ReadFile(std::string("/usr/share/doc/") + source + "/copyright");
        ASSERT_FALSE(copyright.empty()) << source;
        EXPECT_NE(n.find(copyright), std::string::npos) << source << "'s notice is not kept whole";
    }
}

} // namespace

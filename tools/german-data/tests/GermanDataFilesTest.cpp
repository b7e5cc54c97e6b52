// The German data the build made (german-data over wngerman and espeak-ng),
// loaded by the engine's readers and build operations: it fits the
// morphology's tables without a fault reported; function words and list
// words read as espeak-ng says them, with their classes; and every word of
// the voices' German word list gets a reading whose codes are all the
// prosody's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "EspeakPhones.h"
#include "EspeakPronouncer.h"
#include "PreprocessingWords.h"
#include "dmor/Dmor.h"
#include "dmor/WordAnalysis.h"
#include "dpro/PhonemeInventory.h"
#include "morph_fixture.h"
#include "ppx/PpxContext.h"
#include "sonaro_test/ReportCapture.h"

namespace {

// libespeak-ng may be set up once a process: its second shutdown hangs.
const germanwords::EspeakPronouncer& Espeak() {
    static const germanwords::EspeakPronouncer espeak;
    return espeak;
}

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
    const germanwords::EspeakPronouncer& espeak = Espeak();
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
        if (a.ends_with(" %A")) { // function words may stay unstressed, as espeak-ng says them
            EXPECT_NE(form.find('^'), std::string::npos) << line << " has no stress: " << a;
        }
        ++words;
    }
    EXPECT_GT(words, 300);
}

// Windows-1252 to what dmor analyses (code page 437, lower case).
std::string DmorKey(const std::string& w) {
    std::string key;
    for (unsigned char c : w) key += static_cast<char>(ger::GermanLower(kPpx1252To437[c]));
    return key;
}

TEST_F(GermanDataFiles, EveryWordThePreprocessingWritesIsReadByTheLexicon) {
    const auto words = germanwords::PreprocessingWords(
        germanwords::AbbreviationExpansions(ReadFile(ABBREVIATIONS_FILE)));
    ASSERT_GT(words.size(), 3000u);
    const germanwords::EspeakPronouncer& espeak = Espeak();
    int byLetters = 0;
    for (const std::string& w : words) {
        const std::string a = Analyse(DmorKey(w));
        ASSERT_FALSE(a.empty()) << w;
        // a word with other marks than carets and joints, or one espeak-ng
        // reads as English, may be read by its letter groups; every other
        // comes from the lexicon
        if (work_->pass > 2) {
            ++byLetters;
            std::string utf8, form;
            bool marks = false;
            for (unsigned char c : w) {
                if (c == '^') continue;
                marks = marks || (c < 0x80 && !std::isalpha(c) && c != '_' && c != '-');
                if (c < 0x80) utf8 += static_cast<char>(c);
                else utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            }
            EXPECT_TRUE(marks || !espeak.Pronounce(utf8, form))
                << w << " is read by its letter groups: " << a;
        }
        if (w.find('^') != std::string::npos) {
            EXPECT_NE(a.find('^'), std::string::npos) << w << " has no stress: " << a;
        }
    }
    EXPECT_LT(byLetters, 100);
}

TEST_F(GermanDataFiles, NumberWordsReadAsTheirPartsAndStressedOnce) {
    struct Case {
        const char* word;
        const char* codes;
    };
    for (const Case& c : {
             // one word: its "und" has no glottal onset
             Case{"^ein_und_zwanzig", "ai n. U. n. t. ts v. A. n. ts I. ch"},
             Case{"n^eun_und_achtzig", "n. OY n. U. n. t. HA X. ts I. ch"},
             Case{"zwei_t^ausend", "ts v. AI t. AU z. @. n. t."},
             Case{"n^eun_zehn", "n. OY n. ts e. n."},
             Case{"dr^itten", "d. r. I. t. @. n."},
             Case{"zw^anzigsten", "ts v. A. n. ts I. ch s. t. @. n."},
             Case{"zw^eihundertdr^itten", "ts v. AI h. U. n. d. R. t. d. r. I. t. @. n."},
             Case{"d^oktor", "d. O. k. t. o. AR"},
             Case{"b^eh", "b. e."},
         }) {
        const std::string a = Analyse(DmorKey(c.word));
        const std::string form = a.substr(0, a.find(' '));
        std::string codes;
        for (const std::string& code : germanwords::CodesOf(form)) codes += (codes.empty() ? "" : " ") + code;
        EXPECT_EQ(codes, c.codes) << c.word << ": " << a;
        EXPECT_EQ(std::count(form.begin(), form.end(), '^'), 1) << c.word << ": " << a;
    }
    // espeak-ng stresses Büro on its first vowel; the lexicon on its second
    EXPECT_EQ(Analyse("b\x81ro"), "b.\"y.\"r.\"^o.\" %A");
    // "und" on its own keeps its onset
    EXPECT_EQ(Analyse("und"), "^HU\"n.\"t.\" %K");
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

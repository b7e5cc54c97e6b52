// The German prosody's tables as the build made them: each has its shape
// and is read by the engine's reader, and their errors on the held-out
// sentences against espeak-ng (german-prosody's figures) stay within what
// they were when the tables were first fitted, and well below those of
// one mean value for every phone and syllable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dpar/TreeTables.h"

namespace {

// The figures of the first fitting (3,943 sentences said, 393 held out:
// durations 13.0 ms off, F0 4.5 Hz, phrasing 100 %, accents 85.9 % right),
// with a little room.
constexpr double kDurationMaeMs = 14.0;
constexpr double kF0MaeHz = 5.2;
constexpr double kPhraseRight = 98;
constexpr double kAccentRight = 84;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The "name value" pairs of every line, keyed with the line's first word
// ("held-out duration-mae-ms 12.3 ..." gives "held-out duration-mae-ms").
std::map<std::string, double> Figures(const std::string& text) {
    std::map<std::string, double> f;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, name, value;
        words >> first;
        while (words >> name >> value) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end != value.c_str() && *end == 0) f[first + " " + name] = v;
        }
    }
    return f;
}

TEST(GermanProsodyTables, HaveTheirShapes) {
    struct Table {
        const char* name;
        size_t width, count;
    };
    for (const Table& t : {Table{"PhraseTree", 6, 110}, Table{"AccentTree", 6, 302},
                           Table{"DurationTree", 5, 79}, Table{"PitchTree", 9, 6841}}) {
        std::vector<int32_t> nodes;
        std::string error;
        EXPECT_TRUE(dpar::ReadTreeText(ReadAll(std::string(GERMAN_DATA_DIR) + "/" + t.name + ".txt"), t.width,
                                       t.count, nodes, error))
            << t.name << ": " << error;
    }
}

TEST(GermanProsodyTables, HeldOutErrorsDoNotGrow) {
    const auto f = Figures(ReadAll(std::string(GERMAN_DATA_DIR) + "/prosody-figures.txt"));
    ASSERT_TRUE(f.count("held-out duration-mae-ms")) << "no figures";
    // enough sentences, questions among them
    EXPECT_GE(f.at("corpus said"), 2000);
    EXPECT_GE(f.at("corpus questions"), 150);
    EXPECT_GE(f.at("held-out phones"), 15000);
    EXPECT_EQ(f.at("padding duration"), 0);
    EXPECT_EQ(f.at("padding pitch"), 0);
    // against espeak-ng on sentences the trees never saw
    EXPECT_LE(f.at("held-out duration-mae-ms"), kDurationMaeMs);
    EXPECT_LE(f.at("held-out own-accents-mae-ms"), kDurationMaeMs + 2);
    EXPECT_LT(f.at("held-out duration-mae-ms"), 0.7 * f.at("held-out flat-mae-ms"));
    EXPECT_LE(f.at("held-out f0-mae-hz"), kF0MaeHz);
    EXPECT_LE(f.at("held-out own-accents-mae-hz"), kF0MaeHz + 2);
    EXPECT_LT(f.at("held-out f0-mae-hz"), 0.7 * f.at("held-out flat-mae-hz"));
    EXPECT_GE(f.at("held-out phrase-right"), kPhraseRight);
    EXPECT_GE(f.at("held-out accent-right"), kAccentRight);
    // the teacher's statements fall after their last accent and its
    // questions rise, and so do the tables'
    EXPECT_LT(f.at("ending statement-hz"), -5);
    EXPECT_GT(f.at("ending question-hz"), 5);
    EXPECT_LT(f.at("ending statement-tables-hz"), -5);
    EXPECT_GT(f.at("ending question-tables-hz"), 5);
}

} // namespace

// The lexicon ordered by frequency holds every office word and more of the
// held-out catalogue words (as entries of their own) than the usefulness
// order alone (first made: 69.6 % against 52.4 % of 38,522 words; 122 of
// 122 office words against 74).
TEST(GermanLexiconOrder, HoldsTheOfficeWordsAndMoreOfUnseenText) {
    const auto f = Figures(ReadAll(std::string(GERMAN_DATA_DIR) + "/lexicon-figures.txt"));
    ASSERT_TRUE(f.count("held-out words")) << "no figures";
    EXPECT_GT(f.at("held-out words"), 20000);
    EXPECT_GE(f.at("held-out by-frequency-pct"), 68.0);
    EXPECT_GT(f.at("held-out by-frequency-pct"), f.at("held-out by-usefulness-pct") + 10);
    EXPECT_EQ(f.at("office by-frequency"), f.at("office words"));
}

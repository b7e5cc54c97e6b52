// The Russian voice the build made from festvox-ru, read back from its
// files: its phonemes are exactly the Russian module's allophone codes and
// the pause, the phonetic-input table's first in its order; every pair of them reaches a real unit (its own, or one of
// the map's shares and fallbacks; the cells and records read as the engine
// reads them, in the voice's 8-bit packed form); every pair the corpus says has a unit
// of its own and every code with units is recorded on both sides of a
// pair (the pairs it never says go through fallbacks; the test lists
// them); each unit's marks increase inside its signal, its voiced periods
// lie between 50 and 400 Hz, and only the pause's own unit and those into
// a voiceless stop's closure are quiet. Also the install script's
// registration of the voice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "buildvoice/ClunitCorpus.h"
#include "buildvoice/PhoneMap.h"
#include "VoiceFileReader.h"

namespace fs = std::filesystem;

namespace {

// The allophone codes of the Russian module: consonants (with "'" when
// palatalised; X, C, SC, CH the voiced x, c, sc, ch standing alone), then
// the vowels: stressed 0, first pre-stress degree 1, further reduction 3 to
// 8, upper case when fronted after a palatalised consonant.
const char* const kAllophones[] = {
    "b", "v", "g", "d", "z", "k", "l", "m", "n", "p", "r", "s", "t", "f",
    "b'", "v'", "g'", "d'", "z'", "k'", "l'", "m'", "n'", "p'", "r'", "s'", "t'", "f'",
    "zh", "sh", "x", "x'", "c", "c'", "ch", "sc", "j", "X", "C", "SC", "CH",
    "a0", "a1", "a3", "a4", "a5", "a6", "a7", "a8", "A0", "A1", "A3", "A4", "A5", "A6", "A7", "A8",
    "e0", "e3", "e4", "e5", "e6", "e7", "e8", "E0", "E3", "E4", "E5", "E6", "E7", "E8",
    "i0", "i1", "i3", "i4", "i5", "i6", "i7", "i8", "y0", "y1", "y3", "y4", "y5", "y6", "y7", "y8",
    "o0", "o1", "O0", "O1", "u0", "u1", "u4", "U0", "U4",
};

using namespace voice_files;

class RussianVoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        voice_ = Load(VOICE_DIR, "nsh");
        phonemes_ = voice_.phonemes;
        // Each cell's record through the engine's readers; the records
        // numbered 1, 2, ... in the order they lie in the segmentation.
        const size_t n = phonemes_.size();
        std::map<int64_t, Unit> byKey;
        std::vector<int64_t> keys(n * n, -1);
        if (voice_.axm.size() == (voice_.packed ? 8 : 4) * n * n)
            for (size_t c = 0; c < n * n; ++c) {
                int64_t key = 0;
                Unit u;
                if (CellUnit(voice_, c, &key, &u)) {
                    keys[c] = key;
                    byKey.emplace(key, std::move(u));
                }
            }
        std::map<int64_t, int> number;
        for (auto& [key, u] : byKey) {
            number[key] = static_cast<int>(records_.size()) + 1;
            records_.push_back(std::move(u));
        }
        for (int64_t key : keys)
            cells_.push_back(key < 0 ? -1 : number[key]);
        std::string error;
        if (auto m = buildvoice::ReadPhoneMap(RU_MAP_PATH, &error)) map_ = std::move(*m);
        // The pairs the corpus says, from its own labels.
        for (const auto& e : fs::directory_iterator(fs::path(CORPUS_DIR) / "lab"))
            if (const auto labels = buildvoice::ParseLabels(ReadAll(e.path()), &error))
                for (size_t i = 0; i + 1 < labels->size(); ++i)
                    said_.insert({(*labels)[i].name, (*labels)[i + 1].name});
        // The writer numbers units in cell order: the k-th cell of two own
        // codes whose sources the corpus says holds unit k.
        const size_t b = map_.rows.size();
        for (size_t c = 0; c < b * b; ++c) {
            const buildvoice::PhoneRow &l = map_.rows[c / b], &r = map_.rows[c % b];
            if (!l.share.empty() || !r.share.empty()) continue;
            bool mine = false;
            for (const std::string& x : l.sources)
                for (const std::string& y : r.sources)
                    mine = mine || said_.count({x, y});
            own_[{l.code, r.code}] = mine;
            if (mine) units_.push_back({c / b, c % b});
        }
    }
    // The unit number of a cell; -1 the wildcard.
    static int Cell(size_t left, size_t right) {
        const size_t c = left * phonemes_.size() + right;
        return c < cells_.size() ? cells_[c] : -1;
    }
    static inline std::vector<std::string> phonemes_;
    static inline buildvoice::PhoneMap map_;
    static inline std::set<std::pair<std::string, std::string>> said_;
    static inline std::map<std::pair<std::string, std::string>, bool> own_;
    static inline std::vector<std::pair<size_t, size_t>> units_; // rows of unit k + 1
    static inline Voice voice_;
    static inline std::vector<Unit> records_; // unit k + 1
    static inline std::vector<int> cells_;
};

TEST_F(RussianVoice, HoldsEveryAllophoneCodeAndThePause) {
    std::set<std::string> expected(std::begin(kAllophones), std::end(kAllophones));
    expected.insert("#");
    EXPECT_EQ(std::size(kAllophones), 41u + 55u); // consonants, vowels
    EXPECT_EQ(std::set<std::string>(phonemes_.begin(), phonemes_.end()), expected);
    EXPECT_EQ(phonemes_.size(), expected.size());
    // The phonetic-input table's codes first, in its order (language 9).
    const auto table = ExceptLabelTable(9, false);
    ASSERT_EQ(table.size(), 66u);
    ASSERT_GE(phonemes_.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(phonemes_[i], table[i].code) << i;
}

TEST_F(RussianVoice, EveryPairReachesARealUnit) {
    const size_t b = phonemes_.size();
    ASSERT_EQ(voice_.axm.size(), (voice_.packed ? 8 : 4) * b * b);
    const int units = static_cast<int>(records_.size());
    for (size_t l = 0; l < b; ++l)
        for (size_t r = 0; r < b; ++r) {
            const int n = Cell(l, r);
            EXPECT_GE(n, 1) << phonemes_[l] << "-" << phonemes_[r] << " has no unit";
            EXPECT_LE(n, units) << phonemes_[l] << "-" << phonemes_[r];
        }
}

TEST_F(RussianVoice, PairsTheCorpusSaysHaveUnitsOfTheirOwn) {
    const size_t b = phonemes_.size();
    ASSERT_EQ(map_.rows.size(), b);
    ASSERT_GT(said_.size(), 1000u);
    for (size_t i = 0; i < b; ++i)
        EXPECT_EQ(map_.rows[i].code, phonemes_[i]);
    for (size_t k = 0; k < units_.size(); ++k)
        EXPECT_EQ(Cell(units_[k].first, units_[k].second), static_cast<int>(k) + 1)
            << phonemes_[units_[k].first] << "-" << phonemes_[units_[k].second];
    EXPECT_EQ(units_.size(), records_.size());
    // Every code with units of its own is recorded on both sides of a pair;
    // a code without shares one of those.
    std::set<std::string> leftOf, rightOf;
    std::vector<std::string> fallback;
    for (const auto& [pair, mine] : own_) {
        if (mine) {
            leftOf.insert(pair.first);
            rightOf.insert(pair.second);
        } else {
            fallback.push_back(pair.first + "-" + pair.second);
        }
    }
    for (const buildvoice::PhoneRow& row : map_.rows) {
        if (!row.share.empty()) {
            const int target = map_.find(row.share);
            ASSERT_GE(target, 0) << row.code;
            EXPECT_TRUE(map_.rows[static_cast<size_t>(target)].share.empty()) << row.code;
            continue;
        }
        EXPECT_TRUE(leftOf.count(row.code)) << row.code << " never on the left";
        EXPECT_TRUE(rightOf.count(row.code)) << row.code << " never on the right";
    }
    std::cout << "pairs through fallbacks (" << fallback.size() << " of " << own_.size() << "):";
    for (const std::string& p : fallback)
        std::cout << " " << p;
    std::cout << "\n";
}

TEST_F(RussianVoice, UnitsHaveIncreasingMarksPlausiblePeriodsAndSound) {
    const size_t units = records_.size();
    ASSERT_GT(units, 1000u);
    ASSERT_EQ(units, units_.size());
    const int32_t bytesPer = voice_.coding == 3 ? 2 : 1;
    // Quiet is next to nothing beside the voice's loudest unit (48 dB
    // down): the voice's level is set by its loudness, not by its peak.
    int loudest = 0;
    for (const Unit& unit : records_)
        for (int32_t at = unit.start; at >= 0 && at + bytesPer <= unit.end &&
                                      static_cast<size_t>(at + bytesPer) <= voice_.ana.size();
             at += bytesPer)
            loudest = std::max(loudest, std::abs(Sample(voice_, at)));
    const int quiet = loudest / 250;
    for (size_t u = 0; u < units; ++u) {
        const Unit& unit = records_[u];
        ASSERT_LT(unit.start, unit.end) << u;
        ASSERT_GE(unit.start, 0) << u;
        ASSERT_LE(static_cast<size_t>(unit.end), voice_.ana.size()) << u;
        const int32_t samples = (unit.end - unit.start) / bytesPer;
        for (size_t m = 0; m < unit.marks.size(); ++m) {
            ASSERT_LT(unit.marks[m], samples) << "unit " << u << " mark " << m;
            if (m == 0) continue;
            ASSERT_GT(unit.marks[m], unit.marks[m - 1]) << "unit " << u << " mark " << m;
            if (unit.voiced[m] && unit.voiced[m - 1]) {
                EXPECT_GE(unit.marks[m] - unit.marks[m - 1], 16000 / 400)
                    << "unit " << u << " mark " << m;
                EXPECT_LE(unit.marks[m] - unit.marks[m - 1], 16000 / 50)
                    << "unit " << u << " mark " << m;
            }
        }
        int peak = 0;
        for (int32_t i = 0; i < samples; ++i)
            peak = std::max(peak, std::abs(Sample(voice_, unit.start + i * bytesPer)));
        // Quiet: the pause and the closure of a voiceless stop, nothing else.
        const buildvoice::PhoneRow &left = map_.rows[units_[u].first], &right = map_.rows[units_[u].second];
        auto hushed = [](const buildvoice::PhoneRow& row) {
            return row.type == "SI" || row.feature == "PS";
        };
        const std::string name = left.code + "-" + right.code;
        if (left.type == "SI" && right.type == "SI")
            EXPECT_LT(peak, 1000) << name;
        else if (!hushed(left) || !hushed(right))
            EXPECT_GT(peak, quiet) << name << " is quiet";
    }
}

// The rules file in lines the engine's reader takes (127 characters at
// most; a longer one ends its reading), its vowel group holding every
// vowel code.
TEST(RussianVoiceRules, LinesFitTheReaderAndTheVowelGroupIsWhole) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(RU_MAP_PATH, &error);
    ASSERT_TRUE(map) << error;
    std::ifstream in(fs::path(VOICE_DIR) / "nsh.rgl");
    std::string group;
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        EXPECT_LT(line.size(), 128u) << line;
        if (line.rfind("VX {", 0) == 0) inGroup = true;
        if (inGroup) group += line + " ";
        if (line.find('}') != std::string::npos) inGroup = false;
    }
    std::istringstream words(group);
    std::set<std::string> members;
    for (std::string w; words >> w;)
        members.insert(w);
    for (const auto& r : map->rows)
        if (r.type == "VO") EXPECT_TRUE(members.count(r.code)) << r.code;
}

// The install script copies the voice and gives it the Russian section,
// with the Russian channel's process.
TEST(RussianVoiceInstall, TheScriptRegistersTheVoice) {
    const fs::path config = fs::temp_directory_path() / ("ru-install-" + std::to_string(::getpid()));
    fs::remove_all(config);
    const std::string cmd = "XDG_CONFIG_HOME='" + config.string() + "' HOME=/nonexistent '" +
                            INSTALL_SCRIPT + "' '" + BUILD_DIR + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path voice = config / "Sonaro" / "voices" / "Nsh";
    EXPECT_TRUE(fs::exists(voice / "nsh1.ana"));
    EXPECT_TRUE(fs::exists(voice / "voix.dsc"));
    const std::string ini = ReadAll(config / "Sonaro" / "Orvane TTS Tools.ini");
    EXPECT_NE(ini.find("[PAVEL16]\nData=" + voice.string() + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("/r \"" + voice.string() + "/rsrc.dsc\" /P rus /m\n"), std::string::npos) << ini;
    // A second run leaves the section as it is.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string again = ReadAll(config / "Sonaro" / "Orvane TTS Tools.ini");
    EXPECT_EQ(again, ini);
    fs::remove_all(config);
}

} // namespace

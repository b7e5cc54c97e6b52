// The Russian voice the build made from festvox-ru, read back from its
// files: its phonemes are exactly the Russian module's allophone codes and
// the pause, the phonetic-input table's first in its order; every pair of them reaches a real unit (its own, or one of
// the map's shares and fallbacks); every pair the corpus says has a unit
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

constexpr size_t kSegRecord = 2112, kMarksAt = 64, kMarkBytes = 8;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

uint32_t Le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + static_cast<size_t>(i)])) << (8 * i);
    return v;
}

class RussianVoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = VOICE_DIR;
        std::istringstream pho(ReadAll(dir / "nsh.dsc.pho"));
        std::string line;
        bool on = false;
        while (std::getline(pho, line)) {
            std::istringstream in(line);
            std::string code;
            if (on && in >> code) phonemes_.push_back(code);
            on = on || line == "PHONEMES";
        }
        axm_ = ReadAll(dir / "nsh.axm");
        seg_ = ReadAll(dir / "nsh1.seg");
        ana_ = ReadAll(dir / "nsh1.ana");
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
        const size_t at = 4 * (left * phonemes_.size() + right);
        return Le(axm_, at, 2) == 0xFFFF ? -1 : static_cast<int>(Le(axm_, at + 2, 2));
    }
    static inline std::vector<std::string> phonemes_;
    static inline buildvoice::PhoneMap map_;
    static inline std::set<std::pair<std::string, std::string>> said_;
    static inline std::map<std::pair<std::string, std::string>, bool> own_;
    static inline std::vector<std::pair<size_t, size_t>> units_; // rows of unit k + 1
    static inline std::string axm_, seg_, ana_;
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
    ASSERT_EQ(axm_.size(), 4 * b * b);
    const int units = static_cast<int>(seg_.size() / kSegRecord);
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
    EXPECT_EQ(units_.size(), seg_.size() / kSegRecord);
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
    const size_t units = seg_.size() / kSegRecord;
    ASSERT_GT(units, 1000u);
    ASSERT_EQ(seg_.size() % kSegRecord, 0u);
    ASSERT_EQ(units, units_.size());
    for (size_t u = 0; u < units; ++u) {
        const size_t r = u * kSegRecord;
        const uint32_t from = Le(seg_, r + 16, 4), to = Le(seg_, r + 20, 4);
        const uint32_t last = Le(seg_, r + 44, 4);
        ASSERT_LT(from, to) << u;
        ASSERT_LE(to, ana_.size()) << u;
        ASSERT_LT(last, 256u) << u;
        const uint32_t samples = (to - from) / 2;
        int64_t before = -1;
        for (uint32_t m = 0; m <= last; ++m) {
            const size_t e = r + kMarksAt + kMarkBytes * m;
            const auto at = static_cast<int64_t>(Le(seg_, e, 4));
            ASSERT_GT(at, before) << "unit " << u << " mark " << m;
            ASSERT_LT(at, samples) << "unit " << u << " mark " << m;
            if (m > 0 && seg_[e + 4] && seg_[e + 4 - kMarkBytes]) {
                EXPECT_GE(at - before, 16000 / 400) << "unit " << u << " mark " << m;
                EXPECT_LE(at - before, 16000 / 50) << "unit " << u << " mark " << m;
            }
            before = at;
        }
        int peak = 0;
        for (uint32_t i = from; i + 1 < to; i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(Le(ana_, i, 2)))));
        // Quiet: the pause and the closure of a voiceless stop, nothing else.
        const buildvoice::PhoneRow &left = map_.rows[units_[u].first], &right = map_.rows[units_[u].second];
        auto hushed = [](const buildvoice::PhoneRow& row) {
            return row.type == "SI" || row.feature == "PS";
        };
        const std::string name = left.code + "-" + right.code;
        if (left.type == "SI" && right.type == "SI")
            EXPECT_LT(peak, 1000) << name;
        else if (!hushed(left) || !hushed(right))
            EXPECT_GT(peak, 300) << name << " is quiet";
    }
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
    EXPECT_NE(ini.find("[IRINA16]\nData=" + voice.string() + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("/r \"" + voice.string() + "/rsrc.dsc\" /P rus /m\n"), std::string::npos) << ini;
    // A second run leaves the section as it is.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string again = ReadAll(config / "Sonaro" / "Orvane TTS Tools.ini");
    EXPECT_EQ(again, ini);
    fs::remove_all(config);
}

} // namespace

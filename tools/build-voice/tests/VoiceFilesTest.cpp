// The festival voices the build made, read back from their files through
// the engine's own record and sample readers: the phoneme file lists the
// language's codes in the order of its phonetic-input table (then, for
// English, the prosody's allophone codes of maps/en-units.tsv); every pair of
// codes reaches a real unit (its own, or a neighbour's through the map's
// fallbacks; never the matcher's wildcard), with the share of own units
// the source allows; each unit's marks increase inside its signal, its
// voiced periods lie between 50 and 400 Hz (but for a few at voicing
// onsets, where the source's frames are not yet pitch-synchronous), and
// no unit is silent but those from a pause (the onset only, which the ked
// set records faintly) or between two faint phones (closures, the pause,
// the weak fricatives). Fixed and packed segmentations, linear and 8-bit signals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "VoiceFileReader.h"
#include "italian/ItaPhoneCodes.h"

namespace fs = std::filesystem;

namespace {

using namespace voice_files;

// A faint phone: the pause, a closure (a plosive or an affricate, which
// the maps give as fricatives) or a weak fricative.
bool Faint(const Voice& v, size_t i) {
    static const std::set<std::string> kFaint = {"#", "ch", "j", "ts", "tS", "dz", "dZ",
                                                 "f", "v", "th", "dh"};
    return v.features[i] == "PS" || v.features[i] == "PV" || kFaint.count(v.phonemes[i]) != 0;
}

struct VoiceCase {
    const char* name;
    const char* stem;
    int language;      // of the phonetic-input table
    double ownShare;   // own units among the cells of the table's codes, at least
    const char* unitsMap = nullptr; // codes after the table's, or none
};

void PrintTo(const VoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class FestivalVoiceFiles : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(FestivalVoiceFiles, EveryPairReachesARealUnitOfSaneSignal) {
    const VoiceCase& vc = GetParam();
    ASSERT_TRUE(fs::exists(fs::path(VOICES_DIR) / vc.name))
        << vc.name << " was not made (scripts/deps.sh installs its package)";
    const Voice v = Load(fs::path(VOICES_DIR) / vc.name, vc.stem);
    const auto table = ExceptLabelTable(vc.language, false);
    std::vector<std::string> codes;
    for (const auto& row : table)
        codes.push_back(row.code);
    if (vc.unitsMap) {
        std::ifstream f(vc.unitsMap);
        for (std::string line; std::getline(f, line);)
            if (!line.empty() && line.rfind("//", 0) != 0) codes.push_back(line.substr(0, line.find('\t')));
    }
    ASSERT_EQ(v.phonemes.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(v.phonemes[i], codes[i]) << i;
    const size_t b = v.phonemes.size();
    ASSERT_EQ(v.axm.size(), (v.packed ? 8 : 4) * b * b);

    std::set<int64_t> seen;
    size_t own = 0, periods = 0, oddPeriods = 0;
    for (size_t c = 0; c < b * b; ++c) {
        const std::string pair = v.phonemes[c / b] + "-" + v.phonemes[c % b];
        int64_t key = 0;
        Unit u;
        ASSERT_TRUE(CellUnit(v, c, &key, &u)) << pair << " has no unit";
        // The writer stores units in cell order: a record not met before is the cell's own.
        if (!seen.insert(key).second) continue;
        ++own;
        const int32_t bytesPer = v.coding == 3 ? 2 : 1;
        ASSERT_LT(u.start, u.end) << pair;
        ASSERT_LE(static_cast<size_t>(u.end), v.ana.size()) << pair;
        const int32_t samples = (u.end - u.start) / bytesPer;
        for (size_t m = 0; m < u.marks.size(); ++m) {
            ASSERT_LT(u.marks[m], samples) << pair << " mark " << m;
            if (m == 0) continue;
            ASSERT_GT(u.marks[m], u.marks[m - 1]) << pair << " mark " << m;
            if (u.voiced[m] && u.voiced[m - 1]) {
                const int32_t period = u.marks[m] - u.marks[m - 1];
                ++periods;
                oddPeriods += period < 16000 / 400 || period > 16000 / 50;
            }
        }
        int peak = 0;
        for (int32_t i = 0; i < samples; ++i)
            peak = std::max(peak, std::abs(Sample(v, u.start + i * bytesPer)));
        const size_t l = c / b, r = c % b;
        if (c == 0) // (#, #), the pause's own unit
            EXPECT_LT(peak, 3000) << "the pause's unit";
        else if (l != 0 && !(Faint(v, l) && Faint(v, r)))
            EXPECT_GT(peak, 300) << pair << " is silent";
    }
    EXPECT_LT(oddPeriods * 100, periods) << oddPeriods << " of " << periods;
    // The further codes share units: own units are counted against the table's cells.
    EXPECT_GE(static_cast<double>(own), vc.ownShare * static_cast<double>(table.size() * table.size())) << own;
    std::printf("%s: %zu of %zu cells with a unit of their own\n", vc.name, own, b * b);
}

INSTANTIATE_TEST_SUITE_P(Voices, FestivalVoiceFiles,
                         ::testing::Values(VoiceCase{"Kal", "kal", 4, 0.7, EN_UNITS_MAP_PATH},
                                           VoiceCase{"Ked", "ked", 4, 0.6, EN_UNITS_MAP_PATH},
                                           VoiceCase{"Chiara", "chiara", 3, 0.8},
                                           VoiceCase{"Marco", "marco", 3, 0.8}),
                         [](const auto& i) { return std::string(i.param.name); });

// The Italian voices' codes are the prosody's: the same set as its table.
TEST(FestivalVoiceFiles, ItalianCodesAreTheProsodysCodes) {
    std::set<std::string> prosody, input;
    for (const ita::ItaPhoneCode& c : ita::ItaPhoneCodes()) {
        std::string code = c.code;
        if (code.back() == ' ') code.pop_back();
        prosody.insert(code);
    }
    for (const ExceptLabel& l : ExceptLabelTable(3, false))
        input.insert(l.code);
    EXPECT_EQ(prosody, input);
    EXPECT_EQ(prosody.size(), 31u);
}

} // namespace

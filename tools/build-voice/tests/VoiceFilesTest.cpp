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
#include "italian/ItaPhoneCodes.h"
#include "rgl/Rgl.h"
#include "syndico/SynDict.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSegRecord = 2112;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int32_t I32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + static_cast<size_t>(i)])) << (8 * i);
    return static_cast<int32_t>(v);
}
int16_t I16(const std::string& s, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

struct Unit {
    int32_t start = 0, end = 0; // signal bytes
    std::vector<int32_t> marks;
    std::vector<int16_t> voiced;
};

struct Voice {
    std::vector<std::string> phonemes;
    std::vector<std::string> features; // of the phoneme file, by phoneme
    bool packed = false;
    int coding = 3;
    std::string axm, seg, ana;
};

Voice Load(const std::string& name, const std::string& stem) {
    const fs::path dir = fs::path(VOICES_DIR) / name;
    Voice v;
    std::istringstream pho(ReadAll(dir / (stem + ".dsc.pho")));
    bool on = false;
    for (std::string line; std::getline(pho, line);) {
        if (!on) {
            on = line == "PHONEMES";
            if (line == "COMPRESSE") v.packed = true;
            if (line == "CODE_LOIMU") v.coding = 1;
            if (line == "CODE_LOIA") v.coding = 2;
            continue;
        }
        std::istringstream in(line);
        std::string code, type, feature;
        if (in >> code >> type >> feature) {
            v.phonemes.push_back(code);
            v.features.push_back(feature);
        }
    }
    v.axm = ReadAll(dir / (stem + ".axm"));
    v.seg = ReadAll(dir / (stem + "1.seg"));
    v.ana = ReadAll(dir / (stem + "1.ana"));
    return v;
}

// The unit of cell c (its record's key: offset in the segmentation), or
// false when the cell has none.
bool CellUnit(const Voice& v, size_t c, int64_t* key, Unit* u) {
    if (v.packed) {
        if (I16(v.axm, 8 * c + 6) == -1) return false;
        const int32_t pos = I32(v.axm, 8 * c);
        const int size = I16(v.axm, 8 * c + 4);
        *key = pos;
        int32_t first, boundary, last, skip, marks[256];
        int16_t voiced[256];
        if (pos < 0 || size < 16 || static_cast<size_t>(pos) + static_cast<size_t>(size) > v.seg.size())
            return false;
        if (!RglUnpackRecord(reinterpret_cast<const uint8_t*>(v.seg.data()) + pos, size, v.coding,
                             16000, &u->start, &u->end, &first, &boundary, &last, &skip, marks,
                             voiced))
            return false;
        u->marks.assign(marks, marks + last + 1);
        u->voiced.assign(voiced, voiced + last + 1);
        return true;
    }
    if (I16(v.axm, 4 * c) == -1) return false;
    const int number = I16(v.axm, 4 * c + 2);
    const size_t r = static_cast<size_t>(number - 1) * kSegRecord;
    if (number < 1 || r + kSegRecord > v.seg.size()) return false;
    *key = static_cast<int64_t>(r);
    u->start = I32(v.seg, r + 16);
    u->end = I32(v.seg, r + 20);
    for (int32_t m = 0; m <= I32(v.seg, r + 44); ++m) {
        u->marks.push_back(I32(v.seg, r + 64 + 8 * static_cast<size_t>(m)));
        u->voiced.push_back(I16(v.seg, r + 68 + 8 * static_cast<size_t>(m)));
    }
    return true;
}

int Sample(const Voice& v, int32_t byte) {
    const auto b = static_cast<uint8_t>(v.ana[static_cast<size_t>(byte)]);
    if (v.coding == 1) return SynMuLawSample(b);
    if (v.coding == 2) return SynALawSample(b);
    return static_cast<int16_t>(b | static_cast<uint8_t>(v.ana[static_cast<size_t>(byte) + 1]) << 8);
}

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
    const Voice v = Load(vc.name, vc.stem);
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

// Access table and unit choice: diphone chains that share their phones, a
// crypto-polyphone preferred to two diphones, the wildcard unit for a pair
// without a diphone, a single phone, exact look-ups, packed crypto-polyphones
// with their own segment lengths, segment positions in
// both layouts, and the refusal of short or unsupported tables.
#include <unistd.h>

#include "ApprTestSupport.h"

namespace {

constexpr int kB = 25;

// An axm file: every pair of the first seven phonemes has a diphone except
// the pairs in `missing`; unit numbers i * 25 + j + 1 (or positions
// 1000 * (i * 25 + j) with a first segment of 300 when compressed).
std::string WriteAxm(bool compressed, std::vector<std::pair<int, int>> missing = {},
                     size_t cut = 0) {
    std::vector<uint8_t> out;
    for (int i = 0; i < kB; ++i)
        for (int j = 0; j < kB; ++j) {
            bool has = i < 7 && j < 7;
            for (auto& m : missing)
                has = has && !(m.first == i && m.second == j);
            uint8_t c[8] = {};
            if (compressed) {
                Put32(c, 0, has ? static_cast<uint32_t>(1000 * (i * kB + j)) : 0);
                Put16(c, 4, 300);
                Put16(c, 6, has ? 0 : -1);
            } else {
                Put16(c, 0, has ? 0 : -1);
                Put16(c, 2, i * kB + j + 1);
            }
            out.insert(out.end(), c, c + (compressed ? 8 : 4));
        }
    if (cut > 0) out.resize(out.size() - cut);
    char name[] = "/tmp/appr_axmXXXXXX";
    const int fd = mkstemp(name);
    EXPECT_EQ(::write(fd, out.data(), out.size()), static_cast<ssize_t>(out.size()));
    ::close(fd);
    return name;
}

std::vector<uint8_t> CryRecord(int number, int type, std::vector<int> key) {
    std::vector<uint8_t> r(CRY_RECORD_SIZE, 0);
    Put16(r.data(), 0, number);
    Put16(r.data(), 2, type);
    for (int k = 0; k < CRY_MAX_KEY; ++k)
        Put16(r.data(), 4 + 2 * k,
              k < static_cast<int>(key.size()) ? key[static_cast<size_t>(k)] : -1);
    return r;
}

// A compressed crypto-polyphone record: first segment, further segment
// lengths, type, key.
std::vector<uint8_t> PackedCryRecord(int32_t position, const std::vector<int16_t>& lengths,
                                     const std::vector<int>& key) {
    std::vector<uint8_t> r(CRY_RECORD_SIZE_COMPRESSED, 0);
    Put32(r.data(), 0, static_cast<uint32_t>(position));
    for (size_t k = 0; k < lengths.size(); ++k)
        Put16(r.data(), 4 + 2 * static_cast<int>(k), lengths[k]);
    for (int k = 0; k < CRY_MAX_KEY; ++k)
        Put16(r.data(), CRY_UNIT_OFFSET_COMPRESSED + 2 * k,
              k < static_cast<int>(key.size()) ? key[static_cast<size_t>(k)] : -1);
    Put16(r.data(), 130, 0);
    return r;
}

std::vector<float> Costs() {
    const std::vector<uint8_t> t = TestTable();
    std::vector<float> c;
    for (int i = 0; i < kB; ++i)
        c.push_back(DicoReal(t.data(), PHO_OFF_REAL + 4 * i));
    return c;
}

struct Chosen {
    int phone, length;
    std::vector<uint8_t> key;
    int32_t first;
};

std::vector<Chosen> Choose(const AccessTable& t, const std::vector<std::string>& codes, bool* ok) {
    ConcatRules r;
    EXPECT_EQ(Compile("", &r), 0);
    Sentence s(r, codes);
    *ok = ChooseUnits(t, s.slots, static_cast<int>(codes.size()) - 1, Costs());
    std::vector<Chosen> out;
    for (size_t i = 0; i < s.owned.size(); ++i)
        if (s.owned[i]->unitLength > 0)
            out.push_back(Chosen{static_cast<int>(i), s.owned[i]->unitLength, s.owned[i]->key,
                                 s.owned[i]->positions[0]});
    return out;
}

class Access : public ::testing::Test {
  protected:
    void TearDown() override {
        for (auto& f : files_)
            std::remove(f.c_str());
    }
    std::unique_ptr<AccessTable> Table(bool compressed,
                                       std::vector<std::pair<int, int>> missing = {},
                                       const std::vector<uint8_t>& cry = {}, int cryCount = 0) {
        files_.push_back(WriteAxm(compressed, missing));
        return ReadAccessTable(
            files_.back().c_str(), kB, cryCount > 0 ? DICO_UNIT_CRYPTO : DICO_UNIT_DIPHONE,
            compressed ? 1 : 0, false, cry.empty() ? nullptr : cry.data(), cryCount);
    }
    std::vector<std::string> files_;
};

TEST_F(Access, DiphonesShareTheirPhones) {
    auto t = Table(false);
    ASSERT_TRUE(t);
    bool ok = false;
    const auto units = Choose(*t, {"##", "a", "b", "a", "##"}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(units.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(units[static_cast<size_t>(k)].phone, k);
        EXPECT_EQ(units[static_cast<size_t>(k)].length, 2);
    }
    EXPECT_EQ(units[1].key, (std::vector<uint8_t>{1, 4}));
    EXPECT_EQ(units[1].first,
              (1 * kB + 4) * UNIT_SEG_STEP); // unit number 30, records of 2112 bytes
}

TEST_F(Access, CryptoPolyphoneBeatsTwoDiphones) {
    std::vector<uint8_t> cry = CryRecord(7, 2, {1, 4, 1});
    auto t = Table(false, {}, cry, 1);
    ASSERT_TRUE(t);
    bool ok = false;
    const auto units = Choose(*t, {"##", "a", "b", "a", "##"}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[1].phone, 1);
    EXPECT_EQ(units[1].length, 3);
    EXPECT_EQ(units[1].first, 6 * UNIT_SEG_STEP);
    EXPECT_EQ(units[2].phone, 3);
}

TEST_F(Access, PairWithoutDiphoneTakesTheWildcard) {
    auto t = Table(false, {{5, 1}});
    bool ok = false;
    const auto units = Choose(*t, {"a", "d", "a"}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].key, (std::vector<uint8_t>{UNIT_WILDCARD, UNIT_WILDCARD}));
    EXPECT_EQ(units[1].first, 0); // the root unit of cell (0, 0): unit number 1
}

TEST_F(Access, SinglePhoneSucceedsWithoutUnit) {
    auto t = Table(false);
    bool ok = false;
    EXPECT_TRUE(Choose(*t, {"a"}, &ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(Access, ExactLookupDefaultAndCompressedPositions) {
    auto t = Table(true, {{0, 0}});
    ASSERT_TRUE(t);
    ChosenUnit u;
    ASSERT_TRUE(FindUnitExact(*t, {1, 4}, &u));
    EXPECT_EQ(u.length, 2);
    EXPECT_EQ(u.positions[0], 1000 * (1 * kB + 4));
    EXPECT_EQ(u.positions[1], 1000 * (1 * kB + 4) + 300);
    EXPECT_FALSE(FindUnitExact(*t, {1, 9}, &u));
    EXPECT_FALSE(FindUnitExact(*t, {-1, 4}, &u));
    ASSERT_TRUE(DefaultUnit(*t, &u)); // column 0 first: cell (1, 0)
    EXPECT_EQ(u.key, (std::vector<uint8_t>{1, 0}));
}

// Packed crypto-polyphones given out of key order, one below another: each
// is found under its own key with its segments placed by its own lengths,
// and the diphone they start with keeps its one length.
TEST_F(Access, PackedCryptoPolyphonesKeepTheirOwnLengths) {
    struct Rec {
        int32_t position;
        std::vector<int16_t> lengths;
        std::vector<int> key;
    } recs[] = {
        {50000, {120, 80}, {1, 4, 3}},
        {60000, {200, 90, 40}, {1, 4, 1, 2}},
        {70000, {310, 70}, {1, 4, 1}},
        {80000, {150, 60}, {1, 4, 2}},
        {90000, {110, 50, 30}, {1, 4, 1, 0}},
    };
    std::vector<uint8_t> cry;
    for (const Rec& r : recs) {
        const std::vector<uint8_t> one = PackedCryRecord(r.position, r.lengths, r.key);
        cry.insert(cry.end(), one.begin(), one.end());
    }
    auto t = Table(true, {}, cry, static_cast<int>(std::size(recs)));
    ASSERT_TRUE(t);
    for (const Rec& r : recs) {
        ChosenUnit u;
        ASSERT_TRUE(FindUnitExact(*t, r.key, &u)) << r.position;
        EXPECT_EQ(u.length, static_cast<int>(r.key.size()));
        EXPECT_EQ(u.key, std::vector<uint8_t>(r.key.begin(), r.key.end()));
        int32_t at = r.position;
        for (size_t k = 0; k < r.key.size(); ++k) {
            EXPECT_EQ(u.positions[k], at) << r.position << " segment " << k;
            if (k < r.lengths.size()) at += r.lengths[k];
        }
    }
    ChosenUnit d;
    ASSERT_TRUE(FindUnitExact(*t, {1, 4}, &d));
    EXPECT_EQ(d.positions[0], 1000 * (1 * kB + 4));
    EXPECT_EQ(d.positions[1], 1000 * (1 * kB + 4) + 300);
    EXPECT_FALSE(FindUnitExact(*t, {1, 4, 4}, &d));
    EXPECT_FALSE(FindUnitExact(*t, {1, 4, 1, 1}, &d));
}

TEST_F(Access, ShortOrUnsupportedTablesAreRefused) {
    files_.push_back(WriteAxm(false, {}, 4));
    EXPECT_FALSE(
        ReadAccessTable(files_.back().c_str(), kB, DICO_UNIT_DIPHONE, 0, false, nullptr, 0));
    files_.push_back(WriteAxm(false));
    EXPECT_FALSE(
        ReadAccessTable(files_.back().c_str(), kB, DICO_UNIT_TRIPHONE, 0, false, nullptr, 0));
    std::vector<uint8_t> outside = CryRecord(1, 2, {40, 1});
    EXPECT_FALSE(
        ReadAccessTable(files_.back().c_str(), kB, DICO_UNIT_CRYPTO, 0, false, outside.data(), 1));
}

// Units against the size of the segmentation file they point into: the
// last plain unit is number 157 (records of 2,112 bytes), the last packed
// one starts at 156,000 and is 300 bytes long.
TEST_F(Access, UnitsOutsideTheSegmentationFileAreFound) {
    const std::vector<uint8_t> typeOne = CryRecord(3, 1, {1, 2, 3});
    struct Case {
        bool compressed;
        bool partOneUnit;
        int parts;
        int64_t segBytes;
        bool inside;
    } cases[] = {
        {false, false, 1, 157 * 2112, true},  {false, false, 1, 157 * 2112 - 1, false},
        {false, false, 1, 20 * 2112, false},  {false, false, 1, -1, true},
        {false, false, 0, 157 * 2112, false}, {false, true, 1, 157 * 2112, false},
        {false, true, 2, 157 * 2112, true},   {true, false, 1, 156300, true},
        {true, false, 1, 156299, false},      {true, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        auto t = c.partOneUnit ? Table(c.compressed, {}, typeOne, 1) : Table(c.compressed);
        ASSERT_TRUE(t);
        const int64_t bytes[2] = {c.segBytes, c.segBytes};
        const char* names[2] = {"ana1.seg", "ana2.seg"};
        EXPECT_EQ(UnitsInsideSegmentation(*t, c.parts, bytes, names), c.inside)
            << "compressed " << c.compressed << ", part-one unit " << c.partOneUnit << ", parts "
            << c.parts << ", " << c.segBytes << " bytes";
    }
}

} // namespace

namespace {

// Packed crypto-polyphones name one segment per further phone: each must be
// 16 bytes or more and end inside the file. The diphones end at 156,300;
// the polyphone at 160,000 has segments of 200, 90 and `last` bytes.
TEST_F(Access, EverySegmentOfAPackedPolyphoneIsInsideTheSegmentation) {
    struct Case {
        int16_t middle, last;
        int64_t segBytes;
        bool inside;
    } cases[] = {
        {90, 40, 160330, true},   {90, 40, 160329, false}, {90, 40, 200000, true},
        {90, 15, 200000, false},  {90, 16, 160306, true},  {-90, 40, 200000, false},
        {10, 40, 200000, false},  {90, 0, 200000, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> cry = PackedCryRecord(160000, {200, c.middle, c.last}, {1, 4, 1, 2});
        auto t = Table(true, {}, cry, 1);
        ASSERT_TRUE(t);
        const int64_t bytes[1] = {c.segBytes};
        const char* names[1] = {"ana1.seg"};
        EXPECT_EQ(UnitsInsideSegmentation(*t, 1, bytes, names), c.inside)
            << c.middle << ", " << c.last << ", " << c.segBytes << " bytes";
    }
}

} // namespace

// Binary dictionary files: the crypto-polyphone index by unit length for
// both record sizes, with the record table kept as an offset; segmentation
// read as whole records or byte for byte; on-demand signal files left open;
// refusals that leave the entry's state as it was.
#include "DicoTestSupport.h"
#include "dico/SignalSum.h"

#include <fcntl.h>

#include <string>
#include <vector>

namespace {

// One crypto record of `size` bytes whose unit has `length` entries from
// `unitOffset` (then a negative entry, when it fits).
std::string CryptoRecord(int size, int unitOffset, int length, uint8_t mark) {
    std::string r(static_cast<size_t>(size), '\0');
    r[0] = static_cast<char>(mark);
    for (int i = 0; i < length; ++i)
        r[static_cast<size_t>(unitOffset + 2 * i)] = 7;
    const int end = unitOffset + 2 * length;
    if (end + 1 < size) {
        r[static_cast<size_t>(end)] = static_cast<char>(0xff);
        r[static_cast<size_t>(end + 1)] = static_cast<char>(0xff);
    }
    return r;
}

struct CryptoCase {
    const char* name;
    int compression;
    std::vector<int> lengths;
    std::vector<uint32_t> order;
};

class Crypto : public DicoTest, public ::testing::WithParamInterface<CryptoCase> {};

} // namespace

TEST_P(Crypto, IndexOrdersRecordsByUnitLength) {
    const CryptoCase& c = GetParam();
    const int size = c.compression ? CRY_RECORD_SIZE_COMPRESSED : CRY_RECORD_SIZE;
    const int unit = c.compression ? CRY_UNIT_OFFSET_COMPRESSED : CRY_UNIT_OFFSET;
    std::string file;
    for (size_t i = 0; i < c.lengths.size(); ++i)
        file += CryptoRecord(size, unit, c.lengths[i], static_cast<uint8_t>(i + 1));
    CryptoListArg arg{DICO_UNIT_CRYPTO, c.compression};
    int ok = 0;
    SycStad e = Load(ReadCryptoList, Write("a.cry", file), &arg, &ok);
    ASSERT_EQ(ok, 1) << Trace();
    const uint8_t* ix = e.data();
    ASSERT_EQ(DicoI32(ix, CRY_INDEX_OFF_COUNT), static_cast<int32_t>(c.lengths.size()));
    for (size_t i = 0; i < c.order.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>(DicoI32(ix, CRY_INDEX_OFF_ORDER + 4 * static_cast<int>(i))),
                  c.order[i])
            << i;
    // The record table is an offset in the entry's zone holding the file.
    const uint8_t* records =
        SycStaticPtr(e.zone(), static_cast<uint32_t>(DicoI32(ix, CRY_INDEX_OFF_TABLE)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records), file.size()), file);
}

INSTANTIATE_TEST_SUITE_P(Cases, Crypto,
                         ::testing::Values(CryptoCase{"lengths202", 0, {2, 0, 2}, {1, 0, 2}},
                                           CryptoCase{"compressed", 1, {3, 1, 0, 1}, {2, 1, 3, 0}},
                                           // No negative entry: the whole record is the unit.
                                           CryptoCase{"fullRecord", 0, {32, 5}, {1, 0}}),
                         [](const ::testing::TestParamInfo<CryptoCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(DicoTest, CryptoListOfTooManyRecordsIsRefused) {
    CryptoListArg arg;
    int ok = 1;
    SycStad e = Load(ReadCryptoList, Write("big.cry", std::string(68u * 32768u, '\0')), &arg, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(e.state(), SYC_STAD_FAILED); // SycLoadStad marks the failure
    EXPECT_NE(Trace().find("error in file GLOBAL/DICO/DicoBinaryFiles line "), std::string::npos)
        << Trace();
    EXPECT_NE(Trace().find("Too much crypto-polyphone"), std::string::npos);
}

TEST_F(DicoTest, SegmentationWholeRecordsOrBytes) {
    std::string file(2 * SEG_RECORD_SIZE + 100, '\0');
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7);
    const std::string path = Write("a.seg", file);
    int check = 1, ok = 0;
    SycStad rec = Load(ReadSegFile, path, &check, &ok);
    ASSERT_EQ(ok, 1) << Trace();
    EXPECT_EQ(DicoI32(rec.data(), DICO_BLOCK_OFF_SIZE), 2 * SEG_RECORD_SIZE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + DICO_BLOCK_OFF_BYTES),
                          2 * SEG_RECORD_SIZE),
              file.substr(0, 2 * SEG_RECORD_SIZE));

    SycStad bytes = Load(ReadSegFile, Write("b.seg", file), nullptr, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(DicoI32(bytes.data(), DICO_BLOCK_OFF_SIZE), static_cast<int32_t>(file.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + DICO_BLOCK_OFF_BYTES),
                          file.size()),
              file);
}

TEST_F(DicoTest, SignalLoadedWholeOrLeftOpenOnDemand) {
    const std::string signal = "\x01\x02\x03\x04\x05";
    int ok = 0;
    SycStad whole = Load(ReadAnaFile, Write("a.ana", signal), nullptr, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(whole.state(), SYC_STAD_LOADED);
    EXPECT_EQ(DicoI32(whole.data(), DICO_BLOCK_OFF_SIZE), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whole.data() + DICO_BLOCK_OFF_BYTES), 5),
              signal);

    DicoSetOnDemand(true);
    SycStad open = Load(ReadAnaFile, Write("b.ana", signal), nullptr, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(open.state(), SYC_STAD_OPEN_FD);
    ASSERT_GE(open.fd(), 0);
    char got[5] = {};
    EXPECT_EQ(::pread(open.fd(), got, 5, 0), 5);
    EXPECT_EQ(std::string(got, 5), signal);
    // A small segmentation file is still loaded.
    SycStad seg = Load(ReadSegFile, Write("c.seg", signal), nullptr, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(seg.state(), SYC_STAD_LOADED);
}

// A signal with a check beside it loads only while it matches, whole or on
// demand; a garbled check refuses it too.
TEST_F(DicoTest, SignalThatNoLongerMatchesItsCheckIsRefused) {
    const std::string signal = "\x01\x02\x03\x04\x05";
    const std::string sum = DicoSignalSumLine(
        DicoSignalSum(reinterpret_cast<const uint8_t*>(signal.data()), signal.size()),
        signal.size());
    struct Case {
        const char* name;
        std::string bytes, check;
        int loaded;
    };
    const Case cases[] = {{"same.ana", signal, sum, 1},
                          {"altered.ana", "\x01\x02\xff\x04\x05", sum, 0},
                          {"cut.ana", signal.substr(0, 4), sum, 0},
                          {"garbled.ana", signal, "fnv1a64 xyz 5\n", 0}};
    for (bool onDemand : {false, true}) {
        DicoSetOnDemand(onDemand);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string prefix = onDemand ? "d" : "w";
            Write(prefix + c.name + ".sum", c.check);
            int ok = 0;
            Load(ReadAnaFile, Write(prefix + c.name, c.bytes), nullptr, &ok);
            EXPECT_EQ(ok, c.loaded);
        }
    }
    DicoSetOnDemand(false);
}

TEST_F(DicoTest, MissingBinaryFilesAreNotFound) {
    // The standard search finds no such file: there is no entry to load.
    EXPECT_FALSE(SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, (dir_ / "none.ana").c_str(),
                            SYC_DEFAULT_DATA_DIR, nullptr));
}

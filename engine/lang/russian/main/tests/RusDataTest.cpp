// Global init of the Russian main task over data made by the writer: each
// reader against its format (the counts, columns and values the module
// reads), the search order of the three folders, the absent tables and the
// damaged files that fail the init (with a report, never a crash).
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "RusDataReaders.h"
#include "rus_codepages.h"
#include "rus_data_fixture.h"

namespace {

using sonaro_test::ReportCapture;

class RusData : public RusDataFixture {};

TEST_F(RusData, DefaultDescriptionLoadsEveryTable) {
    ReportCapture reports;
    ASSERT_EQ(Load(), 1) << reports.text();
    EXPECT_EQ(rus::LoadedBasePitch(), 120);
    // The entry at IndexCount() is the end entry: it sits behind the counted ones and can still be
    // read. Its key is the single byte FF, above every other byte value.
    EXPECT_STREQ(rus::IndexKey(rus::IndexCount()), "\xFF");
    EXPECT_NE(reports.text().find("Module daravel, Acces et chargements globaux :"),
              std::string::npos);
    EXPECT_NE(reports.text().find("\tpitch initialization\t"), std::string::npos);
}

TEST_F(RusData, InflexionIndexCountsRecordsByEndingLength) {
    ASSERT_EQ(Load("ending aaaaaaaaaa 0:1\nending bbbbbbbbb 0:2\nending ccccccccc 0:3\n"
                   "ending ddd 0:4\nending # 0:5\n"),
              1);
    // The subscript is the ending length, and "#" is the empty ending, counted at 0. The two
    // endings of nine letters give the 2 at index 9.
    const int expected[11] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 1};
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(rus::InflexionCount(k), expected[k]) << "length " << k;
    // Offsets of the length bytes, in file order.
    EXPECT_EQ(rus::InflexionOffset(10, 0), 0);
    // A record here takes its ending length plus four bytes. The first, with ten letters, fills 0
    // to 13, so the next begins at 14. That one has nine letters and takes 13 bytes, which puts
    // the third at 27.
    EXPECT_EQ(rus::InflexionOffset(9, 0), 14);
    EXPECT_EQ(rus::InflexionOffset(9, 1), 27);
}

TEST_F(RusData, RecordsOutOfOrderAreLeftOutOfTheIndex) {
    // The index expects lengths that never grow. After the three-letter ending the five-letter one
    // breaks the order, and from there on nothing is indexed: even "#", shorter than both, is
    // counted as 0.
    ASSERT_EQ(Load("ending aaaaaaaaaa\nending ccc\nending eeeee\nending #\n"), 1);
    EXPECT_EQ(rus::InflexionCount(10), 1);
    EXPECT_EQ(rus::InflexionCount(3), 1);
    EXPECT_EQ(rus::InflexionCount(5), 0);
    EXPECT_EQ(rus::InflexionCount(0), 0);
}

TEST_F(RusData, ClassStartsAreTheFirstWordsOfTheEndings) {
    ASSERT_EQ(Load("forms nonverb 3 #\nforms verb 1 \xD0\xB0\n"), 1);
    EXPECT_EQ(rus::ClassStart(false, 0), 0);
    // 255 starts, then the forms (a shared "#" first for classes without).
    EXPECT_EQ(rus::ClassStart(false, 1), 510);
    // The shared "#" takes two bytes at 510, a length byte and the character, so the first forms
    // given by the description begin at 512 in both tables.
    EXPECT_EQ(rus::ClassStart(false, 3), 512);
    EXPECT_EQ(rus::ClassStart(true, 1), 512);
}

TEST_F(RusData, TypeNamesAreCutFromTheirColumns) {
    ASSERT_EQ(Load("types adj 123456789\ntypes adj 1\n"), 1);
    // A name is stored as a length byte followed by its text, without relying on a terminator. The
    // first argument picks the column and the second the line, counted from 1.
    auto name = [](int g, int s) {
        const uint8_t* p = rus::TypeNameAt(g, s, 0);
        return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
    };
    // In 123456789 column 3 is the first character, column 4 the next four and column 5 the sixth.
    // The characters 7 to 9 belong to none of these three names.
    EXPECT_EQ(name(3, 1), "1");
    EXPECT_EQ(name(4, 1), "2345");
    EXPECT_EQ(name(5, 1), "6");
    // A line shorter than a column: the line end counts, then nothing.
    EXPECT_EQ(name(4, 2), "\n");
    EXPECT_EQ(name(5, 2), "");
}

TEST_F(RusData, DurationsSkipTheHeaderAndTheLastLine) {
    ASSERT_EQ(Load("duration a 80\nduration b_ 61\nduration _c 62\nduration d 63\nduration e 64\n"),
              1);
    // Four header lines, five rows and the end line: the end line is no row.
    ASSERT_EQ(rus::DurationCount(), 5);
    // Bytes 0 and 1 of a row are its two letters, where "_" in the description is stored as 0, and
    // the milliseconds are a 32-bit integer at byte 4. Rows count from 0, so with five rows index
    // 5 is the first to give null.
    const uint8_t* row = rus::DurationRow(1);
    EXPECT_EQ(row[0], 'b');
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(rus::DurationRow(2)[0], 0);
    EXPECT_EQ(rus::DurationRow(2)[1], 'c');
    int32_t ms;
    // The row is a plain byte pointer, so the number is copied out instead of being read through a
    // cast pointer, which could break the alignment and aliasing rules.
    std::memcpy(&ms, row + 4, 4);
    EXPECT_EQ(ms, 61);
    EXPECT_EQ(rus::DurationRow(5), nullptr);
}

TEST_F(RusData, DurationRowWithoutItsSecondBarFailsTheLoad) {
    ReportCapture reports;
    Write("");
    Replace("duration.par", "h\nh\nh\nh\na \xB3x 80\nend\n");
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    // The literal is split after \x8F because a hex escape takes every hex digit that follows, and
    // the F of "File" would be read as part of it.
    EXPECT_NE(reports.text().find("\x8F" "File " + Path("duration.par") + " not found"),
              std::string::npos);
}

TEST_F(RusData, ProsodyParamsFromTheirLinesAndMarks) {
    ASSERT_EQ(Load("param 0 150\nparam 18 50\nparam 19 1.25\nparam 34 300\nswitch 0 1\n"
                   "switch 4 7\nswitch 6 2\n"),
              1);
    // Parameters 0 and 18 are percentages in the file and are divided by 100 on loading: 150
    // becomes 1.5 and 50 becomes 0.5. Parameters 19 and 34 are kept as written, 1.25 and 300.
    EXPECT_FLOAT_EQ(rus::ProsodyFile(0), 1.5f);
    EXPECT_FLOAT_EQ(rus::ProsodyFile(18), 0.5f);
    EXPECT_FLOAT_EQ(rus::ProsodyFile(rus::kPitchRatioMax), 1.25f);
    EXPECT_FLOAT_EQ(rus::ProsodyFile(rus::kTapPitchLimit), 300.0f);
    EXPECT_EQ(rus::SwitchValue(rus::kReduceUnstressed), 1);
    EXPECT_EQ(rus::SwitchValue(rus::kLongWordRule), 7);
    EXPECT_EQ(rus::SwitchValue(rus::kConsonantRules), 2);
}

TEST_F(RusData, WordstrValueAfterTheFirstBarOfLineEight) {
    Write("");
    std::string text = Read("wordstr.par");
    // Line 8 as a reader of the format sees it: a value after its first │.
    size_t at = 0;
    for (int i = 1; i < 8; ++i)
        at = text.find('\n', at) + 1;
    const size_t end = text.find('\n', at);
    text.replace(at, end - at, "duration \xB3 150 \xB3 0");
    Replace("wordstr.par", text);
    ASSERT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 1);
    EXPECT_FLOAT_EQ(rus::ProsodyFile(0), 1.5f);
}

TEST_F(RusData, DigitWordsFollowTheSchema) {
    ASSERT_EQ(Load("zero 1 first\nzero 4 nol\ndigit 0 1 4 2 odnu\ndigit 1 2 7 0 dvadcati\n"
                   "digit 2 9 14 0 devjatsot\ndigit 3 11 11 0 odinnadcati\n"),
              1);
    EXPECT_EQ(rus::DigitSchema().size(), 373u);
    // The unit, tens and hundreds words are asked for by the digit character, the teens by their
    // number. A word the data does not give comes back as an empty string, not null, as for '1'
    // with 5 and 0.
    EXPECT_STREQ(rus::UnitWord('0', 3, 5), "nol");
    EXPECT_STREQ(rus::UnitWord('1', 4, 2), "odnu");
    EXPECT_STREQ(rus::UnitWord('1', 5, 0), "");
    EXPECT_STREQ(rus::TensWord('2', 7), "dvadcati");
    // One description row can serve two positions: the word given at 7 also answers for 8, and the
    // teen given at 11 also answers for 12.
    EXPECT_STREQ(rus::TensWord('2', 8), "dvadcati");
    EXPECT_STREQ(rus::HundredsWord('9', 14), "devjatsot");
    EXPECT_STREQ(rus::TeenWord(11, 11), "odinnadcati");
    EXPECT_STREQ(rus::TeenWord(11, 12), "odinnadcati");
}

TEST_F(RusData, DigitFileShorterThanTheSchemaFailsTheInit) {
    ReportCapture reports;
    Write("");
    const std::string text = Read("digit3.ini");
    Replace("digit3.ini", text.substr(0, text.size() / 2));
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find("lines, 373 needed"), std::string::npos);
}

TEST_F(RusData, PitchTableRowsFromThePhysicalLines) {
    ASSERT_EQ(Load("tune 1 AB 1 2 3\ntune 13 Z9 -1 200\n"), 1);
    // A row is bytes: two letters of the tune name, a 0 that ends it, then the numbers from byte
    // 3. Each number keeps only eight bits, so -1 has to be read back as signed while 200 has to
    // be read as unsigned. Tunes count from 1, and row 0 stays all zeros.
    const uint8_t* r1 = rus::PitchRow(1);
    EXPECT_EQ(r1[0], 'A');
    EXPECT_EQ(r1[1], 'B');
    EXPECT_EQ(r1[2], 0);
    EXPECT_EQ(r1[3], 1);
    EXPECT_EQ(r1[5], 3);
    EXPECT_EQ(static_cast<int8_t>(rus::PitchRow(13)[3]), -1);
    EXPECT_EQ(rus::PitchRow(13)[4], 200);
    for (int i = 0; i < rus::kPitchRowSize; ++i)
        EXPECT_EQ(rus::PitchRow(0)[i], 0);
}

TEST_F(RusData, PhysicalLineWithFewerThan39NumbersFailsTheLoad) {
    ReportCapture reports;
    Write("");
    Replace("physical.int", "T1 1 2 3\n");
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find("Initialization Physical Parameters Error"), std::string::npos);
}

TEST_F(RusData, TransfersOfSevenLinesGiveThreeRows) {
    Write("");
    // Lines are taken in pairs, so the seventh has no partner and is dropped, leaving three rows.
    // The first file gives the text before the blank and the second the text after it, which is
    // why "noblank" yields an empty string.
    Replace("tr_file1.lst", "a1 x\nb1 x\na2 x\nb2 x\na3 x\nb3 x\na4 x\n");
    Replace("tr_file2.lst", "x c1\nx d1\nx c2\nnoblank\nx c3\nx d3\nx c4\n");
    ASSERT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 1);
    EXPECT_EQ(rus::TransferCount(), 3);
    EXPECT_STREQ(rus::TransferText(1, 3, 0), "a3");
    EXPECT_STREQ(rus::TransferText(1, 3, 1), "b3");
    EXPECT_STREQ(rus::TransferText(2, 1, 1), "d1");
    EXPECT_STREQ(rus::TransferText(2, 2, 1), "");
    // Rows count from 1. Row 0 exists and is empty, whereas a row past the last one gives null, so
    // a caller must tell the two apart.
    EXPECT_STREQ(rus::TransferText(1, 0, 0), "");
    EXPECT_EQ(rus::TransferText(1, 4, 0), nullptr);
}

TEST_F(RusData, DictionaryIndexEntriesAndItsEndEntry) {
    ASSERT_EQ(Load("stem 0 \xD0\xB0\xD0\xB1\nstem 0 \xD0\xB2\nstem 1 \xD0\xB3\xD0\xB4 0102\n"
                   "indexend 7\n"),
              1);
    ASSERT_EQ(rus::IndexCount(), 2);
    // The key of a block is its last stem in the DOS code page: block 0 holds аб and в, hence в.
    // The values here equal the stems per block, 2 and 1, and the end entry carries the 7 set by
    // indexend.
    EXPECT_EQ(std::string(rus::IndexKey(0)), rus_test::Dos("в"));
    EXPECT_EQ(rus::IndexValue(0), 2);
    EXPECT_EQ(std::string(rus::IndexKey(1)), rus_test::Dos("гд"));
    EXPECT_EQ(rus::IndexValue(1), 1);
    EXPECT_STREQ(rus::IndexKey(2), "\xFF");
    EXPECT_EQ(rus::IndexValue(2), 7);
    EXPECT_EQ(rus::DictionaryBlocks(false), 2);
    EXPECT_EQ(rus::DictionaryBlock(false, 1)[0], 2); // the offset of its one entry
    EXPECT_EQ(rus::DictionaryBlock(false, 2), nullptr);
}

// Both dictionaries are read in place: every block is the file's own
// bytes.
TEST_F(RusData, DictionaryBlocksAreTheFilesBytes) {
    ASSERT_EQ(Load("stem 0 \xD0\xB0\xD0\xB1\nstem 0 \xD0\xB2\nstem 1 \xD0\xB3\xD0\xB4 0102\n"
                   "indexend 7\n"),
              1);
    for (bool forms : {false, true}) {
        std::ifstream in(dir_ + (forms ? "/s.dat" : "/d.dat"), std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The size is checked to be a whole number of blocks first, because the division on the
        // next line would silently drop a remainder.
        ASSERT_EQ(file.size() % rus::kDictionaryBlock, 0u);
        ASSERT_EQ(rus::DictionaryBlocks(forms), static_cast<int32_t>(file.size() / rus::kDictionaryBlock));
        for (int b = 0; b < rus::DictionaryBlocks(forms); ++b)
            EXPECT_EQ(std::memcmp(rus::DictionaryBlock(forms, b),
                                  file.data() + rus::kDictionaryBlock * static_cast<size_t>(b),
                                  rus::kDictionaryBlock),
                      0)
                << (forms ? "s.dat" : "d.dat") << " block " << b;
    }
}

TEST_F(RusData, DictionaryOfPartBlocksFailsTheInit) {
    ReportCapture reports;
    Write("");
    std::ifstream in(dir_ + "/d.dat", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One extra byte is enough to make the size no multiple of the block size.
    Replace("d.dat", file + "x");
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find("not whole blocks"), std::string::npos) << reports.text();
}

TEST_F(RusData, TwoByteIndexGivesOnlyTheEndEntry) {
    Write("");
    // The length 2 is passed because the text contains a zero byte, at which the plain constructor
    // would stop. The two bytes are the end value, low byte first, so 5. The FF key is not in the
    // file and must come from the reader.
    Replace("d.ind", std::string("\x05\x00", 2));
    ASSERT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 1);
    EXPECT_EQ(rus::IndexCount(), 0);
    EXPECT_STREQ(rus::IndexKey(0), "\xFF");
    EXPECT_EQ(rus::IndexValue(0), 5);
}

struct BadIndexCase {
    const char* name;
    // A std::string rather than a C string, since the damaged contents include zero bytes and an
    // empty file.
    std::string bytes;
};

class RusBadIndex : public RusDataFixture, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(RusBadIndex, FailsTheInitWithinItsBuffer) {
    ReportCapture reports;
    Write("");
    Replace("d.ind", GetParam().bytes);
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find("is damaged"), std::string::npos);
}

// An entry is a length byte, the key and a two-byte value, and a two-byte end value closes the
// file. Empty and OneByte cannot hold even the end value. Misaligned announces nine key bytes in a
// file of six. LongKey is consistent, 1 + 40 + 2 + 2 bytes, so it is refused for the length of its
// key alone.
INSTANTIATE_TEST_SUITE_P(Table, RusBadIndex,
                         ::testing::Values(BadIndexCase{"Empty", ""},
                                           BadIndexCase{"OneByte", std::string("\x01", 1)},
                                           BadIndexCase{"Misaligned", std::string("\x09" "ab\x01\x00\x00", 6)},
                                           BadIndexCase{"LongKey", std::string(1, '\x28') +
                                                                       std::string(40, 'k') +
                                                                       std::string("\x01\x00\x02\x00", 4)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RusData, FoldersAreSearchedCurrentThenDataThenDefault) {
    const std::string current = Write("pitch 101", "current");
    const std::string data = Write("pitch 102", "data");
    const std::string deflt = Write("pitch 103", "default");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(current.c_str()), 0);
    const int fromCurrent = rus::LoadRussianDataFrom(data.c_str(), deflt.c_str());
    const int32_t first = rus::LoadedBasePitch();
    // Only pitch.par is removed while the other files stay in the folder. The next load must still
    // succeed with 102, which shows that the search is made file by file and not once for a whole
    // folder.
    std::filesystem::remove(current + "/pitch.par");
    Restart();
    const int fromData = rus::LoadRussianDataFrom(data.c_str(), deflt.c_str());
    const int32_t second = rus::LoadedBasePitch();
    std::filesystem::remove(data + "/pitch.par");
    Restart();
    const int fromDefault = rus::LoadRussianDataFrom(data.c_str(), deflt.c_str());
    const int32_t third = rus::LoadedBasePitch();
    // The old working folder is restored before the results are checked. They were kept in locals
    // for this, so a wrong value cannot leave later tests running inside the temporary folder.
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(fromCurrent, 1);
    EXPECT_EQ(first, 101);
    EXPECT_EQ(fromData, 1);
    EXPECT_EQ(second, 102);
    EXPECT_EQ(fromDefault, 1);
    EXPECT_EQ(third, 103);
}

struct MissingCase {
    const char* file;
    const char* report;
};

class RusMissing : public RusDataFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(RusMissing, AbsentFileIsReportedAndFailsTheInit) {
    ReportCapture reports;
    Write("");
    std::filesystem::remove(Path(GetParam().file));
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find(GetParam().report), std::string::npos) << reports.text();
    // Two reports are expected: the one of the reader that missed its file, and the closing one
    // that refuses the whole init.
    EXPECT_NE(reports.text().find("data tables missing, global init refused"), std::string::npos);
}

// The report text is matched as the module words it, and the name in it may differ from the file
// removed: f2.dat is reported as "f.dat", vverb2.flx as "verb.flx" and s.dat as "s.ind".
INSTANTIATE_TEST_SUITE_P(
    Table, RusMissing,
    ::testing::Values(
        MissingCase{"f2.dat", "Cannot find the inflexion inform table \"f.dat\", module daravel."},
        MissingCase{"vverb2.flx",
                    "Cannot find the verb inflexion inform table \"verb.flx\", module daravel."},
        MissingCase{"types.adj", "Cannot find the file \"types.adj\", module daravel."},
        MissingCase{"s.dat", "Cannot find file \"s.ind\", module daravel."},
        MissingCase{"pitch.par", "Cannot find file \"pitch.par\", module daravel."}));

TEST_F(RusData, PitchParWithoutEqualsFailsTheInit) {
    ReportCapture reports;
    Write("");
    Replace("pitch.par", "pitch 120\n");
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find("File pitch.par is bad"), std::string::npos);
}

// Files cut in half, whose structure then shows the cut: the init fails
// with a report naming the file.
class RusTruncated : public RusDataFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RusTruncated, FailsTheInitWithAReport) {
    ReportCapture reports;
    // The description makes the tables large enough for a cut in half to show. The ten-letter
    // ending with three codes, for instance, fills most of f1.dat, so the half ends inside that
    // record.
    Write("ending aaaaaaaaaa 0:1 0:2 0:3\nending # 0:5\nforms verb 200 a b c\n"
          "stem 1 \xD0\xB0\n");
    const std::string text = Read(GetParam());
    Replace(GetParam(), text.substr(0, text.size() / 2));
    EXPECT_EQ(rus::LoadRussianDataFrom(dir_.c_str(), ""), 0);
    EXPECT_NE(reports.text().find(GetParam()), std::string::npos) << reports.text();
}

INSTANTIATE_TEST_SUITE_P(Table, RusTruncated,
                         ::testing::Values("f1.dat", "vverb1.flx", "types.vrb", "wordstr.par",
                                           "digit1.ini", "physical.int", "d.dat", "s.dat",
                                           "d.ind"));

// Bytes flipped at random in any file: the init succeeds or fails with a
// report; the sanitizers watch that nothing reads past a block.
TEST_F(RusData, FlippedBytesNeverCrashTheInit) {
    static const char* const kFiles[] = {
        "f1.dat",      "non_verb1.flx", "vverb1.flx",   "types.num",    "types.sub",
        "types.adj",   "types.vrb",     "duration.par", "wordstr.par",  "digit1.ini",
        "digit2.ini",  "digit3.ini",    "digit4.ini",   "physical.int", "tr_file1.lst",
        "tr_file2.lst", "d.dat",        "d.ind",        "s.dat",        "pitch.par"};
    const std::string description = "ending aaaaaaaaaa 0:1\nending bbb 0:2\nending # 0:5\n"
                                    "forms nonverb 2 a b\nstem 0 \xD0\xB0\nstem 1 \xD0\xB1\n";
    // The fixed seed gives the same sequence of files and flips on each run, so a failure can be
    // repeated.
    std::mt19937 rng(31);
    for (int round = 0; round < 200; ++round) {
        // All files are written afresh in each round, which keeps the damage of one round out of
        // the next.
        Write(description);
        const char* file = kFiles[rng() % (sizeof kFiles / sizeof kFiles[0])];
        std::string bytes = Read(file);
        // An empty file has no byte to flip, and the remainder by its size below would divide by
        // zero.
        if (bytes.empty()) continue;
        const int flips = 1 + static_cast<int>(rng() % 8);
        // The mask runs from 1 to 255 and is never 0, so each single flip changes its byte.
        for (int i = 0; i < flips; ++i)
            bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
        Replace(file, bytes);
        ReportCapture reports;
        const int ok = rus::LoadRussianDataFrom(dir_.c_str(), "");
        // Success is allowed, because a flip can land in content that no check covers. Only a
        // failure without a report is an error.
        if (!ok) EXPECT_FALSE(reports.text().empty()) << file;
        Restart();
    }
}

} // namespace

// The user exceptions task: the table size and hash, the bit readers, the
// dictionary reader with its refusals, and the task in a real channel of
// the task run (null, ini, except, null).
#include "FrontChannel.h"

#include <cstdio>
#include <cstring>

#include "BitReader.h"
#include "UserExcept.h"
#include "syk/SycMessage.h"

namespace {

struct SizeCase {
    uint32_t n, size;
};
class TableSize : public ::testing::TestWithParam<SizeCase> {};
TEST_P(TableSize, IsTheSmallestPrimeAboveAQuarterMore) {
    EXPECT_EQ(HashTableSize(GetParam().n), GetParam().size);
}
// The bounds exclude both ends and are truncated to whole numbers. For 10 the prime must lie
// between 12 and 15, which gives 13; for 100 between 125 and 150, which gives 127. For 4 nothing
// lies between 5 and 6, so the upper bound 6 itself is the size; 1 and 2 fall back in the same way
// to 1 and 3.
INSTANTIATE_TEST_SUITE_P(Sizes, TableSize,
                         ::testing::Values(SizeCase{100, 127}, SizeCase{10, 13}, SizeCase{1, 1},
                                           SizeCase{2, 3}, SizeCase{4, 6}, SizeCase{1000, 1259}));

struct HashCase {
    const char* key;
    uint32_t size, hash;
};
class Hash : public ::testing::TestWithParam<HashCase> {};
TEST_P(Hash, OfTheKeyBytes) {
    const HashCase& c = GetParam();
    EXPECT_EQ(HashCode(reinterpret_cast<const uint8_t*>(c.key),
                       static_cast<int>(std::strlen(c.key)), c.size),
              c.hash);
}
// a: 97 * 256 = 24832, 24832 mod 127 = 67; ab: 24930 mod 127 = 38;
// abc: 38, then 38 * 256 + 99 = 9827, mod 127 = 48.
INSTANTIATE_TEST_SUITE_P(Keys, Hash,
                         ::testing::Values(HashCase{"a", 127, 67}, HashCase{"ab", 127, 38},
                                           HashCase{"abc", 127, 48}, HashCase{"a", 1, 0}));

// Checks the range, not exact values. A table of one chain leaves 0 as the sole result, and at
// 2147483647 a running hash times 256 no longer fits 32 bits, so the reduction must still hold
// there. The blank after \xf9 ends the hex escape, and sizeof key - 1 leaves out the terminating
// zero.
TEST(HashCode, StaysInsideTheTableForLongAndLargeKeys) {
    const uint8_t key[] = "\xff\xfe\xfd\xfc\xfb\xfa\xf9 long key of bytes";
    for (uint32_t size : {1u, 2u, 127u, 65521u, 2147483647u})
        EXPECT_LT(HashCode(key, sizeof key - 1, size), size) << size;
}

// The index, the bit position and the bit count belong to the caller, and the readers advance
// them. 0xA5 is 10100101: two single reads give 1 and 0 and leave position 5, the six bits 100101
// that remain are 0x25, and the position then goes back to 7 in the next byte.
TEST(BitReaders, ReadBytesAndBitsFromTheMostSignificantBit) {
    const uint8_t data[] = {0xA5, 0x3C};
    int index = 0, pos = 7, bits = 0;
    EXPECT_EQ(GetNextBit(&index, 2, &pos, data), 1);
    EXPECT_EQ(GetNextBit(&index, 2, &pos, data), 0);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(GetRemainingBits(&bits, &index, 2, &pos, data), 0x25); // bits 5..0 of A5
    EXPECT_EQ(bits, 6);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(GetRemainingBits(&bits, &index, 2, &pos, data), 0x3C);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(GetRemainingBits(&bits, &index, 2, &pos, data), 0); // at the end: nothing changes
    // A 0 at the end looks the same as a 0 bit; the index, equal to the length, is what tells a
    // caller that the data has run out.
    EXPECT_EQ(GetNextBit(&index, 2, &pos, data), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(pos, 7);
    index = 0, pos = 0;
    EXPECT_EQ(GetNextBit(&index, 2, &pos, data), 1); // bit 0 of A5, then the next byte
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pos, 7);
}

// Builds the dictionary of a file and gives what the build reported.
struct Built {
    bool ok;
    std::string trace;
};
// Reporting is reset before and after the build, so each build starts and leaves the reporter in
// the same state. The messages go to a temporary file that is read back whole into the result.
Built BuildWithTrace(const std::string& path, std::vector<uint8_t>* dict) {
    SycResetReporting();
    FILE* trace = std::tmpfile();
    SycSetTraceFile(trace);
    Built b{BuildUserDictionary(path.c_str(), dict), {}};
    // A stream open for both writing and reading needs a flush or a reposition between the two, or
    // the reads that follow are undefined.
    std::fflush(trace);
    std::rewind(trace);
    char chunk[512];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, trace)) > 0;)
        b.trace.append(chunk, n);
    // The reporter lets go of the stream before it is closed, so that no later message is written
    // to a closed file.
    SycSetTraceFile(nullptr);
    std::fclose(trace);
    SycResetReporting();
    return b;
}

class Dictionary : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so each has its own freshly built dictionary. A failed
    // ASSERT here keeps the test body from running, and the bodies can therefore use dict_ without
    // checking it.
    void SetUp() override {
        const Built b = BuildWithTrace(std::string(VANTOR_TEST_DATA) + "/userdic.txt", &dict_);
        ASSERT_TRUE(b.ok);
        text_ = b.trace;
    }
    std::vector<uint8_t> dict_;
    std::string text_;
};

// The reports are searched for as raw bytes, and the accented letters are written as escapes
// because they must match byte for byte: 0xE9 in one message, 0x82 in another. The order of the
// reports is not checked.
TEST_F(Dictionary, RefusesBrokenLinesWithTheirReports) {
    for (const char* report :
         {"EXCEPT: trop de mots (6) dans une exception pour:\n q r s t u v ",
          ", max mots: 5 mots\n", "EXCEPT: nombre de mots diff\xE9rent pour p q ",
          "EXCEPT: pas de Code phonetique pour sem ",
          "EXCEPT: pas d'indicateur de fin de grapheme pour nada\n",
          "EXCEPT: l'exception [dup] est un doublon, il est donc ignor\x82!\n",
          "nb exceptions : 5\n"})
        EXPECT_NE(text_.find(report), std::string::npos) << report << "\n" << text_;
    // The refused line of six words does not raise the largest word count, which would otherwise
    // widen the window of the task.
    EXPECT_EQ(UserDictionaryMaxWords(dict_.data()), 3);
}

TEST_F(Dictionary, FindsEntriesAndCaseFreeOnesOnlyWhenMarked) {
    const uint8_t* d = dict_.data();
    EXPECT_STREQ(UserDictionaryFind(d, "a b", false), "[aa\"##bb\"]");
    EXPECT_STREQ(UserDictionaryFind(d, "dup", false),
                 "[dd\"uu\"pp\"]"); // the first of the duplicates
    // "a" begins the entry "a b" but is no entry itself: a key must match whole, not as a prefix.
    EXPECT_EQ(UserDictionaryFind(d, "a", false), nullptr);
    EXPECT_EQ(UserDictionaryFind(d, "p q", false), nullptr);
    // With caseFree set, an unmarked entry such as "dup" stays hidden although the plain search
    // finds it.
    EXPECT_NE(UserDictionaryFind(d, "casa", true), nullptr);
    EXPECT_EQ(UserDictionaryFind(d, "dup", true), nullptr);
    // The value keeps its opening and closing marks, and these tell a spelling in "<>" from
    // phonetics in "[]".
    EXPECT_STREQ(UserDictionaryFind(d, "soletra", false), "<s\xF3 letra>");
}

// Bytes that cannot be a whole dictionary are refused as a file, with the
// report naming it; a last line without its line end that is a whole entry
// is not a cut.
struct FileCase {
    // The label becomes part of both the file name and the test name, so it must be unique and
    // made of letters and digits. The report is looked for in accepted files too, where it is the
    // entry count.
    const char* label;
    std::string bytes;
    bool refused;
    const char* report;
};
class DictionaryFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DictionaryFile, IsRefusedOnlyWhenItCannotBeWhole) {
    const FileCase& c = GetParam();
    const std::string path = ::testing::TempDir() + "userdic_" + c.label + ".txt";
    // Binary mode writes the bytes unchanged; a text mode that translates line ends would alter
    // the cases about the last line.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
    }
    std::vector<uint8_t> dict;
    const Built b = BuildWithTrace(path, &dict);
    EXPECT_EQ(b.ok, !c.refused);
    EXPECT_NE(b.trace.find(c.report), std::string::npos) << b.trace;
    std::remove(path.c_str());
}

const std::string kHead = "// iso8859-1\n", kEntry = "casa : [kk\"aa\"zz\"aa\"]\n";
// NulByte gives its length explicitly, since a string built from the bare literal would stop at
// the zero byte. The literal after \xE9 is split because the "e" that follows is a hex digit and
// would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Files, DictionaryFile,
    ::testing::Values(
        FileCase{"Empty", "", true, "EXCEPT: Fichier d'exceptions vide : "},
        FileCase{"NulByte", kHead + std::string("ca\0sa : [kk\"]\n", 15), true,
                 "contient un octet nul"},
        FileCase{"LongLine", kHead + std::string(1100, 'a') + " : [aa\"]\n", true,
                 "une ligne est trop longue"},
        FileCase{"CutInsideThePhonetics", kHead + kEntry + "dois : [dd\"oo", true,
                 "sa derni\xE8re ligne est coup\xE9" "e"},
        FileCase{"CutBeforeTheColon", kHead + kEntry + "do", true, "endommag\xE9"},
        FileCase{"LastEntryWithoutLineEnd", kHead + kEntry + "dois : [dd\"oo\"]", false,
                 "nb exceptions : 2\n"},
        FileCase{"BrokenLineInsideIsSkipped", kHead + "nada\n" + kEntry, false,
                 "nb exceptions : 1\n"}),
    [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.label); });

struct ChannelCase {
    const char* label;
    std::string input;
    std::vector<std::string> expected; // item lines beginning with "SYC_", blanks made single
};

const std::string kS = "SYC_PTM_SEPR { }", kFin = "SYC_FIN STREAM";
std::string W(const std::string& w) {
    return "SYC_PTM_WORD {" + w + "}";
}
// The expected text has no closing brace because the printed item goes on over further lines.
// Those do not begin with "SYC_", so the filter of the channel test drops them.
std::string E(const std::string& ortho) {
    return "SYC_EXCEPT {ortho[" + ortho + "]";
}

class ExceptChannel : public FrontChannel, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ExceptChannel, ReplacesListedRunsOfWords) {
    auto lines = Compact(Run({"ini", "except"}, GetParam().input));
    EXPECT_EQ(runResult_, 0) << trace_;
    std::vector<std::string> items;
    for (auto& l : lines)
        if (l.rfind("SYC_", 0) == 0) items.push_back(l);
    EXPECT_EQ(items, GetParam().expected) << trace_;
}

// The window holds three words, the largest count in the dictionary. In "a b d" the run of three
// is not listed, so "a b" is replaced and "d" passes on. In "a b, x" the comma ends the run early
// and comes out as a word of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptChannel,
    ::testing::Values(
        ChannelCase{"TwoOfThreeWordsMatch", "a b d\n", {E("a"), kS, E("b"), kS, W("d"), kS, kFin}},
        ChannelCase{"LongestRunMatches", "a b c\n", {E("a"), kS, E("b"), kS, E("c"), kS, kFin}},
        ChannelCase{"PunctuationAfterAnEntry",
                    "a b, x\n",
                    {E("a"), kS, E("b"), kS, W(","), kS, W("x"), kS, kFin}},
        ChannelCase{"CaseFreeEntryAnywhere", "x Casa\n", {W("x"), kS, E("Casa"), kS, kFin}},
        ChannelCase{"CapitalAfterAPeriodMatchesLowerCase",
                    "Fim. Dup\n",
                    {W("Fim."), kS, E("Dup"), kS, kFin}},
        ChannelCase{"CapitalElsewhereDoesNotMatch", "x Dup\n", {W("x"), kS, W("Dup"), kS, kFin}},
        ChannelCase{"SpellingEntry", "soletra\n", {E("soletra"), kS, kFin}}),
    [](const ::testing::TestParamInfo<ChannelCase>& i) { return std::string(i.param.label); });

// The entry value is "<s\xF3 letra>", and the item shows it without its angle brackets. All lines
// are joined first because these fields need not stand on the line that begins with "SYC_".
TEST_F(FrontChannel, SpellingGoesToTheRuleFieldAndPhoneticsToThePhoneField) {
    auto lines = Compact(Run({"ini", "except"}, "soletra casa\n"));
    ASSERT_EQ(runResult_, 0) << trace_;
    std::string all;
    for (auto& l : lines)
        all += l + "\n";
    EXPECT_NE(all.find("reglo[s\xF3 letra]"), std::string::npos) << all;
    EXPECT_NE(all.find("ortho[casa]"), std::string::npos) << all;
}

} // namespace

namespace {

// Runs all four front-end tasks in order. The filter drops the SYC_DIACR and SYC_ALPHA lines,
// which leaves words, separators and the end mark to compare. "a b" is still replaced when the
// word after it carries the full stop.
TEST_F(FrontChannel, WholeFrontEndOnAClientText) {
    front_test::RunOptions o;
    o.resources = "rsrc.dsc";
    auto lines = Compact(
        Run({"predoc", "ini", "abrev", "except"}, front_test::ReadAll(Data("front.txt")), o));
    ASSERT_EQ(runResult_, 0) << trace_;
    std::vector<std::string> items;
    for (auto& l : lines)
        if (l.rfind("SYC_", 0) == 0 && l.rfind("SYC_DIACR", 0) != 0 && l.rfind("SYC_ALPHA", 0) != 0)
            items.push_back(l);
    EXPECT_EQ(items, (std::vector<std::string>{W("Emiss\xE3o,"), kS, W("et"), kS, W("cetera"), kS,
                                               E("a"), kS, E("b"), kS, W("d."), kS, kFin}))
        << trace_;
}

} // namespace

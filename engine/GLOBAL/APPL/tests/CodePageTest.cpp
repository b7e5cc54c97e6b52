// Tests of the code-page tag reader and the conversion tables. The DOS and
// 866 tables are checked byte by byte against the system's iconv (the
// published mappings) plus the engine's listed departures; the 1250
// permutation is checked for being one and for its Polish letters.
#include "APPL/CPAGE/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <set>
#include <string>

namespace sonaro {
namespace {

// Checks the tag reader and the in-place converter case by case, and reads the conversion tables
// directly, indexed by byte value minus 128. For the DOS and 866 tables the expected byte comes
// from iconv unless a case lists a departure, and a second test sends each kept byte through
// ConvertCodePage and an inverse map back to its source. The 1250 table gets its own tests because
// it moves bytes around and deletes none. The tests share no state and can run in any order.
struct TagCase {
    const char* line;
    int id;
};

class CodePageTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(CodePageTag, MapsToId) {
    // The reader changes the line it is given, so the literal of the case is copied into a
    // writable string first.
    std::string line = GetParam().line;
    EXPECT_EQ(CodePageOfTag(line.data()), GetParam().id) << GetParam().line;
}

// Id 0 is the DOS page and also the answer for a line without a usable tag. The page number has to
// end where the tag ends: "//iso8859-1" gives 11 but "//iso8859-15" gives 0, and "//cp12510" is
// not read as a shorter number. Blanks may stand in for the hyphens, as in "//iso 8859 6", but the
// two slashes must be adjacent.
INSTANTIATE_TEST_SUITE_P(
    Tags, CodePageTag,
    ::testing::Values(TagCase{"//ISO8859-1", 11}, TagCase{"// iso8859-1", 11},
                      TagCase{" \t\r\n//  Iso8859-1 abbreviations", 11},
                      TagCase{"//iso-8859-2", 14}, TagCase{"//iso 8859 6", 17},
                      TagCase{"//iso8859-15", 0}, TagCase{"//iso88591", 0},
                      TagCase{"//iso8859-3", 0}, TagCase{"//iso8858-1", 0}, TagCase{"//iso", 0},
                      TagCase{"//iso8859", 0}, TagCase{"//iso8859-", 0}, TagCase{"//cp1251", 13},
                      TagCase{"//CP866", 12}, TagCase{"//cpm1256", 16}, TagCase{"//cp1256", 16},
                      TagCase{"//cp1250", 0}, TagCase{"//cp12510", 0}, TagCase{"//cpm1251", 0},
                      TagCase{"//dos", 0}, TagCase{"//", 0}, TagCase{"//   ", 0},
                      TagCase{"iso8859-1", 0}, TagCase{"/ /iso8859-1", 0}, TagCase{"", 0}));

TEST(CodePageTagLine, IsLowerCasedInPlace) {
    char line[] = "// ISO8859-1 Liste";
    // The lower-casing covers the whole line, so the word after the tag changes too.
    CodePageOfTag(line);
    EXPECT_STREQ(line, "// iso8859-1 liste");
}

// Byte b of page `from` as a single byte of page `to`, 0 when it has none.
uint8_t IconvByte(const char* from, const char* to, uint8_t b) {
    iconv_t cd = iconv_open(to, from);
    // 0xFF stands for a missing converter, yet it is also a possible result for a real byte.
    // Callers therefore probe with 'A', whose converted value is 0x41, before trusting other
    // results.
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFF;
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // iconv returns -1 for a character the target page lacks. The length test also turns a result
    // of no byte or of several bytes into "no equivalent".
    if (r == static_cast<size_t>(-1) || op - out != 1) return 0;
    return static_cast<uint8_t>(out[0]);
}

// One table under test with the iconv names of its two pages; departures maps a source byte to the
// value the engine uses in place of iconv's.
struct Published {
    const char* name;
    const CodePageTable* table;
    const char* from;
    const char* to;
    std::map<uint8_t, uint8_t> departures;
};

class PublishedMapping : public ::testing::TestWithParam<Published> {};

TEST_P(PublishedMapping, EqualsIconvWithDepartures) {
    const Published& p = GetParam();
    // Without this stop, a system lacking the converter would report a mismatch for nearly every
    // byte.
    ASSERT_NE(IconvByte(p.from, p.to, 'A'), 0xFF) << "iconv lacks " << p.from;
    for (int b = 128; b < 256; ++b) {
        auto d = p.departures.find(static_cast<uint8_t>(b));
        // The departure list is asked first. For "dos", byte 0xF9 must give the listed 0xB7, while
        // 0x84 is not listed and must give iconv's 0xE4.
        uint8_t want =
            d != p.departures.end() ? d->second : IconvByte(p.from, p.to, static_cast<uint8_t>(b));
        EXPECT_EQ((*p.table)[b - 128], want) << p.name << " byte 0x" << std::hex << b;
    }
}

// A kept character comes back through the inverse table: no two source
// bytes share a target, so the conversion loses nothing it keeps.
TEST_P(PublishedMapping, KeptCharactersRoundTrip) {
    const Published& p = GetParam();
    std::map<uint8_t, uint8_t> inverse;
    for (int b = 128; b < 256; ++b) {
        uint8_t t = (*p.table)[b - 128];
        // Zero marks a deleted byte. Many sources share it, so it has no inverse.
        if (t == 0) continue;
        EXPECT_TRUE(inverse.emplace(t, static_cast<uint8_t>(b)).second)
            << p.name << ": two bytes map to 0x" << std::hex << int(t);
    }
    for (auto [target, source] : inverse) {
        char text[2] = {static_cast<char>(source), 0};
        // The page id follows from the first letter of the name, "dos" or "866". A third table in
        // the suite would need its own choice here.
        ConvertCodePage(text, p.name[0] == 'd' ? CP_DOS : CP_DOS866);
        EXPECT_EQ(inverse.at(static_cast<uint8_t>(text[0])), source);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PublishedMapping,
    ::testing::Values(Published{"dos",
                                &kDosToAnsi,
                                "CP437",
                                "CP1252",
                                {{0xAA, 0}, {0xF9, 0xB7}, {0xFA, 0}, {0xFC, 0xB3}, {0xFF, 0}}},
                      Published{"866", &k866To1251, "CP866", "CP1251", {{0xF9, 0x95}, {0xFF, 0}}}),
    [](const auto& info) { return std::string("cp") + info.param.name; });

TEST(Permutation1250, IsAPermutationWithItsInverse) {
    std::set<uint8_t> targets;
    int changed = 0;
    for (int b = 128; b < 256; ++b) {
        // 128 sources with 128 distinct targets means that no two bytes fall together.
        targets.insert(k1250To88592[b - 128]);
        changed += k1250To88592[b - 128] != b;
    }
    EXPECT_EQ(targets.size(), 128u);
    // An odd number of moved bytes shows that the table is not made of plain swaps alone; at least
    // one cycle is longer.
    EXPECT_EQ(changed, 23);

    CodePageTable inverse{};
    // Subtracting 128 from the target relies on the table sending upper-half bytes to the upper
    // half.
    for (int b = 128; b < 256; ++b)
        inverse[k1250To88592[b - 128] - 128] = static_cast<uint8_t>(b);
    std::string all;
    // Byte 0 is left out because it would end the text.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string text = all;
    ConvertCodePage(text.data(), CP_WIN1250);
    for (char& c : text)
        if (static_cast<uint8_t>(c) >= 128)
            c = static_cast<char>(inverse[static_cast<uint8_t>(c) - 128]);
    EXPECT_EQ(text, all);
}

TEST(Permutation1250, TradesPlaces) {
    char text[] = "\x8A\xA9";
    // Each byte must be converted once from its original value; a second pass over the text would
    // swap the two back.
    ConvertCodePage(text, CP_WIN1250);
    EXPECT_STREQ(text, "\xA9\x8A");
}

TEST(Permutation1250, PolishLettersAsIconv) {
    // Only letters present in both pages can be compared with iconv: 0xA5 moves to 0xA1, 0xD3
    // stays. A byte such as 0xA9 has no ISO 8859-2 equivalent, but the permutation still gives it
    // a place.
    for (uint8_t b : {0xA5, 0xB9, 0xC6, 0xE6, 0xCA, 0xEA, 0xA3, 0xB3, 0xD1, 0xF1, 0xD3, 0xF3, 0x8C,
                      0x9C, 0x8F, 0x9F, 0xAF, 0xBF})
        EXPECT_EQ(k1250To88592[b - 128], IconvByte("CP1250", "ISO-8859-2", b))
            << std::hex << int(b);
}

struct ConvertCase {
    const char* name;
    int id;
    std::string in;
    std::string out;
};

class Conversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Conversion, InPlace) {
    std::string text = GetParam().in;
    // The result is 1 even when nothing changes, as for id 127 or an empty text.
    EXPECT_EQ(ConvertCodePage(text.data(), GetParam().id), 1);
    // Rereading through c_str() stops at the terminator the conversion wrote. The string object
    // does not notice the shrinking: the five bytes of the box case become "ab" while its size
    // stays 5.
    EXPECT_EQ(std::string(text.c_str()), GetParam().out);
}

// Box characters are deleted and the text closes up, but a text made of nothing else becomes the
// single byte 0x7F instead of an empty one. The box literal is split before "b" because a hex
// escape would otherwise swallow that letter.
INSTANTIATE_TEST_SUITE_P(
    Texts, Conversion,
    ::testing::Values(
        ConvertCase{"DosLetters", 0, "Emiss\x84o \x87\x82\x80 ok", "Emiss\xE4o \xE7\xE9\xC7 ok"},
        ConvertCase{"DosBoxDeletedClosesUp", 0,
                    "a\xC9\xCD\xBB"
                    "b",
                    "ab"},
        ConvertCase{"DosOnlyBoxGives127", 0, "\xC9\xCD\xCD\xBB\xBA\xC8\xBC", "\x7F"},
        ConvertCase{"DosDepartures", 0, "\xAA\xF9\xFA\xFC\xFF.", "\xB7\xB3."},
        ConvertCase{"Cyrillic866", 12, "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xF9",
                    "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\x95"},
        ConvertCase{"Arabic1256", 16, "\xC8\xC7\xC8 \xA1\xE1\xF7\xE2\xA0", "bAb ,l/\xA0"},
        ConvertCase{"Arabic88596", 17, "\xC8\xC7\xE9\xE0\xD9\xF3", "bAA\xE0`"},
        ConvertCase{"Iso1Unchanged", 11, "\x80\xE9\xFF", "\x80\xE9\xFF"},
        ConvertCase{"Win1251Unchanged", 13, "\xC0\xFF", "\xC0\xFF"},
        ConvertCase{"Iso2Unchanged", 14, "\xA1\xB1", "\xA1\xB1"},
        ConvertCase{"NoneUnchanged", 127, "\x84", "\x84"},
        ConvertCase{"EmptyStaysEmpty", 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageName, NamesEveryId) {
    EXPECT_STREQ(CodePageName(0), "dos Code PC/DOS");
    EXPECT_STREQ(CodePageName(18), "Polish Windows Code Page 1250");
    // Id 127 means no code page, so it has no name.
    EXPECT_EQ(CodePageName(127), nullptr);
}

} // namespace
} // namespace sonaro

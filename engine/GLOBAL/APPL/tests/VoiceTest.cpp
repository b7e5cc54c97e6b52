// Tests of the voice file: the field parsers (language, country and code
// page; prosody model; signal coding), whole files with their limits and
// bad lines, the look-ups, the voice directory in plain and mapped runs,
// and the voice mode table.
#include "ApplTestSupport.h"

#include <cstring>
#include <set>

#include "APPL/VOX/Voice.h"

namespace {

// Tests the voice file from its single fields up to whole files, then the fixed table of voice
// modes. The three field parsers are called directly with tables of cases; VoiceLoad then reads
// complete files, and the look-ups work on the table it leaves behind. Loading is all or nothing:
// a bad line or too many voices leaves no voice defined. Reasons for a failure are checked in the
// trace, where messages are compared literally, so their spelling is part of what the tests fix.
struct LanguageCase {
    const char* field;
    bool ok;
    int language, country, codePage;
};

class VoiceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(VoiceLanguage, TakesFieldApartFromTheRight) {
    const LanguageCase& c = GetParam();
    // The start value of -1 shows whether a result was written. Country and code page are checked
    // even for a refused field, since the parser still sets them; the language counts only when
    // the field is accepted.
    int language = -1, country = -1, codePage = -1;
    char word[80];
    EXPECT_EQ(VoiceParseLanguage(c.field, &language, &country, &codePage, word, sizeof word), c.ok)
        << c.field;
    if (c.ok) {
        EXPECT_EQ(language, c.language) << c.field;
    }
    EXPECT_EQ(country, c.country) << c.field;
    EXPECT_EQ(codePage, c.codePage) << c.field;
}

// A missing country is 0 and a missing code page is 127, because 0 is a real page: "dutch.DUT.dos"
// gives it. In "fr.FRA.iso8859-1" the page 11 comes off first, then country 250, then language 1.
// The language goes by its beginning, so "francais" is 1 too, but "fra" is refused. An unfamiliar
// word such as "unknown" is accepted as language 0. Tags pass in lower or upper case, whereas
// "Iso8859-1" is not recognised.
INSTANTIATE_TEST_SUITE_P(
    Fields, VoiceLanguage,
    ::testing::Values(
        LanguageCase{"fr.FRA.iso8859-1", true, 1, 250, 11}, LanguageCase{"fr.iso", true, 1, 0, 11},
        LanguageCase{"en.USA", true, 4, 850, 127}, LanguageCase{"es.xyz.abc", true, 5, 0, 127},
        LanguageCase{"francais", true, 1, 0, 127}, LanguageCase{"f", false, 0, 0, 127},
        LanguageCase{"fra", false, 0, 0, 127}, LanguageCase{"br.BRA.iso8859-1", true, 10, 76, 11},
        LanguageCase{"deutsch.DEU.ISO8859-1", true, 2, 280, 11},
        LanguageCase{"ru.RUS.cp1251", true, 9, 810, 13}, LanguageCase{"ru.cp866", true, 9, 0, 12},
        LanguageCase{"pl.POL.iso8859-2", true, 11, 616, 14},
        LanguageCase{"arabic.ARA.cpm1256", true, 12, 1, 16},
        LanguageCase{"ar.iso8859-6", true, 12, 0, 17},
        LanguageCase{"dutch.DUT.dos", true, 13, 528, 0},
        LanguageCase{"en.GBR.Iso8859-1", true, 4, 0, 127}, LanguageCase{"unknown", true, 0, 0, 127},
        LanguageCase{"INCO.CHE", true, 0, 756, 127}, LanguageCase{"dani", true, 8, 0, 127},
        LanguageCase{"FRx", false, 0, 0, 127}));

// One coding field with the four values expected from it; they matter only when ok is true.
struct CodingCase {
    const char* field;
    bool ok;
    int coding, rate, number, flag;
};

class VoiceCoding : public ::testing::TestWithParam<CodingCase> {};

TEST_P(VoiceCoding, SplitsAtDots) {
    const CodingCase& c = GetParam();
    // -1 is a valid result for a missing number, so the start value has to be something else.
    int coding = -9, rate = -9, number = -9, flag = -9;
    char bad[32] = {};
    ASSERT_EQ(VoiceParseCoding(c.field, &coding, &rate, &number, &flag, bad, sizeof bad), c.ok)
        << c.field;
    // For a refused field the four outputs are left unchecked.
    if (!c.ok) return;
    EXPECT_EQ(coding, c.coding) << c.field;
    EXPECT_EQ(rate, c.rate) << c.field;
    EXPECT_EQ(number, c.number) << c.field;
    EXPECT_EQ(flag, c.flag) << c.field;
}

// A lone "-" sets all four values to 0, whereas a named coding without further parts gets number
// -1 and flag 1. "fl.16000.2.M" splits into coding 100, rate 16000, number 2 and flag 0. Adjacent
// dots count as one separator, so in "p48..5" the 5 becomes the rate, not the number.
INSTANTIATE_TEST_SUITE_P(Fields, VoiceCoding,
                         ::testing::Values(CodingCase{"-", true, 0, 0, 0, 0},
                                           CodingCase{"l", true, 3, 0, -1, 1},
                                           CodingCase{"lin.8000", true, 3, 8000, -1, 1},
                                           CodingCase{"fl.16000.2.M", true, 100, 16000, 2, 0},
                                           CodingCase{"HNM.16000.-.i", true, 120, 16000, -1, 1},
                                           CodingCase{"A.8000.1.0", true, 2, 8000, 1, 1},
                                           CodingCase{"mu.-.3.x", true, 1, 0, 3, 0},
                                           CodingCase{"G721", true, 101, 0, -1, 1},
                                           CodingCase{"p48..5", true, 48, 5, -1, 1},
                                           CodingCase{"hdl", true, 33, 0, -1, 1},
                                           CodingCase{"Mic", false, 0, 0, 0, 0},
                                           CodingCase{"pcm.16000", false, 0, 0, 0, 0}));

struct ProsodyCase {
    const char* word;
    bool ok;
    int model;
};

class VoiceProsody : public ::testing::TestWithParam<ProsodyCase> {};

TEST_P(VoiceProsody, ByPrefix) {
    int model = -1;
    EXPECT_EQ(VoiceParseProsody(GetParam().word, &model), GetParam().ok) << GetParam().word;
    // The model is compared only for accepted words.
    if (GetParam().ok) {
        EXPECT_EQ(model, GetParam().model) << GetParam().word;
    }
}

// A lone "-" selects model 2, the same as "DIAlogue", while "--" is refused. Upper and mixed case
// are accepted, and "Lu" fails because it is shorter than the prefix.
INSTANTIATE_TEST_SUITE_P(
    Words, VoiceProsody,
    ::testing::Values(ProsodyCase{"-", true, 2}, ProsodyCase{"lux", true, 0},
                      ProsodyCase{"publique", true, 1}, ProsodyCase{"DIAlogue", true, 2},
                      ProsodyCase{"mrpa", true, 7}, ProsodyCase{"hibrido", true, 3},
                      ProsodyCase{"REDE", true, 4}, ProsodyCase{"regras", true, 5},
                      ProsodyCase{"conc", true, 6}, ProsodyCase{"--", false, 0},
                      ProsodyCase{"Lu", false, 0}));

// Reads the fixture's three voices through VoiceRecord and then checks the raw table behind them.
TEST_F(ApplTest, VoiceFixtureParsesEveryField) {
    ASSERT_EQ(VoiceLoad(Data("voix.dsc").c_str()), 1);
    ASSERT_EQ(VoiceCount(), 3);
    SycVoice v;
    ASSERT_TRUE(VoiceRecord(0, &v));
    EXPECT_EQ(v.language, 10);
    EXPECT_EQ(v.country, 76);
    EXPECT_EQ(v.codePage, 11);
    EXPECT_STREQ(v.userDict, "ana_exc.txt");
    EXPECT_EQ(v.sex, 0);
    EXPECT_EQ(v.pitchMin, 90);
    EXPECT_EQ(v.pitchMed, 200);
    EXPECT_EQ(v.pitchMax, 320);
    EXPECT_EQ(v.phoneRate, 100);
    EXPECT_EQ(v.pauseRate, 100);
    EXPECT_EQ(v.energy, 80);
    EXPECT_EQ(v.prosody, 3);
    EXPECT_STREQ(v.rules, "ana.rgl");
    EXPECT_STREQ(v.descriptor, "ana16.dsc");
    EXPECT_EQ(v.coding, 3);
    EXPECT_EQ(v.rate, 16000);
    EXPECT_EQ(v.number, -1);
    EXPECT_EQ(v.flag, 1);

    // A continued line, and a line of 13 fields.
    ASSERT_TRUE(VoiceRecord(1, &v));
    EXPECT_EQ(v.language, 4);
    EXPECT_EQ(v.country, 850);
    // 127 again means that the voice names no code page.
    EXPECT_EQ(v.codePage, 127);
    EXPECT_STREQ(v.userDict, "");
    EXPECT_EQ(v.sex, 1);
    EXPECT_EQ(v.prosody, 7);
    EXPECT_STREQ(v.descriptor, "bruno16.dsc");
    EXPECT_EQ(v.coding, 120);
    EXPECT_EQ(v.number, -1);
    ASSERT_TRUE(VoiceRecord(2, &v));
    EXPECT_EQ(v.sex, 0);
    EXPECT_EQ(v.prosody, 0);
    // All four coding values are 0 here, the same result the parser gives for "-".
    EXPECT_EQ(v.coding, 0);
    EXPECT_EQ(v.rate, 0);
    EXPECT_EQ(v.number, 0);
    EXPECT_EQ(v.flag, 0);
    // Valid indexes end at the count minus one.
    EXPECT_FALSE(VoiceRecord(3, &v));

    // The raw record keeps the fixed layout.
    const uint8_t* table = VoiceTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[VOX_OFF_LANGUAGE], 10);
    // Records follow each other every SYC_VOICE_SIZE bytes, and the country takes two bytes, low
    // byte first: 850 is 0x0352, stored as 0x52 and then 0x03.
    EXPECT_EQ(table[SYC_VOICE_SIZE + VOX_OFF_COUNTRY], 850 & 0xFF);
    EXPECT_EQ(table[SYC_VOICE_SIZE + VOX_OFF_COUNTRY + 1], 850 >> 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(table + VOX_OFF_RULES), "ana.rgl");
    EXPECT_NE(Trace().find("Voice description in \t"), std::string::npos);
}

TEST_F(ApplTest, VoiceLookUps) {
    // The fields are name, language, user dictionary, sex, three pitches, two speeds, energy,
    // prosody, rules and descriptor. "Ana" appears twice to show which entry wins.
    std::string path = Write("voix.dsc", "Ana fr - f 1 2 3 4 5 6 - r d\n"
                                         "Bob fr - m 1 2 3 4 5 6 - r d\n"
                                         "Ana de - f 1 2 3 4 5 6 - r d\n");
    ASSERT_EQ(VoiceLoad(path.c_str()), 1);
    // An empty or null name selects the first voice.
    EXPECT_EQ(VoiceFind(""), 0);
    EXPECT_EQ(VoiceFind(nullptr), 0);
    EXPECT_EQ(VoiceFind("Bob"), 1);
    EXPECT_EQ(VoiceFind("bob"), -1);
    // With a repeated name the first entry is found and the one at index 2 is hidden.
    EXPECT_EQ(VoiceFind("Ana"), 0);
    // The two out-of-range sides differ: -1 gives the first voice, while an index past the end
    // gives "no_voice".
    EXPECT_STREQ(VoiceGet(-1), "Ana");
    EXPECT_STREQ(VoiceGet(1), "Bob");
    EXPECT_STREQ(VoiceGet(3), "no_voice");
    // This directory comes without the trailing slash that the resource directory carries.
    EXPECT_EQ(VoiceDirectory(), dir_.string());
}

TEST_F(ApplTest, VoiceFileOf36LoadsAnd37Fails) {
    ASSERT_EQ(VoiceLoad(Data("voix36.dsc").c_str()), 1);
    EXPECT_EQ(VoiceCount(), 36);
    EXPECT_STREQ(VoiceGet(35), "V35");
    // Clearing the 36 voices makes the count of 0 below speak for the failed load alone: the
    // voices read before the limit was hit must be gone as well.
    VoiceReset();
    EXPECT_EQ(VoiceLoad(Data("voix37.dsc").c_str()), 0);
    EXPECT_EQ(VoiceCount(), 0);
    std::string t = Trace();
    EXPECT_NE(t.find("Too much voices in " + Data("voix37.dsc") + "\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Augmentez la valeur de MAX_SYC_VOX dans appl\n"), std::string::npos);
    EXPECT_NE(t.find("impossible to red voice definition file "), std::string::npos);
}

TEST_F(ApplTest, VoiceEmptyFileDefinesNoVoice) {
    // A file that can be read but defines nothing counts as a failure.
    EXPECT_EQ(VoiceLoad(Data("voix_empty.dsc").c_str()), 0);
    EXPECT_NE(Trace().find("no defined voice in " + Data("voix_empty.dsc")), std::string::npos);
}

TEST_F(ApplTest, VoiceMissingFile) {
    EXPECT_EQ(VoiceLoad((dir_ / "none.dsc").c_str()), 0);
    EXPECT_NE(Trace().find("impossible to open voice definition file "), std::string::npos);
}

TEST_F(ApplTest, VoiceNameFromResources) {
    std::string voices = Write("mine.dsc", "Zed fr - f 1 2 3 4 5 6 - r d\n");
    std::string rsrc = Write("rsrc.dsc", "Syc.VoxDsc : " + voices + "\n");
    ASSERT_EQ(SycLoadResources(rsrc.c_str()), 1);
    // A null path makes the loader take the file name from the Syc.VoxDsc resource, so the
    // resources must be loaded first.
    ASSERT_EQ(VoiceLoad(nullptr), 1);
    EXPECT_STREQ(VoiceGet(0), "Zed");
}

struct BadLineCase {
    const char* name;
    const char* line;
    const char* message; // the check's own message, "" when it has none
};

// Runs each bad line inside an otherwise correct file.
class VoiceBadLine : public ApplTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(VoiceBadLine, FailsTheWholeFile) {
    const BadLineCase& c = GetParam();
    // The bad line stands between two good ones, so the test also proves that a voice already read
    // is thrown away.
    std::string path = Write("voix.dsc", std::string("Good fr - f 1 2 3 4 5 6 - r d\n") + c.line +
                                             "\nAfter fr - f 1 2 3 4 5 6 - r d\n");
    EXPECT_EQ(VoiceLoad(path.c_str()), 0);
    EXPECT_EQ(VoiceCount(), 0);
    EXPECT_EQ(VoiceFind("Good"), -1);
    std::string t = Trace();
    // An empty message is found at position 0, so cases without a message of their own pass here
    // and rest on the next check.
    EXPECT_NE(t.find(c.message), std::string::npos) << t;
    EXPECT_NE(t.find(std::string("Incorrect voice definition line:\n") + c.line + "\n"),
              std::string::npos)
        << t;
}

// A name of 16 characters is already too long. Negative numbers are read and then refused with
// their own message, while "x" in place of a number, or a line of 12 fields, brings just the
// general one. The thirteenth field is required; the coding after it is optional.
INSTANTIATE_TEST_SUITE_P(
    Lines, VoiceBadLine,
    ::testing::Values(
        BadLineCase{"LongName", "Sixteen_chars_xx fr - f 1 2 3 4 5 6 - r d",
                    "ATTENTION      \tToo long voice name: Sixteen_chars_xx\n"},
        BadLineCase{"Sex", "V fr - x 1 2 3 4 5 6 - r d", "incorrect sexe declaration  (h/f) : x\n"},
        BadLineCase{"Pitch", "V fr - f 1 -2 3 4 5 6 - r d",
                    "incorrect pitch informations : 1, -2, 3\n"},
        BadLineCase{"Speed", "V fr - f 1 2 3 -4 5 6 - r d",
                    "incorrect speed informations : -4, 5\n"},
        BadLineCase{"Energy", "V fr - f 1 2 3 4 5 -6 - r d", "incorrect energy information : -6\n"},
        BadLineCase{"Language", "V f.FRA - f 1 2 3 4 5 6 - r d", "Unknown Language : f\n"},
        BadLineCase{"Prosody", "V fr - f 1 2 3 4 5 6 xyz r d", "Unknown Prosody : xyz\n"},
        BadLineCase{"Coding", "V fr - f 1 2 3 4 5 6 - r d pcm.8000", "Unknown Coding : pcm\n"},
        BadLineCase{"TwelveFields", "V fr - f 1 2 3 4 5 6 - r", ""},
        BadLineCase{"NotANumber", "V fr - f 1 2 x 4 5 6 - r d", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Derives the expected voice id, data file and display name of each row from its short name, so
// the columns of the mode table cannot drift apart.
TEST(VoiceModes, TableRowsAreWellFormed) {
    std::set<std::string> ids;
    for (int i = 0; i < VOICE_MODE_COUNT; ++i) {
        const VoiceModeEntry& m = *VoiceModeGet(i);
        // A GUID has 36 characters, and the braces make 38.
        EXPECT_EQ(std::strlen(m.modeId), 38u) << i;
        EXPECT_TRUE(ids.insert(m.modeId).second) << "duplicate " << m.modeId;
        std::string shortName = m.shortName;
        EXPECT_LE(shortName.size(), 8u);
        std::string upper;
        for (char c : shortName)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string voiceId = m.voiceId;
        // An id ending in "CT" marks the variant, whose data file ends in ".dct" instead of
        // ".dat".
        bool variant = voiceId.size() > 2 && voiceId.ends_with("CT");
        // The two digits after the upper-case short name are the sampling rate in kHz.
        std::string rate = voiceId.substr(upper.size(), 2);
        EXPECT_TRUE(voiceId.starts_with(upper)) << voiceId;
        std::string lower;
        for (char c : shortName)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::string(m.dataFile), lower + rate + (variant ? ".dct" : ".dat"));
        // Going through a number drops the leading zero: "08" in the id appears as "8Khz" in the
        // display name.
        int khz = std::stoi(rate);
        EXPECT_TRUE(std::string(m.displayName).starts_with("Orvane ")) << m.displayName;
        EXPECT_TRUE(std::string(m.displayName)
                        .ends_with("(" + shortName + " " + std::to_string(khz) + "Khz)"))
            << m.displayName;
    }
    // 70 lies past the last row, and a negative index is refused in the same way.
    EXPECT_EQ(VoiceModeGet(70), nullptr);
    EXPECT_EQ(VoiceModeGet(-1), nullptr);
}

// Rows are addressed by fixed index, so inserting or reordering rows breaks these checks. They
// hold single rows to literal values, which the derived checks above cannot do.
TEST(VoiceModes, KnownRows) {
    EXPECT_STREQ(VoiceModeGet(0)->modeId, "{174FBCF3-90F2-11d1-94C6-0000E8C80D7C}");
    EXPECT_STREQ(VoiceModeGet(46)->modeId, "{2A0EF83C-ED18-4564-BA6E-C1B04398093E}");
    EXPECT_TRUE(std::string(VoiceModeGet(46)->dataFile).ends_with("16.dct"));
    EXPECT_TRUE(std::string(VoiceModeGet(47)->dataFile).ends_with("08.dat"));
    EXPECT_TRUE(
        std::string(VoiceModeGet(67)->displayName).starts_with("Orvane Latin American Spanish ("));
    // The variant keeps the display name of the plain 16 kHz mode.
    EXPECT_STREQ(VoiceModeGet(2)->displayName, VoiceModeGet(0)->displayName);
}

} // namespace

// Clipora.ini: reading with empty defaults and atoi conversion, the two
// buffer sizes of [Options] and [Flag], and writing one key at a time.
#include <gtest/gtest.h>

#include "ReaderSettings.h"
#include "TestSupport.h"

using namespace clipora;

// Conversion is checked by itself through a table of texts, then the settings class is checked
// over a real file in a temporary folder. Each fixture test writes the ini text first and builds a
// ReaderSettings on that path afterwards, so what it reads comes from disk, and the write test
// compares the whole file byte for byte.
struct AtoiCase {
    const char* text;
    int value;
};

class Atoi : public ::testing::TestWithParam<AtoiCase> {};

TEST_P(Atoi, TakesTheLeadingNumber) {
    EXPECT_EQ(atoiLike(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, Atoi,
                         ::testing::Values(AtoiCase{"1", 1}, AtoiCase{"2x", 2}, AtoiCase{"abc", 0},
                                           AtoiCase{"-3", -3}, AtoiCase{" 42", 42},
                                           AtoiCase{"+7z", 7}, AtoiCase{"", 0}));

class Settings : public ::testing::Test {
  protected:
    void Write(const std::string& text) { std::ofstream(file()) << text; }
    std::filesystem::path file() const {
        return std::filesystem::path(dir_.path().toStdString()) / "Clipora.ini";
    }
    QTemporaryDir dir_;
};

TEST_F(Settings, MissingAndEmptyKeysAreAlikeAndValuesConvertLikeAtoi) {
    // Section and first key differ in case from the names asked for below, so the lookup must
    // ignore case. An empty value reads as nullopt, while "fast" is a value and converts to 0.
    Write("[options]\nonTopMost=0\nAutomatic=\nPitch=3abc\nSpeed=fast\n");
    ReaderSettings s(file());
    EXPECT_EQ(s.read(kOptions, "OnTopMost"), 0);
    EXPECT_EQ(s.read(kOptions, "Automatic"), std::nullopt);
    EXPECT_EQ(s.read(kOptions, "Mouth"), std::nullopt);
    EXPECT_EQ(s.read(kOptions, "Pitch"), 3);
    EXPECT_EQ(s.read(kOptions, "Speed"), 0);
    EXPECT_EQ(ReaderSettings(file().parent_path() / "none.ini").read(kFlag, "IDflag"),
              std::nullopt);
}

TEST_F(Settings, FlagKeysAreReadIntoTenCharacters) {
    // Both values have eleven digits. The ten characters for [Flag] include the terminator, so
    // nine digits remain: 123456789.
    Write("[Flag]\nIDVoice=12345678901\n[Options]\nPitch=12345678901\n");
    ReaderSettings s(file());
    EXPECT_EQ(s.read(kFlag, "IDVoice"), 123456789);
    EXPECT_EQ(s.read(kOptions, "Pitch"), 2147483647); // no cut; atoi saturates
}

TEST_F(Settings, WritesChangeOneKeyAndKeepTheRest) {
    // The file uses CRLF, and the added section must too, after a blank line.
    Write("; mine\r\n[Options]\r\nPitch=1\r\nOther=x\r\n");
    ReaderSettings s(file());
    ASSERT_TRUE(s.write(kOptions, "Pitch", "3"));
    ASSERT_TRUE(s.write(kFlag, "IDVoice", 13));
    EXPECT_EQ(testsupport::readFile(file()),
              "; mine\r\n[Options]\r\nPitch=3\r\nOther=x\r\n\r\n[Flag]\r\nIDVoice=13\r\n");
}

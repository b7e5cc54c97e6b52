// The bytes the engine library makes of a client's UTF-8 text for each
// language's pre-processing: the sequence naming the set, the letters of
// Polish in ISO 8859-2, of Russian in Windows-1251, of the other languages
// in Windows-1252, stand-ins for punctuation a set lacks, transliterations
// of foreign letters, and a blank for any other character it lacks or a
// byte that is not UTF-8.
#include <gtest/gtest.h>

#include "EngineText.h"

using namespace sonaro::tts;
using platform::sapi::WORD;

namespace {

struct TextCase {
    const char* name;
    WORD language;
    const char* utf8;
    const char* bytes; // after the sequence
};

class EngineTextBytes : public ::testing::TestWithParam<TextCase> {};

TEST_P(EngineTextBytes, AreTheSetTheLanguageReads) {
    const TextCase& c = GetParam();
    const std::string text = c.utf8;
    const std::string want =
        std::string(charset_sequence(charset_for_language(c.language))) + c.bytes;
    EXPECT_EQ(engine_text_for_language(c.language, text.c_str(), text.size() + 1), want);
}

using namespace platform::sapi;

INSTANTIATE_TEST_SUITE_P(
    Languages, EngineTextBytes,
    ::testing::Values(
        // ą ę ł ń ó ś ź ż and their capitals Ą Ł Ś Ź Ż in ISO 8859-2.
        TextCase{"PolishLetters", LANG_POLISH,
                 "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 "
                 "ja\xC5\xBA\xC5\x84",
                 "Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1"},
        TextCase{"PolishCapitals", LANG_POLISH, "\xC4\x84\xC5\x81\xC5\x9A\xC5\xB9\xC5\xBB",
                 "\xA1\xA3\xA6\xAC\xAF"},
        // The quotes ISO 8859-2 lacks become plain ones; the euro a blank.
        TextCase{"PolishQuotes", LANG_POLISH, "\xE2\x80\x9Etak\xE2\x80\x9D 5\xE2\x82\xAC",
                 "\"tak\" 5 "},
        TextCase{"Russian", LANG_RUSSIAN,
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80 "
                 "\xD1\x91\xD0\x81",
                 "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \xB8\xA8"},
        TextCase{"RussianLatinAccent", LANG_RUSSIAN, "caf\xC3\xA9", "cafe"},
        TextCase{"Portuguese", LANG_PORTUGUESE_BR,
                 "Emiss\xC3\xA3o \xC3\xA0 ordem, Pr\xC3\xA9"
                 "datado \xE2\x82\xAC",
                 "Emiss\xE3o \xE0 ordem, Pr\xE9"
                 "datado \x80"},
        TextCase{"FrenchDashAndEllipsis", LANG_FRENCH,
                 "d\xC3\xA9j\xC3\xA0 \xE2\x80\x94 oui\xE2\x80\xA6", "d\xE9j\xE0 \x97 oui\x85"},
        TextCase{"CyrillicInPortuguese", LANG_PORTUGUESE_BR,
                 "a\xD0\x96"
                 "b",
                 "aZhb"},
        TextCase{"ChineseInPortuguese", LANG_PORTUGUESE_BR, "a \xE4\xBD\xA0 b", "a   b"},
        TextCase{"NotUtf8", LANG_PORTUGUESE_BR,
                 "a\xE3"
                 "b\xC3",
                 "a b "},
        TextCase{"FourBytesAndOverlong", LANG_POLISH, "x\xF0\x9F\x98\x80y\xC0\xAF", "x y  "}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST(EngineText, AZeroIsABlankAndTheSizeEndsTheText) {
    const char text[] = "ab\0cd";
    EXPECT_EQ(to_engine_charset(text, sizeof text, EngineCharset::Latin1), "ab cd");
    EXPECT_EQ(to_engine_charset(text, 1, EngineCharset::Latin1), "a");
    EXPECT_EQ(to_engine_charset(nullptr, 4, EngineCharset::Latin1), "");
    // A sequence cut by the size is not read past it.
    const char cut[] = "\xC5\x82";
    EXPECT_EQ(to_engine_charset(cut, 1, EngineCharset::Latin2), " ");
}

TEST(EngineText, EachSetHasTheSequenceTheFrontEndKnows) {
    EXPECT_EQ(charset_sequence(EngineCharset::Latin2), "\\alpha{iso8859-2}");
    EXPECT_EQ(charset_sequence(EngineCharset::Cyrillic), "\\alpha{cp1251}");
    EXPECT_EQ(charset_sequence(EngineCharset::Latin1), "\\alpha{cp1252}");
    EXPECT_EQ(charset_for_language(LANG_POLISH), EngineCharset::Latin2);
    EXPECT_EQ(charset_for_language(LANG_RUSSIAN), EngineCharset::Cyrillic);
    EXPECT_EQ(charset_for_language(LANG_ENGLISH_US), EngineCharset::Latin1);
}

} // namespace

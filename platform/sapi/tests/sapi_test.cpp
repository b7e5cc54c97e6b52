// GUID texts, the code page of a language and the loader's refusal of
// anything but a plain name in an absolute folder.
#include <gtest/gtest.h>

#include "platform/sapi/library.h"

using namespace platform::sapi;

// Feeds parse_guid one text at a time and prints each GUID that parses back through guid_text, so
// parser and printer check each other. The library tests need no library built for them: they go
// by what load refuses and by the address of a function in the code under test.
struct GuidCase {
    const char* text;
    bool valid;
};

class GuidParse : public ::testing::TestWithParam<GuidCase> {};

TEST_P(GuidParse, ParsesOnlyTheBracedForm) {
    const auto g = parse_guid(GetParam().text);
    EXPECT_EQ(g.has_value(), GetParam().valid);
    if (g) {
        // guid_text writes upper case, so the "4e4c" of the second case has to be raised before
        // the texts can match.
        std::string upper = GetParam().text;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(guid_text(*g), upper);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GuidParse,
    ::testing::Values(GuidCase{"{1B9AC531-526D-11D4-9AFA-00105A40EA60}", true},
                      GuidCase{"{55EC51DF-3B28-4e4c-A459-3ABDF61FB163}", true},
                      GuidCase{"1B9AC531-526D-11D4-9AFA-00105A40EA60", false},
                      GuidCase{"{1B9AC531-526D-11D4-9AFA-00105A40EA6}", false},
                      GuidCase{"{1B9AC531-526D-11D4-9AFA-00105A40EA6G}", false},
                      GuidCase{"{1B9AC531+526D-11D4-9AFA-00105A40EA60}", false}));

TEST(Guid, FieldsFollowTheText) {
    // constexpr has the text parsed while compiling; a malformed one would stop the build, since
    // value() on an empty optional is no constant expression.
    constexpr GUID g = guid("{2EC34DA0-C743-11CD-80E5-00AA003E4B50}");
    static_assert(g.data1 == 0x2EC34DA0u && g.data2 == 0xC743 && g.data3 == 0x11CD);
    // The eight bytes run across the last dash: "80" at position 20 is byte 0, "50" at position 35
    // is byte 7.
    static_assert(g.data4[0] == 0x80 && g.data4[7] == 0x50);
    EXPECT_NE(IID_ITTSNotifySinkA, IID_ITTSNotifySink2);
}

TEST(CodePage, PolishAndRussianHaveTheirOwn) {
    EXPECT_EQ(code_page_for_language(LANG_POLISH), 1250);
    EXPECT_EQ(code_page_for_language(LANG_RUSSIAN), 1251);
    EXPECT_EQ(code_page_for_language(LANG_PORTUGUESE_BR), 1252);
    EXPECT_EQ(code_page_for_language(LANG_FRENCH), 1252);
}

TEST(Library, RefusesRelativeFoldersAndPathNames) {
    Library lib;
    EXPECT_FALSE(lib.load("relative", "x.so"));
    // With an absolute folder, the refusal has to come from the name.
    EXPECT_FALSE(lib.load(program_folder(), "../x.so"));
    EXPECT_FALSE(lib.load(program_folder(), "sub/x.so"));
    EXPECT_FALSE(lib.load(program_folder(), ""));
    // A bare library name the search path would find is not found here.
    EXPECT_FALSE(lib.load(program_folder(), "libc.so.6"));
    EXPECT_FALSE(lib.loaded());
}

TEST(Library, ProgramFolderIsAbsolute) {
    EXPECT_TRUE(program_folder().is_absolute());
    EXPECT_EQ(own_folder(reinterpret_cast<const void*>(&program_folder)), program_folder());
}

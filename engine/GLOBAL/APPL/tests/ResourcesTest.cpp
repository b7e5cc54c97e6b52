// Tests of the resource file: line splitting into key and value, look-ups
// by joined key parts, the directory header, and the missing-file case.
#include "ApplTestSupport.h"

#include "APPL/RSRC/Resources.h"
#include "sycstd/SycStandard.h"

namespace {

// Loads small resource files and asks for their values by key. The loaded table is kept between
// calls, so each test calls SycLoadResources before its look-ups. A look-up returns null for an
// unknown key and can also copy out the directory of the loaded file.
struct LineCase {
    const char* name;
    const char* line;
    const char* key;
    const char* value;
};

class ResourceLine : public ApplTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ResourceLine, SplitsKeyAndValue) {
    const LineCase& c = GetParam();
    std::string path = Write("rsrc.dsc", std::string(c.line) + "\n");
    ASSERT_EQ(SycLoadResources(path.c_str()), 1);
    // The key goes in as one ready-joined part, so this tests the splitting of the line and not
    // the joining of parts.
    const char* v = GetResourceList(nullptr, std::span<const char* const>(&c.key, 1));
    // A key without a value yields an empty string, so null can only mean that the key was not
    // found.
    ASSERT_NE(v, nullptr) << c.line;
    EXPECT_STREQ(v, c.value);
}

// The key ends at the first blank or tab and the colon is optional. Only a colon right after the
// key separates: "Path : C:\synth\x" keeps the later one in its value, and blanks inside a value
// stay.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResourceLine,
    ::testing::Values(LineCase{"ColonWithBlanks", "Syc.CanauxDsc   :   canaux.dsc", "Syc.CanauxDsc",
                               "canaux.dsc"},
                      LineCase{"ThreeWords", "Morenda.Lexique lexique.dat extra", "Morenda.Lexique",
                               "lexique.dat extra"},
                      LineCase{"TabsAfterKey", "Key\t\tvalue", "Key", "value"},
                      LineCase{"EmptyValue", "Key :", "Key", ""},
                      LineCase{"OnlyKey", "Lonely", "Lonely", ""},
                      LineCase{"ColonInsideValue", "Path : C:\\synth\\x", "Path", "C:\\synth\\x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplTest, ResourceFixtureLooksUpJoinedParts) {
    ASSERT_EQ(SycLoadResources(Data("rsrc.dsc").c_str()), 1);
    // The parts up to the closing nullptr are joined with dots, giving "Syc.CanauxDsc"; the next
    // line passes a key already joined.
    EXPECT_STREQ(GetResource(nullptr, "Syc", "CanauxDsc", nullptr), "canaux.dsc");
    EXPECT_STREQ(GetResource(nullptr, "Syc.VoxDsc", nullptr), "voix.dsc");
    EXPECT_STREQ(GetResource(nullptr, "Morenda", "Lexique", nullptr), "lexique.dat  extra words");
    EXPECT_STREQ(GetResource(nullptr, "Indented", "Key", nullptr), "value with blanks");
    EXPECT_STREQ(GetResource(nullptr, "Long", "Line", nullptr), "first part   second part");
    EXPECT_EQ(GetResource(nullptr, "syc", "canauxdsc", nullptr), nullptr); // case counts
    // The beginning of a key is not a key.
    EXPECT_EQ(GetResource(nullptr, "Syc", nullptr), nullptr);
    EXPECT_NE(Trace().find("Ressources in\t\t\t"), std::string::npos);
}

TEST_F(ApplTest, ResourceNoPartsGivesDirectory) {
    std::string path = Write("rsrc.dsc", "A : b\n");
    ASSERT_EQ(SycLoadResources(path.c_str()), 1);
    std::string dir = dir_.string() + "/";
    // With no key parts the result is the directory itself, with its trailing slash.
    EXPECT_EQ(std::string(GetResource(nullptr, nullptr)), dir);
    char out[SYC_PATH_MAX];
    EXPECT_STREQ(GetResource(out, "A", nullptr), "b");
    // The buffer receives the directory, not the value, even when a key is found.
    EXPECT_EQ(std::string(out), dir);
}

TEST_F(ApplTest, ResourceMissingFileIsNotAnError) {
    ASSERT_EQ(SycLoadResources((dir_ / "absent.dsc").c_str()), 1);
    char out[SYC_PATH_MAX];
    EXPECT_EQ(GetResource(out, "Syc", "VoxDsc", nullptr), nullptr);
    // Without a file the directory falls back to this default.
    EXPECT_STREQ(out, "/usr/local/lib/synth");
}

TEST_F(ApplTest, ResourceTooLongKeyIsRefused) {
    std::string path = Write("rsrc.dsc", "A : b\n");
    ASSERT_EQ(SycLoadResources(path.c_str()), 1);
    // Both lengths give null, so the trace message is what identifies the refusal at 320. A part
    // of 319 is simply not found.
    std::string part(320, 'k');
    EXPECT_EQ(GetResource(nullptr, part.c_str(), nullptr), nullptr);
    EXPECT_NE(Trace().find("Ressource request for too much long properties list\n"),
              std::string::npos);
    std::string fits(319, 'k');
    EXPECT_EQ(GetResource(nullptr, fits.c_str(), nullptr), nullptr);
}

} // namespace

// Registry keys as ini files: where the files are found, key paths that
// are refused, creation of missing keys, and the engine's defaults.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/settings/engine_settings.h"
#include "platform/settings/profile.h"
#include "platform/settings/registry.h"

namespace platform::settings {
namespace {

namespace fs = std::filesystem;

// Points the engine's configuration at a fresh folder for one test.
class ConfigDir : public testing::Test {
  protected:
    // The variable outranks XDG_CONFIG_HOME and HOME, so the tests do not touch the user's own
    // configuration.
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "registry-XXXXXX").string();
        dir_ = ::mkdtemp(t.data());
        ::setenv(kConfigDirEnv, dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(kConfigDirEnv);
        fs::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }
    fs::path dir_;
};

// The refused paths cover an empty path, a trailing and a doubled backslash, dot parts in the last
// and in a middle place, and slashes. In "x\../../etc" the last part is "../../etc", which is not
// equal to ".." but is refused for its '/'.
TEST_F(ConfigDir, KeyPathIsTheFileOfItsLastPart) {
    EXPECT_EQ(key_file(kToolsKey), dir_ / "Orvane TTS Tools.ini");
    EXPECT_EQ(key_file(kSapiEngineKey), dir_ / "Orvane TTS SAPI Engine.ini");
    for (const char* bad : {"", "SOFTWARE\\", "SOFTWARE\\..", "a\\.\\b", "a/b", "..",
                            "SOFTWARE\\\\x", "x\\../../etc"})
        EXPECT_TRUE(key_file(bad).empty()) << bad;
}

// Takes the sources away one by one, from the strongest down, so each step shows the next one
// taking over. "Sonaro" is appended to the XDG and HOME folders but not to the explicit one. With
// nothing left the result is empty rather than a relative path.
TEST(ConfigFolder, EnvironmentThenXdgThenHome) {
    ::setenv(kConfigDirEnv, "/tmp/explicit", 1);
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(engine_config_dir(), fs::path("/tmp/explicit"));
    ::unsetenv(kConfigDirEnv);
    EXPECT_EQ(engine_config_dir(), fs::path("/tmp/xdg/Sonaro"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    ::setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(engine_config_dir(), fs::path("/tmp/home/.config/Sonaro"));
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_TRUE(engine_config_dir().empty());
}

// The second read names section and key in another case than the file does, and " 16 " has to scan
// to 16 despite its blanks.
TEST_F(ConfigDir, ValuesComeFromTheSectionOfTheSubkey) {
    write("Orvane TTS Tools.ini", "[Kestra]\nDefVoice=Brazilian\n[Brazilian]\nData=/opt/voices/br\n"
                                  "[SpeechParam]\nDicoFreq= 16 \n");
    EXPECT_EQ(read_engine_string(kToolsKey, "Kestra", "DefVoice"), "Brazilian");
    EXPECT_EQ(read_engine_string(kToolsKey, "brazilian", "data"), "/opt/voices/br");
    EXPECT_EQ(read_engine_int(kToolsKey, "SpeechParam", "DicoFreq"), 16);
}

struct DefaultCase {
    std::string_view key, section, value;
    const char* text;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in testing::Test a second
// time beside the one ConfigDir already derives from.
class EngineDefaults : public ConfigDir, public testing::WithParamInterface<DefaultCase> {};

// The folder is fresh and empty, so every value comes from the defaults. The integer read must
// agree with a scan of the default text: "32768" gives 32768, while "null" and "" have no digits
// and give 0.
TEST_P(EngineDefaults, MissingValueGivesItsDefault) {
    const auto& c = GetParam();
    EXPECT_EQ(read_engine_string(c.key, c.section, c.value), c.text) << c.section << "/" << c.value;
    EXPECT_EQ(read_engine_int(c.key, c.section, c.value), scan_setting_int(c.text, 0));
}

// AnyVoice is an arbitrary section name: voice sections get their defaults without being known by
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineDefaults,
    testing::Values(DefaultCase{kToolsKey, "Kestra", "DefVoice", "NO_VOICE_SECTION"},
                    DefaultCase{kToolsKey, "Kestra", "CustomCmdLine", ""},
                    DefaultCase{kToolsKey, "KestraPath", "DataCommon", "null"},
                    DefaultCase{kToolsKey, "KestraPath", "Error", "null"},
                    DefaultCase{kToolsKey, "AnyVoice", "Data", "null"},
                    DefaultCase{kToolsKey, "AnyVoice", "CustomCmdLine", ""},
                    DefaultCase{kToolsKey, "SpeechParam", "DicoFreq", "0"},
                    DefaultCase{kSapiEngineKey, "Server Configuration", "BookmarkExt", "1"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "DBufSize", "32768"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "FifoSize", "-1"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "Debug", "0"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "CyclFifo", "1"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "FifoFill", "0"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "CtrlPhoSync", "0"},
                    DefaultCase{kSapiEngineKey, "WAVEOUT", "OptimDataSet", "0"}));

TEST_F(ConfigDir, KestraPathDataIsNotAVoiceValue) {
    // Data belongs to voice sections only; KestraPath has no default for it.
    EXPECT_FALSE(engine_setting_default(kToolsKey, "KestraPath", "Data"));
    EXPECT_TRUE(engine_setting_default(kToolsKey, "English_US", "Data"));
    // The same section and value under the other key have no default, so the key path counts too.
    EXPECT_FALSE(engine_setting_default(kSapiEngineKey, "English_US", "Data"));
}

TEST_F(ConfigDir, OpeningAMissingKeyCreatesIt) {
    // With the folder itself gone, open() has to create folder, file and section.
    fs::remove_all(dir_);
    auto k = RegistryKey::open(kToolsKey, "Kestra", false);
    ASSERT_TRUE(k);
    // Creating the section adds no keys, so the value is still missing.
    EXPECT_FALSE(k->value("DefVoice"));
    EXPECT_TRUE(Profile::load(dir_ / "Orvane TTS Tools.ini")->has_section("Kestra"));
    // Owner bits only: group and others get no access to a folder that open() creates.
    EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(k->set_value("DefVoice", "x")); // opened for reading
    // The lower-case name finds the existing [Kestra] section, so both handles work on the same
    // one.
    auto w = RegistryKey::open(kToolsKey, "kestra", true);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->set_value("DefVoice", "Brazilian"));
    // The older read-only handle sees the new value because value() looks at the file's current
    // state on each call.
    EXPECT_EQ(k->value("defvoice"), "Brazilian");
    // Line breaks in a name or text, and a bracket in a section name, are refused before anything
    // is written, since they would change the line structure of the file.
    EXPECT_FALSE(w->set_value("Bad\nName", "x"));
    EXPECT_FALSE(w->set_value("Name", "two\nlines"));
    EXPECT_FALSE(RegistryKey::open(kToolsKey, "Bad]Section", false));
}

// The stored value has 80 characters, but the read returns only the first 49.
TEST_F(ConfigDir, StringReadIsCutToItsBuffer) {
    write("Orvane TTS Tools.ini", "[Kestra]\nDefVoice=" + std::string(80, 'v') + "\n");
    EXPECT_EQ(read_engine_string(kToolsKey, "Kestra", "DefVoice").size(), 49u);
}

// "big" has no leading digits and falls back to the default of 32768, where get_profile_int would
// give 0. "3x" stops at the letter and gives 3.
TEST_F(ConfigDir, IntegerThatDoesNotScanGivesTheDefault) {
    write("Orvane TTS SAPI Engine.ini", "[WAVEOUT]\nDBufSize=big\nDebug=3x\nFifoSize=  -4\n");
    EXPECT_EQ(read_engine_int(kSapiEngineKey, "WAVEOUT", "DBufSize"), 32768);
    EXPECT_EQ(read_engine_int(kSapiEngineKey, "WAVEOUT", "Debug"), 3);
    EXPECT_EQ(read_engine_int(kSapiEngineKey, "WAVEOUT", "FifoSize"), -4);
}

// The default is 5, a number that no row's text contains, so a 5 can only mean that nothing was
// scanned. "- 1" fails because a digit must follow the sign directly, and the eleven nines are
// held at INT_MAX.
TEST(ScanSettingInt, LikeScanfPercentD) {
    struct {
        const char* text;
        int expected;
    } rows[] = {{"16", 16},   {"  -3", -3}, {"+7", 7},
                {"12ab", 12}, {"ab", 5},    {"", 5},
                {"-", 5},     {"- 1", 5},   {"99999999999", 2147483647}};
    for (const auto& r : rows)
        EXPECT_EQ(scan_setting_int(r.text, 5), r.expected) << r.text;
}

} // namespace
} // namespace platform::settings

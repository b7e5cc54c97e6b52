// The espeak-ng voices the build made, installed by the script ./run calls
// into a fresh configuration folder: each gets its engine section with its
// channel's process, the engine library offers its mode (its data are
// there), and the installed-voice list shows it with its language and sex;
// a voice the build did not make is offered by nobody; the German,
// French and British English voices, with their language's data in their
// installed folders, speak text of their language through sonaro-say.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "InstalledVoices.h"
#include "ModeInfo.h"
#include "speechcompare/ReferenceRendering.h"

extern char** environ;
namespace fs = std::filesystem;
using platform::sapi::guid;

namespace {

struct InstalledCase {
    const char* section;
    const char* mode;
    const char* name;
    const char* language;
    char sex;
    const char* process;
};

const InstalledCase kVoices[] = {
    {"LUCIA16CT", "{1B9AC54B-526D-11d4-9AFA-00105A40EA60}", "Lucia", "es.ESP.iso8859-1", 'F', "spa"},
    {"MATEO16CT", "{1B9AC54F-526D-11d4-9AFA-00105A40EA60}", "Mateo", "es.ESP.iso8859-1", 'M', "spa"},
    {"ZOFIA16CT", "{8C824CC3-1AE5-4037-858C-63CF91C80591}", "Zofia", "pl.POL.iso8859-2", 'F', "pol"},
    {"GRETA16CT", "{1B9AC551-526D-11d4-9AFA-00105A40EA60}", "Greta", "de.DEU.iso8859-1", 'F', "ger"},
    {"LUKAS16CT", "{1B9AC555-526D-11d4-9AFA-00105A40EA60}", "Lukas", "de.DEU.iso8859-1", 'M', "ger"},
    {"MARGAUX16CT", "{1B9AC531-526D-11d4-9AFA-00105A40EA60}", "Margaux", "fr.FRA.iso8859-1", 'F', "fra"},
    {"BASTIEN16CT", "{1B9AC535-526D-11d4-9AFA-00105A40EA60}", "Bastien", "fr.FRA.iso8859-1", 'M', "fra"},
    {"HARRIET16CT", "{1B9AC537-526D-11d4-9AFA-00105A40EA60}", "Harriet", "en.GBR.iso8859-1", 'F', "eng"},
    {"OLIVER16CT", "{1B9AC53B-526D-11d4-9AFA-00105A40EA60}", "Oliver", "en.GBR.iso8859-1", 'M', "eng"},
    {"MEGAN16CT", "{1B9AC547-526D-11d4-9AFA-00105A40EA60}", "Megan", "en.USA.iso8859-1", 'F', "eng"},
};

// Runs a program with its arguments; its exit status.
int RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstalledVoices : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        config_ = fs::temp_directory_path() / ("esinstall_" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::setenv("SONARO_CONFIG_DIR", (config_ / "Sonaro").c_str(), 1);
        status_ = RunProgram({"/bin/bash", INSTALL_SCRIPT, BUILD_DIR});
    }
    static void TearDownTestSuite() {
        ::unsetenv("SONARO_CONFIG_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config_);
    }
    static inline fs::path config_;
    static inline int status_ = -1;
};

TEST_F(InstalledVoices, EachVoiceHasItsSectionAndIsOfferedAndListed) {
    ASSERT_EQ(status_, 0);
    const fs::path engine = config_ / "Sonaro";
    std::ifstream f(engine / "Orvane TTS Tools.ini");
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string ini = ss.str();
    const auto listed = ListInstalledVoices(engine);
    for (const InstalledCase& v : kVoices) {
        SCOPED_TRACE(v.section);
        ASSERT_TRUE(fs::exists(engine / "voices" / v.name / "NOTICE"));
        // A language's analysis data come with its voices (French).
        if (std::string(v.process) == "fra")
            for (const char* f : {"aglofic.rdm", "asen2.rdm", "NOTICE.french-data"})
                EXPECT_TRUE(fs::exists(engine / "voices" / v.name / f)) << f;
        const size_t at = ini.find(std::string("[") + v.section + "]");
        ASSERT_NE(at, std::string::npos) << ini;
        const size_t line = ini.find("CustomCmdLine=", at);
        ASSERT_NE(line, std::string::npos);
        EXPECT_NE(ini.substr(line, ini.find('\n', line) - line).find(std::string("/P ") + v.process),
                  std::string::npos);
        EXPECT_TRUE(sonaro::tts::mode_has_data(sonaro::tts::mode_row(guid(v.mode))));
        bool found = false;
        for (const InstalledVoice& i : listed)
            if (i.section == v.section) {
                found = true;
                EXPECT_EQ(i.name, v.name);
                EXPECT_EQ(i.language, v.language);
                EXPECT_EQ(i.sex, v.sex);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(InstalledVoices, AVoiceTheBuildDidNotMakeIsNotOffered) {
    ASSERT_EQ(status_, 0);
    // The Latin American Camila: no voice folder, no section.
    EXPECT_FALSE(sonaro::tts::mode_has_data(
        sonaro::tts::mode_row(guid("{C82DD157-5308-478c-AF60-770209A3C3AB}"))));
}

TEST_F(InstalledVoices, VoicesSpeakTheirLanguagesTextThroughSonaroSay) {
    ASSERT_EQ(status_, 0);
    const std::pair<const char*, const char*> voices[] = {
        {"GRETA16CT", "Guten Morgen, wie geht es Ihnen heute?"},
        {"LUKAS16CT", "Guten Morgen, wie geht es Ihnen heute?"},
        {"MARGAUX16CT", "Bonjour, comment allez-vous aujourd'hui ?"},
        {"BASTIEN16CT", "Bonjour, comment allez-vous aujourd'hui ?"},
        {"HARRIET16CT", "Good morning, how are you today?"},
        {"OLIVER16CT", "Good morning, how are you today?"},
        {"MEGAN16CT", "Good morning, how are you today?"},
    };
    for (const auto& [section, text] : voices) {
        SCOPED_TRACE(section);
        const fs::path wav = config_ / (std::string(section) + ".wav");
        ASSERT_EQ(RunProgram({SONARO_SAY_PATH, "-v", section, "-w", wav.string(), text}), 0);
        std::string error;
        const std::vector<float> samples = speechcompare::ReadWav16(wav.string(), &error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_GT(samples.size(), 16000u); // over a second at 16 kHz
        double sum = 0;
        for (float x : samples)
            sum += static_cast<double>(x) * x;
        EXPECT_GT(std::sqrt(sum / std::max<size_t>(samples.size(), 1)), 0.02);
    }
}

// An older install wrote MEGAN16CT for the Ked folder (the section's voice
// has changed since): installing again gives the section Megan's folder
// once, and a section the user pointed at a folder of their own stays.
TEST(InstalledVoicesAgain, ASectionAnOlderInstallWroteForAnotherVoiceIsWrittenAnew) {
    const fs::path config = fs::temp_directory_path() / ("esreinstall_" + std::to_string(::getpid()));
    fs::remove_all(config);
    const fs::path engine = config / "Sonaro";
    fs::create_directories(engine);
    const std::string dest = (engine / "voices").string();
    {
        std::ofstream ini(engine / "Orvane TTS Tools.ini");
        ini << "[KestraPath]\nError=null\n"
            << "[MEGAN16CT]\nData=" << dest << "/Ked\nCustomCmdLine=/c \"" << dest << "/Ked/canaux.dsc\"\n"
            << "[OLIVER16CT]\nData=/opt/my-voices/Oliver\nCustomCmdLine=/c \"/opt/my-voices/Oliver/canaux.dsc\"\n";
    }
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("SONARO_CONFIG_DIR", engine.c_str(), 1);
    const int status = RunProgram({"/bin/bash", INSTALL_SCRIPT, BUILD_DIR});
    ::unsetenv("SONARO_CONFIG_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(status, 0);
    std::ifstream f(engine / "Orvane TTS Tools.ini");
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string ini = ss.str();
    fs::remove_all(config);
    const size_t at = ini.find("[MEGAN16CT]");
    ASSERT_NE(at, std::string::npos) << ini;
    EXPECT_EQ(ini.find("[MEGAN16CT]", at + 1), std::string::npos) << ini;
    const std::string megan = ini.substr(at, ini.find("\n[", at) - at);
    EXPECT_NE(megan.find("Data=" + dest + "/Megan\n"), std::string::npos) << megan;
    EXPECT_EQ(megan.find("/Ked"), std::string::npos) << megan;
    EXPECT_NE(ini.find("[OLIVER16CT]\nData=/opt/my-voices/Oliver\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[GRANT16CT]\nData=" + dest + "/Ked\n"), std::string::npos) << ini;
}

} // namespace

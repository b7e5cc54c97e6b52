// The installed voices expand the abbreviations of their language's list:
// the voices as the script ./run calls installs them into a fresh
// configuration folder, each run by sonaro-run with the voice, resource
// and process of its installed engine section (a 16 kHz section, and an
// 8 kHz one, which reads the 16 kHz folder's resources) through the word
// splitter and the abbreviation task. The listed abbreviation of each text
// comes out as the words of its expansion, and the trace reports no
// abbreviation file problem. A voice the build could not make is skipped.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The value after `flag` in an installed command line ("/v "path"" or "/P name").
std::string Option(const std::string& line, const std::string& flag) {
    size_t at = line.find(flag + " ");
    if (at == std::string::npos) return {};
    at += flag.size() + 1;
    if (line[at] == '"') {
        const size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    return line.substr(at, line.find(' ', at) - at);
}

struct VoiceCase {
    const char* section; // of the installed engine settings
    std::string text;    // in the voice's code page
    std::vector<std::string> words; // the expansion's words
};

class VoiceAbbreviations : public ::testing::TestWithParam<VoiceCase> {
  protected:
    static void SetUpTestSuite() {
        config_ = fs::temp_directory_path() / ("voiceabbrev_" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::setenv("SONARO_CONFIG_DIR", (config_ / "Sonaro").c_str(), 1);
        status_ = Spawn({"/bin/bash", INSTALL_SCRIPT, BUILD_DIR});
        ::unsetenv("SONARO_CONFIG_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    static void TearDownTestSuite() { fs::remove_all(config_); }
    // The CustomCmdLine of an installed section, empty when it is absent.
    static std::string CommandLine(const std::string& section) {
        std::istringstream ini(ReadAll(config_ / "Sonaro" / "Orvane TTS Tools.ini"));
        bool in = false;
        for (std::string line; std::getline(ini, line);) {
            if (!line.empty() && line[0] == '[') in = line == "[" + section + "]";
            else if (in && line.rfind("CustomCmdLine=", 0) == 0) return line;
        }
        return {};
    }
    static inline fs::path config_;
    static inline int status_ = -1;
};

TEST_P(VoiceAbbreviations, ListedAbbreviationGivesTheExpansionsWords) {
    ASSERT_EQ(status_, 0);
    const VoiceCase& c = GetParam();
    const std::string line = CommandLine(c.section);
    if (line.empty()) GTEST_SKIP() << c.section << " is not installed (its package is missing)";
    const fs::path dir = config_ / c.section;
    fs::create_directories(dir);
    const fs::path channel = dir / "canaux.dsc", in = dir / "in.txt", out = dir / "out.txt",
                   trace = dir / "trace.txt";
    const std::string process = Option(line, "/P");
    std::ofstream(channel) << "PROCES  " << process << "\nIN  standard\nmdl  null\ni/o  plain  "
                           << in.string() << "\nSYN  standard\nmdl  predoc ini abrev\n"
                           << "prm  /n 16000\nOUT  pass\nmdl  null\ni/o  plain  " << out.string()
                           << "\n";
    std::ofstream(in, std::ios::binary) << "SYC_TXT {" << c.text << "}\nSYC_FLUSH 0\n";
    ASSERT_EQ(Spawn({SONARO_RUN_PATH, "/c", channel.string(), "/v", Option(line, "/v"), "/r",
                     Option(line, "/r"), "/P", process, "/e", trace.string(), "/i", in.string(),
                     "/o", out.string()}),
              0)
        << ReadAll(trace);
    std::vector<std::string> words;
    std::istringstream items(ReadAll(out));
    for (std::string item; std::getline(items, item);)
        if (item.rfind("SYC_PTM_WORD", 0) == 0) {
            const size_t open = item.find('{'), close = item.rfind('}');
            if (open != std::string::npos && close > open)
                words.push_back(item.substr(open + 1, close - open - 1));
        }
    bool found = false;
    for (size_t i = 0; !found && i + c.words.size() <= words.size(); ++i)
        found = std::equal(c.words.begin(), c.words.end(), words.begin() + static_cast<long>(i));
    EXPECT_TRUE(found) << ReadAll(out);
    EXPECT_EQ(ReadAll(trace).find("ABREV:"), std::string::npos) << ReadAll(trace);
}

INSTANTIATE_TEST_SUITE_P(
    Installed, VoiceAbbreviations,
    ::testing::Values(
        VoiceCase{"LUIZA16CT", "O Eng. Silva chegou.", {"Engenheiro"}},
        VoiceCase{"TIAGO08", "A Cia. fechou.", {"Companhia"}},
        VoiceCase{"DANIEL16CT", "The Dept. is here.", {"Department"}},
        VoiceCase{"MEGAN11", "See e.g. this.", {"for", "example"}},
        VoiceCase{"LUCIA16CT", "La Sra. Garc\xED" "a lleg\xF3.", {"se\xF1ora"}},
        VoiceCase{"CHIARA16CT", "Avv. Rossi arriva.", {"avvocato"}},
        VoiceCase{"ZOFIA16CT", "Jest np. dom.", {"na", "przyk\xB3" "ad"}},
        VoiceCase{"GRETA16CT", "Hr. Meier kommt.", {"Herr"}},
        VoiceCase{"MARGAUX16CT", "Mme Durand arrive.", {"Madame"}},
        VoiceCase{"PAVEL16", "\xF1\xEC. \xED\xE8\xE6\xE5", {"\xF1\xEC\xEE\xF2\xF0\xE8"}}),
    [](const ::testing::TestParamInfo<VoiceCase>& i) { return std::string(i.param.section); });

} // namespace

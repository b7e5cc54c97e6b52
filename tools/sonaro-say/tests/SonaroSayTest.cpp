// sonaro-say from a shell: the voice listing from the settings, and text
// (arguments, file, standard input) spoken by the engine with the US
// English voice into a WAV file or onto standard output.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct ShellRun {
    int status = -1;
    std::string out;
};

// Runs a shell line with the test's settings folder; its exit status and
// standard output.
ShellRun Shell(const fs::path& config, const std::string& line) {
    const std::string cmd = "export SONARO_CONFIG_DIR='" + config.string() + "'; " + line;
    ShellRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class SonaroSay : public ::testing::Test {
  protected:
    void SetUp() override {
        config_ = fs::temp_directory_path() / ("sonaro_say_" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        const fs::path kal = KAL_VOICE_DIR;
        std::ofstream(config_ / "Orvane TTS Tools.ini")
            << "[KestraPath]\nError=null\n[Kestra]\nDefVoice=Kal\n"
            << "[Kal]\nCustomCmdLine=/c " << (kal / "canaux.dsc").string() << " /v "
            << (kal / "voix.dsc").string() << " /r " << (kal / "rsrc.dsc").string()
            << " /P eng /m\n"
            << "[Gone]\nCustomCmdLine=/v " << (config_ / "none.dsc").string() << "\n"
            << "[Ana]\nCustomCmdLine=/v \"" << VANTOR_TEST_DATA << "/voix_female.dsc\" /P brz\n";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(config_);
    }
    std::string say_ = SONARO_SAY_PATH;
    fs::path config_;
};

// "hello" as phones, durations and pitch.
constexpr const char* kHello = "\\proso{# 100 0 100 100 0 h\\\" 110 0 60 110 0 e\\\" 110 0 80 120 0 "
                               "l\\\" 120 0 60 115 0 ou\\\" 115 0 150 90 0 # 90 0 200 90 0}";

TEST_F(SonaroSay, ListsEachInstalledVoiceWithLanguageAndSex) {
    const ShellRun r = Shell(config_, say_ + " --list-voices");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Kal\ten.USA.iso8859-1\tmale\nAna\tbr.BRA.iso8859-1\tfemale\n");
}

TEST_F(SonaroSay, SpeaksToAFileAndTheSameBytesToStandardOutput) {
    const fs::path wav = config_ / "hello.wav";
    const ShellRun toFile = Shell(config_, say_ + " -v Kal -w '" + wav.string() + "' \"" + kHello + "\"");
    ASSERT_EQ(toFile.status, 0);
    const std::string bytes = ReadAll(wav);
    ASSERT_GT(bytes.size(), 44u + 2 * 16000 / 2); // more than half a second
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    int peak = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                  static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8))));
    EXPECT_GT(peak, 1000);

    // The default voice, the text from standard input, the WAV streamed on
    // standard output into a pipe: the same samples behind a header that
    // cannot know their size, as streamed WAV has it.
    const ShellRun toStdout = Shell(config_, "echo \"" + std::string(kHello) + "\" | " + say_);
    EXPECT_EQ(toStdout.status, 0);
    ASSERT_EQ(toStdout.out.size(), bytes.size());
    EXPECT_TRUE(toStdout.out.substr(44) == bytes.substr(44));
    EXPECT_EQ(toStdout.out.substr(0, 4), bytes.substr(0, 4));
    EXPECT_EQ(toStdout.out.substr(8, 32), bytes.substr(8, 32)); // format and "data"
    EXPECT_EQ(toStdout.out.substr(4, 4), std::string(4, '\xFF'));
    // "-w -" and --stdout stream the same; standard output sent to a file
    // gets the file's own sizes.
    for (const char* flag : {"-w -", "--stdout"})
        EXPECT_TRUE(Shell(config_, say_ + " -v Kal " + flag + " \"" + kHello + "\"").out ==
                    toStdout.out)
            << flag;
    const fs::path redirected = config_ / "redirected.wav";
    ASSERT_EQ(Shell(config_, say_ + " -v Kal \"" + kHello + "\" > '" + redirected.string() + "'")
                  .status,
              0);
    EXPECT_TRUE(ReadAll(redirected) == bytes);

    // The text from a file.
    std::ofstream(config_ / "text.txt") << "\\proso{# 100 0 100 100 0 h\" 110 0 60 110 0 e\" 110 0 80 "
                                           "120 0 l\" 120 0 60 115 0 ou\" 115 0 150 90 0 # 90 0 200 90 0}";
    const ShellRun fromFile =
        Shell(config_, say_ + " -v kal -f '" + (config_ / "text.txt").string() + "'");
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_TRUE(fromFile.out == toStdout.out);
}

TEST_F(SonaroSay, RefusesAnUnknownVoiceAndAMissingFile) {
    EXPECT_EQ(Shell(config_, say_ + " -v Nobody hello 2>/dev/null").status, 1);
    EXPECT_EQ(Shell(config_, say_ + " -f /nonexistent/text 2>/dev/null").status, 1);
    EXPECT_EQ(Shell(config_, say_ + " --bogus 2>/dev/null").status, 2);
}

} // namespace

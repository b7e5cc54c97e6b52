// The regulator as a row of the engine's module table, run by sonaro-run on
// plain item files: phones stored without a unit list, and a pause cut at
// 100 ms with the rest put at the segment end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RglChannel.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(RglRun, PhonesAndAPauseThroughTheEngineTable) {
    const fs::path dir = fs::temp_directory_path() / ("rgl_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteVoiceFiles(dir);
    std::ofstream(dir / "canaux.dsc") << "// rgl alone between plain item files\n"
                                         "PROCES  reg\nIN  standard\nmdl  null\ni/o  plain  -\n"
                                         "SYN  standard\nmdl  rgl\nvox  Ana\n"
                                         "OUT  pass\nmdl  null\ni/o  plain  -\n";
    std::ofstream(dir / "in.txt") << "SYC_PHO          a 100 0 25 100 0 25 100 0\n"
                                     "SYC_SIL          300 ms\n"
                                     "SYC_FLUSH        3\n";
    std::vector<std::string> args = {SONARO_RUN_EXE,
                                     "/e",
                                     (dir / "trace.txt").string(),
                                     "/c",
                                     (dir / "canaux.dsc").string(),
                                     "/v",
                                     (dir / "voix.dsc").string(),
                                     "/P",
                                     "reg"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, (dir / "in.txt").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, (dir / "out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, SONARO_RUN_EXE, &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    int ws = 0;
    waitpid(pid, &ws, 0);
    const std::string out = ReadAll(dir / "out.txt"), trace = ReadAll(dir / "trace.txt");
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << trace;
    // The announcements of the init precede the opening of the streams; the
    // phone waits for a unit list and is not passed on; 4,800 samples of
    // pause: 200 ms now, 100 ms at the segment end.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::istringstream words(l);
        std::string kind, value;
        words >> kind >> value;
        lines.push_back(kind + " " + value);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"SYC_SIL 200", "SYC_SIL 100", "SYC_FLUSH 3",
                                               "SYC_FIN STREAM"}))
        << out << trace;
    fs::remove_all(dir);
}

} // namespace

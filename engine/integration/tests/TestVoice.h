// What the engine's end-to-end tests on a synthetic voice share: running
// make-test-voice on a folder, and reading a file (the engine's trace)
// whole. Header only, for the integration test binaries.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace test_voice {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// make-test-voice DIR OPTIONS...; its exit status (-1 when it did not run).
inline int MakeTestVoice(const std::filesystem::path& dir, std::vector<std::string> options) {
    std::vector<std::string> words = {MAKE_TEST_VOICE_PATH, dir.string()};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace test_voice

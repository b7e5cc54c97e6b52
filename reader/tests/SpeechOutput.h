// What the reader's end-to-end tests look at from outside: the speech in
// the audio library's WAV file and the engine processes a program started.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace speechoutput {

// Samples of the 16-bit WAV file louder than a whisper.
inline int SpeechSamples(const std::filesystem::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    int n = 0;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(b[i]) |
                                                 static_cast<unsigned char>(b[i + 1]) << 8);
        n += v > 200 || v < -200;
    }
    return n;
}

// The running (not zombie) children of `parent`, by their process ids.
inline std::vector<int> Children(pid_t parent) {
    std::vector<int> out;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(e.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), {});
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 2, "%c %d", &state, &ppid) == 2 && ppid == parent &&
            state != 'Z')
            out.push_back(std::stoi(name));
    }
    return out;
}

} // namespace speechoutput

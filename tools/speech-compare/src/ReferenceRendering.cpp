// The reference synthesisers' renderings (see ReferenceRendering.h).
#include "speechcompare/ReferenceRendering.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "buildvoice/ClunitCorpus.h"
#include "buildvoice/PitchMarks.h"

// Runs text2wave as a child process on text written to a file and reads its WAV back through
// ReadWav16, so a fresh rendering and a stored one get the same parsing and resampling.
extern "C" char** environ;

namespace speechcompare {

std::vector<float> Festival(const std::string& text, const std::string& voice,
                            const std::string& dir, std::string* error) {
    const std::string in = (std::filesystem::path(dir) / "festival_in.txt").string();
    const std::string out = (std::filesystem::path(dir) / "festival_out.wav").string();
    // The temporary stream closes at the semicolon, so the text is flushed before the child opens
    // it.
    std::ofstream(in, std::ios::binary) << text << "\n";
    // Otherwise a WAV left by an earlier call could pass for this sentence if text2wave exits 0
    // without writing one.
    std::filesystem::remove(out);
    // Spawned without a shell: the text never meets one.
    std::string exe = "text2wave", eval = "-eval", o = "-o", v = voice, i = in, w = out;
    char* argv[] = {exe.data(), eval.data(), v.data(), i.data(), o.data(), w.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    // waitpid needs the pid from a successful spawn, and status is meaningful only once it returns
    // that pid.
    if (posix_spawnp(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "text2wave " + voice + " failed on " + in;
        return {};
    }
    return ReadWav16(out, error);
}

std::vector<float> ReadWav16(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        *error = "cannot open " + path;
        return {};
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto wave = buildvoice::ParseWave(ss.str(), error);
    if (!wave) return {};
    return buildvoice::Resample(wave->samples, wave->rate, 16000);
}

} // namespace speechcompare

// The reference synthesisers' renderings (see ReferenceRendering.h).
#include "speechcompare/ReferenceRendering.h"

#include <espeak-ng/speak_lib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "buildvoice/ClunitCorpus.h"
#include "buildvoice/PitchMarks.h"
#include "speechcompare/SpeechDistance.h"

namespace speechcompare {
namespace {

// espeak-ng hands its samples to a callback; the rendering in progress.
std::vector<float>* gPcm = nullptr;
int OnSynth(short* wav, int n, espeak_EVENT*) {
    if (wav && n > 0 && gPcm) gPcm->insert(gPcm->end(), wav, wav + n);
    return 0;
}

} // namespace

extern "C" char** environ;

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string s;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

std::vector<float> Espeak(const std::string& utf8, const std::string& voice) {
    static const int rate = [] {
        const int r =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        espeak_SetSynthCallback(OnSynth);
        return r;
    }();
    if (rate <= 0) return {};
    espeak_SetVoiceByName(voice.c_str());
    std::vector<float> pcm;
    gPcm = &pcm;
    espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    espeak_Synchronize();
    gPcm = nullptr;
    return buildvoice::Resample(pcm, rate, kRate);
}

std::vector<float> Festival(const std::string& text, const std::string& voice,
                            const std::string& dir, std::string* error) {
    const std::string in = (std::filesystem::path(dir) / "festival_in.txt").string();
    const std::string out = (std::filesystem::path(dir) / "festival_out.wav").string();
    std::ofstream(in, std::ios::binary) << text << "\n";
    std::filesystem::remove(out);
    // Spawned without a shell: the text never meets one.
    std::string exe = "text2wave", eval = "-eval", o = "-o", v = voice, i = in, w = out;
    char* argv[] = {exe.data(), eval.data(), v.data(), i.data(), o.data(), w.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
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
    return buildvoice::Resample(wave->samples, wave->rate, kRate);
}

} // namespace speechcompare

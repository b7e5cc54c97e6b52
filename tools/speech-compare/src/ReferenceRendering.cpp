// The reference synthesisers' renderings (see ReferenceRendering.h).
#include "speechcompare/ReferenceRendering.h"

#include <espeak-ng/speak_lib.h>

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

// libespeak-ng's German renderings (see EspeakRendering.h).
#include "EspeakRendering.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>

#include "EspeakPhones.h"

namespace germanwords {

namespace {

struct Event {
    bool word; // a word's start, else a phoneme's
    std::string name;
    long sample;
};

// What one espeak_Synth call delivers. The samples keep their 16-bit scale here, and Render scales
// them at the end.
struct Capture {
    std::vector<float> pcm;
    std::vector<Event> events;
};

// Points at Render's local Capture only while it synthesises; at other times it is null and
// OnSynth drops what it gets. Being shared, it allows one Render at a time.
Capture* gCapture = nullptr;

int OnSynth(short* wav, int n, espeak_EVENT* ev) {
    if (gCapture == nullptr) return 0;
    if (wav && n > 0) gCapture->pcm.insert(gCapture->pcm.end(), wav, wav + n);
    for (; ev && ev->type != espeakEVENT_LIST_TERMINATED; ++ev) {
        // Each word event opens a RenderedWord, so one of zero length must not get through or the
        // word count would be off.
        if (ev->type == espeakEVENT_WORD && ev->length > 0) {
            gCapture->events.push_back({true, {}, ev->sample});
        } else if (ev->type == espeakEVENT_PHONEME) {
            // The name field holds eight bytes and has no terminator when full; the ninth byte
            // supplies it.
            char name[9] = {0};
            std::memcpy(name, ev->id.string, 8);
            gCapture->events.push_back({false, name, ev->sample});
        }
    }
    return 0;
}

// Pauses are left out of both the transcription and the events, so that the two lists can be
// matched one to one.
bool IsPause(const std::string& p) {
    return p == "_" || p == "_:" || p == "_;" || p == "_^_";
}

std::string Bare(const std::string& t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == '\'' || t[i] == ',')) ++i;
    return t.substr(i);
}

} // namespace

EspeakRendering::EspeakRendering() {
    rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                              espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    ok_ = rate_ > 0 && espeak_SetVoiceByName("de") == EE_OK;
    if (ok_) espeak_SetSynthCallback(OnSynth);
}

EspeakRendering::~EspeakRendering() {
    // Tests the rate and not ok_, since the library is also running when only the voice could not
    // be set.
    if (rate_ > 0) espeak_Terminate();
}

// Runs the text through espeak-ng twice: the transcription gives names with stress marks, the
// synthesis gives times. Both are then walked in step, and any disagreement returns false,
// possibly with out partly filled.
bool EspeakRendering::Render(const std::string& utf8, size_t words, Rendering& out) const {
    out = Rendering{};
    if (!ok_) return false;
    // The transcription in the sentence, for the stress marks.
    std::vector<std::string> tokens;
    const void* text = utf8.c_str();
    while (text != nullptr) {
        // Each call handles one clause and moves text on, to null at the end. The blank in the
        // second byte separates the phoneme names, as PhonemeTokens expects.
        const char* clause = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, ' ' << 8);
        if (clause == nullptr) break;
        for (std::string& t : PhonemeTokens(clause))
            if (!IsPause(Bare(t))) tokens.push_back(std::move(t));
    }
    Capture cap;
    cap.pcm.reserve(static_cast<size_t>(rate_) * 8);
    gCapture = &cap;
    const bool said = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                   nullptr, nullptr) == EE_OK &&
                      espeak_Synchronize() == EE_OK;
    // Reset before any return, because cap dies with this call.
    gCapture = nullptr;
    if (!said) return false;
    const long total = static_cast<long>(cap.pcm.size());
    const double ms = 1000.0 / rate_;
    size_t token = 0;
    for (size_t e = 0; e < cap.events.size(); ++e) {
        const Event& ev = cap.events[e];
        if (ev.word) {
            out.words.emplace_back();
            continue;
        }
        if (IsPause(ev.name)) continue;
        if (out.words.empty() || token >= tokens.size() || Bare(tokens[token]) != ev.name) return false;
        // A phone lasts until the next phoneme event, pauses included, so silence is not added to
        // it; the last one runs to the end of the audio. At 22050 Hz, samples 2205 to 4410 give
        // start 100 ms and length 100 ms.
        long end = total;
        for (size_t f = e + 1; f < cap.events.size(); ++f)
            if (!cap.events[f].word) {
                end = cap.events[f].sample;
                break;
            }
        out.words.back().phones.push_back(
            {tokens[token], ev.sample * ms, static_cast<double>(end - ev.sample) * ms});
        ++token;
    }
    if (token != tokens.size() || out.words.size() != words) return false;
    for (const RenderedWord& w : out.words)
        if (w.phones.empty()) return false;
    out.pcm.reserve(cap.pcm.size());
    for (float v : cap.pcm) out.pcm.push_back(v / 32768.0f);
    out.rate = rate_;
    return true;
}

} // namespace germanwords

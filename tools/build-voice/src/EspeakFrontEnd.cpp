// The espeak-ng front end of build-voice: every pair of the phone map's
// codes is spoken by libespeak-ng in a carrier (EspeakCarrier.h) with flat
// pitch, the phoneme events are checked against the carrier, and the
// diphone is cut from the middle of the left phone to the middle of the
// right one, resampled to 16 kHz and given pitch marks by analysis
// (PitchMarks.h). A silence side is the utterance edge, padded with
// digital silence. A carrier the synthesiser speaks otherwise than asked
// (an allophone of its own beside the context vowel) is tried again with
// the consonant at the utterance edge, then with a syllable break between
// the sides, then all of these with the context vowel i, then with a
// side's further sources in the map's order. A side of two source phones is one
// segment over both. SOURCE is the espeak-ng voice ("pt-br", "pt-br+f3").
// Options of this front end: --stop-closures moved|as-reported (where a
// voiceless stop's closure goes) and --voicing source|any (voicing only
// near the source's flat pitch, or at any pitch of 50-400 Hz).
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrontEndRows.h"
#include "buildvoice/EspeakCarrier.h"
#include "buildvoice/Options.h"
#include "buildvoice/PitchMarks.h"

namespace buildvoice {

namespace {

constexpr int kRate = 16000;
constexpr int kSpeedWpm = 140;     // slower than the default: longer, steadier phones
constexpr float kSilentPeak = 200; // of the synthesiser's 16-bit scale

struct Capture {
    std::vector<float> pcm;
    std::vector<PhonemeEvent> events;
};

Capture* gCapture = nullptr;

int OnSynth(short* wav, int n, espeak_EVENT* ev) {
    if (wav && n > 0) gCapture->pcm.insert(gCapture->pcm.end(), wav, wav + n);
    for (; ev && ev->type != espeakEVENT_LIST_TERMINATED; ++ev)
        if (ev->type == espeakEVENT_PHONEME) {
            char name[9] = {0};
            std::memcpy(name, ev->id.string, 8);
            gCapture->events.push_back({name, ev->sample});
        }
    return 0;
}

// The side of a row spoken as its source k (0: the preferred one).
CarrierSide Side(const PhoneRow& r, size_t k) {
    const CarrierRole role = r.type == "SI"   ? CarrierRole::Silence
                             : r.type == "VO" ? CarrierRole::Vowel
                                              : CarrierRole::Consonant;
    return {k < r.sources.size() ? r.sources[k] : std::string(), role};
}

// The unit of (l, r) from one carrier; false with the reason.
bool CutUnit(const PhoneRow& l, const PhoneRow& r, size_t lk, size_t rk, int sourceRate,
             CarrierEdges edges, const std::string& contextVowel, DiphoneUnit* u,
             std::string* why, int* glides, int* closures, int lowHz, int highHz) {
    const CarrierSide ls = Side(l, lk), rs = Side(r, rk);
    const long pad = sourceRate / 25; // 40 ms of silence at each edge
    Capture cap;
    Carrier c = MakeCarrier(ls, rs, contextVowel, "t", edges);
    if (!c.phones.empty()) {
        gCapture = &cap;
        const std::string text = CarrierText(c);
        if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr) != EE_OK ||
            espeak_Synchronize() != EE_OK) {
            *why = "synthesis failed for " + text;
            return false;
        }
        gCapture = nullptr;
    }
    const long total = static_cast<long>(cap.pcm.size());
    EventMatch m = MatchEvents(c, cap.events, total);
    if (!c.phones.empty() && !m.error.empty()) {
        *why = CarrierText(c) + ": " + m.error;
        return false;
    }
    *glides += m.glidesAbsorbed;
    if (closures != nullptr && m.error.empty()) *closures += MoveClosures(&m, cap.pcm, sourceRate);
    std::vector<float> padded(static_cast<size_t>(pad), 0.0f);
    padded.insert(padded.end(), cap.pcm.begin(), cap.pcm.end());
    padded.resize(padded.size() + static_cast<size_t>(pad), 0.0f);
    const long end = static_cast<long>(padded.size());
    auto mid = [](long a, long b) { return (a + b) / 2; };
    // A side's segment: from its first source phone's start to its last's end.
    auto segment = [&m](int at, int count) {
        return PhoneSpan{m.spans[static_cast<size_t>(at)].start,
                         m.spans[static_cast<size_t>(at + count - 1)].end};
    };
    // The left phone's middle, where the right phone starts, its middle.
    long midL = 0, joint = 0, midR = 0;
    if (c.left < 0) {
        const long first = m.spans.empty() ? total : m.spans.front().start;
        midL = mid(0, pad + first);
        joint = pad + first;
    } else {
        const PhoneSpan s = segment(c.left, c.leftCount);
        midL = pad + mid(s.start, s.end);
        joint = pad + s.end;
    }
    if (c.right < 0) {
        midR = mid(joint, end);
    } else {
        const PhoneSpan s = segment(c.right, c.rightCount);
        midR = pad + mid(s.start, s.end);
    }
    // Resample a stretch around the unit, so the analysis has context.
    const long margin = sourceRate / 30;
    const long from = std::max(0L, midL - margin), to = std::min(end, midR + margin);
    std::vector<float> stretch(padded.begin() + from, padded.begin() + to);
    u->samples = Resample(stretch, sourceRate, kRate);
    auto at16 = [&](long s) {
        return static_cast<long>((static_cast<double>(s - from) * kRate) / sourceRate);
    };
    const long a = at16(midL), j = at16(joint), b = at16(midR);
    const PitchMarks pm = FindPitchMarks(u->samples, kRate, lowHz, highHz);
    u->left = l.code;
    u->right = r.code;
    for (size_t i = 0; i < pm.marks.size(); ++i)
        if (pm.marks[i] >= a && pm.marks[i] <= b) {
            if (pm.marks[i] < j) u->boundary = static_cast<int32_t>(u->marks.size()) + 1;
            u->marks.push_back(pm.marks[i]);
            u->voiced.push_back(pm.voiced[i]);
        }
    const int n = static_cast<int>(u->marks.size());
    if (n < 3) {
        *why = l.code + "-" + r.code + ": fewer than 3 pitch marks";
        return false;
    }
    u->boundary = std::clamp<int32_t>(u->boundary, 1, n - 2);
    // A unit of sound that came out silent (a phone spoken with no length)
    // is refused: the pair then goes through the map's fallbacks.
    float peak = 0;
    for (int32_t i = u->marks.front(); i <= u->marks.back(); ++i)
        peak = std::max(peak, std::abs(u->samples[static_cast<size_t>(i)]));
    if (!(ls.role == CarrierRole::Silence && rs.role == CarrierRole::Silence) &&
        peak < kSilentPeak) {
        *why = l.code + "-" + r.code + ": silent";
        return false;
    }
    *why = CheckUnit(*u);
    if (!why->empty()) *why = l.code + "-" + r.code + ": " + *why;
    return why->empty();
}

// Context vowels of a consonant side, tried in turn: a consonant spoken
// only before a front vowel (a Polish palatal k) gets its i.
constexpr const char* kContextVowels[] = {"a", "i"};
constexpr CarrierEdges kEdgeTries[] = {{false, false, false}, {true, false, false},
                                       {false, true, false},  {true, true, false},
                                       {false, false, true}};

// The source's own pitch (it speaks flat): the median voiced period of a
// vowel it says, as a frequency in Hz; 0 when it gives none.
int SourcePitch(int sourceRate) {
    Capture cap;
    gCapture = &cap;
    const char text[] = "[[t|'a|t]]";
    const bool ok = espeak_Synth(text, sizeof text, 0, POS_CHARACTER, 0,
                                 espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr) == EE_OK &&
                    espeak_Synchronize() == EE_OK;
    gCapture = nullptr;
    if (!ok) return 0;
    const PitchMarks pm = FindPitchMarks(Resample(cap.pcm, sourceRate, kRate), kRate);
    std::vector<int> periods;
    for (size_t i = 1; i < pm.marks.size(); ++i)
        if (pm.voiced[i] && pm.voiced[i - 1]) periods.push_back(pm.marks[i] - pm.marks[i - 1]);
    if (periods.empty()) return 0;
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    return kRate / periods[periods.size() / 2];
}

// The median of the voiced periods, as a frequency in Hz; 0 without any.
int MedianPitch(const DiphoneSet& set) {
    std::vector<int> periods;
    for (const DiphoneUnit& u : set.units)
        for (size_t i = 1; i < u.marks.size(); ++i)
            if (u.voiced[i] && u.voiced[i - 1]) periods.push_back(u.marks[i] - u.marks[i - 1]);
    if (periods.empty()) return 0;
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    return kRate / periods[periods.size() / 2];
}

} // namespace

int RunEspeak(std::span<char* const> args) {
    CommonOptions o;
    std::string error;
    bool ok = ParseCommonOptions(args, &o, &error) && !o.input.empty();
    // --stop-closures moved: a voiceless stop's closure, which the events
    // count in the phone before, goes to its stop (MoveClosures).
    // --voicing source: voicing only near the source's own flat pitch.
    bool moveClosures = false, sourceVoicing = false;
    for (size_t i = 0; ok && i + 1 < o.rest.size(); i += 2) {
        const std::string& a = o.rest[i];
        const std::string& v = o.rest[i + 1];
        if (a == "--stop-closures" && (v == "moved" || v == "as-reported"))
            moveClosures = v == "moved";
        else if (a == "--voicing" && (v == "source" || v == "any"))
            sourceVoicing = v == "source";
        else
            ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "build-voice espeak: %s\n",
                     error.empty() ? "VOICE and known options expected" : error.c_str());
        return 2;
    }
    bool pitchGiven = false;
    for (char* a : args)
        pitchGiven = pitchGiven || std::strcmp(a, "--pitch") == 0;
    auto map = ReadPhoneMap(o.mapFile, o.moreMaps, &error);
    if (!map) {
        std::fprintf(stderr, "build-voice: %s\n", error.c_str());
        return 1;
    }
    const int sourceRate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                          espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (sourceRate <= 0) {
        std::fprintf(stderr, "build-voice: libespeak-ng cannot start (espeak-ng-data missing?)\n");
        return 1;
    }
    // espeak-ng draws the breath noise of its breathy variants from rand(),
    // which the sound-server library its audio layer loads has drawn from
    // (or not) at the init, depending on the HOME and TMPDIR it found:
    // the same voice needs the same start.
    std::srand(1);
    if (espeak_SetVoiceByName(o.input.c_str()) != EE_OK) {
        std::fprintf(stderr, "build-voice: espeak-ng has no voice %s\n", o.input.c_str());
        espeak_Terminate();
        return 1;
    }
    espeak_SetSynthCallback(OnSynth);
    espeak_SetParameter(espeakRANGE, 0, 0); // flat pitch: the engine makes the melody
    espeak_SetParameter(espeakRATE, kSpeedWpm, 0);

    // Periods far from the source's flat pitch are not its voice (half
    // periods of a woman's front vowels, a stop's aspiration).
    const int f0 = sourceVoicing ? SourcePitch(sourceRate) : 0;
    const int lowHz = f0 > 0 ? std::max(50, f0 * 7 / 10) : 50;
    const int highHz = f0 > 0 ? std::min(400, f0 * 14 / 10) : 400;
    if (sourceVoicing)
        std::fprintf(stderr, "build-voice: source pitch %d Hz, voicing taken between %d and %d Hz\n",
                     f0, lowHz, highHz);

    DiphoneSet set;
    set.rate = kRate;
    int refused = 0, glides = 0, closures = 0;
    for (const PhoneRow& l : map->rows) {
        if (!l.share.empty() || l.sources.empty()) continue;
        for (const PhoneRow& r : map->rows) {
            if (!r.share.empty() || r.sources.empty()) continue;
            DiphoneUnit u;
            std::string why;
            // A carrier the synthesiser did not speak as asked is tried
            // again with a consonant side at the utterance edge, and so
            // on; then with a side's further sources (an English schwa
            // before a vowel gets a linking r, its near twin a# none).
            bool cut = false;
            for (size_t lk = 0; lk < l.sources.size() && !cut; ++lk)
                for (size_t rk = 0; rk < r.sources.size() && !cut; ++rk)
                    for (const char* vowel : kContextVowels)
                        for (CarrierEdges e : kEdgeTries) {
                            if (cut) break;
                            u = DiphoneUnit();
                            cut = CutUnit(l, r, lk, rk, sourceRate, e, vowel, &u, &why,
                                          &glides, moveClosures ? &closures : nullptr,
                                          lowHz, highHz);
                        }
            if (!cut) {
                if (refused++ < 20) std::fprintf(stderr, "build-voice: refused %s\n", why.c_str());
                continue;
            }
            set.units.push_back(std::move(u));
        }
    }
    espeak_Terminate();
    std::fprintf(stderr,
                 "build-voice: %zu pairs cut, %d refused, %d inserted glides absorbed, %d stop "
                 "closures given to their stops\n",
                 set.units.size(), refused, glides, closures);
    if (!pitchGiven) {
        const int med = MedianPitch(set);
        if (med > 0) {
            o.spec.medPitch = med;
            o.spec.minPitch = med * 7 / 10;
            o.spec.maxPitch = med * 2;
        }
        std::fprintf(stderr, "build-voice: median pitch %d Hz\n", med);
    }
    return FinishVoice(o, *map, set);
}

} // namespace buildvoice

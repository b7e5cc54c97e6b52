// What the tests of the installed voices share: the voices the build
// installs (voice-mode short name and folder), the install script run into
// a fresh configuration folder, sonaro-say speaking into a WAV, and the
// WAV read back with the measures a listener notices (length, peak, median
// pitch, loudness).
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace installedvoices {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline int Spawn(std::vector<std::string> args) {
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

struct Wav {
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    int peak() const {
        int p = 0;
        for (int16_t s : samples)
            p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }
};

// A 16-bit mono WAV as sonaro-say writes it (a 44-byte header).
inline Wav ReadWav(const fs::path& p) {
    const std::string b = ReadAll(p);
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    for (int i = 0; i < 4; ++i)
        w.rate |= static_cast<uint32_t>(static_cast<uint8_t>(b[24 + static_cast<size_t>(i)]))
                  << (8 * i);
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(b[i]) |
                                                 static_cast<uint8_t>(b[i + 1]) << 8));
    return w;
}

// Frames of 40 ms every 10 ms that carry speech: within 35 dB of the
// loudest frame.
struct Frames {
    int length = 0, hop = 0;
    std::vector<size_t> starts;
};

inline Frames SpeechFrames(const Wav& w) {
    Frames f;
    f.length = static_cast<int>(w.rate / 25);
    f.hop = static_cast<int>(w.rate / 100);
    if (f.length == 0 || w.samples.size() < static_cast<size_t>(f.length)) return f;
    std::vector<std::pair<size_t, double>> energy;
    double loudest = 0;
    for (size_t s = 0; s + static_cast<size_t>(f.length) <= w.samples.size();
         s += static_cast<size_t>(f.hop)) {
        double e = 0;
        for (int i = 0; i < f.length; ++i)
            e += static_cast<double>(w.samples[s + static_cast<size_t>(i)]) *
                 w.samples[s + static_cast<size_t>(i)];
        energy.emplace_back(s, e);
        loudest = std::max(loudest, e);
    }
    for (const auto& [s, e] : energy)
        if (loudest > 0 && e > loudest * std::pow(10.0, -3.5)) f.starts.push_back(s);
    return f;
}

// The loudness of the speech frames, in dB of full scale.
inline double SpeechRmsDb(const Wav& w) {
    const Frames f = SpeechFrames(w);
    double sum = 0;
    size_t n = 0;
    for (size_t s : f.starts)
        for (int i = 0; i < f.length; ++i, ++n)
            sum += static_cast<double>(w.samples[s + static_cast<size_t>(i)]) *
                   w.samples[s + static_cast<size_t>(i)];
    if (n == 0 || sum <= 0) return -120;
    return 10 * std::log10(sum / static_cast<double>(n) / (32768.0 * 32768.0));
}

// The pitch of each voiced speech frame in time order (normalised
// autocorrelation peak above 0.6 between 60 and 400 Hz).
inline std::vector<double> PitchTrack(const Wav& w) {
    const Frames f = SpeechFrames(w);
    const int minLag = static_cast<int>(w.rate / 400), maxLag = static_cast<int>(w.rate / 60);
    std::vector<double> track;
    for (size_t s : f.starts) {
        if (s + static_cast<size_t>(f.length + maxLag) > w.samples.size()) break;
        const int16_t* x = &w.samples[s];
        double e0 = 0;
        for (int i = 0; i < f.length; ++i)
            e0 += static_cast<double>(x[i]) * x[i];
        double best = 0;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double c = 0, e1 = 0;
            for (int i = 0; i < f.length; ++i) {
                c += static_cast<double>(x[i]) * x[i + lag];
                e1 += static_cast<double>(x[i + lag]) * x[i + lag];
            }
            const double r = e0 > 0 && e1 > 0 ? c / std::sqrt(e0 * e1) : 0;
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        if (best > 0.6 && bestLag > 0) track.push_back(static_cast<double>(w.rate) / bestLag);
    }
    return track;
}

// The median pitch of the voiced speech frames, 0 when none is voiced.
inline double MedianPitchHz(const Wav& w) {
    std::vector<double> pitches = PitchTrack(w);
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<long>(pitches.size() / 2),
                     pitches.end());
    return pitches[pitches.size() / 2];
}

// 16-bit samples through a 4th-order Butterworth high-pass (two biquads).
inline std::vector<double> HighPassed(const Wav& w, double hz) {
    std::vector<double> y(w.samples.begin(), w.samples.end());
    for (double q : {0.5411961, 1.3065630}) {
        const double w0 = 2 * 3.14159265358979323846 * hz / w.rate, al = std::sin(w0) / (2 * q);
        const double cs = std::cos(w0), a0 = 1 + al;
        const double b0 = (1 + cs) / 2 / a0, b1 = -(1 + cs) / a0, b2 = b0;
        const double a1 = -2 * cs / a0, a2 = (1 - al) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            const double out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = out;
            v = out;
        }
    }
    return y;
}

// The voiceless speech frames of a WAV (30 ms every 10 ms, within 35 dB of
// the loudest, without pitch: autocorrelation below 0.5 between 60 and
// 400 Hz, and half their energy or more above 1 kHz), and how many of them
// buzz: above 1 kHz their signal correlates above 0.3 with itself 5.0 ms
// later, the spacing of a voice's unvoiced marks. Noise does not.
struct Buzz {
    size_t frames = 0, buzzing = 0;
    double share() const { return frames ? static_cast<double>(buzzing) / frames : 0; }
};

inline Buzz BuzzAtFiveMs(const Wav& w) {
    Buzz b;
    if (w.rate == 0) return b;
    const std::vector<double> h = HighPassed(w, 1000);
    const size_t len = w.rate * 3 / 100, hop = w.rate / 100;
    const size_t lag = static_cast<size_t>(std::lround(0.005 * w.rate));
    const size_t lo = w.rate / 400, hi = w.rate / 60;
    auto x = [&](size_t i) { return static_cast<double>(w.samples[i]); };
    auto energy = [&](size_t s) {
        double e = 0;
        for (size_t i = 0; i < len; ++i)
            e += x(s + i) * x(s + i);
        return e;
    };
    double loudest = 0;
    for (size_t s = 0; s + len <= w.samples.size(); s += hop)
        loudest = std::max(loudest, energy(s));
    for (size_t s = 0; s + len + hi <= w.samples.size(); s += hop) {
        const double e = energy(s);
        if (e <= loudest * std::pow(10.0, -3.5)) continue;
        double pitch = 0;
        for (size_t k = lo; k < hi; ++k) {
            double c = 0, e1 = 0;
            for (size_t i = 0; i < len; ++i) {
                c += x(s + i) * x(s + i + k);
                e1 += x(s + i + k) * x(s + i + k);
            }
            pitch = std::max(pitch, c / std::sqrt(e * e1 + 1e-9));
        }
        double high = 0, c = 0, e0 = 0, e1 = 0;
        for (size_t i = 0; i < len; ++i) {
            high += h[s + i] * h[s + i];
            c += h[s + i] * h[s + i + lag];
            e0 += h[s + i] * h[s + i];
            e1 += h[s + i + lag] * h[s + i + lag];
        }
        if (pitch >= 0.5 || high < 0.5 * e) continue;
        ++b.frames;
        if (c / std::sqrt(e0 * e1 + 1e-9) > 0.3) ++b.buzzing;
    }
    return b;
}

// The longest stretch of quiet 5-ms frames (RMS below 2 % of the WAV's
// peak) with speech before and after it, in ms: the pause between two
// sentences.
inline double LongestInnerQuietMs(const Wav& w) {
    const size_t hop = w.rate / 200;
    if (hop == 0) return 0;
    const double floor = 0.02 * w.peak();
    size_t run = 0, longest = 0;
    bool spoken = false;
    for (size_t s = 0; s + hop <= w.samples.size(); s += hop) {
        double e = 0;
        for (size_t i = 0; i < hop; ++i)
            e += static_cast<double>(w.samples[s + i]) * w.samples[s + i];
        if (std::sqrt(e / static_cast<double>(hop)) < floor) {
            ++run;
            continue;
        }
        if (spoken) longest = std::max(longest, run);
        spoken = true;
        run = 0;
    }
    return static_cast<double>(longest) * 5.0;
}

// The short names of the voices the build installs, as the voice-mode
// table spells them, and the folder each is made in.
inline constexpr std::pair<const char*, const char*> kVoices[] = {
    {"LUIZA", "Luiza"},     {"TIAGO", "Tiago"},     {"CHIARA", "Chiara"},   {"MARCO", "Marco"},
    {"PAVEL", "Nsh"},       {"LUCIA", "Lucia"},     {"MATEO", "Mateo"},     {"ZOFIA", "Zofia"},
    {"DANIEL", "Kal"},      {"MEGAN", "Megan"},     {"GRANT", "Ked"},       {"MARGAUX", "Margaux"},
    {"BASTIEN", "Bastien"}, {"HARRIET", "Harriet"}, {"OLIVER", "Oliver"},   {"GRETA", "Greta"},
    {"LUKAS", "Lukas"},
};

// The voices installed by the script ./run calls into a fresh
// configuration folder of their own, and sonaro-say speaking with them.
class InstalledVoices {
  public:
    explicit InstalledVoices(const std::string& tag) {
        config_ = fs::temp_directory_path() / (tag + "_" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::setenv("SONARO_CONFIG_DIR", (config_ / "Sonaro").c_str(), 1);
        status_ = Spawn({"/bin/bash", INSTALL_SCRIPT, BUILD_DIR});
    }
    ~InstalledVoices() {
        ::unsetenv("SONARO_CONFIG_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config_);
    }
    int status() const { return status_; }
    fs::path config() const { return config_; }
    fs::path engine() const { return config_ / "Sonaro"; }
    // sonaro-say speaks `text` with the voice of `section` into name.wav.
    Wav Say(const std::string& section, const std::string& text, const std::string& name) const {
        const fs::path wav = config_ / (name + ".wav");
        if (Spawn({SONARO_SAY_PATH, "-v", section, "-w", wav.string(), text}) != 0) return {};
        return ReadWav(wav);
    }

  private:
    fs::path config_;
    int status_ = -1;
};

} // namespace installedvoices

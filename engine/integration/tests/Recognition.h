// Speech recognition helpers of the English end-to-end tests: child
// processes, the recogniser's dictionary cut to a general lexicon's words,
// batch recognition of dir/sNN.wav with pocketsphinx, word error rates,
// WAV writing with low noise (digital silence confuses the recogniser),
// and festival speaking the same texts with the same diphones (kal's, or
// ked's) as the reference. Included by EnglishIntelligibilityTest and
// EnglishTextIntelligibilityTest.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"

extern char** environ;

namespace recognition {

namespace fs = std::filesystem;

constexpr int kRate = 16000;
// "s01", "s02", ...: the name of the i-th (from 0) recording.
inline std::string RecordingName(size_t i) {
    return "s" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
}

constexpr const char* kModel = "/usr/share/pocketsphinx/model/en-us";
// The words of a general English lexicon (the Wall Street Journal words of
// festival's part-of-speech lexicon, about 30,000): the recogniser's
// vocabulary, a third of the time of its full dictionary.
constexpr const char* kLexicon = "/usr/share/festival/dicts/wsj.wp39.poslexR";


inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A running child process.
inline pid_t Spawn(std::vector<std::string> args, const fs::path& out = {}) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

inline int Wait(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The recogniser's dictionary restricted to the lexicon's words, written
// to `out`; false when either file cannot be read.
inline bool WriteDictionary(const fs::path& out) {
    std::ifstream lex(kLexicon);
    std::set<std::string> words;
    for (std::string line; std::getline(lex, line);) {
        if (line.size() < 3 || line.compare(0, 2, "(\"") != 0) continue;
        const size_t end = line.find('"', 2);
        if (end == std::string::npos) continue;
        std::string w = line.substr(2, end - 2);
        for (char& c : w)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        words.insert(w);
    }
    std::ifstream dict(std::string(kModel) + "/cmudict-en-us.dict");
    std::ofstream f(out);
    size_t kept = 0;
    for (std::string line; std::getline(dict, line);) {
        std::string w = line.substr(0, line.find(' '));
        if (const size_t alt = w.find('('); alt != std::string::npos) w.resize(alt);
        if (words.count(w) != 0) {
            f << line << "\n";
            ++kept;
        }
    }
    return kept > 10000 && static_cast<bool>(f);
}

// Recognises every s<NN>.wav of `dir` in one batch with the dictionary
// `dict`; the hypotheses go to dir/hyp.txt. Returns the process.
inline pid_t StartRecognition(const fs::path& dir, size_t count, const fs::path& dict) {
    {
        std::ofstream ctl(dir / "ctl.txt");
        for (size_t i = 0; i < count; ++i)
            ctl << RecordingName(i) << "\n";
    }
    const std::string m = kModel;
    return Spawn({"pocketsphinx_batch", "-ctl", (dir / "ctl.txt").string(), "-cepdir", dir.string(),
                  "-cepext", ".wav", "-adcin", "yes", "-adchdr", "44", "-hmm", m + "/en-us", "-lm",
                  m + "/en-us.lm.bin", "-dict", dict.string(), "-hyp", (dir / "hyp.txt").string(),
                  "-logfn", "/dev/null",
                  // Narrower search: a third less time, the same error rate here.
                  "-maxhmmpf", "3000", "-maxwpf", "5", "-pl_window", "5"});
}

inline std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    for (char c : s + " ") {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u) || c == '\'') {
            w += static_cast<char>(std::tolower(u));
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

inline size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<size_t> d(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        d[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = d[0];
        d[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = d[j];
            d[j] = std::min({d[j] + 1, d[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return d[b.size()];
}

// Word error rate in percent of the hypotheses in dir/hyp.txt ("words
// (sNN score)" lines); a missing hypothesis counts as all words deleted.
inline double WordErrorRate(const fs::path& dir, const std::vector<std::string>& texts) {
    std::map<std::string, std::string> hyp;
    std::ifstream f(dir / "hyp.txt");
    for (std::string line; std::getline(f, line);) {
        const size_t open = line.rfind('(');
        if (open == std::string::npos) continue;
        std::istringstream id(line.substr(open + 1));
        std::string name;
        id >> name;
        hyp[name] = line.substr(0, open);
    }
    size_t errors = 0, words = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string name = RecordingName(i);
        const std::vector<std::string> ref = Words(texts[i]);
        errors += EditDistance(ref, Words(hyp[name]));
        words += ref.size();
    }
    return words == 0 ? 100.0 : 100.0 * static_cast<double>(errors) / static_cast<double>(words);
}

inline bool PutWav(const fs::path& p, const std::string& samples) {
    WavWriter w;
    return w.open(p.string(), kRate) &&
           w.append({reinterpret_cast<const uint8_t*>(samples.data()), samples.size()}) &&
           w.close();
}

// Low white noise (deterministic), added to 16-bit little-endian samples.
inline std::string WithNoise(std::string s, uint32_t seed) {
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        seed = seed * 1664525u + 1013904223u;
        const int noise = static_cast<int>((seed >> 16) % 201) - 100;
        const int v =
            static_cast<int16_t>(static_cast<uint8_t>(s[i]) | static_cast<uint8_t>(s[i + 1]) << 8) +
            noise;
        const auto c = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
        s[i] = static_cast<char>(c & 0xFF);
        s[i + 1] = static_cast<char>(c >> 8);
    }
    return s;
}

// The source synthesiser speaks the sentences into dir/sNN.wav, with the
// same noise, in festival's voice `voice` (its diphone set's name); returns
// false when festival fails.
inline bool SpeakWithSource(const std::vector<std::string>& texts, const fs::path& dir,
                            const std::string& voice = "kal_diphone") {
    std::ofstream scm(dir / "say.scm");
    scm << "(voice_" << voice << ")\n";
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string t;
        for (char c : texts[i])
            if (c != '"' && c != '\\') t += c;
        const std::string name = RecordingName(i);
        scm << "(utt.save.wave (utt.synth (Utterance Text \"" << t << "\")) \""
            << (dir / (name + ".raw.wav")).string() << "\" 'riff)\n";
    }
    scm.close();
    if (Wait(Spawn({"festival", "-b", (dir / "say.scm").string()})) != 0) return false;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string name = RecordingName(i);
        WavContent w;
        if (!ReadWav((dir / (name + ".raw.wav")).string(), w) || w.rate != kRate) return false;
        if (!PutWav(dir / (name + ".wav"), WithNoise(w.samples, static_cast<uint32_t>(i + 1))))
            return false;
    }
    return true;
}

} // namespace recognition

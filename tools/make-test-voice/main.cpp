// make-test-voice: writes a complete tiny synthetic Brazilian voice into a
// folder so the engine's Brazilian channel can run end to end without a
// recorded voice. Called by the integration tests ("make-test-voice DIR").
// Everything it writes is deterministic: the same folder every run.
// Invariant: every phoneme code the phonetic conversion can emit has a row
// in the prosody's phoneme description and in the dictionary's phoneme file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How a phoneme is made and described.
enum class Sound { Silence, Vowel, Voiced, Noise };

struct Phone {
    const char* code;
    const char* cls;     // class word of the prosody's description
    const char* voicing; // "Sonora" or "Surda"
    int attribute;
    int durationMs;
    Sound sound;
};

// The phoneme codes the Brazilian conversion emits (stressed vowels in
// capitals), with what the prosody and the synthesis need of each.
constexpr Phone kPhones[] = {
    {"##", "Silencio", "Surda", 0, 100, Sound::Silence},
    {"aa", "Vogal", "Sonora", 1, 80, Sound::Vowel},   {"AA", "Vogal", "Sonora", 1, 100, Sound::Vowel},
    {"ee", "Vogal", "Sonora", 1, 70, Sound::Vowel},   {"EE", "Vogal", "Sonora", 1, 90, Sound::Vowel},
    {"eh", "Vogal", "Sonora", 1, 80, Sound::Vowel},   {"ii", "Vogal", "Sonora", 1, 60, Sound::Vowel},
    {"II", "Vogal", "Sonora", 1, 80, Sound::Vowel},   {"oo", "Vogal", "Sonora", 1, 70, Sound::Vowel},
    {"OO", "Vogal", "Sonora", 1, 90, Sound::Vowel},   {"uu", "Vogal", "Sonora", 1, 60, Sound::Vowel},
    {"UU", "Vogal", "Sonora", 1, 80, Sound::Vowel},   {"a~", "Vogal", "Sonora", 1, 90, Sound::Vowel},
    {"e~", "Vogal", "Sonora", 1, 90, Sound::Vowel},   {"i~", "Vogal", "Sonora", 1, 80, Sound::Vowel},
    {"o~", "Vogal", "Sonora", 1, 90, Sound::Vowel},   {"u~", "Vogal", "Sonora", 1, 80, Sound::Vowel},
    {"ae", "Vogal", "Sonora", 1, 80, Sound::Vowel},   {"ei", "Vogal", "Sonora", 1, 80, Sound::Vowel},
    {"iu", "Vogal", "Sonora", 1, 60, Sound::Vowel},   {"iy", "Vogal", "Sonora", 1, 50, Sound::Vowel},
    {"el", "Vogal", "Sonora", 1, 70, Sound::Vowel},   {"en", "Vogal", "Sonora", 1, 70, Sound::Vowel},
    {"on", "Vogal", "Sonora", 1, 70, Sound::Vowel},
    {"bb", "Oclusiva", "Sonora", 2, 50, Sound::Voiced}, {"dd", "Oclusiva", "Sonora", 2, 50, Sound::Voiced},
    {"gg", "Oclusiva", "Sonora", 2, 50, Sound::Voiced}, {"pp", "Oclusiva", "Surda", 2, 60, Sound::Noise},
    {"tt", "Oclusiva", "Surda", 2, 60, Sound::Noise},   {"kk", "Oclusiva", "Surda", 2, 60, Sound::Noise},
    {"tS", "Oclusiva", "Surda", 2, 80, Sound::Noise},   {"dZ", "Oclusiva", "Sonora", 2, 80, Sound::Voiced},
    {"tr", "Oclusiva", "Surda", 2, 60, Sound::Noise},   {"gu", "Oclusiva", "Sonora", 2, 50, Sound::Voiced},
    {"qu", "Oclusiva", "Surda", 2, 60, Sound::Noise},
    {"ff", "Fricativa", "Surda", 3, 90, Sound::Noise},  {"vv", "Fricativa", "Sonora", 3, 70, Sound::Voiced},
    {"ss", "Fricativa", "Surda", 3, 90, Sound::Noise},  {"SS", "Fricativa", "Surda", 3, 90, Sound::Noise},
    {"zz", "Fricativa", "Sonora", 3, 70, Sound::Voiced}, {"ZZ", "Fricativa", "Sonora", 3, 70, Sound::Voiced},
    {"ch", "Fricativa", "Surda", 3, 90, Sound::Noise},  {"sa", "Fricativa", "Surda", 3, 90, Sound::Noise},
    {"sc", "Fricativa", "Surda", 3, 90, Sound::Noise},
    {"mm", "Nasal", "Sonora", 4, 60, Sound::Voiced},    {"nn", "Nasal", "Sonora", 4, 60, Sound::Voiced},
    {"nh", "Nasal", "Sonora", 4, 70, Sound::Voiced},    {"mn", "Nasal", "Sonora", 4, 60, Sound::Voiced},
    {"ll", "Liquida", "Sonora", 5, 50, Sound::Voiced},  {"rr", "Liquida", "Sonora", 5, 40, Sound::Voiced},
    {"RR", "Liquida", "Sonora", 5, 70, Sound::Voiced},  {"rz", "Liquida", "Sonora", 5, 50, Sound::Voiced},
    {"ro", "Liquida", "Sonora", 5, 50, Sound::Voiced},
};

constexpr int kRate = 16000;

bool Write(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}
void PutF(std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(s, u);
}

// The voice, its channel (text input to audio output) and its resources.
std::string VoiceList() {
    return "// The synthetic Brazilian voice of the end-to-end tests\n"
           "Ana   br.BRA.iso8859-1  -  F  90 200 320  100 100  80  regr  ana.rgl  ana.dsc  "
           "l.16000\n";
}

std::string Channel(const std::string& chain, const std::string& out) {
    return "// The Brazilian channel of the synthetic voice\nPROCES  brz\nIN  standard\nmdl  "
           "wininput\nSYN  standard\nmdl  " +
           chain + "\nOUT  pass\nmdl  null\ni/o  " + out + "\n";
}

std::string Resources() {
    return "// Data files of the synthetic Brazilian voice\n"
           "Syc.Morenda.Gramm.Lexicon : lexico\n"
           "Syc.Morenda.Prosod.PhonemeDsc : fonemas\n"
           "Syc.Morenda.Prosod.F0Patterns : f0\n"
           "Syc.Morenda.Prosod.NNSinapses : sinapses\n"
           "Syc.Morenda.Prosod.Parameters.Female : prosfem\n"
           "Syc.Morenda.Prosod.Parameters.Male : prosfem\n";
}

// The lexicon: a word and its grammatical class per 26-byte line.
std::string Lexicon() {
    const char* words[][2] = {{"conta", "6"}, {"em", "128"}, {"emissa~o", "1"}, {"lisboa", "1"}};
    std::string s;
    for (const auto& w : words) {
        std::string line = std::string(w[0]) + " " + w[1];
        line.resize(26, ' ');
        s += line + "\n";
    }
    return s;
}

std::string PhonemeDescription() {
    std::string s = "// Phones of the synthetic Brazilian voice\n";
    for (const Phone& p : kPhones)
        s += std::string(p.code) + " " + p.cls + " " + p.voicing + " " +
             std::to_string(p.attribute) + " " + std::to_string(p.durationMs) + "\n";
    return s;
}

// One F0 pattern record of 392 bytes (no context, rising-falling pitch), as
// the prosody's reader takes them.
std::string F0Patterns() {
    std::string s;
    Put32(s, 1);
    Put32(s, 0);
    for (int i = 0; i < 10; ++i)
        Put32(s, 0xFFFFFFFFu);
    Put32(s, 3); // stress code
    Put32(s, 0); // class
    s += '\x01'; // nucleus
    s += '\0';
    s += std::string(2, '\0');
    for (int c : {2, 2, 0, 0, 0, 0})
        Put32(s, static_cast<uint32_t>(c));
    std::string codes = "kkaazzaa";
    codes.resize(30, '\0');
    s += codes;
    s.resize(0x70, '\0');
    for (int v : {150, 160, 170, 150, 160, 170, 140, 130, 120, 140, 130, 120}) {
        s += static_cast<char>(v);
        s += '\0';
    }
    s.resize(392, '\0');
    return s;
}

// The pitch network: 83 inputs, 3 hidden, 5 outputs, small weights.
std::string Synapses() {
    std::string s;
    const int nIn = 83, nOut = 5, nHid = 3;
    Put32(s, nIn);
    Put32(s, nOut);
    Put32(s, nHid);
    Put32(s, 0);
    PutF(s, 1.0f);
    for (int i = 0; i < 5; ++i)
        Put32(s, 0);
    for (int i = 0; i < nIn * nHid + nHid * nOut; ++i)
        PutF(s, 0.01f * static_cast<float>((i * 7) % 11 - 5));
    return s;
}

// Prosodic parameters: duration factors and F0 targets of a female voice.
std::string Parameters() {
    std::string s = "// prosodic parameters of the synthetic voice\nDURACAO\n";
    for (int i = 0; i < 64; ++i) {
        double v = i == 1 ? 200 : (i >= 4 && i <= 18) ? 100 + 10 * (i - 4) : i >= 19 ? 1.0 : 0;
        if (i == 19) v = 1.5;
        if (i == 60 || i == 62) v = 2.0;
        if (i == 61 || i == 63) v = 0.5;
        char b[64];
        std::snprintf(b, sizeof b, "d%d = %g;\n", i, v);
        s += b;
    }
    s += "F0\n";
    const int cycle[14] = {200, 100, 150, 0, 40, 0, 100, 150, 60, 100, 0, 20, 0, 100};
    for (int i = 0; i < 120; ++i) {
        double v = i < 6 ? 1.0 : i < 90 ? cycle[(i - 6) % 14] : 0.5;
        char b[64];
        std::snprintf(b, sizeof b, "f%d : %g\n", i, v);
        s += b;
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-test-voice DIR [OUTPUT] [TASKS...]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string out = argc > 2 ? argv[2] : "null";
    std::string chain;
    for (int i = 3; i < argc; ++i)
        chain += (chain.empty() ? "" : " ") + std::string(argv[i]);
    if (chain.empty())
        chain = "predoc ini abrev except bppb bgra bfon bpsd appr rgl tds waveout";
    bool ok = Write(dir / "voix.dsc", VoiceList()) && Write(dir / "canaux.dsc", Channel(chain, out)) &&
              Write(dir / "rsrc.dsc", Resources()) && Write(dir / "lexico", Lexicon()) &&
              Write(dir / "fonemas", PhonemeDescription()) && Write(dir / "f0", F0Patterns()) &&
              Write(dir / "sinapses", Synapses()) && Write(dir / "prosfem", Parameters());
    if (!ok) {
        std::fprintf(stderr, "make-test-voice: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

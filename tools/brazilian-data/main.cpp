// make-brazilian-data: writes the language data of a real Brazilian voice
// into its folder, beside the sound dictionary build-voice wrote there:
//     make-brazilian-data DIR
// the grammatical lexicon (function words of Portuguese and the cheque
// program's words with their classes), the prosody's phoneme description
// (every code of the module's table with a duration by class), the
// prosodic parameters of the male and the female voice (the rule model's
// plain declination, which needs no trained weights), a small F0 pattern
// file and a network without weights for the models that would read them,
// the channel and the resource list (which names the abbreviation file
// tools/abbreviations writes beside them). Deterministic.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BrazilianLexicon.h"
#include "BrazilianProsodyValues.h"
#include "brazilian/BrzPhoneCodes.h"

namespace fs = std::filesystem;

namespace {

bool Write(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}

std::string Channel() {
    return "// The Brazilian channel: text in, speech out through the audio library\n"
           "PROCES  brz\nIN  standard\nmdl  wininput\nSYN  standard\n"
           "mdl  predoc ini abrev except bppb bgra bfon bpsd appr rgl tds waveout\n"
           "prm  /n 16000\nOUT  pass\nmdl  null\ni/o  null\n";
}

std::string Resources() {
    return "// Data files of the Brazilian voices\n"
           "Syc.Morenda.Abrev.Abreviations : abb_bra.txt\n"
           "Syc.Morenda.Gramm.Lexicon : lexico\n"
           "Syc.Morenda.Prosod.PhonemeDsc : fonemas\n"
           "Syc.Morenda.Prosod.F0Patterns : f0\n"
           "Syc.Morenda.Prosod.NNSinapses : sinapses\n"
           "Syc.Morenda.Prosod.Parameters.Female : prosfem\n"
           "Syc.Morenda.Prosod.Parameters.Male : prosmasc\n";
}

std::string PhonemeDescription() {
    std::string s = "// Phones of the Brazilian voices: code, class, voicing, attribute, "
                    "duration in ms\n";
    for (const brz::BrzPhoneCode& c : brz::BrzPhoneCodes()) {
        char b[96];
        std::snprintf(b, sizeof b, "%s %s %s %d %d\n", c.code, brz::BrzPhoneClassWord(c.cls),
                      c.voiceless ? "Surda" : "Sonora",
                      c.cls == brz::BrzPhoneClass::Silence ? 0 : 1 + static_cast<int>(c.cls),
                      bdata::PhoneDurationMs(c));
        s += b;
    }
    return s;
}

// One F0 pattern record that no word's features select (first feature -1):
// the rule model does not read patterns, the loader wants a file.
std::string F0Patterns() {
    std::string s;
    Put32(s, 0xFFFFFFFFu);
    s.resize(392, '\0');
    return s;
}

// A network of 83 inputs, 5 outputs and one hidden unit, all weights 0.
std::string Synapses() {
    std::string s;
    const int nIn = 83, nOut = 5, nHid = 1;
    Put32(s, nIn);
    Put32(s, nOut);
    Put32(s, nHid);
    Put32(s, 0);
    const float gain = 1.0f;
    uint32_t u;
    std::memcpy(&u, &gain, 4);
    Put32(s, u);
    for (int i = 0; i < 5 + nIn * nHid + nHid * nOut; ++i)
        Put32(s, 0);
    return s;
}

std::string Parameters(bool female) {
    std::string s = female ? "// Prosodic parameters of the female Brazilian voice\n"
                           : "// Prosodic parameters of the male Brazilian voice\n";
    char b[64];
    s += "DURACAO\n";
    const auto d = bdata::DurationParameters();
    for (size_t i = 0; i < d.size(); ++i) {
        std::snprintf(b, sizeof b, "d%zu = %g;\n", i, d[i]);
        s += b;
    }
    s += "F0\n";
    const auto f = bdata::PitchParameters(female);
    for (size_t i = 0; i < f.size(); ++i) {
        std::snprintf(b, sizeof b, "f%zu : %g\n", i, f[i]);
        s += b;
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: make-brazilian-data DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    const bool ok = Write(dir / "canaux.dsc", Channel()) && Write(dir / "rsrc.dsc", Resources()) &&
                    Write(dir / "lexico", bdata::LexiconFile()) &&
                    Write(dir / "fonemas", PhonemeDescription()) &&
                    Write(dir / "f0", F0Patterns()) && Write(dir / "sinapses", Synapses()) &&
                    Write(dir / "prosmasc", Parameters(false)) &&
                    Write(dir / "prosfem", Parameters(true));
    if (!ok) {
        std::fprintf(stderr, "make-brazilian-data: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

// make-test-voice: writes a complete tiny synthetic voice into a folder so
// a language's channel can run end to end without a recorded voice. Called
// by the integration tests:
//     make-test-voice DIR [--lang LANG] [--prosody MODEL] [--output IO] [TASK...]
// LANG names a language whose module has a phoneme code table (brazilian,
// the default, french, spanish, italian, polish, german, english or russian); the voice's
// phones are that table's codes (for English the MRPA labels, the voice's prosody "mrpa"),
// the pause the one silence of the phoneme file
// (feature word LO).
// MODEL is the voice's prosody model (regr by default for Brazilian,
// Spanish, Italian and Russian, dia for French and Polish, hibr for German); IO the channel's output
// line ("null" by default, e.g. "plain FILE"); the tasks replace the
// channel's synthesis line (by default the language's whole chain from
// predoc to waveout). A Brazilian voice also gets the Brazilian prosody's
// data files; a French voice ("Julie") or a Spanish one ("Lucia") only its
// sound dictionary, an Italian one ("Lia") also its tagger's function-word
// lexicon, a Polish one ("Ola") the transcriber's two lexicons, empty, a
// German one ("Hans") a small morphology data set made by the German data
// writer, a Russian one ("Olga") daravel's data files made by the Russian
// data writer in its folder "russian" (a duration for every code).
// Everything it writes is deterministic: the same folder every run.
// Invariant: every phoneme code the phonetic conversion can emit has a row
// in the prosody's phoneme description and in the dictionary's phoneme file,
// because both are written from the module's own code table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EnglishVoiceData.h"
#include "GermanMorphWriter.h"
#include "ItalianLexiconWriter.h"
#include "RussianDataWriter.h"
#include "brazilian/BrzPhoneCodes.h"
#include "dpro/PhonemeInventory.h"
#include "italian/ItaPhoneCodes.h"
#include "polish/PrpModel.h"
#include "prosodial/PrsTables.h"
#include "russian/RusAllophones.h"
#include "sorb/SorbCodes.h"

namespace fs = std::filesystem;

namespace {

// How a phoneme is made and described.
enum class Sound { Silence, Vowel, Voiced, Noise };

struct Phone {
    std::string code;
    const char* cls;     // class word of the prosody's description
    const char* voicing; // "Sonora" or "Surda"
    const char* type;    // type word of the dictionary's phoneme file
    const char* feature; // feature word; "LO" marks the one silence
    int attribute;
    int durationMs;
    Sound sound;
};

// A Brazilian phone of the module's code table as the test voice makes it:
// the description's words, a plain duration by class, and the kind of
// signal (pulses for voiced sounds, noise for voiceless ones).
Phone BrazilianPhone(const brz::BrzPhoneCode& c) {
    using C = brz::BrzPhoneClass;
    Phone p{c.code,
            brz::BrzPhoneClassWord(c.cls),
            c.voiceless ? "Surda" : "Sonora",
            "CO",
            "",
            0,
            60,
            c.voiceless ? Sound::Noise : Sound::Voiced};
    switch (c.cls) {
    case C::Silence:
        p = {c.code, p.cls, "Surda", "SI", "LO", 0, 100, Sound::Silence};
        break;
    case C::Vowel:
        p = {c.code, p.cls, "Sonora", "VO", "OR", 1, 80, Sound::Vowel};
        break;
    case C::Plosive:
        p.feature = c.voiceless ? "PS" : "PV";
        p.attribute = 2;
        break;
    case C::Fricative:
        p.feature = c.voiceless ? "FS" : "FV";
        p.attribute = 3;
        p.durationMs = 80;
        break;
    case C::Nasal:
        p.feature = "NA";
        p.attribute = 4;
        break;
    case C::Liquid:
        p.feature = "LI";
        p.attribute = 5;
        p.durationMs = 50;
        break;
    }
    return p;
}

std::vector<Phone> BrazilianPhones() {
    std::vector<Phone> phones;
    for (const brz::BrzPhoneCode& c : brz::BrzPhoneCodes())
        phones.push_back(BrazilianPhone(c));
    return phones;
}

// A French phone of the prosody's phone table as the test voice makes it:
// the dictionary's type and feature words from the class word, a plain
// duration, pulses for voiced sounds and noise for voiceless ones.
Phone FrenchPhone(const fra_prs::PrsPhone& p) {
    using namespace fra_prs;
    std::string code(p.code, 2);
    if (code[1] == ' ') code.resize(1);
    const bool voiced = (p.cls & PRS_VOICED) != 0;
    Phone ph{code, "", voiced ? "Sonora" : "Surda",          "CO", "LI",
             5,    60, voiced ? Sound::Voiced : Sound::Noise};
    if (p.cls & (PRS_VOWEL | PRS_SCHWA)) {
        ph.type = "VO";
        ph.feature = "OR";
        ph.attribute = 1;
        ph.durationMs = 80;
        ph.sound = Sound::Vowel;
    } else if (p.cls & PRS_PLOSIVE) {
        ph.feature = voiced ? "PV" : "PS";
        ph.attribute = 2;
    } else if (p.cls & PRS_FRICATIVE) {
        ph.feature = voiced ? "FV" : "FS";
        ph.attribute = 3;
        ph.durationMs = 80;
    } else if (p.cls & PRS_NASAL) {
        ph.feature = "NA";
        ph.attribute = 4;
    }
    return ph;
}

// Every code the French prosody sends: its phones, then its two boundary
// codes, "#" the one low silence, "^" a silence of its own.
std::vector<Phone> FrenchPhones() {
    std::vector<Phone> phones;
    for (int r = 0; r < fra_prs::PRS_PHONE_COUNT; ++r)
        if (r != fra_prs::PRS_ROW_BOUNDARY && r != fra_prs::PRS_ROW_PAUSE)
            phones.push_back(FrenchPhone(fra_prs::kPrsPhoneTable[r]));
    const char* feature[2] = {"LO", "HI"};
    for (int k = 0; k < 2; ++k)
        phones.push_back({std::string(1, fra_prs::kPrsBoundaryCodes[k][0]), "", "Surda", "SI",
                          feature[k], 0, 100, Sound::Silence});
    return phones;
}

// An Italian phone of the module's code table as the test voice makes it:
// as a Brazilian phone of the same class and voicing, under the Italian
// code (its blank dropped).
std::vector<Phone> ItalianPhones() {
    std::vector<Phone> phones;
    for (const ita::ItaPhoneCode& c : ita::ItaPhoneCodes()) {
        const brz::BrzPhoneCode same{c.code, static_cast<brz::BrzPhoneClass>(c.cls), c.voiceless};
        Phone p = BrazilianPhone(same);
        if (p.code[1] == ' ') p.code.resize(1);
        phones.push_back(p);
    }
    return phones;
}
static_assert(static_cast<int>(ita::ItaPhoneClass::Silence) ==
              static_cast<int>(brz::BrzPhoneClass::Silence));

// The Spanish phones of sorb's code alphabet, one per distinct name (the
// names a phone item carries): the pauses and the silence as silences, the
// silence PA the one with the low feature.
std::vector<Phone> SpanishPhones() {
    std::vector<Phone> phones;
    for (int32_t c = 5000; c <= 5041; ++c) {
        const char* n = sorb::PhoneName(c);
        if (n == nullptr) continue;
        std::string name(n, 2);
        if (name[1] == ' ') name.resize(1);
        bool seen = false;
        for (const Phone& p : phones)
            seen |= p.code == name;
        if (seen) continue;
        if (sorb::IsPausePhone(c))
            phones.push_back({name, "", "Surda", "SI", c == sorb::kPhoneSilence ? "LO" : "PL", 0,
                              100, Sound::Silence});
        else if (sorb::IsVowelPhone(c))
            phones.push_back({name, "", "Sonora", "VO", "OR", 1, 80, Sound::Vowel});
        else if (sorb::IsVoicedConsonant(c) || sorb::IsSemivowel(c))
            phones.push_back({name, "", "Sonora", "CO", "FV", 3, 60, Sound::Voiced});
        else
            phones.push_back({name, "", "Surda", "CO", "FS", 3, 60, Sound::Noise});
    }
    return phones;
}

// A Polish phone of the prosody's phone table and output codes: its class
// from the table's flags, pulses for voiced sounds and noise for the others;
// the pause "#" is the one silence.
std::vector<Phone> PolishPhones() {
    pol::PrpPhoneTable t;
    pol::prp_read_phone_table(&t, pol::kPrpPhoneTableText);
    std::vector<Phone> phones;
    for (int r = 0; r < pol::kPrpPhoneRows; ++r) {
        std::string code = pol::kPrpOutputCodes[r];
        if (code[1] == ' ') code.resize(1);
        const pol::PrpPhoneRow& row = t.rows[r];
        const bool voiced = row.voiced != 0;
        Phone ph{code, "", voiced ? "Sonora" : "Surda", "CO", "LI", 5, 60,
                 voiced ? Sound::Voiced : Sound::Noise};
        if (code == "#") {
            ph = {code, "", "Surda", "SI", "LO", 0, 100, Sound::Silence};
        } else if (r <= 5) {
            ph.type = "VO";
            ph.feature = "OR";
            ph.attribute = 1;
            ph.durationMs = 80;
            ph.sound = Sound::Vowel;
        } else if (row.plosive) {
            ph.feature = voiced ? "PV" : "PS";
            ph.attribute = 2;
        } else if (row.nasal) {
            ph.feature = "NA";
            ph.attribute = 4;
        } else if (code != "l" && code != "rr" && code != "w" && code != "j") {
            ph.feature = voiced ? "FV" : "FS";
            ph.attribute = 3;
            ph.durationMs = 80;
        }
        phones.push_back(ph);
    }
    return phones;
}

// A German phone of the prosody's inventory: a vowel for the syllabic
// codes, else a plosive, a voiced or a voiceless consonant.
Phone GermanPhone(const dpro::PhonemeInventory& inv, const char* code) {
    const bool voiced = inv.member(dpro::kVoiced, code);
    Phone ph{code, "", voiced ? "Sonora" : "Surda", "CO", "LI", 5, 60,
             voiced ? Sound::Voiced : Sound::Noise};
    if (inv.member(dpro::kSyllabic, code)) {
        ph.type = "VO";
        ph.feature = "OR";
        ph.attribute = 1;
        ph.durationMs = 80;
        ph.sound = Sound::Vowel;
    } else if (inv.member(dpro::kPlosive, code)) {
        ph.feature = voiced ? "PV" : "PS";
        ph.attribute = 2;
    }
    return ph;
}

// Every code the German prosody sends: the inventory's, then ":" its pause.
std::vector<Phone> GermanPhones() {
    const auto inv = dpro::NewPhonemeInventory();
    std::vector<Phone> phones;
    for (const char* c : dpro::GermanPhonemes())
        phones.push_back(GermanPhone(*inv, c));
    phones.push_back({":", "", "Surda", "SI", "LO", 0, 100, Sound::Silence});
    return phones;
}

// The German voice's morphology: a few function words and morphemes
// whose outputs are the inventory's codes.
const char* const kGermanMorphology =
    "[FuncLex]\n%F das d.\"a.\"s.\"\n%F ist I.\"s.\"t.\"\n%F ein AI\"n.\"\n"
    "[MorphLex]\nN haus h.\"AU\"s.\"\nN t\x81r t.\"y.\"R.\"\nA gut g.\"u.\"t.\"\n"
    "[WordGram]\n0 %F 1\n1 %de -1\n0 N 2\n2 N 2\n2 %k -1\n0 A 3\n3 %a -1\n";

// The Russian allophone codes that daravel sends (its code list, a blank
// second character dropped), by their Latin letter: vowels, voiced and
// voiceless consonants; "#" the pause.
std::vector<Phone> RussianPhones() {
    std::vector<Phone> phones;
    for (const std::string& code : rus::AllophoneCodes()) {
        std::string name = code;
        if (name[1] == ' ') name.resize(1);
        const char c = code[0];
        if (code == "# ")
            phones.push_back({name, "", "Surda", "SI", "LO", 0, 100, Sound::Silence});
        else if (std::strchr("aeiouyAEOU", c) && code[1] >= '0' && code[1] <= '9')
            phones.push_back({name, "", "Sonora", "VO", "OR", 1, 80, Sound::Vowel});
        else if (std::strchr("bvgdzlmnrjXCS", c) || code == "CH")
            phones.push_back({name, "", "Sonora", "CO", "FV", 3, 60, Sound::Voiced});
        else
            phones.push_back({name, "", "Surda", "CO", "FS", 3, 60, Sound::Noise});
    }
    return phones;
}

// The English phones: the MRPA labels a voice of prosody "mrpa" gets as
// its phone codes, "#" the silence with the low feature.
std::vector<Phone> EnglishPhones() {
    using english_voice::Kind;
    std::vector<Phone> phones;
    for (const english_voice::EnglishPhone& e : english_voice::Phones()) {
        switch (e.kind) {
        case Kind::LowSilence:
        case Kind::Silence:
            phones.push_back({e.code, "", "Surda", "SI", e.kind == Kind::LowSilence ? "LO" : "PL", 0, 100,
                              Sound::Silence});
            break;
        case Kind::Vowel:
            phones.push_back({e.code, "", "Sonora", "VO", "OR", 1, 80, Sound::Vowel});
            break;
        case Kind::Voiced:
            phones.push_back({e.code, "", "Sonora", "CO", "FV", 3, 60, Sound::Voiced});
            break;
        case Kind::Voiceless:
            phones.push_back({e.code, "", "Surda", "CO", "FS", 3, 60, Sound::Noise});
            break;
        }
    }
    return phones;
}

// The Russian main task's data files: a duration for every code, flat
// pitch rows, the factors' switches off, plain pauses.
std::string RussianData() {
    std::string d;
    for (const std::string& code : rus::AllophoneCodes()) {
        if (code == "# ") continue;
        std::string name = code;
        if (name[1] == ' ') name[1] = '_';
        const bool vowel = std::strchr("aeiouyAEOU", code[0]) && code[1] >= '0' && code[1] <= '9';
        d += "duration " + name + (vowel ? " 90\n" : " 60\n");
    }
    for (int i = 0; i < 7; ++i)
        d += "switch " + std::to_string(i) + " 0\n";
    return d + "param 19 2\nparam 20 0.5\nparam 28 1\nparam 29 1\nparam 30 100\n"
               "param 31 200\nparam 32 300\nparam 34 0\nparam 24 3\n";
}

bool Russian();
fs::path gDir; // the voice's folder

// The languages whose modules have a code table: the phones of the voice,
// the descriptor's language word, the voice file's language field, the
// channel's process name, the voice's name and file stem, its default
// prosody and chain, and whether it needs the Brazilian prosody's data
// files.
struct Language {
    const char* name;
    std::vector<Phone> (*phones)();
    const char* dictWord;
    const char* voiceLanguage;
    const char* process;
    const char* voice;
    const char* stem;
    const char* prosody;
    const char* chain;
    bool brazilianData;
};

constexpr Language kLanguages[] = {
    {"brazilian", BrazilianPhones, "br", "br.BRA.iso8859-1", "brz", "Ana", "ana", "regr",
     "predoc ini abrev except bppb bgra bfon bpsd appr rgl tds waveout", true},
    {"french", FrenchPhones, "fr", "fr.FRA.iso8859-1", "fra", "Julie", "julie", "dia",
     "predoc ini abrev except fppf file2sp prosodial appr rgl tds waveout", false},
    {"spanish", SpanishPhones, "es", "es.ESP.iso8859-1", "spa", "Lucia", "lucia", "regr",
     "predoc ini abrev except spps sorb appr rgl tds waveout", false},
    {"italian", ItalianPhones, "it", "it.ITA.iso8859-1", "ita", "Lia", "lia", "regr",
     "predoc ini abrev except ippi ieti ipho ipri appr rgl tds waveout", false},
    {"polish", PolishPhones, "pl", "pl.POL.iso8859-2", "pol", "Ola", "ola", "dia",
     "predoc ini abrev except pppp pphp pprp appr rgl tds waveout", false},
    {"german", GermanPhones, "de", "de.DEU.iso8859-1", "ger", "Hans", "hans", "hibr",
     "predoc ini abrev except gppg dmor dpar dpro appr rgl tds waveout", false},
    {"russian", RussianPhones, "ru", "ru.RUS.cp1251", "rus", "Olga", "olga", "regr",
     "predoc ini abrev except rppr daravel appr rgl tds waveout", false},
    {"english", EnglishPhones, "en", "en.GBR.iso8859-1", "eng", "Eve", "eve", "mrpa",
     "predoc ini abrev except etkz etag enlp exsc epro appr rgl tds waveout", false},
};

const Language* gLanguage = &kLanguages[0];

bool Italian() {
    return std::string(gLanguage->name) == "italian";
}
bool German() {
    return std::string(gLanguage->name) == "german";
}
bool Russian() {
    return std::string(gLanguage->name) == "russian";
}
bool English() {
    return std::string(gLanguage->name) == "english";
}
std::string gGermanResources; // the German data writer's resource lines
std::vector<Phone> gPhones;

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
// `prosody` is the model word: regr (rules), hibr (hybrid), rede (network),
// conc (concatenation).
std::string Stem() {
    return gLanguage->stem;
}

std::string VoiceList(const std::string& prosody) {
    return "// The synthetic " + std::string(gLanguage->name) + " voice of the end-to-end tests\n" +
           gLanguage->voice + "   " + gLanguage->voiceLanguage +
           "  -  F  90 200 320  100 100  80  " + prosody + "  " + Stem() + ".rgl  " + Stem() +
           ".dsc  l.16000\n";
}

std::string Channel(const std::string& chain, const std::string& out) {
    return "// The " + std::string(gLanguage->name) + " channel of the synthetic voice\nPROCES  " +
           gLanguage->process + "\nIN  standard\nmdl  wininput\nSYN  standard\nmdl  " + chain +
           "\nprm  /n 16000\nOUT  pass\nmdl  null\ni/o  " + out + "\n";
}

// The Italian tagger's function words.
std::string ItalianLexicon() {
    std::string text, error;
    tools::ItalianLexiconText("il = RD\nla = RD\ne = FC\ndi = EP\nper = EP\nche = CC\n", &text,
                              &error);
    return text;
}

std::string Resources() {
    if (German()) return "// Morphology files of the synthetic German voice\n" + gGermanResources;
    if (Italian())
        return "// Data files of the synthetic italian voice\n"
               "Syc.Italiano.Etichetta.Lessico : fw.dat\n";
    if (Russian())
        return "// Data files of the synthetic russian voice\nSyc.Russkij.DataDir : " +
               fs::absolute(gDir / "russian").string() + "\n";
    if (!gLanguage->brazilianData)
        return "// The synthetic " + std::string(gLanguage->name) + " voice needs no data file\n";
    return "// Data files of the synthetic Brazilian voice\n"
           "Syc.Morenda.Abrev.Abreviations : abb_bra.txt\n"
           "Syc.Morenda.Gramm.Lexicon : lexico\n"
           "Syc.Morenda.Prosod.PhonemeDsc : fonemas\n"
           "Syc.Morenda.Prosod.F0Patterns : f0\n"
           "Syc.Morenda.Prosod.NNSinapses : sinapses\n"
           "Syc.Morenda.Prosod.Parameters.Female : prosfem\n"
           "Syc.Morenda.Prosod.Parameters.Male : prosfem\n";
}

// Abbreviations and their expansions, a tab between them.
std::string Abbreviations() {
    return "// iso8859-1\n// Abbreviations of the synthetic Brazilian voice\nSr.\tsenhor\n"
           "Sra.\tsenhora\n***\n";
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
    for (const Phone& p : gPhones)
        s += p.code + " " + p.cls + " " + p.voicing + " " + std::to_string(p.attribute) + " " +
             std::to_string(p.durationMs) + "\n";
    return s;
}

// One F0 pattern record, little-endian at the offsets the prosody's reader
// decodes: the word's two features, five features before and after (-1:
// none), stress code, class, nucleus flag and a spare byte, phones per
// syllable (6), 15 two-character codes, then start/middle/end pitch per
// code; the rest of the 392 bytes zero. A two-syllable word rising then
// falling.
std::string F0Patterns() {
    constexpr size_t kCountsAt = 58, kCodesAt = 82, kPitchAt = 112, kRecord = 392;
    std::string s;
    Put32(s, 1);
    Put32(s, 0);
    for (int i = 0; i < 10; ++i)
        Put32(s, 0xFFFFFFFFu);
    Put32(s, 3); // stress code
    Put32(s, 0); // class
    s += '\x01'; // nucleus
    s += '\0';
    for (int c : {2, 2, 0, 0, 0, 0})
        Put32(s, static_cast<uint32_t>(c));
    std::string codes = "kkaazzaa";
    codes.resize(kPitchAt - kCodesAt, '\0');
    s += codes;
    for (int v : {150, 160, 170, 150, 160, 170, 140, 130, 120, 140, 130, 120}) {
        s += static_cast<char>(v);
        s += static_cast<char>(v >> 8);
    }
    s.resize(kRecord, '\0');
    static_assert(kCountsAt + 6 * 4 == kCodesAt);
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

// Prosodic parameters of a plain female voice, as "name = value;" lines in
// the DURACAO section and "name : value" lines in the F0 section.
std::string Parameters() {
    std::vector<double> duration(64, 1.0);
    duration[0] = duration[2] = duration[3] = 0;
    duration[1] = 200;
    for (int i = 4; i <= 18; ++i)
        duration[static_cast<size_t>(i)] = 100 + 10 * (i - 4); // ms by position
    duration[19] = 1.5;
    duration[60] = duration[62] = 2.0;
    duration[61] = duration[63] = 0.5;
    // F0: six scales, six groups of 14 targets, then the slopes.
    constexpr int kTargets[14] = {200, 100, 150, 0, 40, 0, 100, 150, 60, 100, 0, 20, 0, 100};
    std::vector<double> f0(120, 0.5);
    for (int i = 0; i < 6; ++i)
        f0[static_cast<size_t>(i)] = 1.0;
    for (int i = 6; i < 90; ++i)
        f0[static_cast<size_t>(i)] = kTargets[(i - 6) % 14];
    std::string s = "// prosodic parameters of the synthetic voice\nDURACAO\n";
    char b[64];
    for (size_t i = 0; i < duration.size(); ++i) {
        std::snprintf(b, sizeof b, "d%zu = %g;\n", i, duration[i]);
        s += b;
    }
    s += "F0\n";
    for (size_t i = 0; i < f0.size(); ++i) {
        std::snprintf(b, sizeof b, "f%zu : %g\n", i, f0[i]);
        s += b;
    }
    return s;
}

// --- The sound dictionary ------------------------------------------------

constexpr int kPeriod = 100;     // samples between pitch marks (160 Hz)
constexpr int kHalfPeriods = 6;  // analysis periods of each half of a diphone
constexpr int kSegRecord = 2112; // one segmentation record per diphone

std::string DescriptorHead() {
    return "// The diphone dictionary of the synthetic " + std::string(gLanguage->name) +
           " voice\nversion Avril 92\n" + gLanguage->dictWord +
           "\nFEM\n60\n200\n320\n100\n3\ndiphone\nNON_COMPRESSE\n16000\n"
           "LINEAIRE\nINTEL\n" +
           Stem() + ".rgl\n" + Stem() + ".axm\n" + Stem() + "1.seg\n" + Stem() + "1.ana\n";
}

// The phoneme file: the descriptor again, then one phoneme a line (code,
// type, feature, integer, real, the two synchronisation codes, 16 bytes).
std::string PhonemeFile() {
    std::string s = DescriptorHead() + "PHONEMES\n";
    int n = 0;
    for (const Phone& p : gPhones) {
        char b[160];
        std::snprintf(b, sizeof b, "%s %s %s %d 1.0 %x %x", p.code.c_str(), p.type, p.feature,
                      p.attribute, 0x10 + n, 0x80 + n);
        s += b;
        for (int k = 1; k <= 16; ++k)
            s += " " + std::to_string(k);
        s += "\n";
        ++n;
    }
    return s;
}

// Concatenation rules: one group of the vowels (named so that no phone
// code of either language takes the name), no rewriting.
std::string Rules() {
    std::string vowels;
    for (const Phone& p : gPhones)
        if (p.sound == Sound::Vowel) vowels += p.code + " ";
    return "// Rules of the synthetic voice: no rewriting\nGROUPES\nVX { " + vowels +
           "}\n"
           "PHONEMES\nUNITES\n";
}

// Deterministic noise.
uint32_t gNoise = 12345;
int Noise() {
    gNoise = gNoise * 1103515245u + 12345u;
    return static_cast<int>((gNoise >> 16) & 0x7FFF) - 16384;
}

// One half of a diphone: kHalfPeriods periods of the phoneme's sound. A
// voiced sound is a pulse train through a two-pole resonator whose centre
// depends on the phoneme; unvoiced is noise; silence is zeros.
void Half(const Phone& p, int index, std::vector<int16_t>& out) {
    const double f = 500.0 + 60.0 * (index % 20); // resonance, Hz
    const double r = 0.97, w = 2 * M_PI * f / kRate;
    const double a1 = 2 * r * std::cos(w), a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (int i = 0; i < kHalfPeriods * kPeriod; ++i) {
        double x = 0;
        if (p.sound == Sound::Vowel || p.sound == Sound::Voiced)
            x = i % kPeriod == 0 ? (p.sound == Sound::Vowel ? 4000.0 : 2000.0) : 0.0;
        else if (p.sound == Sound::Noise)
            x = Noise() / 8.0;
        double y = x + a1 * y1 + a2 * y2;
        if (p.sound == Sound::Noise) y = x;
        y2 = y1;
        y1 = y;
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(y, -30000.0, 30000.0))));
    }
}

void Put32At(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// Access table (b x b cells: type, unit number), segmentation records and
// the signal of every diphone, unit number i x b + j + 1 for (i, j).
bool WriteDictionary(const fs::path& dir) {
    const int b = static_cast<int>(gPhones.size());
    std::string axm, seg(static_cast<size_t>(b * b + 1) * kSegRecord, '\0'), ana;
    int32_t at = 0;
    for (int i = 0; i < b; ++i)
        for (int j = 0; j < b; ++j) {
            const int number = i * b + j + 1;
            axm += '\0';
            axm += '\0';
            axm += static_cast<char>(number);
            axm += static_cast<char>(number >> 8);
            std::vector<int16_t> sig;
            Half(gPhones[static_cast<size_t>(i)], i, sig);
            Half(gPhones[static_cast<size_t>(j)], j, sig);
            sig.push_back(0);
            const size_t r = static_cast<size_t>(number - 1) * kSegRecord;
            const int bytes = static_cast<int>(2 * sig.size());
            Put32At(seg, r + 16, static_cast<uint32_t>(at));
            Put32At(seg, r + 20, static_cast<uint32_t>(at + bytes));
            Put32At(seg, r + 36, 0);
            Put32At(seg, r + 40, kHalfPeriods);
            Put32At(seg, r + 44, 2 * kHalfPeriods);
            for (int m = 0; m <= 2 * kHalfPeriods; ++m) {
                Put32At(seg, r + 64 + 8 * m, static_cast<uint32_t>(m * kPeriod));
                const Sound s = gPhones[static_cast<size_t>(m < kHalfPeriods ? i : j)].sound;
                seg[r + 68 + 8 * m] = s == Sound::Vowel || s == Sound::Voiced ? 1 : 0;
            }
            for (int16_t v : sig) {
                ana += static_cast<char>(v);
                ana += static_cast<char>(static_cast<uint16_t>(v) >> 8);
            }
            at += bytes;
        }
    return Write(dir / (Stem() + ".dsc"), DescriptorHead()) &&
           Write(dir / (Stem() + ".dsc.pho"), PhonemeFile()) &&
           Write(dir / (Stem() + ".rgl"), Rules()) && Write(dir / (Stem() + ".axm"), axm) &&
           Write(dir / (Stem() + "1.seg"), seg) && Write(dir / (Stem() + "1.ana"), ana);
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: make-test-voice DIR [--lang brazilian|french|spanish|italian|polish|german|english|russian] "
                        "[--prosody regr|hibr|rede|conc|dia|mrpa] [--output IO] [TASK...]\n";
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const fs::path dir = argv[1];
    std::string prosody, out = "null", lang = "brazilian", chain;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--prosody" || a == "--output" || a == "--lang") && i + 1 < argc) {
            (a == "--prosody" ? prosody : a == "--output" ? out : lang) = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "%s", usage);
            return 2;
        } else {
            chain += (chain.empty() ? "" : " ") + a;
        }
    }
    gLanguage = nullptr;
    for (const Language& l : kLanguages)
        if (lang == l.name) gLanguage = &l;
    if (!gLanguage) {
        std::fprintf(stderr,
                     "make-test-voice: no code table for language %s (known:", lang.c_str());
        for (const Language& l : kLanguages)
            std::fprintf(stderr, " %s", l.name);
        std::fprintf(stderr, ")\n%s", usage);
        return 2;
    }
    if (prosody.empty()) prosody = gLanguage->prosody;
    const bool known = gLanguage->brazilianData ? prosody == "regr" || prosody == "hibr" ||
                                                      prosody == "rede" || prosody == "conc"
                                                : prosody == gLanguage->prosody;
    if (!known) {
        std::fprintf(stderr, "make-test-voice: unknown prosody model %s for %s\n%s",
                     prosody.c_str(), gLanguage->name, usage);
        return 2;
    }
    gPhones = gLanguage->phones();
    if (chain.empty()) chain = gLanguage->chain;
    std::error_code ec;
    fs::create_directories(dir, ec);
    gDir = dir;
    const bool brazilian =
        !gLanguage->brazilianData ||
        (Write(dir / "abb_bra.txt", Abbreviations()) && Write(dir / "lexico", Lexicon()) &&
         Write(dir / "fonemas", PhonemeDescription()) && Write(dir / "f0", F0Patterns()) &&
         Write(dir / "sinapses", Synapses()) && Write(dir / "prosfem", Parameters()));
    // The Polish transcriber's two lexicons, shipped empty beside the voice.
    const bool polish = std::string(gLanguage->name) != "polish" ||
                        (Write(dir / "php_dict.dat", "") && Write(dir / "php_dips.dat", ""));
    std::string error;
    const bool german =
        !German() || germandata::WriteMorphFiles(kGermanMorphology, dir.string(), gGermanResources, error);
    // The Russian main task's data files, in the folder its resource names.
    bool russian = true;
    if (Russian()) {
        fs::create_directories(dir / "russian", ec);
        russian = rus_data::WriteRussianData(RussianData(), (dir / "russian").string(), &error);
    }
    const bool english = !English() || english_voice::WriteData(dir.string(), error);
    const bool ok = polish && german && english && russian && Write(dir / "voix.dsc", VoiceList(prosody)) &&
                    Write(dir / "canaux.dsc", Channel(chain, out)) &&
                    Write(dir / "rsrc.dsc", Resources()) && brazilian &&
                    (!Italian() || Write(dir / "fw.dat", ItalianLexicon())) && WriteDictionary(dir);
    if (!ok) {
        std::fprintf(stderr, "make-test-voice: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

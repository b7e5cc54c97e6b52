// The synthetic English voice's phones and data files (see
// EnglishVoiceData.h). The lexicon holds the words the end-to-end tests
// speak; the rules spell any other word letter by letter.
#include "EnglishVoiceData.h"

#include <fstream>
#include <sstream>

#include "EnglishDurationsWriter.h"
#include "EnglishLexiconWriter.h"
#include "EnglishRulesWriter.h"
#include "epro/ProsodyPhones.h"

namespace english_voice {
namespace {

// Makes the phone list and the data files of a small English voice from fixed source texts. Phones
// derives each phone's kind from the MRPA table. WriteData takes the lexicon, the letter rules and
// the durations through their own parsers and writers in that order and stops at the first
// failure, so files of an earlier step may already be in the folder by then.
constexpr const char* kLexicon = "the /DT dh @\ndog /NN d * o g\nbarks /NNS/VBZ b * aa k s\n"
                                 "a /DT/LS @\ncat /NN k * a t\nsees /VBZ s * ii z\n";

// One correspondence a letter, the word boundary first.
std::string RulesDescription() {
    std::string s = "version test-voice\ncorr # \" \" \"| \"\n";
    // Indexed by letter, a to z, so the order matters; c, k, q and x share "k". The entry for j
    // yields the line: corr j j "jh ".
    const char* sounds[26] = {"a", "b", "k", "d", "e", "f", "g", "h", "i", "jh", "k", "l", "m",
                              "n", "o", "p", "k", "r", "s", "t", "uh", "v", "w", "k", "y", "z"};
    for (int i = 0; i < 26; ++i) {
        const char c = static_cast<char>('a' + i);
        s += std::string("corr ") + c + " " + c + " \"" + sounds[i] + " \"\n";
    }
    s += "rule # 0\n";
    // The same 26 letters as above, so each correspondence has its rule.
    for (int i = 0; i < 26; ++i)
        s += std::string("rule ") + static_cast<char>('a' + i) + " 0\n";
    return s;
}

constexpr const char* kDurations = "root 80 10\nstat 70 10 onset\nstat 110 20 open\nstat 100 20 short\n"
                                   "stat 100 20 long\nstat 60 10 coda\n";

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

} // namespace

std::vector<EnglishPhone> Phones() {
    std::vector<EnglishPhone> out;
    for (const eng::MrpaPhone& p : eng::mrpa_phones()) {
        Kind k = p.voiced ? Kind::Voiced : Kind::Voiceless;
        // The class overrides the voicing set before it, so a vowel or silence never stays Voiced
        // or Voiceless; among silences the label "#" alone is the low one.
        if (p.cls == eng::PHONE_SILENCE) k = std::string(p.label) == "#" ? Kind::LowSilence : Kind::Silence;
        if (p.cls == eng::PHONE_VOWEL || p.cls == eng::PHONE_DIPHTHONG) k = Kind::Vowel;
        out.push_back({p.label, k});
    }
    return out;
}

bool WriteData(const std::string& dir, std::string& error) {
    std::istringstream lex(kLexicon);
    std::vector<englex::SourceEntry> entries;
    englex::LexiconImage image;
    // The && chain ends at the first step that fails, so error keeps that step's message.
    if (!englex::parse_source(lex, entries, error) || !englex::build_lexicon(entries, image, error) ||
        !englex::write_lexicon_files(image, dir, error))
        return false;
    std::istringstream rules(RulesDescription());
    engrules::RulesSource rsrc;
    std::string rulesText;
    if (!engrules::parse_source(rules, rsrc, error) || !engrules::write_rules_text(rsrc, rulesText, error))
        return false;
    std::istringstream durations(kDurations);
    engdur::DurationsSource dsrc;
    std::string model;
    if (!engdur::parse_source(durations, dsrc, error) || !engdur::write_model_text(dsrc, model, error))
        return false;
    // Both accents get the same duration model.
    if (!WriteText(dir + "/trans_rules", rulesText) || !WriteText(dir + "/british_duration.mdl", model) ||
        !WriteText(dir + "/american_duration.mdl", model)) {
        error = "cannot write the English data files";
        return false;
    }
    return true;
}

} // namespace english_voice

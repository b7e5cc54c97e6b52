// Fuzz target of file2sp's breath groups and prosodic markers: the input
// gives a sentence of words (text from a list of the words the rules name,
// category, flags, phonetic form) and the rule variant; the groups are formed and the markers assigned on a data set
// whose condition records hold about a third of the small categories, so
// that many rules and marker rules fire. Beyond "no crash": the groups are
// at most 41, each within the sentence, and the last closes with 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FrenchDataWriter.h"
#include "file2sp/BreathGroups.h"
#include "file2sp/F2sStages.h"
#include "file2sp/F2sTables.h"
#include "file2sp/Markers.h"
#include "file2sp/Transcribe.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

// Condition n holds category c (0..15) for about a third of the pairs;
// the label classes 42..65 (and 33..56) hold about a quarter of 0..255.
std::string Data() {
    std::string d = "set 0 a e i o u {e?}\nset 1 b d k l m n p r s t\nset 23 -\n";
    for (int n = 0; n < 1000; ++n) {
        std::string line = "condset " + std::to_string(n);
        for (int c = 0; c < 16; ++c)
            if ((n * 7 + c * 13) % 3 == 0) line += " " + std::to_string(c);
        d += line + " 109\n";
    }
    for (int k = 33; k <= 66; ++k) {
        std::string line = "set " + std::to_string(k);
        for (int v = 33; v < 256; ++v)
            if ((v + k) % 4 == 0 && v != 92 && v != 123) line += " \\x" + std::string(1, "0123456789ABCDEF"[v >> 4]) + "0123456789ABCDEF"[v & 15];
        d += line + "\n";
    }
    d += "raw 3 02 6B 61 00 00 00 00 00 00 00 00 00\nraw 4 01 6F 00 00 00 00 00 00 00 00 00 00\n";
    return d;
}

const char* const kTexts[] = {"et", "ou", "donc", "de", "du", "des", "comme", "pas", "plus", "tout", "si",
                              "comment", "combien", "aucun", "vite", "entre", "avoir", "mais", "non", "la",
                              "en", "au", "..", "??", "!!", ",,", "::", ";;", "((", "))", "x", "pourquoi"};
const char kPhones[] = "aeioubdklmnprst";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 2) return 0;
    auto& scratch = vantor::fuzz::Scratch();
    static const bool written = [&scratch] {
        std::string error;
        const std::string d = Data();
        if (!frdata::WriteFrenchData(d, scratch.dir(), 'a', &error) ||
            !frdata::WriteFrenchData(d, scratch.dir(), 'n', &error))
            std::abort();
        return true;
    }();
    (void)written;
    static int loaded = -1;
    const int variant = data[0] & 1;
    if (loaded != variant) {
        f2s::ResetTables();
        SycFreeInitStatic();
        SycFreeExecStatic();
        if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) std::abort();
        f2s::F2sGlobals& g = f2s::Globals();
        g = f2s::F2sGlobals{};
        g.rule_variant = variant;
        std::snprintf(g.data_dir_a, sizeof g.data_dir_a, "%s", scratch.dir().c_str());
        if (f2s::LoadGlobalData() != 1) std::abort();
        loaded = variant;
    }
    auto c = std::make_unique<f2s::F2sContext>();
    size_t at = 1;
    int n = 0;
    while (at + 3 <= size && n < f2s::kMaxWords) {
        f2s::F2sWord& w = c->words[n];
        f2s::pset(w.text.p(), 36, kTexts[data[at] % (sizeof kTexts / sizeof *kTexts)]);
        const uint8_t cat = data[at + 1];
        w.category = static_cast<uint16_t>(cat < 240 ? cat % 16 : cat);
        w.flags = data[at + 2];
        f2s::PField<256> ph;
        std::string form;
        for (int k = 0; k < (data[at] >> 5) + 1; ++k)
            form += kPhones[(data[at + 1] + 3 * k + data[at + 2]) % 15];
        f2s::pset(ph.p(), 256, form);
        f2s::SetWordData(w, ph.p());
        c->word_origin[n] = static_cast<uint8_t>(n);
        f2s::pset(c->word_text[n].p(), 40, kTexts[data[at] % (sizeof kTexts / sizeof *kTexts)]);
        ++n;
        at += 3;
    }
    if (n == 0) return 0;
    c->word_count = n;
    c->last_word = n - 1;
    f2s::pset(c->work_text.p(), 256, std::string(reinterpret_cast<const char*>(data), size < 40 ? size : 40));
    f2s::FormBreathGroups(c.get());
    if (c->breath_last < 0 || c->breath_last >= f2s::kMaxWords) std::abort();
    for (int g = 0; g <= c->breath_last; ++g)
        if (c->breath_groups[g].first >= f2s::kMaxWords || c->breath_groups[g].last >= n) std::abort();
    if (c->breath_groups[c->breath_last].boundary != 0) std::abort();
    f2s::AssignProsodicMarkers(c.get());
    for (f2s::F2sWord& w : c->words)
        std::free(w.data);
    return 0;
}

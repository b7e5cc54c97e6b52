// russian-data: makes the Russian main task's 27 data files at build time
// from the installed Debian packages, through the Russian data writer.
//   russian-data DIC AFF CORPUS MAP PROSODY OUT-DIR [--texts TEXT-DIR] [CATALOGUE...]
// DIC/AFF the hunspell-ru word list and its suffix rules, CORPUS the
// festvox-ru corpus folder (its labels give the durations, its text the
// words read first), MAP the voice's phone map, PROSODY the stated
// prosodic values (prosody.txt), TEXT-DIR a folder of UTF-8 everyday text,
// CATALOGUE... the Russian .mo message catalogues of the packages the
// build names (the forms met most in them, the texts and the prompts are
// taken first). Writes OUT-DIR/russian-data.txt (the description), the 27
// files and the ending rule of stress (stress.end, with its prebuilt block
// stress.end.blk) beside them, and says what it left out and how well the
// rule stresses held-out forms.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CorpusDurations.h"
#include "EspeakStress.h"
#include "EverydayText.h"
#include "FormFrequencies.h"
#include "HunspellForms.h"
#include "NumberWords.h"
#include "RussianDataWriter.h"
#include "RussianDictionary.h"
#include "StressEndings.h"
#include "russian/RusAllophones.h"

namespace {

// The share of its lemma's count a form of that lemma is ranked by.
constexpr double kLemmaShare = 0.25;
// The ending rule is fitted on the forms of every kFitEvery-th lemma, its
// endings met at least kFitMinCount times; kTried forms of other lemmas
// try it.
constexpr size_t kFitEvery = 4;
constexpr int kFitMinCount = 3;
constexpr size_t kTried = 20000;

int fail(const std::string& why) {
    std::fprintf(stderr, "russian-data: %s\n", why.c_str());
    return 1;
}

bool read(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    *out = s.str();
    return static_cast<bool>(in);
}

// The words of the corpus's prompts, lower case.
std::set<std::u32string> CorpusWords(const std::string& text) {
    std::set<std::u32string> out;
    std::u32string w;
    for (char32_t c : rudata::FromUtf8(text + " ")) {
        if (c == U'+') continue; // the prompts' own stress marks
        if (rudata::PlainCyrillic(std::u32string(1, c))) {
            w += c;
        } else if (!w.empty()) {
            out.insert(rudata::Lower(w));
            w.clear();
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: russian-data DIC AFF CORPUS MAP PROSODY OUT-DIR [--texts TEXT-DIR] "
                             "[CATALOGUE...]\n");
        return 2;
    }
    const std::string corpusDir = argv[3], outDir = argv[6];
    std::string dicText, affText, prosody, prompts, error;
    if (!read(argv[1], &dicText)) return fail(std::string("cannot read ") + argv[1]);
    if (!read(argv[2], &affText)) return fail(std::string("cannot read ") + argv[2]);
    if (!read(argv[5], &prosody)) return fail(std::string("cannot read ") + argv[5]);
    if (!read(corpusDir + "/etc/txt.done.data", &prompts)) return fail("cannot read the corpus's prompts");
    const auto affixes = rudata::ParseAffixes(affText, &error);
    if (!affixes) return fail(std::string(argv[2]) + ": " + error);
    const auto list = rudata::ParseWordList(dicText, &error);
    if (!list) return fail(std::string(argv[1]) + ": " + error);

    // Candidates: every form of the lemmas the corpus's text uses, then the
    // other lemmas' forms, common words before names, shorter lemmas first
    // (the short words of a language are its frequent ones).
    const std::set<std::u32string> corpus = CorpusWords(prompts);
    std::vector<std::vector<std::u32string>> forms(list->size());
    std::vector<size_t> order(list->size());
    std::vector<int> group(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        forms[i] = rudata::Forms((*list)[i], *affixes);
        order[i] = i;
        const char32_t first = (*list)[i].word[0];
        group[i] = 2;
        if (rudata::Lower(std::u32string(1, first))[0] == first) group[i] = 1;
        for (const std::u32string& f : forms[i])
            if (corpus.count(rudata::Lower(f))) group[i] = 0;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (group[a] != group[b]) return group[a] < group[b];
        return (*list)[a].word.size() < (*list)[b].word.size();
    });
    // The forms met in free text come first, most met first: the prompts'
    // words and the translations of the named Russian catalogues.
    std::map<std::u32string, size_t> met;
    rudata::CountForms(prompts, &met);
    int firstCatalogue = 7;
    std::string textDir;
    if (argc >= 9 && std::string(argv[7]) == "--texts") {
        textDir = argv[8];
        firstCatalogue = 9;
    }
    const std::vector<std::string> catalogueFiles(argv + firstCatalogue, argv + argc);
    const size_t catalogues = catalogueFiles.size();
    std::vector<std::string> translations;
    if (!rudata::CatalogueTranslations(catalogueFiles, &translations, &error)) return fail(error);
    size_t catalogueBytes = 0;
    for (const std::string& t : translations) {
        catalogueBytes += t.size();
        rudata::CountForms(t, &met);
    }
    translations.clear();
    // Everyday text (fortunes-ru's sayings and dialogues): the greetings,
    // numbers and forms of talk the catalogues of programs lack.
    const size_t texts = textDir.empty() ? 0 : rudata::CountTextFolder(textDir, &met);
    rudata::Transcriber espeak;
    if (!espeak.ok()) return fail("libespeak-ng has no Russian voice (espeak-ng-data missing?)");
    const auto stress = [&espeak](const std::u32string& w) {
        return rudata::StressFromPhonemes(w, espeak.Phonemes(rudata::ToUtf8(rudata::Lower(w))));
    };

    // The ending rule of stress, fitted on the forms of every fourth lemma
    // and tried on those of other lemmas (neither the dictionary nor the
    // fit has seen them as such).
    const auto sampleOf = [&](size_t lemma, std::vector<rudata::StressSample>* into, size_t limit) {
        for (const std::u32string& f : forms[lemma]) {
            if (into->size() >= limit) return;
            if (!rudata::PlainCyrillic(f) || rudata::Lower(f) != f ||
                f.find(U'ё') != std::u32string::npos)
                continue;
            int vowels = 0;
            for (char32_t c : f)
                vowels += rudata::IsVowelLetter(c);
            if (vowels < 2) continue;
            const auto st = stress(f);
            if (st && !st->yo) into->push_back({f, st->primary});
        }
    };
    std::vector<rudata::StressSample> fitted, tried;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (i % kFitEvery == 0) sampleOf(i, &fitted, SIZE_MAX);
        else if (i % kFitEvery == 2 && i % 3 == 0) sampleOf(i, &tried, kTried);
    }
    const auto rules = rudata::FitStressEndings(fitted, kFitMinCount);
    const std::vector<uint8_t> packed = rudata::PackStressEndings(rules);
    const rudata::StressRule rule = [&packed](const std::u32string& w) {
        return rudata::EndingRuleVowel(packed, w);
    };
    size_t ruleTried = 0, middleTried = 0;
    for (const rudata::StressSample& t : tried) {
        int vowels = 0;
        for (char32_t c : t.word)
            vowels += rudata::IsVowelLetter(c);
        ruleTried += rule(t.word) == t.primary;
        middleTried += rudata::RuleStressVowel(vowels) == t.primary;
    }

    const std::vector<std::u32string> frequent = rudata::ByFrequency(met);
    // A lemma met often brings in its whole paradigm: the forms a text did
    // not happen to hold (позвоните beside позвонить, позвонил) are as
    // likely as those it did. Each form is ranked by its own count plus a
    // share of its lemma's, over every lemma it belongs to; forms of lemmas
    // never met follow in the order above.
    std::map<std::u32string, double> rank;
    for (const auto& [w, n] : met)
        rank[w] = static_cast<double>(n);
    for (size_t i = 0; i < forms.size(); ++i) {
        size_t lemma = 0;
        for (const std::u32string& f : forms[i]) {
            const auto m = met.find(rudata::Lower(f));
            if (m != met.end()) lemma += m->second;
        }
        if (lemma == 0) continue;
        const double share = kLemmaShare * static_cast<double>(lemma);
        for (const std::u32string& f : forms[i]) {
            const std::u32string key = rudata::Lower(f);
            double& r = rank[key];
            const auto m = met.find(key);
            r = std::max(r, (m != met.end() ? static_cast<double>(m->second) : 0.0) + share);
        }
    }
    std::vector<std::pair<std::u32string, double>> ranked(rank.begin(), rank.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::u32string> candidates;
    candidates.reserve(ranked.size());
    for (auto& [w, r] : ranked)
        candidates.push_back(w);
    ranked.clear();
    for (size_t i : order)
        for (std::u32string& f : forms[i])
            candidates.push_back(std::move(f));
    forms.clear();

    rudata::DictionaryCounts counts;
    const auto entries = rudata::ChooseEntries(candidates, stress, &counts, rule);
    // The most met forms: stored, or stressed right by the rule.
    std::set<std::u32string> storedForms;
    for (const auto& e : entries)
        storedForms.insert(e.word);
    size_t top = 0, topStored = 0, topRule = 0;
    for (const std::u32string& w : frequent) {
        if (top == 5000) break;
        ++top;
        if (storedForms.count(w)) {
            ++topStored;
            continue;
        }
        const auto st = stress(w);
        if (!st || (st->primary == rule(w) && !st->yo)) ++topRule;
    }

    // How often the engine's rule stresses a word outside the dictionary as
    // the transcriber does (a sample of the forms there was no room for).
    size_t heldOut = 0, ruleRight = 0;
    for (size_t i = counts.firstLeftOut; i < candidates.size() && heldOut < 5000; i += 7) {
        const std::u32string& w = candidates[i];
        if (!rudata::PlainCyrillic(w)) continue;
        const auto s = stress(w);
        if (!s) continue;
        int vowels = 0;
        for (char32_t c : w)
            vowels += rudata::IsVowelLetter(c);
        if (vowels < 2) continue;
        ++heldOut;
        ruleRight += s->primary == rule(w) && !s->yo;
    }

    const auto labels = rudata::ReadCorpusLabels(corpusDir, &error);
    if (!labels) return fail(error);
    const buildvoice::CorpusIndex index(*labels);
    const auto map = buildvoice::ReadPhoneMap(argv[4], &error);
    if (!map) return fail(std::string(argv[4]) + ": " + error);
    std::vector<std::string> codes;
    for (const std::string& c : rus::AllophoneCodes())
        if (c != "# ") codes.push_back(c);
    const auto durations = rudata::CodeDurations(index, *map, codes, &error);
    if (!durations) return fail(error);

    std::string d = "# Made by tools/russian-data from hunspell-ru, festvox-ru and libespeak-ng.\n"
                    "ending #\n";
    for (const auto& [code, ms] : *durations) {
        std::string name = code;
        if (name[1] == ' ') name[1] = '_';
        d += "duration " + name + " " + std::to_string(ms) + "\n";
    }
    d += prosody + "\n" + rudata::NumberWordStatements();
    int blocks = 0;
    if (!rudata::DescribeDictionary(entries, &d, &blocks, &error)) return fail(error);
    std::ofstream(outDir + "/russian-data.txt", std::ios::binary) << d;
    if (!rus_data::WriteRussianData(d, outDir, &error)) return fail(error);
    {
        std::ofstream endings(outDir + "/stress.end", std::ios::binary);
        endings << rudata::StressEndingsText(
            rules, "The ending rule of stress: made by tools/russian-data from hunspell-ru's forms\n"
                   "with the stress of libespeak-ng's Russian transcription.");
        if (!endings) return fail("cannot write " + outDir + "/stress.end");
    }
    // Its table prebuilt beside it: an init maps it instead of parsing.
    if (!rudata::WriteStressEndingsBlock(outDir + "/stress.end", &error)) return fail(error);
    std::printf("russian-data: %zu lemmas, %zu forms looked at; %zu entries in %d blocks (%zu of them е "
                "twins of ё words); left out: "
                "%zu the rule stresses right, %zu without a matching transcription, %zu not plain "
                "Cyrillic or too long, %zu for want of room; on %zu held-out forms the rule's stress "
                "is the transcriber's for %.1f %%\n",
                list->size(), counts.candidates, counts.entries, blocks, counts.yoTwins,
                counts.ruleGivesIt,
                counts.noStress, counts.unfit, counts.full, heldOut,
                heldOut ? 100.0 * static_cast<double>(ruleRight) / static_cast<double>(heldOut) : 0.0);
    std::printf("russian-data: the ending rule, %zu rules fitted on %zu forms, stresses %zu forms of "
                "other lemmas as the transcriber does for %.1f %% (the middle vowel %.1f %%)\n",
                rules.size(), fitted.size(), tried.size(),
                tried.empty() ? 0.0 : 100.0 * static_cast<double>(ruleTried) / static_cast<double>(tried.size()),
                tried.empty() ? 0.0 : 100.0 * static_cast<double>(middleTried) / static_cast<double>(tried.size()));
    std::printf("russian-data: %zu forms counted over %zu catalogues (%zu bytes of translations), "
                "%zu texts and the prompts; of the %zu most met, %zu stored and %zu stressed right by "
                "the rule (or without a transcription)\n",
                frequent.size(), catalogues, catalogueBytes, texts, top, topStored, topRule);
    return 0;
}

// english-data: makes the English data files at build time from the
// installed Debian packages.
//   english-data lexicon DICT STRESSED-DICT WORDNET-DIR OUT-DIR
//     the four lexicon files (and the converted source lines,
//     english-lexicon.txt) from the pronouncing dictionary, festival's
//     stressed edition of it (with festival's addenda, cmulex.scm beside
//     it: homographs by part of speech) and WordNet's database folder;
//     libespeak-ng's American transcriptions tell the main stress of words
//     festival stresses more than once, and its British (en-gb) ones give
//     the British pronunciations.
//   english-data stress LEXICON-TEXT OUT-FILE
//     the transcriber's stress table counted from the lexicon's converted
//     lines (english-lexicon.txt), with its held-out figures printed;
//   english-data rules DICT STRESSED-DICT OUT-FILE
//     the letter-to-sound rules file learned from the dictionary's words
//     but the held-out tenth.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "BritishPhones.h"
#include "DictionaryReaders.h"
#include "EnglishLexiconWriter.h"
#include "EnglishRulesWriter.h"
#include "LexiconConverter.h"
#include "RulesLearner.h"
#include "SecondaryStress.h"
#include "StressTableFit.h"
#include "WordNetTags.h"
#include "espeakphonemes/Transcriber.h"
#include "exsc/PhoneTries.h"

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "english-data: %s\n", why.c_str());
    return 1;
}

// Festival's entries of the words it gives more than once (the edition's
// and its addenda's), and the main stress of the words it stresses more
// than once, from espeak-ng.
bool festival_data(const std::string& stressPath, espeakphonemes::Transcriber& espeak,
                   endata::LexiconSources& data, std::string& error) {
    std::ifstream stressFile(stressPath);
    auto entries = endata::read_festival_entries(stressFile);
    const std::string addendaPath = stressPath.substr(0, stressPath.rfind('/') + 1) + "cmulex.scm";
    std::ifstream addendaFile(addendaPath);
    if (!addendaFile) return error = "cannot read " + addendaPath, false;
    for (auto& [word, list] : endata::read_festival_entries(addendaFile)) {
        // The addenda's readings replace an untagged entry of the edition.
        if (list.size() < 2) continue;
        auto& have = entries[word];
        if (have.size() < 2) have = std::move(list);
    }
    if (!espeak.SetVoice("en-us")) return error = "libespeak-ng has no en-us voice", false;
    for (auto& [word, list] : entries) {
        if (list.empty()) continue;
        if (endata::stressed_more_than_once(list.front().stresses))
            data.mainStress[word] = endata::main_stress_syllable(espeak.Phonemes(word), list.front().stresses);
        if (list.size() > 1) data.entries.emplace(word, std::move(list));
    }
    return true;
}

int make_lexicon(const std::string& dictPath, const std::string& stressPath, const std::string& wordnetDir,
                 const std::string& outDir) {
    std::ifstream dictFile(dictPath), stressFile(stressPath);
    if (!dictFile) return fail("cannot read " + dictPath);
    if (!stressFile) return fail("cannot read " + stressPath);
    endata::WordNetTags wordnet;
    std::string error;
    if (!wordnet.load(wordnetDir, error)) return fail(error);
    eng::PhoneTries tries;
    if (!eng::phone_tries_build(tries)) return fail("cannot build the phone tries");
    // One libespeak-ng state for both varieties.
    espeakphonemes::Transcriber espeak("en-us", '_', ' ');
    endata::LexiconSources festival;
    if (!festival_data(stressPath, espeak, festival, error)) return fail(error);
    const auto dict = endata::read_pronouncing_dictionary(dictFile);
    // libespeak-ng names its British voice "en" ("en-gb" is its language tag).
    if (!espeak.SetVoice("en")) return fail("libespeak-ng has no British (en) voice");
    for (const endata::DictWord& w : dict)
        if (!festival.british.count(w.word))
            festival.british.emplace(w.word, endata::british_pron(tries, espeak.Phonemes(w.word)));
    endata::ConversionCounts counts;
    const auto lines = endata::convert_lexicon(dict, endata::read_stressed_dictionary(stressFile), wordnet, tries,
                                               counts, &festival);
    eng::phone_tries_free(tries);
    size_t mainKnown = 0;
    for (const auto& [word, main] : festival.mainStress)
        mainKnown += main >= 0;
    const std::string source = endata::lexicon_source_text(lines);
    std::ofstream(outDir + "/english-lexicon.txt") << source;

    std::vector<englex::SourceEntry> entries;
    std::istringstream in(source);
    std::vector<std::string> leftOut;
    englex::LexiconImage image;
    if (!englex::parse_source(in, entries, error) || !englex::build_lexicon(entries, image, error, &leftOut) ||
        !englex::write_lexicon_files(image, outDir, error))
        return fail(error);
    std::printf("english-data: %zu words (%zu tagged, %zu closed-class, %zu with the dictionary's stress), "
                "%zu not converted, %zu left out of the lexicon; %zu homographs by tag; %zu words with a "
                "secondary stress (main stress from espeak-ng for %zu of %zu festival words); %zu with a British "
                "pronunciation of their own\n",
                counts.words, counts.tagged, counts.closedClass, counts.stressGiven, counts.notConverted,
                leftOut.size(), counts.homographs, counts.secondary, mainKnown, festival.mainStress.size(), counts.british);
    return 0;
}

int make_rules(const std::string& dictPath, const std::string& stressPath, const std::string& outFile) {
    std::ifstream dictFile(dictPath), stressFile(stressPath);
    if (!dictFile) return fail("cannot read " + dictPath);
    if (!stressFile) return fail("cannot read " + stressPath);
    eng::PhoneTries tries;
    if (!eng::phone_tries_build(tries)) return fail("cannot build the phone tries");
    endata::ConversionCounts counts;
    const endata::WordNetTags noTags;
    const auto lines = endata::convert_lexicon(endata::read_pronouncing_dictionary(dictFile),
                                               endata::read_stressed_dictionary(stressFile), noTags, tries, counts);
    eng::phone_tries_free(tries);
    std::vector<endata::TrainingWord> words;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (endata::held_out(i) || lines[i].word.find('\'') != std::string::npos) continue;
        words.push_back({lines[i].word, endata::plain_phones(lines[i].pron)});
    }
    const engrules::RulesSource src = endata::learn_rules(words, {});
    // Correspondence numbers are 16-bit in the loaded set.
    if (src.correspondences.size() > 65535) return fail("too many correspondences learned");
    std::string text, error;
    if (!engrules::write_rules_text(src, text, error)) return fail(error);
    std::ofstream out(outFile, std::ios::binary);
    out << text;
    if (!out) return fail("cannot write " + outFile);
    std::printf("english-data: %zu correspondences learned from %zu words\n", src.correspondences.size(),
                words.size());
    return 0;
}

} // namespace

int make_stress(const std::string& lexiconPath, const std::string& outPath) {
    std::ifstream in(lexiconPath);
    if (!in) return fail("cannot read " + lexiconPath);
    eng::PhoneTries tries;
    if (!eng::phone_tries_build(tries)) return fail("cannot build the phone tries");
    const auto examples = endata::stress_examples(in, tries);
    const endata::StressFit fit = endata::fit_stress_table(examples);
    const double n = fit.heldWords ? static_cast<double>(fit.heldWords) : 1;
    std::printf("english-data: stress table of %zu rows from %zu tagged words; held out %zu: main stress right "
                "%.1f %% (default rule alone %.1f %%), whole pattern %.1f %% (%.1f %%)\n",
                fit.rows.size(), fit.trainWords, fit.heldWords, 100.0 * static_cast<double>(fit.heldMainRight) / n,
                100.0 * static_cast<double>(fit.heldMainRightDefault) / n,
                100.0 * static_cast<double>(fit.heldRight) / n, 100.0 * static_cast<double>(fit.heldRightDefault) / n);
    std::ofstream out(outPath);
    endata::write_stress_table(fit, out);
    eng::phone_tries_free(tries);
    return out ? 0 : fail("cannot write " + outPath);
}

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "lexicon" && argc == 6) return make_lexicon(argv[2], argv[3], argv[4], argv[5]);
    if (what == "rules" && argc == 5) return make_rules(argv[2], argv[3], argv[4]);
    if (what == "stress" && argc == 4) return make_stress(argv[2], argv[3]);
    std::fprintf(stderr, "usage: english-data lexicon DICT STRESSED-DICT WORDNET-DIR OUT-DIR\n"
                         "       english-data rules DICT STRESSED-DICT OUT-FILE\n"
                         "       english-data stress LEXICON-TEXT OUT-FILE\n");
    return 2;
}

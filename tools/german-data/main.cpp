// german-data: makes the German morphology data at build time.
//   german-data WORDLIST OUT-DIR [ABBREVIATIONS [CATALOGUE...]]
// reads the word list (Debian wngerman), takes the words the German
// pre-processing writes (and the expansions of the voices' abbreviation
// list), orders the list words by how often the German message catalogues
// CATALOGUE... (.mo, of the packages the build names) use them (the office
// words first), pronounces them with libespeak-ng, writes the description
// (german-morphology.txt) and from it the eleven morphology files into
// OUT-DIR, and prints what it took.
#include <fstream>
#include <iostream>
#include <sstream>

#include "EspeakPronouncer.h"
#include "FormFrequencies.h"
#include "GermanLexicon.h"
#include "GermanMorphWriter.h"
#include "PreprocessingWords.h"
#include "WordFrequencies.h"
#include "WordList.h"

// Runs one straight pass in which each stage feeds the next: list words, abbreviation expansions
// and catalogue counts all go into BuildDescription, and the description it returns is handed as a
// string to WriteMorphFiles. The LexiconFigures filled on the way serve only the reports at the
// end. Arguments are positional, so catalogues can be given only after an abbreviation file. A
// wrong call returns 2; an unreadable input, a missing voice or a failure in WriteMorphFiles
// returns 1 before any report is printed.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: german-data WORDLIST OUT-DIR [ABBREVIATIONS [CATALOGUE...]]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "german-data: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::vector<germanwords::ListWord> words = germanwords::ReadWordList(in);
    // Lives until the end of main because the lambda given to BuildDescription calls it by
    // reference. Checking it here ends the run before the catalogues are read when there is no
    // voice.
    const germanwords::EspeakPronouncer espeak;
    if (!espeak.ok()) {
        std::cerr << "german-data: espeak-ng has no German voice\n";
        return 1;
    }
    std::vector<std::string> expansions;
    if (argc >= 4) {
        std::ifstream list(argv[3], std::ios::binary);
        if (!list) {
            std::cerr << "german-data: cannot read " << argv[3] << "\n";
            return 1;
        }
        std::stringstream text;
        text << list.rdbuf();
        expansions = germanwords::AbbreviationExpansions(text.str());
    }
    const std::vector<std::string> fixed = germanwords::PreprocessingWords(expansions);
    // One catalogue makes argc 5, the least that turns on ordering by frequency. Below that, order
    // stays empty and BuildDescription gets a null pointer in its place.
    germanwords::WordOrder order;
    const bool byFrequency = argc >= 5;
    size_t catalogueBytes = 0, translationCount = 0;
    if (byFrequency) {
        std::vector<std::string> translations;
        std::string error;
        if (!rudata::CatalogueTranslations({argv + 4, argv + argc}, &translations, &error)) {
            std::cerr << "german-data: " << error << "\n";
            return 1;
        }
        translationCount = translations.size();
        for (const std::string& t : translations) catalogueBytes += t.size();
        // Not const, so that both tables can be moved into order; they must not be read from
        // counted afterwards. The two totals above are kept separately because translations ends
        // with this block.
        germanwords::WordCounts counted = germanwords::CountWords(translations);
        order.office = germanwords::OfficeWords();
        order.counts = std::move(counted.counts);
        order.heldOut = std::move(counted.heldOut);
    }
    germanwords::LexiconFigures f;
    const std::string description = germanwords::BuildDescription(
        words, [&](const std::string& w, std::string& form) { return espeak.Pronounce(w, form); }, f,
        fixed, byFrequency ? &order : nullptr);
    const std::string dir = argv[2];
    // The temporary stream closes at the end of this statement, so the description is written out
    // before the morphology files are made and stays available for inspection if that step fails.
    std::ofstream(dir + "/german-morphology.txt", std::ios::binary) << description;
    std::string resources, error;
    if (!germandata::WriteMorphFiles(description, dir, resources, error)) {
        std::cerr << "german-data: " << error << "\n";
        return 1;
    }
    std::cout << "german-data: " << fixed.size() << " pre-processing words give " << f.fixedParts
              << " parts (" << f.fixedUnread << " without a pronunciation); " << f.listWords
              << " list words, " << f.pronounced << " pronounced, "
              << f.functionWords << " function words, " << f.morphemes << " of " << f.candidates
              << " morpheme candidates taken (" << f.stems << " verb stems), " << f.clusters
              << " clusters; block use: " << f.entries << " entries, " << f.nodes << " tree nodes, "
              << f.stringBytes << " string bytes; last taken:";
    for (const std::string& k : f.lastTaken) std::cout << " " << k;
    std::cout << "\n";
    if (byFrequency) {
        // A total of zero gives 0.0 rather than a division by zero; 1 of 4 gives 25.0.
        auto pct = [](size_t a, size_t b) { return b == 0 ? 0.0 : 100.0 * static_cast<double>(a) / static_cast<double>(b); };
        std::ostringstream figures;
        figures.setf(std::ios::fixed);
        figures.precision(1);
        // After its first word a line holds names and values, and the lexicon order test looks
        // them up by first word and name, as in "held-out by-frequency-pct", so renaming one
        // breaks that lookup. With argc 6, argc - 4 reports two catalogues.
        figures << "catalogues " << argc - 4 << " translations " << translationCount << " bytes "
                << catalogueBytes << "\n"
                << "held-out words " << f.heldOut << " by-frequency-pct " << pct(f.heldOutKnown, f.heldOut)
                << " by-usefulness-pct " << pct(f.heldOutKnownByUse, f.heldOut) << "\n"
                << "office words " << f.officeWords << " by-frequency " << f.officeKnown << " by-usefulness "
                << f.officeKnownByUse << "\n";
        std::ofstream(dir + "/lexicon-figures.txt", std::ios::binary) << figures.str();
        std::cout << "german-data: " << figures.str();
    }
    return 0;
}

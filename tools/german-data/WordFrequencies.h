// How often the words of German office and program texts are met: counted
// over the translations of the German message catalogues (.mo) of the
// packages the build names (tools/catalogues). Every tenth translation is
// held out: its words measure how much of unseen text the lexicon holds.
// Also the office words that always go into the lexicon, whatever the
// count. Called by german-data.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace germanwords {

struct WordCounts {
    std::unordered_map<std::string, long> counts; // by key, from the counted translations
    std::vector<std::string> heldOut;             // keys of the held-out words, each token once
};

// The words (UTF-8 runs of letters) of translations, keyed as the
// morphology keys them; translations i with i % 10 == 9 held out.
WordCounts CountWords(const std::vector<std::string>& translations);

// Office words the morphology must hold as words of their own (UTF-8):
// letters, accounts, payments, prices, common family names.
const std::vector<std::string>& OfficeWords();

} // namespace germanwords

// How often each word form is met in free Russian text: the translated
// strings of the Russian message catalogues (.mo) that Debian packages
// install, and festvox-ru's prompts. The dictionary takes the forms met
// most first. Called by the russian-data tool and its tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rudata {

// The translations of a GNU .mo catalogue (either byte order); empty when
// the bytes are not one. Offsets and lengths outside the file are skipped.
std::vector<std::string> MoTranslations(const std::string& bytes);

// The translations of the catalogue files at `paths`, taken in path order
// (whatever order they are given in: the build names them per package);
// false with `error` naming a file that cannot be read.
bool CatalogueTranslations(std::vector<std::string> paths, std::vector<std::string>* out,
                           std::string* error);

// Adds the lower-case Cyrillic words of a UTF-8 text to the counts (a '+'
// inside a word, the prompts' stress mark, is dropped).
void CountForms(const std::string& utf8, std::map<std::u32string, size_t>* counts);

// The forms by count, most met first (ties in the forms' order).
std::vector<std::u32string> ByFrequency(const std::map<std::u32string, size_t>& counts);

} // namespace rudata

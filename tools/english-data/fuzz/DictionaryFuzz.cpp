// Fuzz target of the dictionary readers of english-data: the input is read
// as the pronouncing dictionary, as festival's stressed edition (its
// stresses and its whole entries) and as espeak-ng phonemes; every word
// read is converted to the lexicon form with its stresses, which must stay
// within the lexicon's text limit or be refused (empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ArpabetPhones.h"
#include "BritishPhones.h"
#include "DictionaryReaders.h"
#include "SecondaryStress.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    static eng::PhoneTries tries = [] {
        eng::PhoneTries t;
        if (!eng::phone_tries_build(t)) abort();
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream a(text), b(text), c(text);
    const auto words = endata::read_pronouncing_dictionary(a);
    const auto stresses = endata::read_stressed_dictionary(b);
    for (const endata::DictWord& w : words) {
        const auto s = stresses.find(w.word);
        const std::string pron =
            endata::lexicon_pron(tries, w.phones, s == stresses.end() ? std::vector<int>{} : s->second, "NN");
        if (pron.size() > 4 * w.phones.size() + 8) abort(); // marks and dots only added
    }
    for (const auto& [word, entries] : endata::read_festival_entries(c))
        for (const endata::FestivalEntry& e : entries) {
            const int main = endata::main_stress_syllable(text, e.stresses);
            if (main >= static_cast<int>(e.stresses.size())) abort();
            const std::string pron =
                endata::lexicon_pron(tries, e.phones, endata::with_secondary_stress(e.stresses, main), "VB");
            if (pron.size() > 4 * e.phones.size() + 8) abort();
        }
    const std::string gb = endata::british_pron(tries, text);
    if (gb.size() > 8 * text.size() + 8) abort(); // at most four phones a character, with marks
    return 0;
}

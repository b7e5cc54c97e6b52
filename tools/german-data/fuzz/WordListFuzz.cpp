// Fuzz target of german-data's readers of outside text: the input is read
// as the word list (every key must be letters of the morphology's code
// page, bounded) and as espeak-ng phoneme output (every form must be codes
// with their quotes and stress marks only, and name no more codes than
// there were phonemes, plus the second code of a few); and as catalogue
// translations whose words are counted (every counted key a key too).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "EspeakPhones.h"
#include "WordFrequencies.h"
#include "WordList.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    for (const germanwords::ListWord& w : germanwords::ReadWordList(in)) {
        if (w.key.empty() || w.key.size() > 60) abort();
        for (unsigned char c : w.key)
            if (!((c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 || c == 0xE1)) abort();
    }
    const std::vector<std::string> translations = {text, text.substr(0, size / 2)};
    const germanwords::WordCounts counted = germanwords::CountWords(translations);
    for (const auto& [key, n] : counted.counts) {
        if (n < 1 || key.empty() || key.size() > 60) abort();
        for (unsigned char c : key)
            if (!((c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 || c == 0xE1)) abort();
    }
    const auto tokens = germanwords::PhonemeTokens(text);
    std::string form;
    if (germanwords::MapEspeakPhones(tokens, form)) {
        const auto codes = germanwords::CodesOf(form);
        if (codes.empty() || codes.size() > 2 * tokens.size()) abort();
        size_t marks = 0;
        for (char c : form) marks += c == '^' || c == ',';
        if (codes.size() * 3 + marks != form.size()) abort();
    }
    return 0;
}

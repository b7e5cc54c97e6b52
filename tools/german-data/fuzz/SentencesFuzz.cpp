// Fuzz target of german-prosody's reading of catalogue text: the input is
// cut into sentences (each kept one plain: letters, blanks, marks after
// words, ending in a mark), their words classed and windowed as the
// phrasing task does (42 features a word, classes and marks in range).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ProsodySentences.h"
#include "ProsodyTeacher.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& s : germanwords::CatalogueSentences({text})) {
        if (s.empty() || s.size() > text.size()) abort();
        const char last = s.back();
        if (last != '.' && last != '?' && last != '!') abort();
        const auto words = germanwords::SentenceWords(s);
        if (words.size() < 3) abort();
        for (const auto& f : germanwords::WindowFeatures(words))
            for (size_t k = 0; k < f.size(); ++k)
                if (f[k] < -1 || f[k] > (k % 2 ? 5 : 36)) abort();
    }
    return 0;
}

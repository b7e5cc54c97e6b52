// Fuzz target of the Polish transcriber's lexicons: the input is split at
// its first zero byte into the texts of php_dict.dat and php_dips.dat (as
// the file reader leaves them, zero-terminated); both tables are built and
// a fixed set of words, and the input's own bytes as a word, are
// transcribed, syllabified and given their cross-word rules. Beyond "no
// crash": the tables hold only lines shorter than their width and every
// result stays within the work buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/QuietEngine.h"
#include "polish/PhpRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string dictText = input.substr(0, zero);
    const std::string dipsText = zero == std::string::npos ? "" : input.substr(zero + 1);
    static char dictLines[pol::kDictLines * pol::kDictWidth], dipsLines[pol::kDipsLines * pol::kDipsWidth];
    static int dictLengths[pol::kDictLines], dipsLengths[pol::kDipsLines];
    pol::PhpLexicon dict{pol::kDictWidth, pol::kDictLines, 0, dictLines, dictLengths};
    pol::PhpLexicon dips{pol::kDipsWidth, pol::kDipsLines, 0, dipsLines, dipsLengths};
    pol::php_load_lines(&dict, dictText.c_str());
    pol::php_load_lines(&dips, dipsText.c_str());
    for (int i = 0; i < dict.count; ++i)
        if (dict.lengths[i] >= pol::kDictWidth || std::strlen(dict.line(i)) > static_cast<size_t>(dict.lengths[i])) abort();
    for (int i = 0; i < dips.count; ++i)
        if (dips.lengths[i] >= pol::kDipsWidth) abort();
    static pol::PolClasses cl;
    static const bool built = (pol::php_build_classes(&cl), true);
    (void)built;
    const std::string words[] = {"kot", "przed", "nami", "i", std::string(dictText, 0, 60), "w"};
    unsigned char letters[pol::kPhpBuffer], ph[pol::kPhpBuffer], work[pol::kPhpBuffer],
        scratch[pol::kPhpBuffer], marked[pol::kPhpBuffer], out[pol::kPhpBuffer];
    for (size_t w = 0; w + 1 < sizeof words / sizeof words[0]; ++w) {
        std::memset(ph, ' ', sizeof ph);
        int pos = 0;
        for (const std::string* word : {&words[w], &words[w + 1]}) {
            std::memset(letters, ' ', sizeof letters);
            int n = 0;
            for (unsigned char c : *word)
                n = pol::php_normalise_letter(letters, n, c);
            if (pos > 0 && pos < pol::kPhpBuffer) ph[pos++] = ' ';
            pos = pol::php_transcribe(ph, pos, work, letters, n, cl, dict, dips);
            if (pos < 0 || pos > pol::kPhpBuffer) abort();
        }
        std::memset(scratch, ' ', sizeof scratch);
        const int m = pol::php_syllabification(marked, scratch, ph, pos, cl);
        if (m < 0 || m > pol::kPhpBuffer) abort();
        if (pol::php_assimilation(out, marked, m, cl) != m) abort();
    }
    return 0;
}

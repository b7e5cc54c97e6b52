// Look-up in the generated table of open stressed vowels (see
// BrzOpenVowels.h).
#include "BrzOpenVowels.h"

#include <algorithm>
#include <cstring>

namespace brz {

// Turns a stressed closed e or o into its open form when a binary search finds the word with that
// vowel. It needs the index and the mark left by PlaceStress; an index of -1, another phone or an
// unlisted word changes nothing.
void OpenStressedVowel(const std::string& word, std::vector<std::string>& phonemes, int stressed) {
    if (stressed < 0 || static_cast<size_t>(stressed) >= phonemes.size()) return;
    std::string& phone = phonemes[static_cast<size_t>(stressed)];
    if (phone != "'ee" && phone != "'oo") return;
    const OpenVowelWord* end = kOpenVowelWords + kOpenVowelWordCount;
    const OpenVowelWord* it =
        std::lower_bound(kOpenVowelWords, end, word, [](const OpenVowelWord& o, const std::string& w) {
            return std::strcmp(o.word, w.c_str()) < 0;
        });
    if (it == end || word != it->word) return;
    if (phone == "'ee" && it->vowel == 'E') phone = "'EE";
    if (phone == "'oo" && it->vowel == 'O') phone = "'OO";
}

} // namespace brz

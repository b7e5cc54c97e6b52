// Stress from libespeak-ng's Russian transcription (EspeakStress.h).
#include "EspeakStress.h"

#include <cstring>
#include <vector>

namespace rudata {

bool IsVowelLetter(char32_t c) {
    static const std::u32string kVowels = U"аеёиоуыэюяАЕЁИОУЫЭЮЯ";
    return kVowels.find(c) != std::u32string::npos;
}

std::string Transcriber::Phonemes(const std::string& utf8) const {
    // The line end closes the last clause.
    return espeak_.Phonemes(utf8 + "\n");
}

std::optional<Stress> StressFromPhonemes(const std::u32string& word, const std::string& phonemes) {
    std::vector<int> letters; // indices of the vowel letters
    for (size_t i = 0; i < word.size(); ++i)
        if (IsVowelLetter(word[i])) letters.push_back(static_cast<int>(i));
    // The transcription's vowels: 0 plain, 1 primary, 2 secondary stress;
    // and whether said as o.
    struct Said {
        int stress;
        bool o;
    };
    std::vector<Said> said;
    size_t from = 0;
    while (from <= phonemes.size()) {
        size_t bar = phonemes.find('|', from);
        if (bar == std::string::npos) bar = phonemes.size();
        std::string ph = phonemes.substr(from, bar - from);
        from = bar + 1;
        int stress = 0;
        while (!ph.empty() && (ph[0] == '\'' || ph[0] == ',')) {
            stress = ph[0] == '\'' ? 1 : 2;
            ph.erase(0, 1);
        }
        if (ph.empty() || ph == "@-") continue;
        bool vowel = false, o = false;
        for (char c : ph) {
            if (std::strchr("aAoeEiIyuUV8@0", c)) vowel = true;
            if (c == 'o' || c == '8') o = true;
        }
        if (vowel) said.push_back({stress, o});
    }
    if (letters.empty() || said.size() != letters.size()) return std::nullopt;
    Stress s;
    for (size_t k = 0; k < said.size(); ++k) {
        if (said[k].stress == 1) {
            s.primary = static_cast<int>(k) + 1;
            const char32_t l = word[static_cast<size_t>(letters[k])];
            s.yo = said[k].o && (l == U'е' || l == U'Е');
        } else if (said[k].stress == 2 && s.secondary == 0) {
            s.secondary = static_cast<int>(k) + 1;
        }
    }
    // A word the transcriber says unstressed in a sentence (можете, может)
    // keeps only a secondary mark: that is its own stress.
    if (s.primary == 0 && s.secondary != 0) {
        s.primary = s.secondary;
        s.secondary = 0;
        const char32_t l = word[static_cast<size_t>(letters[static_cast<size_t>(s.primary - 1)])];
        s.yo = said[static_cast<size_t>(s.primary - 1)].o && (l == U'е' || l == U'Е');
    }
    if (s.primary == 0) return std::nullopt;
    if (s.secondary == s.primary) s.secondary = 0;
    return s;
}

} // namespace rudata

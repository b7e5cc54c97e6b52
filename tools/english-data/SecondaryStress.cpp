// Main stress from espeak-ng's marks (see SecondaryStress.h).
#include "SecondaryStress.h"

#include <cstring>

namespace endata {
namespace {

// Per vowel of espeak-ng's phonemes its mark: 1 main ('), 2 secondary (,),
// 0 none. Its mnemonic vowels all begin with one of these characters.
std::vector<int> vowel_marks(const std::string& espeak) {
    std::vector<int> marks;
    size_t i = 0;
    while (i < espeak.size()) {
        size_t j = espeak.find_first_of("_ ", i);
        if (j == std::string::npos) j = espeak.size();
        std::string ph = espeak.substr(i, j - i);
        // Marks stand before the phoneme and are stripped first, so that ph[0] below is its first
        // real character.
        int mark = 0;
        while (!ph.empty() && (ph[0] == '\'' || ph[0] == ',')) {
            mark = ph[0] == '\'' ? 1 : 2;
            ph.erase(0, 1);
        }
        // The empty test is needed: strchr also finds the terminating zero, so an empty piece
        // would otherwise count as a vowel.
        if (!ph.empty() && std::strchr("aAeEiIoOuUV@30", ph[0])) marks.push_back(mark);
        i = j + 1;
    }
    return marks;
}

} // namespace

int main_stress_syllable(const std::string& espeak, const std::vector<int>& stresses) {
    const std::vector<int> marks = vowel_marks(espeak);
    if (marks.size() == stresses.size()) {
        // Equal counts pair the vowels one to one: marks 1 0 2 on stresses 1 0 1 give syllable 0.
        for (size_t v = 0; v < marks.size(); ++v)
            if (marks[v] == 1) return stresses[v] == 1 ? static_cast<int>(v) : -1;
        return -1;
    }
    // The counts of vowels differ, so only the marked ones are paired with the stressed ones, in
    // order. Marks 2 then 1 against stressed syllables 0 and 2 give syllable 2.
    std::vector<int> given, stressed;
    for (int m : marks)
        if (m) given.push_back(m);
    for (size_t v = 0; v < stresses.size(); ++v)
        if (stresses[v] == 1) stressed.push_back(static_cast<int>(v));
    if (given.size() != stressed.size()) return -1;
    for (size_t k = 0; k < given.size(); ++k)
        if (given[k] == 1) return stressed[k];
    return -1;
}

std::vector<int> with_secondary_stress(std::vector<int> stresses, int main) {
    if (main < 0)
        for (size_t v = 0; v < stresses.size(); ++v)
            if (stresses[v] == 1) {
                main = static_cast<int>(v);
                break;
            }
    // Catches a word without any stress 1, where main is still negative, and keeps the index below
    // in range. Otherwise 1 0 1 with main 2 becomes 2 0 1.
    if (main < 0 || static_cast<size_t>(main) >= stresses.size() || stresses[main] != 1) return stresses;
    for (size_t v = 0; v < stresses.size(); ++v)
        if (stresses[v] == 1 && static_cast<int>(v) != main) stresses[v] = 2;
    return stresses;
}

// Only the value 1 counts, so a word already passed through with_secondary_stress with a valid
// main gives false.
bool stressed_more_than_once(const std::vector<int>& stresses) {
    int n = 0;
    for (int s : stresses)
        n += s == 1;
    return n > 1;
}

} // namespace endata

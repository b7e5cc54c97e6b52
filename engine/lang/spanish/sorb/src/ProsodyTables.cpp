// The prosody tables of ProsodyTables.h. The vowel table is given by its
// telling rows and equalities: types 1 and 3 are the same; type 4 differs
// from type 1 only for internal prosodic words, type 5 only for final
// ones. Rows with no values of their own are filled from the telling
// rows nearest in use: final prosodic words of a question (type 2) take
// the question rows (2, 3, 1) for stress on the last vowel and (2, 3, 2)
// otherwise; every other final prosodic word takes the final rows
// (4, 3, 2), which type 1 shares; every other row takes (1, 1, 1).
#include "sorb/ProsodyTables.h"

#include <algorithm>
#include <array>

#include "sorb/SorbCodes.h"

namespace sorb {
namespace {

using Block = std::array<int32_t, 25>; // five rows b = 1..5

constexpr Block kDeclarativeInitial = {86, 77, 108, 113, 113, 65, 56, 99,  98,  95,  64, 56, 104,
                                       101, 96, 39,  30,  103, 102, 101, 30, 30, 106, 105, 102};
constexpr Block kDeclarativeFinal = {86, 91, 87,  82,  85, 85, 82, 100, 95,  89,  65, 61, 107,
                                     103, 98, 54, 47, 109, 106, 104, 61, 57, 111, 109, 104};
constexpr Block kQuestionFinal = {92, 75, 125, 141, 154, 65, 75, 100, 101, 101, 63, 57, 94,
                                  90, 88, 47,  39,  97,  93, 93, 63, 54, 95,  94,  95};
constexpr Block kQuestionFinalLast = {109, 109, 103, 118, 142, 64, 60, 88, 89, 87, 53, 35, 89,
                                      89,  90,  53,  35,  89,  89, 90, 53, 35, 89, 89, 90};

const Block& BlockFor(int e, int c, int d) {
    if (c == 3 && e == 2) return d == 1 ? kQuestionFinalLast : kQuestionFinal;
    if (c == 3) return kDeclarativeFinal;
    return kDeclarativeInitial;
}

const std::array<int32_t, kVowelTableSize>& Table() {
    static const std::array<int32_t, kVowelTableSize> table = [] {
        std::array<int32_t, kVowelTableSize> t{};
        for (int e = 1; e <= 9; ++e)
            for (int c = 1; c <= 3; ++c)
                for (int d = 1; d <= 3; ++d) {
                    const Block& b = BlockFor(e, c, d);
                    std::copy(b.begin(), b.end(),
                              t.begin() + 225 * (e - 1) + 75 * (c - 1) + 25 * (d - 1));
                }
        return t;
    }();
    return table;
}

constexpr int32_t kConsonants[] = {85, 76, 43, 72, 70, 42, 83, 80, 44, 75, 89, 94, 96,
                                   61, 91, 128, 41, 100, 66, 75, 49, 74, 73, 94, 80};
constexpr int32_t kPauses[10] = {100, 440, 80, 125, 400, 425, 525, 500, 92, kSentenceEndPause};

} // namespace

const int32_t* VowelTable() {
    return Table().data();
}

const int32_t* VowelRow(int e, int c, int d, int b) {
    e = std::clamp(e, 1, 9);
    c = std::clamp(c, 1, 3);
    d = std::clamp(d, 1, 3);
    b = std::clamp(b, 1, 5);
    return Table().data() + 225 * (e - 1) + 75 * (c - 1) + 25 * (d - 1) + 5 * (b - 1);
}

int32_t ConsonantDuration(int32_t code) {
    if (code >= 5001 && code <= 5025) return kConsonants[code - 5001];
    if (code == 5031) return 73;
    if (code == kSemivowelI || code == kSemivowelU) return 100;
    if (code == 5034) return 80;
    return 0;
}

int32_t PauseDuration(int32_t phraseType) {
    const int i = std::clamp(phraseType - kPhraseBase, 1, 10);
    return kPauses[i - 1];
}

int32_t PauseCode(int32_t phraseType) {
    switch (phraseType) {
    case 15002:
    case 15006:
    case 15007:
    case 15009:
        return kPhoneShortPause;
    default:
        return kPhonePause;
    }
}

} // namespace sorb

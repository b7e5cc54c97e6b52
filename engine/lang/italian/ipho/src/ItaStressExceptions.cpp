// Look-up in the Italian stress exceptions (see ItaStressExceptions.h).
#include "ItaStressExceptions.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ita {

// The binary search needs the table in strcmp order. It finds the first row not below the key, so
// the equality test is what tells a hit from a neighbour.
const StressException* FindException(const StressException* table, size_t count, const std::string& xsc) {
    const StressException* end = table + count;
    const StressException* it = std::lower_bound(
        table, end, xsc, [](const StressException& e, const std::string& w) { return std::strcmp(e.xsc, w.c_str()) < 0; });
    return it != end && xsc == it->xsc ? it : nullptr;
}

int ExceptionStress(const StressException* table, size_t count, const std::string& xsc) {
    const StressException* e = FindException(table, count, xsc);
    return e ? e->fromEnd : 0;
}

std::string MarkException(const std::string& xsc, const StressException& e) {
    std::string marked = MarkVowelFromEnd(xsc, e.fromEnd);
    const size_t at = marked.find('\'');
    if (e.vowel != 0 && at != std::string::npos && at + 1 < marked.size()) {
        char& v = marked[at + 1];
        // The quality may only open or close the marked vowel: row vowel O turns r'osa into r'Osa,
        // while an a stays as it is.
        const bool sameFamily = std::tolower(static_cast<unsigned char>(v)) ==
                                std::tolower(static_cast<unsigned char>(e.vowel));
        if (sameFamily) v = e.vowel;
    }
    return marked;
}

std::string MarkVowelFromEnd(const std::string& xsc, int fromEnd) {
    int seen = 0;
    // For makkina and 3 the vowels from the end are a, i, a, so the mark goes in at index 1:
    // m'akkina. A count below 1 matches no vowel.
    for (size_t i = xsc.size(); i-- > 0;)
        if (std::strchr("aeiouEO", xsc[i]) != nullptr && xsc[i] != 0 && ++seen == fromEnd)
            return xsc.substr(0, i) + "'" + xsc.substr(i);
    return xsc;
}

} // namespace ita

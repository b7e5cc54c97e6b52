// List look-ups of the text helpers: plain lists ended by an empty string and
// sorted tables searched by halving. Comparison is byte by byte, unsigned,
// case-sensitive (strcmp), the order the sorted tables are built in.
#include <cstring>

#include "ucstext/TextNormalize.h"

namespace ucstext {
namespace {

// Index of text among n entries spaced `step` apart, or -1.
int sorted_find(const char* text, const char* const* table, int n, int step) {
    if (n < 1) return -1;
    int lo = 0, hi = n - 1;
    int c = std::strcmp(text, table[lo * step]);
    if (c < 0) return -1;
    if (c == 0) return lo;
    c = std::strcmp(text, table[hi * step]);
    if (c > 0) return -1;
    if (c == 0) return hi;
    while (lo + 1 < hi) { // table[lo] < text < table[hi]
        int mid = (lo + hi) / 2;
        c = std::strcmp(text, table[mid * step]);
        if (c == 0) return mid;
        if (c < 0)
            hi = mid;
        else
            lo = mid;
    }
    return -1;
}

} // namespace

bool IsInList(const char* text, const char* const* list) {
    for (; **list; ++list)
        if (std::strcmp(text, *list) == 0) return true;
    return false;
}

bool ContainsAnyOf(const char* text, const char* const* list) {
    for (; **list; ++list)
        if (std::strstr(text, *list)) return true;
    return false;
}

bool IsInSortedList(const char* text, const char* const* table, int size) {
    if (size < 2) return false;
    return sorted_find(text, table, size - 1, 1) >= 0;
}

const char* FindInSortedPairs(const char* text, const char* const* table, int size) {
    int pairs = size / 2 - 1;
    int i = sorted_find(text, table, pairs, 2);
    return i >= 0 ? table[2 * i + 1] : nullptr;
}

} // namespace ucstext

// The stress-pattern table (see StressTable.h) and its search by halving.
#include "exsc/StressTable.h"

#include <cstring>
#include <iterator>

namespace eng {
namespace {

constexpr StressRow kDT[] = {
    {1, "@", "."}, {1, "H", "*"}, {2, "HH", "*."}, {2, "LH", "*."}, {3, "@LH", ".*."},
};

constexpr StressRow kIN[] = {
    {1, "H", "*"},       {2, "H@", "*."},     {2, "HH", "*."},     {2, "@H", ".*"},
    {2, "LH", ".*"},     {3, "H@H", "~.*"},   {3, "@HH", ".~*"},   {3, "HHH", "~.*"},
    {3, "LHH", "*.."},   {4, "HHHH", "~.*."},
};

const StressTag kTags[] = {
    {"CC", 4, {}},
    {"CD", 15, {}},
    {"CD|POS", 1, {}},
    {"CD|VBZ", 1, {}},
    {"DT", 5, kDT},
    {"DT|JJ", 1, {}},
    {"DT|NN", 1, {}},
    {"EX", 1, {}},
    {"EX|VBZ", 1, {}},
    {"FW", 45, {}},
    {"FW|POS", 1, {}},
    {"FW|VBZ", 1, {}},
    {"IN", 10, kIN},
    {"IN|VBZ", 1, {}},
    {"JJ", 482, {}},
    {"JJR", 16, {}},
    {"JJS", 17, {}},
    {"LS", 14, {}},
    {"MD", 2, {}},
    {"MD|RB", 3, {}},
    {"MD|TO", 1, {}},
    {"MD|VB", 1, {}},
    {"MD|VBP", 1, {}},
    {"NN", 626, {}},
    {"NNP", 136, {}},
    {"NNPS", 68, {}},
    {"NNPS|POS", 5, {}},
    {"NNP|POS", 56, {}},
    {"NNP|VBZ", 54, {}},
    {"NNS", 331, {}},
    {"NNS|IN", 1, {}},
    {"NNS|MD", 1, {}},
    {"NNS|POS", 21, {}},
    {"NN|IN", 1, {}},
    {"NN|MD", 7, {}},
    {"NN|POS", 99, {}},
    {"NN|VBD", 1, {}},
    {"NN|VBZ", 99, {}},
    {"PDT", 2, {}},
    {"PRP", 5, {}},
    {"PRP$", 1, {}},
    {"PRP|MD", 2, {}},
    {"PRP|VBD", 1, {}},
    {"PRP|VBN", 1, {}},
    {"PRP|VBP", 1, {}},
    {"PRP|VBZ", 1, {}},
    {"RB", 222, {}},
    {"RBR", 6, {}},
    {"RBS", 3, {}},
    {"RB|MD", 1, {}},
    {"RB|VBD", 1, {}},
    {"RB|VBN", 1, {}},
    {"RB|VBP", 1, {}},
    {"RB|VBZ", 1, {}},
    {"RP", 3, {}},
    {"TO", 2, {}},
    {"UH", 26, {}},
    {"VB", 129, {}},
    {"VBD", 125, {}},
    {"VBD|RB", 2, {}},
    {"VBG", 93, {}},
    {"VBG|TO", 2, {}},
    {"VBN", 126, {}},
    {"VBN|TO", 1, {}},
    {"VBP", 129, {}},
    {"VBP|PRP", 1, {}},
    {"VBP|RB", 2, {}},
    {"VBP|RB|VB", 1, {}},
    {"VBP|TO", 2, {}},
    {"VBZ", 123, {}},
    {"VBZ|RB", 2, {}},
    {"VB|TO", 1, {}},
    {"WDT", 2, {}},
    {"WP", 4, {}},
    {"WP$", 1, {}},
    {"WP|MD", 3, {}},
    {"WP|VBD", 1, {}},
    {"WP|VBN", 1, {}},
    {"WP|VBP", 2, {}},
    {"WP|VBP|PRP", 1, {}},
    {"WP|VBZ", 1, {}},
    {"WRB", 8, {}},
    {"WRB|MD", 1, {}},
    {"WRB|VBD", 1, {}},
    {"WRB|VBP", 2, {}},
    {"WRB|VBZ", 2, {}},
};
static_assert(std::size(kTags) == STRESS_TAG_COUNT);

} // namespace

std::span<const StressTag> stress_tags() {
    return kTags;
}

int find_stress_tag(const char* tag, std::span<const StressTag> table, int count) {
    if (!tag || count < 0) return -1;
    int lo = 0, hi = count < static_cast<int>(table.size()) ? count : static_cast<int>(table.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = std::strcmp(table[static_cast<size_t>(mid)].tag, tag);
        if (c == 0) return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

} // namespace eng

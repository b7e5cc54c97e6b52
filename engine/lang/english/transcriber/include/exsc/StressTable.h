// The stress-pattern table: per tag (86 tags in increasing byte order) a
// run of rows of syllable count, weight string ('H', 'L', '@') and stress
// string ('*', '~', '.'). The rows are voice data; the table holds the
// runs that are known whole (DT, IN) and empty runs for the other tags, so
// words of those tags get the default stress rule. Read by assign_stress.
#pragma once

#include <span>

namespace eng {

constexpr int STRESS_TAG_COUNT = 86;

struct StressRow {
    int syllables;
    const char* weights;
    const char* stresses;
};

struct StressTag {
    const char* tag;
    int expectedRows; // the run size of the voice data
    std::span<const StressRow> rows;
};

std::span<const StressTag> stress_tags();
// Index of the tag in `table` by halving (byte order), or -1 (null tag too).
int find_stress_tag(const char* tag, std::span<const StressTag> table, int count);

} // namespace eng

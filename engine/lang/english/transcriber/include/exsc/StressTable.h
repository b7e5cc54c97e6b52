// The stress-pattern table: per tag (86 tags in increasing byte order) a
// run of rows of syllable count, weight string ('H', 'L', '@') and stress
// string ('*', '~', '.'). The rows are voice data: the stress file made
// at build time (tools/english-data, counted from the lexicon), once
// installed, else the runs known whole compiled in (DT, IN) with empty
// runs for the other tags, so that their words get the default stress
// rule. Read by assign_stress.
//
// The stress file: text, "#" starts a comment line, one row a line "TAG
// WEIGHTS STRESSES" (the tag one of the 86, the two strings of one length
// from 1 to 11); a tag's rows keep their order in the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "stad/SycStatic.h"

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

// Checks a stress file's text; a fault is put in `error` with its line.
// `rows` counts the rows read.
bool check_stress_file(std::string_view text, size_t& rows, std::string& error);
// The SycLoadStad reader of the stress file (its checked text as the block)
// and the install that makes it the table stress_tags() gives.
int load_stress_file(int zone, SycStad entry, void* arg);
bool install_stress_file(int zone, uint32_t offset);
// Back to the compiled-in table.
void forget_stress_file();

} // namespace eng

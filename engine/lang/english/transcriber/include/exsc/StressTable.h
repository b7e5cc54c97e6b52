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
//
// The loaded table (the loader's block, and the prebuilt block made from
// the text at build time as "stress_table.blk"): native 32-bit words,
// size, format, R rows, S bytes of strings; R rows of (tag number,
// weights at, stresses at); the strings, each ended by a NUL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stad/SycStatic.h"

namespace eng {

constexpr int STRESS_TAG_COUNT = 86;
inline constexpr uint32_t kStressBlockFormat = 1;
inline constexpr const char* kStressBlockTag = "stress";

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
// The text checked as check_stress_file does and encoded as the loaded
// table's block; false with `error`.
bool encode_stress_file(std::string_view text, std::vector<uint8_t>& block, std::string& error);
// The SycLoadStad reader of the stress file (the prebuilt block when it was
// made from this text, else the text checked and encoded) and the install
// that makes a block the table stress_tags() gives. The install checks
// every count, offset, tag and string of the block: false, and nothing
// installed, for a block that does not fit.
int load_stress_file(int zone, SycStad entry, void* arg);
bool install_stress_file(int zone, uint32_t offset);
bool install_stress_block(std::span<const uint8_t> block);
// Back to the compiled-in table.
void forget_stress_file();

} // namespace eng

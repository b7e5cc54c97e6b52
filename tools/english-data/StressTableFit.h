// The transcriber's stress table counted from the lexicon the build makes
// (english-lexicon.txt): per tag, the syllable-weight strings of its words
// (as the transcriber weighs a syllable) with the stress string most of
// them have, the most frequent weight strings first, as many rows as the
// table's run of that tag holds; a tag joined with "|" takes the rows of
// its first part. A tenth of the words (by their spelling) is held out and
// the table with the default rule behind it is measured on them.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "exsc/PhoneTries.h"

namespace endata {

struct StressExample {
    std::string word, tag, weights, stresses;
};

// The tagged words of the lexicon's text, one example per tag and word
// (the American reading where two are given); syllables without a vowel
// are left out as the transcriber leaves them.
std::vector<StressExample> stress_examples(std::istream& lexicon, const eng::PhoneTries& tries);

struct StressTableRow {
    std::string tag;
    std::string weights, stresses;
};

struct StressFit {
    std::vector<StressTableRow> rows; // in the table's tag order
    size_t trainWords = 0, heldWords = 0;
    size_t heldRight = 0, heldRightDefault = 0;         // the whole stress string
    size_t heldMainRight = 0, heldMainRightDefault = 0; // the main stress's syllable
};

bool stress_held_out(const std::string& word);
StressFit fit_stress_table(const std::vector<StressExample>& examples);
// The held-out figures of a table (rows as read back) on the examples.
void measure_stress_table(const std::vector<StressTableRow>& rows, const std::vector<StressExample>& examples,
                          StressFit& fit);

void write_stress_table(const StressFit& fit, std::ostream& out);

} // namespace endata

// The writer of English duration model files, from a small text
// description (one statement a line, "#" starts a comment line):
//   weight POSITION LOCATION STRENGTH LENGTHEN   weights of one location
//                                               (position final|non-final)
//   root MEAN DEV                               the tree's first entry
//   stat MEAN DEV NAME...                       the entry reached by the
//                                               names (context, label,
//                                               place, position)
// Weights not given are 0; the root defaults to mean 100, deviation 0. A
// stat's path must extend a stat given before it (or be one name long);
// the entry at depth k belongs to a table of parameter k-1 below the root.
// Used by make-english-durations and by the prosody tests.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace engdur {

struct SourceStat {
    std::vector<std::string> path;
    double mean = 0, deviation = 0;
};

struct DurationsSource {
    // [position][location] -> (strength weight, lengthening weight)
    double weights[2][13][2] = {};
    double rootMean = 100, rootDeviation = 0;
    std::vector<SourceStat> stats;
};

bool parse_source(std::istream& in, DurationsSource& out, std::string& error);
// The model file's text; false with a reason for a stat without its
// parent, a repeated path, or a name holding blanks.
bool write_model_text(const DurationsSource& src, std::string& text, std::string& error);

} // namespace engdur

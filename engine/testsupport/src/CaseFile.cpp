// Reading a tab-separated case table.
#include "sonaro_test/CaseFile.h"

#include <fstream>

namespace sonaro_test {

// Splits each line at its first columns - 1 tabs into one row of texts. Empty lines, lines
// starting with '#' and lines with too few tabs give no row, and a file that cannot be opened
// gives no rows.
std::vector<std::vector<std::string>> ReadCases(const std::string& path, int columns) {
    std::vector<std::vector<std::string>> cases;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> row;
        size_t at = 0;
        for (int c = 0; c + 1 < columns; ++c) {
            const size_t tab = line.find('\t', at);
            if (tab == std::string::npos) break;
            row.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        if (static_cast<int>(row.size()) + 1 != columns) continue;
        // The last column takes the rest of the line: with 2 columns, "a\tb\tc" gives "a" and
        // "b\tc".
        row.push_back(line.substr(at));
        cases.push_back(std::move(row));
    }
    return cases;
}

} // namespace sonaro_test

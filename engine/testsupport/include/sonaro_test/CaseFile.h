// Tables of cases kept as tab-separated text in tests/data: one case a
// line, blank lines and lines starting with '#' left out.
#pragma once

#include <string>
#include <vector>

namespace sonaro_test {

// The lines of `path` cut at their first `columns` - 1 tabs (the last
// column keeps any further tab); lines with fewer tabs are left out.
std::vector<std::vector<std::string>> ReadCases(const std::string& path, int columns);

} // namespace sonaro_test

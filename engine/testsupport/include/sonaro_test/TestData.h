// The path of a fixture in the test binary's own tests/data folder (the
// folder CMake compiles in as VANTOR_TEST_DATA). Included by test sources
// only, never by the support library's own.
#pragma once

#include <string>

namespace sonaro_test {

inline std::string TestData(const std::string& name) {
    return std::string(VANTOR_TEST_DATA) + "/" + name;
}

} // namespace sonaro_test

// Test data of file2sp: a scratch folder holding the five data files made
// by the writer from a description, loaded into fresh static data as the
// global init loads them, with the reports captured.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrenchDataWriter.h"
#include "f2s_text_sets.h"
#include "file2sp/F2sTables.h"
#include "sonaro_test/ReportCapture.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace f2s_test {

class DataDir {
  public:
    DataDir() {
        char tmpl[] = "/tmp/f2s_dataXXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    ~DataDir() { std::filesystem::remove_all(dir_); }
    const std::string& path() const { return dir_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }

  private:
    std::string dir_;
};

// Loads the files of `dir` for the variant (1 "a", 0 "n"); the result of
// LoadGlobalData. Static data stay loaded until Unload().
inline int LoadFrom(const std::string& dir, int variant = 1) {
    SycFreeInitStatic();
    SycFreeExecStatic();
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) return -1;
    f2s::F2sGlobals& g = f2s::Globals();
    g = f2s::F2sGlobals{};
    g.rule_variant = variant;
    std::snprintf(g.data_dir_a, sizeof g.data_dir_a, "%s", dir.c_str());
    return f2s::LoadGlobalData();
}

inline void Unload() {
    f2s::ResetTables();
    SycFreeInitStatic();
    SycFreeExecStatic();
}

// Writes and loads a description; fails the test when it does not build.
inline int LoadData(const DataDir& dir, const std::string& description, int variant = 1) {
    std::string error;
    EXPECT_TRUE(frdata::WriteFrenchData(description, dir.path(), variant ? 'a' : 'n', &error)) << error;
    return LoadFrom(dir.path(), variant);
}

// The little-endian length slot `index` of a global file.
inline void SetTabLen(std::string& glofic, int index, int32_t value) {
    for (int i = 0; i < 4; ++i)
        glofic[static_cast<size_t>(4 * index + i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

} // namespace f2s_test

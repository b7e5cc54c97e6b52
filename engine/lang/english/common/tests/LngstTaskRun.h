// Test fixture of an English task in a scripted run of the kernel (see
// sonaro_test/ScriptedRun.h): a scratch folder with the trace, the script
// of items the source sends, a resource file, and the run of one module
// row with the voices of the test's voix.dsc. Shared by the tagger's, the
// transcriber's and the parser's task tests; each adds how it shows the
// sink's items.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sonaro_test/ScriptedRun.h"

class LngstTaskRun : public ::testing::Test {
  protected:
    void SetUp() override {
        sonaro_test::ResetScripted();
        dir_ = std::filesystem::temp_directory_path() /
               ("lngst_run_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        trace_ = (dir_ / "trace.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Resources(const std::string& text) {
        std::ofstream((dir_ / "rsrc.dsc").string()) << text;
        sonaro_test::Scripted().resources = (dir_ / "rsrc.dsc").string();
    }
    void Item(int kind, std::vector<uint8_t> payload) {
        sonaro_test::Scripted().script.push_back({kind, 0, std::move(payload)});
    }
    void Inline(int kind, uint32_t value) { sonaro_test::Scripted().script.push_back({kind, value, {}}); }

    int RunRow(const SycModule& row, const char* id) {
        return sonaro_test::RunScripted(row, id, std::string(VANTOR_TEST_DATA) + "/voix.dsc", trace_);
    }

    std::string Trace() {
        std::ifstream f(trace_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir_;
    std::string trace_;
};

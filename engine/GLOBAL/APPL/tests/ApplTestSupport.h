// Shared fixture of the application-layer tests: static data in plain mode
// for the test's lifetime, the trace written to a temporary file that the
// test reads back, and a scratch directory for files written by a case.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

class ApplTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        ASSERT_NE(trace_, nullptr);
        SycSetTraceFile(trace_);
        SycSetProcessName("VUDU32");
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        SycResetResources();
        VoiceReset();
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("appl_test_" + std::to_string(::getpid()) + "_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        VoiceReset();
        SycResetResources();
        SycFreeInitStatic();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        std::filesystem::remove_all(dir_);
    }

    // Everything reported so far.
    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0)
            all.append(buf, n);
        std::fseek(trace_, 0, SEEK_END);
        return all;
    }

    // Writes `text` to a file of the scratch directory; returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    static std::string Data(const char* name) { return std::string(VANTOR_TEST_DATA) + "/" + name; }

    FILE* trace_ = nullptr;
    std::filesystem::path dir_;
};

// Fixture of the sound-dictionary tests: static data in plain mode, the
// trace in a temporary file read back by the test, a scratch folder, and
// loading one file through SycGetStad and SycLoadStad as the tasks do.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dico/DicoFiles.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

class DicoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        ASSERT_NE(trace_, nullptr);
        SycSetTraceFile(trace_);
        SycSetProcessName("VUDU32");
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        DicoSetOnDemand(false);
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("dico_test_" + std::to_string(::getpid()) + "_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        DicoSetOnDemand(false);
        SycFreeInitStatic();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        std::filesystem::remove_all(dir_);
    }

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

    std::string Write(const std::string& name, const std::string& bytes) {
        std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    static std::string Data(const char* name) { return std::string(VANTOR_TEST_DATA) + "/" + name; }

    // Finds the file's access entry and loads it with `reader`.
    SycStad Load(SycStadReader reader, const std::string& path, void* arg, int* result) {
        SycStad e =
            SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, path.c_str(), SYC_DEFAULT_DATA_DIR, nullptr);
        EXPECT_TRUE(e) << path;
        *result = e ? SycLoadStad(reader, SYC_ZONE_INIT, e, arg) : 0;
        return e;
    }

    FILE* trace_ = nullptr;
    std::filesystem::path dir_;
};

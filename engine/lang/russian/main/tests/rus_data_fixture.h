// A fixture for the Russian data: a fresh static-data state and a scratch
// folder per test, the 27 files written there by the data writer from the
// test's own description, the trace captured, and global init run over
// them. Shared by the data tests and the task tests of the module.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RussianDataWriter.h"
#include "russian/RusCodeSets.h"
#include "russian/RusData.h"
#include "sonaro_test/ReportCapture.h"
#include "stad/SycStatic.h"

class RusDataFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        char tmpl[] = "/tmp/rus-data-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        rus::FreeRussianData();
        SycFreeInitStatic();
        SycFreeExecStatic();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes the files of the description into `sub` (a folder made under
    // the scratch folder, "" for the scratch folder itself).
    std::string Write(const std::string& description, const std::string& sub = "") {
        const std::string d = sub.empty() ? dir_ : dir_ + "/" + sub;
        std::filesystem::create_directories(d);
        std::string error;
        EXPECT_TRUE(rus_data::WriteRussianData(description, d, &error)) << error;
        return d;
    }
    // Fresh static data and no loaded tables, as at the start of a process.
    void Restart() {
        rus::FreeRussianData();
        SycFreeInitStatic();
        SycFreeExecStatic();
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    }
    int Load(const std::string& description = "") {
        Write(description);
        return rus::LoadRussianDataFrom(dir_.c_str(), "");
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Read(const std::string& name) const {
        std::ifstream f(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void Replace(const std::string& name, const std::string& bytes) const {
        std::ofstream f(Path(name), std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string dir_;
};

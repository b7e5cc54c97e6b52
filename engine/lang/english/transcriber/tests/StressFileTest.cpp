// The stress file: what the check refuses, and a loaded file that becomes
// the table assign_stress reads until it is forgotten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "exsc/PhoneTries.h"
#include "exsc/StressTable.h"
#include "exsc/Syllables.h"
#include "stad/SycStatic.h"

namespace {

TEST(StressFile, DamagedRowsAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"# only a comment\n", "no rows"},
        {"NN HL\n", "a row needs"},
        {"XX HL *.\n", "unknown tag"},
        {"NN HX *.\n", "bad weights"},
        {"NN HL *\n", "bad stresses"},
        {"NN HL *x\n", "bad stresses"},
        {"NN HHHHHHHHHHHH ************\n", "bad weights"},
        {"NN HL *. extra\n", "a row needs"},
    };
    for (const auto& [text, why] : cases) {
        size_t rows = 0;
        std::string error;
        EXPECT_FALSE(eng::check_stress_file(text, rows, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
    }
    size_t rows = 0;
    std::string error;
    EXPECT_TRUE(eng::check_stress_file("# head\nNN HL *.\r\n\nVB LL .*\n", rows, error)) << error;
    EXPECT_EQ(rows, 2u);
}

class StressFileLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(eng::phone_tries_build(t_));
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        path_ = std::filesystem::temp_directory_path() / ("exsc_stress_" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override {
        eng::forget_stress_file();
        std::filesystem::remove(path_);
        SycFreeInitStatic();
        SycFreeExecStatic();
        eng::phone_tries_free(t_);
    }
    eng::PhoneTries t_;
    std::filesystem::path path_;
};

TEST_F(StressFileLoad, TheLoadedRowsDecideUntilForgotten) {
    // L L H with NN: the default rule stresses the first; the file the last.
    EXPECT_EQ(eng::assign_stress(t_, "b i . t i . t i k", "NN"), "b i * . t i . t i k");
    std::ofstream(path_) << "# a made table\nNN LLH ~.*\nNN LLH *..\n";
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
    ASSERT_TRUE(e);
    ASSERT_TRUE(SycLoadStad(eng::load_stress_file, SYC_ZONE_EXEC, e, nullptr));
    ASSERT_TRUE(eng::install_stress_file(SYC_ZONE_EXEC, e.handle()));
    const auto tags = eng::stress_tags();
    ASSERT_EQ(tags.size(), 86u);
    EXPECT_EQ(tags[static_cast<size_t>(eng::find_stress_tag("NN", tags, 86))].rows.size(), 2u);
    EXPECT_TRUE(tags[static_cast<size_t>(eng::find_stress_tag("IN", tags, 86))].rows.empty());
    EXPECT_EQ(eng::assign_stress(t_, "b i . t i . t i k", "NN"), "b i ~ . t i . t i * k"); // the first row
    eng::forget_stress_file();
    EXPECT_EQ(eng::assign_stress(t_, "b i . t i . t i k", "NN"), "b i * . t i . t i k");
}

TEST_F(StressFileLoad, ADamagedFileFailsItsLoad) {
    std::ofstream(path_) << "NN LLL ~.\n";
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
    ASSERT_TRUE(e);
    EXPECT_FALSE(SycLoadStad(eng::load_stress_file, SYC_ZONE_EXEC, e, nullptr));
    EXPECT_EQ(e.state(), SYC_STAD_FAILED);
}

} // namespace

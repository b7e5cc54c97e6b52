// The stress file: what the check refuses, and a loaded file that becomes
// the table assign_stress reads until it is forgotten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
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

// The block the loader keeps (and the build prebuilds): each kind of
// damage to a good one is refused whole, nothing installed.
TEST(StressBlock, ADamagedBlockIsRefused) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(eng::encode_stress_file("NN LLH ~.*\nVB H *\nNN LLH *..\n", good, error)) << error;
    ASSERT_TRUE(eng::install_stress_block(good));
    const auto tags = eng::stress_tags();
    const auto nn = tags[static_cast<size_t>(eng::find_stress_tag("NN", tags, 86))].rows;
    ASSERT_EQ(nn.size(), 2u); // a tag's rows in the file's order
    EXPECT_STREQ(nn[1].stresses, "*..");
    EXPECT_EQ(tags[static_cast<size_t>(eng::find_stress_tag("VB", tags, 86))].rows.size(), 1u);
    eng::forget_stress_file();
    // Header: size, format, rows, string bytes; rows from byte 16 (tag,
    // weights at, stresses at); the strings after them.
    auto word = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
    };
    const size_t strings = 16 + 3 * 12;
    const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> cases[] = {
        {"size word", [&](auto& b) { word(b, 0, static_cast<uint32_t>(b.size() + 4)); }},
        {"format", [&](auto& b) { word(b, 4, eng::kStressBlockFormat + 1); }},
        {"no rows", [&](auto& b) { word(b, 8, 0); }},
        {"rows past the end", [&](auto& b) { word(b, 8, 1000); }},
        {"tag number", [&](auto& b) { word(b, 16, eng::STRESS_TAG_COUNT); }},
        {"string past the end", [&](auto& b) { word(b, 20, 1000); }},
        {"bad weight letter", [&](auto& b) { b[strings] = 'X'; }},
        {"lengths differ", [&](auto& b) { word(b, 36, 4); }},
        {"empty string", [&](auto& b) { word(b, 20, 3); }},
        {"strings not ended",
         [&](auto& b) {
             b[b.size() - 1] = '.';
             b[b.size() - 2] = '.';
         }},
        {"cut", [&](auto& b) { b.resize(b.size() - 4); }},
    };
    for (const auto& [what, damage] : cases) {
        std::vector<uint8_t> b = good;
        damage(b);
        EXPECT_FALSE(eng::install_stress_block(b)) << what;
        EXPECT_EQ(eng::stress_tags().size(), 86u) << what;
        EXPECT_TRUE(eng::stress_tags()[static_cast<size_t>(
                                           eng::find_stress_tag("VB", eng::stress_tags(), 86))]
                        .rows.empty())
            << what; // still the compiled-in table
    }
}

// The block made at build time beside the text is what the loader takes;
// one damaged inside is refused at install.
TEST_F(StressFileLoad, ThePrebuiltBlockIsTakenAndChecked) {
    const std::string text = "NN LLH ~.*\n";
    std::ofstream(path_) << text;
    std::vector<uint8_t> block;
    std::string error;
    ASSERT_TRUE(eng::encode_stress_file(text, block, error));
    const std::string blk = path_.string() + eng::kPrebuiltSuffix;
    block[16] = 200; // a tag number past the table's
    ASSERT_TRUE(eng::write_prebuilt_block(blk, eng::kStressBlockTag, text, block, error)) << error;
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path_.c_str(), "/nonexistent", nullptr);
    ASSERT_TRUE(e);
    ASSERT_TRUE(SycLoadStad(eng::load_stress_file, SYC_ZONE_EXEC, e, nullptr));
    EXPECT_FALSE(eng::install_stress_file(SYC_ZONE_EXEC, e.handle()));
    std::filesystem::remove(blk);
}

} // namespace

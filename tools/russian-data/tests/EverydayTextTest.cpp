// The everyday text folder: its UTF-8 files counted in name order, the
// index files, links and files of other encodings beside them left out;
// a missing folder counts nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "EverydayText.h"
#include "HunspellForms.h"

namespace fs = std::filesystem;

namespace {

TEST(EverydayText, CountsTheUtf8FilesOnly) {
    const fs::path dir = fs::temp_directory_path() / ("rutexts_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "a", std::ios::binary) << "Здравствуйте! Накладные готовы.\n%\nЗдравствуйте.\n";
    std::ofstream(dir / "a.dat", std::ios::binary) << "Накладные";
    std::ofstream(dir / "koi", std::ios::binary) << "\xFA\xC4\xD2\xC1\xD7\xD3\xD4\xD7\xD5\xCA\xD4\xC5"; // KOI8-R
    fs::create_symlink(dir / "a", dir / "a.u8");
    std::map<std::u32string, size_t> counts;
    EXPECT_EQ(rudata::CountTextFolder(dir.string(), &counts), 1u);
    EXPECT_EQ(counts[rudata::FromUtf8("здравствуйте")], 2u);
    EXPECT_EQ(counts[rudata::FromUtf8("накладные")], 1u);
    EXPECT_EQ(rudata::CountTextFolder((dir / "none").string(), &counts), 0u);
    fs::remove_all(dir);
}

TEST(EverydayText, Utf8TextIsValidSequencesWithoutNul) {
    EXPECT_TRUE(rudata::IsUtf8Text("счёт 5"));
    EXPECT_FALSE(rudata::IsUtf8Text(std::string("a\0b", 3)));
    EXPECT_FALSE(rudata::IsUtf8Text("\xD1"));         // cut short
    EXPECT_FALSE(rudata::IsUtf8Text("\xC0\x80"));     // overlong
    EXPECT_FALSE(rudata::IsUtf8Text("\xF1\xF7\xE5")); // Windows-1251
}

} // namespace

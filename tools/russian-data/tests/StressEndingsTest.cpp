// The ending rule's fit: the place most forms of an ending have, endings
// met too seldom not listed, an ending that says what its shorter ending
// (or the middle vowel) says left out; the rules as the engine reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HunspellForms.h"
#include "RussianDataWriter.h"
#include "StressEndings.h"
#include "engcommon/PrebuiltBlock.h"
#include "russian/RusStressEndings.h"

namespace {

using rudata::FromUtf8;

std::vector<rudata::StressSample> Samples() {
    // Three-vowel verbs: -рить stressed last, -вить on the vowel before.
    return {{FromUtf8("говорить"), 3},  {FromUtf8("повторить"), 3}, {FromUtf8("растворить"), 3},
            {FromUtf8("поставить"), 2}, {FromUtf8("заставить"), 2}, {FromUtf8("отправить"), 2},
            {FromUtf8("молоко"), 3}};
}

TEST(StressEndings, FitKeepsOnlyWhatTheShorterEndingDoesNotSay) {
    const auto rules = rudata::FitStressEndings(Samples(), 2);
    // Four of seven three-vowel words stress the last vowel: the empty
    // ending says so; -вить (three times) says the one before; -ить, -рить
    // and the rest say what their shorter ending says; -ко is met once.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].ending, "");
    EXPECT_EQ(rules[0].vowels, 3);
    EXPECT_EQ(rules[0].fromLast, 0);
    EXPECT_EQ(rules[1].ending, rus_data::ToCp866("вить"));
    EXPECT_EQ(rules[1].fromLast, 1);
    EXPECT_EQ(rudata::StressEndingsText(rules, "made here"),
              "; made here\n# 3 0\n" + rus_data::ToCp866("вить") + " 3 1\n");
}

TEST(StressEndings, PackedRulesStressWordsAsFitted) {
    const auto packed = rudata::PackStressEndings(rudata::FitStressEndings(Samples(), 2));
    struct Case {
        const char* word;
        int vowel;
    } cases[] = {
        {"говорить", 3}, {"поставить", 2},  {"ПОСТАВИТЬ", 2},
        {"молоко", 3},   {"заговорить", 2}, // four vowels: no rule, the middle vowel
        {"дом", 1},      {"вдр", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rudata::EndingRuleVowel(packed, FromUtf8(c.word)), c.vowel) << c.word;
    EXPECT_EQ(rudata::EndingRuleVowel({}, FromUtf8("говорить")), 2);
}

// The block written beside the text holds what the engine's reader parses
// from that text, bound to it.
TEST(StressEndings, BlockBesideTheTextHoldsItsParsedTable) {
    const std::string dir = ::testing::TempDir() + "stress-block";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/stress.end";
    const std::string text =
        rudata::StressEndingsText(rudata::FitStressEndings(Samples(), 2), "made here");
    std::ofstream(path, std::ios::binary) << text;
    std::string error;
    ASSERT_TRUE(rudata::WriteStressEndingsBlock(path, &error)) << error;
    std::ifstream in(path + ".blk", std::ios::binary);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), {});
    const uint8_t* block = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(eng::prebuilt_block_of(image.data(), image.size(), text, rus::kStressBlockTag, &block,
                                       &size));
    ASSERT_NE(block, nullptr);
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> table;
    int line = 0;
    const char* why = "";
    ASSERT_TRUE(rus::ParseStressEndings(f, 10, table, &line, &why)) << why;
    std::fclose(f);
    EXPECT_EQ(std::vector<uint8_t>(block, block + size), table);
    EXPECT_TRUE(rus::StressTableSound(block, size));
    std::filesystem::remove_all(dir);
}

} // namespace

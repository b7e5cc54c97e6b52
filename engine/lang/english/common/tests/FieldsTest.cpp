// The field splitter: runs of separators cut fields, leading and trailing
// ones make none, and an empty or null input gives the empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engcommon/Fields.h"

namespace {

// Runs eng::split_fields over a table of texts and separator sets, then checks how the fields lie
// in memory. The returned array ends with a null pointer, which the counting loop needs, and is
// handed back through eng::free_fields.
struct SplitCase {
    const char* text;
    const char* separators;
    std::vector<std::string> fields;
};

class SplitFields : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFields, GivesTheFieldsThenNull) {
    char** f = eng::split_fields(GetParam().text, GetParam().separators);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> got;
    for (int i = 0; f[i]; ++i)
        got.push_back(f[i]);
    EXPECT_EQ(got, GetParam().fields);
    EXPECT_EQ(eng::field_count(f), static_cast<int>(got.size()));
    eng::free_fields(f);
}

// Only the separators given cut: with "/" alone the blanks of "k a t" stay, and with no separators
// "word" comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFields,
    ::testing::Values(SplitCase{"  a//b ", " /", {"a", "b"}}, SplitCase{"", " /", {}},
                      SplitCase{nullptr, " /", {}}, SplitCase{" / ", " /", {}},
                      SplitCase{"NN/VB/JJ", "/", {"NN", "VB", "JJ"}},
                      SplitCase{"k a t", "/", {"k a t"}},
                      SplitCase{"word", "", {"word"}}));

TEST(SplitFields, FirstFieldStartsTheCopy) {
    char** f = eng::split_fields("//x/y", "/");
    ASSERT_NE(f[0], nullptr);
    EXPECT_STREQ(f[0], "x");
    // 'x' and its ending null fill two bytes, so "y" follows directly in the same buffer.
    EXPECT_EQ(f[1], f[0] + 2);
    eng::free_fields(f);
    eng::free_fields(nullptr);
}

} // namespace

// The hunspell reader: suffix rules with their conditions, the word list,
// the forms a word's flags make, and the refusals.
#include <gtest/gtest.h>

#include "HunspellForms.h"

namespace {

using rudata::FromUtf8;
using rudata::ToUtf8;

// Each rule gives the letters to strip, the letters to add and a condition on the word's end; 0
// strips nothing and a lone dot admits any word. The count in a flag's header has to match its
// rule lines, or parsing is refused.
const char* const kAff =
    "SET UTF-8\nTRY абв\n\n"
    "SFX A Y 3\n"
    "SFX A   а   ы   [^кгх]а\n"
    "SFX A   а   и   [кгх]а\n"
    "SFX A   0   ми  .\n"
    "SFX B Y 1\n"
    "SFX B   ть  л   ать\n";

std::vector<std::string> FormsOf(const std::string& line) {
    std::string error;
    const auto a = rudata::ParseAffixes(kAff, &error);
    EXPECT_TRUE(a) << error;
    const auto list = rudata::ParseWordList("1\n" + line + "\n", &error);
    EXPECT_TRUE(list && list->size() == 1) << error;
    std::vector<std::string> out;
    // EXPECT_TRUE does not stop the function, so a failed parse must be kept from being
    // dereferenced here; it then returns no forms.
    if (a && list && !list->empty())
        for (const auto& f : rudata::Forms(list->front(), *a))
            out.push_back(ToUtf8(f));
    return out;
}

TEST(HunspellForms, FlagsMakeTheFormsTheirConditionsAllow) {
    // Forms are compared in order: the word itself, then its flags' rules. For читать/AB both а
    // rules fail on the final ь, the unconditional one gives читатьми, and B turns ть into л for
    // читал.
    struct Case {
        const char* line;
        std::vector<std::string> forms;
    } cases[] = {
        {"мама/A", {"мама", "мамы", "мамами"}},
        {"рука/A", {"рука", "руки", "руками"}},
        {"читать/B", {"читать", "читал"}},
        {"читать/AB", {"читать", "читатьми", "читал"}},
        {"дом", {"дом"}},
        {"дом/Z", {"дом"}}, // a flag without rules
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormsOf(c.line), c.forms) << c.line;
}

TEST(HunspellForms, WordListSkipsTheCountAndTakesTheWordBeforeBlanks) {
    std::string error;
    // The leading 3 is not held against the two words that follow.
    const auto list = rudata::ParseWordList("3\nмама/A\n\nдом\tpo:noun\r\n", &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(ToUtf8((*list)[0].word), "мама");
    EXPECT_EQ(ToUtf8((*list)[0].flags), "A");
    EXPECT_EQ(ToUtf8((*list)[1].word), "дом");
}

TEST(HunspellForms, BadInputIsRefusedWithItsLine) {
    struct Case {
        const char* aff;
        const char* says;
    } cases[] = {
        {"SFX A Y 2\nSFX A а ы а\n", "1 rules missing"},
        {"SFX A Q 2\n", "line 1"},
        {"SFX A Y x\n", "bad rule count"},
        {"SFX AB Y 1\n", "one character"},
        {"SFX A Y 1\nSFX A а ы\n", "line 2"},
        {"SFX A Y 1\nSFX A а ы [ка\n", "bad condition"},
        {"SFX A Y 1\nSFX A а ы []\n", "bad condition"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(rudata::ParseAffixes(c.aff, &error)) << c.aff;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.aff << " -> " << error;
    }
    std::string error;
    // The first line must be a count, so a word there is refused.
    EXPECT_FALSE(rudata::ParseWordList("words\nмама\n", &error));
}

TEST(HunspellForms, Utf8RoundTripsAndMarksBrokenBytes) {
    EXPECT_EQ(ToUtf8(FromUtf8("ёжик ЁЖ a")), "ёжик ЁЖ a");
    EXPECT_EQ(FromUtf8("\xD0"), U"?");
    // The literal is split because b is a hex digit and would otherwise join the \xFF escape.
    EXPECT_EQ(FromUtf8("a\xFF" "b"), U"a?b");
}

} // namespace

// sonaro-say's own UTF-8 to code-page conversion gives the bytes the
// platform's Qt conversion gives, for each of the voices' pages, on texts of
// every language the engine speaks; what a page lacks is transliterated or
// left out, never a '?'.
#include <gtest/gtest.h>

#include <QString>

#include "PageText.h"
#include "platform/text/CodePage.h"

namespace {

struct Case {
    const char* utf8;
    PageOfVoice page;
    platform::text::CodePage oracle;
};

class PageText : public ::testing::TestWithParam<Case> {};

TEST_P(PageText, GivesThePlatformConversionsBytes) {
    const Case& c = GetParam();
    const QByteArray want = platform::text::encode(QString::fromUtf8(c.utf8), c.oracle);
    EXPECT_EQ(InPage(c.utf8, c.page), std::string(want.constData(), want.size())) << c.utf8;
}

using platform::text::CodePage;
INSTANTIATE_TEST_SUITE_P(
    Languages, PageText,
    ::testing::Values(
        Case{"Não há água, coração!", PageOfVoice::Windows1252, CodePage::Windows1252},
        Case{"Größe „Maß“ – café, naïve, œuvre € 5", PageOfVoice::Windows1252,
             CodePage::Windows1252},
        Case{"Zażółć gęślą jaźń, Łódź.", PageOfVoice::Windows1250, CodePage::Windows1250},
        Case{"Съешь же ещё этих мягких булок, Ёж.", PageOfVoice::Windows1251,
             CodePage::Windows1251},
        Case{"", PageOfVoice::Windows1252, CodePage::Windows1252}));

// What a page lacks is read in its letters or is a word break, never '?',
// which the languages read as a question's end.
TEST(PageTextForeign, IsTransliteratedOrABlank) {
    EXPECT_EQ(InPage("Греция and Ελλάδα in Latin", PageOfVoice::Windows1252),
                     "Gretsiya and Ellada in Latin");
    EXPECT_EQ(InPage("emoji \xF0\x9F\x98\x80 and \xE2\x82\xAC", PageOfVoice::Windows1250),
              "emoji   and \x80");
    EXPECT_EQ(InPage("a\x80" "b", PageOfVoice::Windows1252), "a b");
    EXPECT_EQ(InPage("\xC3", PageOfVoice::Windows1252), " ");
}

} // namespace

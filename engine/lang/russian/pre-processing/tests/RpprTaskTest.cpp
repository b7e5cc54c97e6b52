// rppr's own steps around the frame: the field limits of its sender, user
// exceptions, in-text settings tags gathered into one SYC_TXT item, held
// items with their separators, the mapping cut, and the open's options.
#include <cstring>
#include <string>

#include "APPL/EXCEPT/Except.h"
#include "rppr_harness.h"

namespace {

using rus_test::W1251;

// Feeds rppr single items (words, inline codes and user exceptions) and checks the items it sends
// on. The usual order is to build the harness, feed, send a SYC_FLUSH inline item, and then take
// the output. Tests of plain results compare the summary string; those that depend on exact bytes
// or item kinds read word(), field() or kind, because the summary has already been converted to
// UTF-8. Tests of warnings and errors also hold a ReportCapture, made before the harness.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: aa occurs
    // twice in aaa.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(RpprTask, LongWordArrivesCutWithOneWarning) {
    ReportCapture reports;
    RpprHarness h;
    h.feed_word(std::string(120, '\xE0')); // а
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_FALSE(out.empty());
    // The 120 letters are cut to 99. Input byte 0xE0 and output byte 0xA0 are the same letter in
    // Windows-1251 and CP866.
    EXPECT_EQ(out[0].word(), std::string(99, '\xA0'));
    EXPECT_EQ(Count(reports.text(), "MAXCHAR_WORD_LANGUE too small"), 1);
}

TEST(RpprTask, WordOfNinetyNineStaysWholeButWarns) {
    ReportCapture reports;
    RpprHarness h;
    // A Cyrillic word: the scanner keeps it as it is.
    std::string word;
    for (int i = 0; i < 99; ++i)
        word += "\xE0";
    h.feed_word(word);
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].word(), std::string(99, '\xA0'));
    // The warning already comes at 99 letters, where nothing is cut, and not first at 100.
    EXPECT_EQ(Count(reports.text(), "MAXCHAR_WORD_LANGUE too small"), 1);
}

TEST(RpprTask, SettingsTagsLeaveAsOneTextItem) {
    RpprHarness h;
    h.feed_word("{Band=3}");
    h.feed_word("{Time=2}");
    h.feed_word(W1251("да"));
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    std::vector<std::string> texts;
    for (const auto& o : out)
        if (o.kind == SYC_TXT) texts.emplace_back(o.data.begin(), o.data.end());
    ASSERT_EQ(texts.size(), 2u);
    // The text was built from all of the item's data, so comparing through c_str() stops at the
    // first zero byte and ignores what may follow.
    EXPECT_EQ(texts[0].c_str(), std::string("{Band=3}"));
    EXPECT_EQ(texts[1].c_str(), std::string("{Time=2}"));
    EXPECT_EQ(h.summary(out).find("_SYC_TXT_"), std::string::npos);
    EXPECT_NE(h.summary(out).find("да/_WORD_"), std::string::npos);
}

TEST(RpprTask, NoBreakSpaceCutsTheWord) {
    RpprHarness h;
    // The 0xA0 byte is added outside W1251 because it is already a Windows-1251 byte; the helper
    // would take it for UTF-8.
    h.feed_word(W1251("да") + "\xA0" + W1251("нет"));
    h.feed_inline(SYC_FLUSH, 0);
    const std::string s = h.summary(h.take());
    EXPECT_NE(s.find("да/_WORD_"), std::string::npos);
    EXPECT_NE(s.find("пространство/_SYMBOL_"), std::string::npos);
}

// ExceptMake takes the rule before the spelling, the reverse of this helper, and swapping them
// would still compile.
SycItem MakeException(SykTask* feeder, const std::string& ortho, const char* phone,
                      const std::string& reglo) {
    return ExceptMake(feeder, "", phone, reglo.c_str(), ortho.c_str(), nullptr);
}

TEST(RpprTask, ExceptionWithBothFormsIsOneExceptItemAndASeparator) {
    RpprHarness h;
    h.feed_word(W1251("да"));
    h.feed(MakeException(h.feeder(), W1251("Мир"), "m'ir", ""));
    h.feed_word(W1251("нет"));
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    // The separator's word is itself a blank, so two blanks stand before /_SEPR_.
    EXPECT_EQ(h.summary(out), "да/_WORD_ Мир/_EXCEPT_  /_SEPR_ нет/_WORD_ [125]");
    for (const auto& o : out)
        EXPECT_NE(o.kind, SYC_EXCEPT);
}

TEST(RpprTask, ExceptionKeepsYaAndYuItsWordRulesNeverSaw) {
    RpprHarness h;
    h.feed_word(W1251("да"));
    h.feed(MakeException(h.feeder(), W1251("ЯЮ"), "ja", ""));
    h.feed_inline(SYC_FLUSH, 0);
    int found = 0;
    for (const auto& o : h.take())
        if (o.comment() == "_EXCEPT_") {
            ++found;
            // The table's ЯЮ comes out small as a word, but here the capitals stay, and the output
            // map leaves 0xDF and 0xDE unchanged.
            EXPECT_EQ(o.word(), "\xDF\xDE");
            EXPECT_EQ(o.field(4), "ja");
        }
    // Without this count the test would pass even if no exception item came out.
    EXPECT_EQ(found, 1);
}

TEST(RpprTask, ExceptionWithOnlyARuleIsReadAsAWord) {
    RpprHarness h;
    h.feed(MakeException(h.feeder(), "", "", W1251("дом")));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "дом/_WORD_ [125]");
}

TEST(RpprTask, HeldItemBetweenSentencesPassesWithASeparator) {
    RpprHarness h;
    h.feed_inline(SYC_SGM, 5);
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "|  /_SEPR_ [125]");
}

TEST(RpprTask, BadCodePageOptionFailsTheOpen) {
    // Made before the harness so that it catches what the open reports.
    ReportCapture reports;
    RpprHarness bad({"/a", "x"});
    EXPECT_EQ(bad.opened(), 0);
    EXPECT_NE(reports.text().find("Parameter error for rppr"), std::string::npos);
    RpprHarness dos({"/a", "dos"});
    ASSERT_EQ(dos.opened(), 1);
    EXPECT_EQ(dos.ctx()->inputCodePage, 12);
}

} // namespace

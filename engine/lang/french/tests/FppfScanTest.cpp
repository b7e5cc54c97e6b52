// The French main scanner's reading-mode tags, spell-out conditions and
// sentence ends through the task; and its robustness: a 20,000-letter word
// and arbitrary byte texts always end as a sentence (the sanitizers watch).
#include <cstdint>
#include <string>

#include "FraScanners.h"
#include "fppf_harness.h"
#include "ppx/PpxScanner.h"

namespace {

TEST(FppfScan, SpellTagSpellsEachLetterAndTheNextSentenceStartsPlain) {
    FppfHarness h;
    EXPECT_EQ(h.speak("\\S+ abc"), "ah/_SPELLED_ b\x82/_SPELLED_ c\x82/_SPELLED_ [125]");
    EXPECT_EQ(fra::LevelS(h.ctx()), 3);
    EXPECT_EQ(h.speak("abc"), "abc/_WORD_ [125]");
}

TEST(FppfScan, SpellAllReadsPunctuationWithAPause) {
    FppfHarness h;
    EXPECT_EQ(h.speak("\\S++ a,b"),
              "ah/_SPELLED_ virgule/_SPELLED_ #10 [123] b\x82/_SPELLED_ [125]");
}

TEST(FppfScan, NumberAndDateTagsSetLevelsAndCodes) {
    FppfHarness h;
    h.speak("\\N+{frc} \\D+");
    EXPECT_EQ(fra::LevelN(h.ctx()), 3);
    EXPECT_EQ(fra::LevelD(h.ctx()), 3);
    EXPECT_EQ(fra::DateOrder(h.ctx()), 0);
    EXPECT_NE(fra::NumberFormat(h.ctx()), 0);
    // With N at "+" and the code frc two numbers with a slash are a fraction.
    EXPECT_NE(h.speak("12/34").find("/_FRACTION_"), std::string::npos);
    // The tag \u restores the levels and empties the date order, not the code.
    EXPECT_EQ(h.speak("\\D+{ymd} \\u"), "[125]");
    EXPECT_EQ(fra::LevelN(h.ctx()), 2);
    EXPECT_EQ(fra::DateOrder(h.ctx()), 0);
    EXPECT_NE(fra::NumberFormat(h.ctx()), 0);
}

TEST(FppfScan, SlashReadingsFollowTheModes) {
    FppfHarness h;
    EXPECT_EQ(h.speak("\\A+ 3/4"), "3/_DIV_ \x85/_DIV_ 4/_DIV_ [125]");
    FppfHarness d;
    EXPECT_EQ(d.speak("\\N+{dig} 12/34"), "un/_SPELL_ deux/_SPELL_ slach/_SPELL_ trois/_SPELL_ "
                                          "quatre/_SPELL_ [125]");
}

TEST(FppfScan, EmotionSevenTurnsSentenceEndsIntoQuestions) {
    FppfHarness h;
    EXPECT_EQ(h.speak("\\emotion{7} Oui."), "Oui/_WORD_ ?//yes [123] [125]");
}

TEST(FppfScan, PeriodAfterATitleAbbreviationIsNoSentenceEnd) {
    FppfHarness h;
    EXPECT_EQ(h.speak("Jr. Dupont"), "Junior/_TITLE_ Dupont/_WORD_ [125]");
}

TEST(FppfScan, ControlCharacterGivesNoWord) {
    FppfHarness h;
    EXPECT_EQ(h.speak("a\x01"
                      "b"),
              "a/_WORD_ b/_WORD_ [125]");
}

TEST(FppfScan, TwentyThousandLetterWordEndsAsASentence) {
    ReportCapture reports;
    FppfHarness h;
    const std::string out = h.speak(std::string(20000, 'a') + " fin.");
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out.substr(out.size() - 5), "[125]");
}

TEST(FppfScan, TokenLongerThanTheScannerBufferEndsTheScan) {
    // Longer than flex's 16,384-byte buffer: the buffer grows, the scan ends.
    FppfHarness h;
    std::string text(20000, 'a');
    text += " fin. ";
    text.push_back(0);
    text.push_back(0);
    PpxMemoryBuffer buffer(text.data(), text.size());
    std::istream in(&buffer);
    EXPECT_EQ(fra::FraMainScan(h.ctx(), in), 0);
    EXPECT_GT(h.ctx()->cellCount, 2);
}

TEST(FppfScan, ArbitraryByteTextsAlwaysEndAsASentence) {
    const char kPieces[][12] = {
        "3",   ",",     ".", "/",    ":",   "-",  "kg",  "\xB0",  "\xB2", "A",    "l'", "Dr.",
        "www", "@",     "$", "\x80", "E",   "M.", "XIV", "\\",    "\\S+", "{",    "}",  "\x85",
        "'",   "1 000", "h", "12",   "1,5", "(",  ")",   "\\P++", "\xA0", "\x86", "T.", "\xAB"};
    uint32_t seed = 2026;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    FppfHarness h;
    for (int round = 0; round < 10000; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < n; ++i) {
            if (next() % 3 == 0)
                text += static_cast<char>(1 + next() % 255);
            else
                text += kPieces[next() % (sizeof kPieces / sizeof kPieces[0])];
            if (next() % 2 == 0) text += ' ';
        }
        const std::string out = h.speak(text);
        ASSERT_GE(out.size(), 5u) << text;
        ASSERT_EQ(out.substr(out.size() - 5), "[125]") << text;
    }
}

} // namespace

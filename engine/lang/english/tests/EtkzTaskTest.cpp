// etkz as a task: options, accent folding, reading-mode switches, emotion,
// held control items in their places, user exceptions sent whole once,
// the SYC_LNGST payload and its limits, pauses, interrupts, and items of
// voices that are not English passing unchanged.
#include <algorithm>
#include <cstring>

#include "APPL/EXCEPT/Except.h"
#include "etkz_harness.h"

namespace {

// Checks the task from its options to the items it sends. Most tests feed words and control items
// to an EtkzHarness, which holds them in cells until a flush, a mark or an end of sentence has
// them scanned, then take the output and compare it. Some look at the cells before the scan, or at
// the scanner state that switches leave behind. In summaries "|" is a segment mark and a number in
// square brackets the kind of a control item.
struct FoldCase {
    int codePage;
    const char* in;
    const char* out;
};

class EtkzFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(EtkzFold, ReplacesAccentedLetters) {
    char text[32];
    std::snprintf(text, sizeof text, "%s", GetParam().in);
    // Folding works in place, one byte for one byte, so the length passed in stays valid.
    eng::fold_accents(text, static_cast<int>(std::strlen(text)), GetParam().codePage);
    EXPECT_STREQ(text, GetParam().out);
}

// The same byte folds differently by code page: 0x82 becomes "e" under 0 but stays under 11, while
// 0xE9 does the reverse. Signs that are not letters, such as 0xD7 under 11, keep their value.
// Literals are split where the next letter, as the F after 0x9B, would be taken into the
// hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Tables, EtkzFold,
    ::testing::Values(FoldCase{11, "caf\xE9", "cafe"}, FoldCase{11, "\x82t\xE9", "\x82te"},
                      FoldCase{0, "\x82t\xE9", "et\xE9"}, FoldCase{11, "\xC6\xDF\xD7\xFF", "Es\xD7y"},
                      FoldCase{11, "\xA0\xBF", "\xA0\xBF"}, FoldCase{0, "\x80\x9B\x9F\xA5\xA7", "C\x9B" "Fn\xA7"},
                      FoldCase{0, "\xE9\xA8", "\xE9\xA8"}));

TEST(EtkzOptions, FoldAndCodePage) {
    EtkzHarness plain;
    EXPECT_EQ(plain.ctx()->optionD, 0);
    EXPECT_EQ(plain.ctx()->inputCodePage, 11);
    // The two uses of d are separate: "/a" takes the following "d" as its value and sets code page
    // 0, while "/d" turns folding on.
    EtkzHarness dos({"/a", "d", "/d"});
    // Must stop the test here on failure, as the lines below read the context of an opened task.
    ASSERT_EQ(dos.opened(), 1);
    EXPECT_EQ(dos.ctx()->optionD, 1);
    EXPECT_EQ(dos.ctx()->inputCodePage, 0);
}

TEST(EtkzOptions, BadCodePageFailsTheOpen) {
    // Made before the harness, because the message is reported while the constructor opens the
    // task.
    ReportCapture report;
    EtkzHarness h({"/a", "x"});
    EXPECT_EQ(h.opened(), 0);
    EXPECT_NE(report.text().find("Parameter error for etkz: -a { d[os] | i[so] }"),
              std::string::npos);
}

TEST(EtkzRead, FoldOptionFoldsTheWordBeforeTheScanner) {
    EtkzHarness h({"/d"});
    // 0xEF is the accented i of code page 11, the default, which "/d" alone leaves in place.
    h.feed_word("na\xEFve");
    // Held words stay in their cell until the sentence ends.
    EXPECT_STREQ(cell_pget(h.ctx()->build->keys.word, h.ctx()->cells[0]), "naive");
    // Nothing has ended the sentence yet, so no item may have gone out.
    EXPECT_EQ(h.summary(h.take()), "");
}

TEST(EtkzRead, NumberSwitchFilesItsTagAndTheScannerStoresIt) {
    EtkzHarness h;
    // The value packs three numbers: 11 in the upper half, 2 from bit 4 and 3 in the lowest four
    // bits. The task files them as a tag in a cell, just like a word, so that the switch takes
    // effect at its place in the sentence.
    h.feed_inline(SYC_SWITCH_TXT, (11u << 16) | (2u << 4) | 3u);
    EXPECT_STREQ(cell_pget(h.ctx()->build->keys.word, h.ctx()->cells[0]), "\\N+{dig}");
    h.feed_word("5");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "five [125]");
    // Compares only the three letters in the slot's memory; what follows them is not checked.
    EXPECT_EQ(std::memcmp(&h.ctx()->scanner.words[0], "dig", 3), 0);
    EXPECT_EQ(h.ctx()->scanner.twos[3], 3);
}

TEST(EtkzRead, DateSwitchChangesTheDigitDateOrder) {
    EtkzHarness h;
    // Filed as a tag before the first date; the second speak shows that the setting outlives the
    // sentence it came in.
    h.feed_inline(SYC_SWITCH_TXT, (9u << 16) | (1u << 4) | 2u); // \D*{mdy}
    EXPECT_EQ(h.speak("12/25/1999"), "( twenty-fifth of December ( nineteen ninety-nine ) ) [125]");
    // This date proves the switch: 25 cannot be a month, so 12/25 reads the same in either order,
    // but 1/5 becomes the fifth of January only with the month first. The wording stays British
    // because the variant is 826.
    EXPECT_EQ(h.speak("1/5/1999"), "( fifth of January ( nineteen ninety-nine ) ) [125]");
}

TEST(EtkzRead, SwitchWithLevelAboveFourFilesNothing) {
    EtkzHarness h;
    // The lowest four bits hold 5, beyond the highest level, so the switch must leave no cell
    // behind.
    h.feed_inline(SYC_SWITCH_TXT, (7u << 16) | 5u);
    EXPECT_EQ(h.ctx()->cellCount, 0);
}

TEST(EtkzRead, EmotionParameterIsHeldAfterItsTag) {
    EtkzHarness h;
    h.feed_word("so");
    // 22 in the upper half selects the emotion and the lower half carries its value, 3, which must
    // reach the scanner while the item itself still goes out between the two words.
    h.feed_inline(SYC_PARAM, (22u << 16) | 3u);
    h.feed_word("happy");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "so [105] happy [125]");
    EXPECT_EQ(h.ctx()->scanner.emotion, 3);
}

TEST(EtkzRead, ControlItemsKeepTheirPlaceBetweenWords) {
    EtkzHarness h;
    h.feed_word("one");
    // Arrives while "one" is held, so it has to wait with it; sent at once, it would overtake the
    // word.
    h.feed_inline(SYC_PARAM, (5u << 16) | 1u);
    h.feed_word("two.");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "one [105] two . | [125]");
}

TEST(EtkzRead, ControlItemBetweenSentencesPassesAtOnceWithoutSeparator) {
    EtkzHarness h;
    h.feed_inline(SYC_PARAM, (5u << 16) | 1u);
    // Taken without a flush: with no word held there is nothing to wait for, and no mark is added.
    EXPECT_EQ(h.summary(h.take()), "[105]");
}

TEST(EtkzException, BetweenSentencesIsOneExceptWordThenTheItem) {
    EtkzHarness h;
    // The tag, transcription, rule text and word are the second to fifth arguments; here the rule
    // text is empty, so the transcription is used as given.
    h.feed(ExceptMake(h.feeder(), "NN", "k ae t", "", "cat", ""));
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, SYC_LNGST);
    EXPECT_EQ(out[0].field(0), "cat");
    EXPECT_EQ(out[0].field(4), "k ae t");
    EXPECT_EQ(out[0].field(3), "NN");
    EXPECT_EQ(out[0].field(6), "_EXCEPT_");
    // The exception item itself still follows its word, so the kinds come out as word, exception,
    // flush.
    EXPECT_EQ(out[1].kind, SYC_EXCEPT);
    EXPECT_EQ(out[2].kind, SYC_FLUSH);
}

TEST(EtkzException, InsideASentenceIsSentOnceWithItsOwnTranscription) {
    EtkzHarness h;
    h.feed_word("my");
    h.feed(ExceptMake(h.feeder(), "", "k ae t", "", "caf\xE9", ""));
    h.feed_word("sleeps.");
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    // The word is given with 0xE9 and sent with 0x82, the same accented e in the DOS code page.
    // [79] is the exception item, sent once after its word although the sentence was held around
    // it.
    EXPECT_EQ(h.summary(out), "my caf\x82 [79] sleeps . | [125]");
    EXPECT_EQ(out[1].field(6), "_EXCEPT_");
    // Back at 0 once the sentence is out; otherwise later output would still be affected by this
    // exception.
    EXPECT_EQ(h.ctx()->suppress, 0);
}

TEST(EtkzException, RuleTextIsReadAsAWord) {
    EtkzHarness h;
    // With a rule text and no transcription, "doctor" is scanned in place of "dr", and no
    // exception item follows it.
    h.feed(ExceptMake(h.feeder(), "", "", "doctor", "dr", ""));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "doctor [125]");
}

TEST(EtkzItem, WordItemLayout) {
    EtkzHarness h;
    const auto out = [&] {
        h.feed_word("cat");
        h.feed_inline(SYC_FLUSH, 0);
        return h.take();
    }();
    // 28 bytes hold the seven offsets of four bytes each; the text area after them starts with one
    // unused byte, so a real offset is never 0 and 0 can mean absent.
    ASSERT_EQ(out.size(), 2u);
    // word "cat", comment "_LC_": 28 + 1 + 4 + 5.
    EXPECT_EQ(out[0].data.size(), 38u);
    EXPECT_EQ(out[0].data[0], 1);
    EXPECT_EQ(out[0].field(0), "cat");
    EXPECT_EQ(out[0].field(6), "_LC_");
    EXPECT_EQ(out[0].field(2), "");
}

TEST(EtkzItem, LongWordIsCutTo34WithOneMessage) {
    ReportCapture report;
    EtkzHarness h;
    std::string word;
    // Twenty times two letters make 40, six more than the limit of 34.
    for (int i = 0; i < 20; ++i)
        word += "ab";
    h.feed_word(word);
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].field(0), word.substr(0, 34));
    const std::string r = report.text();
    EXPECT_NE(r.find("MAXCHAR_WORD_LANGUE too small"), std::string::npos);
    // Searches again from one character past the first hit, so a second message would be found.
    EXPECT_EQ(r.find("MAXCHAR_WORD_LANGUE", r.find("MAXCHAR_WORD_LANGUE") + 1), std::string::npos);
}

TEST(EtkzItem, EndOfSentenceIsFollowedByAMark) {
    EtkzHarness h;
    const auto out = [&] {
        h.feed_text("Stop. Go.");
        h.feed_inline(SYC_FLUSH, 0);
        return h.take();
    }();
    // Word, full stop and mark for each of the two sentences, then the flush: 3 + 3 + 1.
    ASSERT_EQ(out.size(), 7u);
    // The end-of-sentence attribute sits on the punctuation item, not on the word before it.
    EXPECT_EQ(out[1].field(2), "yes");
    EXPECT_EQ(out[2].kind, SYC_SGM);
    EXPECT_EQ(out[2].value >> 16, 48u);
}

TEST(EtkzItem, FullSpellingPausesAfterMarks) {
    EtkzHarness h;
    // The full stop is spelled out as the word "dot", so a pause, shown as #10, stands where the
    // segment mark would be.
    EXPECT_EQ(h.speak("\\S++ a."), "A dot #10 [125]");
}

TEST(EtkzTask, SentenceIsScannedAtAMarkOf48) {
    EtkzHarness h;
    h.feed_word("42");
    // A mark with 48 in its upper half ends the sentence without punctuation: the held number is
    // scanned first, then the mark itself goes out, with no second one added.
    h.feed_inline(SYC_SGM, 48u << 16);
    EXPECT_EQ(h.summary(h.take()), "forty-two |");
}

TEST(EtkzTask, ClearInterruptDropsTheSentence) {
    EtkzHarness h;
    h.feed_word("lost");
    h.feed_inline(SYC_SWITCH_TXT, (9u << 16) | (2u << 4) | 2u);
    // The switch is still an unscanned cell at this point; clearing must drop it together with the
    // word, so its setting never reaches the scanner.
    eng::EtkzIntr(h.task(), SYC_INT_CLEAR, nullptr);
    EXPECT_EQ(h.ctx()->cellCount, 0);
    EXPECT_EQ(h.ctx()->scanner.words[1], 0);
    h.feed_inline(SYC_FLUSH, 0);
    // The flush finds nothing held, so neither "lost" nor an extra mark comes before it.
    EXPECT_EQ(h.summary(h.take()), "[125]");
}

TEST(EtkzTask, OtherVoicesPassUnchanged) {
    // The second argument makes the voice one the task does not serve; words then keep their kind
    // and their bytes, 0xE1 included.
    EtkzHarness h({}, false);
    h.feed_word("ol\xE1");
    h.feed_inline(SYC_PARAM, 7);
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, SYC_PTM_WORD);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "ol\xE1");
    EXPECT_EQ(out[1].kind, SYC_PARAM);
    EXPECT_EQ(out[2].kind, SYC_FLUSH);
}

} // namespace

namespace {

// The comment of the first item the task sends for a text.
struct CommentCase {
    // May begin with a reading-mode switch such as \R++, which produces no item of its own.
    const char* text;
    const char* word;
    const char* comment;
};

class EtkzComment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(EtkzComment, FirstItemCarriesTheCategory) {
    EtkzHarness h;
    h.feed_text(GetParam().text);
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    // Brackets of a reading come first; the first word decides.
    size_t i = 0;
    // An item with an empty word field is a bracket or punctuation: "14:30" opens with a bracket
    // before "half".
    while (i < out.size() && out[i].field(0).empty())
        ++i;
    // Stops before the index is used if the text gave no word at all.
    ASSERT_LT(i, out.size());
    EXPECT_EQ(out[i].field(0), GetParam().word) << GetParam().text;
    EXPECT_EQ(out[i].field(6), GetParam().comment) << GetParam().text;
}

// Several rows are pairs that differ in one condition. "Ave." with its dot is read as a title,
// "Ave" without it stays a word. A lone "I" is a word until \R++ forces Roman numerals. MD is
// 1500, read as "fifteen hundred", hence "fifteen". Two time fields give an hour, three a
// duration, and "5" takes its category from the "pm" or "km" after it.
INSTANTIATE_TEST_SUITE_P(
    Abbreviations, EtkzComment,
    ::testing::Values(CommentCase{"NBC", "N", "_HC_"}, CommentCase{"O'Brien", "O'brien", "_IC_"},
                      CommentCase{"iPod", "ipod", "_MC_"}, CommentCase{"house", "house", "_LC_"},
                      CommentCase{"XIV", "fourteen", "_CARDINAL_"},
                      CommentCase{"XIVth", "fourteenth", "_ORDINAL_"},
                      CommentCase{"I", "I", "_WORD_"}, CommentCase{"\\R++ I", "one", "_CARDINAL_"},
                      CommentCase{"\\R++ MD", "fifteen", "_CARDINAL_"},
                      CommentCase{"Ave. Foch", "avenue", "_TITLE_"},
                      CommentCase{"Ave Foch", "Ave", "_IC_"},
                      CommentCase{"Dr. Who", "Doctor", "_TITLE_"},
                      CommentCase{"U.S.A. is", "U", "_INITIALS_"},
                      CommentCase{"R2D2", "R", "_HC_"},
                      CommentCase{"www.example.com", "W-W-W", "_WEB_"},
                      CommentCase{"Sunset Dr", "sunset", "_CONTEXT_ABREV_"},
                      CommentCase{"mid-1990s", "mid", "_MIDDLE_YEARS_"},
                      CommentCase{"Route 66", "route", "_NUMBER_ROAD_RT_"},
                      CommentCase{"$5", "five", "_NUMBER_MONEY_"},
                      CommentCase{"14:30", "half", "_NUMBER_HOUR_"},
                      CommentCase{"12:30", "half", "_NUMBER_HOUR_"},
                      CommentCase{"1:30:15", "one", "_DURATION_"},
                      CommentCase{"5 pm", "five", "_NUMBER_HOUR_"},
                      CommentCase{"1999", "nineteen", "_NUMBER_YEAR_"},
                      CommentCase{"1/2", "one", "_HALF_"},
                      CommentCase{"555-1234", "five-five-five", "_NUMBER_PHONE_"},
                      CommentCase{"3rd", "third", "_NUMBER_TH_"},
                      CommentCase{"1.5", "one", "_NUMBER_DECIMAL_"},
                      CommentCase{"42", "forty-two", "_NUMBER_DIGITS_"},
                      CommentCase{"1,000", "one", "_NUMBER_REAL_"},
                      CommentCase{"5 km", "five", "_NUMBER_DIGITS_"},
                      CommentCase{"@", "at", "_SYMBOL_"}));

// The table above looks only at the first word, so the second one, the unit with its own category,
// is checked here.
TEST(EtkzComment, UnitAfterANumberIsAUnit) {
    EtkzHarness h;
    h.feed_text("5 km");
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].field(0), "kilometres");
    EXPECT_EQ(out[1].field(6), "_NUMBER_UNIT_");
}

} // namespace

namespace {

TEST(EtkzLimits, LongSentenceIsCutIntoSentencesAndKeepsEveryWord) {
    auto lngst = [](const std::vector<EngOut>& out) {
        return std::count_if(out.begin(), out.end(),
                             [](const EngOut& o) { return o.kind == SYC_LNGST; });
    };
    EtkzHarness one;
    one.feed_word("12/25/1999");
    one.feed_inline(SYC_FLUSH, 0);
    // Measured, not written as a constant, so that a changed date reading does not break the test;
    // the reading shown earlier has nine items, brackets included, which makes 2340 for 260 dates.
    const long perDate = lngst(one.take());
    ASSERT_GT(perDate, 3);
    EtkzHarness h;
    h.drain_when_full();
    std::vector<EngOut> out;
    auto take = [&] {
        for (EngOut& o : h.take())
            out.push_back(std::move(o));
    };
    constexpr int kDates = 260; // the first 250 force the sentence
    for (int i = 0; i < kDates; ++i) {
        h.feed_word("12/25/1999");
        // Emptied after every word, because forced sentences send items long before the flush.
        take(); // as the downstream task would
    }
    h.feed_inline(SYC_FLUSH, 0);
    take();
    const long marks = std::count_if(out.begin(), out.end(),
                                     [](const EngOut& o) { return o.kind == SYC_SGM; });
    // Every date's words; sentences cut where the cells are full, each
    // ended by a mark.
    EXPECT_EQ(lngst(out), perDate * kDates);
    // One mark would mean that only a single cut was made in the whole run.
    EXPECT_GE(marks, 2);
    EXPECT_EQ(out.back().kind, SYC_FLUSH);
    EXPECT_EQ(h.ctx()->cellCount, 0);
}

TEST(EtkzLimits, ManyHeldItemsForceTheSentence) {
    EtkzHarness h;
    h.feed_word("go");
    for (int i = 0; i < 120; ++i)
        h.feed_inline(SYC_PARAM, (5u << 16) | 1u);
    // 120 items were fed after the word, so a count of at most 98 shows that a sentence was forced
    // before the flush.
    EXPECT_LE(h.ctx()->heldCount, 98);
    h.feed_inline(SYC_FLUSH, 0);
    int params = 0;
    for (const EngOut& o : h.take())
        params += o.kind == SYC_PARAM;
    // Counts across the forced cut: those sent early and those sent at the flush must add up, none
    // lost or doubled.
    EXPECT_EQ(params, 120);
}

} // namespace

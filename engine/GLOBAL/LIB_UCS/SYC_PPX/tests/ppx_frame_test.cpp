// The pre-processing frame end to end through real item rings: sentence
// collection and flushing, held control items and separators, exceptions,
// reading-mode tags, value and sentence limits per build, the go loop, options and
// interrupts. The scanner is the tests' own, built under two prefixes.
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "ppx_harness.h"
#include "ppx_test_scanners.h"

using namespace tarch;

namespace {

TEST(PpxFrame, SeparatorItemIsByteExact) {
    Harness h(kPpxGerman, PpxTestScanA);
    // With no word pending there is nothing to wait for, so the control item goes out at once,
    // followed by a separator item.
    h.feed_inline(SYC_PRO, 7); // a control item with no word pending
    auto out = h.take();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, SYC_PRO);
    EXPECT_EQ(out[0].value, 7u);
    EXPECT_EQ(out[1].kind, SYC_GER_HLP);
    const std::vector<uint8_t> expected = {0, 0, 0, 0,   1, 0,   0,   0,   0,   0,   0,   0, 0,
                                           0, 0, 0, 0,   0, 0,   0,   0,   0,   0,   0,   3, 0,
                                           0, 0, 0, ' ', 0, '_', 'S', 'E', 'P', 'R', '_', 0};
    // The whole payload is compared, so any change to the layout, padding or texts of the
    // separator shows up here.
    EXPECT_EQ(out[1].data, expected);
    EXPECT_EQ(out[1].data.size(), 38u);
}

TEST(PpxFrame, ControlItemsBetweenWordsFollowThePrecedingWord) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("eins");
    h.feed_inline(SYC_PRO, 1);
    h.feed_word("zwei");
    EXPECT_TRUE(h.take().empty()); // held until the sentence ends
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    // In the summary a bracketed number is the kind of a control item and "|" is the separator
    // that follows each held item. The flush ends the sentence and passes on without a separator.
    EXPECT_EQ(h.summary(out), "eins [20] | zwei [125]");
    Hlp first = decode_hlp(out[0]);
    EXPECT_EQ(first.comment, "_WORD_");
}

TEST(PpxFrame, SentenceOf250WordsIsFlushedBeforeThe251stIsRead) {
    Harness h(kPpxGerman, PpxTestScanA);
    for (int i = 0; i < 249; ++i)
        h.feed_word("w" + std::to_string(i));
    EXPECT_TRUE(h.take().empty());
    // The 250th word itself triggers the flush, with no control item behind it: 250 words and one
    // sentence mark make the 251 items.
    h.feed_word("w249");
    auto out = h.take();
    ASSERT_EQ(out.size(), 251u);
    EXPECT_EQ(decode_hlp(out[0]).word, "w0");
    EXPECT_EQ(decode_hlp(out[249]).word, "w249");
    EXPECT_EQ(out[250].kind, SYC_SGM); // a sentence for the later tasks too
    h.feed_word("next");
    EXPECT_TRUE(h.take().empty());
    EXPECT_EQ(h.ctx()->cellCount, 1);
}

// Each build's own sentence limits: held items, scan buffer.
struct SentenceCase {
    const PpxBuild* build;
    // The sentence ends when held - 1 items are waiting, so with 100 the 99th item ends it.
    int held;      // held items
    int scanWords; // words of 200 characters the scan buffer takes
};

class PpxSentenceLimits : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(PpxSentenceLimits, HeldItemsEndTheSentenceTwoShortOfTheBuildsLimit) {
    const int held = GetParam().held;
    Harness h(*GetParam().build, PpxTestScanA);
    // A word must be pending first, otherwise the control items would pass straight through
    // instead of being held.
    h.feed_word("w");
    for (int i = 0; i < held - 2; ++i)
        h.feed_inline(SYC_PRO, static_cast<uint32_t>(i));
    EXPECT_TRUE(h.take().empty());
    EXPECT_EQ(h.ctx()->heldCount, held - 2);
    h.feed_inline(SYC_PRO, static_cast<uint32_t>(held - 2));
    auto out = h.take();
    const size_t items = static_cast<size_t>(held - 1);
    // One word, an item and a separator for each control item, and the closing mark. With a limit
    // of 100 that is 99 control items and 2 + 198 = 200 outputs.
    ASSERT_EQ(out.size(), 2u + 2u * items);
    EXPECT_EQ(decode_hlp(out[0]).word, "w");
    EXPECT_EQ(out[1].kind, SYC_PRO);
    // Control item k stands at index 1 + 2k, since separators lie between them. For a limit of 100
    // the last one has value 98 and index 197.
    EXPECT_EQ(out[2 * items - 1].value, static_cast<uint32_t>(held - 2)); // in arrival order
    EXPECT_EQ(out.back().kind, SYC_SGM);
    EXPECT_EQ(h.ctx()->heldCount, 0);
}

TEST_P(PpxSentenceLimits, WordsPastTheBuildsScanBufferBeginANewSentence) {
    ReportCapture r;
    Harness h(*GetParam().build, PpxTestScanA);
    // Each word starts with its own letter, so order and completeness can be checked after the
    // split even though most builds cut the 200 characters when sending. With its joining byte a
    // word takes 201, so ten need 2,010 bytes.
    for (int i = 0; i < 15; ++i) // 3,015 bytes joined
        h.feed_word(std::string(1, static_cast<char>('a' + i)) + std::string(199, 'x'));
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    const int fit = GetParam().scanWords;
    const bool cut = fit < 15;
    // Fifteen words, one sentence mark if the text was split, and the flush at the end.
    ASSERT_EQ(out.size(), 15u + (cut ? 1u : 0u) + 1u);
    // i walks over all items while w moves on only for words, so the mark at index fit does not
    // shift the expected letters.
    for (int i = 0, w = 0; i < static_cast<int>(out.size()) - 1; ++i) {
        if (cut && i == fit) {
            EXPECT_EQ(out[i].kind, SYC_SGM); // the first sentence's end
            continue;
        }
        EXPECT_EQ(decode_hlp(out[i]).word[0], 'a' + w++); // every word, in order
    }
    EXPECT_EQ(out.back().kind, SYC_FLUSH);
    EXPECT_EQ(r.text().find("scan buffer full") != std::string::npos, cut);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, PpxSentenceLimits,
    ::testing::Values(SentenceCase{&kPpxGerman, 100, 10}, SentenceCase{&kPpxFrench, 100, 10},
                      SentenceCase{&kPpxSpanish, 100, 10}, SentenceCase{&kPpxRussian, 100, 10},
                      SentenceCase{&kPpxBrazilian, 256, 15}, SentenceCase{&kPpxEnglish, 100, 10},
                      SentenceCase{&kPpxItalian, 100, 10}, SentenceCase{&kPpxPolish, 100, 10}),
    [](const auto& info) { return std::string(info.param.build->taskName); });

TEST(PpxFrame, BuildWhoseLimitsExceedTheRecordIsRefused) {
    struct Bad {
        // A pointer to member lets one loop spoil a different limit in each pass, always on a
        // fresh copy of a valid build.
        int32_t PpxBuild::*field;
        int32_t value;
    };
    for (const Bad& bad : {Bad{&PpxBuild::heldLimit, PPX_HELD_CAPACITY + 1},
                           Bad{&PpxBuild::scanSize, PPX_SCAN_CAPACITY + 1},
                           Bad{&PpxBuild::cellCount, PPX_MAX_CELLS + 1},
                           Bad{&PpxBuild::cellLimit, kPpxBrazilian.cellCount}}) {
        PpxBuild b = kPpxBrazilian;
        b.*bad.field = bad.value;
        ReportCapture r;
        Harness h(b, PpxTestScanA);
        EXPECT_EQ(h.opened(), 0);
        EXPECT_NE(r.text().find("bppb: build limits exceed the pre-processing record\n"),
                  std::string::npos);
    }
}

TEST(PpxFrame, LongWordIsReportedAndReadTo256Characters) {
    PpxBuild wide = kPpxGerman;
    // The German word limit of 255 would cut the word once more on sending and hide that reading
    // stops at 256.
    wide.wordLimit = 1000; // only the reading cut applies
    ReportCapture r;
    Harness h(wide, PpxTestScanA);
    h.feed_word(std::string(300, 'x'));
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(decode_hlp(out[0]).word, std::string(256, 'x'));
    // The report gives the length before the cut, 300, and not the 256 characters that were kept.
    EXPECT_NE(
        r.text().find("L'item lu depasse la longueur maximale fixee pour un mot, len = 300\n"),
        std::string::npos);
    EXPECT_NE(r.text().find("<GLOBAL/LIB_UCS/SYC_PPX/ppx_read, line 48>"), std::string::npos);
}

// A long value reaches the HLP item cut to its build's word limit.
struct LimitCase {
    const PpxBuild* build;
    size_t limit;
};

class PpxLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PpxLimits, LongValueIsCutToTheBuildsWordLimit) {
    const PpxBuild& b = *GetParam().build;
    ReportCapture r;
    Harness h(b, PpxTestScanA);
    cell* c = cell_new();
    // 260 characters exceed even the largest limit in the table, the German 255, so the cut and
    // its report happen for every build.
    const std::string value(260, 'a');
    cell_pset(b.keys.word, value.c_str(), c);
    cell_pset(b.keys.comment, "_WORD_", c);
    send_hlp(h.task(), h.ctx(), c);
    // The cell is freed before the item is taken from the ring, so the item must not depend on the
    // cell's storage.
    cell_free(c);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, b.hlpKind);
    EXPECT_EQ(decode_hlp(out[0]).word, std::string(GetParam().limit, 'a'));
    EXPECT_NE(
        r.text().find("GLOBAL/LIB_UCS/SYC_PPX/send_hlp (281): MAXCHAR_WORD_LANGUE too small - "
                      "item truncnated\n"),
        std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, PpxLimits,
                         ::testing::Values(LimitCase{&kPpxGerman, 255}, LimitCase{&kPpxFrench, 24},
                                           LimitCase{&kPpxSpanish, 63}, LimitCase{&kPpxRussian, 99},
                                           LimitCase{&kPpxBrazilian, 49},
                                           LimitCase{&kPpxEnglish, 34}, LimitCase{&kPpxItalian, 39},
                                           LimitCase{&kPpxPolish, 49}));

TEST(PpxFrame, PhraseLimitCutsFirstThenTheAreaLimitDropsTheItem) {
    ReportCapture r;
    Harness h(kPpxBrazilian, PpxTestScanA);
    const PpxKeys& k = kPpxBrazilian.keys;
    cell* c = cell_new();
    const std::string big(2100, 'b');
    // A tag alone sends nothing; the short word is what makes this cell produce an item at all.
    cell_pset(k.word, "w", c);
    cell_pset(k.tag, big.c_str(), c); // cut to 1,999, then to 49
    send_hlp(h.task(), h.ctx(), c);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(decode_hlp(out[0]).tag, std::string(49, 'b'));
    EXPECT_NE(r.text().find("send_hlp (255): MAXCHAR_PHRASE_LANGUE too small"), std::string::npos);
    // Removes the Brazilian keys and the long tag so that only German values reach the second
    // harness.
    cell_clear(c);

    // Nine values of 99 characters outgrow the 768-byte area: dropped.
    PpxBuild wide = kPpxGerman;
    // At this limit the five values below keep their full 200 characters. Together they need 1,000
    // bytes, more than the area holds, and the whole item is dropped instead of being shortened.
    wide.wordLimit = 200;
    Harness g(wide, PpxTestScanA);
    const PpxKeys& gk = wide.keys;
    const std::string v(200, 'v');
    for (const char* key : {gk.word, gk.punct, gk.eos, gk.tag, gk.xsc})
        cell_pset(key, v.c_str(), c);
    send_hlp(g.task(), g.ctx(), c);
    EXPECT_TRUE(g.take().empty());
    EXPECT_NE(r.text().find("send_hlp (456): XXX_HLP_DATA_SIZE too small - item eliminated\n"),
              std::string::npos);
    cell_free(c);
}

TEST(PpxFrame, ExceptionTravelsInPlaceOfItsWord) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("vor");
    // The byte 0xE9 of the written form is expected back as 0x82, its place in code page 437.
    SycItem ex = ExceptMake(h.task(), "N", "p a r i", "", "Caf\xE9", "");
    ASSERT_EQ(ex.kind, SYC_EXCEPT);
    h.feed(ex);
    h.feed_word("nach");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    EXPECT_EQ(h.summary(out), "vor [79] | nach [125]");
    // The exception's written form went out in the build's output code page.
    SycItem back;
    back.kind = SYC_EXCEPT;
    back.length = static_cast<int16_t>(out[1].data.size());
    // This item only borrows the bytes of out[1], so out must live as long as it is read.
    back.data = out[1].data.data();
    EXPECT_STREQ(ExceptOrtho(back), "Caf\x82");
    EXPECT_EQ(h.ctx()->suppress, 0); // the NOP marker behind the word ended it
}

TEST(PpxFrame, ExceptionWhoseWrittenFormTheOutputTableEmptiesStillReplacesItsWord) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed(ExceptMake(h.task(), "", "e u r o", "", "\x80", "")); // no euro sign in 437
    h.feed_inline(SYC_FLUSH, 0);
    // The exception is still sent with its separator, and no word appears in its place.
    EXPECT_EQ(h.summary(h.take()), "[79] | [125]");
}

TEST(PpxFrame, ExceptionWithOnlyARuleTextFilesTheRule) {
    Harness h(kPpxGerman, PpxTestScanA);
    // The rule text goes out as an ordinary word, with no exception item beside it. The empty
    // exception after it leaves neither an item nor a separator.
    h.feed(ExceptMake(h.task(), "", "", "regel", "", ""));
    h.feed(ExceptMake(h.task(), "", "", "", "", "")); // nothing usable: dropped
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "regel [125]");
}

TEST(PpxFrame, ReadingModeSwitchesBecomeTagWords) {
    Harness h(kPpxGerman, PpxTestScanA);
    // The high 16 bits of the value select the mode and the low 16 bits carry its parameter.
    h.feed_inline(SYC_SWITCH_TXT, (11u << 16) | 0x23);
    h.feed_inline(SYC_SWITCH_TXT, 3u << 16);
    EXPECT_EQ(h.ctx()->scanner.modeT, 1);
    // The sum is zero only if none of the other five flags is set, so modeT is the one mode
    // switched on at this point.
    EXPECT_EQ(h.ctx()->scanner.modeU + h.ctx()->scanner.modeS + h.ctx()->scanner.modeC +
                  h.ctx()->scanner.modeD + h.ctx()->scanner.modeA,
              0);
    h.feed_inline(SYC_SWITCH_TXT, (9u << 16) | 0x51);
    h.feed_inline(SYC_SWITCH_TXT, (6u << 16) | 0x5); // level above 4: nothing
    h.feed_inline(SYC_SWITCH_TXT, 17u << 16);        // no such mode: nothing
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "\\N+{dig} \\t \\D-{my} [125]");
}

TEST(PpxFrame, EmotionParameterFilesItsTagAndIsHeld) {
    Harness h(kPpxGerman, PpxTestScanA);
    // The high half names the emotion parameter and the low half its value. 5 is written into a
    // complete tag, while 12 yields only the opening "\\emotion{". In both cases the parameter
    // itself follows its tag as a held item.
    h.feed_inline(SYC_PARAM, (22u << 16) | 12);
    h.feed_inline(SYC_PARAM, (22u << 16) | 5);
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "\\emotion{ [105] | \\emotion{5} [105] | [125]");
}

TEST(PpxFrame, PauseSendsOnlyASilenceAndEndOfSentenceAMark) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("a");
    h.feed_word("--");
    h.feed_word("b");
    h.feed_word(".");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    EXPECT_EQ(h.summary(out), "a [43] b . [100] [125]");
    // The "--" leaves no word behind, only this pause item between "a" and "b".
    EXPECT_EQ(out[1].value, 250u);
    // The mark's level is in the high half and its running number in the low half.
    EXPECT_EQ(out[4].value, (48u << 16) | 1u); // the first PHR mark is number 1
    EXPECT_EQ(decode_hlp(out[3]).eos, "yes");
    // After the sentence mark the context is ready for a first word again, which matters to builds
    // that treat capitals differently inside a sentence.
    EXPECT_EQ(h.ctx()->sentenceStart, 1);
}

TEST(PpxFrame, ExpansionsStayAlignedWithTheirInputWords) {
    Harness h(kPpxFrench, PpxTestScanA); // no capital hook: words as filed
    // The six input words become eight cells: "km/h" gives three, "New York" gives one word and
    // one filler, and the other three give one each. Seven of them are sent.
    for (const char* w : {"Dr", "km/h", "New", "York", "Mr", "x"})
        h.feed_word(w);
    h.feed_inline(SYC_PRO, 0);
    h.feed_inline(SYC_FLUSH, 0);
    // "New York" covers two input words: one word and a garbage cell that
    // is never sent; the held item still comes after the last word.
    EXPECT_EQ(h.summary(h.take()), "doctor kilometres per hour newyork Mister x [20] | [125]");
}

TEST(PpxFrame, TwoScannerBuildsLiveInOneProgram) {
    Harness a(kPpxGerman, PpxTestScanA);
    Harness b(kPpxFrench, PpxTestScanB);
    // The two harnesses are fed in turn, so state shared between the scanners would show up as
    // mixed output. "Dr" expands by scanner, to "doctor" or "doutor", while the item kind comes
    // from the build.
    a.feed_word("Dr");
    b.feed_word("Dr");
    a.feed_inline(SYC_FLUSH, 0);
    b.feed_inline(SYC_FLUSH, 0);
    auto outA = a.take(), outB = b.take();
    ASSERT_EQ(outA.size(), 2u);
    ASSERT_EQ(outB.size(), 2u);
    EXPECT_EQ(outA[0].kind, SYC_GER_HLP);
    EXPECT_EQ(outB[0].kind, SYC_FRA_HLP);
    EXPECT_EQ(decode_hlp(outA[0]).word, "doctor");
    EXPECT_EQ(decode_hlp(outB[0]).word, "doutor");
}

TEST(PpxFrame, GermanCapitalisedNounInMidSentenceGetsThePlusComment) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("Haus");
    h.feed_word("Haus");
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would otherwise become part of the character code.
    h.feed_word("Stra\xDF"
                "e"); // 0xDF becomes 0xE1 in code page 437
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(decode_hlp(out[0]).word, "haus");
    // The first word is lowered too but keeps its comment, because a capital at the start of a
    // sentence says nothing about the word.
    EXPECT_EQ(decode_hlp(out[0]).comment, "_WORD_");
    EXPECT_EQ(decode_hlp(out[1]).word, "haus");
    EXPECT_EQ(decode_hlp(out[1]).comment, "+");
    EXPECT_EQ(decode_hlp(out[2]).word, "stra\xE1"
                                       "e");
    EXPECT_EQ(decode_hlp(out[2]).comment, "+");
}

TEST(PpxFrame, FrenchBuildKeepsCapitalsAndItsComments) {
    Harness h(kPpxFrench, PpxTestScanB);
    h.feed_word("Maison");
    h.feed_word("Maison");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 3u);
    // The second word is the one to check, since that is where the German build lowers the word
    // and changes its comment.
    EXPECT_EQ(decode_hlp(out[1]).word, "Maison");
    EXPECT_EQ(decode_hlp(out[1]).comment, "_WORD_");
}

TEST(PpxFrame, CellsWithoutWordPunctuationOrBracketSendNothing) {
    Harness h(kPpxGerman, PpxTestScanA);
    const PpxKeys& k = kPpxGerman.keys;
    cell* c = cell_new();
    cell_pset(k.tag, "N", c);
    cell_pset(k.comment, "_X_", c);
    send_hlp(h.task(), h.ctx(), c);
    EXPECT_TRUE(h.take().empty());
    cell_clear(c);
    cell_pset(k.word, "w", c);
    // The garbage comment alone suppresses the cell, even though it now has a word that would
    // otherwise be sent.
    cell_pset_nocopy(k.comment, kPpxGarbageCat, c);
    send_hlp(h.task(), h.ctx(), c);
    EXPECT_TRUE(h.take().empty());
    cell_clear(c);
    // Text cells gather until a value ends with "}", then go as one text item.
    cell_pset(k.text, "\\pau{", c);
    send_hlp(h.task(), h.ctx(), c);
    cell_pset(k.text, "300}", c);
    send_hlp(h.task(), h.ctx(), c);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_TXT);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "\\pau{300}");
    cell_free(c);
}

TEST(PpxFrame, UnknownKeyIsReportedAndSkipped) {
    ReportCapture r;
    Harness h(kPpxGerman, PpxTestScanA);
    static const char stray[] = "Fra_HLP_word";
    cell* c = cell_new();
    cell_pset(kPpxGerman.keys.word, "w", c);
    cell_pset(stray, "v", c);
    send_hlp(h.task(), h.ctx(), c);
    cell_free(c);
    // The unknown key costs only a report; the word in the same cell is still sent.
    EXPECT_EQ(h.take().size(), 1u);
    EXPECT_NE(r.text().find("send_hlp (359): Fra_HLP_word=v; not in SYC_XXX_HLP item\n"),
              std::string::npos);
}

// "km/h" files three cells: a sentence of n of them needs 4n cells.
struct ComplexCase {
    const PpxBuild* build;
    int words;
    // Whether the cells run out before the flush. Against the German limit of 748, 180 words need
    // 720 cells and fit, while 200 need 800 and are cut; the same 800 fit the Brazilian limit of
    // 1,022.
    bool cut;
};

class PpxComplexity : public ::testing::TestWithParam<ComplexCase> {};

TEST_P(PpxComplexity, SentencePastTheBuildsCellLimitIsCutIntoSentencesThatFit) {
    const ComplexCase& p = GetParam();
    ReportCapture r;
    Harness h(*p.build, PpxTestScanA);
    for (int i = 0; i < p.words; ++i)
        h.feed_word("km/h");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    // Cutting between words must prevent the other report, which stands for a single word that
    // does not fit.
    EXPECT_EQ(r.text().find("input too complex"), std::string::npos);
    EXPECT_EQ(r.text().find("output cells full") != std::string::npos, p.cut);
    ASSERT_GE(out.size(), 2u);
    // The flush is the last item, so the one before it is the last word of the last expansion.
    Hlp last = decode_hlp(out[out.size() - 2]);
    EXPECT_EQ(out.back().kind, SYC_FLUSH);
    int cells = 0, marks = 0; // HLP items: one per output cell
    for (const OutItem& o : out) {
        // Separators have this kind too, but no control item is held here, so the count covers
        // words only.
        cells += o.kind == p.build->hlpKind;
        marks += o.kind == SYC_SGM;
    }
    // Every word's expansion, the parts divided by sentence marks.
    EXPECT_EQ(last.word, "hour");
    // Nothing is lost or repeated at a cut: 200 words must still give 600 items.
    EXPECT_EQ(cells, 3 * p.words);
    EXPECT_EQ(marks > 0, p.cut);
}

// One word whose expansion alone passes the cells keeps the scanner's end.
TEST(PpxFrame, OneWordPastTheCellLimitIsCutAsTooComplex) {
    ReportCapture r;
    PpxBuild small = kPpxGerman;
    // So few cells cannot take the expansion of one "km/h", and there is no earlier word at which
    // the sentence could be divided.
    small.cellCount = 4;
    small.cellLimit = 3;
    Harness h(small, PpxTestScanA);
    h.feed_word("km/h");
    h.feed_inline(SYC_FLUSH, 0);
    h.take();
    EXPECT_NE(r.text().find("input too complex"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, PpxComplexity,
                         ::testing::Values(ComplexCase{&kPpxGerman, 180, false},
                                           ComplexCase{&kPpxGerman, 200, true},
                                           ComplexCase{&kPpxBrazilian, 200, false},
                                           ComplexCase{&kPpxBrazilian, 300, true}),
                         [](const auto& info) {
                             // The word count is part of the name because each build appears twice
                             // and the test names must be unique.
                             return std::string(info.param.build->taskName) + "_" +
                                    std::to_string(info.param.words);
                         });

TEST(PpxFrame, ItemsOfAnotherLanguagesVoicePassUnchanged) {
    Harness h(kPpxGerman, PpxTestScanA, {}, /*ours=*/false);
    h.feed_word("wort");
    h.feed_inline(SYC_PRO, 3);
    // Both items come out without a flush, the word in its raw form and the control item without a
    // separator, so nothing is collected for a voice that is not ours.
    auto out = h.take();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, SYC_PTM_WORD);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "wort");
    EXPECT_EQ(out[1].kind, SYC_PRO);
}

TEST(PpxFrame, VoiceChangeEndsTheSentenceAndSwitchesVoice) {
    Harness h(kPpxGerman, PpxTestScanA);
    // Must be set before the voice item arrives, because the switch takes currentOurs from this
    // table.
    h.ctx()->voiceOurs[1] = 0;
    h.feed_word("a");
    // The pending word goes out first, still under the old voice, and then the voice item itself
    // without a separator.
    h.feed_inline(SYC_VOX, 1);
    EXPECT_EQ(h.summary(h.take()), "a [10]");
    EXPECT_EQ(h.ctx()->currentVoice, 1);
    EXPECT_EQ(h.ctx()->currentOurs, 0);
    h.feed_word("b"); // not ours any more
    EXPECT_EQ(h.take()[0].kind, SYC_PTM_WORD);
}

TEST(PpxFrame, SmallMarksAreHeldAndLargeOnesEndTheSentence) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("a");
    h.feed_inline(SYC_SGM, (20u << 16) | 4);
    EXPECT_TRUE(h.take().empty());
    h.feed_inline(SYC_SGM, (48u << 16) | 9);
    // The level in the high half decides: the mark with 20 waits and comes out with a separator,
    // while the one with 48 ends the sentence and follows directly.
    EXPECT_EQ(h.summary(h.take()), "a [100] | [100]");
}

TEST(PpxFrame, GoLoopRunsToTheEndOfTheText) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("a");
    h.feed_word("b");
    SycItem fin;
    fin.kind = SYC_FIN;
    SykTask* t = h.task();
    t->maxGo = -1;
    t->maxNext = -1;
    t->goCount = 0;
    // The items wait in the ring; the go loop reads them itself.
    SykTask feeder;
    // A second task wired in front of t puts the end item into the ring that ppx_exec reads. The
    // end item then closes the sentence and is passed on behind the last word.
    SykWireRing(&feeder, t);
    SycPut(&feeder, &fin);
    EXPECT_EQ(ppx_exec(t), 0);
    EXPECT_EQ(h.summary(h.take()), "a b [127]");
}

TEST(PpxFrame, GoLoopEndsTheTaskOnAnUnknownSchedulingAnswer) {
    ReportCapture r;
    Harness h(kPpxGerman, PpxTestScanA);
    SykTask* t = h.task();
    t->maxGo = -1;
    t->maxNext = -1;
    t->goCount = 0;
    t->mode = SYK_MODE_REPETITION; // a reading mode this task does not handle
    EXPECT_EQ(ppx_exec(t), SYK_EXIT_BAD_GO);
    EXPECT_NE(r.text().find("<GLOBAL/LIB_UCS/SYC_PPX/ppx_exec, line 132>"), std::string::npos);
    EXPECT_NE(r.text().find("Unknown SykGo return value \n"), std::string::npos);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_FIN);
    // The end item carries the exit code, so the tasks behind this one still receive an end of
    // text when the loop fails.
    EXPECT_EQ(out[0].value, static_cast<uint32_t>(SYK_EXIT_BAD_GO));
}

TEST(PpxFrame, OptionsSetTheInputCodePage) {
    {
        Harness h(kPpxRussian, PpxTestScanA, {"/a", "dos", "/d"});
        ASSERT_EQ(h.opened(), 1);
        EXPECT_EQ(h.ctx()->inputCodePage, 12);
        EXPECT_EQ(h.ctx()->optionD, 1);
    }
    {
        // The choice is accepted with a capital letter, and without "/d" the other option stays 0.
        Harness h(kPpxRussian, PpxTestScanA, {"/a", "Iso"});
        EXPECT_EQ(h.ctx()->inputCodePage, 13);
        EXPECT_EQ(h.ctx()->optionD, 0);
    }
    // An unknown value and a missing one are refused alike. Each pass captures its own reports, so
    // the second cannot match the message of the first.
    for (auto args : {std::vector<std::string>{"/a", "x"}, std::vector<std::string>{"/a"}}) {
        ReportCapture r;
        Harness h(kPpxGerman, PpxTestScanA, args);
        EXPECT_EQ(h.opened(), 0);
        EXPECT_NE(r.text().find("Parameter error for gppg: -a { d[os] | i[so] }\n"),
                  std::string::npos);
    }
}

TEST(PpxFrame, ClearInterruptDropsTheSentenceAndItsHeldItems) {
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("a");
    h.feed(ExceptMake(h.task(), "", "p", "", "o", "")); // an owned payload held
    h.feed_inline(SYC_PRO, 1);
    // Drops the word, the exception and the control item together, so the later flush comes out
    // alone, without a leftover separator.
    EXPECT_EQ(ppx_intr(h.task(), SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(h.ctx()->cellCount, 0);
    EXPECT_EQ(h.ctx()->heldCount, 0);
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "[125]");
    int voice = 3;
    // The reset reads the new voice through the pointer, whereas the clear above needs no
    // argument.
    EXPECT_EQ(ppx_intr(h.task(), SYC_INT_RESET, &voice), 1);
    EXPECT_EQ(h.ctx()->currentVoice, 3);
    // 0 tells the caller that this interrupt was not handled here; the two above answered 1.
    EXPECT_EQ(ppx_intr(h.task(), SYC_INT_PAUSE, nullptr), 0);
}

} // namespace

namespace {

TEST(PpxFrame, FatalScannerErrorIsReportedAndTheSentenceAbandoned) {
    ReportCapture r;
    Harness h(kPpxGerman, PpxTestScanA);
    h.feed_word("a");
    h.feed_word("FATAL");
    h.feed_word("b");
    // "b" stood behind the error in the same sentence and is lost with it. The flush still passes,
    // and the next sentence with "c" shows that the scanner works again.
    h.feed_inline(SYC_FLUSH, 0);
    // The cells filed before the error still go; nothing after it.
    EXPECT_EQ(h.summary(h.take()), "a [125]");
    EXPECT_NE(r.text().find("input in flex scanner failed\n"), std::string::npos);
    h.feed_word("c");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "c [125]");
}

TEST(PpxFrameDeathTest, ArgumentlessScanIsRefused) {
    // The call ends the process with code 2, so it has to run as a death test, in a child process
    // whose exit code and error text are checked.
    EXPECT_EXIT(PpxTestScanAPlain(), ::testing::ExitedWithCode(2),
                "yyFlexLexer invoked but SubClass used...");
}

} // namespace

// The MorphData block: its layout, the symbol and string tables, the
// character tree, the lexicon and grammar readers (fields, defaults,
// malformed lines, accepting states), the pair table and rule automata,
// the phonetic set order, the empty transitions and the final table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dmor/MorphData.h"
#include "morph_fixture.h"
#include "sonaro_test/ReportCapture.h"

using dmor::MorphBlock;
using sonaro_test::ReportCapture;

namespace {

// Entries of a key found by walking the tree from the root.
std::vector<int> EntriesOf(const MorphBlock& m, const std::string& key) {
    // treeStep moves the position by one character and sets `match` to the first entry of a key
    // that ends exactly there, or to a negative value. Just the value after the last character
    // counts. The empty key takes no step, so its entries are read from node 0.
    dmor::TreePos pos{0, 0};
    int match = -1;
    for (char c : key)
        pos = m.treeStep(pos, static_cast<uint8_t>(c), &match);
    if (key.empty()) match = m.node(0).entry;
    std::vector<int> out;
    // Entries with the same key are chained through `next`, and a negative index ends the chain.
    for (int e = match; e >= 0; e = m.entry(e).next)
        out.push_back(e);
    return out;
}

TEST(MorphLayout, BlockIsTheFixedSize) {
    // Both numbers are pinned because the block is used as raw bytes at fixed offsets and is saved
    // whole as an image. From kOffPtwol to the end there are 1074124 - 1043924 = 30200 bytes.
    EXPECT_EQ(dmor::kMorphDataSize, 1074124u);
    EXPECT_EQ(dmor::kOffPtwol, 1043924u);
}

// A fresh block is not empty: symbol 0 is "*", and entry 0 is filed under the empty key. The first
// real symbol and the first loaded entry therefore both get index 1, which the later tests count
// on.
TEST(MorphSymbols, ResetHoldsStarAndEntryZero) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    EXPECT_EQ(m.symbolCount(), 1);
    EXPECT_STREQ(m.symbolName(0), "*");
    ASSERT_EQ(m.entryCount(), 1);
    const dmor::LexEntry e = m.entry(0);
    EXPECT_EQ(e.lexClass, 0);
    EXPECT_EQ(e.value, 0);
    EXPECT_STREQ(m.string(e.lexical), "");
    EXPECT_STREQ(m.string(e.output), "");
    EXPECT_EQ(EntriesOf(m, ""), std::vector<int>{0});
    EXPECT_STREQ(m.string(m.i32(dmor::kOffPlaceholder)), "???");
    EXPECT_EQ(m.nodeCount(), 256);
    // First-level nodes exist from the start and run backwards by character code: 'a' is 97, so
    // its node is 256 - 97 = 159.
    EXPECT_EQ(m.firstLevel('a'), 256 - 'a');
}

// Names are folded to capitals both on storing and on lookup, so "%k" and "%K" share index 1. The
// byte 0x84 stays as it is, while the "x" after it becomes "X".
TEST(MorphSymbols, NamesAreUpperCasedAndFoundAgain) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    const int k = m.symbolIndex("%k");
    EXPECT_EQ(k, 1);
    EXPECT_STREQ(m.symbolName(k), "%K");
    EXPECT_EQ(m.symbolIndex("%K"), k);
    EXPECT_EQ(m.symbolIndex("\x84"
                            "x"),
              2); // only ASCII letters change
    EXPECT_STREQ(m.symbolName(2), "\x84X");
}

// Leaves a pattern on the stack below the caller, where the next call's
// locals will lie.
[[gnu::noinline]] void DirtyStack() {
    // volatile keeps the compiler from dropping writes that nobody reads, and noinline gives the
    // bytes a frame of their own that is free again when the next call needs it.
    volatile unsigned char bytes[4096];
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = 0xA5;
}

// A name's whole slot goes into the block: the bytes after its NUL are
// zero, not what was on the stack (the saved image must be the same on
// every run).
TEST(MorphSymbols, SlotBytesPastTheNameAreZero) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    // Must stand directly before symbolIndex; a call in between could overwrite the pattern and
    // the test would prove nothing.
    DirtyStack();
    const int k = m.symbolIndex("%k");
    ASSERT_EQ(k, 1);
    const uint8_t* slot = m.base() + dmor::kOffSymbols + static_cast<size_t>(k) * dmor::kSymbolSize;
    // "%K" fills bytes 0 and 1, so its NUL and the rest of the slot start at byte 2.
    for (int i = 2; i < dmor::kSymbolSize; ++i)
        EXPECT_EQ(slot[i], 0) << "byte " << i;
}

TEST(MorphSymbols, TableStopsAtFiveHundred) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReportCapture cap;
    // "*" already holds index 0, so kSymbolMax - 1 new names fit. The report is expected before
    // ONE_MORE is tried: it comes when the table fills up, not at the first refused name.
    for (int i = 1; i < dmor::kSymbolMax; ++i)
        ASSERT_EQ(m.symbolIndex("S" + std::to_string(i)), i);
    EXPECT_NE(cap.text().find("*** too many terminal symbols"), std::string::npos);
    EXPECT_EQ(m.symbolIndex("ONE_MORE"), -1);
    EXPECT_EQ(m.symbolCount(), dmor::kSymbolMax);
}

TEST(MorphSymbols, ReadOnlyBlockOnlyFinds) {
    FreshBlock f;
    // A second view of the same memory, marked as not writable. An unknown name then gives -1 and
    // the count stays at 1, where a writable block would add it.
    const MorphBlock ro(f.block().base(), false);
    EXPECT_EQ(ro.symbolIndex("*"), 0);
    EXPECT_EQ(ro.symbolIndex("NEW"), -1);
    EXPECT_EQ(ro.symbolCount(), 1);
}

TEST(MorphStrings, OverflowIsReportedAndNothingStored) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    // As long as the whole table, so it could not fit even without its NUL or the strings the
    // reset has stored.
    const std::string big(dmor::kStringTableSize, 'x');
    ReportCapture cap;
    const int32_t used = m.i32(dmor::kOffStringUse);
    EXPECT_EQ(m.storeString(big), -1);
    EXPECT_NE(cap.text().find("*** string table overflow upon storing string"), std::string::npos);
    EXPECT_EQ(m.i32(dmor::kOffStringUse), used);
}

TEST(MorphTree, SharedPrefixesSplitRunsAndSevenCharacterRuns) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    // "ha" arrives after "haus" and cuts its run in two, "ha" with the child "us", while the keys
    // loaded before must still be found. The ten letters of "abcdefghij" need a second node after
    // "abcdefg".
    ReadLexicon(m, "N haus h\nN hausen hn\nN ha x\nN abcdefghij y\n", 2);
    EXPECT_EQ(EntriesOf(m, "haus"), std::vector<int>{1});
    EXPECT_EQ(EntriesOf(m, "hausen"), std::vector<int>{2});
    EXPECT_EQ(EntriesOf(m, "ha"), std::vector<int>{3});
    EXPECT_EQ(EntriesOf(m, "abcdefghij"), std::vector<int>{4});
    // "hau" stops in the middle of the run "us" and "hausx" leaves the tree, so neither gives an
    // entry.
    EXPECT_TRUE(EntriesOf(m, "hau").empty());
    EXPECT_TRUE(EntriesOf(m, "hausx").empty());
    // "h" then "a" split off "aus"; no run is longer than 7.
    for (int i = 0; i < m.nodeCount(); ++i)
        EXPECT_LE(std::strlen(m.node(i).run), 7u);
    const dmor::CharTreeNode h = m.node(m.firstLevel('h'));
    EXPECT_STREQ(h.run, "ha");
    EXPECT_STREQ(m.node(h.child).run, "us");
    const dmor::CharTreeNode a = m.node(m.firstLevel('a'));
    EXPECT_STREQ(a.run, "abcdefg");
}

// A new entry goes to the head of its key's chain, whatever its class: 2 first, then 1.
TEST(MorphTree, EntriesOfOneKeyListTheLastLoadedFirst) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReadLexicon(m, "N haus a\nV haus b\n", 2);
    EXPECT_EQ(EntriesOf(m, "haus"), (std::vector<int>{2, 1}));
}

// The keys are loaded in the order z, a, m, so ascending siblings come from the insertion itself.
// "x" comes last and just gives an entry to the node the others already share.
TEST(MorphTree, ChildrenStandInAscendingOrder) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReadLexicon(m, "N xz a\nN xa b\nN xm c\nN x d\n", 2);
    std::string firsts;
    for (int c = m.node(m.firstLevel('x')).child; c >= 0; c = m.node(c).sibling)
        firsts += m.node(c).run[0];
    EXPECT_EQ(firsts, "amz");
    EXPECT_EQ(EntriesOf(m, "xm"), std::vector<int>{3});
    EXPECT_EQ(EntriesOf(m, "x"), std::vector<int>{4});
}

// One lexicon text and what the reader makes of it. `value` is compared when an entry was added,
// and an empty `report` means that no "***" line may appear at all.
struct LexLine {
    const char* line;
    int entries; // added
    int32_t value;
    const char* report;
};

class LexiconLines : public ::testing::TestWithParam<LexLine> {};

TEST_P(LexiconLines, ParseAsTheFormatSays) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReportCapture cap;
    ReadLexicon(m, GetParam().line, 2);
    // The 1 is entry 0, which the reset has put there.
    ASSERT_EQ(m.entryCount(), 1 + GetParam().entries);
    if (GetParam().entries > 0) {
        EXPECT_EQ(m.entry(1).value, GetParam().value);
    }
    const std::string r = cap.text();
    if (GetParam().report[0] == 0) {
        EXPECT_EQ(r.find("***"), std::string::npos) << r;
    } else {
        EXPECT_NE(r.find(GetParam().report), std::string::npos) << r;
    }
}

// The fourth field is the value: 7 and -3 are taken as written, while a missing one or "x1" gives
// 1 without a report. Text after "#" and blank lines are skipped quietly. A line with fewer than
// three fields is reported and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, LexiconLines,
    ::testing::Values(LexLine{"%N haus ha\"U\"s\"\n", 1, 1, ""},
                      LexLine{"%N haus haUs 7\n", 1, 7, ""},
                      LexLine{"%N haus haUs -3 # comment\n", 1, -3, ""},
                      LexLine{"%N haus\n", 0, 0, "*** error in lexicon entry: '%N haus'"},
                      LexLine{"%N\n", 0, 0, "*** error in lexicon entry: '%N'"},
                      LexLine{"   # only a comment\n\n", 0, 0, ""},
                      LexLine{"%N haus haUs x1 y\n", 1, 1, ""}));

TEST(MorphLexicon, PercentIsTheEmptyStringAndOnlyGraphemicKeysAreStored) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReadLexicon(m, "FUGE % s\n", 2);
    // The new entry joins entry 0 under the empty key, and being newer it comes first.
    EXPECT_EQ(EntriesOf(m, ""), (std::vector<int>{1, 0}));
    EXPECT_STREQ(m.string(m.entry(1).lexical), "???");
    EXPECT_STREQ(m.string(m.entry(1).output), "s");
    ReadLexicon(m, "P a b\n", dmor::kClassGraphemic);
    EXPECT_STREQ(m.string(m.entry(2).lexical), "a");
}

TEST(MorphLexicon, MissingFileFailsTheReader) {
    FreshBlock f;
    ReportCapture cap;
    EXPECT_FALSE(dmor::LoadLexiconFile(f.block(), "/nonexistent/lex", 2));
    EXPECT_NE(cap.text().find("*** lexicon file '/nonexistent/lex' not opened"),
              std::string::npos);
    EXPECT_FALSE(dmor::LoadNfaFile(f.block(), "/nonexistent/gram"));
    EXPECT_NE(cap.text().find("*** grammar file '/nonexistent/gram' not opened"),
              std::string::npos);
}

TEST(MorphGrammar, TransitionsAndTheirDefaults) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    // A missing fourth field gives the value 1. The state count is the highest state named plus
    // one, here 3 + 1 = 4.
    ReadGrammar(m, "0 N 1\n1 S 2 4\n0 N 3 -2\n");
    ASSERT_EQ(m.transitionCount(), 3);
    EXPECT_EQ(m.stateCount(), 4);
    EXPECT_EQ(m.transition(0).value, 1);
    EXPECT_EQ(m.transition(1).value, 4);
    const int n = m.findSymbol("N");
    // The by-symbol list holds the last line first.
    EXPECT_EQ(m.bySymbol(n), 2);
    // The list for N runs from transition 2 to 0 and ends with -1; transition 1 belongs to S and
    // is not on it.
    EXPECT_EQ(m.transition(2).next, 0);
    EXPECT_EQ(m.transition(0).next, -1);
}

TEST(MorphGrammar, AcceptingStatesOnlyAfterATransitionMentionsThem) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReportCapture cap;
    // The order of lines matters. State 7 is refused on the first line, becomes known through "0 N
    // 7", and is then accepted on the third. State 9 is never named by a transition, so it stays
    // at -1.
    ReadGrammar(m, "7 %k -1\n0 N 7\n7 %k -1\n9 %% -1\n0 %% -1\n0 %v -1\n");
    const std::string r = cap.text();
    EXPECT_NE(r.find("*** illegal NFA accepting state 7 specified"), std::string::npos);
    EXPECT_NE(r.find("*** illegal NFA accepting state 9 specified"), std::string::npos);
    EXPECT_NE(r.find("*** accepting state 0 multiply defined"), std::string::npos);
    EXPECT_STREQ(m.symbolName(m.accepting(7)), "%K");
    EXPECT_STREQ(m.symbolName(m.accepting(0)), "%V"); // the later line replaces
    EXPECT_EQ(m.accepting(9), -1);
}

TEST(MorphGrammar, MalformedLinesAndLimits) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    ReportCapture cap;
    // Four bad lines come first, then exactly kTransitionMax good ones. The bad lines take no room
    // in the table; state 1000 is refused for being past the state limit.
    std::string text = "x N 1\n0 N\n0 N x\n0 N 1000\n";
    for (int i = 0; i < dmor::kTransitionMax; ++i)
        text += "0 N 1\n";
    ReadGrammar(m, text);
    const std::string r = cap.text();
    EXPECT_NE(r.find("*** error in NFA transition: '0 N'"), std::string::npos);
    EXPECT_NE(r.find("*** error in NFA transition: '0 N x'"), std::string::npos);
    EXPECT_NE(r.find("*** too many states in NFA"), std::string::npos);
    EXPECT_EQ(r.find("'x N 1'"), std::string::npos); // no first field: skipped quietly
    // Goes past the limit: the surplus is reported and the count stays at kTransitionMax.
    ReadGrammar(m, text + "0 N 1\n");
    EXPECT_NE(cap.text().find("*** too many transitions in NFA"), std::string::npos);
    EXPECT_EQ(m.transitionCount(), dmor::kTransitionMax);
}

TEST(MorphGtwol, PairsFromTheGraphemicLexicon) {
    // Pairs are filed under their surface character, and "%" as the surface side files them under
    // 0. The ". ." pair serves the characters without a pair of their own, so 'q' maps to itself.
    // The cost of 1 is the default value, as no line gives a fourth field.
    MorphFixture fx("[GTwolLex]\nID . .\nSZ s \xE1\nDEL e %\n[GTwolGram]\n0 ID 0\n0 SZ 0\n0 DEL 0\n"
                    "0 %% -1\n[WordGram]\n0 N 1\n1 %% -1\n");
    const MorphBlock& m = fx.block();
    ASSERT_EQ(m.pairCount(0xE1), 1);
    EXPECT_EQ(m.pair(0xE1, 0).lexical, 's');
    EXPECT_EQ(m.pair(0xE1, 0).cost, 1);
    ASSERT_EQ(m.pairCount(0), 1); // "e" with no surface character
    EXPECT_EQ(m.pair(0, 0).lexical, 'e');
    ASSERT_EQ(m.pairCount('q'), 1); // the default pair maps to itself
    EXPECT_EQ(m.pair('q', 0).lexical, 'q');
    // Set -1 selects the [GTwolGram] automaton here, whose state 0 loops on the pair's category
    // and accepts.
    EXPECT_EQ(m.dfaNext(-1, 0, m.pair('q', 0).category), 0);
    EXPECT_TRUE(m.dfaAccepting(-1, 0));
}

// 'a' has its own pair, but without ". ." nothing fills in for 'b', so its count is 0.
TEST(MorphGtwol, WithoutTheDotPairOtherCharactersHaveNone) {
    MorphFixture fx("[GTwolLex]\nA a a\n[GTwolGram]\n0 A 0\n0 %% -1\n[WordGram]\n0 N 1\n1 %% -1\n");
    EXPECT_EQ(fx.block().pairCount('a'), 1);
    EXPECT_EQ(fx.block().pairCount('b'), 0);
}

TEST(MorphGtwol, FaultyPairsAreReported) {
    // Must be created before the fixture, because the reports come while the fixture's constructor
    // loads the data.
    ReportCapture cap;
    MorphFixture fx("[GTwolLex]\nID . .\nLONG ab a\n[GTwolGram]\n0 ID 0\n0 ID 1\n0 %% -1\n"
                    "60 ID 0\n[WordGram]\n0 N 1\n1 %% -1\n");
    const std::string r = cap.text();
    EXPECT_NE(r.find("*** lex or surf symbol too long in gtwol pair 'ab'/'a', category 2"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("*** two-level dfa transition 0/1 redefined"), std::string::npos);
    EXPECT_NE(r.find("*** too many states in two-level rules"), std::string::npos);
    // Category 1 is ID, the first symbol after "*". "0 ID 0" is followed by "0 ID 1", so state 0
    // now leads to 1.
    EXPECT_EQ(fx.block().dfaNext(-1, 0, 1), 1); // the later transition wins
}

TEST(MorphPtwol, SetOneBeforeSetZeroIsRefused) {
    FreshBlock f;
    const MorphBlock& m = f.block();
    // The rule sets have to be added in the order 0, 1. A set out of turn or a third one is
    // reported and leaves the count as it was.
    dmor::InitPtwol(m);
    ReportCapture cap;
    dmor::AddPtwol(m, 1);
    EXPECT_NE(cap.text().find("*** wrong number of ptwol rule set: 1 instead of 0"),
              std::string::npos);
    EXPECT_EQ(m.ptwolCount(), 0);
    dmor::AddPtwol(m, 0);
    dmor::AddPtwol(m, 1);
    dmor::AddPtwol(m, 2);
    EXPECT_NE(cap.text().find("*** too many ptwol rule sets: 2"), std::string::npos);
    EXPECT_EQ(m.ptwolCount(), 2);
}

// FUGE has an empty key, so taking it consumes no letters, and its grammar line turns into a step
// from state 1 to 2. The quality is the sum of both values: 2 from the lexicon and 3 from the
// grammar make 5.
TEST(MorphFinal, EmptyKeyEntriesBecomeEmptyTransitions) {
    MorphFixture fx("[MorphLex]\nN haus haUs\nFUGE % s 2\n[WordGram]\n0 N 1\n1 FUGE 2 3\n"
                    "2 N 1\n1 %k -1\n");
    const MorphBlock& m = fx.block();
    ASSERT_EQ(m.emptyCount(), 1);
    const dmor::EmptyTransition e = m.empty(0);
    EXPECT_EQ(e.from, 1);
    EXPECT_EQ(e.to, 2);
    EXPECT_EQ(e.quality, 5);
    EXPECT_EQ(e.lexClass, 2);
    EXPECT_EQ(m.emptyByState(1), 0);
    // State 1 has an accepting line and its cell 50 is set; state 2 has none and its cell 100 is
    // clear.
    EXPECT_TRUE(m.finalCell(0 + 50 * 1));
    EXPECT_FALSE(m.finalCell(0 + 50 * 2));
}

// Here the sum is -4 + 1 = -3, which is reported and raised to 1, so no empty transition is stored
// with a negative quality.
TEST(MorphFinal, NegativeQualityIsReportedAndBecomesOne) {
    ReportCapture cap;
    MorphFixture fx("[MorphLex]\nN haus haUs\nFUGE % s -4\n[WordGram]\n0 N 1\n1 FUGE 2 1\n"
                    "1 %k -1\n");
    EXPECT_NE(cap.text().find("*** empty transition 1  FUGE  2 has quality < 0"),
              std::string::npos);
    EXPECT_EQ(fx.block().empty(0).quality, 1);
}

// The writer stops at a short lexicon line that the reader would report and skip, so the tests for
// malformed lines hand their text to the readers directly. It also refuses an unknown section and
// a description without [WordGram].
TEST(MorphWriter, RefusesMalformedDescriptions) {
    std::string res, error;
    EXPECT_FALSE(germandata::WriteMorphFiles("[MorphLex]\nN haus\n[WordGram]\n0 N 1\n", "/tmp",
                                             res, error));
    EXPECT_NE(error.find("MorphLex: malformed line 'N haus'"), std::string::npos);
    EXPECT_FALSE(germandata::WriteMorphFiles("[Nonsense]\n", "/tmp", res, error));
    EXPECT_FALSE(germandata::WriteMorphFiles("[MorphLex]\nN a b\n", "/tmp", res, error));
    EXPECT_NE(error.find("no [WordGram]"), std::string::npos);
}

} // namespace

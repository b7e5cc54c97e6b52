// The reader of SYC_PRO items: phone codes with their second letter and
// long mark, the [W][A] and reduction options, boundaries and pauses, the
// marker 80, repairs of unknown phones and of words without a vowel, the
// three refusals, and the canvas kept inside its 300 entries.
#include "prs_fixture.h"

namespace {

using namespace prs_test;

// One canvas reads all the words of a case in order, so a case can show how a word opens after the
// one before it. The expected text starts with the boundary "|" that the canvas holds at entry 0
// before any word is read.
struct ReadCase {
    const char* name;
    PrsVoiceOptions voice;
    std::vector<Word> words;
    std::string codes; // the whole canvas after the words
    // Looked up as a part of the whole report. Left empty, the report is not checked at all, which
    // does not mean that it has to be empty.
    std::string report = "";
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

} // namespace

TEST_P(Reading, CanvasHoldsTheWordsPhones) {
    Canvas c(GetParam().voice);
    // A repaired word still counts as read: XA and PS return 1 like the others, and only the
    // report tells that something was replaced or added.
    for (const Word& w : GetParam().words)
        EXPECT_EQ(c.read(w), 1);
    EXPECT_EQ(c.codes(), GetParam().codes);
    if (!GetParam().report.empty()) {
        EXPECT_NE(c.report().find(GetParam().report), std::string::npos) << c.report();
    }
}

// How a word closes depends on its pause. With 0 nothing is added; with 2 a "|" is added, which
// also opens the next word; with 500 come "|" and the pause code PA, and the next word then brings
// its own "|". The code PA in that list is one entry, unlike the phones P and A.
INSTANTIATE_TEST_SUITE_P(
    Items, Reading,
    ::testing::Values(
        ReadCase{"SecondLetterAndLongMark", Voice(1), {{5, 0, "CH\"AL\"ON\""}}, "|,CH,A,ON"},
        ReadCase{"WaReadsAsOi", Voice(1, 0, 1), {{5, 0, "WAT"}}, "|,OI,T"},
        ReadCase{"WaBeforeAnStaysTwoPhones", Voice(1, 0, 1), {{5, 0, "WAN\""}}, "|,W,AN"},
        ReadCase{"WaAtTheEndReadsAsOi", Voice(1, 0, 1), {{5, 0, "PWA"}}, "|,P,OI"},
        ReadCase{"WaWithoutTheOption", Voice(1), {{5, 0, "WA"}}, "|,W,A"},
        ReadCase{
            "PauseTwoClosesWithoutPause", Voice(1), {{5, 2, "PA"}, {5, 0, "LA"}}, "|,P,A,|,L,A"},
        ReadCase{"PauseClosesWithPauseAndOpensTheNext",
                 Voice(1),
                 {{5, 500, "PA"}, {5, 0, "LA"}},
                 "|,P,A,|,PA,|,L,A"},
        ReadCase{"SchwaAloneBecomesEu",
                 Voice(1),
                 {{5, 0, "E"}},
                 "|,EU",
                 "[X4]Mot sans voyelle detecte dans prosodeur: EU\n"},
        ReadCase{"ConsonantsAloneGetEu",
                 Voice(1),
                 {{5, 0, "PS"}},
                 "|,P,S,EU",
                 "[X4]Mot sans voyelle detecte dans prosodeur: P S EU\n"},
        ReadCase{"MarkerEightyOpensWithABoundary", Voice(1), {{80, 0, "LA"}}, "|,|,L,A"},
        ReadCase{"AfterMarker45ABoundary", Voice(1), {{45, 0, "LA"}, {5, 0, "PA"}}, "|,L,A,|,P,A"},
        ReadCase{
            "VowelAfterSchwaABoundary", Voice(1), {{5, 0, "LAPE"}, {5, 0, "A"}}, "|,L,A,P,E,|,A"},
        ReadCase{
            "ReductionMergesARepeatedConsonant", Voice(0, 0, 0, 1, 1), {{5, 0, "SSA"}}, "|,S,A"},
        ReadCase{"ReductionKeepsTheFirstSingleLetter",
                 Voice(0, 0, 0, 1, 1),
                 {{5, 0, "AS"}, {5, 0, "SA"}},
                 "|,A,S,S,A"},
        ReadCase{"ReductionLeavesVowels", Voice(0, 0, 0, 1, 1), {{5, 0, "PAAL"}}, "|,P,A,A,L"},
        ReadCase{"SlashIsSkipped", Voice(1), {{5, 0, "LA/PA"}}, "|,L,A,P,A"},
        ReadCase{"UnknownPhoneIsABoundaryReadAsConsonant",
                 Voice(1),
                 {{5, 0, "XA"}},
                 "|,|,A",
                 "[X3] ERREUR, phoneme INCONNU 'X '\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingMarks, LongMarkAndSlashAndMarkerAreStored) {
    Canvas c;
    // The quotation mark belongs to the two letters before it: AL" is one phone, A with its long
    // mark, not A followed by L.
    ASSERT_EQ(c.read({80, 0, "AL\"/"}), 1);
    // Entry 2 holds the A because marker 80 adds a second boundary at entry 1.
    EXPECT_EQ(c->phoneme[2].cls, 0x4412);
    // Marker 80 is accepted although 78 is refused as too high; the record keeps 39 in its place.
    EXPECT_EQ(c->words[0].marker, 39);
    EXPECT_EQ(c->words[0].slash, 1);
}

TEST(ReadingMarks, UnknownPhoneHasConsonantClass) {
    Canvas c;
    ASSERT_EQ(c.read({5, 0, "XA"}), 1);
    // The entry prints as "|" but is not classed as a boundary, so code and class have to be
    // looked at separately.
    EXPECT_EQ(c->phoneme[1].cls, PRS_CONSONANT);
}

TEST(ReadingMarks, WordBoundsAndPauseCodes) {
    Canvas c;
    // The three words fill entries 0 to 10: | P A | PA | L A | M A.
    ASSERT_EQ(c.read({5, 500, "PA"}), 1);
    ASSERT_EQ(c.read({5, 2, "LA"}), 1);
    ASSERT_EQ(c.read({5, 0, "MA"}), 1);
    EXPECT_EQ(c->words[0].start, 1);
    EXPECT_EQ(c->words[0].end, 3); // the closing "|", before its "PA"
    EXPECT_EQ(c->words[0].pause, 500);
    EXPECT_EQ(c->words[1].start, 5); // its leading "|"
    EXPECT_EQ(c->words[1].end, 8);
    EXPECT_EQ(c->words[1].pause, 0); // 2 is stored as no pause
    // The boundary at entry 8 already belongs to LA as its end, so MA starts directly on its M.
    EXPECT_EQ(c->words[2].start, 9);
    EXPECT_EQ(c->words[2].end, 10);
}

namespace {

struct RefusalCase {
    const char* name;
    // Raw bytes instead of a Word, since one case is shorter than the four bytes of marker and
    // pause that Payload always writes.
    std::vector<uint8_t> payload;
    std::string report;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

} // namespace

TEST_P(Refusal, LeavesCanvasAndRecordsAsTheyWere) {
    Canvas c;
    ASSERT_EQ(c.read({5, 0, "LA"}), 1);
    const std::string before = c.codes();
    // The caller moves lastWord, as Canvas::read does: up before the call, and down again when the
    // reader returns 0.
    ++c->lastWord;
    EXPECT_EQ(ReadProsodicWord(*c, GetParam().payload), 0);
    --c->lastWord;
    EXPECT_EQ(c.codes(), before);
    // A refused pause such as 1001 must not stay behind here; the 0 of the accepted LA is kept.
    EXPECT_EQ(c->prevPause, 0);
    if (!GetParam().report.empty()) {
        EXPECT_NE(c.report().find(GetParam().report), std::string::npos) << c.report();
    }
}

// Payload writes -1 as the bytes FF FF. The reports print -1 again, so marker and pause are both
// read as signed 16-bit numbers.
INSTANTIATE_TEST_SUITE_P(
    Items, Refusal,
    ::testing::Values(RefusalCase{"NoPhonemes", Payload({5, 0, ""}), ""},
                      RefusalCase{"ShorterThanItsHeader", {5, 0, 0}, ""},
                      RefusalCase{"NegativePause", Payload({5, -1, "PA"}),
                                  "[X1]item SYC_PRO incorrect (longueur de pause) : PA,5,-1\n"},
                      RefusalCase{"PauseAboveOneSecond", Payload({5, 1001, "PA"}),
                                  "[X1]item SYC_PRO incorrect (longueur de pause) : PA,5,1001\n"},
                      RefusalCase{"MarkerPastTheTable", Payload({78, 0, "PA"}),
                                  "[X2]item SYC_PRO incorrect (marqueur prosodique) : PA,78,0\n"},
                      RefusalCase{"NegativeMarker", Payload({-1, 0, "PA"}),
                                  "[X2]item SYC_PRO incorrect (marqueur prosodique) : PA,-1,0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The phonemes have no terminator: the report prints exactly the item's bytes.
TEST(ReadingReports, PhonemeTextIsBoundedByTheItem) {
    Canvas c;
    std::vector<uint8_t> b = Payload({5, -1, "PA"});
    b.push_back('Z');
    ++c->lastWord;
    // The span ends before the Z, so a reader running past it would print PAZ.
    EXPECT_EQ(ReadProsodicWord(*c, std::span(b.data(), b.size() - 1)), 0);
    EXPECT_NE(c.report().find(": PA,5,-1\n"), std::string::npos) << c.report();
}

TEST(ReadingOverflow, CanvasKeepsItsThreeHundredEntries) {
    Canvas c;
    // 1 leading boundary + 49 words of 6 phones = 295 entries; the next word overflows.
    for (int w = 0; w < 49; ++w)
        ASSERT_EQ(c.read({5, 0, "PAPAPA"}), 1);
    EXPECT_EQ(c->lastPhone, 294);
    c->lastWord = 0; // reuse a record: the canvas is what is tested
    EXPECT_EQ(c.read({5, 0, "LALALA"}), 1);
    // Six more phones would need entry 300, one past the last. The word is cut at 297 and ends
    // with EU, yet the read still returns 1.
    EXPECT_EQ(c->lastPhone, 297);
    EXPECT_EQ(c->phoneme[297].code, PRS_ROW_EU);
    EXPECT_NE(c.report().find("[X8]Prosodeur : debordement du tableau PrsCan->phoneme."),
              std::string::npos);
    // Entries 298 and 299 are still free, so the first two marks fit and the third has to be
    // ignored.
    PrsPushMark(*c, PRS_ROW_BOUNDARY);
    PrsPushMark(*c, PRS_ROW_BOUNDARY);
    PrsPushMark(*c, PRS_ROW_BOUNDARY);
    EXPECT_EQ(c->lastPhone, PRS_CANVAS - 1);
}

// The sentence analysis driver: words and their punctuation, held-item
// marks, hyphens and dashes, user stress marks, default stress, spelled
// capitals, normalised readings and phrase accents, with a dictionary
// stage installed where a case needs one.
#include <cstring>
#include <set>

#include "rus_can_fixture.h"
#include "russian/RusSentence.h"
#include "russian/RusText.h"
#include "sonaro_test/ReportCapture.h"

namespace {

using rus_test::Dos;

// A dictionary of a few words: found words get one reading.
std::set<std::string>& Known() {
    static std::set<std::string> words;
    return words;
}
// Matching is on CP866 text, so tests fill Known() through Dos(). A miss returns 0 and leaves the
// word's analysis untouched.
int LookUp(rus::RusCan* can, const char* text) {
    if (!Known().count(text)) return 0;
    rus::WordAnalysis& a = can->analyses[can->current];
    a.count = 1;
    // Readings count from 1. This one carries no stress, so a found word gets no '<' and its marks
    // tell it from an unknown word.
    a.entries[1] = rus::Analysis{};
    a.entries[1].cls = 1;
    a.entries[1].code = 3;
    return 1;
}

class RusSentence : public RusCanFixture {
  protected:
    // The base SetUp resets the stage table, so the hook has to be installed after it.
    void SetUp() override {
        RusCanFixture::SetUp();
        rus::Stages().lookUpWord = LookUp;
    }
    // Known() outlives a test; words left in it would be found by the next one.
    void TearDown() override {
        Known().clear();
        RusCanFixture::TearDown();
    }
};

struct DriverCase {
    const char* name;
    const char* sentence;
    std::vector<std::string> words;
};

// No case here fills Known(), so LookUp finds nothing and the marks come from the driver itself.
class RusDriver : public RusSentence, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(RusDriver, Words) {
    Sentence(GetParam().sentence);
    rus::AnalyseSentence(&can_);
    EXPECT_EQ(Words(), GetParam().words);
    // Sentence() set length to the byte count, so zero shows that the driver reset it.
    EXPECT_EQ(can_.length, 0);
}

// Default stress takes the middle vowel, the earlier of the two when their number is even: молоко
// has three, so the second gives моло<ко; пИцца has two, so the first gives пИ<цца. In spelled
// capitals the last letter name takes '<' and the earlier ones '>'. A word without vowels gets '>'
// at its end.
INSTANTIATE_TEST_SUITE_P(
    Table, RusDriver,
    ::testing::Values(
        DriverCase{"DefaultStress", "молоко дом", {"моло<ко", "до<м"}},
        // A sentence's capital is lowered (an upper-case О would stay
        // unreduced); a capital inside the word is kept.
        DriverCase{"TitleCaseLowered", "Ограда", {"огра<да"}},
        DriverCase{"InnerCapitalKept", "пИцца", {"пИ<цца"}},
        DriverCase{"UserStressKept", "мо<локо", {"мо<локо"}},
        DriverCase{"Capitals", "МГУ", {"э>мгэ>-у<"}},
        DriverCase{"TwoCapitals", "ВУЗ", {"вэ>у>-зэ<"}},
        DriverCase{"DigitSplit", "5-й", {"5", "й>"}},
        DriverCase{"LoneDash", "дом - сад", {"до<м", "са<д"}},
        DriverCase{"Yo", "ёж", {"ё<ж"}},
        DriverCase{"NoVowel", "вдр", {"вдр>"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RusSentence, PunctuationAndHeldItemsOfTheWords) {
    Sentence("&да, &&нет");
    rus::AnalyseSentence(&can_);
    ASSERT_EQ(can_.wordCount, 2);
    // The mark ahead of the first word is counted in slot 0, which belongs to no word; the two
    // ahead of the second word are counted in slot 2.
    EXPECT_EQ(can_.analyses[0].held, 1);
    EXPECT_EQ(can_.analyses[2].held, 2);
    // Normalised: blanks removed, an empty punctuation is one blank.
    EXPECT_STREQ(can_.analyses[1].punct, ",");
    EXPECT_STREQ(can_.analyses[2].punct, " ");
}

TEST_F(RusSentence, LoneDashGivesTheWordBeforeAnUnderscore) {
    Sentence("дом - сад");
    rus::AnalyseSentence(&can_);
    EXPECT_STREQ(can_.analyses[1].punct, "_");
}

TEST_F(RusSentence, HyphenatedWordWhosePartsAreKnownIsSplit) {
    // "то" is left out, so кто-то stays one word and takes default stress on the first of its two
    // vowels.
    Known() = {Dos("кто"), Dos("нибудь")};
    Sentence("кто-нибудь кто-то");
    rus::AnalyseSentence(&can_);
    EXPECT_EQ(Words(), (std::vector<std::string>{"кто", "нибудь", "кто<-то"}));
    EXPECT_STREQ(can_.analyses[1].punct, "-");
}

TEST_F(RusSentence, LineEndHyphenJoinsAKnownWord) {
    Known() = {Dos("молоко")};
    const std::string s = Dos("моло") + "\x1f" + Dos("ко");
    std::snprintf(can_.sentence, sizeof can_.sentence, "%s", s.c_str());
    rus::AnalyseSentence(&can_);
    // The joined form is what was looked up: an unknown молоко would come out as моло<ко, while a
    // found one without stress gets the phrase accent on its last vowel.
    EXPECT_EQ(Words(), (std::vector<std::string>{"молоко>"}));
}

TEST_F(RusSentence, ReadingsAreNormalisedAndFoundWordsKeepTheirText) {
    Known() = {Dos("дом")};
    Sentence("дом");
    rus::AnalyseSentence(&can_);
    EXPECT_EQ(can_.analyses[1].count, 1);
    EXPECT_EQ(can_.analyses[1].entries[1].code, 3);
    // No stress came from the lookup: the phrase gets its accent.
    EXPECT_EQ(Words(), (std::vector<std::string>{"до>м"}));
}

TEST_F(RusSentence, EightyOneWordsKeepEightyWithOneReport) {
    sonaro_test::ReportCapture reports;
    std::string text;
    for (int i = 0; i < 81; ++i)
        text += "а ";
    Sentence(text);
    rus::AnalyseSentence(&can_);
    EXPECT_EQ(can_.wordCount, 80);
    EXPECT_NE(reports.text().find("Error: Too long Sentence!\n 80 words is maximum!"),
              std::string::npos);
}

TEST_F(RusSentence, LongWordIsCutAndMarksStayInItsRoom) {
    const std::string dos(150, '\xA0'); // а
    std::snprintf(can_.sentence, sizeof can_.sentence, "%s", dos.c_str());
    rus::AnalyseSentence(&can_);
    ASSERT_EQ(can_.wordCount, 1);
    // The count includes any stress marks, so inserting one cannot push a full word past 99 bytes.
    EXPECT_EQ(std::strlen(can_.words[1]), 99u);
}

TEST(RusNormalise, CodesBecomeSentenceWide) {
    struct Case {
        int cls, code, expected;
    };
    // Class 7 folds onto the codes of other classes: 1, 27, 53 and 79 lie 26 apart and all give
    // 20, as class 3 code 1 does, while 109 gives the 46 of class 4 and 113 the 73 of class 6.
    const Case cases[] = {{0, 1, 82},  {1, 5, 5},   {2, 1, 9},   {3, 1, 20},  {4, 1, 46},
                          {5, 1, 50},  {6, 14, 73}, {7, 1, 20},  {7, 27, 20}, {7, 53, 20},
                          {7, 79, 20}, {7, 108, 49}, {7, 109, 46}, {7, 113, 73}, {9, 4, 4}};
    std::vector<char> words(rus::kWordSlots * rus::kWordTextSize, 0);
    std::vector<rus::WordAnalysis> analyses(rus::kWordSlots);
    rus::RusCan can;
    can.words = reinterpret_cast<char(*)[rus::kWordTextSize]>(words.data());
    can.analyses = analyses.data();
    can.wordCount = 1;
    for (const Case& c : cases) {
        // Normalising rewrites the entry in place, so it is filled again for each case; otherwise
        // a converted code would be converted twice.
        analyses[1].count = 1;
        analyses[1].entries[1].cls = static_cast<uint8_t>(c.cls);
        analyses[1].entries[1].code = static_cast<uint8_t>(c.code);
        // Not zero, so that the clearing of the score can be seen.
        analyses[1].entries[1].score = 7;
        rus::NormaliseAnalyses(&can);
        EXPECT_EQ(analyses[1].entries[1].code, c.expected) << c.cls << " " << c.code;
        EXPECT_EQ(analyses[1].entries[1].score, 0);
    }
    std::strcpy(can.endPunct, "?!-. ");
    rus::NormaliseAnalyses(&can);
    EXPECT_STREQ(can.endPunct, "?!.");
}

TEST_F(RusSentence, StagesRunInOrderAndHeldItemsGoAfterTheirWords) {
    // The hooks are lambdas without captures and reach the local list through this static pointer.
    static std::vector<std::string>* order;
    std::vector<std::string> seen;
    order = &seen;
    rus::RusStages& s = rus::Stages();
    s.chooseReadings = [](rus::RusCan*) { order->push_back("choose"); };
    s.expandNumbers = [](rus::RusCan*) { order->push_back("numbers"); };
    s.phrasing = [](rus::RusCan*) { order->push_back("phrasing"); };
    s.accents = [](rus::RusCan*) { order->push_back("accents"); };
    s.sentenceType = [](rus::RusCan* c) { order->push_back("type" + std::to_string(c->abzCount)); };
    s.intonationMarks = [](rus::RusCan*) { order->push_back("marks"); };
    // Runs once per word, with current already set to the word's number, counted from 1.
    s.phones = [](rus::RusCan* c) { order->push_back("word" + std::to_string(c->current)); };
    Sentence("да нет");
    rus::AnalyseSentence(&can_);
    EXPECT_EQ(seen, (std::vector<std::string>{"choose", "numbers", "phrasing", "accents", "type2",
                                              "marks", "word1", "word2"}));
}

TEST(RusText, BoundedInsertsAndCase) {
    // Room for five characters and the final null: two inserts fill it, and the third is refused.
    char t[6] = "abc";
    EXPECT_TRUE(rus::InsertChar('<', t, sizeof t, 1));
    EXPECT_STREQ(t, "a<bc");
    // A position past the end appends.
    EXPECT_TRUE(rus::InsertText("x", t, sizeof t, 99));
    EXPECT_STREQ(t, "a<bcx");
    EXPECT_FALSE(rus::InsertChar('y', t, sizeof t, 0));
    EXPECT_EQ(rus::ToUpperChar(0xF1), 0xF0);
    EXPECT_EQ(rus::ToUpperChar(0xEF), 0x9F);
    // One letter from each CP866 capital range, since their distances to the small letters differ:
    // 0x20, 0x50 and 1.
    char low[] = "\x80\x9F\xF0";
    EXPECT_TRUE(rus::ToLowerText(low));
    EXPECT_STREQ(low, "\xA0\xEF\xF1");
    // The -1 ends the list of values.
    EXPECT_EQ(rus::IsOneOf(3, 1, 2, 3, -1), 1);
    EXPECT_EQ(rus::IsOneOf(4, 1, 2, 3, -1), 0);
    uint8_t p[8];
    rus::CToPStr(p, "abcde");
    // The length is in p[0] and the text starts at p[1], so 'd' is at 4: a limit of 3 misses it,
    // and a limit of 9 is held to the length.
    EXPECT_EQ(rus::PStrPos(p, 1, 3, 'd'), 0);
    EXPECT_EQ(rus::PStrPos(p, 1, 9, 'd'), 4);
    // Deleting ten from position 2 stops at the end of the text and leaves "a".
    rus::PStrDelete(p, 2, 10);
    EXPECT_EQ(p[0], 1);
}

} // namespace

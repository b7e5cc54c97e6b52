// The phonological rules across words: the numeral final consonants, the
// liaisons, the assembly of the phonetic sentence, the unstable-e rules and
// the finishing steps.
#include "f2s_words.h"

namespace {

using f2s_test::DataDir;
using f2s_test::Sentence;
using f2s_test::WordIn;

// Set 40: initials that take a liaison; SecondConditions records 24 (test
// 40, consonant-initial words) and 35 (test 51, vowel-initial words) hold
// the categories 20 and 21.
const char* const kData =
    "set 0 a e i o u y {eu} {ee} {oe} {oo} {aa} {e?} {e+} {un} {in} {on} {an}\n"
    "set 1 b c d f g k l m n p r s t v z {ch} {zh} j w\n"
    "set 21 b c d f g k l m n p r s t v z {ch} {zh}\n"
    "set 22 a\n"
    "set 23 -\n"
    "set 40 a e i o u y {eu} {ee} {oe} {oo} {aa} {un} {in} {on} {an}\n"
    "second 24 20\n"
    "second 35 21\n";

class Phonetics : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(f2s_test::LoadData(dir_, kData), 1); }
    void TearDown() override { f2s_test::Unload(); }
    DataDir dir_;
};

TEST_F(Phonetics, NumeralFinalConsonantBeforeConsonantAndVowel) {
    struct Case {
        WordIn number, next;
        const char* result;
    };
    const Case cases[] = {
        {{"six", "sis", 88}, {"gars", "gar", 20}, "si"},
        {{"six", "sis", 88}, {"ans", "{an}", 21}, "siz"},
        {{"dix", "dis", 88}, {"gars", "gar", 20}, "di"},
        {{"dix", "dis", 88}, {"ans", "{an}", 21}, "diz"},
        {{"huit", "{hu}it", 88}, {"gars", "gar", 20}, "{hu}i"},
        {{"huit", "{hu}it", 88}, {"ans", "{an}", 21}, "{hu}it"},
        {{"neuf", "n{oe}f", 86}, {"heures", "{oe}r{e?}", 10}, "n{oe}v"},
        {{"neuf", "n{oe}f", 86}, {"an", "{an}", 0}, "n{oe}v"},
        {{"neuf", "n{oe}f", 86}, {"ans", "{an}", 0}, "n{oe}v"}, // the plural, the form met
        {{"neuf", "n{oe}f", 86}, {"amis", "ami", 0}, "n{oe}f"},
        {{"dix", "dis", 88}, {"points", "pw{in}", 20}, "dis"},
    };
    for (const Case& c : cases) {
        Sentence s({c.number, c.next});
        f2s::ApplyNumeralRules(s.get());
        EXPECT_EQ(s.Phonemes(0), c.result) << c.number.text << " " << c.next.text;
    }
}

TEST_F(Phonetics, LastWordOfABreathGroupKeepsItsConsonant) {
    Sentence s({{"six", "sis", 88}, {"ans", "{an}", 21}});
    s->breath_last = 1;
    s->breath_groups[0].last = 0;
    s->breath_groups[1].first = 1;
    s->breath_groups[1].last = 1;
    f2s::ApplyNumeralRules(s.get());
    EXPECT_EQ(s.Phonemes(0), "sis");
}

TEST_F(Phonetics, AncienBeforeAVowel) {
    Sentence s({{"ancien", "{an}sj{in}", 30, 4}, {"ami", "ami", 21}});
    EXPECT_TRUE(f2s::LiaisonTest(1, 0, s.get()));
    EXPECT_TRUE(f2s::LiaisonTest(51, 1, s.get()));
    f2s::ApplyLiaisons(s.get());
    EXPECT_EQ(s.Phonemes(0), "{an}sj{ee}");
    EXPECT_EQ(s.Phonemes(1), "Nami");
}

TEST_F(Phonetics, NoLiaisonWithoutClassOrAfterADisjunction) {
    for (const WordIn& first : {WordIn{"ancien", "{an}sj{in}", 30, 0}, WordIn{"ancien", "{an}sj{in}'", 30, 4}}) {
        Sentence s({first, {"ami", "ami", 21}});
        f2s::ApplyLiaisons(s.get());
        EXPECT_EQ(s.Phonemes(1), "ami");
    }
    Sentence consonant({{"ancien", "{an}sj{in}", 30, 4}, {"gars", "gar", 21}});
    f2s::ApplyLiaisons(consonant.get());
    EXPECT_EQ(consonant.Phonemes(1), "gar");
}

TEST_F(Phonetics, AssemblyJoinsWordsAndGroups) {
    Sentence one({{"a", "a", 1}, {"b", "b", 1}});
    f2s::ApplySchwaRules(one.get());
    EXPECT_EQ(one.PhoneticSentence(), "#a b#");
    Sentence two({{"a", "a", 1}, {"b", "b", 1}});
    two->breath_last = 1;
    two->breath_groups[0].last = 0;
    two->breath_groups[1].first = 1;
    two->breath_groups[1].last = 1;
    two->breath_groups[0].boundary = 3;
    f2s::ApplySchwaRules(two.get());
    EXPECT_EQ(two.PhoneticSentence(), "#a#b#");
    f2s::FinishPhoneticSentence(two.get());
    EXPECT_EQ(two.PhoneticSentence(), "a 3 b");
}

TEST_F(Phonetics, UnstableERules) {
    struct Case {
        std::vector<WordIn> words;
        const char* result;
    };
    const Case cases[] = {
        // rule 16: removed, and the next one kept
        {{{"je", "{zh}{e?}", 1}, {"te", "t{e?}", 1}}, "#{zh} t{e+}#"},
        // rule 17: after a separator and one consonant, before a blank
        {{{"le", "l{e?}", 1}, {"ami", "ami", 1}}, "#l{e+} ami#"},
        // rule 28: after a consonant at the group end
        {{{"porte", "p{oo}rt{e?}", 1}}, "#p{oo}rt#"},
        // no rule: removed
        {{{"aa", "a{e?}a", 1}}, "#aa#"},
    };
    for (const Case& c : cases) {
        Sentence s(c.words);
        f2s::ApplySchwaRules(s.get());
        EXPECT_EQ(s.PhoneticSentence(), c.result) << c.words[0].text;
    }
}

TEST_F(Phonetics, CategoryOneHundredNineGetsAFullVowelInside) {
    Sentence s({{"fenetre", "f{e?}n{ee}tr{e?}", 109}});
    f2s::ApplySchwaRules(s.get());
    EXPECT_EQ(s.PhoneticSentence(), "#f{eu}n{ee}tr#");
}

TEST_F(Phonetics, FinishingStepsVoicingAndGlides) {
    Sentence s({{"x", "x", 1}});
    std::string bytes;
    ASSERT_TRUE(f2s::ParsePhonemes("#zs sz {hu}i#", &bytes));
    f2s::pset(s->phon_sentence.p(), 256, bytes);
    f2s::FinishPhoneticSentence(s.get());
    f2s::AdjustSchwaAndGlides(s->phon_sentence.p());
    EXPECT_EQ(s.PhoneticSentence(), "ss sz {hui}");
    ASSERT_TRUE(f2s::ParsePhonemes("l{e+} ak{e+}t", &bytes));
    f2s::pset(s->phon_sentence.p(), 256, bytes);
    f2s::AdjustSchwaAndGlides(s->phon_sentence.p());
    EXPECT_EQ(s.PhoneticSentence(), "l{eu} ak{eu}t");
}

TEST_F(Phonetics, OverflowLeavesTheRestOutAndMarksAPause) {
    std::vector<WordIn> words;
    const std::string long30(30, 'a');
    for (int i = 0; i < 10; ++i)
        words.push_back({"w", long30, 1});
    Sentence s(words);
    sonaro_test::ReportCapture rep;
    f2s::ApplySchwaRules(s.get());
    EXPECT_LE(s->phon_sentence.len(), 254);
    EXPECT_EQ(s->phon_sentence.b[s->phon_sentence.len()], '#');
    EXPECT_NE(rep.text().find("ApplySchwaRules(): overflow detected"), std::string::npos);
    // the word before the last one added had no marker: the one before it gets the pause
    EXPECT_EQ(s->markers[6].marker, 90);
}

} // namespace

// The category stages of the analysis: the word condition test, the LB1
// rules and their loop, the default categories, the disambiguation passes
// with their semantic fields and pronunciation choice, the agreement rules
// and last corrections of both rule variants (variant 0 on the "n" files).
#include <cstdlib>
#include <memory>

#include "f2s_data.h"
#include "file2sp/Analysis.h"
#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {
int DefaultTableSize(int variant);
}

namespace {

using f2s_test::DataDir;

struct W {
    std::string text;
    std::string form; // raw phonetic bytes
    int category = 0;
    int flags = 0;
};

// Rules shared by both variants' data: conditions 100 (category 150) and
// 101 (7); an LB1 rule that needs a word of category 7 before its focus and
// one that takes the position before the sentence (998). Classes 209 and
// 255 have their rules; field 1 is «*abc», field 2 starts at pattern 18
// («abc»).
std::string Data() {
    std::string d = "set 23 a\n"
                    "condset 5 44\n"
                    "condset 47 150\n"
                    "condset 287 150 10\n"
                    "condset 100 150\n"
                    "condset 101 7\n"
                    "condset 102 160\n"
                    "condset 103 161\n"
                    "condset 576 193\n"
                    "condset 556 1 2\n"
                    "lb1 999 999 999 101 100 999 999 999 30\n"
                    "lb1 999 999 999 998 100 999 999 999 31\n"
                    "lb1 999 999 999 999 102 999 999 999 161\n"
                    "lb1 999 999 999 999 103 999 999 999 160\n"
                    "disambtab 12 2\n"
                    "disambtab 40 1\n"
                    "field *abc\n";
    for (int i = 2; i <= 17; ++i)
        d += "field zzz\n";
    d += "field abc\n";
    // Rule 1: field 1 present (the semantic kind of variant 0's tests) or
    // kind 5 (never in variant 1); rule 2 always; rules 3 on always, entry 1.
    return d;
}

class Categories : public ::testing::Test {
  protected:
    void Load(int variant, const std::string& rules) {
        ASSERT_EQ(f2s_test::LoadData(dir_, Data() + rules, variant), 1);
    }
    void TearDown() override {
        Clear();
        f2s_test::Unload();
    }
    void Clear() {
        if (c_ == nullptr) return;
        for (f2s::F2sWord& w : c_->words)
            std::free(w.data);
        c_.reset();
    }
    f2s::F2sContext* Make(const std::vector<W>& words) {
        Clear();
        c_ = std::make_unique<f2s::F2sContext>();
        for (size_t i = 0; i < words.size(); ++i) {
            f2s::F2sWord& w = c_->words[i];
            f2s::pset(w.text.p(), 36, words[i].text);
            f2s::PField<256> t;
            f2s::pset(t.p(), 256, words[i].form);
            f2s::SetWordData(w, t.p());
            w.category = static_cast<uint16_t>(words[i].category);
            w.flags = static_cast<uint16_t>(words[i].flags);
        }
        c_->word_count = static_cast<int>(words.size());
        return c_.get();
    }
    std::string Form(int i) const { return f2s::pstr_text(c_->words[i].data); }
    int Cat(int i) const { return c_->words[i].category; }
    DataDir dir_;
    std::unique_ptr<f2s::F2sContext> c_;
};

const char* const kRules1 = "disamb 0 0 0 0 0 0 0 0 0 0 5 1 0 2\n"
                            "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 1\n";

TEST_F(Categories, ConditionTest) {
    Load(1, kRules1);
    f2s::F2sContext* c = Make({{"x", "b", 300}, {"y", "ia", 0}});
    EXPECT_TRUE(f2s::TestCondition(998, -1, c));
    EXPECT_TRUE(f2s::TestCondition(998, 0, c));  // the next word's form is i and a glide
    EXPECT_FALSE(f2s::TestCondition(998, 1, c)); // no word after the last
    EXPECT_FALSE(f2s::TestCondition(998, -2, c));
    EXPECT_TRUE(f2s::TestCondition(5, 0, c)); // 300 is read as 44
    EXPECT_FALSE(f2s::TestCondition(5, 2, c));
    EXPECT_FALSE(f2s::TestCondition(5000, 0, c)); // beyond the condition table
    EXPECT_FALSE(f2s::TestCondition(-3, 0, c));
    EXPECT_FALSE(f2s::InSet(300, 23));
    c->words[0].flags = 0x10;
    EXPECT_FALSE(f2s::TestCondition(5, 0, c)); // conditions 1-20 want bit 4 clear
    f2s_test::Unload();
    Load(0, kRules1);
    c = Make({{"x", "b", 300}});
    EXPECT_FALSE(f2s::TestCondition(5, 0, c));
}

TEST_F(Categories, RefinementsByConditionNumber) {
    std::string conds;
    for (int k : {0, 21, 34, 36, 37, 39, 43, 46, 47, 48, 49, 50, 518})
        conds += "condset " + std::to_string(k) + " 150\n";
    struct Case {
        int cond, word, flags;
        bool v1, v0;
    };
    const std::vector<Case> cases = {
        {0, 1, 0xFF, true, true},  {21, 1, 0x10, true, true},   {21, 1, 0, false, false},
        {34, 1, 8, true, true},    {36, 0, 0, true, true},      {36, 1, 0, false, false},
        {37, 1, 0, false, true},   {39, 1, 0x80, false, false}, {39, 1, 0, false, true},
        {43, 1, 5, true, true},    {43, 1, 1, false, false},    {46, 1, 2, true, true},
        {47, 1, 2, false, false},  {48, 1, 0x20, false, true},  {49, 1, 0x60, true, false},
        {49, 1, 0x40, true, true}, {50, 1, 8, false, false},    {518, 1, 0x10, true, false},
    };
    for (int v : {1, 0}) {
        f2s_test::Unload();
        Load(v, conds);
        for (const Case& k : cases) {
            f2s::F2sContext* c = Make({{"a", "a", 150}, {"b", "b", 150, k.flags}});
            c->words[0].flags = static_cast<uint16_t>(k.flags);
            EXPECT_EQ(f2s::TestCondition(k.cond, k.word, c), v == 1 ? k.v1 : k.v0)
                << "condition " << k.cond << " word " << k.word << " flags " << k.flags
                << " variant " << v;
        }
    }
}

TEST_F(Categories, AnalysisRulesAndDefaults) {
    EXPECT_EQ(f2s::DefaultTableSize(1), 17);
    EXPECT_EQ(f2s::DefaultTableSize(0), 19);
    Load(1, kRules1);
    // The first word: no word before it for rule 1; rule 2 takes the start.
    f2s::F2sContext* c = Make({{"a", "a", 150}, {"b", "b", 150}});
    EXPECT_TRUE(f2s::ApplyAnalysisRules(0, c));
    EXPECT_EQ(Cat(0), 31);
    c = Make({{"a", "a", 7}, {"b", "b", 150}});
    EXPECT_TRUE(f2s::ApplyAnalysisRules(1, c));
    EXPECT_EQ(Cat(1), 30);
    c = Make({{"a", "a", 8}, {"b", "b", 150}});
    EXPECT_FALSE(f2s::ApplyAnalysisRules(1, c));

    // Defaults: 47 gives 10, then 287 (which holds 10) gives 12.
    c = Make({{"vous", "vu", 150, 1}, {"x", "x", 109, 1}});
    f2s::AssignDefaultCategories(c);
    EXPECT_EQ(Cat(0), 12);
    EXPECT_EQ(Cat(1), 109);
}

TEST_F(Categories, LoopEndsWhenRulesKeepTurning) {
    Load(1, kRules1);
    // 160 and 161 turn into each other for ever; 170 never finds a rule.
    f2s::F2sContext* c = Make({{"a", "a", 160}, {"b", "b", 170}});
    f2s::RunAnalysisRules(c);
    EXPECT_TRUE(Cat(0) == 160 || Cat(0) == 161);
    EXPECT_EQ(Cat(1), 170);
    c = Make({});
    f2s::RunAnalysisRules(c);
    EXPECT_EQ(c->word_count, 0);
}

TEST_F(Categories, PronunciationChoice) {
    struct Case {
        int variant;
        const char* form;
        int k;
        const char* out;
    };
    const std::vector<Case> cases = {
        {1, "abc-d;e;", 2, "abce"}, {1, "x;y;", 1, "x"},     {1, ";x;y;", 2, "y"},
        {1, "a;b;c;d;", 4, ""},     {0, "a;b;c;d;", 4, "d"}, {1, "abc", 1, "abc"},
        {1, "ab-", 1, "ab"},
    };
    for (int v : {1, 0}) {
        f2s_test::Unload();
        Load(v, kRules1);
        for (const Case& k : cases) {
            if (k.variant != v) continue;
            f2s::PField<256> f;
            f2s::pset(f.p(), 256, k.form);
            f2s::SelectPronunciation(f.p(), k.k);
            EXPECT_EQ(f2s::pstr_text(f.p()), k.out) << k.form;
        }
    }
}

TEST_F(Categories, SemanticFields) {
    Load(1, kRules1);
    f2s::F2sContext* c = Make({{"f", "q"}, {"w", "abcd"}});
    c->focus_word = 0;
    EXPECT_EQ(f2s::CountSemanticField(1, false, c), 0); // «*abc» is the whole form
    EXPECT_EQ(f2s::CountSemanticField(2, false, c), 1); // «abc» begins it
    EXPECT_EQ(f2s::CountSemanticField(0, false, c), 0);
    EXPECT_EQ(f2s::CountSemanticField(99, false, c), 0);
    c->words[0].data[0] = 3;
    c->words[0].data[1] = 'a', c->words[0].data[2] = 'b', c->words[0].data[3] = 'c';
    EXPECT_EQ(f2s::CountSemanticField(1, false, c), 0); // the focus word is not counted
    c->focus_word = 1;
    EXPECT_EQ(f2s::CountSemanticField(1, false, c), 1);
    EXPECT_EQ(f2s::ClassTableSize(), 47);
    EXPECT_EQ(f2s::FieldTableSize(), 35);
    f2s_test::Unload();
    Load(0, kRules1);
    EXPECT_EQ(f2s::ClassTableSize(), 156);
    EXPECT_EQ(f2s::FieldTableSize(), 45);
}

TEST_F(Categories, WindowedCountVariantZero) {
    Load(0, kRules1);
    for (const auto& [at, expected] : std::vector<std::pair<int, int>>{{0, 0}, {14, 1}}) {
        std::vector<W> words(20, W{"w", "q"});
        words[static_cast<size_t>(at)].form = "abcx";
        f2s::F2sContext* c = Make(words);
        c->focus_word = 19;
        EXPECT_EQ(f2s::CountSemanticField(2, true, c), expected) << at;
        EXPECT_EQ(f2s::CountSemanticField(2, false, c), 1) << at;
    }
}

TEST_F(Categories, DisambiguationVariantOne) {
    Load(1, kRules1);
    // Rule 1 is of kind 5, which variant 1 never passes: rule 2 resolves.
    f2s::F2sContext* c = Make({{"a", "abc-d;e;", 209}, {"b", "x", 12}});
    f2s::Disambiguate(2, c);
    EXPECT_EQ(Cat(0), 12);
    EXPECT_EQ(Form(0), "abce");
    c = Make({{"a", "abc-d;e;", 209}});
    f2s::Disambiguate(1, c); // the threshold of pass 1 is 255
    EXPECT_EQ(Cat(0), 209);
}

TEST_F(Categories, DisambiguationVariantZero) {
    std::string rules = "disamb 0 0 0 0 0 0 0 0 0 0 0 1 0 2\n"
                        "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 2\n";
    for (int r = 3; r <= 476; ++r)
        rules += "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 1\n";
    rules += "disamb 0 0 0 0 0 0 0 0 0 0 255 0 0 9\n"; // names no table entry
    Load(0, rules);
    // Pass 1 leaves the class's last rule to pass 2.
    f2s::F2sContext* c = Make({{"a", "x;y;z;w;", 209}});
    f2s::Disambiguate(1, c);
    EXPECT_EQ(Cat(0), 209);
    f2s::Disambiguate(2, c);
    EXPECT_EQ(Cat(0), 40);
    EXPECT_EQ(Form(0), "x");
    // 255 is below pass 1's threshold.
    c = Make({{"a", "x;y;", 255}});
    f2s::Disambiguate(1, c);
    EXPECT_EQ(Cat(0), 255);
    f2s::Disambiguate(2, c);
    EXPECT_EQ(Cat(0), 12);
    EXPECT_EQ(Form(0), "y");
    // The last class: its rules run to the end of the table; a rule naming no
    // table entry resolves nothing.
    c = Make({{"a", "x;", 364}});
    f2s::Disambiguate(2, c);
    EXPECT_EQ(Cat(0), 364);
}

TEST_F(Categories, PluralAgreementBothVariants) {
    for (const auto& [v, expected] : std::vector<std::pair<int, int>>{{1, 24}, {0, 22}}) {
        f2s_test::Unload();
        Load(v, kRules1);
        f2s::F2sContext* c = Make({{"grands", "gr", 193, 1}});
        if (v == 1)
            f2s::AnalyseWords(c);
        else
            f2s::AnalyseWordsN(c);
        EXPECT_EQ(Cat(0), expected) << v;
        c = Make({{"grand", "gr", 193, 3}});
        if (v == 1)
            f2s::AnalyseWords(c);
        else
            f2s::AnalyseWordsN(c);
        EXPECT_EQ(Cat(0), 193) << v;
    }
}

TEST_F(Categories, UnBeforeHeure) {
    Load(1, kRules1);
    const std::string un(1, static_cast<char>(f2s::kPhUn));
    const std::string heure = {static_cast<char>(f2s::kPhOe), 'r', static_cast<char>(f2s::kPhE)};
    f2s::F2sContext* c = Make({{"un", un, 5}, {"heure", heure, 10}});
    f2s::AnalyseWords(c);
    EXPECT_EQ(Form(0), std::string("yn") + static_cast<char>(f2s::kPhE));
    EXPECT_EQ(Cat(0), 31);
}

TEST_F(Categories, FinalCorrectionsAndFirstPronunciation) {
    Load(1, kRules1);
    f2s::F2sContext* c =
        Make({{"\x85", "a", 93}, {"au", "o", 94}, {"a", "a", 93}, {"\x85", "a", 99}});
    f2s::FinalCorrections(c);
    EXPECT_EQ(Cat(0), 91);
    EXPECT_EQ(Cat(1), 91);
    EXPECT_EQ(Cat(2), 93);
    EXPECT_EQ(Cat(3), 91);
    f2s_test::Unload();
    Load(0, kRules1);
    c = Make({{"a", "a", 93}, {"celles", "sel", 10}, {"avoir", "avwar", 6}, {"des", "de", 42}});
    f2s::FinalCorrections(c);
    EXPECT_EQ(Cat(0), 91);
    EXPECT_EQ(Cat(1), 11);
    EXPECT_EQ(Cat(2), 7);
    EXPECT_EQ(Cat(3), 54);
    c = Make({{"a", "abc;def;", 147}, {"b", "i;", 146}, {"c", "xyz", 144}});
    f2s::KeepFirstPronunciation(c);
    EXPECT_EQ(Form(0), "abc");
    EXPECT_EQ(Form(1), "i;");
    EXPECT_EQ(Form(2), "xyz");
    EXPECT_EQ(Cat(0), 12);
    EXPECT_EQ(Cat(1), 109);
    EXPECT_EQ(Cat(2), 10);
}

TEST_F(Categories, WholeSentenceBothVariants) {
    for (int v : {1, 0}) {
        f2s_test::Unload();
        Load(v, kRules1);
        f2s::F2sContext* c = Make({{"a", "abc-d;e;", 209}, {"", "", 0}, {"b", "b", 150, 1}});
        c->origin_count = 3;
        f2s::AnalyseCategories(c);
        ASSERT_EQ(c->word_count, 2) << v;
        EXPECT_EQ(Cat(0), 12) << v; // rule 2 of class 209
        EXPECT_EQ(Cat(1), 12) << v;
    }
}

} // namespace

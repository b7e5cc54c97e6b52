// The prosody run on small sentences with parameters set by the test:
// phrases and marks, pauses, duration factors and their clamp, the rule
// model's groups for statements and questions, the concatenation model's
// fixed contour and its below-20 rule, smoothing, pattern fall-back codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bpsd/ProsodyRun.h"

namespace {

constexpr const char* kPhones = "## Silencio Surda 0 100\naa Vogal Sonora 1 80\n"
                                "ee Vogal Sonora 1 70\nkk Oclusiva Surda 2 50\n"
                                "zz Fricativa Sonora 3 70\n";

// syllables as "kk aa - zz aa"
BrzWord Word(const std::string& text, const std::string& syllables, int stress, int cls) {
    // Fills the flat phoneme list and the syllable lists from one text, so the two cannot
    // disagree. "kk aa - zz aa" gives four phonemes and the syllables {kk, aa} and {zz, aa}. In
    // these tests stress 3 is an unstressed word and 4 is out of range.
    BrzWord w;
    w.text = text;
    w.stressPos = stress;
    w.gramClass = cls;
    std::vector<std::string> cur;
    std::string code;
    // An empty code is skipped, so the spaces around a dash add no phoneme.
    auto endCode = [&] {
        if (!code.empty()) cur.push_back(code), w.phonemes.push_back(code), code.clear();
    };
    // The added space ends the last code of the text, which has no separator of its own.
    for (char c : syllables + " ") {
        if (c == ' ') {
            endCode();
        } else if (c == '-') {
            endCode();
            w.syllables.push_back(cur), cur.clear();
        } else {
            code += c;
        }
    }
    // The last syllable has no dash after it and is added here. An empty text adds none, which
    // RejectedWordsProduceNothing uses.
    if (!cur.empty()) w.syllables.push_back(cur);
    return w;
}

// Class 11 marks punctuation; such a word has neither phonemes nor syllables.
BrzWord Punct(const std::string& text) {
    BrzWord w;
    w.text = text;
    w.gramClass = 11;
    return w;
}

class Prosody : public ::testing::Test {
  protected:
    // Sets every duration factor to 1 and the clamp limits wide, 0.1 to 10, so that a phone keeps
    // its described duration unless a test changes a parameter. Each test has its own fixture
    // object and may alter vp_ freely.
    void SetUp() override {
        ParsePhonemeDescription(vp_.inventory, kPhones);
        vp_.dur.fill(1.0f);
        vp_.dur[0] = 0;
        vp_.dur[1] = 200;
        vp_.dur[60] = vp_.dur[62] = 10.0f;
        vp_.dur[61] = vp_.dur[63] = 0.1f;
        vp_.f0p.fill(0.5f);
        for (int k = 0; k <= 5; ++k)
            vp_.f0p[static_cast<size_t>(k)] = 1.0f;
        // Each group is seven values in a row from its base, so group 6 ends at 12, just before
        // group 13. The third value is the level that the rule model tests read back: 150, 100 and
        // 180.
        Group(6, {200, 100, 150, 0, 40, 0, 100});
        Group(13, {150, 60, 100, 0, 20, 0, 100});
        Group(27, {250, 60, 180, 0, 20, 0, 100});
        vp_.model = "Regras";
    }
    void Group(int base, std::vector<float> v) {
        for (size_t i = 0; i < v.size(); ++i)
            vp_.f0p[static_cast<size_t>(base) + i] = v[i];
    }
    // Runs the first stages alone, in the order they depend on each other: marks split the words
    // into phrases, and features are then set on the words of those phrases. The words are kept in
    // the fixture so that they outlive the call.
    ProsodyUtterance Build(std::vector<BrzWord> ws) {
        words_ = std::move(ws);
        PhraseMarks(words_);
        ProsodyUtterance u = BuildUtterance(vp_, words_);
        WordFeatures(u);
        return u;
    }
    // Runs the whole chain on a copy of the words. It works on the fixture's vp_, so a change the
    // run makes there is still present in the next run.
    std::vector<PhoneEntry> Run(std::vector<BrzWord> ws) {
        std::vector<PhoneEntry> out;
        EXPECT_EQ(ProsodyRun(vp_, ws, out), 0);
        return out;
    }
    VoiceProsody vp_;
    std::vector<BrzWord> words_;
};

} // namespace

TEST_F(Prosody, OneShortClauseIsOneFinalPhrase) {
    ProsodyUtterance u = Build({Word("casa", "kk aa - zz aa", 1, 0), Punct(".")});
    ASSERT_EQ(u.phrases.size(), 1u);
    EXPECT_EQ(u.phrases[0].type, 6);
    // Position 3 is a phrase that is both first and last. With two phrases the first has 0 and the
    // last 2, as the comma test shows.
    EXPECT_EQ(u.phrases[0].position, 3);
    EXPECT_EQ(u.phrases[0].prevType, 0);
    EXPECT_EQ(u.phrases[0].syllables, 2);
    EXPECT_EQ(u.mode, 0);
    EXPECT_EQ(u.phrases[0].words[0].feature1, 1);
    EXPECT_EQ(u.phrases[0].words[0].feature2, 2);
    EXPECT_TRUE(u.phrases[0].words[0].nucleus);
}

TEST_F(Prosody, ConjunctionAfterFewSyllablesLosesItsMark) {
    // Two syllables before the conjunction are too few for a phrase of their own, so PhraseMarks
    // clears the mark. Ten of the same kind of syllables in the second sentence, five on each
    // side, let it stand.
    std::vector<BrzWord> ws = {Word("ele", "ee - ll ee", 1, 4), Word("e", "ee", 3, 7),
                               Word("ela", "ee - ll aa", 1, 4), Punct(".")};
    PhraseMarks(ws);
    EXPECT_EQ(ws[1].mark, "");
    std::vector<BrzWord> longer = {
        Word("cacacacaca", "kk aa - kk aa - kk aa - kk aa - kk aa", 1, 0), Word("e", "ee", 3, 7),
        Word("cacacacaca", "kk aa - kk aa - kk aa - kk aa - kk aa", 1, 0), Punct(".")};
    PhraseMarks(longer);
    EXPECT_EQ(longer[1].mark, "&");
    ProsodyUtterance u = BuildUtterance(vp_, longer);
    ASSERT_EQ(u.phrases.size(), 2u);
    EXPECT_EQ(u.phrases[0].type, 2);
    EXPECT_EQ(u.phrases[1].prevType, 2);
    EXPECT_EQ(u.phrases[1].words.size(), 2u); // the conjunction opens the second phrase
}

TEST_F(Prosody, CommaMakesAType5PhraseAndItsPause) {
    // DUR 5 is set to 300 so that the wrong choice would show: it would give a pause of 450
    // instead of 1.5 x 100 = 150.
    vp_.dur[19] = 1.5f;
    vp_.dur[4] = 100;
    vp_.dur[5] = 300;
    std::vector<PhoneEntry> out = Run({Word("casa", "kk aa - zz aa", 1, 0), Punct(","),
                                       Word("zaca", "zz aa - kk aa", 1, 0), Punct(".")});
    // Pause, four phones, pause, four phones, pause.
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0].code, "##");
    EXPECT_EQ(out[0].timing.duration, 100); // DUR 1 x 0.5
    EXPECT_EQ(out[5].code, "##");
    EXPECT_EQ(out[5].timing.duration, 150); // DUR 19 x DUR 4, 4 syllables together
    EXPECT_EQ(out[10].code, "##");
    ProsodyUtterance u = Build({Word("casa", "kk aa - zz aa", 1, 0), Punct(","),
                                Word("zaca", "zz aa - kk aa", 1, 0), Punct(".")});
    ASSERT_EQ(u.phrases.size(), 2u);
    EXPECT_EQ(u.phrases[0].type, 5);
    EXPECT_EQ(u.phrases[0].position, 0);
    EXPECT_EQ(u.phrases[1].position, 2);
}

TEST_F(Prosody, VowelFactorAboveItsTopIsClamped) {
    // With every other factor at 1 the vowel first grows to 80 x 3 = 240, and the clamp then
    // brings it back to factor 2. The plosive keeps its 50, as this factor is for vowels.
    vp_.dur[43] = 3.0f; // stressed vowels
    vp_.dur[60] = 2.0f; // largest vowel factor
    std::vector<PhoneEntry> out = Run({Word("ca", "kk aa", 0, 0), Punct(".")});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2].code, "aa");
    EXPECT_FLOAT_EQ(out[2].factor, 2.0f);
    EXPECT_EQ(out[2].timing.duration, 160); // trunc(240 / 3) x 2
    EXPECT_EQ(out[1].timing.duration, 50);
}

TEST_F(Prosody, UnstressedMonosyllableTakesNoWordFactor) {
    // The factor doubles the stressed vowel, 80 to 160, while the same syllable with stress 3
    // stays at 80.
    vp_.dur[36] = 2.0f; // words of one syllable
    std::vector<PhoneEntry> stressed = Run({Word("ca", "kk aa", 0, 0), Punct(".")});
    std::vector<PhoneEntry> unstressed = Run({Word("ca", "kk aa", 3, 0), Punct(".")});
    EXPECT_EQ(stressed[2].timing.duration, 160);
    EXPECT_EQ(unstressed[2].timing.duration, 80);
}

TEST_F(Prosody, EdgePauseSelector) {
    // With -1 in DUR 0 the edge pause comes from DUR 3 instead of DUR 1, and half of it is used:
    // 60 x 0.5 = 30. The value is also written over DUR 1, so later runs of this voice start from
    // it.
    vp_.dur[0] = -1;
    vp_.dur[3] = 60;
    std::vector<PhoneEntry> out = Run({Word("ca", "kk aa", 0, 0), Punct(".")});
    EXPECT_EQ(out.front().timing.duration, 30);
    EXPECT_EQ(vp_.dur[1], 60.0f); // kept in the voice's own copy
}

TEST_F(Prosody, RuleModelGroupsOfStatementAndQuestion) {
    // One syllable carries both the start and the end of the contour, so the first point comes
    // from one group and the last from another. The question differs in the end group.
    std::vector<PhoneEntry> st = Run({Word("ca", "kk aa", 0, 0), Punct(".")});
    EXPECT_EQ(st[1].timing.points.front(), 150); // start middle of group 6
    EXPECT_EQ(st[2].timing.points.back(), 100);  // end level of group 13
    std::vector<PhoneEntry> q = Run({Word("ca", "kk aa", 0, 0), Punct("?")});
    EXPECT_EQ(q[2].timing.points.back(), 180); // end level of group 27
}

TEST_F(Prosody, QuestionAlwaysTakesTheRuleModel) {
    std::vector<PhoneEntry> rule = Run({Word("ca", "kk aa - zz aa", 1, 0), Punct("?")});
    // The points must equal those of the rule model exactly, phone by phone, so a question may not
    // reach any other model by way of the voice's setting.
    for (const char* m : {"RedeNeural", "Concatenacao", "Hibrido"}) {
        vp_.model = m;
        std::vector<PhoneEntry> other = Run({Word("ca", "kk aa - zz aa", 1, 0), Punct("?")});
        ASSERT_EQ(other.size(), rule.size());
        for (size_t i = 0; i < rule.size(); ++i)
            EXPECT_EQ(other[i].timing.points, rule[i].timing.points) << m << i;
    }
}

// No patterns are loaded into vp_, so the model has nothing to choose from and falls back to 110
// and 90.
TEST_F(Prosody, ConcatenationWithoutPatternTakesTheFixedContour) {
    vp_.model = "Concatenacao";
    std::vector<PhoneEntry> out = Run({Word("a", "aa", 0, 0), Punct(".")});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].timing.points, (std::vector<int32_t>{110, 90}));
    vp_.f0p[1] = 0.1f; // scaled below 20: everything becomes 200
    out = Run({Word("a", "aa", 0, 0), Punct(".")});
    EXPECT_EQ(out[1].timing.points, (std::vector<int32_t>{200, 200}));
}

TEST_F(Prosody, SmoothingKeepsTheFirstFourPoints) {
    ProsodyPhrase ph;
    ProsodyWord w;
    ProsodySyllable s;
    // Three phones of two points make one sequence of six, 100 200 100 200 100 200, as smoothing
    // runs across phone borders. A point needs four earlier ones, so the first four stay and the
    // first to change is the start of the third phone.
    for (int i = 0; i < 3; ++i) {
        PhoneEntry p;
        p.timing.points = {100, 200};
        s.phones.push_back(p);
    }
    w.syllables.push_back(s);
    ph.words.push_back(w);
    SmoothPitch(ph);
    const auto& ps = ph.words[0].syllables[0].phones;
    EXPECT_EQ(ps[0].timing.points, (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(ps[1].timing.points, (std::vector<int32_t>{100, 200}));
    // v4 = 3/78 100 + 5/78 200 + 9/78 100 + 16/78 200 + 45/78 100, then v5 from the smoothed v4
    const float v4 = 0.0384615f * 100 + 0.0641026f * 200 + 0.1153846f * 100 + 0.2051282f * 200 +
                     0.5769231f * 100;
    // v4 is about 126.9 and is cut to 126 before it is used again. The next point then becomes
    // about 178.4, cut to 178. Rounding, or using the old 200 in place of 126, would give other
    // points.
    const int32_t i4 = static_cast<int32_t>(v4);
    const int32_t i5 = static_cast<int32_t>(0.0384615f * 200 + 0.0641026f * 100 + 0.1153846f * 200 +
                                            0.2051282f * i4 + 0.5769231f * 200);
    EXPECT_EQ(ps[2].timing.points, (std::vector<int32_t>{i4, i5}));
}

TEST(PitchModels, StressCodesAndPatternFallback) {
    EXPECT_EQ(StressCode(1, 0, 9), 1);
    EXPECT_EQ(StressCode(1, 3, 9), 0);
    EXPECT_EQ(StressCode(1, 1, 9), 9);
    EXPECT_EQ(StressCode(3, 2, 0), 6);
    EXPECT_EQ(StressCode(7, 1, 0), 14);
    EXPECT_EQ(StressCode(0, 0, 0), 13);
    std::vector<F0Pattern> pats(3);
    // Patterns 0 and 1 match equally in feature and stress code, so the search must go on past the
    // first match to find the one with flag57 at 0.
    pats[0].feature1 = 15, pats[0].stressCode = 3, pats[0].flag57 = 1;
    pats[1].feature1 = 15, pats[1].stressCode = 3; // better: byte 57 is 0
    pats[2].feature1 = 16, pats[2].stressCode = 1;
    NetWordContext w;
    w.feature1 = 15;
    w.stressCode = 5; // none of code 5: falls back to 3
    EXPECT_EQ(PatternSearch(pats, w), 1);
    w.stressCode = 3;
    w.feature1 = 16; // 3 -> 0 -> 1
    EXPECT_EQ(PatternSearch(pats, w), 2);
    // No pattern has feature 17, and the fall-back changes just the stress code, so the search
    // ends with -1.
    w.feature1 = 17;
    EXPECT_EQ(PatternSearch(pats, w), -1);
}

TEST_F(Prosody, RejectedWordsProduceNothing) {
    std::vector<PhoneEntry> out;
    // A word without syllables and a stress position of 4 are both refused as a whole: not even
    // the opening pause is put into the output.
    std::vector<BrzWord> ws = {Word("ca", "", 0, 0)};
    EXPECT_EQ(ProsodyRun(vp_, ws, out), PSD_REJECTED);
    ws = {Word("ca", "kk aa", 4, 0)};
    EXPECT_EQ(ProsodyRun(vp_, ws, out), PSD_REJECTED);
    EXPECT_TRUE(out.empty());
}

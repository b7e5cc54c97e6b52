// The rule motors: contexts, insertion, deletion and replacement, the first
// matching rule winning, external phonemes, prosody steps and factors, the
// unit rules, and the pitch smoothing at phone joins.
#include "ApprTestSupport.h"

namespace {

// Both lists hold phoneme codes as the rules write them, and out is compared with the sentence
// after the whole pass.
struct PassCase {
    const char* label;
    const char* rules;
    std::vector<std::string> in, out;
};
class PhonemePass : public ::testing::TestWithParam<PassCase> {};

TEST_P(PhonemePass, RewritesTheSentence) {
    ConcatRules r;
    ASSERT_EQ(Compile(std::string("PHONEMES\n") + GetParam().rules, &r), 0);
    Sentence s(r, GetParam().in);
    // The pass is given the number of phones but returns the index of the last one, so a sentence
    // that ends with four phones gives 3. That is why the next line adds one.
    const int n = ApplyPhonemeRules(s.slots, static_cast<int>(s.slots.size()), r);
    ASSERT_EQ(n + 1, static_cast<int>(GetParam().out.size()));
    EXPECT_EQ(s.Codes(r), GetParam().out);
}

// In BothContexts only the first a stands between b and d; the second follows e and stays.
// RightContextOnSecondFocusPhone shows that the context b is tested on the second focus phone
// itself: the phone after it is d, yet the rule matches. In DeleteSecond and GroupLeaf a focus of
// two phones meets one object, so the second phone goes; in KeepAndInsert one focus phone meets
// two objects, so k is added after the kept a.
INSTANTIATE_TEST_SUITE_P(
    Rules, PhonemePass,
    ::testing::Values(
        PassCase{"BothContexts",
                 "< b > a < d > := k ;",
                 {"b", "a", "d", "e", "a", "d"},
                 {"b", "k", "d", "e", "a", "d"}},
        PassCase{"RightContextOnSecondFocusPhone",
                 "a + b < b > := k + k ;",
                 {"a", "b", "d"},
                 {"k", "k", "d"}},
        PassCase{"KeepAndInsert", "a := _ + k ;", {"b", "a", "d"}, {"b", "a", "k", "d"}},
        PassCase{"DeleteSecond", "a + b := a ;", {"a", "b", "d"}, {"a", "d"}},
        PassCase{"Replace", "a := e ;", {"a", "b"}, {"e", "b"}},
        PassCase{"SwapByVariables", "a $1 + b $2 := $2 + $1 ;", {"a", "b"}, {"b", "a"}},
        PassCase{"FirstMatchWins", "a := e ;\na := i ;", {"a"}, {"e"}},
        PassCase{"GroupLeaf", "TOUT + k := _ ;", {"a", "k", "b"}, {"a", "b"}}),
    [](const auto& i) { return std::string(i.param.label); });

TEST(PhonemePassProsody, ReplacedPhoneKeepsItsPartsAndInsertedPhoneCopiesThem) {
    ConcatRules r;
    ASSERT_EQ(Compile("PHONEMES\na := _ + k ;\nb := e ;", &r), 0);
    Sentence s(r, {"a", "b"});
    // Each pair is a duration and a pitch change. The two phones get different pitches and numbers
    // of parts, so the checks below can tell whose timing the inserted k has taken.
    s.owned[0]->payload = Payload("a ", 120, {{40, 3}, {50, -2}});
    s.owned[1]->payload = Payload("b ", 90, {{70, 1}});
    // Two phones go in and three come out, so the returned last index is 2.
    ASSERT_EQ(ApplyPhonemeRules(s.slots, 2, r), 2);
    const PhonePayload& inserted = s.slots[1].unit->payload;
    EXPECT_EQ(inserted.parts(), 2);
    EXPECT_EQ(inserted.pitch(), 120);
    EXPECT_EQ(inserted.duration(1), 50);
    EXPECT_EQ(s.slots[2].unit->payload.duration(0), 70); // e keeps b's timing
    // The slots hold plain pointers; the inserted unit is owned through the next pointer of the
    // phone it was made from, so it lives as long as a does.
    EXPECT_EQ(s.owned[0]->next.get(), s.slots[1].unit);  // chained after a
}

// X1 has a rule and becomes a. X2 has none, and since the dictionary ends before the external
// codes it is turned into code 0, which is written ##. The count is given as -3 here and all three
// phones are still handled.
TEST(PhonemePassExternal, UnrewrittenExternalBecomesPhonemeZero) {
    ConcatRules r;
    ASSERT_EQ(Compile("EXTERNE_PHONEMES X1 X2\nPHONEMES\nX1 := a ;", &r), 0);
    Sentence s(r, {"X1", "X2", "b"});
    ASSERT_EQ(ApplyPhonemeRules(s.slots, -3, r), 2);
    EXPECT_EQ(s.Codes(r), (std::vector<std::string>{"a", "##", "b"}));
}

// The expected values after the steps: the number of parts left, the start pitch, and the duration
// and pitch change of the first part.
struct ProsodyCase {
    const char* label;
    const char* object;
    int parts, pitch, firstDuration, firstChange;
};
class Prosody : public ::testing::TestWithParam<ProsodyCase> {};

TEST_P(Prosody, StepsChangeThePoints) {
    ConcatRules r;
    ASSERT_EQ(Compile(std::string("PHONEMES\na := ") + GetParam().object + " ;", &r), 0);
    PhonePayload p = Payload("a ", 100, {{40, 10}, {50, -10}, {60, 0}});
    // The compiled steps are applied straight to a payload, without a sentence or a matching rule.
    // The points of this payload lie at pitch 110, 100 and 100.
    ApplyProsody(p, r.phonemeRules[0].objects[0].steps);
    EXPECT_EQ(p.parts(), GetParam().parts);
    EXPECT_EQ(p.pitch(), GetParam().pitch);
    // With no parts left there is no first point to read.
    if (GetParam().parts > 0) {
        EXPECT_EQ(p.duration(0), GetParam().firstDuration);
        EXPECT_EQ(p.pitchChange(0), GetParam().firstChange);
    }
}

// Steps work on absolute pitches, while the payload stores changes. PercentAdds: 100 + 10% = 110,
// and a list with only the start step leaves no parts. TimesDoubles: the start becomes 200 while
// the first point stays at 110, so its change is 110 - 200 = -90. ShortListTruncates: 150 - 100 =
// 50. OverflowIsClamped: 400 - 100 = 300 is held at 127.
INSTANTIATE_TEST_SUITE_P(
    Steps, Prosody,
    ::testing::Values(
        ProsodyCase{"PercentAdds", "a ( [ +10% , _ ] )", 0, 110, 0, 0},
        ProsodyCase{"TimesDoubles", "a ( [ *2 , _ ] _ [ _ , _ ] _ [ _ , _ ] _ [ _ , _ ] )", 3, 200,
                    40, -90},
        ProsodyCase{"ShortListTruncates", "a ( [ _ , _ ] 30 [ 150 , _ ] )", 1, 100, 30, 50},
        ProsodyCase{"ZeroDivisorLeavesValue", "a ( [ /0 , _ ] _ [ _ , _ ] )", 1, 100, 40, 10},
        ProsodyCase{"OverflowIsClamped", "a ( [ _ , _ ] _ [ 400 , _ ] )", 1, 100, 40, 127}),
    [](const auto& i) { return std::string(i.param.label); });

TEST(UnitRules, RewritePairsOnlyAndKeepVariables) {
    ConcatRules r;
    ASSERT_EQ(Compile("UNITES\nk + a := $1 + e ;\nd || b := i + $2 ;", &r), 0);
    // The first pair is k + a: $1 keeps the 6 and e supplies the 2. The second begins with one of
    // the alternatives d and b, takes 3 for i and keeps its own second code through $2. The last
    // pair matches no rule and comes back as it was.
    const auto out = ApplyUnitRules({{6, 1}, {5, 2}, {6, 1, 2}, {1, 1}}, r);
    EXPECT_EQ(out[0], (std::vector<int>{6, 2}));
    EXPECT_EQ(out[1], (std::vector<int>{3, 2}));
    EXPECT_EQ(out[2], (std::vector<int>{6, 1, 2})); // not a pair
    EXPECT_EQ(out[3], (std::vector<int>{1, 1}));
}

struct JoinCase {
    const char* label;
    int prevPitch, prevChange, curPitch;
    int wantPrevEnd, wantCurStart; // EndPitch of k-1, raw start of k
};
class Smoothing : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Smoothing, JoinOfTwoPhones) {
    const JoinCase& c = GetParam();
    PhoneUnit a, b, z;
    a.payload = Payload("a ", c.prevPitch, {{40, c.prevChange}});
    b.payload = Payload("e ", c.curPitch, {{40, 0}});
    z.payload = Payload("##", 0, {});
    // The list ends with a slot of code 0 whose payload has no parts, so the only join with pitch
    // on both sides is the one between a and b.
    std::vector<PhoneSlot> ph = {{1, &a}, {2, &b}, {0, &z}};
    SmoothJoins(ph);
    EXPECT_EQ(EndPitch(a.payload), c.wantPrevEnd);
    EXPECT_EQ(b.payload.pitch(), c.wantCurStart);
}

// MeetAtTheAverage: a ends at 100 + 10 = 110 and b starts at 130, so both move to 120. A pitch of
// 0 means there is none to average: the phone then takes its neighbour's value, 110 from the end
// before it or 130 from the start after it. In the first of these the stored start also carries
// 0x6000, hence the raw comparison.
INSTANTIATE_TEST_SUITE_P(
    Joins, Smoothing,
    ::testing::Values(JoinCase{"MeetAtTheAverage", 100, 10, 130, 120, 120},
                      JoinCase{"UnvoicedInheritsEnd", 100, 10, 0, 110, 0x6000 + 110},
                      JoinCase{"UnvoicedBeforeGetsStartUnknown", 0, 0, 130, 130, 130}),
    [](const auto& i) { return std::string(i.param.label); });

TEST(PitchOperations, InterpolateRunsStraightToTheTarget) {
    PhonePayload p = Payload("a ", 100, {{20, 0}, {20, 0}});
    // The 40 to climb are shared out by duration: two parts of 20 get 20 each.
    InterpolateToPitch(p, 140);
    EXPECT_EQ(p.pitchChange(0), 20);
    EXPECT_EQ(p.pitchChange(1), 20);
    PhonePayload silent = Payload("a ", 100, {{0, 0}});
    InterpolateToPitch(silent, 140); // no duration: unchanged
    EXPECT_EQ(silent.pitchChange(0), 0);
}

} // namespace

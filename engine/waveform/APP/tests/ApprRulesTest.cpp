// The concatenation-rule language: expression shapes without precedence,
// groups with TOUT and SAUF, the refusals with their error numbers,
// factors, external phonemes, comments and continuation lines.
#include "ApprTestSupport.h"

namespace {

// Writes an expression tree as text by calling itself on both branches, with brackets round each
// pair, so the result shows how the parser has grouped the operands. A missing tree gives a dash.
std::string Shape(const ConcatRules& r, const RuleExpr* e) {
    if (e == nullptr) return "-";
    switch (e->kind) {
    case EXPR_PHONEME: {
        // A code is two bytes padded with a blank, so the length is given explicitly and the blank
        // is then cut: "a " prints as a.
        std::string c(reinterpret_cast<const char*>(r.code(e->value)), 2);
        if (c[1] == ' ') c.resize(1);
        return c + (e->var.empty() ? "" : "$" + e->var);
    }
    case EXPR_GROUP:
        return "{" + r.groups[static_cast<size_t>(e->value)].name + "}";
    case EXPR_SEQ:
        return "(" + Shape(r, e->first.get()) + "+" + Shape(r, e->second.get()) + ")";
    // Any kind not named above is printed as an alternative and is taken to have two branches.
    default:
        return "(" + Shape(r, e->first.get()) + "|" + Shape(r, e->second.get()) + ")";
    }
}

struct ShapeCase {
    const char* label;
    const char* rule;
    const char* focus;
};
class RuleShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RuleShape, FocusTree) {
    ConcatRules r;
    ASSERT_EQ(Compile(std::string("PHONEMES\n") + GetParam().rule, &r), 0);
    // Stops here if the count is wrong, since the next line reads the first rule.
    ASSERT_EQ(r.phonemeRules.size(), 1u);
    EXPECT_EQ(Shape(r, r.phonemeRules[0].focus.get()), GetParam().focus);
}

// The operators have no ranks: the right side takes all that follows, so a + b || d gives
// (a+(b|d)). Only parentheses group the left pair first, and they leave no node of their own, as
// ((a)) shows.
INSTANTIATE_TEST_SUITE_P(
    Expressions, RuleShape,
    ::testing::Values(ShapeCase{"SeqThenAlt", "a + b || d := k ;", "(a+(b|d))"},
                      ShapeCase{"ParenthesisedSeqFirst", "(a + b) || d := k ;", "((a+b)|d)"},
                      ShapeCase{"DoubleParentheses", "((a)) := k ;", "a"},
                      ShapeCase{"VariableTags", "a $1 + b $2 := $2 + $1 ;", "(a$1+b$2)"},
                      ShapeCase{"GroupLeaf", "TOUT + a := _ ;", "({TOUT}+a)"}),
    [](const auto& i) { return std::string(i.param.label); });

TEST(RuleGroups, SaufExcludesAfterTheWholeList) {
    ConcatRules r;
    ASSERT_EQ(Compile("GROUPES\nV { a, e, i }\nC { TOUT SAUF V }\n", &r), 0);
    // TOUT is built in as group 0, so V is group 1 and C is group 2.
    ASSERT_EQ(r.groups.size(), 3u);
    EXPECT_EQ(r.groups[1].members, (std::vector<int>{1, 2, 3}));
    // TOUT stands for codes 0 to 24. Taking away 1, 2 and 3 leaves 0, the silence ##, and 4 to 24.
    std::vector<int> expect = {0};
    for (int i = 4; i < 25; ++i)
        expect.push_back(i);
    EXPECT_EQ(r.groups[2].members, expect);
}

TEST(RuleGroups, CommentsAndContinuationLines) {
    ConcatRules r;
    // The backslash at the line end joins the two halves of V into one declaration, and blanks
    // separate its members as well as commas do. Comments stand on their own line, after a section
    // name and after a rule.
    ASSERT_EQ(
        Compile("// head\nGROUPES // groups\nV { a e \\\n i }\n\nPHONEMES\nV + b := _ ; // keep\n",
                &r),
        0);
    EXPECT_EQ(r.groups[1].members, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.phonemeRules.size(), 1u);
}

// code is the number the compiler must print for this text.
struct ErrorCase {
    const char* label;
    const char* text;
    int code;
};
class RuleErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RuleErrors, RefusedWithItsNumber) {
    ConcatRules r;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Compile(GetParam().text, &r), -1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The message text comes from RuleErrorText, so this checks the number and the layout of the
    // line; a change of wording there does not break the test.
    const std::string want =
        "\nERR" + std::to_string(GetParam().code) + " " + RuleErrorText(GetParam().code) + " ! \n";
    // The line is searched for within the output, so other text around it is allowed.
    EXPECT_NE(err.find(want), std::string::npos) << err;
}

// A group can name only groups declared before it, so naming itself and naming a later one both
// give 27. A group left empty by SAUF gets the same 28 as one written empty.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RuleErrors,
    ::testing::Values(ErrorCase{"UnknownCharacter", "PHONEMES a := b \"", 4},
                      ErrorCase{"FirstTokenNotASection", "a := b ;", 4},
                      ErrorCase{"GroupNamesItself", "GROUPES\nG { a G }\n", 27},
                      ErrorCase{"GroupNamesALaterGroup", "GROUPES\nG { a H }\nH { e }\n", 27},
                      ErrorCase{"GroupNamedLikeAPhoneme", "GROUPES\nb { a }\n", 26},
                      ErrorCase{"EmptyGroup", "GROUPES\nG { }\n", 28},
                      ErrorCase{"GroupEmptiedBySauf", "GROUPES\nG { a SAUF a }\n", 28},
                      ErrorCase{"MissingBrace", "GROUPES\nG a }\n", 6},
                      ErrorCase{"OtherKeywordInGroup", "GROUPES\nG { a UNITES }\n", 18},
                      ErrorCase{"ContextNotOpened", "PHONEMES\n> a := b ;", 8},
                      ErrorCase{"EmptyContext", "PHONEMES\n< > a := b ;", 30},
                      ErrorCase{"MissingAssign", "PHONEMES\na b ;", 11},
                      ErrorCase{"MissingObject", "PHONEMES\na := ;", 12},
                      ErrorCase{"EqualsFactor", "PHONEMES\na := b ( [ =5 , _ ] ) ;", 17},
                      ErrorCase{"OperatorWithoutNumber", "PHONEMES\na := b ( [ + _ , _ ] ) ;", 14},
                      ErrorCase{"MissingBracket", "PHONEMES\na := b ( _ , _ ] ) ;", 23},
                      ErrorCase{"MissingCloseBracket", "PHONEMES\na := b ( [ _ , _ ) ;", 24},
                      ErrorCase{"VariableWithProsody", "PHONEMES\na $1 := $1 ( [ _ , _ ] ) ;", 33}),
    [](const auto& i) { return std::string(i.param.label); });

struct FactorCase {
    const char* label;
    const char* factor;
    char op;
    float value;
    bool percent;
};
class RuleFactors : public ::testing::TestWithParam<FactorCase> {};

// The factor is put into the pitch place of the first bracket, where the second place stays
// unchanged. Only the parsed form is checked here, not its effect on a phone.
TEST_P(RuleFactors, PitchFactorOfTheStartStep) {
    ConcatRules r;
    ASSERT_EQ(Compile(std::string("PHONEMES\na := b ( [ ") + GetParam().factor + " , _ ] ) ;", &r),
              0);
    ASSERT_EQ(r.phonemeRules.size(), 1u);
    ASSERT_EQ(r.phonemeRules[0].objects.size(), 1u);
    // at() throws if no step was parsed, which fails the test instead of reading past the end.
    const ProsodyFactor& f = r.phonemeRules[0].objects[0].steps.at(0).pitch;
    EXPECT_EQ(f.op, GetParam().op);
    EXPECT_FLOAT_EQ(f.value, GetParam().value);
    EXPECT_EQ(f.percent, GetParam().percent);
}

// A bare number is stored with the operator '=', although writing the sign itself is refused with
// error 17. A percentage keeps the number as written, 10 and not 0.1, and sets the flag. The
// underscore is stored as an operator of its own with value 0.
INSTANTIATE_TEST_SUITE_P(Factors, RuleFactors,
                         ::testing::Values(FactorCase{"BareNumberSets", "120", '=', 120, false},
                                           FactorCase{"MinusSubtracts", "- 5", '-', 5, false},
                                           FactorCase{"SlashNameDivides", "/2", '/', 2, false},
                                           FactorCase{"PlusPercent", "+10%", '+', 10, true},
                                           FactorCase{"Unchanged", "_", '_', 0, false}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST(RuleExternals, AppendedAfterTheDictionaryAndLimited) {
    ConcatRules r;
    ASSERT_EQ(Compile("EXTERNE_PHONEMES\nX1, X2\nPHONEMES\nX1 := a ;", &r), 0);
    // The dictionary fills codes 0 to 24, so X1 becomes 25, X2 becomes 26 and the total is 27.
    EXPECT_EQ(r.dictCount, 25);
    EXPECT_EQ(r.totalCount, 27);
    EXPECT_EQ(r.phonemeIndex("X2"), 26);
    EXPECT_EQ(r.groups[0].members.size(), 25u); // TOUT holds no external phoneme

    std::string many = "EXTERNE_PHONEMES\n";
    // The letter repeats after 26 names and the digit after 10, so a pair comes back only after
    // 130. All 103 names therefore differ, and the refusal cannot come from a name given twice. A
    // line is ended after every ten.
    for (int i = 0; i < 103; ++i)
        many += std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i % 10) +
                (i % 10 == 9 ? "\n" : " ");
    ConcatRules full;
    EXPECT_EQ(Compile(many, &full), -1); // 25 + 103 = 128 phonemes
}

TEST(RuleExternals, OneCharacterCodeMatchesCodeAndBlank) {
    ConcatRules r;
    ASSERT_EQ(Compile("PHONEMES\na := e ;", &r), 0);
    // The rule wrote a without its blank and still found code 1.
    EXPECT_EQ(r.phonemeRules[0].focus->value, 1);
    EXPECT_EQ(r.phonemeIndex("e"), 2);
    EXPECT_EQ(r.phonemeIndex("e "), 2);
    EXPECT_EQ(r.phonemeIndex("##"), 0);
}

// An empty text is accepted and gives no rules.
TEST(RuleFile, EmptyFileHasNoRulesAndUnitRulesJoinNames) {
    ConcatRules r;
    EXPECT_EQ(Compile("", &r), 0);
    EXPECT_TRUE(r.phonemeRules.empty());
    ConcatRules u;
    ASSERT_EQ(Compile("UNITES\nk + a := $1 + e ;\n< a b > d + a := b ;", &u), 0);
    ASSERT_EQ(u.unitRules.size(), 2u);
    // The variable is kept without its dollar sign and the phoneme name with its padding blank;
    // the two codes of the left context are joined into one text.
    EXPECT_EQ(u.unitRules[0].objects[0].var, "1");
    EXPECT_EQ(u.unitRules[0].objects[1].name, "e ");
    EXPECT_EQ(u.unitRules[1].leftText, "a b");
}

} // namespace

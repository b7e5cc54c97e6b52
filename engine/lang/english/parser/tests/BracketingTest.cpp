// The parser's computations on tag sequences: the initial bracketing, the
// rebracketing rules (the table whole, and each operation on a small
// parse), and the labelling from the label-pair table.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "enlp/Bracketing.h"
#include "enlp/LabelPairs.h"
#include "sonaro_test/ReportCapture.h"
#include "syk/SycMessage.h"

namespace {

// Tokens of a blank-separated text; the strings live in `store`.
std::vector<const char*> Tokens(const std::string& text, std::vector<std::string>& store) {
    std::istringstream in(text);
    store.clear();
    for (std::string t; in >> t;)
        store.push_back(t);
    std::vector<const char*> out;
    for (const std::string& s : store)
        out.push_back(s == "(" ? eng::kOpenBracket : s == ")" ? eng::kCloseBracket : s.c_str());
    return out;
}

std::string Text(const eng::Parse& p) {
    std::string s;
    for (const char* e : p)
        s += (s.empty() ? "" : " ") + std::string(e);
    return s;
}

class Bracketing : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        capture_ = std::make_unique<sonaro_test::ReportCapture>();
    }
    std::string Trace() { return capture_->text(); }
    std::string Initial(const std::string& tags) {
        return Text(eng::initial_bracketing(Tokens(tags, store_)));
    }
    std::unique_ptr<sonaro_test::ReportCapture> capture_;
    std::vector<std::string> store_;
};

struct Case {
    const char* in;
    const char* out;
};

TEST_F(Bracketing, InitialBracketingBranchesInTwo) {
    const Case cases[] = {
        {"DT NN VBD .", "( ( DT ( NN VBD ) ) . )"},
        {"NN", "( NN )"},
        {"NN .", "( NN . )"},
        {"DT NN", "( DT NN )"},
        {"DT JJ NN VBZ", "( DT ( JJ ( NN VBZ ) ) )"},
        {"( DT NN ) VBD .", "( ( ( DT NN ) VBD ) . )"},   // text brackets around two stay
        {"( NN ) VBD", "( NN VBD )"},                    // around one they go
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Initial(c.in), c.out) << c.in;
    EXPECT_EQ(Trace().find("pre-parse"), std::string::npos);
}

TEST_F(Bracketing, UnbalancedTextBracketsAreMended) {
    EXPECT_EQ(Initial("DT NN ) VBD"), "( DT ( NN VBD ) )");
    EXPECT_NE(Trace().find("too many close brackets in pre-parse"), std::string::npos);
    EXPECT_EQ(Initial("( DT NN VBD"), "( DT ( NN VBD ) )");
    EXPECT_NE(Trace().find("too many open brackets in pre-parse"), std::string::npos);
}

TEST_F(Bracketing, RuleTableWhole) {
    const auto rules = eng::rebracket_rules();
    ASSERT_EQ(rules.size(), 304u);
    int plus = 0, open = 0;
    for (const eng::RebracketRule& r : rules) {
        ASSERT_TRUE((r.operation == std::string("+")) || (r.operation == std::string("-")));
        ASSERT_TRUE((r.bracket == std::string("(")) || (r.bracket == std::string(")")));
        plus += r.operation[0] == '+';
        open += r.bracket[0] == '(';
    }
    EXPECT_EQ(std::string(rules[0].left) + "|" + rules[0].right, "NN|");
    EXPECT_EQ(std::string(rules[65].left) + "|" + rules[65].right, "``|NN");
    EXPECT_EQ(std::string(rules[303].operation) + rules[303].bracket + rules[303].right, "-)-HYPHEN-");
    EXPECT_EQ(rules.data()[304].operation[0], 0); // the end rule
    EXPECT_EQ(plus, 198);
    EXPECT_EQ(open, 130);
}

struct RuleCase {
    const char* op;
    const char* bracket;
    const char* parse;
    size_t x, y;
    const char* out;
};

TEST_F(Bracketing, EachOperation) {
    const RuleCase cases[] = {
        // the constituent left of the pair takes in the element before it
        {"+", ")", "( ( DT ( NN VBD ) ) . )", 4, 5, "( ( ( DT NN ) VBD ) . )"},
        // the constituent around the ")" between takes in the element after it
        {"+", "(", "( ( ( DT NN ) VBD ) . )", 4, 6, "( ( DT NN ) ( VBD . ) )"},
        // the ")" between leaves: its constituent is the elements around it
        {"-", ")", "( ( ( DT NN ) VBD ) . )", 4, 6, "( ( DT ( NN VBD ) ) . )"},
        // the "(" between leaves: likewise
        {"-", "(", "( ( DT ( NN VBD ) ) . )", 2, 4, "( ( ( DT NN ) VBD ) . )"},
    };
    for (const RuleCase& c : cases) {
        eng::Parse p = Tokens(c.parse, store_);
        const eng::RebracketRule rule{c.op, c.bracket, "", ""};
        ASSERT_TRUE(eng::apply_rebracket(p, rule, c.x, c.y)) << c.op << c.bracket;
        EXPECT_EQ(Text(p), c.out) << c.op << c.bracket;
    }
}

TEST_F(Bracketing, OperationWithoutItsBracketIsNotApplied) {
    eng::Parse p = Tokens("( DT NN )", store_);
    EXPECT_FALSE(eng::apply_rebracket(p, {"-", ")", "", ""}, 1, 2)); // no ")" between
    EXPECT_FALSE(eng::apply_rebracket(p, {"-", "(", "", ""}, 1, 2)); // no "(" between
    EXPECT_FALSE(eng::apply_rebracket(p, {"+", ")", "", ""}, 1, 2)); // nothing left of DT
    EXPECT_EQ(Text(p), "( DT NN )");
    EXPECT_EQ(Trace().find("[matching_bracket]"), std::string::npos);
    p = Tokens("DT NN", store_); // no bracket to find
    EXPECT_FALSE(eng::apply_rebracket(p, {"+", ")", "", ""}, 0, 1));
    EXPECT_NE(Trace().find("[matching_bracket] Something is seriously wrong"), std::string::npos);
}

TEST_F(Bracketing, RulesOverASentence) {
    eng::Parse p = eng::initial_bracketing(Tokens("DT NN VBD .", store_));
    eng::rebracket(p, true);
    EXPECT_EQ(Text(p), "( ( ( DT NN ) VBD ) . )");
    EXPECT_NE(Trace().find("[rebracket] Rule: 0 matches the pattern, between 4 and 5"), std::string::npos)
        << Trace();
}

class Labels : public Bracketing {
  protected:
    void SetUp() override {
        Bracketing::SetUp();
        eng::set_label_pair_index(eng::label_pairs_build());
        ASSERT_NE(eng::label_pair_index(), nullptr);
        for (tarch::cell*& c : cells_)
            c = tarch::cell_new();
    }
    void TearDown() override {
        for (tarch::cell* c : cells_)
            tarch::cell_free(c);
        eng::label_pairs_free(const_cast<eng::LetterTrie*>(eng::label_pair_index()));
        eng::set_label_pair_index(nullptr);
    }
    std::string Label(const std::string& parse) {
        eng::Parse p = Tokens(parse, store_);
        eng::label_parse(p, cells_);
        for (tarch::cell* c : cells_)
            EXPECT_EQ(tarch::cell_get_num_keys(c), 0);
        return Text(p);
    }
    std::vector<tarch::cell*> cells_ = std::vector<tarch::cell*>(40);
};

TEST_F(Labels, TableShape) {
    ASSERT_EQ(eng::constituent_labels().size(), 51u);
    EXPECT_STREQ(eng::constituent_labels()[0], "(ADJP");
    EXPECT_STREQ(eng::constituent_labels()[50], "(PRT");
    for (const eng::LabelPairRow& row : eng::label_pair_rows())
        EXPECT_EQ(eng::label_pair_find(eng::label_pair_index(), row.pair), &row) << row.pair;
    EXPECT_EQ(eng::label_pair_find(eng::label_pair_index(), "NN NN"), nullptr);
}

TEST_F(Labels, ConstituentsGetTheirBestLabels) {
    const Case cases[] = {
        {"( ( ( DT NN ) VBD ) . )", "( ( (NP DT NN ) VBD ) . )"}, // (NP VBD has no row: "("
        {"( ( IN ( DT NN ) ) ( TO ( DT NN ) ) )", "( (PP IN (NP DT NN ) ) ( TO (NP DT NN ) ) )"},
        {"( ( DT NN ) ( TO VB ) )", "( (NP DT NN ) ( TO VB ) )"},   // the outermost stays "("
        {"( ( ( DT NN ) ( TO ( DT NN ) ) ) . )", "( ( (NP DT NN ) ( TO (NP DT NN ) ) ) . )"},
        {"( NN )", "( NN )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Label(c.in), c.out) << c.in;
}

TEST_F(Labels, ConstituentWithoutScoresStaysPlain) {
    // "(NP (PP" has no row: the constituent of both stays "(".
    EXPECT_EQ(Label("( ( ( ( DT NN ) ( IN ( DT NN ) ) ) . ) )"),
              "( ( ( (NP DT NN ) (PP IN (NP DT NN ) ) ) . ) )");
}

// Equal scores go to the same label whichever of the label strings lies
// first in memory (cells order their keys by address, which differs
// between an optimised build and a debug one).
TEST_F(Labels, EqualScoresGoToTheSameLabelWhereverItsStringLies) {
    for (const char* texts : {"(VP\0(NP", "(NP\0(VP"}) {
        const char* first = texts;
        const char* second = texts + 4;
        ASSERT_NE(tarch::cell_fset(first, 0.5, cells_[0]), nullptr);
        ASSERT_NE(tarch::cell_fset(second, 0.5, cells_[0]), nullptr);
        EXPECT_EQ(Label("( NN )"), "(NP NN )") << first << " before " << second;
    }
}

} // namespace

// The tagging steps on sentences of a small lexicon: the tag lists after a
// given step (punctuation, lexicon, guesses, lexical rules, contextual
// rules) and the final tags; tokens written "p:x" are punctuation marks,
// "x=TAG" come tagged.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "LexiconFixture.h"
#include "etag/TagSentence.h"

namespace {

using namespace eng;

// "closed" and "shut" have the same three tags in a different order, which lets the cases show
// that a contextual rule wants the list exactly as written. Words missing here, such as "gonna" or
// "gizmo", go through the guess.
const char* const kLexicon =
    "the /DT dh @\n"
    "a /DT/LS @\n"
    "dog /NN d o g\n"
    "dogs /NNS/VBZ d o g z\n"
    "barks /NNS/VBZ b aa k s\n"
    "have /VBP/VB h a v\n"
    "we /PRP w ii\n"
    "closed /JJ/VBN/VBD k l ou z d\n"
    "shut /VBD/JJ/VBN sh u t\n"
    "not /RB n o t\n"
    "really /RB r i@ l ii\n"
    "is /VBZ i z\n";

// The order is that of the steps in tag_sentence, and ListsAfterTheStep compares the values with
// >=, so a new step must be put in at its place.
enum Step { Punct, Lexicon, Guess, Lexical, Contextual, Final };

// tags holds one list per token, in token order.
struct StepCase {
    const char* name;
    const char* tokens;
    Step upTo;
    const char* tags; // blank-separated lists, "-" for none
};

// Gives each token the class that the steps expect: 'p' for a mark, 'n' for a word with its tag,
// 'y' for a word to be tagged. The "p:" test comes first, and only the first two characters are
// cut, so "p::-" is the mark ":-".
TagSentence sentence_of(const std::string& tokens) {
    TagSentence s;
    std::istringstream in(tokens);
    for (std::string t; in >> t;) {
        if (t.rfind("p:", 0) == 0) {
            s.add(t.substr(2), "", 'p');
        } else if (const size_t eq = t.find('='); eq != std::string::npos && eq > 0) {
            // An "=" at the very start does not count as the separator, so the token "=" alone
            // stays a plain word and can be tested as a symbol.
            s.add(t.substr(0, eq), t.substr(eq + 1), 'n');
        } else {
            s.add(t, "", 'y');
        }
    }
    return s;
}

// The "-" keeps one entry per token, so a word not yet reached by a step is visible and the lists
// after it do not shift.
std::string lists_of(const TagSentence& s) {
    std::string out;
    for (const std::string& t : s.tags)
        out += (out.empty() ? "" : " ") + (t.empty() ? std::string("-") : t);
    return out;
}

class TagSteps : public LexiconFixture, public ::testing::WithParamInterface<StepCase> {
  protected:
    void SetUp() override {
        LexiconFixture::SetUp();
        Make(kLexicon);
    }
};

// The steps are cumulative and run as in tag_sentence: a case up to Guess has been through the
// punctuation and lexicon steps too. Punctuation needs no condition, being the first step.
TEST_P(TagSteps, ListsAfterTheStep) {
    const StepCase& c = GetParam();
    TagSentence s = sentence_of(c.tokens);
    tag_punctuation(s);
    if (c.upTo >= Lexicon) tag_from_lexicon(lex_, s);
    if (c.upTo >= Guess) guess_unknown(s);
    if (c.upTo >= Lexical) apply_lexical_rules(lex_, s, false);
    if (c.upTo >= Contextual) apply_contextual_rules(s);
    if (c.upTo >= Final) keep_first_tag(s, false);
    EXPECT_EQ(lists_of(s), c.tags) << c.tokens;
}

// Some cases come in pairs that differ in one point. "x's" has no vowel and gets its list from the
// fixed endings, while "cat's" gets another from the suffix table. "closed" changes after "have",
// with up to two words between, but not after "we"; "shut" does not change even after "have".
// "dogs '" puts POS first, and an open quotation turns the pair round.
INSTANTIATE_TEST_SUITE_P(
    Sentences, TagSteps,
    ::testing::Values(
        StepCase{"NameMidSentence", "the Boston dog", Final, "DT NNP NN"},
        StepCase{"FirstACounts", "the Amsterdam dog", Guess, "DT NN NN"},
        StepCase{"SuffixInsideTheTail", "the reorganization", Guess, "DT NN"},
        StepCase{"SuffixOutsideTheTail", "the ring", Guess, "DT NN"},
        StepCase{"Ordinal", "the 21st", Guess, "DT JJ/NN/RB"},
        StepCase{"Numbers", "the 1,000 1990s -5.2", Guess, "DT CD/NN CD/NN CD/NN"},
        StepCase{"EndingRules", "the glass fungus x's cat's cats", Guess,
                 "DT NN NN NN|POS/NN|VBZ NN|POS/NNS|POS/VBZ NNS/VBZ"},
        StepCase{"PossessiveApostrophe", "the dogs p:'", Lexicon, "DT NNS/VBZ POS/''"},
        StepCase{"ApostropheInQuotation", "p:` the dogs p:'", Lexicon, "`` DT NNS/VBZ ''/POS"},
        StepCase{"ClosingQuote", "the dog p:'", Lexicon, "DT NN ''"},
        StepCase{"PunctuationTable", "p:. p:! p:, p:; p:( p:] p:\" p:... p:-- p::- p:?! p:``",
                 Punct, ". . , : ( ) \" : : : . ``"},
        StepCase{"SymbolWords", "# $ % & * = x", Punct, "SYM/# SYM/$ SYM/NN SYM/CC SYM/VBZ/CC SYM/VBZ -"},
        StepCase{"UnknownPunctuationMark", "the p:~", Punct, "- SYM"},
        StepCase{"LongUnknownPunctuation", "the p:<<", Guess, "DT NN"},
        StepCase{"Gonna", "we gonna", Lexical, "PRP VBG|TO/NN"},
        StepCase{"IestOnce", "the happiest", Lexical, "DT JJS/NN"},
        StepCase{"AfterHave", "we have closed", Contextual, "PRP VBP/VB VBN/JJ/VBD"},
        StepCase{"TwoAfterHave", "we have not closed", Final, "PRP VBP RB VBN"},
        StepCase{"ThreeAfterHave", "we have not really closed", Final, "PRP VBP RB RB VBN"},
        StepCase{"NotAfterHave", "we closed", Contextual, "PRP JJ/VBN/VBD"},
        StepCase{"OtherOrderNotApplied", "we have shut", Contextual, "PRP VBP/VB VBD/JJ/VBN"},
        StepCase{"UnknownAtStart", "gizmo is", Contextual, "NNP/NN VBZ"},
        StepCase{"Dollar", "$", Final, "$"},
        StepCase{"VerbAfterNoun", "the dog barks p:.", Final, "DT NN VBZ ."},
        StepCase{"GivenTagKept", "the dog=VB", Final, "DT VB"}),
    [](const auto& info) { return std::string(info.param.name); });

// "<<" is in none of the punctuation tests and is longer than one character, so it must end in
// class 'y', with a message, and not get "SYM" as "~" does.
TEST_F(TagSteps, LongPunctuationIsReportedAsAWord) {
    TagSentence s = sentence_of("p:<<");
    tag_punctuation(s);
    EXPECT_EQ(s.classes[0], 'y');
    EXPECT_NE(Trace().find("\"<<\" punctuation treated as a word by tagger"), std::string::npos);
}

// The character before the list tells where it came from: a blank for the guessed "gonna", a "/"
// for "we" from the lexicon. The whole list is in the trace because keep_first_tag reports before
// it cuts.
TEST_F(TagSteps, VerboseReportsRulesAndLists) {
    TagSentence s = sentence_of("we gonna");
    tag_sentence(lex_, s, true);
    EXPECT_EQ(lists_of(s), "PRP VBG|TO");
    EXPECT_NE(Trace().find("Lexical Rule:  VBG|TO gonna 1 --> gonna/VBG|TO/NN"), std::string::npos)
        << Trace();
    EXPECT_NE(Trace().find("\"gonna\" multiple tag  VBG|TO/NN"), std::string::npos);
    EXPECT_NE(Trace().find("\"we\" multiple tag /PRP"), std::string::npos);
}

// "Dog" is found in lower case but reported as written. Of its two given tags only VB is missing
// from the lexicon's "NN".
TEST_F(TagSteps, CheckReportsTagsMissingFromTheLexicon) {
    check_given_tag(lex_, "Dog", "NN/VB");
    check_given_tag(lex_, "gizmo", "NN");
    EXPECT_NE(Trace().find("\"Dog\" tagged with \"VB\" (not in lexicon tag list \"NN\")"),
              std::string::npos)
        << Trace();
    // The message for VB also holds "NN", but followed by a bracket, so this pattern would match
    // only a report on the tag NN itself.
    EXPECT_EQ(Trace().find("\"NN\" (not"), std::string::npos);
    EXPECT_EQ(Trace().find("gizmo"), std::string::npos);
}

// Every step, the two rule passes included, must accept a sentence with no tokens.
TEST_F(TagSteps, EmptySentenceIsLeftAlone) {
    TagSentence s;
    tag_sentence(lex_, s, false);
    EXPECT_EQ(s.size(), 0u);
}

} // namespace

// The word transcription with a lexicon made by the lexicon writer and a
// rules set made by the rules writer: lexicon readings by tag and variety,
// clitics, hyphenated words, digits and numbers, spelled letters, symbols
// and letter runs through the rules, and the buffer's limit.
#include <gtest/gtest.h>

#include "LexiconFixture.h"
#include "RulesFixture.h"
#include "engcommon/LexEntry.h"
#include "exsc/SpokenNames.h"
#include "exsc/WordTranscription.h"

namespace {

constexpr int kGB = eng::LEX_BRITISH;
constexpr int kUS = eng::LEX_AMERICAN;

// One word per line. A slash before a tag opens its reading, "//" starts a reading for another
// tag, and a lone " / " divides the British form from the American. In "do /VB/VBP" two tags share
// one reading, which is how "don't" tagged VBP finds its base.
const char* const kLexicon =
    "cat /NN k * a t\n"
    "dog /NN d * o g\n"
    "do /VB/VBP d * uu\n"
    "it /PRP i t\n"
    "record /NN r * e . k oo d / r * e . k @@ d // VB r i . k * oo d\n"
    "tomato /NN t @ . m * aa . t ou / t @ . m * ei . t ou\n";

// Builds the lexicon, rules and phone tries afresh for each test. data_ holds pointers to these
// members, so they must stay in place while Word runs.
class Words : public LexiconFixture {
  protected:
    void SetUp() override {
        LexiconFixture::SetUp();
        Make(kLexicon);
        ASSERT_TRUE(eng::phone_tries_build(tries_));
        eng::RuleSet set;
        ASSERT_TRUE(eng::parse_rules_text(RulesText(kSmallRules), set)) << Trace();
        // The encoded bytes go into a member, not a local, so they outlive SetUp and are still
        // there when the tests use rules_.
        block_ = eng::encode_rules(set);
        ASSERT_TRUE(rules_.attach(block_));
        data_ = {&lex_, &rules_, &tries_};
    }
    // Releases in the reverse order of SetUp: the tries first, then what the base fixture holds.
    void TearDown() override {
        eng::phone_tries_free(tries_);
        LexiconFixture::TearDown();
    }
    // Takes the tag before the comment, while transcribe_word takes the comment first. A refused
    // word comes back as "<null>", so it can't be mistaken for an empty transcription.
    std::string Word(const char* w, const char* tag = nullptr, int variant = kGB,
                     const char* comment = nullptr, size_t limit = 767) {
        eng::TextOut out{{}, limit};
        if (!eng::transcribe_word(data_, w, comment, tag, variant, false, out)) return "<null>";
        return out.text;
    }
    eng::PhoneTries tries_;
    std::vector<uint8_t> block_; // as the engine holds it
    eng::RuleView rules_;
    eng::XscData data_;
};

struct Case {
    const char* word;
    const char* tag;
    int variant;
    const char* comment;
    const char* out;
};

// The place of the stress mark shows which path a part took: lexicon readings have it before the
// vowel, rule-made ones after it. "tat-dog" shows both, "t a * t" from the rules and "d * o g"
// from the lexicon.
TEST_F(Words, Transcriptions) {
    const Case cases[] = {
        {"Cat", "NN", kGB, nullptr, "k * a t"},                       // lexicon, lower-cased
        {"record", "VB", kGB, nullptr, "r i . k * oo d"},              // tag-specific
        {"record", nullptr, kUS, nullptr, "r * e . k @@ d"},           // no tag: the first tag's, American
        {"record", "NN", kUS, nullptr, "r * e . k @@ d"},              // American form
        {"tomato", "NN", kUS, nullptr, "t @ . m * ei . t ou"},
        {"don't", "VBP", kGB, nullptr, "d * uu . n t"},                // clitic on a known base
        {"it's", nullptr, kGB, nullptr, "i t s"},
        {"dog'll", nullptr, kGB, nullptr, "d * o g . l"},
        {"cat-dog", nullptr, kGB, nullptr, "k * a t + d * o g"},      // two parts
        {"cat-dog-cat", nullptr, kGB, nullptr, "k * a t | d * o g | k * a t"}, // three
        {"tat-dog", nullptr, kGB, nullptr, "t a * t + d * o g"},      // unknown part by the rules
        {"dog-tat", nullptr, kGB, nullptr, "d * o g + t a * t"},
        {"Z", nullptr, kUS, nullptr, "z * ii"},                         // spelled one letter
        {"Z", nullptr, kGB, nullptr, "z * e d"},
        {"42", nullptr, kGB, nullptr, "f * oo . t ii | t * uu"},         // two digits: a number
        {"42", nullptr, kUS, nullptr, "f * oo r . t ii | t * uu"},
        {"10", nullptr, kGB, nullptr, "t * e n"},
        {"042", nullptr, kGB, nullptr, "z * i@ . r ou | f * oo r | t * uu"}, // digit by digit
        {"123", nullptr, kGB, nullptr, "w * uh n | t * uu | th r * ii"},
        {"U.S.", nullptr, kGB, "_INITIALS_", "y * uu | * e s"},           // initials spelled
        {"TD", nullptr, kGB, "_UC_", "t * ii | d * ii"},
        {"tee", nullptr, kGB, nullptr, "t ii *"},                       // rules, stressed
        {"$", nullptr, kUS, nullptr, "d * o . l @@"},                   // symbol by name
        {"a%", nullptr, kGB, nullptr, "* ei | p @ . s * e n t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Word(c.word, c.tag, c.variant, c.comment), c.out) << c.word;
}

// Each number ends with " | ", which transcribe_word leaves off its result. "@ n d" comes before a
// remainder under a hundred: 105 has it before five and 1000007 before seven, but 2000 has no
// remainder and so none.
TEST_F(Words, NumberWords) {
    const struct {
        long v;
        int variant;
        const char* out;
    } cases[] = {
        {0, kGB, "z * i@ . r ou | "},
        {14, kUS, "f oo r . t * ii n | "},
        {40, kGB, "f * oo . t ii | "},
        {105, kGB, "w * uh n | h ~ uh n . d r @ d | @ n d | f * ai v | "},
        {2000, kGB, "t * uu | th ~ au . z n d | "},
        {1000007, kUS, "w * uh n | m ~ i . l y @ n | @ n d | s * e . v n | "},
        {-3, kGB, "m * ai . n @ s | th r * ii | "},
    };
    for (const auto& c : cases) {
        eng::TextOut out{{}, 767};
        eng::number_transcription(c.v, c.variant, out);
        EXPECT_EQ(out.text, c.out) << c.v;
    }
}

TEST_F(Words, CharNameTable) {
    ASSERT_EQ(eng::char_names().size(), 128u);
    for (int c = 0; c < 128; ++c) {
        const eng::SpokenName& n = eng::char_names()[static_cast<size_t>(c)];
        EXPECT_TRUE(std::string(n.british).ends_with(" | ")) << c;
        // The American name may be null, and a std::string must not be made from a null pointer.
        if (n.american) { EXPECT_TRUE(std::string(n.american).ends_with(" | ")) << c; }
    }
    // In ASCII a small letter is 32 above its capital, so 'a' (97) is compared with 'A' (65).
    for (int c = 'a'; c <= 'z'; ++c)
        EXPECT_STREQ(eng::char_names()[static_cast<size_t>(c)].british,
                     eng::char_names()[static_cast<size_t>(c - 32)].british);
    eng::TextOut out{{}, 767};
    // 0xC1 is 193; without its top bit it is 65, inside the table's 128 entries.
    eng::char_name(0xC1, kGB, out); // named by its lowest seven bits: 'A'
    EXPECT_EQ(out.text, "* ei | ");
}

TEST_F(Words, BufferLimitCutsEveryCopy) {
    // Exactly ten characters are kept, and the join reads " + " although the whole word is joined
    // with " | ".
    EXPECT_EQ(Word("cat-dog-cat", nullptr, kGB, nullptr, 10), "k * a t + ");
    // Two characters come back, not five: the limit is a ceiling, not a length that must be
    // filled.
    EXPECT_EQ(Word("123", nullptr, kGB, nullptr, 5), "w ");
    std::string longWord(300, 't');
    EXPECT_LE(Word(longWord.c_str(), nullptr, kGB, nullptr, 767).size(), 767u);
}

} // namespace

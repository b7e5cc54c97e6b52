// The grammar rules and the lexicon: sentences classified against the
// fixture lexicon (tests/data/lexico), the rewrites and ending tables at
// their edges, the bisection look-up against a linear scan of the file,
// and the lexicon's reader into static data.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bgra/GramLexicon.h"
#include "bgra/GramRules.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

// Checks the grammar rules at three levels: whole sentences through GraAnalyse, single rewrites
// and ending tables, and the lexicon beneath them. The Lexicon fixture reads the test file, puts
// it in the block layout of the reader and opens it for look-ups, so most tests need no static
// data. Sentences builds on that fixture to compare class numbers, and other tests damage the
// bytes or the count to probe the limits. The last test alone goes through the real loader and has
// to set up and release the static data itself.
std::string Data(const std::string& name) {
    return std::string(VANTOR_TEST_DATA) + "/" + name;
}

// Binary mode keeps the bytes as they are, which the fixed 27-byte records depend on. A file that
// cannot be opened yields an empty string, not an error.
std::string FileBytes(const std::string& name) {
    std::ifstream f(Data(name), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The block as the reader stores it: count word (size / 27 + 1), then the file.
std::vector<uint8_t> BlockOf(const std::string& bytes) {
    // The count is one more than the number of whole records: 270 bytes give 11, not 10. The
    // look-up has to cope with that extra one.
    const uint32_t count = static_cast<uint32_t>(bytes.size() / 27 + 1);
    std::vector<uint8_t> b(4 + bytes.size());
    // The count is stored low byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
    std::copy(bytes.begin(), bytes.end(), b.begin() + 4);
    return b;
}

class Lexicon : public ::testing::Test {
  protected:
    // The block is a member, so it lives as long as the lexicon opened on it.
    void SetUp() override {
        block_ = BlockOf(FileBytes("lexico"));
        lex_ = LexiconOfBlock(block_.data(), block_.size());
    }
    std::vector<int> Classify(const std::vector<std::string>& words) {
        std::vector<BrzWord> ws;
        for (const std::string& w : words) {
            BrzWord b;
            b.text = w;
            ws.push_back(b);
        }
        // A refused sentence is reported here, and the comparison of the classes then still runs
        // on the unchanged words.
        EXPECT_EQ(GraAnalyse(lex_, ws), GRA_OK);
        std::vector<int> out;
        for (const BrzWord& b : ws)
            out.push_back(b.gramClass);
        return out;
    }
    std::vector<uint8_t> block_;
    GramLexicon lex_;
};

// Words are given in Latin-1, as GraAnalyse takes them, with one class number for each word. The
// name becomes part of the test name, so it may hold only letters, digits and underscores and must
// not repeat.
struct SentenceCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<int> classes;
};

// SetUp runs for each case, so no sentence sees a lexicon changed by another.
class Sentences : public Lexicon, public ::testing::WithParamInterface<SentenceCase> {};

} // namespace

TEST_P(Sentences, GetTheirClassNumbers) {
    EXPECT_EQ(Classify(GetParam().words), GetParam().classes);
}

// The expected values are class numbers, not sets: set 2 reads as 1 and set 4 as 2. "leoha" loses
// its "h", becomes "lea~o" through the feminine table and so gets class 0. "Xpto" has an empty set
// after the first pass and gets 12 from the context rules because a word follows it. In new words,
// a hex escape swallows any hex digits after it, so a letter from a to f there needs a split
// literal.
INSTANTIATE_TEST_SUITE_P(
    Rules, Sentences,
    ::testing::Values(
        // possi'veis is found through its singular possi'vel (62) and keeps 1, 4, 16 of it.
        SentenceCase{"PluralThroughSingular", {"poss\xEDveis"}, {2}},
        SentenceCase{"FeminineThroughMasculine", {"irm\xE3"}, {0}},
        SentenceCase{"LeoaAsLeao", {"leoa"}, {0}},
        SentenceCase{"MenteIsAdverb", {"rapidamente"}, {6}},
        SentenceCase{"GemIsNoun", {"viagem"}, {0}},
        SentenceCase{"EmAfterOtherLetterIsVerb", {"falem"}, {1}},
        SentenceCase{"CapitalisedInsideSentence", {"zumbi", "Maria"}, {0, 12}},
        SentenceCase{"CapitalisedFirstWordLookedUpLowerCase", {"Casa"}, {1}},
        SentenceCase{"CapitalisedFirstUnknownBecomes4096", {"Xpto", "zumbi"}, {12, 0}},
        SentenceCase{"PunctuationWords", {"zumbi", ",", "\"ola", "."}, {0, 11, 11, 11}},
        SentenceCase{"NoClass", {"xyz"}, {13}}, SentenceCase{"SilentHAfterEOrO", {"leoha"}, {0}},
        // rule A8: after the determiner "a", casa (6) keeps only the bits 0x35.
        SentenceCase{"DeterminerNarrowsNext", {"a", "casa"}, {3, 2}},
        SentenceCase{"CasaAlone", {"casa"}, {1}},
        // rule B2: que (0x410) between words without bit 2 becomes 1024.
        SentenceCase{"QueWithoutVerbsIsClass10", {"xyz", "que", "xyz"}, {13, 10, 13}},
        // rule A15: a pronoun set before a verb keeps 16.
        SentenceCase{"QueBeforeVerbIsPronoun", {"que", "falem"}, {4, 1}},
        // rule A6 does not apply to "se": rule A12 neither, so se keeps 128 as it is.
        SentenceCase{"SeBeforeVerb", {"se", "falem"}, {7, 1}},
        // rule A9: n exactly 5 after a noun becomes 4 (adjective).
        SentenceCase{"FiveAfterNounIsAdjective", {"menino", "cansada"}, {0, 2}},
        // rule B5: a last word of set 5 with no neighbour 1 becomes a noun.
        SentenceCase{"FiveLastWordIsNoun", {"xyz", "cansada"}, {13, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lexicon, BisectionAgreesWithEveryRecordAndMisses) {
    const std::string bytes = FileBytes("lexico");
    for (size_t at = 0; at + 27 <= bytes.size(); at += 27) {
        // The expected value is parsed straight from the record, independently of the look-up.
        // Adding "x" probes a miss next to each entry, so the fixture must not hold a word that is
        // another plus "x".
        std::istringstream rec(bytes.substr(at, 27));
        std::string word;
        uint32_t value = 0;
        rec >> word >> value;
        EXPECT_EQ(LexiconLookup(lex_, word), value) << word;
        EXPECT_EQ(LexiconLookup(lex_, word + "x"), 0u) << word;
    }
    // These misses cover the edges: a key before all the words, one after them, and a mere prefix
    // of "casa".
    EXPECT_EQ(LexiconLookup(lex_, ""), 0u);
    EXPECT_EQ(LexiconLookup(lex_, "\xFF"), 0u);
    EXPECT_EQ(LexiconLookup(lex_, "cas"), 0u);
}

TEST_F(Lexicon, TrailingPartRecordIsNeverSearched) {
    // The count made by BlockOf includes the part record at the end. "zzzz" sorts after "zumbi"
    // and so drives the search towards that tail.
    std::vector<uint8_t> b = BlockOf(FileBytes("lexico_tail"));
    GramLexicon lex = LexiconOfBlock(b.data(), b.size());
    EXPECT_EQ(LexiconLookup(lex, "zumbi"), 1u);
    EXPECT_EQ(LexiconLookup(lex, "zzzz"), 0u);
}

// The loader refuses a file the bisection could not search whole.
TEST(LexiconFile, DamageIsNamed) {
    const std::string whole = FileBytes("lexico");
    // A null result, meaning no damage, is turned into an empty string so that both outcomes
    // compare as text.
    auto damage = [](const std::string& b) {
        const char* why = LexiconDamage(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        return std::string(why ? why : "");
    };
    EXPECT_EQ(damage(whole), "");
    // Zero is a whole multiple of 27, so the empty file needs a reason of its own.
    EXPECT_EQ(damage(""), "empty");
    EXPECT_EQ(damage(whole.substr(0, whole.size() - 1)), "not a whole number of 27-byte records");
    std::string unsorted = whole;
    // Only the first letter changes: the size and the record's form stay valid, and the order
    // alone is wrong.
    unsorted.replace(0, 1, "z");
    EXPECT_EQ(damage(unsorted), "records out of order");
    std::string noClass = whole;
    // The blank record keeps its 27 bytes, so the size check passes and the missing word and
    // number are what is reported.
    noClass.replace(0, 27, std::string(26, ' ') + "\n");
    EXPECT_EQ(damage(noClass), "a record is not a word, a blank and its class number");
    EXPECT_EQ(damage(FileBytes("lexico_tail")), "not a whole number of 27-byte records");
}

TEST_F(Lexicon, CountBeyondTheBlockIsBounded) {
    // These are the two low bytes of the count, which now claims at least 65535 records. The
    // lexicon is opened again so that the new count is read, and the block size has to limit the
    // search.
    block_[0] = 0xFF, block_[1] = 0xFF; // a damaged count
    GramLexicon lex = LexiconOfBlock(block_.data(), block_.size());
    EXPECT_EQ(LexiconLookup(lex, "zumbi"), 1u);
    EXPECT_EQ(LexiconLookup(lex, "zzzzz"), 0u);
}

TEST(GramRules, BadWordsFailWithoutChange) {
    GramLexicon none;
    std::vector<BrzWord> ws(2);
    ws[0].text = "casa";
    // The 9 is a marker: the second word is the bad one, so finding it intact shows that nothing
    // is written before all words have been checked.
    ws[0].gramClass = 9;
    EXPECT_EQ(GraAnalyse(none, ws), GRA_WORD_EMPTY);
    EXPECT_EQ(ws[0].gramClass, 9);
    ws[1].text = std::string(51, 'a');
    EXPECT_EQ(GraAnalyse(none, ws), GRA_WORD_TOO_LONG);
    // Exactly 50 letters are still accepted, and a lexicon without a block is enough for a
    // successful run.
    ws[1].text = std::string(50, 'a');
    EXPECT_EQ(GraAnalyse(none, ws), GRA_OK);
}

// The function pointer lets one test body serve all the rewrites, which share the same signature.
struct RewriteCase {
    const char* word;
    std::string (*rewrite)(std::string_view);
    const char* expected;
};

class Rewrites : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrites, ReplaceTheFirstMatchingEnding) {
    EXPECT_EQ(GetParam().rewrite(GetParam().word), GetParam().expected);
}

// The results are keys for a look-up and need not be real words: "papeis" without its accent takes
// "eis" and gives "papil". The one-letter and empty inputs check that nothing is read before the
// start of the word.
INSTANTIATE_TEST_SUITE_P(
    Tables, Rewrites,
    ::testing::Values(RewriteCase{"ma~os", GraPluralToSingular, "ma~o"},
                      RewriteCase{"lio~es", GraPluralToSingular, "lia~o"},
                      RewriteCase{"possi'veis", GraPluralToSingular, "possi'vel"},
                      RewriteCase{"papeis", GraPluralToSingular, "papil"},
                      RewriteCase{"flores", GraPluralToSingular, "flor"},
                      RewriteCase{"casas", GraPluralToSingular, "caso"},
                      RewriteCase{"s", GraPluralToSingular, ""},
                      RewriteCase{"mar", GraPluralToSingular, "mar"},
                      RewriteCase{"leoa", GraFeminineToMasculine, "lea~o"},
                      RewriteCase{"irma~", GraFeminineToMasculine, "irma~o"},
                      RewriteCase{"senhora", GraFeminineToMasculine, "senhor"},
                      RewriteCase{"europe'ia", GraFeminineToMasculine, "europeu"},
                      RewriteCase{"a", GraFeminineToMasculine, "o"},
                      RewriteCase{"casara~o", GraAugmentativeToBase, "casaro"},
                      RewriteCase{"x", GraDropLastLetter, ""},
                      RewriteCase{"", GraDropLastLetter, ""}));

TEST(GramRules, EndingTablesInTheirOrder) {
    EXPECT_EQ(GraDerivedEnding("livrinhos"), 5u);
    // This holds only while "zinho" is tried before "inho", which would give 5.
    EXPECT_EQ(GraDerivedEnding("cafezinho"), 1u);
    EXPECT_EQ(GraDerivedEnding("lindi'ssimas"), 4u);
    EXPECT_EQ(GraDerivedEnding("mesa"), 0u);
    EXPECT_EQ(GraSuffixDefault("ama'veis"), 4u);
    // With no letter before "em" the exception for "g" cannot apply.
    EXPECT_EQ(GraSuffixDefault("em"), 2u);
    EXPECT_EQ(GraSuffixDefault("garagem"), 1u);
    EXPECT_EQ(GraSuffixDefault("pensamento"), 1u);
    EXPECT_EQ(GraSuffixDefault("artista"), 5u);
    EXPECT_EQ(GraSuffixDefault("xyz"), 0u);
    EXPECT_EQ(GraClassNumber(0), 13);
    // Bit 13 lies outside the numbered classes and counts as none; with bit 11 also set, the next
    // line gives 11.
    EXPECT_EQ(GraClassNumber(0x2000), 13);
    EXPECT_EQ(GraClassNumber(0x2800), 11);
}

TEST(GramRules, AccentsAndDeterminers) {
    // 0xEB has no replacement and stays a single byte, which the context rules rely on when they
    // compare a text with it.
    EXPECT_EQ(GraAccentsToAscii("\xC0\xE3\xE7\xFC\xEB"), "A`a~c,u\"\xEB");
    EXPECT_EQ(GraIsDeterminer("Aquelas"), 1);
    EXPECT_EQ(GraIsDeterminer("nas"), 1);
    EXPECT_EQ(GraIsDeterminer("naz"), 0);
}

TEST(LexiconLoad, ReadsTheFileIntoStaticData) {
    SycResetReporting();
    FILE* trace = std::tmpfile();
    SycSetTraceFile(trace);
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, "lexico", VANTOR_TEST_DATA, nullptr);
    ASSERT_TRUE(e);
    ASSERT_EQ(SycLoadStad(LexiconLoad, SYC_ZONE_EXEC, e, nullptr), 1);
    GramLexicon lex = LexiconOf(e);
    // 1040 is 0x410, the undecided set that the context rules later settle as 16 or 1024.
    EXPECT_EQ(LexiconLookup(lex, "que"), 1040u);
    EXPECT_EQ(LexiconLookup(lex, "abacate"), 1u);
    SycStad missing = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, "/nonexistent/lexico", nullptr);
    ASSERT_TRUE(missing);
    // The loader is called directly to see its own result: it must return 0 and also leave the
    // entry marked as failed.
    EXPECT_EQ(LexiconLoad(SYC_ZONE_EXEC, missing, nullptr), 0);
    EXPECT_EQ(missing.state(), SYC_STAD_FAILED);
    SycFreeInitStatic();
    SycFreeExecStatic();
    // The trace is detached before its file is closed, so that no later message is written to a
    // closed file.
    SycSetTraceFile(nullptr);
    std::fclose(trace);
    SycResetReporting();
}

// The Polish letter rules, stress, syllables and the rules across the word
// boundary, with empty lexicons and with lexicons made by the writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PolishLexiconWriter.h"
#include "polish/Latin2.h"
#include "polish/PhpRules.h"

namespace {

// Runs the Polish letter rules without a task. The writer turns lexicon texts into bytes, these
// are loaded into tables, and a word passes through normalising, transcription, syllables,
// assimilation and output codes, in the order the pphp task uses. The result is compared as one
// string that still holds the class marks and the following word, which the task cuts off. The
// tables point into the line arrays of their own object, so a copied Lexicons would go on reading
// the arrays of the first one; pass it by reference.
struct Lexicons {
    char dictLines[pol::kDictLines * pol::kDictWidth];
    int dictLengths[pol::kDictLines];
    char dipsLines[pol::kDipsLines * pol::kDipsWidth];
    int dipsLengths[pol::kDipsLines];
    pol::PhpLexicon dict{pol::kDictWidth, pol::kDictLines, 0, dictLines, dictLengths};
    pol::PhpLexicon dips{pol::kDipsWidth, pol::kDipsLines, 0, dipsLines, dipsLengths};
    Lexicons(const std::string& dictText = "", const std::string& dipsText = "") {
        const auto d = polish_lexicon::MakeLexicon(polish_lexicon::Kind::Dict, dictText);
        const auto p = polish_lexicon::MakeLexicon(polish_lexicon::Kind::Dips, dipsText);
        // ASSERT macros cannot be used in a constructor, so a refused text is only reported here
        // and loading goes on.
        EXPECT_TRUE(d.ok && p.ok);
        pol::php_load_lines(&dict, d.bytes.c_str());
        pol::php_load_lines(&dips, p.bytes.c_str());
    }
};

// A word (and the next one) as the transcriber marks it, in output codes.
std::string Transcribe(const std::string& utf8, const std::string& nextUtf8 = "",
                       const Lexicons& lex = Lexicons()) {
    pol::PolClasses cl;
    pol::php_build_classes(&cl);
    unsigned char letters[pol::kPhpBuffer], ph[pol::kPhpBuffer], work[pol::kPhpBuffer],
        scratch[pol::kPhpBuffer], marked[pol::kPhpBuffer];
    std::memset(ph, ' ', sizeof ph);
    auto fill = [&](const std::string& w) {
        std::memset(letters, ' ', sizeof letters);
        int n = 0;
        for (unsigned char c : pol::Latin2OfUtf8(w))
            n = pol::php_normalise_letter(letters, n, c);
        return n;
    };
    int n = fill(utf8);
    int len = pol::php_transcribe(ph, 0, work, letters, n, cl, lex.dict, lex.dips);
    if (!nextUtf8.empty()) {
        n = fill(nextUtf8);
        // The blank at len is the word boundary, and the next word starts one past it. With both
        // words in one buffer the later steps can work across the boundary: w becomes v before
        // domu but f before parku.
        ph[len] = ' ';
        len = pol::php_transcribe(ph, len + 1, work, letters, n, cl, lex.dict, lex.dips);
    }
    std::memset(scratch, ' ', sizeof scratch);
    const int m = pol::php_syllabification(marked, scratch, ph, len, cl);
    unsigned char out[pol::kPhpBuffer];
    const int a = pol::php_assimilation(out, marked, m, cl);
    char codes[2 * pol::kPhpBuffer];
    const int c = pol::php_codes_out(codes, sizeof codes, out, a);
    std::string s(codes, static_cast<size_t>(c));
    // Codes are padded with blanks, so the tail is trimmed to let expected strings end at their
    // last mark; blanks inside stay.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

struct WordCase {
    const char* word;
    const char* next;
    const char* codes;
};

class Words : public ::testing::TestWithParam<WordCase> {};
TEST_P(Words, LettersGiveTheirPhonemes) {
    EXPECT_EQ(Transcribe(GetParam().word, GetParam().next), GetParam().codes) << GetParam().word;
}
// A phoneme takes two characters, a stress or syllable mark one: Rzeka is "Z ", *, "e ", =, "k ",
// "a ", =. In these cases ' stresses a word of one syllable and * a longer one, and the word
// boundary prints as two blanks.
INSTANTIATE_TEST_SUITE_P(
    Rules, Words,
    ::testing::Values(WordCase{"Dziś", "", "Dz'i s'="}, WordCase{"Chleb", "", "x l 'e p ="},
                      WordCase{"Rzeka", "", "Z *e =k a ="}, WordCase{"marznie", "", "m *a r =z n'e ="},
                      WordCase{"Wszyscy", "", "f S *I s =tsI ="},
                      WordCase{"Byliśmy", "", "b *I =l i s'=m I ="},
                      WordCase{"matka", "", "m *a t =k a ="}, WordCase{"kot", "", "k 'o t ="},
                      WordCase{"w", "domu", "v   d *o =m u ="}, WordCase{"w", "parku", "f   p *a r =k u ="},
                      WordCase{"ząb", "", "z 'o N p ="}, WordCase{"ręka", "", "r *e N =k a ="},
                      WordCase{"Xawery", "", "k s a =v *e =r I ="},
                      WordCase{"samochodami", "", "s a =m o =x o =d *a =m i ="},
                      WordCase{"auto", "", "*a w =t o ="}, WordCase{"kiedy", "", "k'*e =d I ="}));

TEST(Lexicons, ExceptionsAndFunctionWords) {
    const Lexicons lex("tam\tt'am\nprze*\tpSe\n", "i\t@\n*ami\t%\nna*\t$\n");
    // A whole word of the exception lexicon keeps its own stress.
    EXPECT_EQ(Transcribe("tam", "", lex), "t 'a m =");
    // A beginning: its transcription, then the rules for the rest.
    EXPECT_EQ(Transcribe("przed", "", lex), "p S 'e t =");
    // The class mark comes first, then a blank that prints as two, then the word by the rules. A
    // star stands for the open side of an entry: *ami matches the end of domami, na* the beginning
    // of nad.
    EXPECT_EQ(Transcribe("i", "", lex), "@  'i =");
    EXPECT_EQ(Transcribe("domami", "", lex), "%  d o =m *a =m i =");
    EXPECT_EQ(Transcribe("nad", "", lex), "$  n 'a t =");
}

TEST(Lexicons, ALineTooLongEndsTheTable) {
    char lines[3 * 30];
    int lengths[3];
    pol::PhpLexicon t{30, 3, 0, lines, lengths};
    const std::string text = "a\t@\r\n\r\nbb\t%\n" + std::string(30, 'x') + "\ncc\t$\n";
    EXPECT_EQ(pol::php_load_lines(&t, text.c_str()), 2);
    EXPECT_STREQ(t.line(1), "bb\t%");
    // Each load starts the table afresh, and a fourth line is dropped when there are three slots.
    EXPECT_EQ(pol::php_load_lines(&t, ""), 0);
    EXPECT_EQ(pol::php_load_lines(&t, "a\nb\nc\nd\n"), 3);
}

TEST(Lexicons, WriterRefusesWhatTheReaderWouldNotTake) {
    EXPECT_FALSE(polish_lexicon::MakeLexicon(polish_lexicon::Kind::Dips, std::string(30, 'a') + " @").ok);
    EXPECT_FALSE(polish_lexicon::MakeLexicon(polish_lexicon::Kind::Dips, "ab @@").ok);
    EXPECT_TRUE(polish_lexicon::MakeLexicon(polish_lexicon::Kind::Dict, "# comment\n\nżółw\tZ'uw\n").ok);
    // The writer takes UTF-8 and gives Latin-2, one byte for each Polish letter.
    EXPECT_EQ(polish_lexicon::MakeLexicon(polish_lexicon::Kind::Dict, "żółw\tZ'uw\n").bytes, "\xBF\xF3\xB3w\tZ'uw\n");
}

TEST(Buffers, LongInputIsCutNotOverrun) {
    // Transcribe has no cut between its two calls, unlike the task, so the rule functions must
    // keep to the buffers by themselves.
    const std::string longWord(1100, 'a');
    const std::string codes = Transcribe(longWord, longWord);
    EXPECT_LE(codes.size(), 2u * pol::kPhpBuffer);
}

} // namespace

// The three phonetic scanners on their own: every telling result of the
// grapheme-to-phoneme rules and their edge cases, the rule table counted
// row by row in the rule file, the stress rules with their tags and next
// tags, the syllable division, and output limits.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ItaPhonetics.h"

namespace {

// The result is cut at the returned pointer, not at the terminating zero, so each comparison also
// checks the position the scanner reports. The buffer leaves room beyond the default limit of 767
// and its zero.
std::string G2p(const std::string& word, int maxLen = 767) {
    char out[1024];
    char* end = ita::ita_g2p(word.c_str(), out, maxLen);
    return std::string(out, static_cast<size_t>(end - out));
}

// The defaults stand for a word without a tag and with nothing after it. A null next tag and an
// empty one are different inputs to the scanner, so cases that need the empty context pass ""
// explicitly.
std::string Stress(const std::string& xsc, std::string* tag = nullptr, const char* next = nullptr,
                   int maxLen = 767) {
    char out[1024];
    char* end = ita::ita_stress(xsc.c_str(), out, tag, next, maxLen);
    return std::string(out, static_cast<size_t>(end - out));
}

std::string Syllables(const std::string& xsc, int maxLen = 767) {
    char out[1024];
    char* end = ita::ita_syllabify(xsc.c_str(), out, maxLen);
    return std::string(out, static_cast<size_t>(end - out));
}

// Input and expected output of one scanner call, shared by the phoneme and the syllable tables.
// Spellings are Latin-1 bytes, so accented letters are written as hex escapes.
struct Pair {
    const char* in;
    const char* out;
};

class G2pTelling : public ::testing::TestWithParam<Pair> {};

TEST_P(G2pTelling, WordGivesItsPhonemes) {
    EXPECT_EQ(G2p(GetParam().in), GetParam().out) << GetParam().in;
}

// Blanks and marks are part of the expected text: casina ends in a blank, and città already gets
// its stress mark here, whereas più gets none. Case matters too, since a lone e stays unmarked and
// a lone E becomes 'e.
INSTANTIATE_TEST_SUITE_P(
    Results, G2pTelling,
    ::testing::Values(Pair{"casa", "kasa"}, Pair{"che", "ke"}, Pair{"zero", "dzero"},
                      Pair{"raggio", "raddZo"}, Pair{"sbaglio", "zbaLo"}, Pair{"chiesa", "kjEza"},
                      Pair{"gnocchi", "JOkki"}, Pair{"figlio", "fiLo"}, Pair{"scienza", "SEntsa"},
                      Pair{"ghiaccio", "gjattSo"}, Pair{"quando", "kwando"},
                      Pair{"guerra", "gwErra"}, Pair{"pizza", "pittsa"}, Pair{"azione", "atsjone"},
                      Pair{"poesia", "poezia"}, Pair{"uomo", "wOmo"}, Pair{"ieri", "jEri"},
                      Pair{"citt\xE0", "tSitt'a"}, Pair{"perch\xE9", "pErk'e"},
                      Pair{"hotel", "otEl"}, Pair{"taxi", "taksi"}, Pair{"ed", "Ed"},
                      Pair{"magistero", "madZist'Ero"}, Pair{"saprofita", "sapr'Ofita"},
                      // Rows of the rule kinds.
                      Pair{"A", "'a"}, Pair{"h", "akka"}, Pair{"w", "d'Oppjavu"},
                      Pair{"z", "dzEta"}, Pair{"frame", "frEjm"}, Pair{"frames", "frEjm"},
                      Pair{"computer", "kOmpjutEr"}, Pair{"molto", "molto"}, Pair{"pi\xF9", "pju"},
                      Pair{"autonoma", "aut'Onoma"}, Pair{"enciclopedia", "EntSiklopedia"},
                      Pair{"organizzare", "Organiddzare"}, Pair{"byte", "b'ajt"},
                      // Edge cases.
                      Pair{"a", "a"}, Pair{"e", "e"}, Pair{"E", "'e"}, Pair{"\xE8", "E"},
                      Pair{"caff\xE8", "kaff'E"}, Pair{"casina", "kazina "},
                      Pair{"stiano", "st'iano"}, Pair{"diano", "d'iano"}, Pair{"Roma", "ROma"},
                      Pair{"...", ""}, Pair{"", ""}, Pair{"mio", "mio"}, Pair{"via", "via"},
                      Pair{"glia", "glia"}, Pair{"aglia", "aLa"}));

// The words frame and frames both give frEjm by their own rows. A longer word that merely begins
// with the same letters must not pick up that result, and fram at its start shows the letters
// being read one by one.
TEST(G2p, PrefixOfAnExceptionGoesThroughTheOrdinaryRules) {
    EXPECT_NE(G2p("frameworks").substr(0, 5), "frEjm");
    EXPECT_EQ(G2p("frameworks").substr(0, 4), "fram");
}

TEST(G2p, OutputStopsAtTheCapacity) {
    EXPECT_EQ(G2p("casa", 3), "kas");
    // A rule's output is written whole or not at all. The first piece of chiesa has four
    // characters, so a limit of 3 leaves the result empty, and a limit of 4 takes that piece and
    // drops the final a.
    EXPECT_EQ(G2p("chiesa", 3), ""); // "kjEz" does not fit: nothing after it
    EXPECT_EQ(G2p("chiesa", 4), "kjEz");
    EXPECT_EQ(G2p("ciao", 1), ""); // "tS" does not fit
    EXPECT_EQ(G2p(std::string(900, 'b'), 767).size(), 767u);
}

// The rule file holds the 617 rows of the table, each once, in row order,
// as the last number of its action comment.
TEST(G2p, RuleFileHoldsTheWholeTableInOrder) {
    std::ifstream f(ITA_G2P_RULES);
    ASSERT_TRUE(f) << ITA_G2P_RULES;
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    // The rules lie between the first two separator lines. The second search starts one character
    // later so that it cannot find the first separator again. If there is no separator at all,
    // npos + 1 wraps to 0, the second search fails as well, and the one assertion covers both
    // cases.
    const size_t rules = text.find("\n%%\n");
    const size_t end = text.find("\n%%\n", rules + 1);
    ASSERT_NE(end, std::string::npos);
    std::istringstream lines(text.substr(rules, end - rules));
    // Captures the number in an action that opens with a brace and a comment holding just that
    // number. Lines without such a comment are skipped and do not count as rows.
    std::regex row(R"(\{ /\* (\d+) \*/)");
    int expect = 1;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        EXPECT_EQ(std::stoi(m[1]), expect) << line;
        // The expected number advances even after a mismatch, so a missing row makes the rows
        // after it fail too, and the first failure reported shows where the gap is. Having started
        // at 1, the counter ends one above the number of rows.
        ++expect;
    }
    EXPECT_EQ(expect - 1, 617);
}

// One call of the stress scanner. The field tagAfter is compared only when a tag is given, because
// the scanner may rewrite the tag it is handed; cases without a tag leave it empty.
struct StressCase {
    const char* in;
    const char* tag; // nullptr: no tag
    const char* next;
    const char* out;
    const char* tagAfter;
};

class StressTelling : public ::testing::TestWithParam<StressCase> {};

TEST_P(StressTelling, TranscriptionGetsItsMark) {
    const StressCase& c = GetParam();
    // The scanner gets a pointer to this local copy, so a rewritten tag shows up here and the
    // table stays untouched. A case without a tag passes a null pointer, not an empty string.
    std::string tag = c.tag ? c.tag : "";
    EXPECT_EQ(Stress(c.in, c.tag ? &tag : nullptr, c.next), c.out) << c.in;
    if (c.tag) {
        EXPECT_EQ(tag, c.tagAfter) << c.in;
    }
}

// The kapitano rows show the tag at work: CN gives kapit'ano and stays, CV gives k'apitano, and CW
// gives k'apitano and comes back as CV. For kammino, CW keeps both the other stress and the tag.
// The ma rows depend on what follows: unmarked before CW, marked before a comma or nothing. An
// input that already has a mark keeps it, and of two marks only the first survives.
INSTANTIATE_TEST_SUITE_P(
    Results, StressTelling,
    ::testing::Values(
        StressCase{"kaza", nullptr, nullptr, "k'aza", ""},
        StressCase{"dZEnErale", nullptr, nullptr, "dZEnEr'ale", ""},
        StressCase{"nElson", nullptr, nullptr, "n'Elson", ""},
        StressCase{"tavOla", nullptr, nullptr, "t'avOla", ""},
        StressCase{"katastrOfe", nullptr, nullptr, "kat'astrOfe", ""},
        StressCase{"rapido", nullptr, nullptr, "r'apido", ""},
        StressCase{"ditono", nullptr, nullptr, "d'itono", ""},
        StressCase{"antOn", nullptr, nullptr, "ant'On", ""},
        StressCase{"tEksano", nullptr, nullptr, "tEks'ano", ""},
        StressCase{"italjano", nullptr, nullptr, "italj'ano", ""},
        StressCase{"amiko", nullptr, nullptr, "am'iko", ""},
        StressCase{"alberi", nullptr, nullptr, "'alberi", ""},
        StressCase{"internEt", nullptr, nullptr, "'internEt ", ""},
        StressCase{"idea", nullptr, nullptr, "id'Ea", ""},
        StressCase{"aereo", nullptr, nullptr, "a'Ereo", ""},
        StressCase{"kapitano", "CN", "", "kapit'ano", "CN"},
        StressCase{"kapitano", "CV", "", "k'apitano", "CV"},
        StressCase{"kapitano", "CW", "", "k'apitano", "CV"},
        StressCase{"kapitano", nullptr, "", "k'apitano", ""},
        StressCase{"parlano", "CV", "", "p'arlano", "CV"},
        StressCase{"parlano", "CN", "", "parl'ano", "CN"},
        StressCase{"kammino", "CV", "", "k'ammino", "CV"},
        StressCase{"kammino", "CW", "", "kamm'ino", "CW"},
        StressCase{"ma", nullptr, "CW", "ma", ""}, StressCase{"ma", nullptr, nullptr, "m'a", ""},
        StressCase{"ma", nullptr, ",", "m'a", ""}, StressCase{"Ed", nullptr, "CW", "Ed", ""},
        StressCase{"Ed", nullptr, "", "'Ed", ""}, StressCase{"e", nullptr, ",", "'e", ""},
        StressCase{"e", nullptr, "FC", "e", ""},
        StressCase{"sport", nullptr, nullptr, "sp'ort", ""},
        StressCase{"per", nullptr, nullptr, "p'er", ""},
        StressCase{"tre", nullptr, nullptr, "tr'e", ""},
        StressCase{"il", nullptr, nullptr, "'il", ""},
        StressCase{"tSitt'a", nullptr, nullptr, "tSitt'a", ""},
        StressCase{"v'ideo", nullptr, nullptr, "v'ideo", ""},
        StressCase{"ast", nullptr, nullptr, "ast", ""},
        StressCase{"arts", nullptr, nullptr, "arts", ""},
        StressCase{"sprints", nullptr, nullptr, "sprints", ""},
        StressCase{"kompjuter", nullptr, nullptr, "kompj'uter", ""},
        StressCase{"paura", nullptr, nullptr, "p'aura", ""},
        StressCase{"k'a'za", nullptr, nullptr, "k'aza", ""},
        StressCase{"", nullptr, nullptr, "", ""}));

TEST(Stress, OutputStopsAtTheCapacity) {
    EXPECT_EQ(Stress("kaza", nullptr, nullptr, 1), "k");
    // The mark counts as a character of its own, so a limit of 2 can end the output between the
    // mark and its vowel.
    EXPECT_EQ(Stress("kaza", nullptr, nullptr, 2), "k'");
    EXPECT_EQ(Stress(std::string(800, 'k'), nullptr, nullptr, 767).size(), 767u);
}

class SyllableExamples : public ::testing::TestWithParam<Pair> {};

TEST_P(SyllableExamples, TranscriptionIsDivided) {
    EXPECT_EQ(Syllables(GetParam().in), GetParam().out) << GetParam().in;
}

// Affricates such as ts and dZ count as one phone, so a doubled one is split between syllables:
// p'atstso gives p 'a ts . ts o. Clusters like str or dr open the next syllable, while the m of
// 'ambra closes the first. A mark that does not stand directly before a vowel comes out on its
// own, followed by a boundary, and str, having no vowel, is not divided.
INSTANTIATE_TEST_SUITE_P(
    Results, SyllableExamples,
    ::testing::Values(Pair{"k'aza", "k 'a . z a "}, Pair{"'astro", "'a . s t r o "},
                      Pair{"pass'are", "p a s . s 'a . r e "}, Pair{"'ambra", "'a m . b r a "},
                      Pair{"m'adre", "m 'a . d r e "}, Pair{"p'atrja", "p 'a . t r j a "},
                      Pair{"'ekwo", "'e . k w o "}, Pair{"r'itmo", "r 'i t . m o "},
                      Pair{"'otto", "'o t . t o "}, Pair{"p'atstso", "p 'a ts . ts o "},
                      Pair{"'adZdZo", "'a dZ . dZ o "}, Pair{"'idea", "'i . d e . a "},
                      Pair{"p'aura", "p 'a u . r a "}, Pair{"sp'ort", "s p 'o r t "},
                      Pair{"'rEndita", "'. r E n . d i . t a "}, Pair{"str", "s t r "},
                      Pair{"a b", "a b "}, Pair{"", ""}, Pair{"tS'ittSa", "tS 'i t . tS a "}));

TEST(Syllables, OutputStopsAtTheCapacity) {
    EXPECT_EQ(Syllables("kaza", 4), "k a "); // the boundary does not fit
    // A phone takes two characters here with its blank, so an odd limit need not be filled
    // exactly; only the upper bound is checked.
    EXPECT_LE(Syllables(std::string(800, 'k'), 767).size(), 767u);
}

} // namespace

// german-data's parts: espeak-ng's phonemes to the German codes (vowel
// length, glottal onsets, the two r, stress marks, refusals), the word
// list's keys in the morphology's code page, and the description built
// from a small list loaded and analysed by the engine's own readers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "EspeakPhones.h"
#include "GermanLexicon.h"
#include "WordFrequencies.h"
#include "WordList.h"
#include "dmor/WordAnalysis.h"
#include "morph_fixture.h"

using namespace germanwords;

namespace {

struct PhoneCase {
    const char* espeak;
    const char* form; // "" for refused
};

class EspeakPhonesCases : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(EspeakPhonesCases, MapToTheCodes) {
    std::string form;
    const bool ok = MapEspeakPhones(PhonemeTokens(GetParam().espeak), form);
    if (*GetParam().form == 0)
        EXPECT_FALSE(ok) << form;
    else
        EXPECT_EQ(ok ? form : "(refused)", GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Words, EspeakPhonesCases,
    ::testing::Values(
        PhoneCase{"b 'I t @", "b.\"^I.\"t.\"@.\""},                       // lax I, schwa
        PhoneCase{"l 'i: b @", "l.\"^i.\"b.\"@.\""},                      // tense i
        PhoneCase{"_! 'A: b @ n t", "^Ha\"b.\"@.\"n.\"t.\""},             // glottal onset
        PhoneCase{"_| 'U n t", "^HU\"n.\"t.\""},                          // also "_|"
        PhoneCase{"f E r _| 'aI n", "f.\"E.\"AR\"^ai\"n.\""},             // hiatus diphthong
        PhoneCase{"h 'aU s t ,y: r", "h.\"^AU\"s.\"t.\",y.\"AR\""},       // vocalic r, secondary
        PhoneCase{"S t r 'A: s @", "sh\"t.\"r.\"^a.\"s.\"@.\""},          // consonant r
        PhoneCase{"m 'Y: R @", "m.\"^oe\"r.\"@.\""},                      // uvular R
        PhoneCase{"v 'E t 3", "v.\"^E.\"t.\"R.\""},                       // syllabic -er
        PhoneCase{"k 'W n @ n", "k.\"^OE\"n.\"@.\"n.\""},                 // short o umlaut
        PhoneCase{"h 'E: t @", "h.\"^ae\"t.\"@.\""},                      // long open e
        PhoneCase{"ts v 'aI", "ts\"v.\"^AI\""},                           // affricate
        PhoneCase{"pF 'aI f @", "pf\"^AI\"f.\"@.\""},
        PhoneCase{"S 'A~ s @", "sh\"^an\"s.\"@.\""},                      // nasal vowel
        PhoneCase{"d I ; ,o:", "d.\"j.\",o.\""},                          // non-syllabic i
        PhoneCase{"n ,I ; 'a", "n.\"j.\"^A.\""},                          // its stress dropped
        PhoneCase{"k ,UR z @", "k.\",U.\"AR\"z.\"@.\""},                  // U with r
        PhoneCase{"dZ 'O p", "d.\"jj\"^O.\"p.\""},                         // foreign affricate
        PhoneCase{"(en) h 'e l oU", ""},                                  // language switch
        PhoneCase{"T 'I N k", ""},                                        // no German code
        PhoneCase{"", ""}));

TEST(EspeakPhones, CodesOfAFormLeaveTheMarksOut) {
    EXPECT_EQ(CodesOf("h.\"^AU\"s.\"t.\",y.\"AR\""),
              (std::vector<std::string>{"h.", "AU", "s.", "t.", "y.", "AR"}));
}

struct KeyCase {
    const char* utf8;
    const char* key; // nullptr: no key
};

class GermanKeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GermanKeyCases, FoldAsTheAnalysisSeesIt) {
    std::string key;
    const bool ok = GermanKey(GetParam().utf8, key);
    if (!GetParam().key)
        EXPECT_FALSE(ok) << key;
    else
        EXPECT_EQ(ok ? key : "(none)", GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Words, GermanKeyCases,
    ::testing::Values(KeyCase{"Haus", "haus"}, KeyCase{"T\xC3\xBCr", "t\x81r"},
                      KeyCase{"\xC3\x84rger", "\x84rger"}, KeyCase{"Stra\xC3\x9F" "e", "stra\xE1" "e"},
                      KeyCase{"Caf\xC3\xA9", "cafe"},          // accents fold to the base letter
                      KeyCase{"\xC3\x96l", "\x94l"}, KeyCase{"O'Neill", nullptr},
                      KeyCase{"Fu\xC3", nullptr},              // cut sequence
                      KeyCase{"\xE2\x82\xAC" "uro", nullptr},  // outside the code page
                      KeyCase{"", nullptr}, KeyCase{"A4", nullptr}));

TEST(WordList, KeepsTheFirstSpellingOfAKeyAndMarksCapitals) {
    std::istringstream in("Weg\nweg\nBad word\n\xC3\x9C" "bung\r\nlaufen\n");
    const auto words = ReadWordList(in);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].text, "Weg");
    EXPECT_TRUE(words[0].capital);
    EXPECT_EQ(words[1].key, "\x81" "bung");
    EXPECT_TRUE(words[1].capital);
    EXPECT_FALSE(words[2].capital);
}

// A made-up pronouncer: every letter its own code (vowels stressed on the
// first), enough to see the description work in the engine.
bool FakePronounce(const std::string& w, std::string& form) {
    std::string key;
    if (!GermanKey(w, key)) return false;
    form.clear();
    bool stressed = false;
    for (char c : key) {
        const bool vowel = std::string("aeiou").find(c) != std::string::npos;
        if (vowel && !stressed) {
            form += '^';
            stressed = true;
        }
        form += std::string(1, static_cast<char>(c >= 'a' && c <= 'z' ? c : 'x')) + ".\"";
    }
    if (key.size() > 3 && key.ends_with("en")) form.replace(form.size() - 6, 3, "@.\"");
    return true;
}

class Description : public ::testing::Test {
  protected:
    std::string Analyse(const MorphFixture& fx, const std::string& word) {
        char out[dmor::kTextMax];
        dmor::AnalyseWord(fx.block(), *work_, nullptr, word, "", out);
        return out;
    }
    std::unique_ptr<dmor::WorkArea> work_ = std::make_unique<dmor::WorkArea>();
};

TEST_F(Description, SmallListIsReadWholeWithCompoundsEndingsAndLetters) {
    std::istringstream in("Haus\nT\xC3\xBCr\nHaust\xC3\xBCr\nlaufen\nTag\nBaum\n");
    const auto words = ReadWordList(in);
    LexiconFigures f;
    const std::string d = BuildDescription(words, FakePronounce, f);
    EXPECT_EQ(f.listWords, 6u);
    EXPECT_EQ(f.morphemes, 7u); // six words and the stem lauf
    EXPECT_EQ(f.stems, 1u);
    MorphFixture fx(d);
    EXPECT_EQ(Analyse(fx, "der"), "d.\"^e.\"r.\" %D");            // function word, its class
    EXPECT_EQ(Analyse(fx, "haus"), "h.\"^a.\"u.\"s.\" %A");       // a word of the list
    // a compound, stressed on its first part
    EXPECT_EQ(Analyse(fx, "baumhaus"), "b.\"^a.\"u.\"m.\"h.\",a.\"u.\"s.\" %A");
    EXPECT_EQ(Analyse(fx, "tages"), "t.\"^a.\"g.\"@.\"s.\" %A");   // word + ending
    EXPECT_EQ(Analyse(fx, "lauft"), "l.\"^a.\"u.\"f.\"t.\" %A");   // stem + ending
    EXPECT_EQ(Analyse(fx, "haus_t\x81r"), "h.\"^a.\"u.\"s.\"t.\"x.\"r.\" %A"); // joined pieces
    // a word of none of them: letter groups, the first vowel stressed
    EXPECT_EQ(Analyse(fx, "schnee"), "sh\"n.\"^e.\" %A");
    EXPECT_EQ(Analyse(fx, "kristall"), "k.\"r.\"^I.\"s.\"t.\"A.\"l.\" %A");
}

TEST_F(Description, ThePreprocessingsWordsAreReadByTheirPartsKeyedWithTheirCarets) {
    std::istringstream in("zwei\nHaus\n");
    const auto words = ReadWordList(in);
    LexiconFigures f;
    // 1252 as the pre-processing writes them; "dr^eizehnten" is made of
    // parts and an ordinal's ending, so it gets no entry of its own
    const std::string d = BuildDescription(
        words, FakePronounce, f,
        {"zw^ei_und_zwanzig", "dr^ei", "zehn", "t^ausend", "zw^ei", "dr^eizehnten", "b^eh", "kub^ik-meter"});
    EXPECT_EQ(f.fixedParts, 9u); // zw^ei und zwanzig dr^ei zehn t^ausend b^eh kub^ik meter
    EXPECT_EQ(d.find("\nW dr^eizehnten "), std::string::npos);
    MorphFixture fx(d);
    struct Case {
        const char* word;
        const char* analysis;
    };
    for (const Case& c : {
             // the caret chooses the stressed part; later stresses are secondary
             // the joining "und" unstressed
             Case{"zw^ei_und_zwanzig", "z.\"w.\"^e.\"i.\"u.\"n.\"d.\"z.\"w.\",a.\"n.\"z.\"i.\"g.\" %A"},
             Case{"und", "^u.\"n.\"d.\" %K"}, // alone the conjunction
             Case{"dr^eizehnten", "d.\"r.\"^e.\"i.\"z.\",e.\"h.\"n.\"t.\"@.\"n.\" %A"},
             Case{"zw^eit^ausend", "z.\"w.\"^e.\"i.\"t.\",a.\"u.\"s.\"e.\"n.\"d.\" %A"},
             Case{"b^eh", "b.\"^e.\"h.\" %A"},
             Case{"kub^ik-meter", "k.\"^u.\"b.\"i.\"k.\"m.\",e.\"t.\"e.\"r.\" %A"},
             Case{"zwei", "z.\"w.\"^e.\"i.\" %A"}, // the list word keeps its stress
         })
        EXPECT_EQ(Analyse(fx, c.word), c.analysis) << c.word;
    EXPECT_EQ(work_->pass, 2);
}

TEST_F(Description, TakesTheMostUsefulWordsWhenTheTablesAreFull) {
    // Long made-up words fill the string table; the stem "wort", which
    // helps split many of them, is taken before any of them.
    std::string list = "Wort\n";
    for (int i = 0; i < 20000; ++i) {
        std::string w = "Wort";
        for (int k = i; k > 0 || w.size() < 10; k /= 5) w += "aeiou"[k % 5] + std::string("lmnrst").substr(k % 6, 1);
        list += w + "\n";
    }
    std::istringstream in(list);
    const auto words = ReadWordList(in);
    LexiconFigures f;
    const std::string d = BuildDescription(words, FakePronounce, f);
    EXPECT_LT(f.morphemes, f.candidates);
    EXPECT_LE(f.stringBytes, dmor::kStringTableSize);
    EXPECT_LE(f.nodes, dmor::kNodeMax);
    EXPECT_LE(f.entries, dmor::kEntryMax);
    EXPECT_NE(d.find("\nW wort "), std::string::npos);
    EXPECT_LT(d.find("\nW wort "), d.find("\nW worta"));
}

// With a word order the office words and the most frequent words are
// taken before the most useful ones when the tables are full.
TEST_F(Description, ByFrequencyTakesTheOfficeAndCommonWordsFirst) {
    std::string list = "Wort\nRabatt\nZettel\n";
    for (int i = 0; i < 20000; ++i) {
        std::string w = "Wort";
        for (int k = i; k > 0 || w.size() < 10; k /= 5) w += "aeiou"[k % 5] + std::string("lmnrst").substr(k % 6, 1);
        list += w + "\n";
    }
    std::istringstream in(list);
    const auto words = ReadWordList(in);
    WordOrder order;
    order.office = {"Rabatt", "Schmidt"}; // Schmidt is no list word
    order.counts = {{"zettel", 50}, {"wort", 3}};
    order.common = 1;
    order.heldOut = {"zettel", "rabatt", "quxlerei"};
    LexiconFigures f, byUse;
    const std::string d = BuildDescription(words, FakePronounce, f, {}, &order);
    const std::string u = BuildDescription(words, FakePronounce, byUse);
    EXPECT_LT(d.find("\nW rabatt "), d.find("\nW schmidt "));
    EXPECT_LT(d.find("\nW schmidt "), d.find("\nW zettel "));
    EXPECT_LT(d.find("\nW zettel "), d.find("\nW wort "));
    EXPECT_EQ(u.find("\nW schmidt "), std::string::npos);
    EXPECT_EQ(f.officeWords, 2u);
    EXPECT_EQ(f.officeKnown, 2u);
    EXPECT_EQ(f.heldOut, 3u);
    EXPECT_EQ(f.heldOutKnown, 2u);
    EXPECT_LE(f.heldOutKnownByUse, f.heldOutKnown);
}

// Words are counted where they stand as words, whole across a menu
// accelerator, not when run into digits or a format; every tenth
// translation is held out.
TEST(WordCounts, CountTheWordsAndHoldOutEveryTenthTranslation) {
    std::vector<std::string> t(10, "Die Datei");
    t[0] = "&Datei speichern, die Da&tei, die Datei2 und _Hilfe, %speichern";
    t[9] = "Rabatt f\xC3\xBCr Kunden";
    const WordCounts c = CountWords(t);
    EXPECT_EQ(c.counts.at("die"), 10);
    EXPECT_EQ(c.counts.at("datei"), 10);
    EXPECT_EQ(c.counts.at("speichern"), 1);
    EXPECT_EQ(c.counts.at("hilfe"), 1);
    EXPECT_EQ(c.counts.count("rabatt"), 0u);
    EXPECT_EQ(c.heldOut, (std::vector<std::string>{"rabatt", "f\x81r", "kunden"}));
}

} // namespace

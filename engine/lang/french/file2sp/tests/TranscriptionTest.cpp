// Word transcription: numbers and roman numerals, the hour sign, the
// lexicons (bisection, idioms), roots, prefixes, endings and the final s,
// the letter rules and the transformation rules.
#include <algorithm>

#include "f2s_words.h"

namespace {

using f2s_test::DataDir;
using f2s_test::Sentence;
using f2s_test::WordIn;

// Vowels and consonants as the number and rule tests need them; sets 19
// and 20 hold the roman letters and the letters that keep a numeral a word.
const char* const kSets =
    "set 0 a e i o u y {eu} {ee} {oe} {oo} {aa} {e?} {e+} {un} {in} {on} {an}\n"
    "set 1 b c d f g k l m n p r s t v z {ch} {zh} j w\n"
    "set 5 a e i o u y\n"
    "set 6 a e i o u y\n"
    "set 8 b c d f g k l m n p q r s t v w x z\n"
    "set 13 c s p\n"
    "set 19 i v x l c d m\n"
    "set 20 A..Z\n";

// Fixture for the transcription tests. The base data hold letter and phoneme sets but no words or
// rules, so a test names in "extra" the entries its result depends on.
class Transcription : public ::testing::Test {
  protected:
    void Load(const std::string& extra = "", int variant = 1) {
        ASSERT_EQ(f2s_test::LoadData(dir_, std::string(kSets) + extra, variant), 1);
    }
    void TearDown() override { f2s_test::Unload(); }
    DataDir dir_;
};

struct NumberCase {
    std::vector<std::string> words;
    int word; // the word whose reading is checked
    int dialect;
    const char* phonemes;
    int category;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from Transcription.
class Numbers : public Transcription, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(Numbers, ReadAsThePartSays) {
    // Loaded without lexicon entries: the number words, and the readings of h and the colon, come
    // from the transcription itself.
    Load();
    const NumberCase& n = GetParam();
    std::vector<WordIn> in;
    for (const std::string& w : n.words)
        in.push_back({w});
    Sentence s(in);
    s->number_dialect = n.dialect;
    // The whole sentence is transcribed before one word is checked, because a reading depends on
    // its neighbours: 1 before h becomes 'yn.
    s.TranscribeAll();
    EXPECT_EQ(s.Phonemes(n.word), n.phonemes);
    EXPECT_EQ(s->words[n.word].category, n.category);
}

// number_dialect selects how tens are built: 71 is sixty and eleven under 1789 but seventy and one
// under 1995. Leading zeros are read one by one, as in 007. The category follows the ending: 87
// where the number ends in one (1001, 81), 24 for ordinals. In 12:30:15 the second colon, word 3,
// is read as the minutes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Numbers,
    ::testing::Values(NumberCase{{"0"}, 0, 1789, "zero", 86},
                      NumberCase{{"007"}, 0, 1789, "zerozero*s{ee}t", 86},
                      NumberCase{{"1000"}, 0, 1789, "mil{e?}", 86},
                      NumberCase{{"1001"}, 0, 1789, "mil*{un}", 87},
                      NumberCase{{"2000000"}, 0, 1789, "d{eu}milj{on}", 86},
                      NumberCase{{"71"}, 0, 1789, "swas{an}te{on}z{e?}", 86},
                      NumberCase{{"71"}, 0, 1995, "s{ee}pt{an}te{un}", 87},
                      NumberCase{{"81"}, 0, 1789, "katr{e+}v{in}{un}", 87},
                      // huit begins the number: no elision or liaison before it
                      NumberCase{{"81"}, 0, 2002, "'{hu}it{an}te{un}", 87},
                      NumberCase{{"91"}, 0, 1789, "katr{e+}v{in}{on}z{e?}", 86},
                      NumberCase{{"5"}, 0, 1789, "s{in}k", 88},
                      NumberCase{{"2e"}, 0, 1789, "d{eu}zj{ee}m{e?}", 24},
                      NumberCase{{"21e"}, 0, 1789, "v{in}teynj{ee}m{e?}", 24},
                      NumberCase{{"4\x8Ame"}, 0, 1789, "katrij{ee}m{e?}", 24},
                      NumberCase{{"12", "h", "30"}, 1, 1789, "{oe}r{e?}", 10},
                      NumberCase{{"12", ":", "30", ":", "15"}, 3, 1789, "minyt{e?}", 0},
                      NumberCase{{"5", "h"}, 1, 1789, "{oe}r{e?}", 10},
                      NumberCase{{"1", "h"}, 0, 1789, "'yn", 87},
                      NumberCase{{"300"}, 0, 1789, "trw{aa}s{an}", 90},
                      NumberCase{{"80"}, 0, 1789, "katr{e+}v{in}", 86}));

TEST_F(Transcription, OneBeforeAnHourIsFeminineWithoutLiaison) {
    Load();
    Sentence s({{"1"}, {"h"}});
    s.TranscribeAll();
    // The liaison class lives in the low flag bits, so 0 also means that no liaison is made into
    // the hour.
    EXPECT_EQ(s->words[0].flags, 0);
}

TEST_F(Transcription, OrdinalWordsAreNotNumbers) {
    Load();
    // These start with a digit and are still classed 0, a plain word. Plain digits give 2, and 1
    // is the class of roman numerals.
    for (const char* w : {"1er", "1\x8Are", "7bre"}) {
        Sentence s({{w}});
        EXPECT_EQ(f2s::ClassifyWord(0, s.get()), 0) << w;
    }
    Sentence s({{"12"}});
    EXPECT_EQ(f2s::ClassifyWord(0, s.get()), 2);
}

TEST_F(Transcription, RomanNumeralsByVariant) {
    Load();
    {
        // The fourth field is the word's flags; 0xE0 marks it as written in capitals, which
        // variant 1 asks of a numeral.
        Sentence s({{"le"}, {"xiv", "", 0, 0xE0}, {"si\x8A" "cle"}});
        EXPECT_EQ(f2s::ClassifyWord(1, s.get()), 1);
        // Replaces the text in place, x + iv = 10 + 4, so that the word can then be read like a
        // number in digits.
        f2s::RomanToArabic(1, s.get());
        EXPECT_EQ(f2s::pstr_text(s->words[1].text.p()), "14");
        Sentence lower({{"xiv"}}); // without the capitals' flags a word
        EXPECT_EQ(f2s::ClassifyWord(0, lower.get()), 0);
        // d, i and x are all roman letters of set 19, so neither letters nor flags would keep this
        // word out.
        Sentence dix({{"dix", "", 0, 0xE0}});
        EXPECT_EQ(f2s::ClassifyWord(0, dix.get()), 0); // the exclusion list
    }
    f2s_test::Unload();
    Load("", 0);
    // Variant 0 accepts xiv without capital flags. iv is still refused, and so is xvv, which is no
    // well-formed numeral.
    Sentence iv({{"iv"}}), xiv({{"xiv"}}), vv({{"xvv"}});
    EXPECT_EQ(f2s::ClassifyWord(0, iv.get()), 0);
    EXPECT_EQ(f2s::ClassifyWord(0, xiv.get()), 1);
    EXPECT_EQ(f2s::ClassifyWord(0, vv.get()), 0);
}

TEST_F(Transcription, BisectionFindsEveryKeyExactly) {
    std::string data;
    // Chosen to strain the comparison: keys that begin other keys, a capital, and bytes above
    // 0x7F, whose order depends on their being compared as unsigned or signed.
    std::vector<std::string> keys = {"a", "ab", "abc", "b", "Paris", "\x82t\x82", "z", "zz", "\x85"};
    for (int i = 0; i < 40; ++i)
        keys.push_back("mot" + std::to_string(i));
    for (const std::string& k : keys)
        data += "word " + k + " " + "x 1\n";
    Load(data);
    // A jump record holds a little-endian offset into the lexicon data. Strict order between
    // neighbours is what the bisection relies on, and it rules out duplicate keys too.
    const f2s::F2sTables& t = f2s::Tables();
    // The writer sorts the keys: the jump table is in increasing order.
    for (int i = 1; i < t.jump.count; ++i)
        EXPECT_LT(f2s::pcompare(t.wordLexicon.data + f2s::Le32(t.jump.rec(i - 1)),
                                t.wordLexicon.data + f2s::Le32(t.jump.rec(i))),
                  0);
    for (const std::string& k : keys) {
        f2s::PField<36> key;
        f2s::pset(key.p(), 36, k);
        EXPECT_GE(f2s::LexiconFind(t.jump, t.wordLexicon, key.p()), 0) << k;
    }
    // Near misses: another case, lost accents, one letter too many, the empty key, and mot40, one
    // past the last generated key.
    for (const char* missing : {"paris", "ete", "\x82t\x82s", "", "mot40", "A"}) {
        f2s::PField<36> key;
        f2s::pset(key.p(), 36, missing);
        EXPECT_LT(f2s::LexiconFind(t.jump, t.wordLexicon, key.p()), 0) << missing;
    }
}

TEST_F(Transcription, LexiconWordTakesItsTranscriptionAndCategory) {
    Load("word heures {oe}r{e?} 10\n");
    Sentence s({{"heures"}});
    s.TranscribeAll();
    EXPECT_EQ(s.Phonemes(0), "{oe}r{e?}");
    EXPECT_EQ(s->words[0].category, 10);
}

TEST_F(Transcription, IdiomConsumesTheFollowingWords) {
    // An idiom entry gives the head word, the words after it, the phonemes and the category; "-"
    // stands for no further words. The space inside "de terre" is written \x20 because spaces part
    // the fields.
    Load("idiom pomme de\\x20terre p{oo}md{e?}t{ee}r 5\n"
         "idiom pomme - p{oo}m 6\n"
         "idiom quand - k{an} 7\n");
    Sentence s({{"pomme"}, {"de"}, {"terre"}, {"pomme"}, {"cuite"}});
    s.TranscribeAll();
    EXPECT_EQ(s.Phonemes(0), "p{oo}md{e?}t{ee}r");
    EXPECT_EQ(s->words[0].category, 5);
    // Consumed words are emptied but keep their slots, so the second pomme is still word 3.
    EXPECT_EQ(s->words[1].text.len(), 0);
    EXPECT_EQ(s->words[2].text.len(), 0);
    EXPECT_EQ(s.Phonemes(3), "p{oo}m"); // the head alone is the last entry
    EXPECT_EQ(s->words[3].category, 6);
}

TEST_F(Transcription, LetterRulesAfterRootEndingAndFinalS) {
    // One rule per letter, each giving the letter itself, so any other phoneme in a result must
    // come from the root, prefix or ending entries.
    std::string rules;
    for (char ch = 'a'; ch <= 'z'; ++ch)
        rules += std::string("rule ") + ch + " - " + ch + " 1 16\n";
    Load(rules +
         "root ph f 0\n"
         "suffix ent - 60\n"
         "prefix re r{e?} 0\n");
    struct Case {
        const char* word;
        const char* phonemes;
        int category;
    };
    const Case cases[] = {
        {"phare", "fare", 0},       // root ph -> f
        {"parlent", "parl", 60},   // ending ent removed
        {"ent", "ent", 0},         // the word ent keeps its ending
        {"refaire", "r{e?}faire", 0}, // prefix transcribed, rest by the letter rules
        {"rel", "rel", 0},         // a prefix must leave three letters
        {"chats", "chat", 0},      // final s detached
        {"s", "", 0},
    };
    for (const Case& c : cases) {
        Sentence s({{c.word}});
        s.TranscribeAll();
        EXPECT_EQ(s.Phonemes(0), c.phonemes) << c.word;
        EXPECT_EQ(s->words[0].category, c.category) << c.word;
    }
}

TEST_F(Transcription, LetterRuleConditionsAndPatterns) {
    Load("set 7 e i y\n"
         "set 9 b c d f g\n"
         "set 10 r l\n"
         "rule c h {ch} 2 16\n"
         "rule c - s 1 1\n"    // before a letter of set 7
         "rule c - k 1 16\n"
         "rule e - {e?} 1 7\n" // a final e
         "rule e - e 1 16\n"
         "rule h - - 1 16\n"
         "rule a - a 1 16\n"
         "rule i - i 1 16\n"
         "rule t - t 1 16\n");
    struct Case {
        const char* word;
        const char* phonemes;
    };
    // chat takes the two-letter rule ch, and in cet the e of set 7 turns c into s. The letter
    // rules leave tete as tet{e?}; its first e then opens to {ee} before a consonant and {e?}, as
    // in the case let{e?} of TransformRule7.
    const Case cases[] = {{"chat", "{ch}at"}, {"cet", "set"}, {"cat", "kat"}, {"tete", "t{ee}t{e?}"}};
    for (const Case& c : cases) {
        Sentence s({{c.word}});
        s.TranscribeAll();
        EXPECT_EQ(s.Phonemes(0), c.phonemes) << c.word;
    }
}

TEST_F(Transcription, SpelledWordReadsItsLettersNames) {
    std::string rules;
    for (char ch = 'a'; ch <= 'z'; ++ch)
        rules += std::string("rule ") + ch + " - " + ch + " 1 16\n";
    // A letter entry gives the spelling of the letter's name, which the letter rules then read: s
    // becomes \x82s and then es, n becomes en, together esen.
    Load(rules + "letter s \\x82s\nletter n \\x82n\nrule \\x82 - e 1 16\n");
    Sentence s({{"\xFE\xFEsn"}});
    s.TranscribeAll();
    EXPECT_EQ(s.Phonemes(0), "esen");
    EXPECT_EQ(s->words[0].category, 165);
}

TEST_F(Transcription, TransformRulesRoundTheVowels) {
    Load("set 4 p t k b d g\nset 11 r l\nset 2 r\nset 3 s\nset 24 a\n");
    struct Case {
        const char* in;
        int start;
        void (*rule)(f2s::F2sContext*);
        const char* out;
    };
    // A stop plus r or l in front changes the glide rules: ua gives wa but trua stays, and ia
    // gives ja but tria gives trija. Rule 7 opens e before one or two consonants followed by {e?}.
    const Case cases[] = {
        {"a{e?}{e?}", 1, f2s::TransformRule1, "a{e?}"},
        {"pa{e?}", 4, f2s::TransformRule1, "pa{e?}"}, // before trans_start: untouched
        {"ua", 1, f2s::TransformRule2_3, "wa"},
        {"trua", 1, f2s::TransformRule2_3, "trua"},
        {"yi", 1, f2s::TransformRule2_3, "{hu}i"},
        {"ya", 1, f2s::TransformRule2_3, "ya"},
        {"ia", 1, f2s::TransformRule6, "ja"},
        {"tria", 1, f2s::TransformRule6, "trija"},
        {"lest{e?}", 1, f2s::TransformRule7, "l{ee}st{e?}"},
        {"let{e?}", 1, f2s::TransformRule7, "l{ee}t{e?}"},
        {"a\\\\b", 1, f2s::TransformRule11, "a\\b"},
    };
    for (const Case& c : cases) {
        Sentence s({{"w"}});
        std::string bytes;
        ASSERT_TRUE(f2s::ParsePhonemes(c.in, &bytes));
        // Written straight into trans_text, so that one rule runs alone, without the letter rules
        // before it or the other transformations after it.
        f2s::pset(s->trans_text.p(), 256, bytes);
        s->trans_start = c.start;
        c.rule(s.get());
        EXPECT_EQ(f2s::ShowPhonemes(s->trans_text.p()), c.out) << c.in;
    }
}

} // namespace

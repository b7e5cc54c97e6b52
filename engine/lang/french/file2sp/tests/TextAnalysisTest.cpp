// The text stages of the analysis: apostrophes and elisions, the marker
// strip, the normalisation of numbers, units and abbreviations, the
// written and analysed words, and the word corrections before
// transcription, in both rule variants (variant 0 on the "n" files).
#include <memory>

#include "f2s_data.h"
#include "file2sp/Analysis.h"
#include "file2sp/WordTables.h"

namespace f2s {
// Declared here for TablesAreWhole. C++ links functions by name and parameter list, so a changed
// parameter at a definition leaves the matching call here without a symbol.
int NormaliseUnitCount();
int AbbreviationCount(int variant);
int SuffixCount(int variant);
int VerbStartCount();
int BeforeBienCount();
int ConsonantGroupCount(int letters);
} // namespace f2s

namespace {

using f2s_test::DataDir;

// Fixture that runs the text stages on one sentence record. Its members are public because
// RunCases, a free function, calls Load. A test loads a variant first, then sets its text.
class TextAnalysis : public ::testing::Test {
  public:
    void Load(int variant) {
        // ASSERT_EQ leaves the enclosing function with a bare return, so Load has to return void.
        // Set 15 adds the punctuation marks to the shared text sets.
        ASSERT_EQ(f2s_test::LoadData(dir_, f2s_test::TextSets() + "set 15 . , ; : ? !\n", variant),
                  1);
        c_ = std::make_unique<f2s::F2sContext>();
    }
    void TearDown() override { f2s_test::Unload(); }
    // A fresh sentence record, as each sentence cycle leaves it.
    void SetText(const std::string& t) {
        // Counts, flags and origins start from a new record, so nothing of the previous text
        // reaches the next one in the same test. Values set by hand must come after this call.
        c_ = std::make_unique<f2s::F2sContext>();
        // Both copies start equal. The stages then turn work_text into what is read, while
        // sentence keeps the written form and takes padding or marks that keep it in step.
        f2s::pset(c_->work_text.p(), 256, t);
        f2s::pset(c_->sentence.p(), 256, t);
    }
    std::string Work() const { return f2s::pstr_text(c_->work_text.p()); }
    std::string Written() const { return f2s::pstr_text(c_->sentence.p()); }
    std::vector<std::string> Words() const {
        std::vector<std::string> out;
        for (int i = 0; i < c_->word_count; ++i)
            out.push_back(f2s::pstr_text(c_->words[i].text.p()));
        return out;
    }
    std::vector<std::string> WrittenWords() const {
        std::vector<std::string> out;
        // last_word is the index of the last written word, hence <=, while word_count in Words()
        // is a count.
        for (int i = 0; i <= c_->last_word; ++i)
            out.push_back(f2s::pstr_text(c_->word_text[i].p()));
        return out;
    }
    // Gives, per analysed word, the index of the written word it came from. Indexes repeat when
    // one written word is read as several, and skip when several are read as one.
    std::vector<int> Origins() const {
        // Two pointers select the vector's iterator-range constructor, which widens the stored
        // origins to int.
        return {c_->word_origin, c_->word_origin + c_->origin_count};
    }
    // The stages up to the word split.
    void Split(const std::string& t) {
        SetText(t);
        f2s::ProcessApostrophes(c_.get());
        f2s::NormaliseText(c_.get());
        // Runs while the markers are still in work_text. They are stripped right after, so that
        // SplitWords does not take them into the words.
        f2s::MapWrittenWords(c_.get());
        f2s::StripMarkers(c_->work_text.p());
        f2s::SplitWords(c_.get());
        // Works on the capital flags that SplitWords has just set, so it cannot come earlier.
        if (f2s::Globals().rule_variant == 0) f2s::ClearCapsInCapsText(c_.get());
    }
    DataDir dir_;
    std::unique_ptr<f2s::F2sContext> c_;
};

struct TextCase {
    int variant; // -1 both
    const char* in;
    const char* out;
};

// Runs the cases under variant 1, then under variant 0. The variant is set when the data are
// loaded, so the tables are dropped and loaded again for the second pass; TearDown releases the
// last set.
template <class T>
void RunCases(T* t, const std::vector<TextCase>& cases, void (T::*run)(const TextCase&)) {
    for (int v : {1, 0}) {
        f2s_test::Unload();
        t->Load(v);
        for (const TextCase& k : cases)
            if (k.variant == -1 || k.variant == v) (t->*run)(k);
    }
}

} // namespace

namespace {

class Apostrophes : public TextAnalysis {
  public:
    void Check(const TextCase& k) {
        SetText(k.in);
        f2s::ProcessApostrophes(c_.get());
        // Removes the filler marks, so that the expected strings hold readable text alone:
        // lorsqu'il leaves the apostrophe stage with a \x05 before its k and is compared as "lorsk
        // il".
        f2s::StripMarkers(c_->work_text.p());
        EXPECT_EQ(Work(), k.out) << k.in << " variant " << f2s::Globals().rule_variant;
    }
};

TEST_F(Apostrophes, ElisionsAndGluedWords) {
    // An elided l', d' or qu' becomes a word of its own with a vowel supplied (liy, diy, kiy),
    // while aujourd'hui, entr'acte and s'il are glued into one word. For QU'IL variant 1 writes
    // the replacement in capitals (KIY), variant 0 in small letters (kiy). The closing apostrophe
    // of camp' turns into a second p.
    const std::vector<TextCase> cases = {
        {-1, "l'ami", "liy ami"},
        {-1, "qu'il", "kiy il"},
        {-1, "Qu'il", "kiy il"},
        {1, "QU'IL", "KIY IL"},
        {0, "QU'IL", "kiy IL"},
        {-1, "lorsqu'il", "lorsk il"},
        {1, "LORSQU'IL", "LORSK IL"},
        {0, "LORSQU'IL", "LORSk IL"},
        {-1, "aujourd'hui", "aujourdhui"},
        {1, "grand'm\x8Are", "gran m\x8Are"},
        {0, "grand'm\x8Are", "grandm\x8Are"},
        {-1, "entr'acte", "entracte"},
        {-1, "d'abord", "diy abord"},
        {-1, "s'il", "sil"},
        {-1, "prud'homme", "prudhomme"},
        {-1, "\x87'est", "ciy est"},
        {-1, "camp'", "campp"},
        {1, "puisqu'on", "puisk on"},
    };
    // The template argument is spelled out because TEST_F derives a class of its own: deduced from
    // "this", T would not agree with the type of &Apostrophes::Check.
    RunCases<Apostrophes>(this, cases, &Apostrophes::Check);
}

TEST_F(Apostrophes, SentenceKeepsTheWrittenAlignment) {
    Load(1);
    SetText("l'ami");
    f2s::ProcessApostrophes(c_.get());
    // The work text grew from five characters to the seven of "liy ami". The sentence follows with
    // \x04 in the apostrophe's place and two spaces, so a position means the same place in both.
    // MapWrittenWords later gives the word back as l'.
    EXPECT_EQ(Written(), std::string("l\x04  ami"));
    EXPECT_EQ(Work().size(), Written().size());
    SetText("lorsqu'il");
    f2s::ProcessApostrophes(c_.get());
    // Here the three characters qu' give just k and a space. \x05 fills the third place, both
    // texts stay nine characters long and the sentence needs no change.
    EXPECT_EQ(Work(), std::string("lors\x05k il"));
    EXPECT_EQ(Written(), "lorsqu'il");
}

TEST_F(Apostrophes, StripRemovesJoinAndHeldMarks) {
    Load(1);
    // \xCE takes a following space or newline away with it, \x05 goes alone. Some literals are cut
    // after the escape because b is a hexadecimal digit and would be read as part of it.
    const std::vector<std::pair<std::string, std::string>> cases = {{"a\xCE b", "ab"},
                                                                    {"a\xCE"
                                                                     "b",
                                                                     "ab"},
                                                                    {"a\xCE\nb", "ab"},
                                                                    {"\x05\xCE\x05\xCE", ""},
                                                                    {"a\x05\x05"
                                                                     "b",
                                                                     "ab"}};
    for (const auto& [in, out] : cases) {
        f2s::PField<256> s;
        f2s::pset(s.p(), 256, in);
        f2s::StripMarkers(s.p());
        EXPECT_EQ(f2s::pstr_text(s.p()), out);
    }
}

class Normalisation : public TextAnalysis {
  public:
    // Compares the work text with its markers still in, since the \xFE\xFE before an abbreviation
    // is part of the result.
    void Check(const TextCase& k) {
        SetText(k.in);
        f2s::NormaliseText(c_.get());
        EXPECT_EQ(Work(), k.out) << k.in << " variant " << f2s::Globals().rule_variant;
    }
};

TEST_F(Normalisation, NumbersUnitsAndAbbreviations) {
    const std::string mark = "\xFE\xFE";
    // A dot between digits is dropped as a thousands separator (1.000.000) or read "poin"; 0.500
    // stays a decimal although three digits follow, and 1.5.000 has both dots read. A unit must
    // match whole, so kmh is left alone, and so is km after a slash. Ordinals such as 1er are
    // kept, but other digits and letters are parted: 12abc gives 12 a b c. A hyphen is read
    // between digits, not between letters.
    const std::vector<TextCase> cases = {
        {-1, "1.000.000", "1000000"},
        {-1, "0.500", "0 poin 500"},
        {-1, "3.5", "3 poin 5"},
        {-1, "1.5.000", "1 poin 5 poin 000"},
        {1, "12 km.", "12 kilom\x8Atre."},
        {0, "12 km.", "12 kilomaitre."},
        {1, "3 dag.", "3 d\x82kagrame."},
        {0, "3 dag.", "3 d\x82kagramme."},
        {-1, "12 kmh.", "12 kmh."},
        {-1, "5 cm\xFD.",
         "5 sentim\x8A"
         "trekar\x82."},
        {-1, "10 F", "10  phrancs"},
        {1, "A4.", "A 4."},
        {0, "A4.", "\x86 4."},
        {-1, "3A.", "3 hhhahhs."},
        {-1, "le 1er mai.", "le 1er mai."},
        {-1, "le 2\x8Ame mai.", "le 2\x8Ame mai."},
        {-1, "12abc.", "12 a b c."},
        {-1, "ab12.", "a b 12."},
        {-1, "etc. et",
         "\xFE\xFE"
         "etc et"},
        {-1, "S.N.C.F.", "\xFE\xFESNCF."},
        {-1, "M. Martin.", "Mhha Martin."},
        {-1, "MM. Martin.", "MMhha Martin."},
        {-1, "EM. Martin.", "EM Martin."},
        {-1, "2-3.",
         "2 tr\x8A"
         "dunion 3."},
        {-1, "a-b.", "a-b."},
        {-1, "5/km.", "5 km."},
        {-1, "x.", "x."},
    };
    RunCases<Normalisation>(this, cases, &Normalisation::Check);
}

TEST_F(Normalisation, SentenceMarksTheExtraWords) {
    Load(1);
    SetText("3.5");
    f2s::NormaliseText(c_.get());
    // One written word is now read as three, "3 poin 5". The \x02 marks stand where the work text
    // gained its spaces, so the sentence does not seem to hold three written words.
    EXPECT_EQ(Written(), std::string("3\x02.\x02"
                                     "5"));
    SetText("2-3.");
    f2s::NormaliseText(c_.get());
    // Plain spaces this time, not \x02: the hyphen counts as a written word of its own.
    EXPECT_EQ(Written(), "2 - 3.");
}

TEST_F(Normalisation, TablesAreWhole) {
    // Pins the table sizes, per variant where the variants differ. Adding or dropping an entry
    // means changing the number here as well.
    EXPECT_EQ(f2s::NormaliseUnitCount(), 34);
    EXPECT_EQ(f2s::AbbreviationCount(1), 72);
    EXPECT_EQ(f2s::AbbreviationCount(0), 78);
    EXPECT_EQ(f2s::SuffixCount(1), 9);
    EXPECT_EQ(f2s::SuffixCount(0), 13);
    EXPECT_EQ(f2s::Compounds(1).size(), 43u);
    EXPECT_EQ(f2s::Compounds(0).size(), 87u);
    EXPECT_EQ(f2s::CapitalisedForms(1).size(), 48u);
    EXPECT_EQ(f2s::CapitalisedForms(0).size(), 34u);
    EXPECT_EQ(f2s::VerbStartCount(), 14);
    EXPECT_EQ(f2s::BeforeBienCount(), 34);
    EXPECT_EQ(f2s::ConsonantGroupCount(3), 20);
    EXPECT_EQ(f2s::ConsonantGroupCount(2), 62);
    EXPECT_EQ(f2s::AccentTableSize(), 118);
}

TEST_F(Normalisation, AbbreviationMustStartAWord) {
    Load(1);
    f2s::PField<256> s;
    int start = 0;
    f2s::pset(s.p(), 256, "voir fig.");
    // Positions count from 1: the dot of "voir fig." is character 9, and the match reports that
    // fig starts at 6.
    EXPECT_TRUE(f2s::MatchAbbreviation(s.p(), 9, &start));
    EXPECT_EQ(start, 6);
    f2s::pset(s.p(), 256, "xfig.");
    // The letters before the dot do end in fig, but an x stands in front of them, so no word
    // starts there.
    EXPECT_FALSE(f2s::MatchAbbreviation(s.p(), 5, &start));
}

TEST_F(TextAnalysis, WrittenAndAnalysedWords) {
    Load(1);
    Split("l'homme.");
    // The closing dot becomes the analysed word "..", while the written list keeps ".".
    EXPECT_EQ(Words(), (std::vector<std::string>{"liy", "homme", ".."}));
    EXPECT_EQ(WrittenWords(), (std::vector<std::string>{"l'", "homme", "."}));
    EXPECT_EQ(Origins(), (std::vector<int>{0, 1, 2}));

    Split("12abc.");
    // Four analysed words come from the single written word 12abc, hence origin 0 four times and 1
    // for the dot.
    EXPECT_EQ(Words(), (std::vector<std::string>{"12", "a", "b", "c", ".."}));
    EXPECT_EQ(WrittenWords(), (std::vector<std::string>{"12abc", "."}));
    EXPECT_EQ(Origins(), (std::vector<int>{0, 0, 0, 0, 1}));

    Split("Oui, non.");
    EXPECT_EQ(Words(), (std::vector<std::string>{"oui", ",", "non", ".."}));
    EXPECT_EQ(WrittenWords(), (std::vector<std::string>{"Oui", ",", "non", "."}));
}

TEST_F(TextAnalysis, CompoundsAndCapitalisedForms) {
    Load(1);
    Split("Paris-Est.");
    ASSERT_EQ(Words(), (std::vector<std::string>{"pari", "ewzst", ".."}));
    // Variant 1 reads the compound as two words and ties them by flags: 0x08 on the first part,
    // 0x10 on the second.
    EXPECT_EQ(c_->words[0].flags & 0x18, 0x08);
    EXPECT_EQ(c_->words[1].flags & 0x18, 0x10);
    Split("nord-est.");
    EXPECT_EQ(Words(), (std::vector<std::string>{"norestt", ".."}));
    // Two written parts are read as one word, so no analysed word has origin 1 and the dot keeps
    // its written index 2.
    EXPECT_EQ(Origins(), (std::vector<int>{0, 2}));
    f2s_test::Unload();
    Load(0);
    Split("Paris-Est.");
    // Variant 0 has its own compound table, in which the same name is one word.
    EXPECT_EQ(Words(), (std::vector<std::string>{"parihest", ".."}));
}

TEST_F(TextAnalysis, SlashesAndFeatures) {
    Load(1);
    SetText("n/ r\x82"
            "f.");
    // Called directly, because NormaliseText treats slashes too (it turns 5/km into 5 km) and
    // would change the text first.
    f2s::SplitWords(c_.get());
    ASSERT_EQ(Words(), (std::vector<std::string>{"notre",
                                                 "r\x82"
                                                 "f",
                                                 ".."}));
    EXPECT_EQ(c_->words[0].category, 5);
    SetText("abc/def.");
    f2s::SplitWords(c_.get());
    EXPECT_EQ(Words(), (std::vector<std::string>{"abc", "baroblik", "def", ".."}));
    Split("BCD Abc aBC.");
    // All three bits mean a word wholly in capitals, 0x40 alone a capital first letter. aBC gets
    // none of them, although two of its letters are capitals.
    EXPECT_EQ(c_->words[0].flags & 0xE0, 0xE0);
    EXPECT_EQ(c_->words[1].flags & 0xE0, 0x40);
    EXPECT_EQ(c_->words[2].flags & 0xE0, 0x00);
}

TEST_F(TextAnalysis, CapitalsAccentedInVariantZero) {
    Load(0);
    SetText("\x90T\x90 a.");
    f2s::SplitWords(c_.get());
    ASSERT_GE(c_->word_count, 1);
    // \x90 is lowered to \x82 and still counts as a capital for the flags.
    EXPECT_EQ(Words()[0], "\x82t\x82");
    EXPECT_EQ(c_->words[0].flags & 0xE0, 0xE0);
    SetText("\x82t\x82 a.");
    f2s::SplitWords(c_.get());
    // A \x82 that was small in the text is reduced to plain e in this variant, so both spellings
    // give different words.
    EXPECT_EQ(Words()[0], "ete");
}

TEST_F(TextAnalysis, CapitalsNextToCapitalTextAreCleared) {
    Load(0);
    SetText("x.");
    c_->word_count = 4;
    // Bits 0xE0 are the capital flags. 0x1F fills all the bits below them, so the last check would
    // show a clearing that reached too far down.
    const int flags[] = {0xE0, 0x40, 0x20, 0x1F};
    for (int i = 0; i < 4; ++i)
        c_->words[i].flags = static_cast<uint16_t>(flags[i]);
    f2s::ClearCapsInCapsText(c_.get());
    // Word 1 loses its bits by word 0's bit 5; word 2 is judged on word 1
    // as it was.
    EXPECT_EQ(c_->words[0].flags, 0xE0);
    EXPECT_EQ(c_->words[1].flags, 0x00);
    EXPECT_EQ(c_->words[2].flags, 0x20);
    EXPECT_EQ(c_->words[3].flags, 0x1F); // below 32
}

TEST_F(TextAnalysis, BeyondFortyOneWordsTheLastIsReused) {
    Load(1);
    std::string t;
    // With fin and the closing mark this makes 47 words, but just 184 characters, so the word
    // limit is met before the 256-byte field is full.
    for (int i = 0; i < 45; ++i)
        t += "mot ";
    t += "fin.";
    Split(t);
    EXPECT_EQ(c_->word_count, f2s::kMaxWords);
    EXPECT_EQ(c_->last_word, f2s::kMaxWords - 1);
    // Later words overwrite the last slot, so the closing mark is what remains there.
    EXPECT_EQ(Words().back(), "..");
    EXPECT_EQ(WrittenWords().back(), ".");
    EXPECT_LE(c_->origin_count, f2s::kMaxWords);
}

TEST_F(TextAnalysis, HeldItemsCountOnTheirWord) {
    Load(1);
    Split("\xCE"
          "un \xCE"
          "deux.");
    // The \xCE marks are counted in held_count but appear in neither word list.
    EXPECT_EQ(WrittenWords(), (std::vector<std::string>{"un", "deux", "."}));
    EXPECT_EQ(c_->held_count[0], 2); // the one before the first word, and its own
    EXPECT_EQ(Words(), (std::vector<std::string>{"un", "deux", ".."}));
}

// The corrections before transcription, as F2sAnalyse runs them.
class Preparation : public TextAnalysis {
  protected:
    void Prepare(const std::string& t) {
        SetText(t);
        ASSERT_TRUE(f2s::AnalyseText(c_.get()));
    }
};

TEST_F(Preparation, NeighbourReadings) {
    Load(1);
    // The reading of bien depends on how the sentence opens: with je, or with mais before je, it
    // becomes bixwz; after oui it stays bien.
    Prepare("je veux bien que.");
    EXPECT_EQ(Words()[2], "bixwz");
    Prepare("mais je veux bien que.");
    EXPECT_EQ(Words()[3], "bixwz");
    Prepare("oui je veux bien que.");
    EXPECT_EQ(Words()[3], "bien");
    // x is a multiplication sign between two numbers; with a letter on its right it stays x.
    Prepare("3 x 4.");
    EXPECT_EQ(Words()[1], "multipli\x82par");
    Prepare("3 x a.");
    EXPECT_EQ(Words()[1], "x");
    // X is read as a number after a capitalised name. The same X after louis in small letters
    // stays a letter.
    Prepare("Louis X.");
    EXPECT_EQ(Words()[1], "diss");
    Prepare("louis X.");
    EXPECT_EQ(Words()[1], "x");
}

TEST_F(Preparation, LetterReading) {
    const std::string mark = "\xFE\xFE";
    for (int v : {1, 0}) {
        f2s_test::Unload();
        Load(v);
        // BCDA and SNCF get the mark that has a word spelled letter by letter, while STRAS is left
        // to be read as a word. In small letters, bcda is marked in variant 0 alone.
        Prepare("BCDA STRAS SNCF bcda.");
        const std::vector<std::string> w = Words();
        EXPECT_EQ(w[0], mark + "bcda") << v;
        EXPECT_EQ(c_->words[0].category, 165);
        EXPECT_EQ(w[1], "stras") << v;
        EXPECT_EQ(w[2], mark + "sncf") << v;
        EXPECT_EQ(w[3], v == 1 ? "bcda" : mark + "bcda") << v;
    }
}

TEST_F(Preparation, WordForms) {
    Load(1);
    Prepare("St-Jean.");
    EXPECT_EQ(Words()[0], "saint");
    // 11 is 0x08, the flag of a compound's first part, plus liaison class 3 in the low three bits.
    // The capital flags are gone by now.
    EXPECT_EQ(c_->words[0].flags, 11);
    // The capital decides between two readings: jean becomes djinn, Jean stays jean. Variant 0
    // makes neither this change nor the one to CARRE.
    Prepare("CARRE jean Jean.");
    EXPECT_EQ(Words()[0], "carr\x82");
    EXPECT_EQ(Words()[1], "djinn");
    EXPECT_EQ(Words()[2], "jean");
    f2s_test::Unload();
    Load(0);
    Prepare("CARRE jean.");
    EXPECT_EQ(Words()[0], "carre");
    EXPECT_EQ(Words()[1], "jean");
}

TEST_F(Preparation, LettersAndLiaisonClasses) {
    Load(1);
    const std::vector<std::pair<std::string, std::string>> letters = {{"&", "et"},
                                                                      {"ghetto", "guetto"},
                                                                      {"\xA4o", "gno"},
                                                                      {"c\x87", "c\x80"},
                                                                      {"\xA1\xA2\xA3", "iou"}};
    for (const auto& [in, out] : letters) {
        f2s::F2sWord w;
        f2s::pset(w.text.p(), 36, in);
        f2s::NormaliseLetters(w);
        EXPECT_EQ(f2s::pstr_text(w.text.p()), out);
    }
    const std::vector<std::pair<std::string, int>> classes = {{"grand", 3}, {"nez", 2},  {"un", 4},
                                                              {"trop", 7},  {"long", 6}, {"par", 5},
                                                              {"deux", 1},  {"la", 0}};
    for (const auto& [text, cls] : classes) {
        f2s::F2sWord w;
        f2s::pset(w.text.p(), 36, text);
        // The five upper bits are set beforehand to prove that they survive: the class goes into
        // the low three, so grand gives 0xF8 | 3 = 0xFB.
        w.flags = 0xF8;
        f2s::SetLiaisonClass(w);
        EXPECT_EQ(w.flags, 0xF8 | cls) << text;
    }
}

TEST_F(Preparation, EmptyWordsLeaveWithTheirOrigin) {
    Load(1);
    c_->word_count = 3;
    c_->origin_count = 3;
    const char* texts[] = {"a", "", "c"};
    for (int i = 0; i < 3; ++i) {
        f2s::pset(c_->words[i].text.p(), 36, texts[i]);
        c_->word_origin[i] = static_cast<uint8_t>(i);
        // Each word owns a block from calloc, so what is left at the end has to go back through
        // free.
        c_->words[i].data = static_cast<uint8_t*>(std::calloc(6, 1));
    }
    f2s::RemoveEmptyWords(c_.get());
    EXPECT_EQ(Words(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Origins(), (std::vector<int>{0, 2}));
    // c moved from slot 2 to slot 1 with its block. A pointer left behind would give the block two
    // owners, and it could be freed twice.
    EXPECT_EQ(c_->words[2].data, nullptr);
    for (int i = 0; i < 2; ++i)
        std::free(c_->words[i].data);
}

} // namespace

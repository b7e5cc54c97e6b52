// The dictionary lookup over a mini dictionary made by the data writer:
// digits, words that do not inflect, inflected nouns with stem and ending
// stress, alternatives in a form, a reflexive verb, the second pass in lower
// case, a ё stem found from е, and the user's marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rus_codepages.h"
#include "rus_words_fixture.h"
#include "russian/RusCan.h"
#include "russian/RusLookup.h"

namespace {

using rus_test::Dos;

// Endings sorted by length, longest first, then by their bytes.
constexpr const char* kMiniDictionary =
    "ending ется 16:5\n"
    "ending а 0:3 0:4\n"
    "ending е 0:3\n"
    "ending я 0:5\n"
    "ending # 0:3\n"
    "forms nonverb 3 а ы е у ой е ы #\n"
    "forms nonverb 4 <а <ы <е <у <ой <е <ы #\n"
    "forms nonverb 5 а/я ы/и\n"
    "forms verb 5 ю ешь ет\n"
    "types sub ++++++++\n"
    "types sub --------\n"
    "types vrb ++++++++++++++\n"
    "stem 0 мам 0300010001f7\n"
    "stem 0 рук 0400000002f8\n"
    "stem 0 дын 0500010001f7\n"
    "stem 0 всё\n"
    "stem 0 как\n"
    "stem 0 мо 05000002010001\n";

// The default comparison lets whole vectors of readings be compared, and the stream operator below
// makes a failed case print its fields.
struct Reading {
    int cls, code, stress, yo;
    bool operator==(const Reading&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Reading& r) {
    return o << "{cls " << r.cls << " code " << r.code << " stress " << r.stress << " yo " << r.yo
             << "}";
}

class RusLookup : public rus_test::RusWordsFixture {
  protected:
    void SetUp() override {
        RusWordsFixture::SetUp();
        // LookUpWord gets no word number and works on the current word. It has to be 1 here
        // because Readings and the tests' user marks use slot 1.
        can_.current = 1;
    }
    int LookUp(const std::string& utf8) {
        return rus::LookUpWord(&can_, Dos(utf8).c_str());
    }
    std::vector<Reading> Readings() const {
        std::vector<Reading> r;
        const rus::WordAnalysis& w = can_.analyses[1];
        // Entries count from 1, so the loop runs up to and including count.
        for (int e = 1; e <= w.count; ++e)
            r.push_back({w.entries[e].cls, w.entries[e].code, w.entries[e].stress, w.entries[e].yo});
        return r;
    }
};

struct LookupCase {
    const char* name;
    const char* word;
    // The result and the readings are checked apart because neither follows from the other: a
    // leading blank returns 1 with no reading, and "5-й" returns 0 but still leaves a reading of
    // class 12.
    int found;
    std::vector<Reading> readings;
};

class RusLookupCases : public RusLookup, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(RusLookupCases, Readings) {
    ASSERT_EQ(Load(kMiniDictionary), 1);
    EXPECT_EQ(LookUp(GetParam().word), GetParam().found);
    EXPECT_EQ(Readings(), GetParam().readings);
}

// A word needs a stem, a listed ending and a form that fits. For моется the stem is мо and the
// ending ется points to verb paradigm 5, where ет, left after the particle is taken off, is form
// 3. мамой fails although paradigm 3 has the form ой, because ой is not among the endings. In всё
// the yo field is 3, the place of ё in the word.
INSTANTIATE_TEST_SUITE_P(
    Table, RusLookupCases,
    ::testing::Values(
        LookupCase{"Digits", "1998", 1, {{12, 0, 0, 0}}},
        LookupCase{"DigitsWithEnding", "5-й", 0, {{12, 0, 0, 0}}},
        LookupCase{"BlankFirst", " как", 1, {}},
        LookupCase{"Uninflected", "как", 1, {{8, 0, 0, 0}}},
        LookupCase{"CapitalOnTheSecondPass", "Как", 1, {{8, 0, 0, 0}}},
        LookupCase{"YoStemFromE", "все", 1, {{8, 0, 0, 3}}},
        // Form 1 of paradigm 3, stem stress from the data.
        LookupCase{"StemStress", "мама", 1, {{1, 1, 1, 0}}},
        // е is forms 3 and 6.
        LookupCase{"TwoForms", "маме", 1, {{1, 3, 1, 0}, {1, 6, 1, 0}}},
        // The empty ending is the form "#".
        LookupCase{"EmptyEnding", "мам", 1, {{1, 8, 1, 0}}},
        // Ending stress: the stem's vowel and the ending's.
        LookupCase{"EndingStress", "рука", 1, {{1, 1, 2, 0}}},
        LookupCase{"Alternative", "дыня", 1, {{1, 1, 1, 0}}},
        // The reflexive particle is not matched against the forms.
        LookupCase{"Reflexive", "моется", 1, {{6, 3, 1, 0}}},
        LookupCase{"Unknown", "стол", 0, {}},
        LookupCase{"NoSuchEnding", "мамой", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RusLookup, MarkedStressKeepsOnlyItsReadings) {
    ASSERT_EQ(Load(kMiniDictionary), 1);
    // The mark names the stressed vowel. рука has its stress on vowel 2, so mark 2 keeps the
    // reading and mark 1 removes it. The second lookup must also clear what the first one left, or
    // the list would not be empty.
    can_.userMarks[1][1] = 2;
    EXPECT_EQ(LookUp("рука"), 1);
    EXPECT_EQ(Readings(), (std::vector<Reading>{{1, 1, 2, 0}}));
    can_.userMarks[1][1] = 1;
    EXPECT_EQ(LookUp("рука"), 0);
    EXPECT_TRUE(Readings().empty());
}

// The whole ending has to match one alternative, so о does not match ой. The stress sign < is
// passed over in the comparison but kept in the result, and "#" stands for the empty ending.
TEST_F(RusLookup, MatchFormTakesEitherAlternative) {
    const struct {
        const char* form;
        const char* ending;
        const char* matched; // nullptr: no match
    } cases[] = {
        {"а/я", "я", "я"},   {"а/я", "а", "а"},      {"а/я/ю", "ю", "ю"}, {"а/я", "у", nullptr},
        {"#", "", "#"},      {"<ой", "ой", "<ой"},   {"ой", "о", nullptr}, {"а<я", "ая", "а<я"},
    };
    for (const auto& c : cases) {
        const std::string f = Dos(c.form);
        // Forms are passed with a length byte in front, and the result comes back in the same
        // shape.
        uint8_t form[64] = {static_cast<uint8_t>(f.size())};
        std::memcpy(form + 1, f.data(), f.size());
        uint8_t out[256];
        const bool hit = rus::MatchForm(out, form, Dos(c.ending).c_str());
        // This check must stop the test on a mismatch, since the output buffer is not initialised
        // and is read below only after a hit.
        ASSERT_EQ(hit, c.matched != nullptr) << c.form << " / " << c.ending;
        if (hit) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), Dos(c.matched));
        }
    }
}

// The result is 1 for equal stems, 2 when the dictionary stem sorts after the one looked for and 0
// when it sorts before. A stem that is only the beginning of the other sorts before it.
TEST_F(RusLookup, CompareStemReadsYoAsE) {
    const struct {
        const char* dict;
        const char* stem;
        int result;
    } cases[] = {{"ёлк", "елк", 1}, {"аб", "аа", 2}, {"аа", "аб", 0},
                 {"а", "аб", 0},    {"аб", "а", 2},  {"ёж", "еж", 1}};
    for (const auto& c : cases) {
        const std::string d = Dos(c.dict);
        EXPECT_EQ(rus::CompareStem(reinterpret_cast<const uint8_t*>(d.data()),
                                   static_cast<int>(d.size()), Dos(c.stem).c_str()),
                  c.result)
            << c.dict << " / " << c.stem;
    }
}

TEST(RusLookupTables, ParadigmTablesAreWhole) {
    // No dictionary is loaded here, so these tables do not depend on the data files. The totals
    // catch an entry lost or added anywhere in the range, but not one that moved, which is why two
    // single paradigms are checked at the end.
    const int forms[8] = {7, 8, 6, 26, 4, 1, 14, 113};
    int yoParadigms = 0, yoKinds = 0, five = 0;
    for (int cls = 0; cls <= 7; ++cls) {
        EXPECT_EQ(rus::FormsPerParadigm(cls), forms[cls]);
        for (int p = 0; p < 256; ++p)
            yoParadigms += rus::YoParadigm(cls, p);
        for (int k = 0; k < 20; ++k)
            yoKinds += rus::YoKind(cls, k);
    }
    for (int p = 0; p < 256; ++p)
        five += rus::ClassFiveParadigm(p);
    EXPECT_EQ(yoParadigms, 2 + 20 + 5 + 26 + 19);
    EXPECT_EQ(yoKinds, 2 + 14 + 13 + 6 + 3);
    EXPECT_EQ(five, 11);
    EXPECT_TRUE(rus::YoParadigm(7, 144));
    EXPECT_FALSE(rus::YoParadigm(3, 1));
}

} // namespace

// Tests of exception items: the label tables (sorted for bisection, the
// code rules of each table), label strings to exception-phone codes with
// their reported failures, and the payload built by ExceptMake read back
// through the accessors.
#include "ApplTestSupport.h"

#include <cstring>
#include <string>

#include "APPL/EXCEPT/Except.h"

namespace {

// Exercises the label look-ups, the translation of a whole label string and the exception items. A
// language can have two label tables: the one fetched with phone set to true serves
// ExceptLabelPhone, the other serves ExceptLabelCode. Both look-ups bisect, so they depend on the
// strict order checked here; strcmp compares bytes as unsigned, and demanding "less than" also
// rules out duplicates. The translation tests count failures in the trace, and the item tests
// build a payload on a task and release it to the same task.
TEST(ExceptLabels, EveryTableIsSortedByUnsignedBytes) {
    int tables = 0;
    for (int language = 0; language <= 14; ++language)
        for (bool phone : {false, true}) {
            auto table = ExceptLabelTable(language, phone);
            // Counting the filled tables makes an accidentally emptied one show up, which the
            // order loop alone would pass over.
            tables += !table.empty();
            for (size_t i = 1; i < table.size(); ++i)
                EXPECT_LT(std::strcmp(table[i - 1].label, table[i].label), 0)
                    << "language " << language << " " << table[i - 1].label << " / "
                    << table[i].label;
        }
    EXPECT_EQ(tables, 20); // ten languages, two tables each
    EXPECT_TRUE(ExceptLabelTable(6, true).empty());
    EXPECT_TRUE(ExceptLabelTable(0, false).empty());
}

// Every quoted label of every table is found by the bisection itself.
TEST(ExceptLabels, EveryLabelIsFound) {
    for (int language : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13})
        for (bool phone : {false, true})
            for (const ExceptLabel& l : ExceptLabelTable(language, phone)) {
                // The length handed to the look-up includes the closing quote, which is part of
                // the label.
                int n = static_cast<int>(std::strlen(l.label));
                const char* code = phone ? ExceptLabelPhone(language, l.label, n)
                                         : ExceptLabelCode(language, l.label, n);
                // This compares pointers, not text: the look-up must return the code of this very
                // table row.
                EXPECT_EQ(code, l.code) << language << " " << l.label;
            }
}

// One label string with its expected phone codes; the name becomes part of the test's name.
struct TranslateCase {
    const char* name;
    int language;
    const char* text;
    const char* phones;
    int unknown; // labels reported as not recognised
};

class ExceptTranslate : public ApplTest, public ::testing::WithParamInterface<TranslateCase> {};

TEST_P(ExceptTranslate, LabelsToPhoneCodes) {
    const TranslateCase& c = GetParam();
    char out[EXCEPT_PHONE_SIZE];
    EXPECT_STREQ(ExceptLabelsToCodes(c.language, c.text, out, sizeof out), c.phones);
    std::string t = Trace();
    int reports = 0;
    // The output cannot show a skipped label, so the failures are counted by their message in the
    // trace.
    for (size_t at = t.find("not recognised"); at != std::string::npos;
         at = t.find("not recognised", at + 1))
        ++reports;
    EXPECT_EQ(reports, c.unknown) << t;
}

// A label normally runs up to its quote, while marks such as "*" and "." stand alone: the English
// text k"*a".t" gives "k * a . t ". An unknown label is reported and left out, and reading goes
// on, so q"a" still gives "a". A last letter without its quote is dropped without a report, and so
// is everything in a language without a phone table. German text is passed through as it is.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExceptTranslate,
    ::testing::Values(TranslateCase{"FrenchQuoteKeptOnLongLabels", 1, "b\"on\"", "BON\"", 0},
                      TranslateCase{"EnglishBlankAfterEach", 4, "h\"e@\"", "h e@ ", 0},
                      TranslateCase{"EnglishMarks", 4, "k\"*a\".t\"", "k * a . t ", 0},
                      TranslateCase{"RussianPalatal", 9, "b1\"a1\"", "b'a1", 0},
                      TranslateCase{"RussianPadded", 9, "d0\"-", "d - ", 0},
                      TranslateCase{"SpanishSlash", 5, "rr\"a:\"", "RR/A:/", 0},
                      TranslateCase{"BrazilianPadded", 10, "'pp\"a~\"", "' ppa~", 0},
                      TranslateCase{"GermanLabelAsIs", 2, "^a.\"ts\"", "^a.\"ts\"", 0},
                      TranslateCase{"DutchHighBytes", 13, "\xC9\"b\"",
                                    "\xC9"
                                    "b",
                                    0},
                      TranslateCase{"TrailingLetterWithoutQuote", 1, "a\"b", "A", 0},
                      TranslateCase{"BlankBeforeOneLetterLabel", 1, "a\" b\"", "A", 1},
                      TranslateCase{"MarkMissingFromTable", 1, "a\".b\"", "AB", 1},
                      TranslateCase{"UnknownLabel", 3, "q\"a\"", "a", 1},
                      TranslateCase{"NoTablesNoReport", 7, "a\"", "", 0},
                      TranslateCase{"LanguageZeroHasNoPhoneTable", 0, "a\"", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplTest, ExceptUnknownLabelMessage) {
    // An unknown label gives null as well as the report checked below.
    EXPECT_EQ(ExceptLabelPhone(1, "q\"", 2), nullptr);
    std::string t = Trace();
    EXPECT_NE(t.find("\tATTENTION      \tGLOBAL/APPL/EXCEPT (line "), std::string::npos) << t;
    EXPECT_NE(t.find("): entry label \"q\"\" not recognised\n"), std::string::npos) << t;
}

TEST(ExceptLabels, PhonemeCodes) {
    EXPECT_STREQ(ExceptLabelCode(4, "h\"", 2), "h");
    // The phoneme codes are a different alphabet from the phone codes: the same English label e@"
    // is "Ar" here but "e@ " in a translated string.
    EXPECT_STREQ(ExceptLabelCode(4, "e@\"", 3), "Ar");
    EXPECT_STREQ(ExceptLabelCode(4, "uh\"", 3), "u");
    EXPECT_STREQ(ExceptLabelCode(9, "b1\"", 3), "b'");
    EXPECT_STREQ(ExceptLabelCode(9, "b0\"", 3), "b");
    EXPECT_STREQ(ExceptLabelCode(9, "a1\"", 3), "a1");
    EXPECT_STREQ(ExceptLabelCode(1, "ou\"", 3), "OU");
    EXPECT_STREQ(ExceptLabelCode(10, "##", 2), "##");
    const char* label = "zz\"";
    // Language 0 hands back the caller's own pointer, so the result lives no longer than the label
    // passed in. Language 8 gives null instead.
    EXPECT_EQ(ExceptLabelCode(0, label, 3), label);
    EXPECT_EQ(ExceptLabelCode(8, label, 3), nullptr);
}

TEST(ExceptLabels, OutputIsBounded) {
    char out[4];
    // The full result "a b c " needs seven bytes. Four hold "a b" and the terminator, so the cut
    // can fall inside a label's code and drop its trailing blank.
    EXPECT_STREQ(ExceptLabelsToCodes(4, "a\"b\"c\"", out, sizeof out), "a b");
}

// Gives the item tests a task of their own, on which payloads are made and released.
class ExceptItems : public ApplTest {
  protected:
    SykTask task_;
};

TEST_F(ExceptItems, MakeAndReadBack) {
    SycItem item = ExceptMake(&task_, "(n)", "BON\"", "bon", "bonbon", "#");
    ASSERT_EQ(item.kind, SYC_EXCEPT);
    // The length is the negated payload size, so code that wants the size has to drop the sign.
    ASSERT_EQ(item.length, -SYC_EXCEPT_SIZE);
    ASSERT_NE(item.data, nullptr);
    EXPECT_STREQ(ExceptGram(item), "(n)");
    EXPECT_STREQ(ExceptPhone(item), "BON\"");
    EXPECT_STREQ(ExceptReglo(item), "bon");
    EXPECT_STREQ(ExceptOrtho(item), "bonbon");
    EXPECT_STREQ(ExceptPars(item), "#");
    // The accessor returns an address inside the payload at a fixed offset, not a copy.
    EXPECT_EQ(reinterpret_cast<const char*>(item.data) + EXCEPT_ORTHO_OFFSET, ExceptOrtho(item));
    SycRelease(&task_, &item);
}

TEST_F(ExceptItems, LongFieldsAreCut) {
    // Each text is longer than its field. What remains is 9, 767, 255, 255 and 1 characters, each
    // followed by a terminator.
    std::string gram(40, 'g'), phone(900, 'p'), word(300, 'w');
    SycItem item =
        ExceptMake(&task_, gram.c_str(), phone.c_str(), word.c_str(), word.c_str(), "xyz");
    ASSERT_NE(item.data, nullptr);
    EXPECT_EQ(std::string(ExceptGram(item)), gram.substr(0, 9));
    EXPECT_EQ(std::string(ExceptPhone(item)), phone.substr(0, 767));
    EXPECT_EQ(std::string(ExceptReglo(item)), word.substr(0, 255));
    EXPECT_EQ(std::string(ExceptOrtho(item)), word.substr(0, 255));
    EXPECT_STREQ(ExceptPars(item), "x");
    SycRelease(&task_, &item);
}

TEST_F(ExceptItems, NullTextsAreEmptyAndAccessorsSealFields) {
    SycItem item = ExceptMake(&task_, nullptr, nullptr, nullptr, "mot", nullptr);
    ASSERT_NE(item.data, nullptr);
    EXPECT_STREQ(ExceptGram(item), "");
    EXPECT_STREQ(ExceptPars(item), "");
    // A payload from outside without terminators stays inside each field.
    std::memset(item.data, 'x', SYC_EXCEPT_SIZE);
    // The fill has wiped every terminator, so the length of 1 shows that the accessor itself
    // closes the field.
    EXPECT_EQ(std::strlen(ExceptPars(item)), 1u);
    EXPECT_EQ(std::strlen(ExceptGram(item)), 9u);
    SycRelease(&task_, &item);
    SycItem none;
    // The kind alone is not enough: an item without a payload gives null.
    none.kind = SYC_EXCEPT;
    EXPECT_EQ(ExceptOrtho(none), nullptr);
}

} // namespace

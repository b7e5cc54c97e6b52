// The English number words and readings on the cases of
// tests/data/eng_readings.tsv: routine, input, argument (variant, kind or
// date format), the text appended. The token count each routine returns is
// checked against the text it wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "english/EngNumbers.h"

namespace {

// Drives the number readers from a table. load_cases turns each fixture row into a ReadingCase
// when the suite is instantiated, run picks the reader named in the row, and the parameterised
// test compares both the text and the returned count. The plain tests at the end pin the row
// count, a refused date and the symbol names.
struct ReadingCase {
    std::string routine, input, arg, expected;
};

std::vector<ReadingCase> load_cases() {
    std::vector<ReadingCase> cases;
    // Binary mode and getline strip only the newline, so a carriage return in the fixture would
    // stay in the expected text and fail the comparison.
    std::ifstream in(std::string(VANTOR_TEST_DATA) + "/eng_readings.tsv", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        size_t i = 0;
        // Empty fields are kept: "a", tab, tab, "b" gives three fields, the middle one empty.
        for (size_t j; (j = line.find('\t', i)) != std::string::npos; i = j + 1)
            f.push_back(line.substr(i, j - i));
        f.push_back(line.substr(i));
        // A row with a missing or extra tab is dropped without a message; FixtureIsRead notices
        // only when 40 or fewer rows are left.
        if (f.size() == 4) cases.push_back({f[0], f[1], f[2], f[3]});
    }
    return cases;
}

int run(const ReadingCase& c, std::string& out) {
    using namespace eng;
    const char* in = c.input.c_str();
    const int n = static_cast<int>(c.input.size());
    const std::string& r = c.routine;
    // Base 0 lets the fixture write the variant in decimal or, with 0x, in hexadecimal; a leading
    // 0 means octal, so "010" is 8.
    if (r == "number") return number_words(out, in, n, std::stoi(c.arg, nullptr, 0));
    if (r == "figures") return figure_words(out, in, n, std::stoi(c.arg, nullptr, 0), false);
    if (r == "cardinal") return cardinal_words(out, in);
    if (r == "ordinal") return ordinal_words(out, in);
    if (r == "decade") return decade_words(out, in);
    if (r == "real") return real_words(out, in);
    if (r == "decimal") return decimal_words(out, in);
    if (r == "clock") return clock_words(out, in, std::stoi(c.arg));
    if (r == "duration") return duration_words(out, in);
    if (r == "phone") return phone_words(out, in);
    if (r == "money") return money_words(out, in);
    if (r == "road") return road_words(out, in, c.arg[0]);
    // A "-" in the fixture stands for the empty date format.
    if (r == "date_gb") return date_words_british(out, in, c.arg == "-" ? "" : c.arg.c_str());
    if (r == "date_us") return date_words_american(out, in, c.arg == "-" ? "" : c.arg.c_str());
    if (r == "word_date") return word_date_words(out, in);
    if (r == "years") return year_range_words(out, in);
    if (r == "web") return web_words(out, in);
    if (r == "context") return context_abbrev_words(out, in, std::stoi(c.arg));
    if (r == "foreign") return foreign_word(out, in);
    ADD_FAILURE() << "unknown routine " << r;
    return -1;
}

class EngReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(EngReading, AppendsTheWords) {
    const ReadingCase& c = GetParam();
    std::string out;
    const int n = run(c, out);
    // Trailing blank of the last token is part of the reading.
    std::string trimmed = out;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    EXPECT_EQ(trimmed, c.expected) << c.routine << " " << c.input << " " << c.arg;
    // Counted on the untrimmed text, since the blanks were cut only for the comparison with the
    // fixture.
    EXPECT_EQ(n, eng::count_tokens(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngReading, ::testing::ValuesIn(load_cases()));

TEST(EngReadingCases, FixtureIsRead) {
    // An unreadable fixture gives an empty list and so no parameterised cases to fail; this check
    // makes that visible.
    EXPECT_GT(load_cases().size(), 40u);
}

TEST(EngReadings, RefusedDigitDateAppendsNothing) {
    std::string out;
    // 45 can be neither day nor month, so the reader returns 0 and must leave the caller's string
    // as it was.
    EXPECT_EQ(eng::date_words_british(out, "45/45/1999", ""), 0);
    EXPECT_TRUE(out.empty());
}

TEST(EngReadings, SymbolNamesFollowTheKernelOrder) {
    // Names end in a blank, ready to be appended, and a letter gives an empty string, not a null
    // pointer.
    EXPECT_STREQ(eng::symbol_name('!'), "exclamation mark ");
    EXPECT_STREQ(eng::symbol_name('~'), "tilde ");
    EXPECT_STREQ(eng::symbol_name(0x80), "euro ");
    EXPECT_STREQ(eng::symbol_name(0xFE), "Thorn ");
    EXPECT_STREQ(eng::symbol_name('a'), "");
    EXPECT_STREQ(eng::math_name(0xF7), "divided by ");
}

} // namespace

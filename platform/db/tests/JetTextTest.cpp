// The old engine's text rules as plain functions: LIKE patterns, the
// case- and accent-blind order, Currency parsing and printing, and the
// case-insensitive file names.
#include "db/JetText.h"
#include "db/Currency.h"
#include "db/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvex::db;

struct LikeCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// Each case becomes a test of its own, so one failing pattern does not hide the others.
class JetLikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(JetLikeTest, MatchesAsTheOldEngine) {
    const LikeCase& c = GetParam();
    EXPECT_EQ(jetLike(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.matches)
        << c.pattern << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, JetLikeTest,
    ::testing::Values(
        // "?" is one character, not one byte: "ã" must not count twice.
        LikeCase{"jo??? *", "JORGE Matos", true}, LikeCase{"jo??? *", "João Matos", false},
        LikeCase{"jo?o *", "João Matos", true}, LikeCase{"*matos", "João MATOS", true},
        LikeCase{"*", "", true}, LikeCase{"?", "", false}, LikeCase{"", "", true},
        LikeCase{"", "a", false}, LikeCase{"a*b*c", "aXXbYYc", true},
        LikeCase{"a*b*c", "aXXcYYb", false}, LikeCase{"*ab", "aab", true},
        LikeCase{"**x", "x", true}, LikeCase{"#", "7", true}, LikeCase{"#", "a", false},
        LikeCase{"##-##", "12-34", true}, LikeCase{"[abc]x", "Bx", true},
        LikeCase{"[abc]x", "dx", false}, LikeCase{"[!abc]x", "dx", true},
        LikeCase{"[!abc]x", "ax", false}, LikeCase{"[a-f]*", "Eva", true},
        LikeCase{"[a-f]*", "Zé", false}, LikeCase{"[*]", "*", true}, LikeCase{"[*]", "a", false},
        LikeCase{"[?]x", "?x", true}, LikeCase{"[#]", "#", true}, LikeCase{"[-a]", "-", true},
        LikeCase{"[a-]", "-", true}, LikeCase{"ab[", "ab[", false},
        // Accents and case ignored on both sides.
        LikeCase{"JOSÉ", "jose", true}, LikeCase{"[é]", "E", true},
        LikeCase{"*ção*", "ACCAO e Ação", true}, LikeCase{"e\xCC\x81", "é", true},
        LikeCase{"*Ruduv*", "Banco Ruduv Lda", true}));

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

class JetCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(JetCompareTest, OrdersIgnoringCaseAndAccents) {
    const CompareCase& c = GetParam();
    const int r = jetCompare(std::string_view(c.a), std::string_view(c.b));
    // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1 before
    // the comparison.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    // Sorting and indexes need an order that turns round when its arguments do. A pair that
    // compares equal must give 0 both ways, which -c.sign covers.
    const int back = jetCompare(std::string_view(c.b), std::string_view(c.a));
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "not antisymmetric";
}

// An accent does not even break a tie: "çb" comes after "ca" because b follows a, and "É" and "e"
// give 0. A text that is the beginning of another comes first.
INSTANTIATE_TEST_SUITE_P(
    Texts, JetCompareTest,
    ::testing::Values(CompareCase{"É", "é", 0}, CompareCase{"É", "e", 0},
                      CompareCase{"Évora", "evora", 0}, CompareCase{"ABC", "abc", 0},
                      CompareCase{"abc", "abd", -1}, CompareCase{"ab", "abc", -1},
                      CompareCase{"", "a", -1}, CompareCase{"éa", "eb", -1},
                      CompareCase{"Ângela", "Bruno", -1}, CompareCase{"Zé", "ZE", 0},
                      CompareCase{"çb", "ca", 1}, CompareCase{"e\xCC\x81z", "éz", 0}));

struct CurrencyCase {
    const char* text;
    bool valid;
    // The amount as a whole number of ten-thousandths: 2500.75 is 25007500. In the invalid cases
    // this and printed are not looked at.
    std::int64_t ten_thousandths;
    const char* printed;
};

class CurrencyParseTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyParseTest, ParsesAndPrints) {
    const CurrencyCase& c = GetParam();
    const auto v = Currency::parse(QString::fromUtf8(c.text));
    // This has to be an ASSERT: going on with an empty result where a value was expected would
    // dereference nothing below.
    ASSERT_EQ(v.has_value(), c.valid) << c.text;
    if (!c.valid) return;
    EXPECT_EQ(v->ten_thousandths, c.ten_thousandths);
    EXPECT_EQ(v->toString(), QString::fromUtf8(c.printed));
}

// Point and comma both serve as the decimal sign, and printing uses the point. There is no
// thousands separator, so "1.234,5" is refused, and a fifth decimal is refused, not rounded. The
// amount of twenty nines is beyond 64 bits even before scaling.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CurrencyParseTest,
    ::testing::Values(CurrencyCase{"2500.75", true, 25007500, "2500.75"},
                      CurrencyCase{"2500,75", true, 25007500, "2500.75"},
                      CurrencyCase{"  12 ", true, 120000, "12"},
                      CurrencyCase{"-0,0001", true, -1, "-0.0001"},
                      CurrencyCase{".5", true, 5000, "0.5"}, CurrencyCase{"1.23456", false, 0, ""},
                      CurrencyCase{"1.234,5", false, 0, ""}, CurrencyCase{"", false, 0, ""},
                      CurrencyCase{"abc", false, 0, ""}, CurrencyCase{"-", false, 0, ""},
                      CurrencyCase{"99999999999999999999", false, 0, ""}));

// 0.00005 is half of one ten-thousandth and becomes 1, its negative -1. The subtraction is done on
// whole counts: 30000 - 1 = 29999, printed as 2.9999.
TEST(CurrencyTest, RoundsDoublesHalfAwayFromZero) {
    EXPECT_EQ(Currency::fromDouble(0.00005).ten_thousandths, 1);
    EXPECT_EQ(Currency::fromDouble(-0.00005).ten_thousandths, -1);
    EXPECT_EQ(Currency::fromDouble(1234.5678).ten_thousandths, 12345678);
    EXPECT_EQ((Currency::fromUnits(3) - Currency::fromTenThousandths(1)).toString(), "2.9999");
}

TEST(FileNamesTest, FindsTheFileWhateverItsCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("Talvex64.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(dir.path()).mkdir("fotosC");
    QFile p(dir.filePath("fotosC/BANCO1.bmp"));
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.close();

    EXPECT_EQ(resolveFileName(dir.path(), "talvex64.mdb"), dir.filePath("Talvex64.MDB"));
    EXPECT_TRUE(fileExistsIgnoringCase(dir.path(), "TALVEX64.mdb"));
    // The backslash counts as a separator, and the folder's name is matched without regard to case
    // just as the file's is.
    EXPECT_EQ(resolveFileName(dir.path(), "FOTOSC\\banco1.BMP"), dir.filePath("fotosC/BANCO1.bmp"));
    // A file that is not there keeps the name as given.
    EXPECT_FALSE(fileExistsIgnoringCase(dir.path(), "Talvex64.sys"));
    EXPECT_EQ(resolveFileName(dir.path(), "Talvex64.sys"), dir.filePath("Talvex64.sys"));
    // An exact match wins over another spelling.
    QFile g(dir.filePath("talvex64.mdb"));
    // This second file differs from Talvex64.MDB only in case, so the step needs a file system
    // that tells the two names apart.
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    EXPECT_EQ(resolveFileName(dir.path(), "talvex64.mdb"), dir.filePath("talvex64.mdb"));
}

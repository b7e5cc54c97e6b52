// Access codes: stored only as salted hashes, matched exactly as typed.
#include "CodigoAcesso.h"

#include <gtest/gtest.h>

using namespace talvex::shellui;

namespace {

TEST(CodigoAcesso, HashIsSaltedAndHoldsNoCleartext) {
    const QString a = cifraCodigo(QStringLiteral("482913"));
    // Same code, different text: hashing a typed code again and comparing strings would refuse it,
    // so a match has to go through confereCodigo, which works with the salt carried in the stored
    // text.
    const QString b = cifraCodigo(QStringLiteral("482913"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a.startsWith(QLatin1String("$argon2")));
    EXPECT_NE(a, b); // a fresh salt each time
    EXPECT_FALSE(a.contains(QLatin1String("482913")));
    EXPECT_TRUE(confereCodigo(a, QStringLiteral("482913")));
    EXPECT_TRUE(confereCodigo(b, QStringLiteral("482913")));
}

TEST(CodigoAcesso, OnlyTheSameNumeralsMatch) {
    // As a number 0071 would equal 71; the leading zeros hold the comparison to text, length
    // included.
    const QString h = cifraCodigo(QStringLiteral("0071"));
    EXPECT_FALSE(confereCodigo(h, QStringLiteral("71")));
    EXPECT_FALSE(confereCodigo(h, QStringLiteral("00710")));
    EXPECT_FALSE(confereCodigo(h, QStringLiteral("")));
    EXPECT_FALSE(confereCodigo(h, QStringLiteral(" 0071")));
    // blanks around the stored value do not count
    EXPECT_TRUE(confereCodigo(QStringLiteral("  ") + h + QStringLiteral(" "), QStringLiteral("0071")));
}

TEST(CodigoAcesso, EmptyStoredCodeMatchesOnlyAnEmptyCode) {
    // A null or all-blank stored value stands for no code, and then only an empty typed code
    // passes. The hash of an empty code gives the same answers.
    EXPECT_TRUE(confereCodigo(QString(), QString()));
    EXPECT_TRUE(confereCodigo(QStringLiteral("   "), QString()));
    EXPECT_FALSE(confereCodigo(QString(), QStringLiteral("0")));
    const QString vazio = cifraCodigo(QString());
    EXPECT_TRUE(confereCodigo(vazio, QString()));
    EXPECT_FALSE(confereCodigo(vazio, QStringLiteral("1")));
}

TEST(CodigoAcesso, ACleartextValueNeverMatches) {
    EXPECT_FALSE(confereCodigo(QStringLiteral("1234"), QStringLiteral("1234")));
    // The right prefix with nothing decodable behind it, then 200 dollar signs: both must end in a
    // plain refusal.
    EXPECT_FALSE(confereCodigo(QStringLiteral("$argon2id$nonsense"), QStringLiteral("1")));
    EXPECT_FALSE(confereCodigo(QString(200, QLatin1Char('$')), QStringLiteral("1")));
}

} // namespace

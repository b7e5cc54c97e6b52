// german-prosody's parts: the catalogue sentences it keeps, the words'
// classes and window features as the phrasing task sees them, and the
// tree fitting (exact shapes, the root last, what it learns).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProsodySentences.h"
#include "ProsodyTeacher.h"
#include "TreeFitting.h"
#include "dpar/PhraseTables.h"

namespace {

using namespace germanwords;

int ClassIndex(const char* c) {
    for (size_t i = 0; i < dpar::kWordClasses.size(); ++i)
        if (std::string(dpar::kWordClasses[i]) == c) return static_cast<int>(i);
    return -1;
}

TEST(ProsodySentences, KeepsPlainStatementsAndQuestionsOnly) {
    const std::string mo_like = std::string("M\xC3\xB6" "chten Sie die Datei wirklich l\xC3\xB6schen?") + '\0' +
                                "Die Dateien wurden gespeichert.";
    const std::vector<std::string> translations = {
        mo_like,
        "Die Verbindung ist fehlgeschlagen. Bitte versuchen Sie es erneut.",
        "_Datei \xC3\xB6" "ffnen",          // a menu item
        "%s wurde nicht gefunden.",         // a format
        "Die PDF wird gedruckt.",           // an acronym
        "Fehler beim Lesen von 404 Bytes.", // digits
        "Abbrechen.",                       // one word
        "Zeile eins\nDas ist die zweite Zeile.",
        "die Datei ist leer.",              // no capital
        "Die Datei  ist leer.",             // two blanks
        "Die Dateien wurden gespeichert.",  // once only
    };
    const std::vector<std::string> got = CatalogueSentences(translations);
    const std::vector<std::string> want = {
        "Bitte versuchen Sie es erneut.", "Das ist die zweite Zeile.", "Die Dateien wurden gespeichert.",
        "Die Verbindung ist fehlgeschlagen.", "M\xC3\xB6" "chten Sie die Datei wirklich l\xC3\xB6schen?"};
    EXPECT_EQ(got, want);
}

TEST(ProsodySentences, WordsTakeTheirClassAndTheMarkAfterThem) {
    const auto w = SentenceWords("Wann kommt der Zug, und wo?");
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0].wordClass, ClassIndex("%H"));
    EXPECT_EQ(w[1].wordClass, ClassIndex("%A"));
    EXPECT_EQ(w[2].wordClass, ClassIndex("%D"));
    EXPECT_EQ(w[3].punct, 1); // ","
    EXPECT_EQ(w[4].wordClass, ClassIndex("%K"));
    EXPECT_EQ(w[5].punct, 2); // "?"
    EXPECT_EQ(w[1].punct, -1);
    EXPECT_EQ(WordClassOf("Sie"), ClassIndex("%I"));
    EXPECT_EQ(WordClassOf("\xC3\x9C" "ber"), ClassIndex("%F")); // Über
}

TEST(ProsodyTeacher, WindowFeaturesAreThePhrasingTasks) {
    // one word: -1 everywhere but its own class and mark ("?" read as ".")
    auto f = WindowFeatures(SentenceWords("Hallo?"));
    ASSERT_EQ(f.size(), 1u);
    for (int k = 0; k < 42; ++k)
        if (k != 20 && k != 21) EXPECT_EQ(f[0][static_cast<size_t>(k)], -1) << k;
    EXPECT_EQ(f[0][20], ClassIndex("%A"));
    EXPECT_EQ(f[0][21], 0);
    // thirteen words: the window's last slot keeps the sentence's last mark
    f = WindowFeatures(SentenceWords("Eins zwei drei vier, acht neun zehn elf zwoelf dreizehn vierzehn, sechzehn siebzehn!"));
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f[0][40], ClassIndex("%A")); // word 10
    EXPECT_EQ(f[0][41], 5);                // "!" after word 12
    EXPECT_EQ(f[1][41], 5);
    EXPECT_EQ(f[5][2 * 15 + 1], 1); // word 10's "," seen from word 5
    EXPECT_EQ(f[5][2 * 13 + 1], -1);
    EXPECT_EQ(f[12][2 * 8 + 1], 1); // and from word 12, behind it
    EXPECT_EQ(f[12][2 * 1 + 1], 1); // word 3's
}

TEST(TreeFitting, ClassTreeHasItsShapeAndLearnsTheRule) {
    // label = 1 when x0 > 2, 2 when also x1 > 0; x2 is noise
    std::vector<std::array<int32_t, 3>> xs;
    std::vector<int> labels;
    for (int a = 0; a < 6; ++a)
        for (int b = -1; b < 2; ++b)
            for (int c = 0; c < 4; ++c) {
                xs.push_back({a, b, c});
                labels.push_back(a > 2 ? (b > 0 ? 2 : 1) : 0);
            }
    TreeData d{3, {}};
    for (const auto& x : xs) d.x.push_back(x.data());
    size_t padding = 99;
    const auto t = FitClassTree(d, labels, 3, 7, 1, &padding);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(padding, 5u); // two splits hold all there is to learn
    EXPECT_EQ(t.back()[0], 0);
    EXPECT_EQ(t.back()[1], 2);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(WalkClassTree(t, xs[i].data()), labels[i]) << i;
    for (const auto& n : t) {
        EXPECT_LT(n[2], static_cast<int32_t>(t.size()));
        EXPECT_LT(n[3], static_cast<int32_t>(t.size()));
    }
}

TEST(TreeFitting, RegressionTreeHasItsShapeAndGivesTheMeans) {
    std::vector<std::array<int32_t, 2>> xs;
    std::vector<std::vector<double>> ys;
    for (int i = 0; i < 200; ++i) {
        xs.push_back({i % 2, i % 5});
        const double base = i % 2 ? 150 : 60;
        ys.push_back({base + (i % 5 == 4 ? 20 : 0), base / 2});
    }
    TreeData d{2, {}};
    for (const auto& x : xs) d.x.push_back(x.data());
    size_t padding = 0;
    const auto t = FitRegressionTree(d, ys, 3, 5, 0, 400, &padding);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(padding, 0u);
    EXPECT_EQ(t.back()[0], 0); // the largest step first
    for (size_t i = 0; i < xs.size(); ++i) {
        const auto& leaf = WalkRegressionTree(t, xs[i].data());
        ASSERT_EQ(leaf.size(), 6u);
        EXPECT_EQ(leaf[0], -1);
        EXPECT_EQ(leaf[4], static_cast<int32_t>(ys[i][0])) << i;
        EXPECT_EQ(leaf[5], static_cast<int32_t>(ys[i][1])) << i;
    }
    // values held within their bounds
    const auto low = FitRegressionTree(d, ys, 3, 5, 100, 120, &padding);
    for (const auto& n : low)
        if (n[0] < 0) EXPECT_TRUE(n[4] >= 100 && n[4] <= 120);
}

} // namespace

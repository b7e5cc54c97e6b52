// french-data's readers and maps: the word list's keys as the analysis
// looks words up, espeak-ng's phonemes as internal codes, the closed-class
// file, and the description they make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EspeakPhones.h"
#include "FrenchDescription.h"
#include "FrenchWords.h"
#include "file2sp/F2sPhonemes.h"

namespace {

using namespace frenchdata;

struct KeyCase {
    const char* utf8;
    const char* key; // nullptr: no key
};

TEST(FrenchWords, KeysAreTheAnalysisLetters) {
    const KeyCase cases[] = {
        {"maison", "maison"},
        {"été", "\x82t\x82"},
        {"Noël", "no\x89l"},          // capitals lower-cased
        {"ÉCOLE", "\x82" "cole"},
        {"garçon", "gar\x80on"},      // c cedilla as the analysis normalises it
        {"août", "ao\x96t"},
        {"cañon", "cagnon"},          // n tilde as gn
        {"cœur", "coeur"},            // as the scanner folds it
        {"Œuvre", "oeuvre"},
        {"Ångström", "angstr\x94m"},  // accents French does not use dropped
        {"aujourd'hui", nullptr},     // not a letter
        {"porte-monnaie", nullptr},
        {"", nullptr},
        {"\xC3", nullptr},            // cut UTF-8 sequence
        {"\xE2\x82", nullptr},
        {"anticonstitutionnellementanticonstitutionnellement", nullptr}, // too long
    };
    for (const KeyCase& k : cases) {
        std::string key;
        const bool ok = WordKey(k.utf8, &key);
        EXPECT_EQ(ok, k.key != nullptr) << k.utf8;
        if (ok && k.key) EXPECT_EQ(key, k.key) << k.utf8;
    }
}

TEST(FrenchWords, ListKeepsEachKeyOnceInOrder) {
    size_t left = 0;
    const auto words = ReadWordList("chat\r\nChat\n\ncœur\nété\nchat\nabc-d\nzèbre\ncoeur", &left);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].utf8, "chat");
    EXPECT_EQ(words[1].key, "coeur");
    EXPECT_EQ(words[2].key, "\x82t\x82");
    EXPECT_EQ(words[3].utf8, "zèbre");
    EXPECT_EQ(left, 4u); // Chat, chat, abc-d, coeur (the key of cœur)
}

struct PhoneCase {
    const char* espeak;
    const char* internal; // readable notation; nullptr: none
};

TEST(EspeakPhones, MapOntoTheInternalCodes) {
    const PhoneCase cases[] = {
        {"b_O~_Z_'u_r", "b{on}{zh}ur"},
        {"p_@_t_'i_t", "p{e?}tit"},
        {"n_y_'i", "n{hu}i"},                 // the glide of nuit
        {"t_'y", "ty"},
        {"_|_y_'i_t", "'{hu}it"},             // huit: no liaison, no elision
        {"m_w_'a", "mwa"},
        {"a_n_j_'o", "anjo"},
        {"E~_A~_O~_W~", "{in}{an}{on}{un}"},
        {"p_'W_r p_'Y", "p{oe}rp{eu}"},         // a word spoken in two parts is one
        {"S_'E:_z", "{ch}{ee}z"},             // length mark
        {"l_@-", "l{e?}"},
        {"Z_w", "{zh}u"},                     // a glide does not end a word
        {"p_l_'y u m_w_'E~", "plyumw{in}"},   // no glide across words (plus ou moins)
        {"t_u_t2 a f_'E", "tutaf{ee}"},       // a multi-word entry's liaison t
        {"_!_a_f_'E~", "af{in}"},             // a vowel no liaison reaches
        {"p_a_r_k_'i_N", "parking"},
        // English loans, as a French speaker says them
        {"(en)_p_'A@_k_I_N_(fr)", "parking"},
        {"(en)_m_'i:_t_I_N_(fr)", "miting"},
        {"(en)_w_'i:_k_'E_n_d_(fr)", "wik{ee}nd"},
        {"(en)_b_'I_z_n_@_s_(fr)", "bizn{oe}s"},
        {"(de)_b_'a_x_(fr)", nullptr},        // another language
        {"k_'Q", nullptr},                    // no such phoneme
        {"", nullptr},
        {"_|_", nullptr},
    };
    for (const PhoneCase& c : cases) {
        std::string internal, why;
        const bool ok = EspeakToInternal(c.espeak, &internal, &why);
        EXPECT_EQ(ok, c.internal != nullptr) << c.espeak;
        if (ok && c.internal) EXPECT_EQ(f2s::ShowPhonemes(internal), c.internal) << c.espeak;
        if (!ok) EXPECT_FALSE(why.empty()) << c.espeak;
    }
}

TEST(FrenchDescription, ClosedClassesAreReadAndChecked) {
    std::vector<ClosedWord> closed;
    std::string error;
    ASSERT_TRUE(ReadClosedClasses("# head\nle 1\nliy 1 l\n\nà 8\n", &closed, &error)) << error;
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[1].transcription, "l");
    EXPECT_EQ(closed[2].category, 8);
    for (const char* bad : {"le\n", "le x\n", "le 0\n", "le 110\n", "le 1 {nope}\n", "a-b 1\n", "le 1 l extra\n"}) {
        closed.clear();
        EXPECT_FALSE(ReadClosedClasses(bad, &closed, &error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

TEST(FrenchDescription, ClosedClassesWinAndUntranscribedWordsAreLeftOut) {
    std::vector<ClosedWord> closed;
    std::string error, d;
    ASSERT_TRUE(ReadClosedClasses("le 1\nliy 1 l\n", &closed, &error));
    size_t left = 0;
    const auto words = ReadWordList("le\nchat\nthé\n", &left);
    const Transcribe fake = [](const std::string& w, std::string* internal, std::string* why) {
        if (w == "thé") return *why = "(en)", false;
        return f2s::ParsePhonemes(w == "le" ? "l{e?}" : "{ch}a", internal);
    };
    DescriptionCounts counts;
    ASSERT_TRUE(MakeDescription("set 5 a\n", closed, words, fake, nullptr, {}, &d, &counts, &error)) << error;
    EXPECT_EQ(d, "set 5 a\n# closed-class words\nword le l{e?} 1\nword liy l 1\n# open-class words\n"
                 "word chat {ch}a 12\n");
    EXPECT_EQ(counts.closed, 2u);
    EXPECT_EQ(counts.open, 1u);
    EXPECT_EQ(counts.untranscribed, 1u);
    ASSERT_EQ(counts.reasons.size(), 1u);
    EXPECT_EQ(counts.reasons[0], "thé: (en)");
    // A closed-class word espeak-ng cannot say is an error, not a gap.
    closed.push_back({"thé", 12, ""});
    EXPECT_FALSE(MakeDescription("", closed, words, fake, nullptr, {}, &d, &counts, &error));
}

// A category split off for the liaison records joins every condition set
// that holds its old ones, ranges too, and only those.
TEST(FrenchDescription, ASplitCategoryKeepsItsConditions) {
    const std::string d = frenchdata::WithCategoryLike("condset 413 68 69\n"
                                                       "condset 557 67 69\n"
                                                       "condset 119 7 9 18..24 68 86..90\n"
                                                       "condset 56 3 4 60..80\n"
                                                       "condset 273 84\n"
                                                       "second 5 69\n"
                                                       "set 43 \\x44\n",
                                                       70, {68, 69});
    EXPECT_EQ(d, "condset 413 68 69 70\n"
                 "condset 557 67 69 70\n"
                 "condset 119 7 9 18..24 68 86..90 70\n"
                 "condset 56 3 4 60..80\n"
                 "condset 273 84\n"
                 "second 5 69\n"
                 "set 43 \\x44\n");
    // A set a rule reads for the old category by number keeps only it.
    EXPECT_EQ(frenchdata::WithCategoryLike("condset 587 68\ncondset 585 68\n", 70, {68, 69}, {587}),
              "condset 587 68\ncondset 585 68 70\n");
}

} // namespace

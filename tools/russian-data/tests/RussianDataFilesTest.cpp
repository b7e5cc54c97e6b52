// The Russian data the build made (RUSSIAN_DATA_DIR), through the module's
// own loader and lookup: every table loads; the closed-class words read as
// clitics, negations or stressed words; over the words of festvox-ru's
// prompts a word the dictionary holds has the transcriber's stress (and ё),
// and a word it left out is one the engine's rule stresses as the
// transcriber does, or one it had no room for (the share is printed); and
// so for the forms met most in text the dictionary was not counted on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EspeakStress.h"
#include "FormFrequencies.h"
#include "HunspellForms.h"
#include "RussianDataWriter.h"
#include "RussianDictionary.h"
#include "russian/RusCan.h"
#include "russian/RusData.h"
#include "russian/RusLookup.h"
#include "russian/RusStressEndings.h"
#include "sonaro_test/ReportCapture.h"
#include "rus_codepages.h"
#include "stad/SycStatic.h"

namespace {

// One transcriber for the whole run: libespeak-ng hangs terminating a
// second one in a process.
rudata::Transcriber& Espeak() {
    static rudata::Transcriber* t = new rudata::Transcriber;
    return *t;
}

// The vowel the engine stresses in a word the dictionary does not hold:
// the loaded ending rule's.
// A written ё is a mark of its own: that vowel is stressed.
int EngineRule(const std::u32string& w) {
    int vowels = 0;
    for (char32_t c : w)
        if (rudata::IsVowelLetter(c)) {
            ++vowels;
            if (c == U'ё' || c == U'Ё') return vowels;
        }
    return rus::RuleStressVowel(rus_data::ToCp866(rudata::ToUtf8(w)).c_str());
}

class RussianDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        words_.assign(rus::kWordSlots * rus::kWordTextSize, 0);
        analyses_.resize(rus::kWordSlots);
        can_.words = reinterpret_cast<char(*)[rus::kWordTextSize]>(words_.data());
        can_.analyses = analyses_.data();
        can_.current = 1;
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        sonaro_test::ReportCapture trace;
        ASSERT_EQ(rus::LoadRussianDataFrom(RUSSIAN_DATA_DIR, ""), 1) << trace.text();
        EXPECT_EQ(trace.text().find("Cannot find"), std::string::npos) << trace.text();
    }
    void TearDown() override {
        rus::FreeRussianData();
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
    // The readings of a word (UTF-8).
    const rus::WordAnalysis& LookUp(const std::u32string& w) {
        rus::LookUpWord(&can_, rus_data::ToCp866(rudata::ToUtf8(w)).c_str());
        return can_.analyses[1];
    }
    std::vector<char> words_;
    std::vector<rus::WordAnalysis> analyses_;
    rus::RusCan can_{};
};

TEST_F(RussianDataFiles, ClosedClassWordsReadAsTheirKind) {
    struct Case {
        const char32_t* word;
        int cls, stress;
    } cases[] = {{U"в", 8, 0}, {U"через", 9, 1}, {U"не", 10, 0}, {U"меня", 9, 2}, {U"и", 8, 0},
                 {U"Под", 8, 0}, {U"моя", 9, 2}, {U"оно", 9, 2}};
    for (const Case& c : cases) {
        const rus::WordAnalysis& a = LookUp(c.word);
        ASSERT_GE(a.count, 1) << rudata::ToUtf8(c.word);
        EXPECT_EQ(a.entries[1].cls, c.cls) << rudata::ToUtf8(c.word);
        EXPECT_EQ(a.entries[1].stress, c.stress) << rudata::ToUtf8(c.word);
    }
}

TEST_F(RussianDataFiles, PromptWordsHaveTheTranscribersStress) {
    std::ifstream in(CORPUS_PROMPTS);
    const std::u32string text = rudata::FromUtf8(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::set<std::u32string> words;
    std::u32string w;
    for (char32_t c : text + U" ") {
        if (c == U'+') continue;
        if (rudata::PlainCyrillic(std::u32string(1, c))) {
            w += c;
        } else {
            if (!w.empty()) words.insert(rudata::Lower(w));
            w.clear();
        }
    }
    ASSERT_GT(words.size(), 3000u);
    rudata::Transcriber& espeak = Espeak();
    ASSERT_TRUE(espeak.ok());
    size_t found = 0, rule = 0, other = 0, transcribed = 0;
    std::set<std::u32string> closed;
    for (const auto& c : rudata::ClosedClassWords())
        closed.insert(rudata::ClosedWordText(c));
    for (const std::u32string& word : words) {
        if (closed.count(word)) continue;
        const auto s = rudata::StressFromPhonemes(word, espeak.Phonemes(rudata::ToUtf8(word)));
        if (!s) continue;
        ++transcribed;
        int vowels = 0;
        for (char32_t c : word)
            vowels += rudata::IsVowelLetter(c);
        const rus::WordAnalysis& a = LookUp(word);
        if (a.count == 0) {
            if (s->primary == EngineRule(word) && !s->yo) ++rule;
            else ++other;
            continue;
        }
        ++found;
        // A reading of the word as the dictionary spells it (with its ё,
        // which the text may leave out) has the transcriber's stress of that
        // spelling.
        bool same = false;
        for (int e = 1; e <= a.count; ++e) {
            char form[rus::kWordTextSize];
            const int cls = a.entries[e].cls;
            if ((cls != 9 && cls != 1 && cls != 2) ||
                !rus::DictionaryForm(a.entries[e].block, a.entries[e].entry, form, sizeof form))
                continue;
            const std::u32string spelled = rudata::FromUtf8(rus_test::FromDos(form));
            const auto t = rudata::StressFromPhonemes(spelled, espeak.Phonemes(rudata::ToUtf8(spelled)));
            const bool yo = spelled.find(U'ё') != std::u32string::npos;
            same = same || (t && a.entries[e].stress == rudata::CountedNumber(spelled, t->primary) &&
                            (a.entries[e].yo != 0) == yo);
        }
        EXPECT_TRUE(same) << rudata::ToUtf8(word) << " " << espeak.Phonemes(rudata::ToUtf8(word));
    }
    std::printf("prompt words: %zu transcribed, %zu in the dictionary, %zu left to the rule, which "
                "stresses them as the transcriber does; %zu the rule stresses otherwise (%.1f %% of "
                "the words stressed as the transcriber does)\n",
                transcribed, found, rule, other,
                100.0 * static_cast<double>(found + rule) / static_cast<double>(transcribed));
        // The prompts' lemmas are taken first: nearly all their words are there.
    EXPECT_GT(static_cast<double>(found + rule), 0.95 * static_cast<double>(transcribed));
}

// The forms met most in text the dictionary was not counted on (the
// Russian manual pages Debian packages install): the share the dictionary
// or the rule stresses as the transcriber does.
TEST_F(RussianDataFiles, HeldOutFrequentFormsAreStressedAsTheTranscriberDoes) {
    std::map<std::u32string, size_t> met;
    std::error_code ec;
    for (const char* dir : {"/usr/share/man/ru/man1", "/usr/share/man/ru/man5", "/usr/share/man/ru/man8"}) {
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            const std::string cmd = "gzip -dcf '" + e.path().string() + "' 2>/dev/null";
            FILE* p = ::popen(cmd.c_str(), "r");
            if (!p) continue;
            std::string text;
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
                text.append(buf, n);
            ::pclose(p);
            rudata::CountForms(text, &met);
        }
    }
    if (met.size() < 500) GTEST_SKIP() << "no Russian manual pages installed";
    rudata::Transcriber& espeak = Espeak();
    ASSERT_TRUE(espeak.ok());
    std::set<std::u32string> closed;
    for (const auto& c : rudata::ClosedClassWords())
        closed.insert(rudata::ClosedWordText(c));
    size_t held = 0, right = 0, inDictionary = 0;
    std::string wrong;
    for (const std::u32string& word : rudata::ByFrequency(met)) {
        if (held == 1000) break;
        if (closed.count(word)) continue;
        int vowels = 0;
        for (char32_t c : word)
            vowels += rudata::IsVowelLetter(c);
        if (vowels < 2) continue;
        const auto s = rudata::StressFromPhonemes(word, espeak.Phonemes(rudata::ToUtf8(word)));
        if (!s) continue;
        ++held;
        const rus::WordAnalysis& a = LookUp(word);
        bool ok = false;
        if (a.count > 0) {
            // As the dictionary spells it (its ё, which the text may leave
            // out), with the transcriber's stress of that spelling.
            ++inDictionary;
            for (int e = 1; e <= a.count; ++e) {
                char form[rus::kWordTextSize];
                if (!rus::DictionaryForm(a.entries[e].block, a.entries[e].entry, form, sizeof form))
                    continue;
                const std::u32string spelled = rudata::FromUtf8(rus_test::FromDos(form));
                const auto t = rudata::StressFromPhonemes(spelled, espeak.Phonemes(rudata::ToUtf8(spelled)));
                ok = ok || (t && a.entries[e].stress == rudata::CountedNumber(spelled, t->primary));
            }
        } else {
            ok = s->primary == EngineRule(word) && !s->yo;
        }
        right += ok;
        if (!ok && wrong.size() < 400) wrong += rudata::ToUtf8(word) + " ";
    }
    ASSERT_GT(held, 300u);
    const double share = 100.0 * static_cast<double>(right) / static_cast<double>(held);
    std::printf("held-out manual-page forms: %zu of the most met, %zu in the dictionary, %.1f %% "
                "stressed as the transcriber does; some others: %s\n",
                held, inDictionary, share, wrong.c_str());
    EXPECT_GT(share, 97.0);
}

// Frequent office words against their hand-checked stress: the dictionary's
// readings (all of them) or, for a word it does not hold, the rule.
TEST_F(RussianDataFiles, OfficeWordsHaveTheirHandCheckedStress) {
    std::ifstream in(OFFICE_WORDS);
    size_t words = 0, right = 0;
    std::string wrong;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::u32string word;
        int vowels = 0, stressed = 0;
        bool mark = false;
        for (char32_t c : rudata::FromUtf8(line)) {
            if (c == U'+') {
                mark = true;
                continue;
            }
            word += c;
            if (!rudata::IsVowelLetter(c)) continue;
            ++vowels;
            if (mark || c == U'ё') stressed = vowels;
            mark = false;
        }
        ASSERT_GT(stressed, 0) << line;
        ++words;
        const rus::WordAnalysis& a = LookUp(word);
        bool ok = a.count > 0;
        for (int e = 1; e <= a.count; ++e)
            ok = ok && a.entries[e].stress == rudata::CountedNumber(word, stressed);
        // Outside the dictionary: ё is stressed, else the rule's vowel.
        const bool yo = word.find(U'ё') != std::u32string::npos;
        if (a.count == 0) ok = yo || stressed == EngineRule(word);
        right += ok;
        if (!ok) wrong += line + " ";
    }
    ASSERT_GE(words, 300u);
    const double share = 100.0 * static_cast<double>(right) / static_cast<double>(words);
    std::printf("office words: %zu of %zu stressed as the hand list says (%.1f %%); not: %s\n", right,
                words, share, wrong.c_str());
    // The dictionary's room (79 blocks) holds about 6 % of the list's
    // forms; office words the free texts do not hold (договора, продавец,
    // здравствуйте) are left to the ending rule. 341 of 353 when written.
    EXPECT_GE(share, 96.5);
}

// The stressed closed-class words keep their hand-listed stress where the
// transcriber says otherwise (the disagreements are printed).
TEST_F(RussianDataFiles, ClosedClassWordsKeepTheirHandStressOverTheTranscribers) {
    rudata::Transcriber& espeak = Espeak();
    ASSERT_TRUE(espeak.ok());
    size_t stressed = 0, differ = 0;
    std::string list;
    for (const auto& c : rudata::ClosedClassWords()) {
        if (c.kind != rudata::ClosedClass::Stressed) continue;
        const std::u32string word = rudata::ClosedWordText(c);
        const int hand = rudata::ClosedWordStress(c);
        ++stressed;
        // The engine reads ё as е before its lookup (the entry keeps ё).
        std::u32string key = word;
        for (char32_t& ch : key)
            if (ch == U'ё') ch = U'е';
        const rus::WordAnalysis& a = LookUp(key);
        ASSERT_GE(a.count, 1) << c.word;
        EXPECT_EQ(a.entries[1].stress, rudata::CountedNumber(word, hand)) << c.word;
        const auto s = rudata::StressFromPhonemes(word, espeak.Phonemes(rudata::ToUtf8(word)));
        if (s && s->primary != hand) {
            ++differ;
            list += std::string(c.word) + " ";
        }
    }
    std::printf("closed-class words: %zu stressed, the transcriber differs on %zu: %s\n", stressed,
                differ, list.c_str());
}

} // namespace

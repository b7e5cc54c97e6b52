// How much of the French phrasing the made data bring to life: 1,000
// sentences of the installed French translations (gettext catalogues)
// through the analysis task file2sp with the data the build made; the
// grouping rules whose label closes a breath group and the prosodic marker
// values the words get are counted and printed (of the 153 rules and the
// 80 marker values). The test holds each figure above the share the data
// reached when it was written, so that a data change that silences the
// rules is seen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <memory>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "file2sp/F2sContext.h"
#include "file2sp/F2sTables.h"
#include "file2sp/File2sp.h"
#include "ppx/PpxContext.h"
#include "sonaro_test/ReportCapture.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

uint32_t Le32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The translations of a .mo catalogue (little-endian ones).
std::vector<std::string> Translations(const std::string& mo) {
    std::vector<std::string> out;
    if (Le32(mo, 0) != 0x950412DE) return out;
    const uint32_t n = Le32(mo, 8), table = Le32(mo, 16);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t len = Le32(mo, table + 8 * i), at = Le32(mo, table + 8 * i + 4);
        if (at + len <= mo.size()) out.push_back(mo.substr(at, len));
    }
    return out;
}

// A UTF-8 sentence as the French pre-processing hands it on (code page
// 437); false when it has a character outside Windows-1252.
bool To437(const std::string& utf8, std::string* out) {
    out->clear();
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t c = static_cast<uint8_t>(utf8[i]);
        uint32_t cp;
        if (c < 0x80) cp = c, i += 1;
        else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F), i += 2;
        else return false;
        if (cp == 0x2019) cp = '\'';
        if (cp > 0xFF || (cp >= 0x80 && cp < 0xA0)) return false;
        const uint8_t dos = cp < 0x80 ? static_cast<uint8_t>(cp) : kPpx1252To437[cp];
        if (dos == 0) return false;
        out->push_back(static_cast<char>(dos));
    }
    return true;
}

// Plain sentences: a capital first, a full stop last, five to twenty-five
// words of letters and a few signs, no markup or format directive.
bool PlainSentence(const std::string& s) {
    if (s.size() < 20 || s.back() != '.' || !(s[0] >= 'A' && s[0] <= 'Z')) return false;
    if (s.find_first_of("%{}<>\n\t_/=\\[]|@#*\"$&0123456789") != std::string::npos) return false;
    if (s.find("..") != std::string::npos) return false;
    const size_t words = static_cast<size_t>(std::count(s.begin(), s.end(), ' ')) + 1;
    return words >= 5 && words <= 25;
}

// The French catalogues of the packages tools/catalogues names (the build
// passes their paths, sorted): what else a machine has installed would
// change the sentences and the figures. Not the accounting programs'
// (gnucash, homebank): their texts are no part of this one's sources.
std::vector<std::string> Sentences(size_t want) {
    std::vector<std::string> names;
    std::stringstream paths(FRENCH_CATALOGUES);
    for (std::string p; std::getline(paths, p, ':');)
        if (!p.empty()) names.push_back(p);
    std::vector<std::string> out;
    std::set<std::string> seen;
    // Round-robin over the catalogues so that no one program's style fills the text.
    std::vector<std::vector<std::string>> all;
    for (const std::string& n : names)
        all.push_back(Translations(ReadAll(n)));
    for (size_t k = 0; out.size() < want; ++k) {
        bool any = false;
        for (const auto& t : all) {
            if (k >= t.size()) continue;
            any = true;
            std::string s;
            if (PlainSentence(t[k]) && To437(t[k], &s) && seen.insert(s).second && out.size() < want)
                out.push_back(s);
        }
        if (!any) break;
    }
    return out;
}

struct Phrasing;

// A sentence and the cuts its phrasing must give.
struct CutRow {
    const char* text; // code page 437, numbers in words as the number reading gives them
    const char* cuts; // the words, " /N" after one that closes a breath group by rule N
};

class FrenchPhrasing : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        char tmpl[] = "/tmp/fr_phrasingXXXXXX";
        dir_ = mkdtemp(tmpl);
        std::ofstream(dir_ + "/rsrc.dsc") << "Syc.File2sp.RdmDir : " << FRENCH_DATA_DIR << "\n";
        ASSERT_EQ(SycLoadResources((dir_ + "/rsrc.dsc").c_str()), 1);
        ASSERT_EQ(VoiceLoad(sonaro_test::TestData("voix.dsc").c_str()), 1);
    }
    void Speak(const std::vector<std::string>& sentences, Phrasing* p);
    void ExpectCuts(std::initializer_list<CutRow> rows);
    void TearDown() override {
        WiredRow::TearDown();
        f2s::ResetTables();
        std::remove((dir_ + "/rsrc.dsc").c_str());
        rmdir(dir_.c_str());
    }
    std::string dir_;
};

// What the phrasing of the sentences gives: the grouping rules whose label
// closes a breath group, the marker values the words get, the groups and
// the sentences cut.
struct Phrasing {
    std::set<int> rules, markers;
    size_t groups = 0, cutSentences = 0;
};

std::string Listed(const std::set<int>& values) {
    std::string out;
    for (const int v : values)
        out += " " + std::to_string(v);
    return out;
}

// The sentence's words with " /N" after each word that closes a breath
// group (N the rule), and with `merged`, " +N" where the balancing merged a
// minor cut.
std::string Cuts(const f2s::F2sContext& c, bool merged) {
    std::string out;
    int g = 0;
    for (int w = 0; w < c.word_count; ++w) {
        out += (w ? " " : "") + std::string(reinterpret_cast<const char*>(c.words[w].text.b + 1),
                                            c.words[w].text.len());
        while (g < c.breath_last && c.breath_groups[g].last < w)
            ++g;
        if (g < c.breath_last && c.breath_groups[g].last == w) {
            const int b = c.breath_groups[g].boundary;
            if (b < 198)
                out += " /" + std::to_string(b - 1);
            else if (merged)
                out += " +" + std::to_string(b - 101);
        }
    }
    return out;
}

void FrenchPhrasing::Speak(const std::vector<std::string>& sentences, Phrasing* p) {
    TakeItems();
    for (const std::string& s : sentences) {
        const char* liaisons = std::getenv("FRENCH_PHRASING_LIAISONS");
        std::unique_ptr<sonaro_test::ReportCapture> capture;
        if (liaisons) {
            capture = std::make_unique<sonaro_test::ReportCapture>();
            SycSetTraceLevel(1);
            f2s::ContextOf(&task_)->trace = f2s::ContextOf(&task_)->trace_l = 1;
        }
        Put(SYC_TXT, s);
        PutInline(SYC_FLUSH, 3);
        Exec();
        TakeItems();
        const f2s::F2sContext* c = f2s::ContextOf(&task_);
        for (int g = 0; g < c->breath_last; ++g) {
            // A merged minor boundary carries its label + 100 (198 and up).
            const int label = c->breath_groups[g].boundary;
            p->rules.insert(label >= 198 ? label - 101 : label - 1);
        }
        // FRENCH_PHRASING_DUMP names a file that gets each sentence with its cuts.
        if (const char* dump = std::getenv("FRENCH_PHRASING_DUMP"))
            std::ofstream(dump, std::ios::app | std::ios::binary) << Cuts(*c, true) << "\n";
        // FRENCH_PHRASING_LIAISONS names a file that gets each sentence's
        // liaison trace (the pairs tried and the rule each took).
        if (liaisons) {
            const std::string t = capture->text();
            const size_t from = t.find("R\x8Agles pour liaisons");
            const size_t to = t.find("R\x8Agles pour e instable", from);
            if (from != std::string::npos)
                std::ofstream(liaisons, std::ios::app | std::ios::binary)
                    << Cuts(*c, false) << "\t" << t.substr(from, to == std::string::npos ? to : to - from) << "\n";
            capture.reset();
        }
        p->groups += static_cast<size_t>(c->breath_last) + 1;
        p->cutSentences += c->breath_last > 0;
        for (int w = 0; w < c->word_count; ++w) {
            const int m = c->markers[w].marker;
            p->markers.insert(m > 100 && m < 200 ? m - 100 : m == 90 ? 0 : m);
        }
    }
    std::printf("French phrasing on %zu translated sentences: %zu breath groups, %zu sentences cut; "
                "grouping rules firing %zu of 153:%s; marker values %zu of 80:%s\n",
                sentences.size(), p->groups, p->cutSentences, p->rules.size(), Listed(p->rules).c_str(),
                p->markers.size(), Listed(p->markers).c_str());
}

TEST_F(FrenchPhrasing, GroupingRulesAndMarkersFireOnTranslatedSentences) {
    const std::vector<std::string> sentences = Sentences(1000);
    if (sentences.size() < 1000)
        GTEST_SKIP() << "the French catalogues installed in /usr/share/locale/fr give " << sentences.size()
                     << " plain sentences, fewer than the 1,000 measured";
    OpenRow(f2s::File2spRow(), {1, 2});
    Phrasing p;
    Speak(sentences, &p);
    // 53 rules and 37 marker values with the calendar class and the narrower
    // classes (adjectives before their noun, compound prepositions, quantity
    // adverbs, interjections; 46 and 36 with the classes of the question,
    // conjunction, preposition, noun and relative conditions, 34 and 34 with
    // those of the noun groups and verb groups, 10 and 26 with the word
    // classes alone, 3 and 8 before them).
    // On the named packages' catalogues: 41 rules and 36 marker values (the
    // figures above were on whatever a machine had installed).
    EXPECT_GE(p.rules.size(), 41u);
    EXPECT_GE(p.markers.size(), 36u);
}

void FrenchPhrasing::ExpectCuts(std::initializer_list<CutRow> rows) {
    OpenRow(f2s::File2spRow(), {1, 2});
    TakeItems();
    for (const CutRow& r : rows) {
        Put(SYC_TXT, r.text);
        PutInline(SYC_FLUSH, 3);
        Exec();
        TakeItems();
        EXPECT_EQ(Cuts(*f2s::ContextOf(&task_), false), r.cuts) << r.text;
    }
}

// The date rules read the calendar words' class and their places in the
// day-name table: a weekday after a date is cut from it, but midi stays
// with its weekday; a full date with a weekday is cut before its year.
TEST_F(FrenchPhrasing, DateWordsAreCutWhereTheDateRulesSay) {
    ExpectCuts({
        {"Les paiements arrivent le trois mai lundi prochain.",
         "les paiements arrivent le trois mai /42 lundi prochain .."},
        {"Le bureau est ouvert le lundi midi et le mardi soir.",
         "le bureau est ouvert le lundi midi et le mardi soir .."},
        {"Le paiement est pr\x82vu le lundi quinze mars deux mille vingt.",
         "le paiement est pr\x82vu le lundi quinze mars /29 deux mille vingt .."},
    });
}

// trop and beaucoup are adverbs of degree to the grouping rules: the rule
// that cuts after a verb before combien leaves them in the verb group.
TEST_F(FrenchPhrasing, DegreeAdverbsStayInTheVerbGroup) {
    ExpectCuts({
        {"Il travaille beaucoup trop.", "il travaille beaucoup trop .."},
        {"L'instruction finale renvoie beaucoup trop de colonnes.",
         "liy instruction finale renvoie beaucoup trop de colonnes .."},
        {"L'instruction finale renvoie trop peu de colonnes.",
         "liy instruction finale renvoie trop /85 peu de colonnes .."},
    });
}

// Option p (rule variant 0) reads its own files, n*.rdm, which the build
// makes beside the default ones: the task starts with them and phrases the
// same sentences with its own rules. Without them it would not start.
TEST_F(FrenchPhrasing, VariantZeroStartsWithItsOwnDataAndPhrasesTheSentences) {
    const std::vector<std::string> sentences = Sentences(1000);
    if (sentences.size() < 1000) GTEST_SKIP() << "fewer than 1,000 plain catalogue sentences installed";
    // The module's load reads the option (the wired row's own load would not).
    SycModule row = f2s::File2spRow();
    std::vector<uint8_t> flags = {1, 2};
    flags.resize(SYK_VOICE_FLAGS, 0);
    char name[] = "file2sp", option[] = "/p";
    char* argv[] = {name, option, nullptr};
    ASSERT_EQ(f2s::F2sLoad(flags.data(), 2, argv, nullptr), 1) << Trace();
    ASSERT_EQ(f2s::Globals().rule_variant, 0);
    row.ginit = nullptr;
    OpenRow(row, {1, 2});
    Phrasing zero;
    Speak(sentences, &zero);
    // 56 rules and 39 marker values (52 and 37 before the calendar and the
    // narrower classes, 37 and 34 when the variant-0 data came in).
    // On the named packages' catalogues: 49 rules and 38 marker values; 36
    // since a noun and its de-complement stay one group.
    EXPECT_GE(zero.rules.size(), 49u);
    EXPECT_GE(zero.markers.size(), 36u);
    EXPECT_GT(zero.cutSentences, sentences.size() / 2);
}

} // namespace

// make-test-voice against the Brazilian module's code table and the French
// prosody's phone table: every code has a row in the dictionary's phoneme
// file (and, for Brazilian, in the prosody's phoneme description), no
// other code has one, and exactly one row, the pause, carries the silence
// feature word the unit matcher looks for. A language without a code table
// is refused.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brazilian/BrzPhoneCodes.h"
#include "dpro/PhonemeInventory.h"
#include "prosodial/PrsTables.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Runs the tool as a child process and waits for it. The result is its exit status, or -1 when it
// cannot be started, cannot be waited for or is ended by a signal, so a crash is never mistaken
// for the tool's own 1 (cannot write) or 2 (bad arguments).
int RunTool(std::vector<std::string> args) {
    // The path goes in front because argv[0] is also the file that posix_spawn starts. `args` is
    // taken by value, so the insertion leaves the caller's list alone and the strings outlive the
    // pointers gathered below.
    args.insert(args.begin(), MAKE_TEST_VOICE_PATH);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Code -> the rest of its line, for the lines after `after` (empty: all)
// that are not comments.
std::map<std::string, std::vector<std::string>> Rows(const fs::path& p, const std::string& after) {
    // A file that cannot be opened yields no lines and thus an empty map, which the callers notice
    // through their size checks.
    std::ifstream f(p);
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    bool on = after.empty();
    while (std::getline(f, line)) {
        if (!on) {
            // The marker must be the whole line and is not itself a row. In a phoneme file this
            // skips the descriptor head, whose lines would otherwise be read as codes.
            on = line == after;
            continue;
        }
        // Only "//" starts a comment here; a row whose code is "#" or "##" has to be kept.
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        std::istringstream in(line);
        std::string code, w;
        in >> code;
        // For a phoneme file, word 0 is the type and word 1 the feature: "a VO OR 1 ..." gives
        // {"VO", "OR", "1", ...}. A repeated code appends to the same entry, so the map's size
        // counts distinct codes, and a code with nothing after it gets no entry.
        while (in >> w)
            rows[code].push_back(w);
    }
    return rows;
}

TEST(MakeTestVoice, BrazilianPhonesAreTheModulesCodesWithOneSilence) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("mtv_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunTool({dir.string(), "--lang", "brazilian"}), 0);
    const auto pho = Rows(dir / "ana.dsc.pho", "PHONEMES");
    const auto dsc = Rows(dir / "fonemas", "");
    const auto codes = brz::BrzPhoneCodes();
    // Equal sizes, together with the lookup of each code below, leave no room for a row under a
    // foreign code.
    EXPECT_EQ(pho.size(), codes.size());
    EXPECT_EQ(dsc.size(), codes.size());
    // "LO" is left out of this set on purpose: the loop takes it in a branch of its own and counts
    // it.
    const std::set<std::string> features = {"PS", "PV", "FS", "FV", "NA", "LI",
                                            "SV", "OR", "HI", "PL", "FR"};
    int silences = 0;
    for (const brz::BrzPhoneCode& c : codes) {
        // These must be ASSERTs, since at() below throws for a code that has no row.
        ASSERT_TRUE(pho.count(c.code)) << c.code;
        ASSERT_TRUE(dsc.count(c.code)) << c.code;
        const auto& row = pho.at(c.code);
        ASSERT_GE(row.size(), 2u);
        if (row[1] == "LO") {
            ++silences;
            EXPECT_STREQ(c.code, "##");
            EXPECT_EQ(row[0], "SI");
        } else {
            EXPECT_TRUE(features.count(row[1])) << c.code << " " << row[1];
        }
        EXPECT_EQ(dsc.at(c.code)[0], brz::BrzPhoneClassWord(c.cls)) << c.code;
    }
    EXPECT_EQ(silences, 1);
    for (const char* gone : {"ro", "rz", "nh", "qu"})
        EXPECT_FALSE(pho.count(gone)) << gone;
    fs::remove_all(dir);
}

TEST(MakeTestVoice, FrenchPhonesAreTheProsodysCodesWithOneSilence) {
    const fs::path dir = fs::temp_directory_path() / ("mtv_fr_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunTool({dir.string(), "--lang", "french"}), 0);
    const auto pho = Rows(dir / "julie.dsc.pho", "PHONEMES");
    std::set<std::string> codes;
    for (const fra_prs::PrsPhone& p : fra_prs::kPrsPhoneTable) {
        // The table's code is read as exactly two characters, and a trailing blank is dropped as
        // the tool does it: "A " becomes "A".
        std::string c(p.code, 2);
        if (c[1] == ' ') c.resize(1);
        codes.insert(c);
    }
    // The tool leaves out the table's boundary and pause rows and adds "#" and "^" after the other
    // phones, so the expected set is changed the same way.
    codes.erase("|");
    codes.erase("PA");
    codes.insert({"#", "^"});
    EXPECT_EQ(pho.size(), codes.size());
    int silences = 0;
    for (const std::string& c : codes) {
        ASSERT_TRUE(pho.count(c)) << c;
        if (pho.at(c)[1] == "LO") {
            ++silences;
            EXPECT_EQ(c, "#");
        }
    }
    EXPECT_EQ(silences, 1);
    // "^" is a silence by type too, but its feature is "HI", which keeps "#" the only "LO" row.
    EXPECT_EQ(pho.at("^")[0], "SI");
    EXPECT_EQ(pho.at("A")[0], "VO");
    EXPECT_EQ(pho.at("CH")[1], "FS");
    // The phoneme description belongs to the Brazilian prosody's data, which a French voice does
    // not get.
    EXPECT_FALSE(fs::exists(dir / "fonemas"));
    std::ifstream voices(dir / "voix.dsc");
    std::stringstream v;
    v << voices.rdbuf();
    // No --prosody was given, so "dia" here is the language's default.
    EXPECT_NE(v.str().find("Julie   fr.FRA.iso8859-1  -  F  90 200 320  100 100  80  dia  "),
              std::string::npos)
        << v.str();
    // Outside Brazilian only the language's own default model is accepted; the refusal comes
    // before anything is written.
    EXPECT_EQ(RunTool({dir.string(), "--lang", "french", "--prosody", "regr"}), 2);
    fs::remove_all(dir);
}

TEST(MakeTestVoice, GermanPhonesAreTheInventorysCodesAndTheMorphologyIsWritten) {
    const fs::path dir = fs::temp_directory_path() / ("mtv_de_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunTool({dir.string(), "--lang", "german"}), 0);
    const auto pho = Rows(dir / "hans.dsc.pho", "PHONEMES");
    // The one extra row is the pause ":", which the tool adds after the inventory's codes.
    EXPECT_EQ(pho.size(), dpro::GermanPhonemes().size() + 1);
    for (const char* c : dpro::GermanPhonemes())
        EXPECT_TRUE(pho.count(c)) << c;
    ASSERT_TRUE(pho.count(":"));
    EXPECT_EQ(pho.at(":")[1], "LO");
    EXPECT_EQ(pho.at("AU")[0], "VO");
    EXPECT_EQ(pho.at("t.")[1], "PS");
    std::ifstream res(dir / "rsrc.dsc");
    std::stringstream r;
    r << res.rdbuf();
    // This line comes from the German data writer, which has to run before the resource file is
    // put together.
    EXPECT_NE(r.str().find("Syc.Tevrin.Morph.WordGram : "), std::string::npos) << r.str();
    EXPECT_TRUE(fs::exists(dir / "WordGram.txt"));
    std::ifstream channel(dir / "canaux.dsc");
    std::stringstream ch;
    ch << channel.rdbuf();
    EXPECT_NE(ch.str().find("mdl  predoc ini abrev except gppg dmor dpar dpro appr rgl tds waveout"),
              std::string::npos);
    EXPECT_EQ(RunTool({dir.string(), "--lang", "german", "--prosody", "dia"}), 2);
    fs::remove_all(dir);
}

TEST(MakeTestVoice, SpanishPhonesAreSorbsNamesWithTheSpanishChannel) {
    const fs::path dir = fs::temp_directory_path() / ("mtv_es_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunTool({dir.string(), "--lang", "spanish"}), 0);
    const auto pho = Rows(dir / "lucia.dsc.pho", "PHONEMES");
    // 42 phones, of which 5014, 5031, 5032 and 5033 share their names.
    EXPECT_EQ(pho.size(), 38u);
    for (const char* code : {"A:", "K", "RR", "#", "^", "PA", "GH"})
        EXPECT_TRUE(pho.count(code)) << code;
    // The pauses "#" and "^" are of type "SI" as well but carry "PL"; "PA" alone has the low
    // feature.
    EXPECT_EQ(pho.at("PA")[1], "LO");
    EXPECT_EQ(pho.at("#")[0], "SI");
    std::ifstream channel(dir / "canaux.dsc");
    std::stringstream c;
    c << channel.rdbuf();
    EXPECT_NE(c.str().find("PROCES  spa"), std::string::npos);
    EXPECT_NE(c.str().find("spps sorb appr rgl tds waveout"), std::string::npos);
    std::ifstream voices(dir / "voix.dsc");
    std::stringstream v;
    v << voices.rdbuf();
    EXPECT_NE(v.str().find("Lucia   es.ESP.iso8859-1"), std::string::npos) << v.str();
    fs::remove_all(dir);
}

TEST(MakeTestVoice, RussianPhonesAreDaravelsCodesWithItsDataFiles) {
    const fs::path dir = fs::temp_directory_path() / ("mtv_ru_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunTool({dir.string(), "--lang", "russian"}), 0);
    const auto pho = Rows(dir / "olga.dsc.pho", "PHONEMES");
    // 28 plain and palatalised consonants, 13 others, 80 vowels, the pause.
    EXPECT_EQ(pho.size(), 122u);
    for (const char* code : {"m", "t'", "zh", "SC", "a0", "A3", "e4", "#"})
        EXPECT_TRUE(pho.count(code)) << code;
    EXPECT_EQ(pho.at("#")[1], "LO");
    EXPECT_EQ(pho.at("a0")[0], "VO");
    EXPECT_TRUE(fs::exists(dir / "russian" / "duration.par"));
    std::ifstream rsrc(dir / "rsrc.dsc");
    std::stringstream r;
    r << rsrc.rdbuf();
    // Only the key is compared, because the value is an absolute path that changes with the
    // temporary folder.
    EXPECT_NE(r.str().find("Syc.Russkij.DataDir : "), std::string::npos) << r.str();
    std::ifstream channel(dir / "canaux.dsc");
    std::stringstream c;
    c << channel.rdbuf();
    EXPECT_NE(c.str().find("rppr daravel appr rgl tds waveout"), std::string::npos);
    fs::remove_all(dir);
}

TEST(MakeTestVoice, LanguageWithoutCodeTableIsRefused) {
    // Nothing is removed before or after: an unknown language is refused before the folder is
    // created.
    const fs::path dir = fs::temp_directory_path() / ("mtv_x_" + std::to_string(::getpid()));
    EXPECT_EQ(RunTool({dir.string(), "--lang", "klingon"}), 2);
    EXPECT_FALSE(fs::exists(dir / "voix.dsc"));
}

} // namespace

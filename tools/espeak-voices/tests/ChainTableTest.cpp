// Each language's chain over an installed voice's own data: a table of
// office sentences (amounts, dates, times, questions, the words its number
// and unit readings make) through the voice's text tasks up to the prosody,
// run by the sonaro-run driver, against the phone codes they must give.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"

namespace fs = std::filesystem;

namespace {

// UTF-8 to the voice's one-byte code page: Windows-1252 for Latin-1
// letters; ISO 8859-2 for the Polish ones.
std::string ToCodePage(const std::string& utf8, bool latin2) {
    static const struct {
        unsigned code;
        unsigned char byte;
    } kLatin2[] = {{0x104, 0xA1}, {0x105, 0xB1}, {0x106, 0xC6}, {0x107, 0xE6}, {0x118, 0xCA},
                   {0x119, 0xEA}, {0x141, 0xA3}, {0x142, 0xB3}, {0x143, 0xD1}, {0x144, 0xF1},
                   {0xD3, 0xD3},  {0xF3, 0xF3},  {0x15A, 0xA6}, {0x15B, 0xB6}, {0x179, 0xAC},
                   {0x17A, 0xBC}, {0x17B, 0xAF}, {0x17C, 0xBF}};
    std::string s;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (utf8.compare(i, 3, "\xE2\x82\xAC") == 0) { // the euro sign
            s += latin2 ? "EUR" : "\x80";
            i += 2;
            continue;
        }
        if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
            s += static_cast<char>(c);
            continue;
        }
        const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        char byte = '?';
        if (!latin2 && code <= 0xFF) byte = static_cast<char>(code);
        if (latin2)
            for (const auto& m : kLatin2)
                if (m.code == code) byte = static_cast<char>(m.byte);
        s += byte;
    }
    return s;
}

struct Language {
    const char* name;
    const char* voice;   // the installed voice whose data the chain reads
    const char* prefix;  // the channel's process prefix
    const char* modules; // the text tasks up to the prosody
    const char* table;   // tests/data/<table>
    bool latin2;
};

class ChainTable : public ::testing::TestWithParam<Language> {};

TEST_P(ChainTable, OfficeSentencesGiveTheirPhones) {
    const Language& l = GetParam();
    std::ifstream in(fs::path(DATA_DIR) / l.table);
    ASSERT_TRUE(in) << l.table;
    std::vector<std::string> texts, phones;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        texts.push_back(ToCodePage(line.substr(0, tab), l.latin2));
        phones.push_back(line.substr(tab + 1));
    }
    ASSERT_GE(texts.size(), 40u);
    const std::vector<std::string> got = sonaro_test::ChainPhones(
        SONARO_RUN_PATH, (fs::path(VOICES_DIR) / l.voice).string(), l.prefix, l.modules, texts);
    ASSERT_EQ(got.size(), texts.size());
    if (const char* probe = std::getenv("CHAIN_TABLE_PROBE")) {
        std::ofstream out(probe);
        for (size_t i = 0; i < texts.size(); ++i)
            out << texts[i] << "\t" << got[i] << "\n";
    }
    int right = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(got[i], phones[i]) << texts[i];
        right += got[i] == phones[i];
    }
    std::printf("%s: %d of %zu sentences right\n", l.name, right, texts.size());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ChainTable,
    ::testing::Values(Language{"spanish", "Lucia", "spa", "predoc ini abrev except spps sorb",
                               "spanish_chain.tsv", false},
                      Language{"italian", "Chiara", "ita", "predoc ini abrev except ippi ieti ipho ipri",
                               "italian_chain.tsv", false},
                      Language{"polish", "Zofia", "pol", "predoc ini abrev except pppp pphp pprp",
                               "polish_chain.tsv", true}),
    [](const ::testing::TestParamInfo<Language>& i) { return std::string(i.param.name); });

// The end pitch of the last vowel of each Polish question through Zofia's
// chain: a question with a question word falls as a statement does (the
// function-word lexicon marks gdzie, kiedy ... with "&"), a yes/no question
// with czy rises.
std::vector<int> PolishEndPitches(const std::vector<std::string>& texts) {
    const fs::path voice = fs::path(VOICES_DIR) / "Zofia";
    const fs::path channels = fs::temp_directory_path() / ("polpitch_" + std::to_string(::getpid()) + ".dsc");
    std::ofstream(channels) << "// Polish chain\nPROCES  pol\nIN  standard\nmdl  null\ni/o  plain  -\n"
                               "SYN  standard\nmdl  predoc ini abrev except pppp pphp pprp\n"
                               "OUT  pass\nmdl  null\ni/o  plain  -\n";
    std::string items;
    for (const std::string& t : texts)
        items += "SYC_TXT          {" + ToCodePage(t, true) + "}\nSYC_FLUSH        3\n";
    const auto lines = sonaro_test::RunSonaroRun(SONARO_RUN_PATH, channels.string(), (voice / "voix.dsc").string(),
                                                 "pol", items, {"/r", (voice / "rsrc.dsc").string()});
    fs::remove(channels);
    std::vector<int> ends(1, -1);
    for (const std::string& l : lines) {
        if (l.rfind("SYC_FLUSH", 0) == 0) {
            ends.push_back(-1);
            continue;
        }
        if (l.rfind("SYC_PHO", 0) != 0) continue;
        // "SYC_PHO  code [start,0] duration [end,0]"
        std::istringstream in(l.substr(7));
        std::string code;
        in >> code;
        const size_t open = l.rfind('[');
        if (code.size() == 1 && std::strchr("aeiouI", code[0]) && open != std::string::npos)
            ends.back() = std::atoi(l.c_str() + open + 1);
    }
    ends.resize(texts.size());
    return ends;
}

TEST(PolishQuestions, AQuestionWordFallsAndCzyRises) {
    const std::vector<std::string> texts = {"Gdzie pan ma konto?", "Kiedy przyjdzie przelew?",
                                            "Czy pan ma konto?", "Pan ma konto."};
    const std::vector<int> ends = PolishEndPitches(texts);
    ASSERT_EQ(ends.size(), texts.size());
    EXPECT_LE(ends[0], ends[3] + 5) << "falls as the statement";
    EXPECT_LE(ends[1], ends[3] + 5) << "falls as the statement";
    EXPECT_GE(ends[2], ends[3] + 40) << "rises";
    std::printf("end pitches: gdzie %d, kiedy %d, czy %d, statement %d\n", ends[0], ends[1], ends[2], ends[3]);
}

// The same three tunes when the last word is of one syllable after a
// function word: the accent falls on the sentence's last syllable, which
// carries the end's tune (the statement ended high, the question word's
// question rose).
TEST(PolishQuestions, TheTunesHoldWhenTheLastSyllableIsAccented) {
    const std::vector<std::string> texts = {"Przyszedł nasz szef.", "Czy przyszedł nasz szef?",
                                            "Gdzie jest nasz szef?", "To jest nasz dom.",
                                            "Czy to jest nasz dom?", "Kiedy przyszedł szef?"};
    const std::vector<int> ends = PolishEndPitches(texts);
    ASSERT_EQ(ends.size(), texts.size());
    EXPECT_LE(ends[0], 55) << texts[0];
    EXPECT_GE(ends[1], ends[0] + 40) << texts[1];
    EXPECT_LE(ends[2], ends[0] + 5) << texts[2];
    EXPECT_LE(ends[3], 55) << texts[3];
    EXPECT_GE(ends[4], ends[3] + 40) << texts[4];
    EXPECT_LE(ends[5], ends[0] + 5) << texts[5];
}

} // namespace

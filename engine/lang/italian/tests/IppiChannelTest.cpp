// ippi at its place in an Italian channel (predoc ini abrev except ippi),
// run by the sonaro-run driver on plain item files: Italian text comes out
// as one SYC_ITA_HLP item per word, bracket and punctuation mark, with a
// sentence mark after each sentence's end; after a switch to a Brazilian
// voice the words pass through untouched.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Data(const char* name) {
    return std::string(VANTOR_TEST_DATA) + "/" + name;
}

// Runs the channel on `items` (item text lines); returns the output lines.
std::vector<std::string> RunChannel(const std::string& items) {
    char dir[] = "/tmp/ippi_channelXXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string in = std::string(dir) + "/in.txt", out = std::string(dir) + "/out.txt",
                      trace = std::string(dir) + "/trace.txt";
    std::ofstream(in, std::ios::binary) << items;
    std::vector<std::string> args = {"sonaro-run",
                                     "/c",
                                     Data("canaux_ita.dsc"),
                                     "/v",
                                     Data("voix.dsc"),
                                     "/P",
                                     "ita",
                                     "/i",
                                     in,
                                     "/o",
                                     out,
                                     "/e",
                                     trace};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, SONARO_RUN_EXE, nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> lines;
    std::ifstream result(out, std::ios::binary);
    for (std::string l; std::getline(result, l);)
        lines.push_back(l);
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(trace.c_str());
    rmdir(dir);
    return lines;
}

// The words of the HLP items ("(" and ")" for brackets), "|" for marks,
// the text of other word items in <>.
std::string Words(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) {
        std::string w;
        if (l.rfind("SYC_ITA_HLP", 0) == 0) {
            for (const char* key : {"{word=", ":word=", "{punct=", "{bracket="}) {
                const size_t a = l.find(key);
                if (a == std::string::npos) continue;
                const size_t b = a + std::strlen(key);
                w = l.substr(b, l.find(':', b) - b);
                break;
            }
        } else if (l.rfind("SYC_SGM", 0) == 0) {
            w = "|";
        } else if (l.rfind("SYC_PTM_WORD", 0) == 0) {
            const size_t a = l.find('{') + 1;
            w = "<" + l.substr(a, l.rfind('}') - a) + ">";
        } else {
            continue;
        }
        s += (s.empty() ? "" : " ") + w;
    }
    return s;
}

struct PhraseCase {
    const char* items;
    const char* words;
};

class IppiChannel : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(IppiChannel, TextBecomesOneItemPerWord) {
    EXPECT_EQ(Words(RunChannel(GetParam().items)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, IppiChannel,
    ::testing::Values(
        PhraseCase{"SYC_TXT          {Ho 21 anni. Costa 3,50 \x80}\nSYC_FLUSH        3\n",
                   "ho ventun anni . | costa ( tre euros e cinquanta cintss )"},
        PhraseCase{"SYC_TXT          {Il Dott. Rossi arriva alle 10:30.}\nSYC_FLUSH        3\n",
                   "il dottor rossi arriva alle ( dieci e mezza ) . |"},
        PhraseCase{"SYC_TXT          {Ciao.}\nSYC_VOX          Ana\nSYC_TXT          {Ola 21}\n"
                   "SYC_FLUSH        3\n",
                   "ciao . | <Ola> <21>"}));

} // namespace

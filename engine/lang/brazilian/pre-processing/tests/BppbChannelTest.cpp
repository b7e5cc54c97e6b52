// bppb at its place in a Brazilian channel (predoc ini abrev except bppb),
// run by the sonaro-run driver on plain item files: the cheque program's
// spoken phrases come out as one SYC_BRZ_HLP record per word, with a
// sentence mark after each sentence's end.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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
    char dir[] = "/tmp/bppb_channelXXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string in = std::string(dir) + "/in.txt", out = std::string(dir) + "/out.txt",
                      trace = std::string(dir) + "/trace.txt";
    std::ofstream(in, std::ios::binary) << items;
    std::vector<std::string> args = {"sonaro-run",
                                     "/c",
                                     Data("canaux_brz.dsc"),
                                     "/v",
                                     Data("voix.dsc"),
                                     "/P",
                                     "brz",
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

// The words of the records, "|" for marks.
std::string Words(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) {
        std::string w;
        if (l.rfind("SYC_BRZ_HLP", 0) == 0) {
            const size_t a = l.find("ortho. : ") + 9;
            w = l.substr(a, l.find(" / phone.") - a);
        } else if (l.rfind("SYC_SGM", 0) == 0) {
            w = "|";
        } else {
            continue;
        }
        s += (s.empty() ? "" : " ") + w;
    }
    return s;
}

struct PhraseCase {
    const char* text;
    const char* words;
};

class BppbChannel : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(BppbChannel, PhraseBecomesOneRecordPerWord) {
    const std::string items =
        std::string("SYC_TXT          {") + GetParam().text + "}\nSYC_FLUSH        3\n";
    EXPECT_EQ(Words(RunChannel(items)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    ChequePhrases, BppbChannel,
    ::testing::Values(PhraseCase{"Conta 123", "Conta cento e vinte e tr\xEAs . |"},
                      PhraseCase{"Emiss\xE3o em Lisboa", "Emiss\xE3o em Lisboa . |"},
                      PhraseCase{"\xC0 ordem de Jo\xE3o Silva", "\xE0 ordem de Jo\xE3o Silva . |"},
                      PhraseCase{"Cheque Pr\xE9"
                                 "datado a 30 dias",
                                 "Cheque Pr\xE9"
                                 "datado a trinta dias . |"},
                      PhraseCase{"Mil duzentos euros e dez c\xEAntimos",
                                 "Mil duzentos euros e dez c\xEAntimos . |"},
                      PhraseCase{"R$ 10,00. Sr Silva.", "dez reais . | Senhor Silva . |"}));

} // namespace

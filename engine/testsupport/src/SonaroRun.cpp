// Spawning sonaro-run in a folder of its own and reading its output back.
#include "sonaro_test/SonaroRun.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Runs the engine's command-line program in a child process and turns its output lines into values
// that tests can compare. RunSonaroRun writes the items to a fresh folder, waits for the child,
// reads the output and removes the folder. ChainLines adds a channel description for one chain of
// modules and puts a flush after each text. ChainPhones and ChainPitches use the flushes that come
// back to sort the results by text, while ItemAttr and JoinWords work on lines already read.
extern char** environ;

namespace sonaro_test {

std::vector<std::string> RunSonaroRun(const char* exe, const std::string& channels,
                                      const std::string& voices, const char* prefix,
                                      const std::string& items) {
    return RunSonaroRun(exe, channels, voices, prefix, items, {});
}

// No lines come back if the folder cannot be made or the child cannot be started. A child that
// ends with an error fails the test's expectation, but the lines it wrote are still returned.
std::vector<std::string> RunSonaroRun(const char* exe, const std::string& channels,
                                      const std::string& voices, const char* prefix,
                                      const std::string& items,
                                      const std::vector<std::string>& options) {
    char dir[] = "/tmp/sonaro_runXXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string in = std::string(dir) + "/in.txt", out = std::string(dir) + "/out.txt",
                      trace = std::string(dir) + "/trace.txt";
    std::ofstream(in, std::ios::binary) << items;
    std::vector<std::string> args = {"sonaro-run", "/c", channels, "/v", voices, "/P", prefix,
                                     "/i",         in,   "/o",     out,  "/e", trace};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    std::vector<std::string> lines;
    // The program is given by path, as posix_spawn does not search PATH, and it inherits this
    // process's environment.
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // The wait must come before the reading, or the output could still be incomplete.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream result(out, std::ios::binary);
        for (std::string l; std::getline(result, l);)
            lines.push_back(l);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(trace.c_str());
    // rmdir removes only an empty folder, so the three files have to go first.
    rmdir(dir);
    return lines;
}

// Finds the value of name=value among the fields between braces, which are separated by colons. A
// line without a brace or without the name gives an empty text, the same as an empty value.
std::string ItemAttr(const std::string& line, const std::string& name) {
    const size_t open = line.find('{');
    if (open == std::string::npos) return {};
    size_t at = line.find(name + "=", open);
    // A match counts only right after '{' or ':', so that a longer name with the same ending is
    // passed over: for "a" in "{ba=1:a=2}" the first hit follows 'b', and the second gives "2".
    while (at != std::string::npos && line[at - 1] != '{' && line[at - 1] != ':')
        at = line.find(name + "=", at + 1);
    if (at == std::string::npos) return {};
    std::string v;
    for (size_t i = at + name.size() + 1; i < line.size() && line[i] != ':' && line[i] != '}'; ++i) {
        // A backslash is dropped and the character after it taken as it is, so an escaped colon or
        // closing brace does not end the value: "x\:y" gives "x:y".
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        v += line[i];
    }
    return v;
}

// The callback says whether a line has a word and stores it. Segment lines do not reach it; they
// become "|", as in "one | two".
std::string JoinWords(const std::vector<std::string>& lines,
                      const std::function<bool(const std::string&, std::string*)>& word) {
    std::string s;
    for (const std::string& l : lines) {
        std::string w;
        if (l.rfind("SYC_SGM", 0) == 0)
            w = "|";
        else if (!word(l, &w))
            continue;
        s += (s.empty() ? "" : " ") + w;
    }
    return s;
}

namespace {

// The output lines of one chain run over `texts`, each text a segment.
std::vector<std::string> ChainLines(const char* exe, const std::string& voiceDir, const char* prefix,
                                    const std::string& modules, const std::vector<std::string>& texts) {
    char dir[] = "/tmp/sonaro_chainXXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string channels = std::string(dir) + "/canaux.dsc";
    // The chain sits between two "null" sets with plain lines. The stream is unnamed, so the file
    // is closed before the child needs it.
    std::ofstream(channels) << "// A text chain between plain item files\nPROCES  " << prefix
                            << "\nIN  standard\nmdl  null\ni/o  plain  -\nSYN  standard\nmdl  " << modules
                            << "\nOUT  pass\nmdl  null\ni/o  plain  -\n";
    std::string items;
    for (const std::string& t : texts)
        items += "SYC_TXT          {" + t + "}\nSYC_FLUSH        3\n";
    // The voice folder must hold both voix.dsc and rsrc.dsc, as these names are fixed here.
    const std::vector<std::string> lines = RunSonaroRun(
        exe, channels, voiceDir + "/voix.dsc", prefix, items, {"/r", voiceDir + "/rsrc.dsc"});
    std::remove(channels.c_str());
    rmdir(dir);
    return lines;
}

} // namespace

std::vector<std::string> ChainPhones(const char* exe, const std::string& voiceDir, const char* prefix,
                                     const std::string& modules, const std::vector<std::string>& texts) {
    const std::vector<std::string> lines = ChainLines(exe, voiceDir, prefix, modules, texts);
    // A flush closes each text's segment.
    std::vector<std::string> out(1);
    for (const std::string& l : lines) {
        if (l.rfind("SYC_FLUSH", 0) == 0) {
            out.emplace_back();
            continue;
        }
        std::string w;
        if (l.rfind("SYC_SGM", 0) == 0) {
            w = "|";
        } else if (l.rfind("SYC_PHO", 0) == 0) {
            // The search starts at 7, the length of "SYC_PHO", and skips the padding before the
            // code.
            size_t a = 7;
            while (a < l.size() && l[a] == ' ')
                ++a;
            // If no space follows the code, find gives npos and substr simply takes the rest of
            // the line.
            w = l.substr(a, l.find(' ', a) - a);
        } else {
            continue;
        }
        out.back() += (out.back().empty() ? "" : " ") + w;
    }
    // Each flush opens a new entry, so two texts with two flushes give three. The resize cuts the
    // extra one, and texts whose flush never came are left empty.
    out.resize(texts.size());
    return out;
}

std::vector<std::vector<PhonePitch>> ChainPitches(const char* exe, const std::string& voiceDir,
                                                  const char* prefix, const std::string& modules,
                                                  const std::vector<std::string>& texts) {
    const std::vector<std::string> lines = ChainLines(exe, voiceDir, prefix, modules, texts);
    std::vector<std::vector<PhonePitch>> out(1);
    for (const std::string& l : lines) {
        if (l.rfind("SYC_FLUSH", 0) == 0) {
            out.emplace_back();
            continue;
        }
        if (l.rfind("SYC_PHO", 0) != 0) continue;
        // "SYC_PHO  code [hz,0] ms [hz,0] ..."
        std::istringstream in(l.substr(7));
        PhonePitch p;
        in >> p.code;
        // atoi stops at the comma, so "[120,0]" adds 120. A phone without brackets keeps an empty
        // list of points.
        for (size_t open = l.find('['); open != std::string::npos; open = l.find('[', open + 1))
            p.points.push_back(std::atoi(l.c_str() + open + 1));
        out.back().push_back(std::move(p));
    }
    // As in ChainPhones, this drops the entry opened by the last flush and makes the result match
    // texts in number.
    out.resize(texts.size());
    return out;
}

} // namespace sonaro_test

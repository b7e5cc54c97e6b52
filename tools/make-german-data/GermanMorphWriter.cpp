// Writer of the German morphology files (see GermanMorphWriter.h). The
// checks mirror the readers' formats: a lexicon line has three or four
// fields, the fourth a number; a grammar line has three or four, the
// first, third and fourth numbers.
#include "GermanMorphWriter.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace germandata {

// Sorts the description's lines into one text per file, checking each as it comes, then fills in
// defaults for absent sections and writes the files in this array's order. The names serve as
// section headings, file names and resource keys alike, so a changed name changes all three.
const char* const kMorphFiles[11] = {"GTwolLex",  "GTwolGram",  "PTwolLex0", "PTwolGram0",
                                     "PTwolLex1", "PTwolGram1", "FuncLex",   "MorphLex",
                                     "PropLex",   "ClusLex",    "WordGram"};

namespace {

// Holds for GTwolGram, PTwolGram0, PTwolGram1 and WordGram; the other seven names are checked as
// lexicons.
bool IsGrammar(const std::string& name) {
    return name.find("Gram") != std::string::npos;
}

// Takes one optional sign and then digits only: "-1" passes, while "", "-" and "1.5" fail. The
// size of the number is not checked.
bool IsNumber(const std::string& t) {
    size_t i = t.size() > 0 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    // Without a "#", find gives npos and substr keeps the whole line. A "#" inside a field cuts it
    // there too: "a#b c" leaves just "a".
    std::string useful = line.substr(0, line.find('#'));
    std::istringstream in(useful);
    std::vector<std::string> f;
    for (std::string t; in >> t;)
        f.push_back(t);
    return f;
}

bool CheckLine(const std::string& file, const std::string& line, std::string& error) {
    const std::vector<std::string> f = Fields(line);
    // Blank and comment-only lines pass here, before the length test below.
    if (f.empty()) return true;
    bool ok = f.size() == 3 || f.size() == 4;
    // The field count is tested first, so f[2] exists whenever it is read. "0 ID 0" passes, "ID 0
    // 0" does not.
    if (ok && IsGrammar(file)) ok = IsNumber(f[0]) && IsNumber(f[2]);
    if (ok && f.size() == 4) ok = IsNumber(f[3]);
    // The limit counts the raw line, its comment and blanks included.
    if (line.size() > 999) ok = false;
    if (!ok) error = file + ": malformed line '" + line + "'";
    return ok;
}

// The units a phonetic rule set cuts a string into: three characters
// when the third is a quote, else one.
void Units(const std::string& s, std::set<std::string>& out) {
    for (size_t d = 0; d < s.size();) {
        // For xa"b the first unit is xa" and the second b. The bound keeps s[d + 2] inside the
        // string, so the last two characters are always cut singly.
        const size_t len = d + 2 < s.size() && s[d + 2] == '"' ? 3 : 1;
        out.insert(s.substr(d, len));
        d += len;
    }
}

} // namespace

bool WriteMorphFiles(const std::string& description, const std::string& dir,
                     std::string& resources, std::string& error) {
    std::map<std::string, std::string> text;
    std::set<std::string> known(std::begin(kMorphFiles), std::end(kMorphFiles));
    std::istringstream in(description);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line[start] == '[') {
            const size_t end = line.find(']', start);
            // For "[WordGram]" start is 0 and end 9, which gives 8 characters. Without a "]" the
            // rest of the line is the name.
            section = line.substr(start + 1, end == std::string::npos ? end : end - start - 1);
            if (!known.count(section)) {
                error = "unknown section [" + section + "]";
                return false;
            }
            // Indexing creates the entry even if no lines follow, so a bare heading counts as
            // given and suppresses the default. A repeated heading adds to the earlier text.
            text[section];
            continue;
        }
        if (section.empty()) {
            if (!Fields(line).empty()) {
                error = "line before any section: '" + line + "'";
                return false;
            }
            continue;
        }
        if (!CheckLine(section, line, error)) return false;
        text[section] += line + "\n";
    }
    if (!text.count("WordGram")) {
        error = "no [WordGram] section";
        return false;
    }
    if (!text.count("GTwolLex")) text["GTwolLex"] = "ID . .\n";
    if (!text.count("GTwolGram")) text["GTwolGram"] = "0 ID 0\n0 %% -1\n";
    // Built from the four lexicons' finished text, so it must come after the reading loop.
    if (!text.count("PTwolLex0")) {
        std::set<std::string> units;
        for (const char* lex : {"FuncLex", "MorphLex", "PropLex", "ClusLex"}) {
            std::istringstream lines(text[lex]);
            for (std::string line; std::getline(lines, line);) {
                const std::vector<std::string> f = Fields(line);
                // The third field is the output string; a lone "%" there adds no units.
                if (f.size() >= 3 && f[2] != "%") Units(f[2], units);
            }
        }
        std::string& p = text["PTwolLex0"];
        // The set yields each unit once, in sorted order.
        for (const std::string& u : units)
            if (u.find_first_of("#%") == std::string::npos) p += "P " + u + " " + u + "\n";
    }
    for (const char* g : {"PTwolGram0", "PTwolGram1"})
        if (!text.count(g)) text[g] = "0 P 0\n0 %% -1\n";
    resources.clear();
    for (const char* name : kMorphFiles) {
        const std::string path = dir + "/" + name + ".txt";
        std::ofstream out(path, std::ios::binary);
        // Indexing gives an empty text for a name still absent, such as PTwolLex1, so its file is
        // created empty.
        out << text[name];
        // A failed open is caught here as well, since the stream then stays in its failed state.
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
        resources += std::string("Syc.Tevrin.Morph.") + name + " : " + path + "\n";
    }
    return true;
}

} // namespace germandata

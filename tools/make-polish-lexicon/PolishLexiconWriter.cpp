// The Polish lexicon writer (see PolishLexiconWriter.h).
#include "PolishLexiconWriter.h"

#include <fstream>
#include <sstream>

#include "polish/Latin2.h"

namespace polish_lexicon {

// Turns a text description into the bytes of one lexicon file and writes them out. MakeLexicon
// works line by line and stops at the first bad entry, so its bytes count only while ok is true.
// WriteLexicon calls it before opening the output, so a refused description leaves an existing
// file untouched.
Result MakeLexicon(Kind kind, const std::string& description) {
    Result r;
    const size_t width = kind == Kind::Dict ? 81 : 30;
    std::istringstream in(description);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t gap = line.find_first_of(" \t");
        // A line that starts with a blank, even one of blanks only, has no key.
        if (gap == 0) {
            r.ok = false;
            r.error = "line " + std::to_string(number) + ": no key";
            return r;
        }
        if (kind == Kind::Dips) {
            const size_t mark = gap == std::string::npos ? gap : line.find_first_not_of(" \t", gap);
            // The mark must end the line, so a trailing blank is refused too; a key without a mark
            // passes.
            if (mark != std::string::npos && mark + 1 != line.size()) {
                r.ok = false;
                r.error = "line " + std::to_string(number) + ": a class mark is one character";
                return r;
            }
        }
        const std::string bytes = pol::Latin2OfUtf8(line);
        if (bytes.size() >= width) {
            r.ok = false;
            r.error = "line " + std::to_string(number) + ": longer than " + std::to_string(width - 2) +
                      " characters";
            return r;
        }
        r.bytes += bytes + "\n";
    }
    return r;
}

bool WriteLexicon(Kind kind, const std::string& description, const std::string& path,
                  std::string* error) {
    const Result r = MakeLexicon(kind, description);
    if (!r.ok) {
        *error = r.error;
        return false;
    }
    // Binary mode keeps each LF a single byte on Windows.
    std::ofstream out(path, std::ios::binary);
    out << r.bytes;
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace polish_lexicon

// Turns a lexicon description into "fw.dat" lines (see
// ItalianLexiconWriter.h). Called by make-italian-lexicon and the tests.
#include "ItalianLexiconWriter.h"

#include <sstream>

namespace tools {
namespace {

// Also drops the "\r" of a Windows line end, which getline leaves on the line.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

// Collects the entries in a local text, so *out stays unchanged when a line fails.
bool ItalianLexiconText(const std::string& description, std::string* out, std::string* error) {
    std::istringstream in(description);
    std::string line, text;
    // Skipped lines are counted too, so n matches the line in the description.
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        const size_t eq = t.find('=');
        const std::string words = eq == std::string::npos ? "" : trim(t.substr(0, eq));
        const std::string tags = eq == std::string::npos ? "" : trim(t.substr(eq + 1));
        // A ":" is refused in the words because it separates them from the tags in the output.
        if (words.empty() || tags.empty() || words.find(':') != std::string::npos) {
            *error = "line " + std::to_string(n) + ": want \"words = TAG/TAG\": " + t;
            return false;
        }
        // "di = PREP/X" becomes "di : (PREP/X)".
        text += words + " : (" + tags + ")\n";
    }
    *out = text;
    return true;
}

} // namespace tools

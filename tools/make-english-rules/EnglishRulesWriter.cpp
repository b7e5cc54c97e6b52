// The rules writer (see EnglishRulesWriter.h). Sections are written as
// "Keyword = { body } ;", entries in braces, every string quoted.
#include "EnglishRulesWriter.h"

#include <map>
#include <sstream>

namespace engrules {
namespace {

// Splits a line at blanks, tabs and CR. Quotes are dropped from the field, so later code cannot
// tell a quoted word from a bare one.
bool fields_of(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string f;
        // A quote counts only where a field starts; inside a bare word it is an ordinary
        // character. There is no escape, so a quoted field cannot hold a quote. A pair of quotes
        // with nothing between gives an empty field, which is how a correspondence can have no
        // phones.
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated quote: " + line;
                return false;
            }
            f = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                f += line[i++];
        }
        out.push_back(f);
    }
    return true;
}

// Nothing is escaped here, so a quote inside the text would end the string early. write_rules_text
// rejects such graphemes and phones before they get here.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Gives 1 for 'a' to 26 for 'z', and 0 for all else, capitals included. The numbers index the
// group arrays and choose the section names in write_rules_text.
int group_of(const std::string& grapheme) {
    const char c = grapheme.empty() ? 0 : grapheme[0];
    return c >= 'a' && c <= 'z' ? c - 'a' + 1 : 0;
}

} // namespace

// Names are not resolved here: a rule may come before the correspondences it mentions, as
// write_rules_text looks them up after everything is read.
bool parse_source(std::istream& in, RulesSource& out, std::string& error) {
    out = RulesSource{};
    std::string line;
    std::vector<std::string> f;
    while (std::getline(in, line)) {
        if (!fields_of(line, f, error)) return false;
        if (f.empty() || f[0][0] == '#') continue;
        // The field count is part of each test, so a known keyword with the wrong number of fields
        // ends in the "cannot read" error.
        if (f[0] == "version" && f.size() == 2) {
            out.version = f[1];
        } else if (f[0] == "corr" && f.size() == 4) {
            out.correspondences.push_back({f[1], f[2], f[3]});
        } else if (f[0] == "rule" && f.size() >= 3) {
            SourceRule r;
            r.owner = f[1];
            // std::stol throws when the field has no number at its start or the number does not
            // fit a long. Both become the same error.
            try {
                r.weight = std::stol(f[2]);
            } catch (...) {
                error = "bad weight: " + line;
                return false;
            }
            // No side is chosen until "left" or "right" is met, so a name before either is an
            // error. "rule x 5 left a b right c" gives left a, b and right c. The two words switch
            // sides wherever they stand, so a correspondence with such a name cannot be used in a
            // context.
            std::vector<std::string>* ctx = nullptr;
            for (size_t k = 3; k < f.size(); ++k) {
                if (f[k] == "left")
                    ctx = &r.left;
                else if (f[k] == "right")
                    ctx = &r.right;
                else if (ctx)
                    ctx->push_back(f[k]);
                else {
                    error = "context name outside left/right: " + line;
                    return false;
                }
            }
            out.rules.push_back(std::move(r));
        } else {
            error = "cannot read: " + line;
            return false;
        }
    }
    return true;
}

// Numbers the correspondences first, then writes rules and groups into separate streams, and joins
// them last because the counts and sizes at the top are known only by then. The caller's text is
// set only on success.
bool write_rules_text(const RulesSource& src, std::string& text, std::string& error) {
    std::map<std::string, size_t> number;
    long textBytes = 0;
    for (size_t i = 0; i < src.correspondences.size(); ++i) {
        const SourceCorr& c = src.correspondences[i];
        if (c.grapheme.empty() || c.grapheme.find('"') != std::string::npos ||
            c.phones.find('"') != std::string::npos) {
            error = "bad correspondence " + c.name;
            return false;
        }
        // Numbers start at 1 because 0 marks the end of a context in the rules section.
        if (!number.emplace(c.name, i + 1).second) {
            error = "repeated correspondence " + c.name;
            return false;
        }
        // Counts one byte more than the length of each of the two strings: grapheme "ch" with
        // phones "C" adds 2 + 1 + 2 = 5.
        textBytes += static_cast<long>(c.grapheme.size() + c.phones.size() + 2);
    }
    // Rules laid out by owner, in correspondence order.
    std::vector<std::vector<const SourceRule*>> byOwner(src.correspondences.size());
    // Rules of one owner keep their input order, whatever other rules stand between them. The
    // pointers refer to src, which does not change during the call.
    for (const SourceRule& r : src.rules) {
        const auto it = number.find(r.owner);
        if (it == number.end()) {
            error = "unknown correspondence " + r.owner;
            return false;
        }
        byOwner[it->second - 1].push_back(&r);
    }
    std::ostringstream rules, groups[27];
    long cells = 0;
    size_t groupSize[27] = {}, ruleNo = 0;
    for (size_t i = 0; i < src.correspondences.size(); ++i) {
        // A correspondence's rules are the numbers from first up to, but not including, ruleNo.
        // Without rules both are equal, and the range is empty.
        const size_t first = ruleNo;
        for (const SourceRule* r : byOwner[i]) {
            rules << "  { {";
            // The left context must come before the right one, as each is told apart only by its
            // place. With left context number 2, no right context and weight 5, the line reads "{
            // { 2 0 } { 0 } 5 }".
            for (const auto* ctx : {&r->left, &r->right}) {
                if (ctx->size() > 15) {
                    error = "context over 15 names";
                    return false;
                }
                for (const std::string& name : *ctx) {
                    const auto it = number.find(name);
                    if (it == number.end()) {
                        error = "unknown correspondence " + name;
                        return false;
                    }
                    rules << " " << it->second;
                }
                rules << " 0 }" << (ctx == &r->left ? " {" : "");
                // The closing 0 takes a cell too, so an empty context still costs 1 and two names
                // cost 3.
                cells += static_cast<long>(ctx->size()) + 1;
            }
            rules << " " << r->weight << " }\n";
            ++ruleNo;
        }
        const int g = group_of(src.correspondences[i].grapheme);
        // Groups are filled in correspondence order, so the numbers within a group ascend.
        groups[g] << "  { " << i + 1 << " " << first << " " << ruleNo << " }\n";
        ++groupSize[g];
    }
    std::ostringstream out;
    out << "Trans_Rules_Version = { " << quoted(src.version) << " } ;\n";
    out << "Num_Correspondences = { " << src.correspondences.size() << " } ;\n";
    out << "Num_Graphemes = {";
    // Group 0 comes first, then a to z, the same order as the sections below.
    for (size_t n : groupSize)
        out << " " << n;
    out << " } ;\n";
    out << "Num_Trans_Rules = { " << ruleNo << " } ;\n";
    // The extras shift only the declared sizes; the sections themselves stay as they are.
    out << "Memory_size_Correspondences = { " << textBytes + src.textSizeExtra << " } ;\n";
    out << "Memory_size_Rules = { " << cells + src.ruleCellsExtra << " } ;\n";
    out << "Correspondences = {\n";
    for (size_t i = 0; i < src.correspondences.size(); ++i)
        out << "  { " << i + 1 << " " << quoted(src.correspondences[i].grapheme) << " "
            << quoted(src.correspondences[i].phones) << " }\n";
    out << "} ;\n";
    // Every group gets its section, even an empty one. Group 0 is named apart, since the letters
    // start at 1: group 3 becomes "C_graphemes".
    for (int g = 0; g < 27; ++g) {
        if (g == 0)
            out << "punct_graphemes";
        else
            out << static_cast<char>('A' + g - 1) << "_graphemes";
        out << " = {\n" << groups[g].str() << "} ;\n";
    }
    out << "Rules = {\n" << rules.str() << "} ;\n";
    text = out.str();
    return true;
}

} // namespace engrules

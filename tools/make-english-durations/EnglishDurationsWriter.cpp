// The duration model writer (see EnglishDurationsWriter.h): the weights
// section, then the statistics tree, each table's entries in byte order
// with its child table between "[" and "]".
#include "EnglishDurationsWriter.h"

#include <cstdio>
#include <sstream>

namespace engdur {
namespace {

// Turns a line-based source of weights and statistics into the duration model's text. parse_source
// checks each statement and fills a DurationsSource; write_model_text then builds a tree of Nodes
// from the stat paths and prints the weights, the root and, through write_table, the levels below
// it. The order of kLocations is both the second index of the weights and the column order of the
// output. Both functions return false with error set when they refuse their input.
constexpr const char* kLocations[13] = {"Cso", "cSo", "csO", "No", "nO", "Cl", "cL",
                                        "Clo", "cLo", "clO", "Cs", "cS", "N"};

struct Node {
    double mean = 0, deviation = 0;
    std::map<std::string, Node> children; // std::string orders by bytes
};

// Seventeen significant digits let a double be read back exactly; 0.1 is written as
// 0.10000000000000001.
std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Writes the closing bracket of its own table, while the opening one comes from the caller, and
// only for a node that has children.
void write_table(const Node& n, int depth, std::string& out) {
    out += "parameter{" + std::to_string(depth) + "}" + std::to_string(n.children.size()) + "\n";
    for (const auto& [name, child] : n.children) {
        out += (name.empty() ? std::string("(null)") : name) + " " + num(child.mean) + " " +
               num(child.deviation) + "\n";
        if (!child.children.empty()) {
            out += "[\n";
            write_table(child, depth + 1, out);
        }
    }
    out += "]\n";
}

} // namespace

bool parse_source(std::istream& in, DurationsSource& out, std::string& error) {
    out = DurationsSource{};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream words(line);
        std::string kw;
        // Blank and comment lines are skipped but still counted, so the error messages give the
        // real line number.
        if (!(words >> kw) || kw[0] == '#') continue;
        const std::string at = "line " + std::to_string(n) + ": ";
        if (kw == "weight") {
            std::string pos, loc;
            double s = 0, l = 0;
            if (!(words >> pos >> loc >> s >> l)) return error = at + "weight POSITION LOCATION S L", false;
            // 0 and 1 match the order in which write_model_text prints the two positions.
            const int p = pos == "final" ? 0 : pos == "non-final" ? 1 : -1;
            int c = -1;
            for (int i = 0; i < 13; ++i)
                if (loc == kLocations[i]) c = i;
            if (p < 0 || c < 0) return error = at + "unknown position or location", false;
            out.weights[p][c][0] = s;
            out.weights[p][c][1] = l;
        } else if (kw == "root") {
            if (!(words >> out.rootMean >> out.rootDeviation)) return error = at + "root MEAN DEV", false;
        } else if (kw == "stat") {
            SourceStat st;
            if (!(words >> st.mean >> st.deviation)) return error = at + "stat MEAN DEV NAME...", false;
            // The remaining words are the path from the top down: "stat 5 1 a b" describes b below
            // a.
            for (std::string w; words >> w;)
                st.path.push_back(w);
            if (st.path.empty()) return error = at + "stat without names", false;
            out.stats.push_back(std::move(st));
        } else {
            return error = at + "unknown statement " + kw, false;
        }
    }
    return true;
}

bool write_model_text(const DurationsSource& src, std::string& text, std::string& error) {
    Node root{src.rootMean, src.rootDeviation, {}};
    for (const SourceStat& st : src.stats) {
        Node* at = &root;
        // Walks every name but the last, so a parent's stat must come before its children's: "a b"
        // is refused until "a" has been added.
        for (size_t i = 0; i + 1 < st.path.size(); ++i) {
            auto it = at->children.find(st.path[i]);
            if (it == at->children.end()) return error = "stat without its parent: " + st.path.back(), false;
            at = &it->second;
        }
        const std::string& name = st.path.back();
        // A blank inside a name would shift the space-separated columns of its row. parse_source
        // splits at blanks, so this guards sources filled in another way.
        if (name.find_first_of(" \t\n") != std::string::npos) return error = "name with blanks", false;
        if (at->children.count(name)) return error = "repeated stat: " + name, false;
        at->children[name] = Node{st.mean, st.deviation, {}};
    }
    text = "# English duration model\n:start duration_weights\n2\n";
    for (int p = 0; p < 2; ++p) {
        text += p == 0 ? "final\n" : "non-final\n";
        for (int c = 0; c < 13; ++c)
            text += std::string(c ? " " : "") + kLocations[c];
        text += "\n";
        for (int row = 0; row < 2; ++row) {
            text += std::to_string(row);
            for (int c = 0; c < 13; ++c)
                text += " " + num(src.weights[p][c][row]);
            text += "\n";
        }
    }
    // The root is written as a table of one row, which the bracket before the last ":end" closes.
    text += ":end\n:start duration_phone\nparameter{0}1\n(null) " + num(root.mean) + " " +
            num(root.deviation) + "\n";
    if (!root.children.empty()) {
        text += "[\n";
        write_table(root, 0, text);
    }
    text += "]\n:end\n";
    return true;
}

} // namespace engdur

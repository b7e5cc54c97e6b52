// The duration model file's reader (see DurationModel.h): sections
// ":start NAME ... :end" of blank-separated words ("#" starts a comment to
// the end of the line), the weights section read word by word, the phone
// statistics read line by line (a phone label may begin with "#", so no
// comments there). Every fault is reported with the format's message and
// fails the read; a position name other than "final" and "non-final" fails
// too (it would leave its weights nowhere).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engcommon/Fields.h"
#include "epro/DurationModel.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr const char* kWhere = "PROSODY/DURATION";
// The position of a name in this array is the location index used in DurationModel::weights, so
// the order is part of the data: "Cso" is 0, "Cl" is 5 and "N" is 12. The encoded block stores the
// weights by this index without the names, so a changed order would give existing blocks another
// meaning.
constexpr const char* kLocations[DUR_LOCATIONS] = {"Cso", "cSo", "csO", "No", "nO", "Cl", "cL",
                                                   "Clo", "cLo", "clO", "Cs", "cS", "N"};
// More room than this for one table is refused as a bad format.
constexpr long kMaxTableSize = 1L << 20;

// A cursor over the text with two ways of reading that share one position: word() crosses line
// ends and drops comments, rest_of_line() returns raw text. The line number moves when a newline
// is consumed. After word() it is therefore the line of the word just read, while after
// rest_of_line() it is normally the line after the one returned, which is why callers then report
// line - 1.
struct Text {
    std::string_view t;
    size_t at = 0;
    int line = 1;

    bool blank(char c) const { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
    void skip_line() {
        while (at < t.size() && t[at] != '\n')
            ++at;
    }
    // The next word, "" at the end of the text.
    std::string word() {
        for (;;) {
            while (at < t.size() && (blank(t[at]) || t[at] == '\n')) {
                if (t[at] == '\n') ++line;
                ++at;
            }
            // A comment can be followed by blank lines or by another comment, so the loop starts
            // again after skipping one. skip_line() stops in front of the newline, which leaves it
            // to the next pass to be counted.
            if (at < t.size() && t[at] == '#') {
                skip_line();
                continue;
            }
            break;
        }
        // "#" is tested only where a word begins, so "a#b" is read as one word and not as "a" with
        // a comment.
        const size_t from = at;
        while (at < t.size() && !blank(t[at]) && t[at] != '\n')
            ++at;
        return std::string(t.substr(from, at - from));
    }
    // The rest of the current line (without its newline); false at the end.
    bool rest_of_line(std::string& out) {
        // A last line without a newline is still returned as a line; the call after it gives
        // false. Called after word(), this returns what is left of that word's line, which may be
        // empty.
        if (at >= t.size()) return false;
        const size_t from = at;
        skip_line();
        out.assign(t.substr(from, at - from));
        if (at < t.size()) {
            ++at;
            ++line;
        }
        return true;
    }
};

// The format must take a string and then an int, in that order. The constant false lets a caller
// report and fail in a single return statement.
bool fail_at(int line, const char* format) {
    SycMessage(SYC_ATTENTION, format, kWhere, line);
    return false;
}
bool bad_format(int line, const std::string& what) {
    SycMessage(SYC_ATTENTION, "%s (line %d): bad format \"%s\"\n", kWhere, line, what.c_str());
    return false;
}

// The whole word must be used up by strtod: "0.5" is accepted, "0.5x" is not. On a false result v
// may already have been overwritten.
bool number(const std::string& w, double& v) {
    if (w.empty()) return false;
    char* end = nullptr;
    v = std::strtod(w.c_str(), &end);
    return end && *end == '\0';
}

bool is_blank_line(const std::string& s) {
    return s.find_first_not_of(" \t\r\f\v") == std::string::npos;
}

// Reads the number of positions, then for each position its name, a header line with the location
// names, and rows that begin with their own row number. Weights go straight into m, so a failure
// halfway leaves it partly filled; parse_duration_model() clears it in that case.
bool read_weights(Text& in, DurationModel& m) {
    const std::string count = in.word();
    if (count.empty()) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
    double n = 0;
    if (!number(count, n) || n != DUR_POSITIONS)
        return fail_at(in.line, "%s (line %d): number of positions mismatch\n");
    for (int p = 0; p < DUR_POSITIONS; ++p) {
        const std::string name = in.word();
        if (name.empty()) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
        int pos = name == "final" ? 0 : name == "non-final" ? 1 : -1;
        if (pos < 0) {
            SycMessage(SYC_ATTENTION, "%s (line %d): unknown position '%s'\n", kWhere, in.line,
                       name.c_str());
            return false;
        }
        std::string header;
        // The first call returns the tail of the line that holds the position name. The location
        // names may therefore stand on that same line or on a later one, with blank lines between.
        if (!in.rest_of_line(header)) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
        while (is_blank_line(header))
            if (!in.rest_of_line(header)) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
        char** fields = split_fields(header.c_str(), " \t\r");
        const int cols = field_count(fields);
        int column[DUR_LOCATIONS];
        if (cols != DUR_LOCATIONS) {
            free_fields(fields);
            return fail_at(in.line - 1, "%s (line %d): number of locations mismatch\n");
        }
        // The file may list the locations in any order; column maps a file column to its index.
        // With a header beginning "N Cso", column[0] is 12 and column[1] is 0, so the first weight
        // of a row goes to location 12. An unknown name is reported and keeps -1: its weights are
        // still read, to stay in step with the row, but are not stored.
        for (int c = 0; c < DUR_LOCATIONS; ++c) {
            column[c] = duration_location(fields[c]);
            if (column[c] < 0)
                SycMessage(SYC_ATTENTION, "%s (line %d): unknown location '%s'\n", kWhere, in.line - 1,
                           fields[c]);
        }
        // The fields are released after the loop because the message above still prints them; the
        // mismatch branch releases them itself before it returns.
        free_fields(fields);
        for (int row = 0; row < DUR_ROWS; ++row) {
            const std::string rw = in.word();
            if (rw.empty()) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
            // The comparison with floor() also refuses a NaN, which is unequal to itself, and the
            // 1e9 bound refuses infinities and keeps the cast to int below in range.
            double r = 0;
            // A row number must be a whole number the message can show.
            if (!number(rw, r) || r != std::floor(r) || std::fabs(r) > 1e9)
                return fail_at(in.line, "%s (line %d): domain value incorrect\n");
            if (r != row) {
                SycMessage(SYC_ATTENTION, "%s (line %d): bad format (%d != %d)\n", kWhere, in.line,
                           static_cast<int>(r), row);
                return false;
            }
            for (int c = 0; c < DUR_LOCATIONS; ++c) {
                const std::string ww = in.word();
                if (ww.empty()) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
                double w = 0;
                if (!number(ww, w)) return fail_at(in.line, "%s (line %d): weight unreadable\n");
                if (column[c] >= 0) m.weights[pos][column[c]][row] = w;
            }
        }
    }
    if (in.word() != ":end") return bad_format(in.line, "missing :end");
    return true;
}

// A table that is still being filled: its number in DurationModel::tables and the entry count its
// parameter line declared. It holds a number and not a pointer because adding a table can move the
// vector's storage.
struct OpenTable {
    size_t index;
    long room;
};

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\f\v");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\f\v");
    return s.substr(a, b - a + 1);
}

// The declared count must be met exactly. Too many entries are already refused in add_entry(), so
// what is found here is a table with too few.
bool close_table(const DurationModel& m, const OpenTable& t, int line) {
    if (static_cast<long>(m.tables[t.index].entries.size()) != t.room)
        return fail_at(line, "%s (line %d): incompatible model size\n");
    return true;
}

// Keeps a table's names strictly ascending, which the decoder demands and the binary search in
// duration_lookup() relies on. A name above the last one is appended without a search. For "a",
// "c", then "b", the search stops at 1, "c" moves to 2 and placed becomes 1.
bool add_entry(DurationModel& m, const OpenTable& t, DurEntry e, int line, size_t& placed) {
    std::vector<DurEntry>& es = m.tables[t.index].entries;
    size_t at = es.size();
    if (!es.empty() && e.name <= es.back().name) {
        at = 0;
        while (at < es.size() && es[at].name < e.name)
            ++at;
        // A repeated name replaces the figures but keeps the entry's place and child, and takes no
        // room. The declared count must therefore count distinct names: a table declared with 3
        // that gets "a", "b", "b" holds 2 and fails in close_table().
        if (at < es.size() && es[at].name == e.name) {
            SycMessage(SYC_ATTENTION, "%s (line %d): repeated model\n", kWhere, line);
            es[at].mean = e.mean;
            es[at].deviation = e.deviation;
            placed = at;
            return true;
        }
        SycMessage(SYC_ATTENTION, "%s (line %d): models not in correct order\n", kWhere, line);
    }
    if (static_cast<long>(es.size()) >= t.room)
        return fail_at(line, "%s (line %d): specified model size insufficient\n");
    es.insert(es.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
    placed = at;
    return true;
}

// Builds the tree of tables from nested text: a parameter line opens a table, "[" announces a
// child table for the entry just read, and "]" closes the innermost one. The vector open is the
// stack of unfinished tables. A table gets its number when it opens, so a child's number is above
// its parent's, as decode_duration_model() requires.
bool read_phones(Text& in, DurationModel& m) {
    m.tables.clear();
    std::vector<OpenTable> open;
    bool awaitParameter = true;
    bool haveLast = false; // the last entry read: (lastTable, lastEntry)
    size_t lastTable = 0, lastEntry = 0;
    std::string raw;
    // Drops the rest of the ":start duration_phone" line, which word() has left unread.
    if (!in.rest_of_line(raw)) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
    for (;;) {
        if (!in.rest_of_line(raw)) return fail_at(in.line, "%s (line %d): unexpected end of file\n");
        const int line = in.line - 1;
        const std::string s = trimmed(raw);
        if (s.empty()) continue;
        if (s == ":end") {
            // ":end" also closes the tables still open, innermost first, with the same count check
            // as "]". It is refused before the first table and directly after "[", where a
            // parameter line is still due.
            if (m.tables.empty() || (awaitParameter && !open.empty()))
                return bad_format(line, s);
            while (!open.empty()) {
                if (!close_table(m, open.back(), line)) return false;
                open.pop_back();
            }
            return true;
        }
        if (s == "[") {
            // A child belongs to the entry read last, in the innermost table, and an entry can
            // have just one. After "]" another "[" is refused until a further entry has been read.
            if (open.empty() || awaitParameter || m.tables[open.back().index].entries.empty() || !haveLast ||
                lastTable != open.back().index || m.tables[lastTable].entries[lastEntry].child >= 0)
                return bad_format(line, s);
            awaitParameter = true;
            continue;
        }
        if (s == "]") {
            if (open.empty() || awaitParameter) return bad_format(line, s);
            if (!close_table(m, open.back(), line)) return false;
            open.pop_back();
            continue;
        }
        int k = -1, n = -1;
        char tail = 0;
        // The extra %c catches trailing text. "parameter{3}12" converts two values, k = 3 and n =
        // 12; "parameter{3}12x" converts three, is then tried as an entry and fails there as a bad
        // format.
        if (std::sscanf(s.c_str(), "parameter{%d}%d%c", &k, &n, &tail) == 2) {
            if (!awaitParameter || k < 0 || k >= DUR_MAX_PARAMS || n < 0 || n > kMaxTableSize ||
                (m.tables.empty() != open.empty()) || (!m.tables.empty() && open.empty()))
                return bad_format(line, s);
            DurTable t;
            t.parameter = k;
            m.tables.push_back(std::move(t));
            const size_t index = m.tables.size() - 1;
            // Table 0 is the root and has no parent. For a later table, lastTable and lastEntry
            // still name the entry in front of "[", since no entry can be read between the two
            // lines.
            if (index > 0) m.tables[lastTable].entries[lastEntry].child = static_cast<int32_t>(index);
            open.push_back({index, n});
            awaitParameter = false;
            continue;
        }
        // Room for the 1024 characters that "%1024s" may store, plus the terminating zero.
        char name[1025];
        double mean = 0, dev = 0;
        if (std::sscanf(s.c_str(), "%1024s%lf%lf", name, &mean, &dev) != 3 || awaitParameter || open.empty())
            return bad_format(line, s);
        DurEntry e;
        if (std::strcmp(name, "(null)") != 0) e.name = name;
        e.mean = mean;
        e.deviation = dev;
        size_t placed = 0;
        if (!add_entry(m, open.back(), std::move(e), line, placed)) return false;
        // Only the entry just read may get a child; an earlier one that
        // moved right keeps its child index (children are table numbers).
        haveLast = true;
        lastTable = open.back().index;
        lastEntry = placed;
    }
}

} // namespace

std::span<const char* const> duration_locations() {
    return kLocations;
}

// The comparison is exact and respects case, which it must, as "Cl" (5) and "cL" (6) differ in
// nothing else. An unknown name gives -1.
int duration_location(std::string_view name) {
    for (int i = 0; i < DUR_LOCATIONS; ++i)
        if (name == kLocations[i]) return i;
    return -1;
}

namespace {

// Dispatches on the section name; the section readers consume their own ":end". A second phone
// section falls into the last branch and is refused as a bad format. The phone section is
// required, the weights section is not: without it the weights stay as parse_duration_model() set
// them.
bool parse_sections(std::string_view text, DurationModel& out) {
    Text in{text};
    bool phones = false;
    for (;;) {
        const std::string w = in.word();
        if (w.empty()) break;
        if (w != ":start") return bad_format(in.line, w);
        const std::string name = in.word();
        if (name == "duration_weights") {
            if (!read_weights(in, out)) return false;
        } else if (name == "duration_phone" && !phones) {
            if (!read_phones(in, out)) return false;
            phones = true;
        } else {
            return bad_format(in.line, name);
        }
    }
    if (!phones || out.empty()) return fail_at(in.line, "%s (line %d): no memory allocated for statistics\n");
    return true;
}

} // namespace

// Whatever out held before is discarded. It is reset again after a failure, so the caller sees
// either a complete model or an empty one, not a half-read one.
bool parse_duration_model(std::string_view text, DurationModel& out) {
    out = DurationModel{};
    if (parse_sections(text, out)) return true;
    out = DurationModel{};
    return false;
}

} // namespace eng

// Reads a phone map (see buildvoice/PhoneMap.h) and checks it whole before
// any voice is written from it.
#include "buildvoice/PhoneMap.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace buildvoice {

namespace {

// Turns the text of one or more phone maps into a PhoneMap, stopping at the first fault with a
// message that gives its line. Parsing takes two passes: the first checks each row alone and
// against earlier rows, the second checks references between rows, which may point forward and so
// need the full list. Rows keep their order in the text, and WriteVoice uses the row index that
// find() returns to order units and lay out its access table.
constexpr const char* kTypes[] = {"SI", "CO", "VO"};
constexpr const char* kFeatures[] = {"PS", "PV", "FS", "FV", "NA", "LI",
                                     "SV", "OR", "LO", "HI", "PL", "FR"};

template <size_t N> bool OneOf(const std::string& w, const char* const (&list)[N]) {
    return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// A lone "-" gives an empty list, and empty items are dropped: "a,,b" gives a and b.
std::vector<std::string> List(const std::string& field) {
    std::vector<std::string> out;
    if (field == "-") return out;
    std::string item;
    std::istringstream in(field);
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

bool Fail(std::string* error, int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

} // namespace

bool Voiced(const PhoneRow& r) {
    return r.type == "VO" || r.feature == "PV" || r.feature == "FV" || r.feature == "NA" ||
           r.feature == "LI" || r.feature == "SV";
}

int PhoneMap::find(const std::string& code) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].code == code) return static_cast<int>(i);
    return -1;
}

// ParsePhoneMap accepts only maps with exactly one such row; on -1 WriteVoice leaves the silence
// sides untrimmed.
int PhoneMap::silence() const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].type == "SI" && rows[i].feature == "LO") return static_cast<int>(i);
    return -1;
}

std::optional<PhoneMap> ParsePhoneMap(const std::string& text, std::string* error) {
    PhoneMap map;
    // Parallel to map.rows: skipped comments and blank lines make row index and line number
    // differ, and the second pass still has to report lines.
    std::vector<int> lineOf;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    for (; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only at the very start of a line; a "//" after a blank or after fields counts as a
        // field.
        if (line.rfind("//", 0) == 0) continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.empty()) continue;
        if (f.size() != 6) {
            Fail(error, number, "six fields expected, " + std::to_string(f.size()) + " found");
            return std::nullopt;
        }
        PhoneRow r{f[0], f[1], f[2], List(f[3]), f[4] == "-" ? "" : f[4], List(f[5])};
        // The size is in bytes, so one accented letter in UTF-8 already takes both.
        if (r.code.empty() || r.code.size() > 2) {
            Fail(error, number, "a code has 1 or 2 characters: " + r.code);
            return std::nullopt;
        }
        if (!OneOf(r.type, kTypes) || !OneOf(r.feature, kFeatures)) {
            Fail(error, number, "unknown type or feature word: " + r.type + " " + r.feature);
            return std::nullopt;
        }
        if (map.find(r.code) >= 0) {
            Fail(error, number, "code listed twice: " + r.code);
            return std::nullopt;
        }
        map.rows.push_back(std::move(r));
        lineOf.push_back(number);
    }
    int silences = 0;
    for (size_t i = 0; i < map.rows.size(); ++i) {
        const PhoneRow& r = map.rows[i];
        if (r.feature == "LO") {
            if (r.type != "SI") {
                Fail(error, lineOf[i], "the silence feature LO belongs to a SI row: " + r.code);
                return std::nullopt;
            }
            ++silences;
        }
        // WriteVoice indexes rows with find() of these codes without testing for -1, so an unknown
        // one must be refused here.
        std::vector<std::string> refs = r.fallbacks;
        if (!r.share.empty()) refs.push_back(r.share);
        for (const std::string& c : refs)
            if (map.find(c) < 0 || c == r.code) {
                Fail(error, lineOf[i], "share or fallback is not another code of the map: " + c);
                return std::nullopt;
            }
        // Sharing goes one level deep, since the writer follows a share once: if A shares B, B may
        // not share C. The loop above has already shown that this find() succeeds.
        if (!r.share.empty() && !map.rows[static_cast<size_t>(map.find(r.share))].share.empty()) {
            Fail(error, lineOf[i], "a shared code must have units of its own: " + r.share);
            return std::nullopt;
        }
    }
    if (silences != 1) {
        Fail(error, number, "exactly one silence row (SI LO) expected, " +
                                std::to_string(silences) + " found");
        return std::nullopt;
    }
    return map;
}

std::optional<PhoneMap> ReadPhoneMap(const std::filesystem::path& file, std::string* error) {
    return ReadPhoneMap(file, {}, error);
}

std::optional<PhoneMap> ReadPhoneMap(const std::filesystem::path& file,
                                     const std::vector<std::string>& more, std::string* error) {
    std::string text;
    std::string names = file.string();
    std::vector<std::filesystem::path> files{file};
    for (const std::string& m : more) {
        files.emplace_back(m);
        names += " + " + m;
    }
    for (const auto& each : files) {
        std::ifstream f(each, std::ios::binary);
        if (!f) {
            if (error) *error = "cannot open " + each.string();
            return std::nullopt;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        text += ss.str();
        // Without this, a last row lacking its newline would merge with the first row of the next
        // file.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    auto map = ParsePhoneMap(text, error);
    if (!map && error) *error = names + ": " + *error;
    return map;
}

} // namespace buildvoice

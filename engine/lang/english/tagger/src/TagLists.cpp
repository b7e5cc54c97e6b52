// The tag-list operations (see TagLists.h).
#include "etag/TagLists.h"

#include <vector>

namespace eng {
namespace {

struct Alt {
    // Offset in the list as given, counted from 0.
    size_t at;
    std::string text;
};

// Cuts at "/" and drops empty pieces, but offsets still count every character: "/NN/VB" gives NN
// at 1 and VB at 4.
std::vector<Alt> alternatives(const std::string& list) {
    std::vector<Alt> out;
    size_t at = 0;
    while (at <= list.size()) {
        const size_t end = list.find('/', at);
        const size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > at) out.push_back({at, list.substr(at, stop - at)});
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

} // namespace

// Returns a position counted from 1, so that 0 can mean no match. The order of a decides, not that
// of b: "JJ/VB" in "NN/VB/JJ" gives 7 for JJ, although VB stands earlier.
int tag_position(const std::string& a, const std::string& b) {
    const std::vector<Alt> inB = alternatives(b);
    for (const Alt& x : alternatives(a))
        for (const Alt& y : inB)
            if (x.text == y.text) return static_cast<int>(y.at) + 1;
    return 0;
}

std::string first_tag(const std::string& list) {
    const size_t start = !list.empty() && list[0] == '/' ? 1 : 0;
    const size_t end = list.find('/', start);
    return list.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Takes a position as tag_position returns it; 0 (not found) and 1 (already in front) leave the
// list alone. For "NN/VB/JJ" and 4, at is 3 and end 5, the rest is "NN" plus "/JJ", and the result
// "VB/NN/JJ".
void tag_to_front(std::string& list, int position) {
    if (position <= 1 || static_cast<size_t>(position) > list.size()) return;
    const size_t at = static_cast<size_t>(position) - 1;
    if (list[at - 1] != '/') return; // not the start of an alternative
    const size_t end = list.find('/', at);
    const std::string alt = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::string rest = list.substr(0, at - 1);
    if (end != std::string::npos) rest += list.substr(end);
    list = alt + "/" + rest;
}

bool tag_in_list(std::string_view tag, std::string_view list) {
    // The alternatives as alternatives() cuts them, compared in place: the
    // contextual rules ask this at every token.
    size_t at = 0;
    while (at <= list.size()) {
        const size_t end = list.find('/', at);
        const size_t stop = end == std::string_view::npos ? list.size() : end;
        // Whole alternatives are compared, so "PO" is not in "POS/''", and an empty tag is in no
        // list.
        if (stop > at && list.substr(at, stop - at) == tag) return true;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}

} // namespace eng

// initial_bracketing (see Bracketing.h). Pass 1 counts each constituent's
// children (constituent 0 is the sentence) and notes a sentence-final
// period; pass 2 writes the parse, opening a bracket before each child but
// the last of a constituent so that every constituent branches in two, to
// the right, with a final period kept as a direct child after the group of
// the others.
#include <cstring>

#include "enlp/Bracketing.h"
#include "syk/SycMessage.h"

namespace eng {
namespace {

constexpr const char* kWhere = "PARSER/SYC_NLP";

bool is_period(const char* t) {
    return t && t[0] == '.';
}

} // namespace

Parse initial_bracketing(const std::vector<const char*>& tokens) {
    const size_t n = tokens.size();
    // Pass 1.
    std::vector<int> children(1, 0);
    std::vector<int> open{0};
    int period = -1;   // constituent of the final period
    size_t periodAt = 0;
    std::vector<bool> dropped(n, false); // closing brackets with nothing open
    for (size_t i = 0; i < n; ++i) {
        const char* t = tokens[i];
        if (is_open(t)) {
            ++children[static_cast<size_t>(open.back())];
            open.push_back(static_cast<int>(children.size()));
            children.push_back(0);
            period = -1;
        } else if (is_close(t)) {
            if (open.size() > 1) {
                open.pop_back();
            } else {
                SycMessage(SYC_ATTENTION, "%s (%d): too many close brackets in pre-parse\n", kWhere,
                           __LINE__);
                dropped[i] = true;
            }
        } else {
            ++children[static_cast<size_t>(open.back())];
            if (is_period(t)) {
                period = open.back();
                periodAt = i;
            } else {
                period = -1;
            }
        }
    }
    if (open.size() > 1)
        SycMessage(SYC_ATTENTION, "%s (%d): too many open brackets in pre-parse\n", kWhere, __LINE__);

    // Pass 2: per open level its constituent and the brackets opened there.
    Parse out;
    out.reserve(3 * n + 1);
    std::vector<int> levelOf{0};
    std::vector<int> opened{0};
    std::vector<int> left = children; // children still to come
    bool flag = true;
    if ((children[0] == 1 && n > 0 && !is_open(tokens[0])) || (n > 0 && is_period(tokens[n - 1]))) {
        out.push_back(kOpenBracket);
        opened[0] = 1;
        flag = false;
    }
    int nextConstituent = 1;
    for (size_t i = 0; i < n; ++i) {
        const char* t = tokens[i];
        if (dropped[i]) continue;
        const int cur = levelOf.back();
        int& rest = left[static_cast<size_t>(cur)];
        const bool inP = period >= 0 && cur == period;
        if (period >= 0 && i < periodAt && inP && flag && rest != 2) {
            out.push_back(kOpenBracket);
            ++opened.back();
        }
        if (rest > 1 && (i == 0 || !is_open(tokens[i - 1])) && !(inP && rest == 2)) {
            out.push_back(kOpenBracket);
            ++opened.back();
        }
        if (is_period(t) && inP && i == periodAt && rest == 1) {
            rest = 0;
            for (int k = 1; k < opened.back(); ++k)
                out.push_back(kCloseBracket);
            out.push_back(t);
            out.push_back(kCloseBracket);
            opened.back() = 0;
            flag = false;
        } else if (is_open(t)) {
            --rest;
            const int k = nextConstituent++;
            levelOf.push_back(k);
            if (children[static_cast<size_t>(k)] >= 2) {
                out.push_back(kOpenBracket);
                opened.push_back(1);
            } else {
                opened.push_back(0);
            }
            flag = true;
        } else if (is_close(t)) {
            if (levelOf.size() > 1) {
                for (int k = 0; k < opened.back(); ++k)
                    out.push_back(kCloseBracket);
                levelOf.pop_back();
                opened.pop_back();
            }
            flag = false;
        } else {
            --rest;
            out.push_back(t);
            flag = false;
        }
    }
    while (!opened.empty()) {
        for (int k = 0; k < opened.back(); ++k)
            out.push_back(kCloseBracket);
        opened.pop_back();
    }
    return out;
}

} // namespace eng

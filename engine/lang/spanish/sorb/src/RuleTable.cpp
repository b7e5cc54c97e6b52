// The notation reader, table builder and rewrite pass of RuleTable.h.
// The pass is linear in the input times the entries walked from the start
// offset; every read of the input is bounded by its count and every write
// by the output's room.
#include "sorb/RuleTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "sorb/SorbCodes.h"

namespace sorb {
namespace {

// Reads the tokens that mean the same on both sides of a rule. Three or more figures are the code
// itself (4320 gives 4320); shorter runs are left to Token, where a single figure can still be a
// letter. 0 means not recognised here.
int32_t Common(const std::string& t) {
    if (t.size() >= 3 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return static_cast<int32_t>(std::strtol(t.c_str(), nullptr, 10));
    if (t == "[") return kWordStart;
    if (t == "]") return kWordEnd;
    if (t == "^") return kSentenceStart;
    if (t == "{") return kSpanStart;
    if (t == "}") return kSpanEnd;
    if (t == "W1") return kMarkInitial;
    if (t == "W2") return kMarkInternal;
    if (t == "W3") return kMarkFinal;
    return 0;
}

// Common is asked first, so [ or ^ cannot stand for its own character even on a letters side. The
// result 0 marks an unreadable token, which ParseRule counts as bad.
int32_t Token(const std::string& t, Side side) {
    if (int32_t c = Common(t)) return c;
    if (side == Side::Letters) return t.size() == 1 ? static_cast<unsigned char>(t[0]) : 0;
    if (t == "j") return kSemivowelI;
    if (t == "w") return kSemivowelU;
    if (t == "NG") return 5031;
    if (t == "S'") return 5014;
    if (t == "0") return kPhoneNone;
    if (t.empty() || t.size() > 2) return 0;
    // One-letter phone names are looked up padded with a blank to two characters.
    const std::string name = t.size() == 1 ? t + " " : t;
    return PhoneByName(name.c_str());
}

} // namespace

// Turns one row, match > output, into codes. An unreadable token is left out and the rest of the
// row kept, so only the count in bad tells that a row is incomplete. An empty output is accepted:
// the matched codes then vanish in RulePass.
RuleRow ParseRule(const std::string& row, Side matchSide, Side outputSide, int* bad) {
    RuleRow r;
    std::istringstream in(row);
    std::string t;
    bool output = false;
    while (in >> t) {
        if (t == ">" && !output) {
            output = true;
            continue;
        }
        const int32_t c = Token(t, output ? outputSide : matchSide);
        if (c == 0) {
            ++*bad;
            continue;
        }
        (output ? r.output : r.match).push_back(c);
    }
    if (!output || r.match.empty()) ++*bad;
    return r;
}

void ParseRules(std::span<const char* const> rows, Side matchSide, Side outputSide,
                std::vector<RuleRow>* out, int* bad) {
    for (const char* text : rows) {
        // Split at "; " (a ';' that ends a token and is not a token itself).
        std::string s(text), row;
        for (size_t i = 0; i < s.size(); ++i) {
            // In "a > b; c > d" the sign touches the b and a blank follows, so it parts two rules;
            // in "; > x" it stands alone and is a token.
            const bool sep = s[i] == ';' && i > 0 && s[i - 1] != ' ' &&
                             (i + 1 == s.size() || s[i + 1] == ' ');
            if (sep) {
                out->push_back(ParseRule(row, matchSide, outputSide, bad));
                row.clear();
            } else {
                row += s[i];
            }
        }
        // The last rule needs no closing sign, and a text that ends in one leaves nothing here, so
        // no empty row is added.
        if (row.find_first_not_of(' ') != std::string::npos)
            out->push_back(ParseRule(row, matchSide, outputSide, bad));
    }
}

RuleTable BuildTable(std::vector<RuleRow> rows, std::span<const int32_t> thresholds,
                     int badTokens) {
    // RulePass depends on this order: it stops at the first greater entry and expects a longer
    // match after its own prefix. The sort is stable, so of rows with equal matches the one given
    // later stays later, and RulePass takes that one.
    std::stable_sort(rows.begin(), rows.end(), [](const RuleRow& a, const RuleRow& b) {
        return std::lexicographical_compare(a.match.begin(), a.match.end(), b.match.begin(),
                                            b.match.end());
    });
    RuleTable t;
    t.badTokens = badTokens;
    std::vector<std::pair<uint32_t, uint32_t>> starts; // (entry start, its match end)
    for (const RuleRow& r : rows) {
        const auto start = static_cast<uint32_t>(t.codes.size());
        t.codes.insert(t.codes.end(), r.match.begin(), r.match.end());
        starts.emplace_back(start, static_cast<uint32_t>(t.codes.size()));
        t.codes.push_back(kPartEnd);
        t.codes.insert(t.codes.end(), r.output.begin(), r.output.end());
        t.codes.push_back(kPartEnd);
        ++t.entries;
    }
    t.codes.push_back(kEnd);
    // Both arrays run parallel to codes and are filled only at entry starts. Their sizes must
    // equal that of codes, closing kEnd included, or RulePass falls back to scanning for the part
    // ends.
    t.matchEnd.assign(t.codes.size(), 0);
    t.nextEntry.assign(t.codes.size(), 0);
    for (size_t i = 0; i < starts.size(); ++i) {
        t.matchEnd[starts[i].first] = starts[i].second;
        t.nextEntry[starts[i].first] =
            i + 1 < starts.size() ? starts[i + 1].first : static_cast<uint32_t>(t.codes.size() - 1);
    }
    for (size_t i = 0; i < thresholds.size() && i < t.thresholds.size(); ++i) {
        t.thresholds[i] = thresholds[i];
        t.offsets[i] = RuleStartOffset(t, thresholds[i]);
    }
    return t;
}

// Finds the first entry whose match begins with code, going entry by entry. For code 0, or when
// there is no such entry, the result is the table's start, which costs a longer walk but skips
// nothing.
int32_t RuleStartOffset(const RuleTable& table, int32_t code) {
    if (code == 0) return 0;
    const std::vector<int32_t>& c = table.codes;
    size_t at = 0;
    while (at < c.size() && c[at] != kEnd) {
        if (c[at] == code) return static_cast<int32_t>(at);
        size_t p = at;
        while (p < c.size() && c[p] != kPartEnd) // match part
            ++p;
        ++p;
        while (p < c.size() && c[p] != kPartEnd) // output part
            ++p;
        at = p + 1;
    }
    return 0;
}

// Rewrites the input from left to right, at each position by the longest matching entry. A code
// where no entry matches is dropped, so codes that are to survive need rows of their own. The
// count returned leaves out the closing kEnd; with outCount 0 not even kEnd is written.
int RulePass(const int32_t* in, size_t inCount, int32_t* out, size_t outCount,
             const RuleTable& table, bool* cut) {
    if (cut) *cut = false;
    if (outCount == 0) return 0;
    const std::vector<int32_t>& c = table.codes;
    const bool indexed = table.matchEnd.size() == c.size() && table.nextEntry.size() == c.size();
    auto at = [&](size_t p) { return p < inCount ? in[p] : kEnd; };
    size_t p = 0, w = 0;
    while (at(p) != kEnd) {
        const int32_t first = at(p);
        size_t e = 0;
        // Entries before the chosen offset begin with codes below the threshold, hence below this
        // input code, and could not match. Thresholds listed from high to low give the shortest
        // walk.
        for (size_t i = 0; i < table.thresholds.size(); ++i)
            if (table.thresholds[i] <= first) {
                e = static_cast<size_t>(table.offsets[i]);
                break;
            }
        size_t best = SIZE_MAX, bestNext = 0;
        while (e < c.size() && c[e] != kEnd) {
            size_t k = 0;
            bool stop = false, matched = false;
            for (;; ++k) {
                const int32_t code = c[e + k];
                if (code == kPartEnd) {
                    matched = true;
                    break;
                }
                const int32_t input = at(p + k);
                if (code == input && input != kEnd) continue;
                // In sorted order every later entry is at least as great, so none can match once
                // this one exceeds the input.
                stop = code > input;
                break;
            }
            size_t next = e + k;
            if (indexed) {
                next = table.matchEnd[e];
            } else {
                while (c[next] != kPartEnd) // rest of the match part
                    ++next;
            }
            // A later match replaces an earlier one: with rows for "a" and "a b", the input a b c
            // takes the second and goes on at c.
            if (matched) {
                best = next + 1;
                bestNext = p + k;
            }
            if (stop) break;
            if (indexed) {
                e = table.nextEntry[e];
                continue;
            }
            ++next;
            while (c[next] != kPartEnd) // output part
                ++next;
            e = next + 1;
        }
        if (best == SIZE_MAX) {
            ++p;
            continue;
        }
        for (size_t o = best; c[o] != kPartEnd; ++o) {
            // One slot stays free for kEnd. When the room is used up, further output is dropped
            // and cut is set, but the input is still read to its end.
            if (w + 1 < outCount)
                out[w++] = c[o];
            else if (cut)
                *cut = true;
        }
        p = bestNext;
    }
    out[w] = kEnd;
    return static_cast<int>(w);
}

} // namespace sorb

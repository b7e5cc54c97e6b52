// syllabify, assign_stress and the weight tests (see Syllables.h). Phones
// are blank-separated tokens; a token in the vowel trie is a vowel, one
// beginning with "*", "~" or "-" a stress mark, anything else (also "|",
// "+", "." and unknown labels) gathers into consonant clusters.
#include "exsc/Syllables.h"

#include <cstring>
#include <vector>

#include "exsc/StressTable.h"

namespace eng {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_mark_char(char c) {
    return c == '*' || c == '~' || c == '-';
}
bool is_boundary(char c) {
    return c == '.' || c == '+' || c == '|';
}

// With `marksSeparate` the stress marks act like blanks: "k ~ae" gives "k" and "ae" instead of "k"
// and "~ae". Tokens are never empty, which lets callers read tok[0] unchecked.
std::vector<std::string> tokens_of(std::string_view s, bool marksSeparate) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (is_space(c) || (marksSeparate && is_mark_char(c))) {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A string that has been moved from has no specified content, so it is emptied before
            // reuse.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// The result text, cut at SYLL_TEXT_MAX characters.
struct Out {
    std::string text;
    void put(std::string_view s) {
        // The text never exceeds SYLL_TEXT_MAX, so this cannot wrap; what does not fit is dropped
        // silently.
        const size_t room = SYLL_TEXT_MAX - text.size();
        text.append(s.substr(0, s.size() < room ? s.size() : room));
    }
};

// Holds the consonants met since the last vowel or mark. syllabify fills the cluster through join,
// has initial, medial or final_cluster write it out according to its place in the word, and clears
// it before the next one.
struct Syllabifier {
    const PhoneTries& t;
    Out out;
    std::vector<std::string> cluster;
    // The cluster's length as text, counting one blank after each token.
    size_t clusterChars = 0;

    // Any class but 0 is a vowel, -1 included.
    bool vowel(const std::string& tok) const { return vowel_class(t, tok.c_str()) != 0; }
    static bool mark(const std::string& tok) { return is_mark_char(tok[0]); }

    void join(const std::string& tok) {
        // A token past the limit is left out of the cluster and so out of the result; a shorter
        // one after it may still fit.
        if (clusterChars + tok.size() + 1 > SYLL_CLUSTER_MAX) return;
        cluster.push_back(tok);
        clusterChars += tok.size() + 1;
    }
    // Tokens from `from` up to but not including `to`, with single blanks between them, the form
    // in which the onset and coda tests are asked.
    static std::string joined(const std::vector<std::string>& v, size_t from, size_t to) {
        std::string s;
        for (size_t i = from; i < to; ++i) {
            if (i > from) s += ' ';
            s += v[i];
        }
        return s;
    }
    bool has_boundary() const {
        for (const std::string& tok : cluster)
            for (char c : tok)
                if (is_boundary(c)) return true;
        return false;
    }
    // An l, m or n with a neighbour on both sides within the cluster.
    static bool inner_lmn(const std::vector<std::string>& v, size_t i) {
        return i > 0 && i + 1 < v.size() && (v[i] == "l" || v[i] == "m" || v[i] == "n");
    }
    // The token straight after a first one that begins with "r".
    static bool r_exception(const std::vector<std::string>& v, size_t i) {
        return i == 1 && v[0][0] == 'r';
    }
    void copy_plain() {
        for (const std::string& tok : cluster) {
            out.put(tok);
            out.put(" ");
        }
    }
    // Tokens with " . " after an inner l, m or n (unless the r exception
    // applies and `withR`).
    void copy_split_after_lmn(bool withR) {
        for (size_t i = 0; i < cluster.size(); ++i) {
            out.put(cluster[i]);
            // The cluster "s l t" comes out as "s l . t ". With `withR`, "r l t" stays unsplit.
            out.put(inner_lmn(cluster, i) && !(withR && r_exception(cluster, i)) ? " . " : " ");
        }
    }
    void initial() {
        const std::string all = joined(cluster, 0, cluster.size());
        // Short clusters, ones already divided and known onsets are kept whole in front of the
        // first vowel.
        if (cluster.size() < 3 || has_boundary() || is_onset(t, all.c_str()))
            copy_plain();
        else
            copy_split_after_lmn(false);
    }
    void split_put(const std::string& before, const std::string& after) {
        out.put(before);
        out.put(" . ");
        out.put(after);
        out.put(" ");
    }
    // Places one syllable boundary in a cluster that follows a vowel or mark and precedes another.
    // The attempts run from the best evidence to the weakest, and the first to succeed ends the
    // search; a boundary already in the cluster settles it at once.
    void medial() {
        const size_t n = cluster.size();
        const std::string all = joined(cluster, 0, n);
        if (has_boundary()) {
            copy_plain();
            return;
        }
        // The whole cluster opens the next syllable: "a t a" becomes "a . t a".
        if (n == 1 || is_onset(t, all.c_str())) {
            out.put(". ");
            copy_plain();
            return;
        }
        // "ng" is kept from starting a syllable on the strength of being a lone consonant, here
        // and in the loop below.
        if (n == 2 && cluster[1] != "ng") {
            split_put(cluster[0], cluster[1]);
            return;
        }
        // Going up from 1 tries the longest remainder first, so the next syllable takes as many
        // consonants as can form an onset.
        for (size_t cut = 1; cut < n; ++cut) {
            const std::string rest = joined(cluster, cut, n);
            const bool fits = is_onset(t, rest.c_str()) || (n - cut == 1 && cluster[cut] != "ng");
            if (!fits) continue;
            const std::string before = joined(cluster, 0, cut);
            // A remainder of two or more tokens is a known onset and is enough by itself. A single
            // last consonant also needs a known coda before it; otherwise the loop is left for the
            // weaker attempts.
            if (n - cut > 1 || is_coda(t, before.c_str())) {
                split_put(before, rest);
                return;
            }
            break;
        }
        if (is_coda(t, all.c_str())) {
            out.put(all);
            out.put(" . ");
            return;
        }
        // Counting down finds the longest known coda. n is at least 2 here, and stopping at 1
        // keeps the unsigned counter from wrapping.
        for (size_t cut = n - 1; cut >= 1; --cut) {
            const std::string before = joined(cluster, 0, cut);
            if (is_coda(t, before.c_str())) {
                split_put(before, joined(cluster, cut, n));
                return;
            }
        }
        size_t low = n;
        int lowClass = 0;
        for (size_t i = 0; i < n; ++i) {
            const int c = consonant_class(t, cluster[i].c_str());
            // The lowest positive class wins, and the first of equals, as the comparison is
            // strict: classes 3, 1, 1 put the boundary before the second token. Tokens of class 0
            // or below are passed over.
            if (c > 0 && (low == n || c < lowClass)) {
                low = i;
                lowClass = c;
            }
        }
        if (low < n) {
            for (size_t i = 0; i < n; ++i) {
                if (i == low) out.put(". ");
                out.put(cluster[i]);
                out.put(" ");
            }
            return;
        }
        out.put(". ");
        copy_split_after_lmn(true);
    }
    void final_cluster() {
        const std::string all = joined(cluster, 0, cluster.size());
        // Unlike has_boundary, this does not count "|".
        bool dotPlus = false;
        for (const std::string& tok : cluster)
            if (tok.find_first_of(".+") != std::string::npos) dotPlus = true;
        if (cluster.size() < 3 || dotPlus || is_coda(t, all.c_str())) {
            copy_plain();
            return;
        }
        for (size_t i = 0; i < cluster.size(); ++i) {
            // At the end of a word the boundary goes before the inner l, m or n, not after it: "s
            // l t" gives "s . l t ".
            if (inner_lmn(cluster, i) && !r_exception(cluster, i)) out.put(". ");
            out.put(cluster[i]);
            out.put(" ");
        }
    }
    void clear() {
        cluster.clear();
        clusterChars = 0;
    }
};

} // namespace

std::string syllabify(const PhoneTries& t, std::string_view phones) {
    const std::vector<std::string> toks = tokens_of(phones, false);
    Syllabifier s{t, {}, {}, 0};
    size_t i = 0;
    // Stops at the first vowel or mark; when there is none, the whole text is treated as an
    // initial cluster.
    for (; i < toks.size() && !s.vowel(toks[i]) && !Syllabifier::mark(toks[i]); ++i)
        s.join(toks[i]);
    if (!s.cluster.empty()) s.initial();
    s.clear();
    for (; i < toks.size(); ++i) {
        const std::string& tok = toks[i];
        if (!s.vowel(tok) && !Syllabifier::mark(tok)) {
            s.join(tok);
            continue;
        }
        if (s.cluster.empty()) {
            // Two vowels in a row are divided. With a mark between them the boundary goes before
            // the mark, and the second vowel, now preceded by a mark, adds none.
            if (i > 0 && s.vowel(toks[i - 1])) {
                const std::string& prev = toks[i - 1];
                // A "@" stays in the syllable of the vowel before it, unless that vowel has class
                // -1 or itself begins with "@".
                const bool keep = vowel_class(t, prev.c_str()) != -1 && tok == "@" && prev[0] != '@';
                if (!keep) s.out.put(". ");
            }
        } else {
            s.medial();
            s.clear();
        }
        s.out.put(tok);
        s.out.put(" ");
    }
    if (!s.cluster.empty()) s.final_cluster();
    std::string result = std::move(s.out.text);
    // The pieces are written with a blank after them, so one is taken off unless the input ended
    // in a blank too. assign_stress depends on that last blank to see a final vowel.
    if ((phones.empty() || !is_space(phones.back())) && !result.empty()) result.pop_back();
    return result;
}

// Heavy means a vowel of class above 2, or any vowel with a consonant after it in the syllable.
// Consonants before the vowel do not count.
bool is_heavy(const PhoneTries& t, std::string_view syllable) {
    bool seenVowel = false;
    for (const std::string& tok : tokens_of(syllable, true)) {
        const int c = vowel_class(t, tok.c_str());
        if (c > 2) return true;
        if (c != 0)
            seenVowel = true;
        else if (seenVowel)
            return true;
    }
    return false;
}

// Also true of vowels above class 2, so assign_stress asks is_heavy first. What is left as "L" is
// an open syllable with a class 2 vowel; "@" covers lower classes and syllables without a vowel.
bool is_light(const PhoneTries& t, std::string_view syllable) {
    for (const std::string& tok : tokens_of(syllable, true))
        if (vowel_class(t, tok.c_str()) > 1) return true;
    return false;
}

namespace {

// The default rule: the index of the one stressed syllable.
size_t default_stress(const std::string& w) {
    const size_t n = w.size();
    // At least one weight is required: with none, `last` would wrap. Both callers see to that.
    if (n == 1) return 0;
    const size_t last = n - 1;
    // A heavy last but one takes the stress ("LHL" gives 1); otherwise the third from the end does
    // if it is not "@" ("HLL" gives 0).
    if (w[last - 1] == 'H') return last - 1;
    if (n >= 3 && w[last - 2] != '@') return last - 2;
    // With "@" third from the end, the first heavy syllable before it is preferred to an earlier
    // light one: "L@H@@L" gives 2, not 0.
    if (n >= 3 && w[last - 2] == '@')
        for (size_t i = 0; i < last - 2; ++i)
            if (w[i] == 'H') return i;
    // "@LL" ends up here and gives 1. The last syllable is stressed only when all those before it
    // are "@", as in "@@".
    for (size_t i = 0; i < last; ++i)
        if (w[i] != '@') return i;
    return last;
}

} // namespace

std::string default_stress_pattern(const std::string& weights) {
    std::string s(weights.size(), '.');
    if (!weights.empty()) s[default_stress(weights)] = '*';
    return s;
}

namespace {

std::string stress_string(const std::string& weights, const char* tag) {
    const auto table = stress_tags();
    const int row = find_stress_tag(tag, table, STRESS_TAG_COUNT);
    // The first row with exactly these weights decides. With the built-in table "LH" under IN
    // gives ".*", where the default rule would give "*.". An unknown tag skips the search.
    if (row >= 0)
        for (const StressRow& r : table[static_cast<size_t>(row)].rows)
            if (static_cast<size_t>(r.syllables) == weights.size() && weights == r.weights)
                return r.stresses;
    std::string s(weights.size(), '.');
    s[default_stress(weights)] = '*';
    return s;
}

} // namespace

std::string assign_stress(const PhoneTries& t, std::string_view text, const char* tag) {
    // Segments between boundary characters; the empty ones get no stress.
    std::vector<std::string_view> segs;
    size_t from = 0;
    // Running to i == text.size() closes the last segment, so there is at least one and index[0]
    // below exists.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || is_boundary(text[i])) {
            segs.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    std::string weights;
    std::vector<int> index(segs.size(), -1);
    for (size_t s = 0; s < segs.size(); ++s) {
        if (tokens_of(segs[s], true).empty()) continue;
        // Maps a segment to its place in the weights. Segments holding only blanks or marks keep
        // -1, so they neither count as syllables nor shift the pattern.
        index[s] = static_cast<int>(weights.size());
        weights += is_heavy(t, segs[s]) ? 'H' : is_light(t, segs[s]) ? 'L' : '@';
    }
    // With no syllables the text goes back as it came, old marks included.
    if (weights.empty()) return std::string(text);
    const std::string stresses = stress_string(weights, tag);

    std::string out;
    out.reserve(text.size() + 2 * segs.size());
    size_t seg = 0;
    char mark = index[0] >= 0 ? stresses[static_cast<size_t>(index[0])] : '.';
    std::string token;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Old marks go, together with the blank after them, so a text that already has stresses
        // does not gather a second set.
        if (is_mark_char(c)) {
            if (i + 1 < text.size() && text[i + 1] == ' ') ++i;
            continue;
        }
        if (is_boundary(c)) {
            // Has to step at the same characters that cut the segments above, or marks would land
            // in the wrong syllable.
            ++seg;
            mark = seg < segs.size() && index[seg] >= 0 ? stresses[static_cast<size_t>(index[seg])]
                                                        : '.';
            token.clear();
            out += c;
            continue;
        }
        out += c;
        if (!is_space(c)) {
            token += c;
            continue;
        }
        // The mark follows the vowel: "a " becomes "a * ". A vowel is tested only at the blank
        // after it, so the text must end in a blank for its last vowel to be marked. Resetting
        // `mark` allows one per syllable, and a stressed syllable whose vowels are all class 1 or
        // lower gets none.
        if (mark != '.' && vowel_class(t, token.c_str()) > 1) {
            out += mark;
            out += ' ';
            mark = '.';
        }
        token.clear();
    }
    return out;
}

} // namespace eng

// The unstable e and the phonetic sentence of file2sp: the words'
// transcriptions are joined breath group by breath group into
// phon_sentence ("#", the words separated by blanks, "#" after each group);
// every undecided e is then kept, made a full vowel or removed by the first
// of 55 context rules; voicing assimilation, the question code and the
// groups' boundary labels finish the sentence; kept e after a word-initial
// consonant and the glide of huit are adjusted last. Called by the phonetic
// stage after the liaisons; the output reads the result.
#include <cstring>
#include <string>
#include <vector>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"
#include "syk/SycMessage.h"

namespace f2s {
namespace {

struct SchwaRow {
    const char* left;  // "_" a blank; see Symbol()
    const char* right;
    int action;        // 1 remove, 0 keep
    int f;             // 0 keep next, 1 remove next, 2 nothing, 3/4/5 word flag bit 3/4/6
};

// The order decides, since the first row that fits wins: the narrow contexts stand before the
// broad ones. ApplySchwaRules numbers the rows from 1 and refers to row 23 by number, so a row
// added or moved above it shifts that exception.
constexpr SchwaRow kRows[55] = {
    {"_l", "_", 0, 4},          {"_{zh}", "=", 1, 4},       {"_s", "=", 1, 4},
    {"={zh}", "_n{e?}_lj", 0, 0}, {"=s", "_n{e?}_lj", 0, 0}, {"=d", "_n{e?}_lj", 0, 0},
    {"={zh}", "_n{e?}_rj", 0, 0}, {"=s", "_n{e?}_rj", 0, 0}, {"=d", "_n{e?}_rj", 0, 0},
    {"={zh}", "_n{e?}_nj", 0, 0}, {"=s", "_n{e?}_nj", 0, 0}, {"=d", "_n{e?}_nj", 0, 0},
    {"=d", "_n{e?}=", 0, 1},    {"=s", "_n{e?}=", 0, 1},    {"={zh}", "_n{e?}=", 0, 1},
    {"={zh}", "_t{e?}=", 1, 0}, {"#C", "_", 0, 2},          {"#C", "C", 0, 2},
    {"CC", "C", 0, 2},          {"lC", "_C", 0, 2},         {"CC", "_C", 0, 2},
    {"_k", "_", 0, 2},          {"", "_'", 0, 2},           {"_C", "_V", 0, 2},
    {"_C", "", 0, 5},           {"=CC", "#", 0, 2},         {"=C", "#", 0, 2},
    {"C", "#", 1, 2},           {"=CC", "_}", 0, 2},        {"=C", "_}", 0, 2},
    {"C", "_}", 1, 2},          {"_C", "", 0, 2},           {"", "_lj", 0, 2},
    {"", "_rj", 0, 2},          {"", "_nj", 0, 2},          {"", "Cj", 0, 2},
    {"_C", "_rwV", 0, 2},       {"_C", "_l{hu}V", 0, 2},    {"_C", "_r{hu}V", 0, 2},
    {"CC", "_Cw", 0, 3},        {"CC", "_CV=", 0, 3},       {"CC", "_CVC=", 0, 3},
    {"CC", "_CVC{e?}=", 0, 3},  {"CC", "_CVCC=", 0, 3},     {"CC", "_CVCC{e?}=", 0, 3},
    {"CC", "_CCV=", 0, 3},      {"CC", "_CCVC=", 0, 3},     {"CC", "_CCVC{e?}=", 0, 3},
    {"CC", "_CCVCC=", 0, 3},    {"CC", "_CCVCC{e?}=", 0, 3}, {"CC", "_CCC", 0, 3},
    {"VC", "_", 1, 2},          {"CC", "_", 1, 2},          {"WW", "", 0, 2},
    {"W_W", "", 0, 2},
};

// A context as bytes, "_" turned into a blank.
std::string Context(const char* text) {
    // After parsing, a braced name is one byte, so in a context one byte stands for one symbol.
    std::string s;
    ParsePhonemes(text, &s);
    for (char& ch : s)
        if (ch == '_') ch = ' ';
    return s;
}

// Parsed once, at the first call, and kept; entry r belongs to kRows[r].
const std::vector<std::pair<std::string, std::string>>& Contexts() {
    static const std::vector<std::pair<std::string, std::string>> kContexts = [] {
        std::vector<std::pair<std::string, std::string>> v;
        for (const SchwaRow& r : kRows)
            v.emplace_back(Context(r.left), Context(r.right));
        return v;
    }();
    return kContexts;
}

// Does symbol `sym` match at position q of S (forward: `used` codes taken)?
bool Symbol(uint8_t sym, CPStr s, int q, bool forward, int* used) {
    *used = 1;
    // A symbol beyond either end of the sentence fails, so a context that asks for something there
    // cannot match.
    if (q < 1 || q > s[0]) return false;
    const uint8_t ch = s[q];
    switch (sym) {
    case '=': return ch == ' ' || ch == '#';
    case 'C': return InSet(ch, 21);
    case 'N': return InSet(ch, 4);
    // An i directly before a set-23 code is not taken as V; together with that code and a "#" it
    // is the ending that '}' describes.
    case 'V': return InSet(ch, 0) && !(ch == 'i' && InSet(pchar(s, q + 1), 23));
    case 'W': return InSet(ch, 22);
    case '}':
        // This symbol covers three codes, so MatchRight must go on behind the "#".
        if (forward) *used = 3;
        return ch == 'i' && InSet(pchar(s, q + 1), 23) && pchar(s, q + 2) == '#' && q + 2 <= s[0];
    default: return ch == sym;
    }
}

// Reads the context from its end, moving away from p: for "_C" the C is tested at p - 1 and the
// blank at p - 2. An empty context matches.
bool MatchLeft(const std::string& ctx, CPStr s, int p) {
    int q = p - 1, used;
    for (int k = static_cast<int>(ctx.size()) - 1; k >= 0; --k, --q)
        if (!Symbol(static_cast<uint8_t>(ctx[static_cast<size_t>(k)]), s, q, false, &used)) return false;
    return true;
}

bool MatchRight(const std::string& ctx, CPStr s, int p) {
    int q = p + 1, used = 1;
    for (const char sym : ctx) {
        if (!Symbol(static_cast<uint8_t>(sym), s, q, true, &used)) return false;
        q += used;
    }
    return true;
}

const uint8_t kEmpty[1] = {0};

// A missing word or transcription becomes an empty string, so callers may read its length byte at
// once.
CPStr TOf(const F2sContext* c, int i) {
    if (i < 0 || i >= c->word_count || c->words[i].data == nullptr) return kEmpty;
    return c->words[i].data;
}

// The flag bits count from 0 here (0x08 is bit 3), while set_bit() counts from 1. Outside the word
// list the flags are 0, so conditions 3 to 5 fail and the others hold.
bool FlagHolds(const F2sContext* c, int f) {
    const int w = c->focus_word;
    const uint16_t flags = w >= 0 && w < c->word_count ? c->words[w].flags : 0;
    switch (f) {
    case 3: return flags & 0x08;
    case 4: return flags & 0x10;
    case 5: return flags & 0x40;
    default: return true;
    }
}

// Two words a and b in one group and c in the next give "#a b#c#". A word without transcription
// adds neither codes nor a blank.
void Assemble(F2sContext* c) {
    PStr s = c->phon_sentence.p();
    pset(s, 256, "#");
    const int G = c->breath_last;
    for (int g = 0; g <= G && g < kMaxWords; ++g) {
        const BreathGroup& b = c->breath_groups[g];
        for (int i = b.first; i <= b.last && i < c->word_count; ++i) {
            CPStr t = TOf(c, i);
            // The limit drops by 3 per further group, which leaves room for FinishPhoneticSentence
            // to turn a one-byte "#" into a label such as " 3 ". With G = 2 the joining stops at
            // 248.
            if (s[0] + t[0] >= 254 - 3 * G) {
                const int prev = i - 1;
                const bool pause = prev >= 0 && TOf(c, prev)[0] == 1 && TOf(c, prev)[1] == '|';
                if (prev >= 0) {
                    // Marker 90 goes to the word before the one that did not fit, or one word
                    // further back when that word is a lone '|' or has marker 0.
                    if ((pause || c->markers[prev].marker == 0) && prev >= 1) c->markers[prev - 1].marker = 90;
                    else c->markers[prev].marker = 90;
                }
                // The last separator gives way to a "#", so the shortened sentence is still
                // closed.
                if (s[0] > 0) --s[0];
                pappend_char(s, '#', kStrLimit);
                SycMessage(SYC_ATTENTION, "ApplySchwaRules(): overflow detected (nothing done anymore)\n");
                SycMessage(SYC_ATTENTION, "outstr(%d)=\"%s\"\n", s[0], ShowPhonemes(s).c_str());
                return;
            }
            if (t[0] > 0) {
                pappend(s, t, kStrLimit);
                pappend_char(s, ' ', kStrLimit);
            }
        }
        if (s[0] > 0 && s[s[0]] == ' ') --s[0];
        pappend_char(s, '#', kStrLimit);
    }
}

} // namespace

// Steps focus_word on at each blank or "#" it passes. A search must therefore resume where the
// last one stopped: starting further back would count a boundary twice.
int NextUnstableE(int p, F2sContext* c) {
    CPStr s = c->phon_sentence.p();
    for (int q = p < 1 ? 1 : p; q <= s[0]; ++q) {
        if (s[q] == kPhE) return q;
        if (s[q] == ' ' || s[q] == '#') ++c->focus_word;
    }
    return 0;
}

void ApplySchwaRules(F2sContext* c) {
    if (c->trace_l) F2sTrace("R\x8Agles pour e instable... \n");
    Assemble(c);
    PStr s = c->phon_sentence.p();
    const auto& contexts = Contexts();
    c->focus_word = 0;
    // Starts behind the opening "#", which would otherwise be counted as a word boundary.
    int p = 2;
    for (int guard = 0; guard < 512; ++guard) {
        p = NextUnstableE(p, c);
        if (p == 0) break;
        const int w = c->focus_word;
        // In a word of category 109 an e that is not the word's last code becomes a full vowel
        // without consulting the rules.
        if (w >= 0 && w < c->word_count && c->words[w].category == 109 && pchar(s, p + 1) != '#' &&
            pchar(s, p + 1) != ' ') {
            s[p] = kPhEu;
            ++p;
            continue;
        }
        if (c->trace_l) F2sTrace("   e instable \x85 %de position... ", p - 1);
        int rule = 0;
        // Work runs from left to right, so a left context sees e's already decided or removed,
        // while those on the right are still open.
        for (int r = 0; r < 55; ++r) {
            const SchwaRow& row = kRows[r];
            if (!MatchLeft(contexts[static_cast<size_t>(r)].first, s, p) ||
                !MatchRight(contexts[static_cast<size_t>(r)].second, s, p) || !FlagHolds(c, row.f))
                continue;
            rule = r + 1;
            break;
        }
        if (rule == 0) {
            // No row fits: the e is dropped, traced as rule 56. p stays, because the following
            // code has moved into its place.
            pdelete(s, p, 1);
            if (c->trace_l) F2sTrace("r\x8Agle 56 \n");
            continue;
        }
        const SchwaRow& row = kRows[rule - 1];
        if (c->trace_l) F2sTrace("r\x8Agle %d\n", rule);
        // Rule 23 keeps the e before a blank and an apostrophe; the word "europe" is the exception
        // and loses it.
        const bool europe = rule == 23 && w >= 0 && w < c->word_count && c->words[w].text.len() == 6 &&
                            pmatch_text(c->words[w].text.p(), "europe", 1);
        if (row.action == 1 || europe) pdelete(s, p, 1);
        else s[p] = kPhEKept;
        // These rows settle two e's at once: row 13 keeps the first and removes the next. The
        // second gets no context test of its own, and the search resumes from its position.
        if (row.f == 0 || row.f == 1) {
            const int q = NextUnstableE(p, c);
            if (q == 0) break;
            if (row.f == 0) s[q] = kPhEKept;
            else pdelete(s, q, 1);
            p = q;
        }
    }
    if (c->trace_l) F2sTrace("\n");
}

void FinishPhoneticSentence(F2sContext* c) {
    PStr s = c->phon_sentence.p();
    auto voiceless = [](uint8_t ch) {
        return ch == 'p' || ch == 't' || ch == 'k' || ch == 'f' || ch == 's' || ch == kPhCh;
    };
    // Looks at the directly following code, so "bs" becomes "ps", while a blank between two words
    // prevents the change.
    for (int p = 1; p < s[0]; ++p) {
        if (!voiceless(s[p + 1])) continue;
        switch (s[p]) {
        case 'b': s[p] = 'p'; break;
        case 'd': s[p] = 't'; break;
        case 'g': s[p] = 'k'; break;
        case 'v': s[p] = 'f'; break;
        case 'z': s[p] = 's'; break;
        case kPhZh: s[p] = kPhCh; break;
        default: break;
        }
    }
    // Removes the code in front of a set-23 code that closes a group. The text shifts left by one,
    // so p steps back to stay on the same "#"; p >= 3 keeps p - 2 inside the sentence.
    for (int p = pfindchar(s, '#', 1); p != 0; p = pfindchar(s, '#', p + 1))
        if (p >= 3 && InSet(s[p - 1], 23)) {
            pdelete(s, p - 2, 1);
            --p;
        }
    const int qset = Globals().rule_variant == 1 ? 41 : 32;
    // The "?" stands just before the closing "#", so this test must come before the outer marks
    // are removed. The first two words decide whether it becomes kPhQ.
    if (s[0] >= 2 && s[s[0] - 1] == '?' &&
        ((c->word_count > 0 && InCategorySet(c->words[0].category, qset)) ||
         (c->word_count > 1 && InCategorySet(c->words[1].category, qset))))
        s[s[0] - 1] = kPhQ;
    // The outer "#" marks go; those left stand between groups and are the ones to be labelled.
    if (s[0] > 0) pdelete(s, 1, 1);
    if (s[0] > 0) --s[0];
    int k = 0;
    // k advances for a "#" that is dropped without a label too, which keeps it in step with
    // breath_groups. The search resumes at p because the deletion has moved the next code there.
    for (int p = pfindchar(s, '#', 1); p != 0; p = pfindchar(s, '#', p), ++k) {
        if (p > 1 && InSet(s[p - 1], 23)) {
            pdelete(s, p, 1);
            continue;
        }
        pdelete(s, p, 1);
        const std::string label = " " + std::to_string(k < kMaxWords ? c->breath_groups[k].boundary : 0) + " ";
        PField<16> l;
        pset(l.p(), 16, label);
        insert(s, l.p(), p, kStrLimit);
        // Steps over the label just written: a boundary of 3 gives " 3 ", so p moves by 3.
        p += l.len();
    }
}

// A kept e becomes kPhEu behind a set-1 code or apostrophe that opens a word, or between two set-1
// codes; elsewhere it stays as it is.
void AdjustSchwaAndGlides(PStr s) {
    for (int p = 1; p <= s[0]; ++p) {
        if (s[p] == kPhEKept) {
            const uint8_t before = pchar(s, p - 1);
            const bool initial = (InSet(before, 1) || before == '\'') && (p - 1 == 1 || pchar(s, p - 2) == ' ');
            if (initial || (InSet(before, 1) && InSet(pchar(s, p + 1), 1))) s[p] = kPhEu;
        } else if (s[p] == kPhHu && pchar(s, p + 1) == 'i') {
            // Two codes become one: the first is overwritten and the i behind it deleted.
            s[p] = kPhHui;
            pdelete(s, p + 1, 1);
        }
    }
}

} // namespace f2s

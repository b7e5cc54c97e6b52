// The written words of a sentence (MapWrittenWords), cut from `sentence`
// (the text as written, with the marks of the apostrophe pass and the
// normalisation) by F2sAnalyse before the analysed words are split. Fills
// word_text, held_count, last_word and the word_origin table relating
// each analysed word to the first written word it comes from.
//
// Invariants: at most 41 written words (the last entry is reused beyond),
// each cut at 39 characters; at most 41 origin entries.
#include <cstring>

#include "file2sp/Analysis.h"

namespace f2s {
namespace {

struct Writer {
    F2sContext* c;
    int pendingHeld = 0; // held items met before the first written word

    // A new entry (the last one reused at 40); true when it is new.
    bool open() {
        if (c->last_word >= kMaxWords - 1) return false;
        ++c->last_word;
        c->held_count[c->last_word] = static_cast<uint8_t>(pendingHeld);
        pendingHeld = 0;
        return true;
    }
    void take(CPStr s, int from, int n) {
        open();
        pstrncpy2(c->word_text[c->last_word].p(), 39, s, from, n);
    }
    void takeText(std::string_view t) {
        open();
        pset(c->word_text[c->last_word].p(), 40, t);
    }
};

} // namespace

void MapWrittenWords(F2sContext* c) {
    c->last_word = -1;
    PStr s = c->sentence.p();
    const bool any = s[0] >= 1;
    const uint8_t last = any ? s[s[0]] : 0;
    if (s[0] > 1) --s[0];
    Writer out{c};
    int k = 1;
    auto cut = [&](int n) {
        pdelete(s, 1, n);
        k = 1;
    };
    while (k <= s[0]) {
        const uint8_t ch = s[k];
        if (ch == kInnerApostrophe) {
            s[k] = '\'';
            ++k;
        } else if (ch == ' ' || ch == 13 || ch == 10) {
            if (k > 1) out.take(s, 1, k - 1);
            cut(k);
        } else if (ch == '\'' || ch == '-' || ch == '_') {
            out.take(s, 1, k);
            cut(k);
        } else if (ch == '/') {
            if (k == 1) {
                out.takeText("/");
            } else if (k == 2 && (s[1] == 'n' || s[1] == 'v') && pchar(s, 3) == ' ') {
                out.take(s, 1, 2);
            } else if (k == 2 && s[1] == 's') {
                out.take(s, 1, 2);
            } else {
                out.take(s, 1, k - 1);
                out.takeText("/");
            }
            cut(k);
        } else if (ch == kHeldMark) {
            if (k == 1) {
                if (c->last_word < 0) {
                    ++out.pendingHeld;
                } else if (c->held_count[c->last_word] < 255) {
                    ++c->held_count[c->last_word];
                }
            } else {
                const bool fresh = out.open();
                pstrncpy2(c->word_text[c->last_word].p(), 39, s, 1, k - 1);
                if (fresh) c->held_count[c->last_word] = 1;
            }
            cut(k);
        } else if (InSet(ch, 18)) {
            if (k > 1) out.take(s, 1, k - 1);
            out.take(s, k, 1);
            cut(k);
        } else {
            ++k;
        }
    }
    if (s[0] > 0) out.take(s, 1, s[0]);
    if (any) {
        s[0] = 0;
        pappend_char(s, last, kStrLimit);
        out.take(s, 1, 1);
    }
    s[0] = 0;

    int n = 0;
    for (int j = 0; j <= c->last_word; ++j) {
        PStr t = c->word_text[j].p();
        for (int p = 1; p <= t[0];) {
            if (t[p] != kMoreWords) {
                ++p;
                continue;
            }
            pdelete(t, p, 1);
            if (p > 1 && n < kMaxWords) c->word_origin[n++] = static_cast<uint8_t>(j);
        }
        if (n < kMaxWords) c->word_origin[n++] = static_cast<uint8_t>(j);
        if (c->trace_file != nullptr) std::fprintf(c->trace_file, "%s ", pstr_text(t).c_str());
    }
    if (c->trace_file != nullptr) std::fputc('\n', c->trace_file);
    c->origin_count = n;
    if (c->last_word < kMaxWords - 1) c->held_count[c->last_word + 1] = 0;
}

} // namespace f2s

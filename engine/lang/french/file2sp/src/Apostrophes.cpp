// The apostrophe pass of file2sp's text analysis (ProcessApostrophes) and
// the strip of the marker bytes it and the sentence input leave behind
// (StripMarkers). Called by F2sAnalyse: the pass first, the strip after
// the written words have been taken from `sentence`.
//
// The pass keeps work_text and sentence aligned character for character:
// where work_text receives characters, sentence receives as many blanks.
// A character to delete is first a join mark (5), so that alignment holds
// until the strip; an apostrophe inside a written word is 4 in sentence.
#include <cstring>

#include "file2sp/Analysis.h"

namespace f2s {
namespace {

struct Pass {
    PStr w; // work_text
    PStr s; // sentence
    int i = 1, a = 1;

    uint8_t at(int p) const { return pchar(w, p); }
    void put(int p, uint8_t ch) const {
        if (p >= 1 && p <= w[0]) w[p] = ch;
    }
    void mark() const {
        if (a >= 1 && a <= s[0]) s[a] = kInnerApostrophe;
    }
    // The k characters before the apostrophe are `t` (exact).
    bool before(std::string_view t) const {
        const int k = static_cast<int>(t.size());
        return i - k >= 1 && pmatch_text(w, t, i - k);
    }
    bool after(std::string_view t) const {
        const int k = static_cast<int>(t.size());
        return i + k <= w[0] && pmatch_text(w, t, i + 1);
    }
    // Exact, or wholly in capitals (capitals = 1), or also with a capital
    // first letter (capitals = 2).
    bool beforeCase(std::string_view t, int capitals) const {
        const int k = static_cast<int>(t.size());
        if (i - k < 1) return false;
        const int p = i - k;
        if (pmatch_text(w, t, p)) return true;
        bool allCaps = true, firstCap = true;
        for (int n = 0; n < k; ++n) {
            const uint8_t up = t[n] >= 'a' && t[n] <= 'z' ? static_cast<uint8_t>(t[n] - 32)
                                                          : static_cast<uint8_t>(t[n]);
            if (w[p + n] != up) allCaps = false;
            if (w[p + n] != (n == 0 ? up : static_cast<uint8_t>(t[n]))) firstCap = false;
        }
        return allCaps || (capitals == 2 && firstCap);
    }
    bool notLetterAt(int p) const { return !InSet(at(p), 14); }

    void glue() const {
        put(i, kJoinMark);
        mark();
    }
    void quCut(uint8_t letter) const {
        put(i - 2, kJoinMark);
        put(i - 1, letter);
        put(i, ' ');
    }
    void replace(uint8_t letter) const {
        put(i, letter);
        mark();
    }
    void clitic() {
        const uint8_t ch = at(i - 1);
        if (ch == 0x80 || ch == 0x87) put(i - 1, 'c');
        put(i, 'i');
        insert_bytes(w, reinterpret_cast<const uint8_t*>("y "), 2, i + 1, kStrLimit);
        mark();
        insert_bytes(s, reinterpret_cast<const uint8_t*>("  "), 2, a + 1, kStrLimit);
        i += 2;
        a += 2;
    }
    void queClitic(uint8_t q, uint8_t ii, uint8_t y) {
        put(i - 2, ii);
        put(i - 1, y);
        put(i, ' ');
        insert_bytes(w, &q, 1, i - 2, kStrLimit);
        mark();
        insert_bytes(s, reinterpret_cast<const uint8_t*>(" "), 1, a + 1, kStrLimit);
        i += 2;
        a += 2;
    }

    void variant1() {
        const uint8_t c = at(i - 1);
        if (c == 's' && after("il")) return glue();
        if (before("rd") && after("hui")) return glue();
        if (before("prud") || before("Prud") || before("PRUD")) return glue();
        if (before("squ") || before("lqu") || before("uoiqu")) return quCut('k');
        if (before("SQU") || before("LQU") || before("UOIQU")) return quCut('K');
        if (before("mp")) return replace('p');
        if (before("MP")) return replace('P');
        if (c != 0 && std::strchr("pntdsPNTDS", c) != nullptr && InSet(at(i - 2), 5))
            return replace(c);
        if (before("grand") || before("GRAND") || before("Grand")) {
            put(i - 1, ' ');
            put(i, kJoinMark);
            return;
        }
        if (((c != 0 && std::strchr("dDlLjJmMnNtTsScC", c) != nullptr) || c == 0x80 || c == 0x87) &&
            notLetterAt(i - 2))
            return clitic();
        if ((before("qu") || before("Qu")) && notLetterAt(i - 3)) return queClitic('k', 'i', 'y');
        if (before("QU") && notLetterAt(i - 3)) return queClitic('K', 'I', 'Y');
        glue();
    }

    void variant0() {
        const uint8_t c = at(i - 1);
        if ((c == 's' || c == 'S') && i + 2 <= w[0] &&
            (pmatch_text(w, "il", i + 1) || pmatch_text(w, "IL", i + 1)))
            return glue();
        if (beforeCase("prud", 2) || beforeCase("aujourd", 2)) return glue();
        if (beforeCase("presqu", 2) || beforeCase("quelqu", 2)) return quCut('k');
        if (before("mp")) return replace('p');
        if (before("MP")) return replace('P');
        if (c != 0 && std::strchr("pntdsPNTDS", c) != nullptr && InSet(at(i - 2), 5))
            return replace(c);
        if (beforeCase("grand", 2)) return glue();
        if (((c != 0 && std::strchr("dDlLjJmMnNtTsScC", c) != nullptr) || c == 0x80 || c == 0x87) &&
            notLetterAt(i - 2))
            return clitic();
        if (beforeCase("squ", 1) || beforeCase("quoiqu", 2)) return quCut('k');
        if (beforeCase("qu", 2) && notLetterAt(i - 3)) return queClitic('k', 'i', 'y');
        glue();
    }
};

} // namespace

void ProcessApostrophes(F2sContext* c) {
    Pass pass{c->work_text.p(), c->sentence.p()};
    const bool v1 = Variant1();
    for (; pass.i <= pass.w[0]; ++pass.i, ++pass.a) {
        if (pass.w[pass.i] != '\'') continue;
        if (v1)
            pass.variant1();
        else
            pass.variant0();
    }
}

void StripMarkers(PStr s) {
    int p = 1;
    while (p <= s[0]) {
        if (s[p] == kJoinMark) {
            pdelete(s, p, 1);
        } else if (s[p] == kHeldMark) {
            pdelete(s, p, 1);
            if (p <= s[0] && (s[p] == ' ' || s[p] == 10)) pdelete(s, p, 1);
        } else {
            ++p;
        }
    }
}

} // namespace f2s

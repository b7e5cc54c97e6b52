// The lexicon and grammar file readers (see MorphFiles.h). A line is cut
// at 999 characters (the rest of a longer line is reported and thrown
// away, so it never reads as a line of its own), then at its first "#",
// then scanned like "%s %s %s %d" / "%d %s %d %d".
#include "dmor/MorphFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "syk/SycMessage.h"

namespace dmor {

namespace {

// Reads one line (without its end) into buf; false at the end of the stream.
// The stream is the init's own: read without taking its lock per character.
bool ReadLine(FILE* in, char (&buf)[kLineMax + 1], int* errors) {
    int c = getc_unlocked(in);
    if (c == EOF) return false;
    size_t n = 0;
    bool cut = false;
    for (; c != EOF && c != '\n'; c = getc_unlocked(in)) {
        if (n < kLineMax)
            buf[n++] = static_cast<char>(c);
        else
            cut = true;
    }
    if (c == EOF) {
        // The writer ends every line: one without its end is a cut file.
        buf[n] = 0;
        SycMessage(SYC_ERREUR_FATALE, "*** last line cut (no line end): '%.40s'\n", buf);
        ++*errors;
    }
    if (n > 0 && buf[n - 1] == '\r') --n;
    buf[n] = 0;
    if (cut) {
        SycMessage(SYC_ERREUR_FATALE, "*** line too long, cut to %d characters: '%.40s'\n",
                   kLineMax, buf);
        ++*errors;
    }
    return true;
}

// The blank-separated tokens of a line, up to four.
int Tokens(char* line, std::string_view (&tok)[4]) {
    if (char* hash = std::strchr(line, '#')) *hash = 0;
    int n = 0;
    char* p = line;
    while (n < 4) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
            ++p;
        if (*p == 0) break;
        char* start = p;
        while (*p != 0 && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '\v' &&
               *p != '\f')
            ++p;
        tok[n++] = std::string_view(start, static_cast<size_t>(p - start));
    }
    return n;
}

// A "%d" field: an optional sign and digits at the token's start (what
// follows is ignored, as scanf does); false when there is none. Values are
// kept within 32 bits.
bool Number(std::string_view t, long* out) {
    size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    long v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        if (v < INT_MAX) v = v * 10 + (t[i] - '0');
    if (v > INT_MAX) v = INT_MAX;
    *out = neg ? -v : v;
    return true;
}

std::string_view EmptyIfPercent(std::string_view s) {
    return s == "%" ? std::string_view() : s;
}

// Fields as scanf counts them: it stops at the first field that does not read.
int LexFields(std::string_view (&tok)[4], int tokens, long* value) {
    if (tokens < 4) return tokens;
    return Number(tok[3], value) ? 4 : 3;
}

int NfaFields(std::string_view (&tok)[4], int tokens, long* from, long* to, long* value) {
    if (tokens < 1 || !Number(tok[0], from)) return 0;
    if (tokens < 2) return 1;
    if (tokens < 3 || !Number(tok[2], to)) return 2;
    if (tokens < 4 || !Number(tok[3], value)) return 3;
    return 4;
}

} // namespace

bool ReadLexiconLines(const MorphBlock& m, FILE* in, int lexClass) {
    char line[kLineMax + 1];
    int errors = 0;
    while (ReadLine(in, line, &errors)) {
        char shown[kLineMax + 1];
        std::memcpy(shown, line, sizeof line);
        std::string_view tok[4];
        const int tokens = Tokens(line, tok);
        long value = 1;
        const int fields = LexFields(tok, tokens, &value);
        if (fields < 1) continue;
        if (fields != 3 && fields != 4) {
            SycMessage(SYC_ERREUR_FATALE, "*** error in lexicon entry: '%s'\n", shown);
            ++errors;
            continue;
        }
        if (fields == 3) value = 1;
        const int category = m.symbolIndex(tok[0]);
        if (category < 0) continue;
        m.addLexEntry(lexClass, category, EmptyIfPercent(tok[1]), EmptyIfPercent(tok[2]),
                      static_cast<int32_t>(value));
    }
    return errors == 0;
}

bool ReadNfaLines(const MorphBlock& m, FILE* in) {
    m.resetAutomaton();
    char line[kLineMax + 1];
    int errors = 0;
    while (ReadLine(in, line, &errors)) {
        char shown[kLineMax + 1];
        std::memcpy(shown, line, sizeof line);
        std::string_view tok[4];
        const int tokens = Tokens(line, tok);
        long from = 0, to = 0, value = 1;
        const int fields = NfaFields(tok, tokens, &from, &to, &value);
        if (fields < 1) continue;
        if (fields != 3 && fields != 4) {
            SycMessage(SYC_ERREUR_FATALE, "*** error in NFA transition: '%s'\n", shown);
            ++errors;
            continue;
        }
        if (fields == 3) value = 1;
        if (to < 0) {
            if (from >= 0 && from < kStateMax && m.accepting(static_cast<int>(from)) >= 0)
                SycMessage(SYC_ERREUR_FATALE, "*** accepting state %ld multiply defined\n", from);
            const int symbol = tok[1] == "%%" ? 0 : m.symbolIndex(tok[1]);
            if (from < 0 || from >= m.stateCount()) {
                SycMessage(SYC_ERREUR_FATALE, "*** illegal NFA accepting state %ld specified\n",
                           from);
                ++errors;
                continue;
            }
            if (symbol < 0) continue;
            m.set16(kOffAccepting + static_cast<size_t>(from) * 2, symbol);
            continue;
        }
        const int symbol = m.symbolIndex(tok[1]);
        if (symbol < 0) continue;
        const int count = m.transitionCount();
        if (count >= kTransitionMax) {
            SycMessage(SYC_ERREUR_FATALE, "*** too many transitions in NFA\n");
            ++errors;
            continue;
        }
        if (from < 0 || from >= kStateMax || to >= kStateMax) {
            SycMessage(SYC_ERREUR_FATALE, "*** too many states in NFA\n");
            ++errors;
            continue;
        }
        if (value < INT16_MIN) value = INT16_MIN;
        if (value > INT16_MAX) value = INT16_MAX;
        const size_t off = kOffTransitions + static_cast<size_t>(count) * kTransitionSize;
        m.set16(off, static_cast<int>(from));
        m.set16(off + 2, symbol);
        m.set16(off + 4, static_cast<int>(to));
        m.set16(off + 6, static_cast<int>(value));
        m.set16(off + 8, m.bySymbol(symbol));
        m.set16(kOffBySymbol + static_cast<size_t>(symbol) * 2, count);
        m.set16(kOffTransitionCount, count + 1);
        const int cover = static_cast<int>(from > to ? from : to) + 1;
        if (cover > m.stateCount()) m.set16(kOffStateCount, cover);
    }
    return errors == 0;
}

bool LoadLexiconFile(const MorphBlock& m, const char* path, int lexClass) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        SycMessage(SYC_ERREUR_FATALE, "*** lexicon file '%s' not opened\n", path);
        return false;
    }
    const bool ok = ReadLexiconLines(m, in, lexClass);
    std::fclose(in);
    return ok;
}

bool LoadNfaFile(const MorphBlock& m, const char* path) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        SycMessage(SYC_ERREUR_FATALE, "*** grammar file '%s' not opened\n", path);
        return false;
    }
    const bool ok = ReadNfaLines(m, in);
    std::fclose(in);
    return ok;
}

} // namespace dmor

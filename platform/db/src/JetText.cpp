// The old engine's text rules: folding (case and accents ignored), the
// collation order built on it, and the LIKE matcher.
//
// Folding maps one code point to one code point: the base letter of its
// canonical decomposition, case-folded; combining marks fold to nothing,
// so "e" + U+0301 equals "é". Folds below U+3000 come from a table built
// once; the rest are computed. Comparison walks both UTF-8 texts code
// point by code point without allocating, with a byte loop for ASCII.
#include "db/JetText.h"

#include <QChar>
#include <array>
#include <memory>
#include <vector>

namespace talvex::db {

namespace {

constexpr char32_t kSkip = 0xFFFFFFFF; // folds to nothing (combining mark)
constexpr char32_t kTableSize = 0x3000;

char32_t computeFold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (QChar::category(c) == QChar::Mark_NonSpacing) return kSkip;
    for (int guard = 0; guard < 4; ++guard) {
        if (QChar::decompositionTag(c) != QChar::Canonical) break;
        const QString d = QChar::decomposition(c);
        if (d.isEmpty()) break;
        char32_t first = d.at(0).unicode();
        if (d.at(0).isHighSurrogate() && d.size() > 1)
            first = QChar::surrogateToUcs4(d.at(0), d.at(1));
        c = first;
    }
    return QChar::toCaseFolded(c);
}

const std::array<char32_t, kTableSize>& foldTable() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<char32_t, kTableSize>>();
        for (char32_t c = 0; c < kTableSize; ++c)
            (*t)[c] = computeFold(c);
        return t;
    }();
    return *table;
}

inline char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c < kTableSize) return foldTable()[c];
    return computeFold(c);
}

// Next code point of UTF-8 text at `i`; a stray byte stands for itself.
inline char32_t nextUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return b0;
    }
    char32_t c = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += len;
    return c;
}

// Next folded code point, skipping marks; false at the end.
inline bool nextFolded(std::string_view s, std::size_t& i, char32_t& out) {
    while (i < s.size()) {
        char32_t f = fold(nextUtf8(s, i));
        if (f != kSkip) {
            out = f;
            return true;
        }
    }
    return false;
}

std::u32string foldToUcs4(const QString& s) {
    std::u32string out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        char32_t f = fold(c);
        if (f != kSkip) out.push_back(f);
    }
    return out;
}

// ---- LIKE ---------------------------------------------------------------

struct Token {
    enum Kind { Literal, AnyOne, Digit, Set, AnyRun };
    explicit Token(Kind k) : kind(k) {}
    Kind kind;
    char32_t c = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t t) const {
        switch (kind) {
        case Literal:
            return t == c;
        case AnyOne:
            return true;
        case Digit:
            return t >= U'0' && t <= U'9';
        case Set: {
            bool in = false;
            for (auto [lo, hi] : ranges)
                if (t >= lo && t <= hi) in = true;
            return in != negate;
        }
        case AnyRun:
            return false;
        }
        return false;
    }
};

// False when the pattern is malformed (an unclosed "[").
bool compile(const std::u32string& p, std::vector<Token>& out) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            if (out.empty() || out.back().kind != Token::AnyRun) out.emplace_back(Token::AnyRun);
        } else if (c == U'?') {
            out.emplace_back(Token::AnyOne);
        } else if (c == U'#') {
            out.emplace_back(Token::Digit);
        } else if (c == U'[') {
            std::size_t j = i + 1;
            Token t(Token::Set);
            if (j < p.size() && p[j] == U'!') {
                t.negate = true;
                ++j;
            }
            std::size_t start = j;
            while (j < p.size() && p[j] != U']') {
                char32_t lo = p[j];
                if (lo == U'-' && j != start && j + 1 < p.size() && p[j + 1] != U']') {
                    // "a-z": the low end was pushed already; widen it.
                    t.ranges.back().second = p[j + 1];
                    if (t.ranges.back().second < t.ranges.back().first)
                        std::swap(t.ranges.back().first, t.ranges.back().second);
                    j += 2;
                    continue;
                }
                t.ranges.push_back({lo, lo});
                ++j;
            }
            if (j >= p.size()) return false;
            // "[]" is an empty set: it stands for nothing.
            if (!t.ranges.empty() || t.negate) out.push_back(std::move(t));
            i = j;
        } else {
            Token t(Token::Literal);
            t.c = c;
            out.push_back(t);
        }
    }
    return true;
}

bool match(const std::vector<Token>& tok, const std::u32string& t) {
    std::size_t i = 0, p = 0, mark = 0;
    std::size_t star = std::u32string::npos;
    while (i < t.size()) {
        if (p < tok.size() && tok[p].kind == Token::AnyRun) {
            star = p++;
            mark = i;
        } else if (p < tok.size() && tok[p].matches(t[i])) {
            ++p;
            ++i;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (p < tok.size() && tok[p].kind == Token::AnyRun)
        ++p;
    return p == tok.size();
}

} // namespace

int jetCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    // ASCII run: compare bytes folded to lower case.
    while (i < a.size() && j < b.size()) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[j]);
        if ((ca | cb) & 0x80) break;
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    for (;;) {
        char32_t ca = 0, cb = 0;
        const bool ha = nextFolded(a, i, ca);
        const bool hb = nextFolded(b, j, cb);
        if (!ha || !hb) return ha ? 1 : hb ? -1 : 0;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

int jetCompare(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return jetCompare(std::string_view(ua.constData(), ua.size()),
                      std::string_view(ub.constData(), ub.size()));
}

QString jetFold(const QString& s) {
    const std::u32string f = foldToUcs4(s);
    return QString::fromUcs4(f.data(), qsizetype(f.size()));
}

bool jetLike(const QString& pattern, const QString& text) {
    std::vector<Token> tok;
    if (!compile(foldToUcs4(pattern), tok)) return false;
    return match(tok, foldToUcs4(text));
}

// Used by the connection's like(): the compiled form of one pattern.
struct JetPattern {
    bool valid = false;
    std::vector<Token> tokens;
};

std::shared_ptr<JetPattern> jetCompilePattern(const QString& pattern) {
    auto p = std::make_shared<JetPattern>();
    p->valid = compile(foldToUcs4(pattern), p->tokens);
    return p;
}

bool jetMatchCompiled(const JetPattern& p, const QString& text) {
    return p.valid && match(p.tokens, foldToUcs4(text));
}

} // namespace talvex::db

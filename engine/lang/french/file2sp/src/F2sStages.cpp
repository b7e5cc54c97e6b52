// The analysis, grouping and marker stages of file2sp as far as this
// module has them (see F2sStages.h): the word split and written-word map
// that transcription and output need, the liaison class of the final
// letter, and a long pause at the sentence's end. The full text analysis
// and the markers replace these bodies (the breath groups are in
// BreathGroups.cpp).
#include <cstring>

#include "file2sp/F2sStages.h"
#include "file2sp/F2sTables.h"

namespace f2s {
namespace {

bool Separator(uint8_t ch) {
    return ch == ' ' || ch == 10 || ch == kHeldMark;
}

// Punctuation that the split leaves out of the words.
bool Punctuation(uint8_t ch) {
    return ch == 250 || ch == 251 || std::strchr(".,;:?!()[]\"", ch) != nullptr;
}

// Calls `token(start, length)` for the blank-separated tokens of s and
// `mark()` for each held-item mark.
template <class Token, class Mark> void Tokens(CPStr s, Token token, Mark mark) {
    int p = 1;
    while (p <= s[0]) {
        if (s[p] == kHeldMark) {
            mark();
            ++p;
            continue;
        }
        if (Separator(s[p])) {
            ++p;
            continue;
        }
        int q = p;
        while (q <= s[0] && !Separator(s[q]))
            ++q;
        token(p, q - p);
        p = q;
    }
}

} // namespace

// Elisions are the text analysis's; the text stays as it is.
void ProcessApostrophes(F2sContext*) {}

// Normalisation is the text analysis's; the text stays as it is.
void NormaliseText(F2sContext*) {}

// The text carries no analysis markers yet.
void StripMarkers(F2sContext*) {}

void MapWrittenWords(F2sContext* c) {
    c->last_word = -1;
    std::memset(c->held_count, 0, sizeof c->held_count);
    CPStr s = c->sentence.p();
    Tokens(
        s,
        [&](int p, int n) {
            if (c->last_word + 1 >= kMaxWords) return;
            ++c->last_word;
            psub(c->word_text[c->last_word].p(), 40, s, p, n > 39 ? 39 : n);
        },
        [&] {
            if (c->last_word >= 0 && c->held_count[c->last_word] < 255) ++c->held_count[c->last_word];
        });
    if (c->trace_file != nullptr) std::fprintf(c->trace_file, "%s\n", pstr_text(s).c_str());
}

// Each written word gives one analysed word, lower case, without the
// punctuation around it; a word of punctuation alone gives none.
void SplitWords(F2sContext* c) {
    CPStr s = c->work_text.p();
    c->word_count = 0;
    c->origin_count = 0;
    int written = -1;
    Tokens(
        s,
        [&](int p, int n) {
            ++written;
            int a = p, b = p + n - 1;
            while (a <= b && Punctuation(s[a]))
                ++a;
            while (b >= a && Punctuation(s[b]))
                --b;
            if (a > b || c->word_count >= kMaxWords) return;
            F2sWord& w = c->words[c->word_count];
            const int len = b - a + 1;
            psub(w.text.p(), 36, s, a, len > 35 ? 35 : len);
            for (int i = 1; i <= w.text.len(); ++i)
                if (w.text.b[i] >= 'A' && w.text.b[i] <= 'Z') w.text.b[i] = static_cast<uint8_t>(w.text.b[i] + 32);
            c->word_origin[c->word_count] = static_cast<uint8_t>(written < kMaxWords ? written : kMaxWords - 1);
            ++c->word_count;
        },
        [] {});
    c->origin_count = c->word_count;
}

void SetLiaisonClass(F2sWord& w) {
    int cls = 0;
    switch (plast(w.text.p())) {
    case 's': case 'x': cls = 1; break;
    case 'z': cls = 2; break;
    case 'd': case 't': cls = 3; break;
    case 'n': cls = 4; break;
    case 'r': cls = 5; break;
    case 'g': cls = 6; break;
    case 'p': cls = 7; break;
    default: break;
    }
    if (w.text.len() == 0) cls = 0;
    w.flags = static_cast<uint16_t>((w.flags & ~7u) | static_cast<unsigned>(cls));
}

void RemoveEmptyWords(F2sContext* c) {
    int k = 0;
    for (int i = 0; i < c->word_count; ++i) {
        if (c->words[i].text.len() == 0 && c->words[i].data == nullptr) continue;
        if (k != i) {
            c->words[k] = c->words[i];
            c->word_origin[k] = c->word_origin[i];
            c->words[i] = F2sWord{};
        }
        ++k;
    }
    c->word_count = k;
    c->origin_count = k;
}

// Categories come from the lexicons and the endings; a transcribed word
// that none of them classed gets the first provisional category, so that
// it keeps its segment in the output.
void AnalyseWords(F2sContext* c) {
    for (int i = 0; i < c->word_count; ++i)
        if (c->words[i].category == 0 && c->words[i].data != nullptr && c->words[i].data[0] > 0)
            c->words[i].category = 110;
}

} // namespace f2s

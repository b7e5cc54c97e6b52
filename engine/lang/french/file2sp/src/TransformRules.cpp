// Transformation rules 1 to 11 of file2sp: corrections of one word's
// phoneme string (trans_text) after the letter rules: unstable e after a
// vowel, semi-vowels before vowels, open and closed e, the apostrophe after a
// prefix, backslashes. Rules 1 to 6 and 11 look at the string from
// trans_start on only (a transcribed prefix stays as it is); 7 to 10 at the
// whole. Called by ConvertToSpeech; positions outside the string read 0xFE.
#include <string>

#include "file2sp/F2sPhonemes.h"
#include "file2sp/Transcribe.h"

namespace f2s {
namespace {

constexpr const char* kRuleWord = "R\x8Agle de transformation ";

// The one word rule 10 rewrites, kept as its first code and the six
// differences between neighbouring codes.
constexpr int kFixedFirst = 'm';
constexpr int kFixedSteps[6] = {kPhE - 'm', 's' - kPhE, 'j' - 's', kPhEu - 'j', 'r' - kPhEu, 's' - 'r'};

struct Traced {
    F2sContext* c;
    const char* number;
    std::string before;
    Traced(F2sContext* ctx, const char* n) : c(ctx), number(n), before(pstr_text(ctx->trans_text.p())) {}
    ~Traced() {
        const std::string after = pstr_text(c->trans_text.p());
        if (c->trace_p && after != before)
            F2sTrace("%s %s [%s] > [%s]\n", kRuleWord, number, ShowPhonemes(before).c_str(), ShowPhonemes(after).c_str());
    }
};

uint8_t At(CPStr w, int p) {
    return pchar(w, p);
}

bool In(CPStr w, int p, int set) {
    return InSet(At(w, p), set);
}

bool Pair(CPStr w, int p) {
    return In(w, p - 2, 4) && In(w, p - 1, 11);
}

const uint8_t kJ[2] = {1, 'j'};

} // namespace

void TransformRule1(F2sContext* c) {
    Traced t(c, "1");
    PStr w = c->trans_text.p();
    for (int p = pfindchar(w, kPhE, c->trans_start); p != 0; p = pfindchar(w, kPhE, p + 1))
        if (In(w, p - 1, 0)) pdelete(w, p, 1);
}

void TransformRule2_3(F2sContext* c) {
    Traced t(c, "2_3");
    PStr w = c->trans_text.p();
    for (int p = c->trans_start < 1 ? 1 : c->trans_start; p <= w[0]; ++p) {
        if ((w[p] != 'u' && w[p] != 'y') || !In(w, p + 1, 0) || Pair(w, p)) continue;
        if (w[p] == 'u') w[p] = 'w';
        else if (At(w, p + 1) == 'i') w[p] = kPhHu;
    }
}

void TransformRule4(F2sContext* c) {
    Traced t(c, "4");
    PStr w = c->trans_text.p();
    for (int p = pfind_text(w, "ii", c->trans_start); p != 0; p = pfind_text(w, "ii", p + 2)) {
        if (!In(w, p + 1, 0)) continue;
        if (Pair(w, p)) insert(w, kJ, p + 2, kStrLimit);
        w[p + 1] = 'j';
    }
}

void TransformRule5(F2sContext* c) {
    Traced t(c, "5");
    PStr w = c->trans_text.p();
    for (int p = pfind_text(w, "ji", c->trans_start); p != 0; p = pfind_text(w, "ji", p + 2))
        if (In(w, p + 2, 0)) w[p + 1] = 'j';
}

void TransformRule6(F2sContext* c) {
    Traced t(c, "6");
    PStr w = c->trans_text.p();
    for (int p = pfindchar(w, 'i', c->trans_start); p != 0; p = pfindchar(w, 'i', p + 2)) {
        if (!In(w, p + 1, 0)) continue;
        if (Pair(w, p)) insert(w, kJ, p + 1, kStrLimit);
        else w[p] = 'j';
    }
}

void TransformRule7(F2sContext* c) {
    Traced t(c, "7");
    PStr w = c->trans_text.p();
    const int n = w[0];
    if (At(w, n) != kPhE || !In(w, n - 1, 1)) return;
    if (In(w, n - 2, 1) && At(w, n - 3) == 'e') w[n - 3] = kPhEe;
    else if (At(w, n - 2) == 'e') w[n - 2] = kPhEe;
}

void TransformRule8(F2sContext* c) {
    Traced t(c, "8");
    PStr w = c->trans_text.p();
    static const int kPairs[7][2] = {{3, 11}, {3, 3}, {11, 3}, {11, 11}, {11, 2}, {2, 3}, {2, 2}};
    for (int p = pfindchar(w, 'e', 1); p != 0; p = pfindchar(w, 'e', p + 1)) {
        if (At(w, p + 2) != kPhE) continue;
        for (const auto& pair : kPairs)
            if (In(w, p + 1, pair[0]) && In(w, p + 3, pair[1])) {
                w[p] = kPhEe;
                break;
            }
    }
}

void TransformRule9(F2sContext* c) {
    Traced t(c, "9");
    PStr w = c->trans_text.p();
    for (int p = pfindchar(w, kPhEe, 1); p != 0; p = pfindchar(w, kPhEe, p + 1))
        if ((In(w, p + 1, 1) && In(w, p + 2, 24)) || (In(w, p + 1, 2) && In(w, p + 2, 11) && In(w, p + 3, 24)))
            w[p] = 'e';
}

void TransformRule10(F2sContext* c) {
    Traced t(c, "10");
    PStr w = c->trans_text.p();
    if (c->trans_start > 1 && At(w, c->trans_start) == '\'') pdelete(w, c->trans_start, 1);
    uint8_t fixed[8] = {7, static_cast<uint8_t>(kFixedFirst)};
    for (int k = 0; k < 6; ++k)
        fixed[k + 2] = static_cast<uint8_t>(fixed[k + 1] + kFixedSteps[k]);
    if (pmatch_range(w, fixed, 1, 7)) w[2] = 'o';
}

void TransformRule11(F2sContext* c) {
    Traced t(c, "11");
    PStr w = c->trans_text.p();
    for (int p = pfindchar(w, '\\', c->trans_start); p != 0; p = pfindchar(w, '\\', p + 1))
        pdelete(w, p, 1);
}

} // namespace f2s

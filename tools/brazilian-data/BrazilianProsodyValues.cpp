// Prosody values of the real Brazilian voices (see BrazilianProsodyValues.h).
// Durations follow the common measurements of Brazilian Portuguese read
// speech at a moderate rate: unstressed vowels 60-70 ms, the stressed ones
// longer through the stress factor, final unstressed vowels reduced; stops
// about 70 ms with closure and burst, voiceless fricatives about 95 ms and
// voiced ones shorter, nasals about 65 ms, the tap a single short contact.
#include "BrazilianProsodyValues.h"

#include <cstring>

namespace bdata {

int PhoneDurationMs(const brz::BrzPhoneCode& c) {
    using C = brz::BrzPhoneClass;
    const char* code = c.code;
    switch (c.cls) {
    case C::Silence:
        return 200;
    case C::Vowel:
        // Capitals are the stressed and the open vowels; "ii" and "uu" are
        // also the glides of diphthongs, the shortest.
        if (code[0] >= 'A' && code[0] <= 'Z') return 90;
        if (code[1] == '~') return 85; // nasal vowels are longer than oral ones
        if (!std::strcmp(code, "ii") || !std::strcmp(code, "uu")) return 55;
        return 65;
    case C::Plosive:
        if (!std::strcmp(code, "tS") || !std::strcmp(code, "dZ")) return 95; // stop + frication
        return c.voiceless ? 75 : 65;
    case C::Fricative:
        return c.voiceless ? 95 : 75;
    case C::Nasal:
        return !std::strcmp(code, "n^") ? 75 : 65;
    case C::Liquid:
        if (!std::strcmp(code, "r^")) return 30; // one tap
        if (!std::strcmp(code, "RR")) return 85; // velar fricative in Brazil
        if (!std::strcmp(code, "rr")) return 50;
        return 60;
    }
    return 65;
}

std::array<double, 64> DurationParameters() {
    std::array<double, 64> d{};
    d[0] = 0;   // keep the edge pause below
    d[1] = 200; // pause before and after an utterance: 100 ms
    d[2] = d[3] = 200;
    // Pauses after a phrase by joint syllable count (up to 9, 10-19, 20+):
    // short at a comma-like break, growing with the phrases' length.
    for (int type = 0; type < 5; ++type) {
        d[4 + 3 * type] = 80;
        d[5 + 3 * type] = 120;
        d[6 + 3 * type] = 180;
    }
    d[19] = 1.0;  // tempo
    d[20] = 1.3;  // final lengthening of the utterance's last syllable
    d[21] = 1.0;  // phones before the final word
    d[22] = 0.85; // consonant clusters are compressed
    d[23] = 0.9;
    d[24] = 0.8; // two fricatives in a row more so
    d[25] = 0.85;
    d[26] = 1.05; // short utterances slower, long ones faster
    d[27] = 1.0;
    d[28] = 0.97;
    d[29] = 0.95;
    d[30] = 1.2;  // phrase-final lengthening of the last rhyme
    d[31] = 1.05; // phrase-initial strengthening
    d[32] = 1.05; // phrase length, as for utterances
    d[33] = 1.0;
    d[34] = 0.98;
    d[35] = 0.95;
    // Polysyllabic shortening by the word's syllable count, 1 to 7+.
    const double word[7] = {1.1, 1.0, 0.97, 0.94, 0.92, 0.9, 0.88};
    for (int i = 0; i < 7; ++i)
        d[static_cast<size_t>(36 + i)] = word[i];
    d[43] = 1.4; // stressed vowel: Portuguese lengthens stress strongly
    d[44] = 1.1; // stressed syllable's consonants
    d[45] = 0.8; // post-tonic vowels reduce
    d[46] = 0.95;
    d[47] = 0.9; // pre-tonic vowels a little
    d[48] = 1.0;
    d[49] = 0.85; // a word's final (unstressed) vowel
    d[50] = 1.0;
    d[51] = 1.05; // stressed syllables of nouns
    d[52] = 1.0;
    d[53] = 1.0; // before a fricative, a plosive, a nasal
    d[54] = 0.95;
    d[55] = 1.0;
    d[56] = 1.0; // vowel after a plosive, a fricative
    d[57] = 0.95;
    d[58] = 0.9; // two vowels in one syllable share its time
    d[59] = 0.9;
    d[60] = 2.0; // a vowel's accumulated factor stays within 0.5-2.0
    d[61] = 0.5;
    d[62] = 1.8; // a consonant's within 0.5-1.8
    d[63] = 0.5;
    return d;
}

std::array<double, 119> PitchParameters(bool female) {
    std::array<double, 119> f{};
    // Final scales: the levels below are a male speaker's (about 90-140 Hz);
    // a female speaker's range lies about 1.9 times higher.
    const double scale = female ? 1.9 : 1.0;
    for (int i = 0; i < 4; ++i)
        f[static_cast<size_t>(i)] = scale;
    f[4] = 1.0;
    f[5] = 1.0; // excursion
    // Start groups (Smax, Smin, Sa, Sb, Wa, Wb, Wcap): a phrase starts near
    // 125 Hz, a little higher when long, with a 30-50 Hz span.
    const double start[7] = {140, 110, 122, 0.5, 30, 1.0, 50};
    // End groups (Emax, Emin, Ea, Eb, Va, Vb, Vcap): a statement falls to
    // about 85 Hz, lower after a long phrase; a phrase inside the sentence
    // ends level (continuation); type 5, also the question's end, rises.
    const double endFinal[7] = {95, 75, 90, -0.5, 20, 0, 30};
    const double endInner[7] = {125, 100, 112, 0, 20, 0, 30};
    const double endRise[7] = {170, 140, 155, 0, 30, 0, 40};
    auto put = [&](int at, const double* g) {
        for (int i = 0; i < 7; ++i)
            f[static_cast<size_t>(at + i)] = g[i];
    };
    put(6, start);
    put(13, endFinal);
    for (int at : {20, 34, 48, 62, 76})
        put(at, start);
    put(27, endRise);
    for (int at : {41, 55, 69, 83})
        put(at, endInner);
    // Where a word ends between the bottom and top lines: high before a
    // word not stressed on its first syllable, lower before one that is.
    f[90] = 0.5;
    f[91] = 0.4;
    f[92] = 0.4;
    f[93] = 0.3;
    // Syllable ends between the lines: the stressed syllable's end is high,
    // the others low (paroxytones are the common case).
    f[94] = 0.8; // 2 syllables, stress on the first
    f[95] = 0.3; // 2 syllables, stress on the last
    f[96] = 0.8; // 3, stress on the first
    f[97] = 0.4;
    f[98] = 0.4; // 3, stress on the second
    f[99] = 0.8;
    f[100] = 0.3; // 3, stress on the last
    f[101] = 0.4;
    f[105] = 0.4; // 4, stress on the second
    f[106] = 0.8;
    f[107] = 0.4;
    f[108] = 0.4; // 4, stress on the third
    f[109] = 0.4;
    f[110] = 0.8;
    f[111] = 0.4; // 4, stress on the last
    f[112] = 0.4;
    f[113] = 0.4;
    f[114] = 0.4; // longer words: before the stress, alternating
    f[115] = 0.5;
    f[116] = 0.8; // the stressed syllable
    f[117] = 0.4; // after it
    f[118] = 0.3;
    return f;
}

} // namespace bdata

// The reader of prosodial's SYC_PRO items: one prosodic word (marker,
// pause, phoneme characters) becomes a word record and canvas entries.
// Called by the task for each item of an open sentence. A refused item
// leaves canvas and records as they were; every other one is read whole,
// its faults (unknown phone, no vowel) repaired and reported. The canvas
// never grows past PRS_CANVAS entries.
#include <cstdio>

#include "prosodial/PrsCanvas.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "LIRXTE41"

namespace fra_prs {
namespace {

constexpr int kPauseMax = 1000;
constexpr int kMarkerMax = 77;

int16_t I16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

bool IsClass(const PrsCan& c, int i, int32_t bits) {
    return i >= 0 && i <= c.lastPhone && (c.phoneme[static_cast<size_t>(i)].cls & bits) != 0;
}

// The next entry's index; on overflow the report, and the index to write.
int NextIndex(PrsCan& c, int fallback) {
    if (c.lastPhone + 1 < PRS_CANVAS) return ++c.lastPhone;
    SYC_WHERE(c.task);
    SycMessage(SYC_ERREUR,
               "[X%d]Prosodeur : debordement du tableau PrsCan->phoneme. Plantage en cours...\n",
               8);
    if (FILE* f = SycTraceFile()) std::fflush(f);
    c.lastPhone = fallback;
    return fallback;
}

void Set(PrsEntry& e, uint8_t code) {
    e.code = code;
    e.cls = kPrsPhoneTable[code].cls;
}

} // namespace

void PrsPushMark(PrsCan& c, uint8_t code) {
    PrsEntry& e = c.phoneme[static_cast<size_t>(NextIndex(c, PRS_CANVAS - 1))];
    Set(e, code);
    e.syllable = 0;
}

void PrsPushPhone(PrsCan& c, uint8_t code) {
    const bool room = c.lastPhone + 1 < PRS_CANVAS;
    PrsEntry& e = c.phoneme[static_cast<size_t>(NextIndex(c, PRS_CANVAS - 3))];
    Set(e, room ? code : PRS_ROW_EU);
}

void PrsResetCanvas(PrsCan& c) {
    c.outCount = 0;
    c.outNext = 0;
    c.phoneme.fill(PrsEntry{});
    c.lastPhone = -1;
    c.words.fill(PrsWord{});
    c.lastWord = -1;
    c.lastHeld = -1;
    c.lastHeldSent = -1;
    c.prevPause = 0;
    c.finalBoundary = 0;
    PrsPushMark(c, PRS_ROW_BOUNDARY);
}

int ReadProsodicWord(PrsCan& c, std::span<const uint8_t> payload) {
    const int n = static_cast<int>(payload.size()) - 4;
    if (n <= 0 || c.lastWord < 0 || c.lastWord >= PRS_WORDS) return 0;
    int M = I16(payload.data());
    const int L = I16(payload.data() + 2);
    const char* s = reinterpret_cast<const char*>(payload.data() + 4);
    if (L < 0 || L > kPauseMax) {
        SYC_WHERE(c.task);
        SycMessage(SYC_ATTENTION, "[X%d]item SYC_PRO incorrect (longueur de pause) : %.*s,%d,%d\n",
                   1, n, s, M, L);
        return 0;
    }
    if ((M < 0 || M > kMarkerMax) && M != PRS_MARKER_READ_AS_39) {
        SYC_WHERE(c.task);
        SycMessage(SYC_ATTENTION,
                   "[X%d]item SYC_PRO incorrect (marqueur prosodique) : %.*s,%d,%d\n", 2, n, s, M,
                   L);
        return 0;
    }
    PrsWord& w = c.words[static_cast<size_t>(c.lastWord)];
    w = PrsWord{};
    if (c.prevPause != 0) {
        PrsPushMark(c, PRS_ROW_BOUNDARY);
        w.start = static_cast<int16_t>(c.lastPhone);
    } else {
        w.start =
            static_cast<int16_t>(c.lastPhone + 1 < PRS_CANVAS ? c.lastPhone + 1 : c.lastPhone);
    }
    const PrsVoiceOptions& opt = *c.voice;
    int vowels = 0;
    bool first = true;
    for (int k = 0; k < n;) {
        if (s[k] == '/') {
            w.slash = 1;
            ++k;
            continue;
        }
        const int at = k;
        char a = s[k], b = ' ';
        bool lng = false, oneLetter = true;
        if (k + 2 < n && s[k + 2] == '"') {
            if (s[k + 1] == 'L')
                lng = true;
            else
                b = s[k + 1];
            k += 3;
            oneLetter = false;
        } else {
            k += 1;
        }
        if (opt.waToOi && a == 'W' && b == ' ' && k < n && s[k] == 'A' &&
            (k + 2 >= n || s[k + 2] != '"')) {
            a = 'O';
            b = 'I';
            ++k;
            oneLetter = false;
        }
        const int row = PrsPhoneRow(a, b);
        if (row < 0) {
            SYC_WHERE(c.task);
            SycMessage(SYC_ERREUR, "[X%d] ERREUR, phoneme INCONNU '%c%c'\n", 3, a, b);
            PrsPushPhone(c, PRS_ROW_BOUNDARY);
            // Read as a consonant, so that syllabification steps over it.
            c.phoneme[static_cast<size_t>(c.lastPhone)].cls = PRS_CONSONANT;
            continue;
        }
        const int32_t cls = kPrsPhoneTable[row].cls;
        if (cls & PRS_VOWEL) ++vowels;
        if (first) {
            first = false;
            if (c.lastWord > 0 && c.words[static_cast<size_t>(c.lastWord - 1)].marker == 45)
                PrsPushMark(c, PRS_ROW_BOUNDARY);
            if (M == PRS_MARKER_READ_AS_39) {
                M = 39;
                if (L == 0) PrsPushMark(c, PRS_ROW_BOUNDARY);
            }
            if ((cls & PRS_VOWEL) && IsClass(c, c.lastPhone, PRS_SCHWA))
                PrsPushMark(c, PRS_ROW_BOUNDARY);
        }
        // The phone's own character and at least one more: "SSA" reads as one S.
        if (opt.reduction && at + 2 <= n && !(at == 0 && oneLetter) && c.lastPhone >= 1 &&
            c.phoneme[static_cast<size_t>(c.lastPhone)].code == row && (cls & PRS_CONSONANT) &&
            IsClass(c, c.lastPhone, PRS_CONSONANT))
            --c.lastPhone;
        PrsPushPhone(c, static_cast<uint8_t>(row));
        if (lng) c.phoneme[static_cast<size_t>(c.lastPhone)].cls |= PRS_LONG;
    }
    w.marker = static_cast<uint8_t>(M & 0xFF);
    if (vowels == 0) {
        // Only a schwa of this word is replaced; the previous word keeps its own.
        if (c.lastPhone >= w.start && IsClass(c, c.lastPhone, PRS_SCHWA)) --c.lastPhone;
        PrsPushPhone(c, PRS_ROW_EU);
        SYC_WHERE(c.task);
        SycMessage(SYC_ATTENTION, "[X%d]Mot sans voyelle detecte dans prosodeur: ", 4);
        for (int i = w.start; i <= c.lastPhone; ++i) {
            const char* code = kPrsPhoneTable[c.phoneme[static_cast<size_t>(i)].code].code;
            SycMessage(SYC_TRACE, "%c%c", code[0], code[1]);
        }
        SycMessage(SYC_TRACE, "\n");
    }
    if (L == 0) {
        w.end = static_cast<int16_t>(c.lastPhone);
    } else {
        PrsPushMark(c, PRS_ROW_BOUNDARY);
        w.end = static_cast<int16_t>(c.lastPhone);
        if (L != 2) PrsPushMark(c, PRS_ROW_PAUSE);
    }
    w.pause = static_cast<int16_t>(L == 2 ? 0 : L);
    c.prevPause = w.pause;
    return 1;
}

} // namespace fra_prs

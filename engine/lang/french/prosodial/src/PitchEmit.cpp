// The pitch contour of prosodial and the emission of its items: one pass
// over the canvas gives every voiced entry a start and end pitch (vowels
// from the pattern table of the word's marker, runs of voiced consonants
// ramped between them, a look-ahead smoothing vowel-vowel transitions) and
// turns every entry into a SYC_PHO item, a pause into a SYC_SIL item; each
// word's held items follow its last entry. Called last by the sentence
// run. The output list never holds more than PRS_OUTPUT items; a pitch
// change that does not fit a signed byte is clamped to it.
#include <algorithm>
#include <cstring>

#include "prosodial/PrsCanvas.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/french/prosodial/PitchEmit.cpp"

namespace fra_prs {
namespace {

constexpr int32_t kVoicedPlosive = PRS_VOICED | PRS_PLOSIVE;
constexpr int32_t kVoicedFricative = PRS_VOICED | PRS_FRICATIVE;
constexpr int32_t kNasalVowel = PRS_NASAL | PRS_VOWEL;

const MarkerRow& Row(int marker) {
    return kProsodicMarkerTable[marker >= 0 && marker < PRS_MARKER_COUNT ? marker : 0];
}

// The working state lives in c.pitch and passes pitch from entry to entry: lastPitch is what the
// last vowel or run handed on (0 for none), prevPitch the running pitch inside a consonant run, t
// the pitch a vowel sets for the consonants after it, pendingStart and carried what a run or a
// vowel hands to the next vowel.
struct Pass {
    PrsCan& c;
    PitchState& s;

    // An index off the canvas has class 0, so any() can test i - 1 and i + 1 at either edge.
    // syl(), code() and dur() have no such check and need an existing entry.
    int32_t cls(int i) const {
        return i >= 0 && i <= c.lastPhone ? c.phoneme[static_cast<size_t>(i)].cls : 0;
    }
    bool any(int i, int32_t bits) const { return (cls(i) & bits) != 0; }
    bool all(int i, int32_t bits) const { return (cls(i) & bits) == bits; }
    bool exists(int i) const { return i >= 0 && i <= c.lastPhone; }
    int syl(int i) const { return c.phoneme[static_cast<size_t>(i)].syllable; }
    int code(int i) const { return c.phoneme[static_cast<size_t>(i)].code; }
    int dur(int i) const { return c.phoneme[static_cast<size_t>(i)].duration; }
    int P(int level) const { return PrsLevel(c, level); }
    const PrsWord& word() const { return c.words[static_cast<size_t>(s.word)]; }
    const PrsWord* nextWord() const {
        return s.word + 1 <= c.lastWord ? &c.words[static_cast<size_t>(s.word + 1)] : nullptr;
    }
    int tone() const { return Row(s.pm).tone; }
    int adjust() const { return Row(s.pm).adjust; }
    bool endsWithBoundary() const { return any(word().end, PRS_BOUNDARY); }
    int from0(int pitch) const { return pitch != 0 ? pitch : c.defaultPitch; }

    PitchPair cell(int m, int I, int p) const {
        return c.patterns->cell[m >= 0 && m < PRS_MARKER_COUNT ? m : 0][std::clamp(I, 0, 4)]
                               [std::clamp(p, 0, 4)];
    }
    // Maps a syllable to one of the five pattern positions. Up to N = 4 they match one to one; in
    // a longer word the last two syllables take 3 and 4, syllable 2 goes back to 0 and the rest of
    // the middle shares 2. With N = 7, syllables 0 to 7 give 0, 1, 0, 2, 2, 2, 3, 4.
    int position(int syllable) const {
        if (s.N <= 4) return syllable;
        if (syllable == 0) return 0;
        if (syllable == 1) return 1;
        if (syllable == 2) return 0;
        if (syllable == s.N - 1) return 3;
        if (syllable == s.N) return 4;
        return 2;
    }
    // The pitch a run before entry j aims at: the start of j's own cell or, past the word's end,
    // of the next word's first cell, since enterWord has not loaded that word yet.
    int target(int j) const {
        if (j <= s.end || !nextWord()) return cell(s.pm, s.I, position(syl(j))).start;
        return cell(nextWord()->marker, std::min<int>(nextWord()->lastSyllable, 4), 0).start;
    }

    void enterWord(int w);
    void heldItems();
    void phoneName(int i, char name[2]) const;
    void emit(int i, int a, int e, int d);
    void emitTwo(int i, int a, int mid, int e, int d1, int d2);
    void emitConsonant(int k, int from, int to);
    void fall(int from, int to);
    void interpolate(int k0, int runEnd, int tgt);
    void rise(int from, int to, int tgt);
    int consonantRun(int i);
    void vowel(int i);
    // A consonant run can cross the end of its word, and the held items must leave before the
    // first entry beyond it. Repeated calls send nothing, because heldItems zeroes the count.
    void emitBeyond(int k) {
        if (k > s.end) heldItems();
    }
};

// N is the index of the last syllable, not the number of syllables. The previous word's pitches
// must be finished before this call, because the change from marker 6 to 29 reads lastPitch.
void Pass::enterWord(int w) {
    s.word = w;
    const PrsWord& wd = word();
    s.end = wd.end;
    s.N = wd.lastSyllable;
    s.I = std::min(s.N, 4);
    s.pm = wd.marker;
    s.longWord = (s.pm == 76 || s.pm == 77) && s.N > 4;
    if (s.pm == 6 && s.lastPitch > P(2)) s.pm = 29;
    s.F = any(wd.start, PRS_BOUNDARY) ? wd.start + 1 : wd.start;
    if (s.pm == 32) s.pm = 30;
}

void Pass::heldItems() {
    PrsWord& wd = c.words[static_cast<size_t>(s.word)];
    for (; wd.held > 0 && c.lastHeldSent < c.lastHeld; --wd.held) {
        SycItem& it = c.held[static_cast<size_t>(++c.lastHeldSent)];
        QueueOutput(c, it);
        // QueueOutput has stored or released the item, so the slot must not keep a second copy of
        // it.
        it = SycItem{};
    }
    wd.held = 0;
}

// The code an entry is sent under.
void Pass::phoneName(int i, char name[2]) const {
    const int row = code(i);
    if (row == PRS_ROW_BOUNDARY) {
        const bool rising = exists(i + 1) && code(i + 1) == PRS_ROW_PAUSE && tone() == 1;
        std::memcpy(name, kPrsBoundaryCodes[rising ? 1 : 0], 2);
        return;
    }
    const bool eu = row == PRS_ROW_E && c.voice->sex == 0 && c.voice->schwaEu;
    std::memcpy(name, kPrsPhoneTable[eu ? PRS_ROW_EU : row].code, 2);
}

void Pass::emit(int i, int a, int e, int d) {
    char name[2];
    phoneName(i, name);
    const PhonePart part{d, e - a};
    const auto bytes = PhonePayload(name, a, std::span(&part, 1));
    SycItem it;
    it.kind = SYC_PHO;
    it.length = 12;
    if (SycTake(c.task, &it) < 0) {
        SYC_WHERE(c.task);
        SycMessage(SYC_ERREUR, "[X%d] plus de place en memoire syc: item ignor\x82\n", 5);
        return;
    }
    std::memcpy(it.data, bytes.data(), 12);
    QueueOutput(c, it);
}

void Pass::emitTwo(int i, int a, int mid, int e, int d1, int d2) {
    // A split entry goes out as two items meeting at mid, any other as one item with two parts.
    // Parts hold changes, not pitches: a = 100, mid = 110, e = 90 give 10 and -20.
    if (any(i, PRS_SPLIT)) {
        emit(i, a, mid, d1);
        emit(i, mid, e, d2);
        return;
    }
    char name[2];
    phoneName(i, name);
    const PhonePart parts[2] = {{d1, mid - a}, {d2, e - mid}};
    const auto bytes = PhonePayload(name, a, parts);
    SycItem it;
    it.kind = SYC_PHO;
    it.length = 16;
    if (SycTake(c.task, &it) < 0) {
        SYC_WHERE(c.task);
        SycMessage(SYC_ERREUR, "[X%d] plus de place en memoire syc: item ignor\x82\n", 6);
        return;
    }
    std::memcpy(it.data, bytes.data(), 16);
    QueueOutput(c, it);
}

void Pass::emitConsonant(int k, int from, int to) {
    emitBeyond(k);
    const int d = dur(k);
    if (!c.voice->doubling) {
        emit(k, from, to, d);
        return;
    }
    // These phones go out in two halves with the middle pitch half way: 100 to 110 passes through
    // 105. The first case needs exists(k - 1) because !any() is also true off the canvas.
    const bool halves =
        (exists(k - 1) && !any(k - 1, PRS_PLOSIVE) && all(k, kVoicedFricative)) ||
        (k == s.F && any(word().start, PRS_BOUNDARY) && all(k, kVoicedPlosive)) ||
        (any(k, PRS_RHOTIC) && any(k + 1, PRS_SEMIVOWEL) && any(k - 1, PRS_VOWEL)) ||
        (any(k, PRS_SEMIVOWEL) && any(k - 1, PRS_RHOTIC));
    if (halves) {
        emitTwo(k, from, from + (to - from) / 2, to, d / 2, d / 2);
        return;
    }
    // After a T the start and middle pitches are fixed values picked by the range of from; only
    // the end pitch of the ramp is kept. The first part lasts 20; if the phone is shorter,
    // PhonePayload clamps the negative rest to 0.
    if (any(k, PRS_RHOTIC) && exists(k - 1) && code(k - 1) == PRS_ROW_T &&
        !any(k + 1, PRS_BOUNDARY)) {
        int mid;
        if (from > 100) {
            from = 90;
            mid = 100;
        } else if (from < 85) {
            from = 79;
            mid = 81;
        } else {
            from = 88;
            mid = 92;
        }
        emitTwo(k, from, mid, to, 20, d - 20);
        return;
    }
    emit(k, from, to, d);
}

// Falls (or rises by 4 at a low pitch or a tone 2) over from..to toward t.
void Pass::fall(int from, int to) {
    // The step is chosen once, from the pitch before the run. From 110 with tone 1 and t = 0 the
    // consonants end at 106, 102, 98; with t = 120 the first goes straight to 120 and the second
    // steps off it to 116.
    const int step = tone() == 2 || s.prevPitch <= 72 ? 4 : -4;
    int current = s.prevPitch;
    for (int k = from; k <= to; ++k) {
        const int start = current;
        current = s.t != 0 && s.t != current ? s.t : current + step;
        emitConsonant(k, start, current);
        s.prevPitch = current;
    }
}

// Takes equal steps from prevPitch, which must not change during the loop because each step is
// computed from it. The division truncates, so the run can stop short of tgt: 100 to 110 over
// three consonants gives 103, 106, 109.
void Pass::interpolate(int k0, int runEnd, int tgt) {
    const int n = runEnd - k0;
    int current = s.prevPitch;
    for (int k = k0; k < runEnd; ++k) {
        const int start = current;
        current += (tgt - s.prevPitch) / n;
        emitConsonant(k, start, current);
    }
}

// With no vowel or schwa before the run, its start is counted back from the target so that the
// last consonant ends exactly on it: 110 over three consonants runs 95, 100, 105, 110.
void Pass::rise(int from, int to, int tgt) {
    int pitch = tgt - 5 * (to - from + 1);
    for (int k = from; k <= to; ++k) {
        emitConsonant(k, pitch, pitch + 5);
        pitch += 5;
    }
}

// Pitches and emits the run of voiced non-vowels from i; returns the index
// the pass continues at.
int Pass::consonantRun(int i) {
    s.runStart = i;
    int schwa = -1;
    int j = i;
    for (;;) {
        if (any(j, PRS_SCHWA)) schwa = j;
        ++j;
        if (j > c.lastPhone || any(j, PRS_VOWEL) || schwa >= 0 || !any(j, PRS_VOICED)) break;
    }
    s.runEnd = j;
    if (j > c.lastPhone || !any(j, PRS_VOICED)) {
        s.prevPitch = from0(s.lastPitch);
        fall(s.runStart, j - 1);
        s.lastPitch = s.prevPitch;
        return j;
    }
    int tgt = target(j);
    // Applies the shift vowel() gives a nasal or open vowel in the last syllable, so that the ramp
    // aims at the pitch the vowel will start from.
    if (tone() == 1 && endsWithBoundary() && syl(j) == s.N) {
        if (any(j, PRS_NASAL) && tgt < P(0))
            tgt += 5;
        else if (any(j, PRS_OPEN) && tgt > P(1) && adjust() != 2)
            tgt = P(1) - 6;
    }
    if (schwa < 0 && any(s.runStart - 1, PRS_VOWEL | PRS_SCHWA)) {
        // After a schwa prevPitch is kept: it is where fall() ended the schwa, while lastPitch
        // already holds that run's target.
        if (any(s.runStart - 1, PRS_VOWEL)) s.prevPitch = from0(s.lastPitch);
        // A rise of more than 35 is cut, and pendingStart makes the vowel begin at the cut value
        // too: from 90 toward 140 the run aims at 125 and the vowel starts there.
        if (any(i, PRS_RHOTIC | PRS_LATERAL | PRS_NASAL) && tgt - s.prevPitch > 35) {
            tgt = s.prevPitch + 35;
            s.pendingStart = tgt;
        }
        interpolate(s.runStart, j, tgt);
    } else if (schwa < 0) {
        rise(s.runStart, j - 1, tgt);
    } else {
        s.prevPitch = from0(s.lastPitch);
        fall(s.runStart, schwa);
    }
    s.runTarget = tgt;
    s.lastPitch = tgt;
    return j;
}

void Pass::vowel(int i) {
    const int d = dur(i);
    const int p = position(syl(i));
    if (s.longWord && (s.pm == 76 || s.pm == 77) && p == 0) {
        s.longWord = 0;
        s.special = true;
        s.specialPair = cell(6, 0, 0);
    }
    // The order of the overrides below matters: a pending start gives way to the special pair, and
    // both to a pair carried from the previous vowel. With nothing carried, a vowel right after a
    // vowel starts at the last pitch.
    PitchPair ab = cell(s.pm, s.I, p);
    int a = ab.start, b = ab.end;
    if (s.pendingStart != 0) {
        a = s.pendingStart;
        s.pendingStart = 0;
    }
    if (s.special) {
        a = s.specialPair.start;
        b = s.specialPair.end;
        s.special = false;
    }
    if (s.carry != 0) {
        a = s.carried.start;
        b = s.carried.end;
        s.carry = 0;
    } else if (any(i - 1, PRS_VOWEL)) {
        a = s.lastPitch;
    }
    // Two vowels in a row are fitted together so that one ends where the other starts; when carry
    // is set, the next call takes its pair from carried.
    if (exists(i + 1) && any(i + 1, PRS_VOWEL)) {
        int m2 = s.pm, I2 = s.I;
        if (i + 1 > s.end && nextWord()) {
            m2 = nextWord()->marker;
            if (m2 == 6 && s.lastPitch > P(2)) m2 = 29;
            const int N2 = nextWord()->lastSyllable;
            if (Row(m2).tone == 2 && N2 == 0) {
                s.carry = -1;
                I2 = 0;
            } else {
                I2 = std::min(N2, 4);
            }
        }
        const int p2 = position(syl(i + 1));
        const PitchPair n = cell(m2, I2, p2);
        const int na = n.start, nb = n.end;
        s.carried = n;
        // This vowel falls below the next one's start. At position 0 of a longer word the next one
        // goes on down by 5; otherwise a falling one usually climbs from b to na instead, and a
        // rising one meets this one half way: b = 90 and na = 110 both become 100.
        if (b < a && b < na) {
            if (p2 == 0 && I2 > 0) {
                s.carried = {static_cast<int16_t>(b), static_cast<int16_t>(b - 5)};
            } else if (na > nb) {
                if (s.carry == -1)
                    b = na;
                else
                    s.carried = {static_cast<int16_t>(b), static_cast<int16_t>(na)};
            } else {
                b = (b + na) / 2;
                s.carried.start = static_cast<int16_t>(b);
            }
            s.carry = 1;
        } else if (s.carry == -1 || na < b || (syl(i + 1) == s.N && tone() == 2)) {
            b = na;
            s.carry = 1;
        } else if (b > a) {
            // This vowel rises and the next starts at least as high. If the next one falls, they
            // meet at level 2, or, when it ends below a, half way between a and nb: 100 and 90
            // give 95.
            s.carry = 1;
            if (na == b) {
            } else if (na <= nb) {
                b = na;
            } else if (nb >= a) {
                b = P(2);
                s.carried.start = static_cast<int16_t>(P(2));
            } else {
                b = a - (a - nb) / 2;
                s.carried.start = static_cast<int16_t>(b);
            }
        }
    }
    int e = b, middle = 0;
    // Cleared for each vowel, or fall() would reuse the target of an earlier one.
    s.t = 0;
    if (tone() == 1 && endsWithBoundary()) {
        if (syl(i) != s.N) {
            if (i - 1 == s.F && any(i - 1, PRS_PLOSIVE) && !any(i - 1, PRS_VOICED) && b < a &&
                P(2) < a && a < P(6))
                a += 18;
            emit(i, a, e, d);
        } else {
            if (i > 0 && i != s.F && !any(i - 1, PRS_VOWEL)) {
                if (any(i, PRS_OPEN) && adjust() != 2 && a > P(1))
                    a = P(1) - 6;
                else if (all(i, kNasalVowel) && a < P(0))
                    a += 5;
                if (c.voice->doubling && adjust() != 2 && any(i, PRS_SPLIT)) {
                    if (b >= P(5))
                        middle = b - 30;
                    else if (b - 15 <= P(0))
                        middle = P(0);
                    else if (b - 15 > a)
                        middle = b - 15;
                    else
                        middle = b - 10;
                }
            }
            // s.end is the closing boundary here, so s.end - 1 is the last phone. Through t the
            // consonants take over part of the movement: with b = 120 between levels 3 and 4 and a
            // voiced consonant next, the vowel ends at 110 and fall() brings that consonant back
            // to 120.
            if (i + 1 < s.end && any(s.end - 1, PRS_VOICED)) {
                if (adjust() == 2) {
                    s.t = b > P(5) ? b - 15 : b - 10;
                } else if (b > P(3)) {
                    s.t = b;
                    e = b > P(4) ? P(3) : any(i + 1, PRS_VOICED) ? b - 10 : b - 5;
                } else if (b > P(2)) {
                    s.t = b + 10;
                }
            }
            // A part stores its duration in one byte, so a longer vowel needs two parts: 300
            // becomes 150 and 150.
            if (d > 255) middle = e > P(4) ? e - 30 : (e + a) / 2;
            if (middle != 0)
                emitTwo(i, a, middle, e, d / 2, d / 2);
            else
                emit(i, a, e, d);
        }
    } else {
        emit(i, a, b, d);
    }
    s.lastPitch = e;
}

} // namespace

int8_t PitchChangeByte(int change) {
    // A bare cast would wrap: a change of 200 would come out as -56.
    return static_cast<int8_t>(std::clamp(change, -128, 127));
}

// Byte layout: part count, a zero, the two code characters, the start pitch low byte first (300
// gives 0x2C, 0x01), two zeros, then for each part duration, change and two zeros. Parts past the
// second are ignored; with one part only the first 12 bytes carry data.
std::array<uint8_t, 16> PhonePayload(const char code[2], int startPitch,
                                     std::span<const PhonePart> parts) {
    std::array<uint8_t, 16> b{};
    const size_t n = std::min<size_t>(parts.size(), 2);
    b[0] = static_cast<uint8_t>(n);
    b[2] = static_cast<uint8_t>(code[0]);
    b[3] = static_cast<uint8_t>(code[1]);
    b[4] = static_cast<uint8_t>(startPitch & 0xFF);
    b[5] = static_cast<uint8_t>((startPitch >> 8) & 0xFF);
    for (size_t k = 0; k < n; ++k) {
        b[8 + 4 * k] = static_cast<uint8_t>(std::clamp(parts[k].ms, 0, 255));
        b[9 + 4 * k] = static_cast<uint8_t>(PitchChangeByte(parts[k].change));
    }
    return b;
}

// Takes over the item: it is stored or, when the list is full, released here, so the caller must
// not release it afterwards.
void QueueOutput(PrsCan& c, SycItem item) {
    if (c.outCount >= PRS_OUTPUT) {
        SycRelease(c.task, &item);
        SYC_WHERE(c.task);
        SycMessage(SYC_ERREUR, "[X%d] Buffer prosodeur plein; item ignor\x82\n", 7);
        return;
    }
    c.out[static_cast<size_t>(c.outCount++)] = item;
}

// PrsSelectSex has to run first, since the pattern table and the level column are read here, and
// c.voice must be set.
void ComputePitchAndEmit(PrsCan& c) {
    c.pitch = PitchState{};
    Pass pass{c, c.pitch};
    PitchState& s = c.pitch;
    if (c.lastWord < 0) return;
    pass.enterWord(0);
    for (int i = 0; i <= c.lastPhone;) {
        const PrsEntry& e = c.phoneme[static_cast<size_t>(i)];
        if (e.code == PRS_ROW_PAUSE) {
            // Forgets the pitch, so a run after the pause starts from the default. The silence is
            // queued before the word change below and so precedes held items still waiting.
            s.lastPitch = 0;
            SycItem it;
            it.kind = SYC_SIL;
            it.value = static_cast<uint32_t>(e.duration);
            QueueOutput(c, it);
            ++i;
            continue;
        }
        // heldItems must come first, since it works on s.word, which enterWord moves on.
        if (i > s.end && s.word < c.lastWord) {
            pass.heldItems();
            pass.enterWord(s.word + 1);
        }
        if (!(e.cls & PRS_VOICED)) {
            if (c.finalBoundary && i == c.lastPhone) break;
            pass.emitBeyond(i);
            pass.emit(i, 0, 0, e.duration);
            ++i;
        } else if (!(e.cls & PRS_VOWEL)) {
            i = pass.consonantRun(i);
        } else {
            pass.emitBeyond(i);
            pass.vowel(i);
            ++i;
        }
    }
    // Every held item of the sentence goes out, the last word's included.
    for (; s.word <= c.lastWord; ++s.word)
        pass.heldItems();
    // Sends the items that no word's count covered; s.word is past the last word by now, so
    // heldItems cannot do it.
    while (c.lastHeldSent < c.lastHeld) {
        SycItem& it = c.held[static_cast<size_t>(++c.lastHeldSent)];
        QueueOutput(c, it);
        it = SycItem{};
    }
}

int PrsLevel(const PrsCan& c, int level) {
    return kPitchLevels[std::clamp(level, 0, PRS_LEVELS - 1)][c.levelColumn];
}

// A sex other than 1 selects the female values, and a missing voice counts as sex 0. The three
// fields belong to one pitch range and must change together.
void PrsSelectSex(PrsCan& c) {
    const int sex = c.voice ? c.voice->sex : 0;
    c.patterns = &PitchPatterns(sex);
    c.levelColumn = sex == 1 ? 0 : 1;
    c.defaultPitch = sex == 1 ? PRS_DEFAULT_PITCH_MALE : PRS_DEFAULT_PITCH_FEMALE;
}

} // namespace fra_prs

// The output side of sorb: reads the prosody stream of the last sentence
// from outputPosition and turns it into items for the unit matcher: a
// phone item per phone, a silence per silence, phrase-end and proper-name
// marks, written forms, the held foreign items after their words, and
// with option L the descriptive text items, stress items and word and
// prosodic-word marks. A burst puts at most ten phone and silence items;
// the sentence ends with a silence of 1000. Held items whose word is never
// reached (a number of words changed by exception phones) are put after
// the sentence-end silence, so nothing held outlives its sentence.
#include <cstring>
#include <string>
#include <vector>

#include "APPL/CHAN/Channels.h"
#include "sorb/ProsodyTables.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"

namespace sorb {
namespace {

constexpr int kBurst = 10;

// Phone item payload: part count, name, start pitch, 0, then per part
// duration (uint8), pitch change (int8), 0 (int16).
struct PhoneRecord {
    int parts = 0;
    char name[2] = {' ', ' '};
    int32_t startPitch = 0;
    int32_t duration[2] = {};
    int32_t change[2] = {};
};

void Put16(uint8_t* p, int32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutPhone(SorbTask& s, const PhoneRecord& r) {
    if (r.name[0] == 'P' && r.name[1] == 'A') {
        SycItem it; // inline: the data word is the duration
        it.kind = SYC_SIL;
        it.value = static_cast<uint32_t>(r.duration[0]);
        SycPut(s.task, &it);
        return;
    }
    uint8_t block[16] = {};
    Put16(block, r.parts);
    block[2] = static_cast<uint8_t>(r.name[0]);
    block[3] = static_cast<uint8_t>(r.name[1]);
    Put16(block + 4, r.startPitch);
    for (int k = 0; k < r.parts; ++k) {
        const int32_t d = r.duration[k];
        block[8 + 4 * k] = static_cast<uint8_t>(d < 0 ? 0 : d > 255 ? 255 : d);
        block[9 + 4 * k] = static_cast<uint8_t>(r.change[k] & 0xFF);
    }
    SycPutData(SYC_PHO, block, (r.parts + 2) * 4, s.task);
}

void PutMark(SorbTask& s, int code, int32_t value) {
    SycItem it;
    it.kind = SYC_SGM;
    it.value = (static_cast<uint32_t>(code) << 16) | (static_cast<uint32_t>(value) & 0xFFFF);
    SycPut(s.task, &it);
}

// A descriptive text item: sub-kind, value, count slots; the strings fill
// the slots of the set bits of mask in order.
void PutTextItem(SorbTask& s, int sub, int32_t value, int count, int mask,
                 const std::vector<std::string>& strings) {
    std::vector<uint8_t> block(static_cast<size_t>(6 + 2 * count), 0);
    Put16(block.data(), sub);
    Put16(block.data() + 2, value);
    Put16(block.data() + 4, count);
    size_t next = 0;
    for (int slot = 0; slot < count && next < strings.size(); ++slot) {
        if (!(mask & (1 << slot))) continue;
        Put16(block.data() + 6 + 2 * slot, static_cast<int32_t>(block.size()));
        block.insert(block.end(), strings[next].begin(), strings[next].end());
        block.push_back(0);
        ++next;
    }
    if (block.size() > 32767) return; // longer than an item can say
    SycPutData(SYC_PREPROC, block.data(), static_cast<int>(block.size()), s.task);
}

// A record's text field at p (codes ended by 0); p moves past the 0.
std::string Text(const int32_t* a, int& p) {
    std::string t;
    while (p < kStreamSlots && a[p] != 0 && a[p] != kEnd) {
        t += static_cast<char>(a[p] & 0xFF);
        ++p;
    }
    if (p < kStreamSlots && a[p] == 0) ++p;
    return t;
}

int32_t Number(const int32_t* a, int& p) {
    return p < kStreamSlots && a[p] != kEnd ? a[p++] : 0;
}

void EmitRecord(SorbTask& s, int at) {
    const int32_t* a = s.prosody;
    const bool open = a[at + 1] == kRecordOpen;
    const int32_t type = a[at + 2];
    int p = at + 3;
    const bool L = s.textItems != 0;
    switch (type) {
    case kRecSentence:
        if (open && L) {
            const int32_t n = Number(a, p);
            PutTextItem(s, 48, n, 1, 1, {Text(a, p)});
        }
        break;
    case kRecPhrase: {
        const int32_t n = Number(a, p);
        if (open && L) {
            std::string text = Text(a, p), name = Text(a, p);
            PutTextItem(s, 40, n, 3, 7, {text, name, "Prosodic marker"});
        } else if (!open) {
            PutMark(s, 40, n);
        }
        break;
    }
    case kRecGroup: {
        const int32_t n = Number(a, p);
        if (open && L) {
            std::string text = Text(a, p), name = Text(a, p);
            PutTextItem(s, 35, n, 3, 7, {text, name, "Prosodic marker"});
        } else if (!open && L) {
            PutMark(s, 35, n);
        }
        break;
    }
    case kRecWord: {
        const int32_t n = Number(a, p);
        if (open) {
            if (L) {
                std::string letters = Text(a, p), name = Text(a, p), strength = Text(a, p);
                PutTextItem(s, 34, n, 5, 25, {letters, name, strength});
            }
            ++s.wordRecords;
        } else {
            if (L) PutMark(s, 34, n);
            while (s.nextHeld < kWordSlots && s.heldWordCounts[s.nextHeld] != kEnd &&
                   s.heldWordCounts[s.nextHeld] == s.wordRecords) {
                QueuePutFirst(&s.heldItems, s.task);
                ++s.nextHeld;
            }
        }
        break;
    }
    case kRecStress:
        if (L) {
            SycItem it;
            it.kind = SYC_STRESS;
            SycPut(s.task, &it);
        }
        break;
    case kRecNameStart:
        PutMark(s, 24, Number(a, p));
        break;
    case kRecNameEnd:
        PutMark(s, 25, Number(a, p));
        break;
    case kRecWritten: {
        std::string t = Text(a, p);
        const size_t lead = t.find_first_not_of(" \t\n\r");
        t = lead == std::string::npos ? "" : t.substr(lead);
        SycPutData(SYC_ORTHO, t.data(), static_cast<int>(t.size() + 1), s.task);
        break;
    }
    default:
        break;
    }
}

int32_t VowelFactor(int32_t code) {
    static constexpr int32_t kFactors[5] = {89, 80, 84, 89, 86}; // a e i o u
    const int32_t v = IsStressedVowel(code) ? code - 9 : code;
    return kFactors[v - 5026];
}

} // namespace

int RecordEnd(const int32_t* a, int at) {
    int p = at + 3;
    if (p >= kStreamSlots) return kStreamSlots;
    const bool open = a[at + 1] == kRecordOpen;
    const int32_t type = a[at + 2];
    auto text = [&] {
        while (p < kStreamSlots && a[p] != 0 && a[p] != kEnd)
            ++p;
        if (p < kStreamSlots && a[p] == 0) ++p;
    };
    if (!open) {
        if (type >= kRecSentence && type <= kRecGroup) ++p;
    } else {
        switch (type) {
        case kRecSentence: ++p; text(); break;
        case kRecPhrase:
        case kRecGroup: ++p; text(); text(); break;
        case kRecWord: ++p; text(); text(); text(); break;
        case kRecNameStart:
        case kRecNameEnd: ++p; break;
        case kRecWritten: text(); break;
        default: break;
        }
    }
    while (p < kStreamSlots && a[p] != kRecordEnd && a[p] != kEnd) // any other type
        ++p;
    return p < kStreamSlots && a[p] == kRecordEnd ? p + 1 : p;
}

void EmitPhones(SorbTask& s) {
    const int32_t* a = s.prosody;
    int p = s.outputPosition;
    int counter = 1;
    while (p < kStreamSlots && a[p] != kEnd && counter != 0) {
        while (p < kStreamSlots && a[p] == kRecordStart) {
            EmitRecord(s, p);
            p = RecordEnd(a, p);
        }
        if (p >= kStreamSlots || a[p] == kEnd) break;
        const int32_t code = a[p];
        const char* name = PhoneName(code);
        if (name == nullptr) { // not written by the stream: end the sentence here
            p = kStreamSlots;
            break;
        }
        if (name[0] == 'R')
            s.lastWasR = 1;
        else if (name[0] == 'T' && s.lastWasR)
            s.tapAfterR = 1;
        else
            s.lastWasR = 0;
        PhoneRecord r;
        r.name[0] = name[0];
        r.name[1] = name[1];
        const int32_t* v = a + p;
        if (IsVowelPhone(code)) {
            const int32_t f = VowelFactor(code);
            r.parts = 2;
            r.duration[0] = v[1] * f / 100;
            r.duration[1] = v[2] * f / 100;
            r.startPitch = v[3];
            r.change[0] = v[4] - v[3];
            r.change[1] = v[5] - v[4];
            p += 6;
        } else {
            r.parts = 1;
            r.duration[0] = v[1];
            if (IsPausePhone(code)) {
                r.startPitch = v[2];
                r.change[0] = v[3] - v[2];
            } else if (IsConsonant(code) && s.country == 862 && s.tapAfterR) {
                r.parts = 0;
                s.tapAfterR = s.lastWasR = 0;
            } else if (IsSemivowel(code) || IsVoicedConsonant(code)) {
                r.startPitch = v[2];
                r.change[0] = v[3] - v[2];
            }
            p += 4;
        }
        PutPhone(s, r);
        counter = (counter + 1) % (kBurst + 1);
    }
    if (p >= kStreamSlots || a[p] == kEnd) {
        PhoneRecord end;
        end.parts = 1;
        end.name[0] = 'P';
        end.name[1] = 'A';
        end.duration[0] = kSentenceEndPause;
        PutPhone(s, end);
        s.outputPending = 0;
        QueuePutAll(&s.heldItems, s.task);
        s.outputPosition = p < kStreamSlots ? p : 0;
    } else {
        s.outputPosition = p;
        s.outputPending = 1;
    }
}

} // namespace sorb

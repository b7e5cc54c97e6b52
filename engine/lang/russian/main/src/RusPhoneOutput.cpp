// Phone output (RusPhoneOutput.h). SYC_PHO payload: part count (16 bits),
// the code (a second character 0 sent as a blank), the start pitch (16
// bits), 0 (16 bits), then per part: duration (8 bits, at most 255), pitch
// change (signed 8 bits, clamped to its range), 0 (16 bits). A SYC_SIL
// holds the pause length in its data word.
#include "russian/RusPhoneOutput.h"

#include <cstring>

#include "russian/RusData.h"
#include "russian/RusSettings.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

// One part per pitch target of a phone; with the 8 header bytes this makes a payload of at most 20
// bytes.
constexpr int kMaxParts = 3;

double pp(int i) {
    return Settings().prosody[i];
}

// Writes the low byte first; bits above the sixteenth are dropped.
void put16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
}

// Parts are appended behind the space kept for the header. Nothing checks the bound, so a payload
// takes at most kMaxParts calls of part() and serves one phone.
struct Payload {
    uint8_t b[8 + 4 * kMaxParts] = {};
    int parts = 0;
    void part(int duration, int change) {
        uint8_t* p = b + 8 + 4 * parts++;
        p[0] = static_cast<uint8_t>(duration > 255 ? 255 : duration < 0 ? 0 : duration);
        p[1] = static_cast<uint8_t>(static_cast<int8_t>(change > 127 ? 127 : change < -128 ? -128 : change));
    }
};

// The header is filled in here, after the parts, because it needs their final count. If SycTake
// fails, the phone is dropped with a message and output goes on.
void put_phone(RusCan* can, const char code[2], int start, Payload& pl) {
    put16(pl.b, pl.parts);
    pl.b[2] = static_cast<uint8_t>(code[0]);
    pl.b[3] = code[1] ? static_cast<uint8_t>(code[1]) : ' ';
    put16(pl.b + 4, start);
    const int size = 8 + 4 * pl.parts;
    SycItem it;
    it.kind = SYC_PHO;
    it.length = static_cast<int16_t>(size);
    if (SycTake(can->task, &it) < 0) {
        SycMessage(SYC_ERREUR, "Russian phone output: no room for an item\n");
        return;
    }
    std::memcpy(it.data, pl.b, static_cast<size_t>(size));
    SycPut(can->task, &it);
}

void put_silence(RusCan* can, int value) {
    SycItem it;
    it.kind = SYC_SIL;
    it.length = 0;
    it.value = static_cast<uint32_t>(value);
    SycPut(can->task, &it);
}

} // namespace

// Stretches the distance from the base pitch by the band: base 100, band 1.5, pitch 120 gives 130.
// Pitch 0 means no pitch and must stay 0.
int ScalePitch(int p) {
    const double band = pp(kBand);
    if (band == 1.0 || p == 0) return p;
    return Settings().basePitch + static_cast<int>(band * (p - Settings().basePitch));
}

// Ratio to the base pitch, held between the two limits; a base of 0 gives the upper limit instead
// of a division by zero.
double PitchFactor(int p) {
    const int base = Settings().basePitch;
    double r = base ? static_cast<double>(p) / base : pp(kPitchRatioMax);
    if (r >= pp(kPitchRatioMax)) r = pp(kPitchRatioMax);
    if (r <= pp(kPitchRatioMin)) r = pp(kPitchRatioMin);
    return r;
}

void SendPendingMute(RusCan* can) {
    RusSettings& s = Settings();
    if (s.pendingMute == 0) return;
    put_silence(can, static_cast<int>(s.pendingMute));
    // Cleared so that the same mute is not sent twice.
    s.pendingMute = 0;
}

void StartSentenceOutput(RusCan* can) {
    SendPendingMute(can);
    can->lastPitch = Settings().basePitch;
}

// Carries f, the current pitch, from phone to phone, and can->lastPitch, the last nonzero one.
// After a phone without pitch, f is 0 and the next starts from lastPitch. A target of -2 means no
// pitch, -1 the last pitch. Pitch and duration in pg are overwritten.
PhoneItem MakePhoneItem(RusCan* can, PhoneGroup& pg, int i, int& f) {
    int& last = can->lastPitch;
    PhoneItem item;
    item.code[0] = pg.code[i][0];
    item.code[1] = pg.code[i][1];
    int32_t* t = pg.pitch[i];
    if (f == 0) f = last;
    if (t[0] == -2) f = 0;
    else if (t[0] == -1) f = last;
    item.start = f < 0 ? 0 : ScalePitch(f);
    // An even glide to the one target: a third of the way per part.
    // Phones without targets (all 0) are not glides.
    if (t[0] == t[1] && t[1] == t[2] && t[0] > 0) {
        // From 100 to a target of 130 the parts end at 110, 120 and 130.
        const int d = (t[2] - f) / 3;
        t[0] = f + d;
        t[1] = f + 2 * d;
    }
    const char* code = pg.code[i];
    const bool tap = code[0] == 'r' && (code[1] == 0 || code[1] == ' ') && ScalePitch(f) >= 0 &&
                     ScalePitch(f) <= static_cast<int>(pp(kTapPitchLimit));
    // Leaves before the loop, so this phone adds no parts and lastPitch stays.
    if (tap) return item;
    // The unscaled duration is kept because the loop overwrites the field; otherwise the factors
    // would multiply from part to part.
    const int v = pg.duration[i];
    for (int k = 0; k < 3; ++k) {
        f = t[k] == -2 ? 0 : t[k] == -1 ? last : t[k];
        if (f != 0) pg.duration[i] = static_cast<int32_t>(PitchFactor(f) * pp(kTime) * v);
        item.duration[k] = pg.duration[i] > 255 ? 255 : pg.duration[i];
        // Measured from the previous nonzero pitch, so last may move only after this.
        item.change[k] = f > 0 ? ScalePitch(f) - ScalePitch(last) : 0;
        if (item.change[k] > 127) item.change[k] = 127;
        if (item.change[k] < -128) item.change[k] = -128;
        item.parts = k + 1;
        if (f != 0) last = f;
        // A target of 0 ends the list, but the first part is made in any case.
        if (k == 2 || t[k + 1] == 0) break;
    }
    return item;
}

void EmitPhones(RusCan* can) {
    const int groups = can->groupCount < kPhoneGroups ? can->groupCount : kPhoneGroups;
    int& last = can->lastPitch;
    // Without a positive last pitch, the first positive opening target of the phones serves as the
    // start.
    if (last <= 0)
        for (int g = 0; g < groups && last <= 0; ++g)
            for (int i = 0; i < kGroupPhones && can->groups[g].phones[i]; ++i)
                if (can->groups[g].pitch[i][0] > 0) {
                    last = can->groups[g].pitch[i][0];
                    break;
                }
    int f = 0;
    for (int g = 0; g < groups; ++g) {
        PhoneGroup& pg = can->groups[g];
        for (int i = 0; i < kGroupPhones && pg.phones[i]; ++i) {
            const PhoneItem item = MakePhoneItem(can, pg, i, f);
            Payload pl;
            for (int k = 0; k < item.parts; ++k)
                pl.part(item.duration[k], item.change[k]);
            put_phone(can, item.code, item.start, pl);
        }
    }
    if (can->current < 1 || can->current > kMaxWords) return;
    // The length of the mark, not its characters, selects the pause.
    const int mark = static_cast<int>(strnlen(can->phraseMark[can->current], 3));
    if (mark > 0) {
        Payload pause;
        pause.part(50, 0);
        put_phone(can, "# ", 0, pause);
        int s = static_cast<int>(mark == 1 ? pp(kPauseShort) : mark == 2 ? pp(kPauseMedium) : pp(kPauseLong));
        // Takes off a tenth: 205 becomes 185.
        s = s + static_cast<int>((0.1 - 0.2) * s);
        put_silence(can, static_cast<int>(s * Settings().pauseFactor));
    }
}

} // namespace rus

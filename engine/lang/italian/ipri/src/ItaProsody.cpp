// The prosodic code and the phones of an Italian word (see ItaProsody.h):
// base durations by phone, duration factors and pitch targets by code.
// Called by the prosody pass of ipri for every word of a sentence.
#include "ItaProsody.h"

#include <cstring>

#include "italian/ItaPhoneCodes.h"

namespace ita {
namespace {

// The base duration of a phone of the code table: its one letter (the
// table's blank added) or its affricate; -1 when it has none or is not of
// that voicing.
int duration(const std::string& phone, bool voiceless) {
    const std::string code = phone.size() == 1 ? phone + " " : phone;
    const ItaPhoneCode* c = FindItaPhoneCode(code);
    // A voicing mismatch also gives -1, so a caller learns the voicing by asking twice: "k" gives
    // 80 as voiceless and -1 as voiced.
    if (c == nullptr || c->cls == ItaPhoneClass::Silence || c->voiceless != voiceless) return -1;
    return c->duration;
}

// Tenths: x·d truncated toward zero, x given in tenths.
int times(int tenths, int d) {
    // Multiplies before dividing to keep the fraction of the factor: times(24, 71) is 1704 / 10 =
    // 170.
    return tenths * d / 10;
}

// Only the first two characters count. The test for 0 is needed because strchr also finds the
// terminator, so a bare "C" would pass.
bool content(const char* tag) {
    return tag != nullptr && tag[0] == 'C' && tag[1] != 0 && std::strchr("WNV", tag[1]);
}

ItaPhone phone(const std::string& code, int start, int duration, int change) {
    ItaPhone p{};
    p.code[0] = code[0];
    p.code[1] = code.size() > 1 ? code[1] : ' ';
    p.startPitch = start;
    p.duration = duration;
    p.pitchChange = change;
    return p;
}

// A closed syllable (second figure '1' or '2') fixes the length alone; only an open one looks at
// the boundary and the stress position. "203" on a base of 71 takes 24 tenths and gives 170, while
// "223" on 62 takes 17 tenths and gives 105.
void stressed(const std::string& code, int d, PitchState& p, const char* vowel,
              std::vector<ItaPhone>& out) {
    const char c0 = code[0], c1 = code[1], c2 = code[2];
    int dur;
    if (c1 == '2')
        dur = times(17, d);
    else if (c1 == '1')
        dur = times(19, d);
    else if (c2 == '2' || c2 == '3' || c2 == '4')
        dur = times(c0 == '1' || c0 == '2' ? 24 : 20, d);
    else
        dur = times(c0 == '2' ? 24 : c0 == '3' ? 20 : 18, d);
    int a0 = 0, target = 0;
    if (c2 == '2') {
        a0 = c0 == '1' ? 230 : c0 == '2' ? 220 : 185;
        target = c0 == '1' ? 230 : c0 == '2' ? 225 : 230;
    } else if (c2 == '3') {
        a0 = 175;
        target = c0 == '1' ? 145 : 150;
    } else if (c2 == '4') {
        a0 = c0 == '1' ? 225 : c0 == '2' ? 205 : 175;
        target = c0 == '1' ? 235 : c0 == '2' ? 230 : 220;
    } else if (c0 == '1') {
        a0 = 210, target = 215;
    } else if (c0 == '2') {
        if (code == "200")
            a0 = 190, target = 205;
        else if (code == "201")
            a0 = 195, target = 215;
        else
            a0 = 195, target = 210;
    } else {
        a0 = 190, target = 220;
    }
    // The default start counts only when no pitch is carried, as after a voiceless consonant; the
    // target is set either way. With "223" a carried 190 moves 190 to 150 instead of 175 to 150.
    if (p.a == 0) p.a = a0;
    p.b = target;
    out.push_back(phone(vowel, p.a, dur, p.b - p.a));
    p.a = p.b;
}

// Walks a ladder of fixed pitch levels: the level found in the state picks the move, and the first
// match wins. The targets of stressed() are matched here by exact value, so a change there must be
// made here too, or the vowel falls through to 175.
void unstressed(const std::string& code, int d, bool last, bool& final, PitchState& p,
                const char* vowel, std::vector<ItaPhone>& out) {
    const char c2 = code[2];
    const bool pause = c2 == '2' || c2 == '3' || c2 == '4';
    const int dur = pause && last ? times(22, d) : d;
    // After a voiceless consonant `a` is 0 and only `b` still holds the last target, so both are
    // tested.
    auto is = [&](int v) { return p.a == v || p.b == v; };
    auto set = [&](int a, int b) {
        p.a = a;
        p.b = b;
    };
    bool done = true;
    if (c2 == '0' || c2 == '1') {
        if (is(210))
            set(210, 200);
        else if (is(205))
            set(205, 190);
        else if (is(215) && code == "201" && last)
            set(215, 195);
        else if (is(220))
            set(220, 190);
        else if (is(190))
            set(190, 175);
        else
            done = false;
    } else if (c2 == '2') {
        if (is(225))
            set(225, 230);
        else if (is(230))
            set(230, 235);
        else if (is(235))
            set(235, 245);
        else if (is(245))
            set(245, 245);
        else
            done = false;
    } else if (c2 == '3') {
        // The first vowel at 150 stays level and sets `final`; a later one in the same word rises
        // to 155.
        if (is(150)) {
            set(150, final ? 155 : 150);
            final = true;
        } else {
            done = false;
        }
    } else if (c2 == '4') {
        if (is(230)) {
            set(230, 240);
            final = true;
        } else if (is(220)) {
            set(220, 250);
        } else if (is(250)) {
            set(250, 255);
        } else if (is(240)) {
            set(240, 240);
        } else if (p.b != 235) {
            done = false;
        }
    } else {
        done = false;
    }
    // No level matched: the vowel moves to 175 from the carried pitch, or stays level at 175 when
    // none is carried.
    if (!done) {
        if (p.a == 0) p.a = 175;
        p.b = 175;
    }
    out.push_back(phone(vowel, p.a, dur, p.b - p.a));
}

bool is_vowel(char c) {
    // The callers pass 0 at the end of the word, and strchr would find it as the terminator.
    return c != 0 && std::strchr("auoOeEi", c) != nullptr;
}

// Nothing but blanks and dots after position i.
bool last_phone(const std::string& s, size_t i) {
    return s.find_first_not_of(" .", i) == std::string::npos;
}

} // namespace

// Relies on a blank after each phone, the stress mark directly before its vowel and a dot between
// syllables; the fixed offsets below depend on it. Dots before the mark are not counted, and a
// word without a mark keeps '0' as its first figure.
std::string pri_prosodic_code(const std::string& s, const char* tag, const char* nextTag) {
    std::string code = "000";
    int n = 0;
    bool marked = false;
    const size_t len = s.size();
    for (size_t i = 0; i < len;) {
        if (s[i] == '\'') {
            ++n;
            marked = true;
            if (i + 3 >= len) { // the stressed vowel ends the word
                ++i;
                continue;
            }
            const char c = s[i + 3];
            if (c == '.') {
                ++n;
                i += 4;
                continue;
            }
            if (i + 5 >= len) {
                i += 4;
                continue;
            }
            if (s[i + 5] == '.') ++n;
            // In "b 'E l . l a " i + 7 is the phone after the dot and equals the closing l, so the
            // closure is '2'. In "s p 'o r t " i + 7 is past the end, so the t at i + 5 is
            // compared with r and gives '1'.
            const size_t j = i + 7 < len ? i + 7 : i + 5;
            code[1] = s[j] == c ? '2' : '1';
            i = j + 1;
            continue;
        }
        if (s[i] == '.' && marked) ++n;
        ++i;
    }
    code[0] = static_cast<char>('0' + (n > 9 ? 9 : n));
    if (nextTag == nullptr) {
        code[2] = '3';
    } else {
        // Later tests override earlier ones: a content word before "," first gets '1', then '2'.
        if (content(tag) && !content(nextTag)) code[2] = '1';
        const char first = nextTag[0];
        if (first != 0 && std::strchr(",:()'`\"", first)) code[2] = '2';
        if (first != 0 && std::strchr(".;", first)) code[2] = '3';
        if (first == '?') code[2] = '4';
    }
    return code;
}

void pri_emit_word(const std::string& code, const std::string& s, PitchState& p,
                   std::vector<ItaPhone>& out) {
    // The pitch reached by the word before becomes the carried start; a `b` of 0 means that this
    // word has no target yet.
    p.a = p.b;
    p.b = 0;
    bool final = false;
    const size_t len = s.size();
    for (size_t i = 0; i < len;) {
        const char c = s[i];
        const char next = i + 1 < len ? s[i + 1] : 0;
        if (c == ' ' || c == '.') {
            ++i;
            continue;
        }
        if (c == '\'' && is_vowel(next)) {
            const char v[2] = {next, 0};
            stressed(code, duration(v, false), p, v, out);
            i += 3;
            continue;
        }
        if (is_vowel(c)) {
            const char v[2] = {c, 0};
            unstressed(code, duration(v, false), last_phone(s, i + 1), final, p, v, out);
            i += 2;
            continue;
        }
        // A pair is an affricate only if the table has it: "ts" is, "ps" is not. Any other
        // consonant needs a blank after it, or its letter is skipped.
        std::string two = next == 's' || next == 'S' || next == 'z' || next == 'Z'
                              ? std::string{c, next}
                              : std::string();
        if (!two.empty() && (duration(two, true) > 0 || duration(two, false) > 0)) {
            // an affricate
        } else if (next == ' ') {
            two = std::string(1, c);
        } else {
            ++i;
            continue;
        }
        if (const int d = duration(two, true); d > 0) {
            out.push_back(phone(two, 0, d, 0));
            // Clears only `a`: a stressed vowel then takes its default start, while an unstressed
            // one still finds the last target in `b`.
            p.a = 0;
        } else if (const int dv = duration(two, false); dv > 0) {
            // A voiced consonant runs level at the word's last target, else at the carried pitch,
            // else at 175.
            if (p.a == 0 && p.b == 0)
                p.a = 175;
            else if (p.b != 0)
                p.a = p.b;
            out.push_back(phone(two, p.a, dv, 0));
        } else {
            ++i;
            continue;
        }
        i += two.size() + 1;
    }
}

// The start pitch goes low byte first into 4 and 5. Duration has a single byte and must stay below
// 256; the change is a signed byte, so -25 becomes 0xE7.
std::vector<uint8_t> pri_phone_payload(const ItaPhone& ph) {
    std::vector<uint8_t> b(12, 0);
    b[0] = 1;
    b[2] = static_cast<uint8_t>(ph.code[0]);
    b[3] = static_cast<uint8_t>(ph.code[1]);
    b[4] = static_cast<uint8_t>(ph.startPitch & 0xFF);
    b[5] = static_cast<uint8_t>((ph.startPitch >> 8) & 0xFF);
    b[8] = static_cast<uint8_t>(ph.duration);
    b[9] = static_cast<uint8_t>(static_cast<int8_t>(ph.pitchChange));
    return b;
}

ItaPhone pri_pause_phone() {
    return phone("#", 0, 200, 0);
}

} // namespace ita

// The in-text settings of the Russian main task (RusSettings.h): the keys
// of the settings tags and of the labels, their ranges, and what applying
// a tag, defining a label and using one do.
#include "russian/RusSettings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace rus {
namespace {

// Keeps the current speech settings and changes them from tags in the text. ApplySettingsTags
// finds a key, lets capture_defaults save the starting values, hands the number to apply and cuts
// the tag out; label tags go to DefineLabel or UseLabel instead. Both paths meet in apply, which
// goes by position in kLabelKeyList and either clamps a value or restores the saved default.
// EndSettingsText puts the defaults back and frees the labels.
RusSettings gSettings;

// Entries come zeroed from calloc, so an empty name marks a free one and state 0 an unset key.
// Both arrays run parallel to kLabelKeyList.
struct Label {
    char name[kLabelNameMax + 1];
    double value[kLabelKeys];
    int state[kLabelKeys]; // 0 unset, 1 restore the default, 2 use the value
};
Label* gLabels = nullptr;

const char* const kLabelKeyList[kLabelKeys] = {"Pause=",   "Pitch=",   "Time=",   "DLMute=",
                                               "DLPass=",  "Band=",    "DLLabel=", "DLLabel:",
                                               "Place1=",  "Place2=",  "Place3=", "Rgrup="};
// ProsodyParams entries of label positions 8 to 11.
const int kPlaceEntries[4] = {7, 12, 17, 22};

// NaN and infinity give the lower bound, which keeps the conversions to int in apply defined.
double clamp(double v, double lo, double hi) {
    if (!std::isfinite(v)) return lo;
    return v < lo ? lo : v > hi ? hi : v;
}

// The number of a tag value: at most 127 characters, read as a decimal.
double number_of(const char* text, size_t n) {
    char buf[kNumberTextMax + 1];
    if (n > kNumberTextMax) n = kNumberTextMax;
    std::memcpy(buf, text, n);
    buf[n] = 0;
    return std::atof(buf);
}

// Saves once until InitSettings clears `captured`, so the values are those from before the first
// tag. A default that is already nonzero is kept.
void capture_defaults() {
    RusSettings& s = gSettings;
    if (s.captured) return;
    s.captured = true;
    if (s.pauseDefault == 0) s.pauseDefault = s.pauseFactor;
    if (s.pitchDefault == 0) s.pitchDefault = s.basePitch;
    if (s.muteDefault == 0) s.muteDefault = s.pendingMute;
    for (int i = 0; i < kProsodyCount; ++i)
        if (s.prosodyDefault[i] == 0) s.prosodyDefault[i] = s.prosody[i];
}

// Position 0..11 of the key list: the value, or its default when restore.
void apply(int position, double v, bool restore) {
    RusSettings& s = gSettings;
    switch (position) {
    case 0: s.pauseFactor = restore ? s.pauseDefault : clamp(v, 0, 100); break;
    case 1: s.basePitch = restore ? s.pitchDefault : static_cast<int>(clamp(v, 0, 1000)); break;
    case 2: s.prosody[kTime] = restore ? s.prosodyDefault[kTime] : static_cast<float>(clamp(v, 0, 100)); break;
    case 3: s.pendingMute = restore ? s.muteDefault : clamp(v, 0, 100000); break;
    // dlPass has no saved default, so a restore leaves it alone; EndSettingsText sets it to 0.
    case 4: if (!restore) s.dlPass = static_cast<int>(clamp(v, 0, 10000)); break;
    case 5: s.prosody[kBand] = restore ? s.prosodyDefault[kBand] : static_cast<float>(clamp(v, 0, 100)); break;
    case 8: case 9: case 10: case 11: {
        const int e = kPlaceEntries[position - 8];
        s.prosody[e] = restore ? s.prosodyDefault[e] : static_cast<float>(clamp(v, -1000, 1000));
        break;
    }
    default: break;
    }
}

} // namespace

RusSettings& Settings() {
    return gSettings;
}

void InitSettings() {
    gSettings = RusSettings{};
    gSettings.basePitch = LoadedBasePitch();
    for (int i = 0; i < kProsodyCount; ++i)
        gSettings.prosody[i] = ProsodyFile(i);
}

void FreeLabels() {
    std::free(gLabels);
    gLabels = nullptr;
}

void EndSettingsText() {
    RusSettings& s = gSettings;
    // `captured` stays true, so the next text goes on with the same saved defaults.
    if (s.captured) {
        s.pauseFactor = s.pauseDefault;
        s.basePitch = s.pitchDefault;
        s.pendingMute = s.muteDefault;
        std::memcpy(s.prosody, s.prosodyDefault, sizeof s.prosody);
    }
    s.dlPass = 0;
    FreeLabels();
}

// Fills the entry of that name or a free one; with neither, the definition is dropped. Keys
// missing from a repeated definition keep what they had. `slow Time=1.5,Pitch=}` stores 1.5 with
// state 2 for Time and state 1 for Pitch.
void DefineLabel(const char* text) {
    if (!gLabels) {
        gLabels = static_cast<Label*>(std::calloc(kLabelCount, sizeof(Label)));
        if (!gLabels) return;
    }
    const char* blank = std::strchr(text, ' ');
    if (!blank) return;
    size_t n = static_cast<size_t>(blank - text);
    if (n > kLabelNameMax) n = kLabelNameMax; // a longer name is cut
    char name[kLabelNameMax + 1];
    std::memcpy(name, text, n);
    name[n] = 0;
    Label* label = nullptr;
    for (int i = 0; i < kLabelCount && !label; ++i)
        if (gLabels[i].name[0] && std::strcmp(gLabels[i].name, name) == 0) label = &gLabels[i];
    for (int i = 0; i < kLabelCount && !label; ++i)
        if (!gLabels[i].name[0]) {
            label = &gLabels[i];
            std::memcpy(label->name, name, n + 1);
        }
    if (!label) return;
    const char* rest = blank + 1;
    const char* end = std::strchr(rest, '}');
    const size_t restLen = end ? static_cast<size_t>(end - rest) : std::strlen(rest);
    for (size_t i = 0; i < restLen;) {
        size_t j = i;
        while (j < restLen && rest[j] != ',')
            ++j;
        const std::string_view item(rest + i, j - i);
        for (int k = 0; k < kLabelKeys; ++k) {
            if (item.find(kLabelKeyList[k]) == std::string_view::npos) continue;
            const size_t kl = std::strlen(kLabelKeyList[k]);
            if (kl < item.size()) {
                label->value[k] = number_of(item.data() + kl, item.size() - kl);
                label->state[k] = 2;
            } else {
                label->state[k] = 1;
            }
        }
        i = j + 1;
    }
}

void UseLabel(const char* name) {
    if (!gLabels) return;
    for (int i = 0; i < kLabelCount; ++i) {
        Label& l = gLabels[i];
        if (!l.name[0] || std::strcmp(l.name, name) != 0) continue;
        for (int k = 0; k < kLabelKeys; ++k) {
            // Positions 6 and 7 are the label keys themselves, which a label does not apply.
            if (k == 6 || k == 7) continue;
            if (l.state[k] == 2) apply(k, l.value[k], false);
            if (l.state[k] == 1 && k != 4) apply(k, 0, true);
        }
        return;
    }
}

// Takes tags in the order of kKeys, not of the text, and searches afresh after each cut. A pass
// removes at least the key, so the loop ends. kPositions turns an index of kKeys into one of
// kLabelKeyList.
void ApplySettingsTags(char* text, size_t size) {
    static const char* const kKeys[] = {"DLLabel=", "DLLabel:", "Pause=", "Pitch=",
                                        "Time=",    "DLMute=",  "DLPass=", "Band="};
    static const int kPositions[] = {6, 7, 0, 1, 2, 3, 4, 5};
    if (size == 0) return;
    text[size - 1] = 0;
    for (;;) {
        int which = -1;
        char* at = nullptr;
        for (int i = 0; i < 8 && which < 0; ++i)
            if ((at = std::strstr(text, kKeys[i]))) which = i;
        if (which < 0) return;
        capture_defaults();
        const size_t kl = std::strlen(kKeys[which]);
        char* value = at + kl;
        char* close = std::strchr(value, '}');
        const size_t vlen = close ? static_cast<size_t>(close - value) : std::strlen(value);
        if (which == 0) {
            // A label tag uses up the whole text, and other tags beside it are not applied.
            DefineLabel(value);
            text[0] = 0;
            return;
        }
        if (which == 1) {
            char name[kLabelNameMax + 1];
            // Cut to the same length as in DefineLabel, so an overlong name still finds its entry.
            const size_t n = vlen < kLabelNameMax ? vlen : kLabelNameMax;
            std::memcpy(name, value, n);
            name[n] = 0;
            UseLabel(name);
            text[0] = 0;
            return;
        }
        const int position = kPositions[which];
        const double v = number_of(value, vlen);
        // For Band an empty value restores the default and 0 is a real value; DLPass is not
        // restored at all. For the rest 0 restores, and so does text without a number, since atof
        // gives 0 for it.
        if (position == 5)
            apply(position, v, vlen == 0);
        else if (position == 4)
            apply(position, v, false);
        else
            apply(position, v, v == 0);
        // The tag goes, from the character before the key through its brace.
        char* from = at > text ? at - 1 : at;
        char* to = close ? close + 1 : value + vlen;
        std::memmove(from, to, std::strlen(to) + 1);
    }
}

} // namespace rus

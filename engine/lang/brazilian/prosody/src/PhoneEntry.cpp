// The phoneme description reader and the phone-record operations (see
// PhoneEntry.h).
#include "bpsd/PhoneEntry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the text of the phoneme description into inventory rows and edits the timing of single
// phones. The parser cuts the text into lines, Fields splits a line, and ClassOf and Integer check
// its fields before a row is added. The duration functions change duration and factor together, so
// that ClampPhoneFactor can later divide the factor out again. SetPitchPoints derives part lengths
// from the current duration, so it belongs after the last duration change.
bool Prefix(std::string_view field, std::string_view word) {
    return field.substr(0, word.size()) == word;
}

// The index found is the class value itself, so the word order must match the BRZ_PHONE_
// constants. Only the beginning has to match, so longer words pass too.
int ClassOf(std::string_view w) {
    static constexpr std::string_view kWords[] = {"Vogal",    "Liquida",   "Nasal",
                                                  "Oclusiva", "Fricativa", "Silencio"};
    for (int i = 0; i < 6; ++i)
        if (Prefix(w, kWords[i])) return i;
    return -1;
}

bool Integer(std::string_view w, int32_t* out) {
    std::string s(w);
    char* end = nullptr;
    // strtol sets errno only on failure, so an older error would otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

int ParsePhonemeDescription(PhoneInventory& list, std::string_view text) {
    list.clear();
    size_t at = 0;
    while (at < text.size()) {
        // An end-of-file character or a zero counts only at the start of a line.
        if (text[at] == '\x1A' || text[at] == 0) break;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The cut comes before the comment search, so fields beyond 199 characters are lost.
        if (line.size() > BRZ_PHONE_LINE_MAX) line = line.substr(0, BRZ_PHONE_LINE_MAX);
        const size_t comment = line.find("//");
        if (comment != std::string_view::npos) line = line.substr(0, comment);
        std::vector<std::string_view> f = Fields(line);
        if (f.empty()) continue;
        PhoneEntry e;
        const int cls = f.size() > 1 ? ClassOf(f[1]) : -1;
        const bool voiceless = f.size() > 2 && Prefix(f[2], "Surda");
        const bool voiced = f.size() > 2 && Prefix(f[2], "Sonora");
        // The size test stands first because f[3] and f[4] exist only with five fields; further
        // fields are ignored.
        if (f.size() < 5 || cls < 0 || !(voiceless || voiced) || !Integer(f[3], &e.attribute) ||
            !Integer(f[4], &e.timing.duration))
            return 0;
        e.code = std::string(f[0]);
        e.cls = cls;
        e.voiceless = voiceless ? 1 : 0;
        list.push_back(std::move(e));
    }
    return 1;
}

void FreePhonemeDescription(PhoneInventory& list) {
    list.clear();
}

size_t FindPhonemeEntry(const PhoneInventory& list, std::string_view code) {
    if (!code.empty() && code[0] == '\'') code.remove_prefix(1);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return i;
    return list.empty() ? 0 : list.size() - 1;
}

const PhoneEntry& PhonemeByName(const PhoneInventory& list, std::string_view code) {
    return list[FindPhonemeEntry(list, code)];
}

const std::string& PhonemeNameAt(const PhoneInventory& list, size_t position) {
    return list[position].code;
}

void ScalePhoneDuration(PhoneEntry& p, float factor) {
    // The duration is truncated but the factor is not: 75 ms scaled by 0.5 gives 37 ms and factor
    // 0.5.
    p.timing.duration = static_cast<int32_t>(static_cast<float>(p.timing.duration) * factor);
    p.factor *= factor;
}

void SetPhoneDuration(PhoneEntry& p, float duration) {
    // An entry of no duration keeps its factor: there is nothing to scale from.
    if (p.timing.duration != 0) p.factor *= duration / static_cast<float>(p.timing.duration);
    p.timing.duration = static_cast<int32_t>(duration);
}

void ClampPhoneFactor(PhoneEntry& p, float vowelLow, float vowelHigh, float otherLow,
                      float otherHigh) {
    float low = otherLow, high = otherHigh;
    if (p.cls == BRZ_PHONE_VOWEL) low = vowelLow, high = vowelHigh;
    if (p.cls == BRZ_PHONE_SILENCE) low = 0.0f, high = 100.0f;
    float limit;
    if (p.factor > high)
        limit = high;
    else if (p.factor < low)
        limit = low;
    else
        return;
    // Undoes the accumulated factor, then applies the limit. With 150 ms, factor 2.0 and a high
    // limit of 1.5, the base is 75 and the result 112 ms. A zero factor cannot be divided out, so
    // the duration stays.
    if (p.factor != 0.0f) {
        const int32_t base = static_cast<int32_t>(static_cast<float>(p.timing.duration) / p.factor);
        p.timing.duration = static_cast<int32_t>(static_cast<float>(base) * limit);
    }
    p.factor = limit;
}

void SetPitchPoints(PhoneEntry& p, int n, const float* fractions, const int32_t* values) {
    // Reads n fractions and n + 1 values. Parts are truncated one by one and may sum to less than
    // the duration: 75 ms in two halves gives 37 and 37.
    p.timing.parts.assign(static_cast<size_t>(n), 0);
    p.timing.points.assign(values, values + n + 1);
    for (int i = 0; i < n; ++i)
        p.timing.parts[static_cast<size_t>(i)] =
            static_cast<int32_t>(static_cast<float>(p.timing.duration) * fractions[i]);
}

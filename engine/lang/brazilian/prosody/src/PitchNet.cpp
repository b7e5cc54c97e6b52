// The pitch network (see PitchNet.h): build, forward pass, inputs and the
// pitch points of a syllable from its outputs.
#include "bpsd/PitchNet.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Assembles the value low byte first, so neither the host's byte order nor the alignment of p
// matters. Widening to uint32_t comes before the shift because a promoted int shifted by 24 could
// run into the sign bit.
int32_t Load32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

float LoadF32(const uint8_t* p) {
    const uint32_t u = static_cast<uint32_t>(Load32(p));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Kind 0 is a logistic curve between 0 and 1 that uses the gain; the other branch runs from -1 to
// 1 with a fixed slope of 0.66 and ignores the gain. For s = 0 they give 0.5 and 0.
float Activate(int kind, float gain, float s) {
    if (kind == 0)
        return static_cast<float>(1.0 / (1.0 + std::exp(-static_cast<double>(gain) * s)));
    return static_cast<float>(2.0 / (1.0 + std::exp(-0.66 * static_cast<double>(s))) - 1.0);
}

float Clamp(long double s) {
    if (s > 2000.0L) return 2000.0f;
    if (s < -2000.0L) return -2000.0f;
    return static_cast<float>(s);
}

// Writes the lowest `count` bits of v, least significant first, as 1.0 or 0.0; higher bits are
// lost. With count 4, v = 5 gives 1, 0, 1, 0.
void Bits(float* out, int count, int32_t v) {
    for (int i = 0; i < count; ++i)
        out[i] = (v >> i) & 1 ? 1.0f : 0.0f;
}

// Features 0 and -1 give no bits.
void FeatureBits(float* out, int32_t v) {
    Bits(out, 5, v == 0 || v == -1 ? 0 : v);
}

constexpr std::string_view kVowels[15] = {"AA", "aa", "a~", "EE", "ee", "e~", "II", "ii",
                                          "i~", "OO", "oo", "o~", "UU", "uu", "u~"};
// The position in this table plus one is the code VowelCode returns, so its order is part of the
// network's input format. The order of kVowels is free, as that table serves only as a set.
constexpr std::string_view kVowelCodes[15] = {"AA", "a~", "aa", "EE", "e~", "ee", "II", "i~",
                                              "ii", "OO", "o~", "oo", "UU", "u~", "uu"};

// The view points into the entry's own code, so it must not outlive p.
std::string_view Code2(const PhoneEntry& p) {
    return std::string_view(p.code).substr(0, 2);
}

bool NetVowel(const PhoneEntry& p) {
    for (std::string_view v : kVowels)
        if (Code2(p) == v) return true;
    return false;
}

// A single vowel gets 1 to 15, so "aa" gives 3. Longer strings get 16 when the second character is
// a tilde or the first is one of the listed letters ("AAII"), otherwise 17 ("aaII"). A syllable
// without a vowel also gives 17.
int VowelCode(const std::string& vowels) {
    for (int i = 0; i < 15; ++i)
        if (vowels == kVowelCodes[i]) return i + 1;
    if (vowels.size() >= 2 && vowels[1] == '~') return 16;
    if (!vowels.empty() && std::strchr("AEIOUeo", vowels[0]) != nullptr) return 16;
    return 17;
}

int RecodeClass(int c) {
    static constexpr int kMap[14] = {1, 7, 6, 12, 4, 5, 8, 9, 10, 13, 11, 14, 2, 3};
    return c >= 0 && c < 14 ? kMap[c] : c;
}

void Points(PhoneEntry& p, int32_t a, int32_t b) {
    const float f[1] = {1.0f};
    const int32_t v[2] = {a, b};
    SetPitchPoints(p, 1, f, v);
}

void HalfParts(PhoneEntry& p, int32_t a, int32_t b, int32_t c) {
    const float f[2] = {0.5f, 0.5f};
    const int32_t v[3] = {a, b, c};
    SetPitchPoints(p, 2, f, v);
}

} // namespace

// Returns 1 only when the header and both weight tables fit in the block. Bytes left over after
// the weights are accepted here; SynapsesDamage is the stricter check. A refusal after the header
// was read leaves the new dimensions in net but no weights.
int NetInit(PitchNet& net, const uint8_t* block, size_t size) {
    NetFree(net);
    if (block == nullptr || size < PSD_NET_HEADER) return 0;
    net.nIn = Load32(block);
    net.nOut = Load32(block + 4);
    net.nHid = Load32(block + 8);
    net.kind = Load32(block + 12);
    net.gain = LoadF32(block + 16);
    for (int i = 0; i < 5; ++i)
        net.extra[static_cast<size_t>(i)] = Load32(block + 20 + 4 * i);
    if (net.nIn <= 0 || net.nOut <= 0 || net.nHid <= 0 || net.nIn > 4096 || net.nOut > 4096 ||
        net.nHid > 4096)
        return 0;
    // With each dimension at most 4096, a product is at most 16,777,216, so the byte count in the
    // size check below cannot overflow.
    const size_t n1 = static_cast<size_t>(net.nIn) * static_cast<size_t>(net.nHid);
    const size_t n2 = static_cast<size_t>(net.nHid) * static_cast<size_t>(net.nOut);
    if (PSD_NET_HEADER + 4 * (n1 + n2) > size) return 0;
    net.w1.resize(n1);
    net.w2.resize(n2);
    net.hidden.assign(static_cast<size_t>(net.nHid), 0.0f);
    const uint8_t* p = block + PSD_NET_HEADER;
    for (size_t i = 0; i < n1; ++i, p += 4)
        net.w1[i] = LoadF32(p);
    for (size_t i = 0; i < n2; ++i, p += 4)
        net.w2[i] = LoadF32(p);
    return 1;
}

// Weights are stored by source unit: w1 holds nHid values for each input, w2 nOut values for each
// hidden unit. For a kind other than 0 or 1 nothing is written and output keeps what the caller
// put there.
void NetForward(PitchNet& net, const float* input, float* output) {
    const bool known = net.kind == 0 || net.kind == 1;
    const size_t nHid = static_cast<size_t>(net.nHid);
    const size_t nOut = static_cast<size_t>(net.nOut);
    // Unit 0 is not computed; it keeps the 0 that NetInit assigned.
    for (size_t h = 1; h < nHid; ++h) {
        long double s = 0.0L;
        for (size_t i = 0; i < static_cast<size_t>(net.nIn); ++i)
            s += static_cast<long double>(net.w1[i * nHid + h]) * input[i];
        if (known) net.hidden[h] = Activate(net.kind, net.gain, Clamp(s));
    }
    for (size_t o = 0; o < nOut; ++o) {
        long double s = 0.0L;
        for (size_t h = 0; h < nHid; ++h)
            s += static_cast<long double>(net.w2[h * nOut + o]) * net.hidden[h];
        if (known) output[o] = Activate(net.kind, net.gain, Clamp(s));
    }
}

// Only the vectors are emptied. The dimensions stay, so NetForward must not run again before a
// successful NetInit.
void NetFree(PitchNet& net) {
    net.w1.clear();
    net.w2.clear();
    net.hidden.clear();
}

// Fills indices 0 to 82, so `in` needs room for 83 floats. The positions are fixed by the trained
// weights; moving one field makes the network read it as another.
void NetBuildInputs(const std::vector<PhoneEntry>& syl, int previousPitch, const NetWordContext& w,
                    int position, float* in) {
    in[0] = 1.0f;
    FeatureBits(in + 1, w.feature1);
    FeatureBits(in + 6, w.feature2);
    for (int k = 0; k < 5; ++k) {
        FeatureBits(in + 11 + 5 * k, w.before[static_cast<size_t>(k)]);
        FeatureBits(in + 36 + 5 * k, w.after[static_cast<size_t>(k)]);
    }
    Bits(in + 61, 4, w.stressCode + 1);
    Bits(in + 65, 4, RecodeClass(w.gramClass));
    in[69] = w.nucleus ? 1.0f : -1.0f;
    in[70] = -1.0f;
    // Shifts positions so that -5 becomes 0 and lower ones are held at 0. Four bits reach up to
    // position 10.
    const int rel = position + 5;
    Bits(in + 71, 4, rel < 0 ? 0 : rel);
    // Pitch is coded as the base-500 logarithm of its height above 100; using 1 for anything below
    // 101 keeps the logarithm at 0 or more. A pitch of 200 gives log 100 / log 500, about 0.741.
    const double x = previousPitch >= 101 ? previousPitch - 100 : 1;
    in[75] = static_cast<float>(std::log10(x) / std::log10(500.0));
    std::string vowels;
    int first = -1, last = -1;
    for (size_t i = 0; i < syl.size(); ++i)
        if (NetVowel(syl[i])) {
            vowels += Code2(syl[i]);
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    Bits(in + 76, 5, VowelCode(vowels));
    in[81] = first == 0 ? -1.0f : 1.0f;
    in[82] = last >= 0 && last == static_cast<int>(syl.size()) ? -1.0f : 1.0f;
}

// Spreads five pitch values over the syllable: p[0] to p[1] before the vowel, p[1] to p[3] across
// it and p[3] to p[4] after it. Neighbouring phones share an end value, so the contour has no
// jumps. Vowels are told by cls here, not by code as in NetBuildInputs.
void NetApplyOutputs(std::vector<PhoneEntry>& syl, const int32_t* p) {
    bool seenVowel = false;
    for (size_t i = 0; i < syl.size(); ++i) {
        PhoneEntry& ph = syl[i];
        if (ph.cls != BRZ_PHONE_VOWEL) {
            if (seenVowel)
                Points(ph, p[3], p[4]);
            else
                Points(ph, p[0], p[1]);
            continue;
        }
        seenVowel = true;
        if (i + 1 < syl.size() && syl[i + 1].cls == BRZ_PHONE_VOWEL) {
            Points(ph, p[1], p[2]);
            Points(syl[i + 1], p[2], p[3]);
            if (i + 2 < syl.size()) {
                if (syl[i + 2].cls != BRZ_PHONE_VOWEL)
                    Points(syl[i + 2], p[3], p[4]);
                else
                    Points(syl[i + 2], p[3], p[3]);
                // The phones at i + 1 and i + 2 already have their points; the loop's own
                // increment then moves past the group.
                i += 2;
            } else {
                i += 1;
            }
            continue;
        }
        HalfParts(ph, p[1], p[2], p[3]);
    }
}

int NetInputs(PitchNet& net, std::vector<PhoneEntry>& syl, int previousPitch,
              const NetWordContext& word, int position) {
    std::array<float, PSD_NET_INPUTS> in{};
    std::array<float, PSD_NET_OUTPUTS> out{};
    NetBuildInputs(syl, previousPitch, word, position, in.data());
    if (net.nIn == PSD_NET_INPUTS && net.nOut == PSD_NET_OUTPUTS)
        NetForward(net, in.data(), out.data());
    int32_t p[PSD_NET_OUTPUTS];
    int sum = 0;
    for (int k = 0; k < PSD_NET_OUTPUTS; ++k) {
        // Undoes the base-500 logarithm of the pitch input: 0.741 gives about 200. If the network
        // has another shape, `out` stays zero and each pitch is 101.
        p[k] = static_cast<int32_t>(
            std::pow(500.0, static_cast<double>(out[static_cast<size_t>(k)])) + 100.0);
        sum += p[k];
    }
    NetApplyOutputs(syl, p);
    return sum / PSD_NET_OUTPUTS;
}

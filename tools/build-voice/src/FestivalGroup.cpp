// Reads festival diphone group files: a text index, then for each diphone an
// EST track (text header, binary frames: time, break flag, channels) and a
// snd (.au) residual. Every offset and count taken from the file is checked
// against the file's size before use.
#include "buildvoice/FestivalGroup.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace buildvoice {

namespace {

// Hands back false so that a failing check is one return statement. ReadGroupFile, which returns
// an optional, uses it only to store the message.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// A text header of "Key value" lines ending at "EST_Header_End\n"; returns
// the offset after it or -1.
int64_t ReadHeader(const std::string& b, int64_t at, std::map<std::string, std::string>* keys) {
    // Lines are consumed whole, newline included, so the returned offset is the first byte after
    // the header: the first index entry or the first binary frame. A last line without a newline
    // counts as a header cut short.
    while (at < static_cast<int64_t>(b.size())) {
        const size_t nl = b.find('\n', static_cast<size_t>(at));
        if (nl == std::string::npos) return -1;
        const std::string line = b.substr(static_cast<size_t>(at), nl - static_cast<size_t>(at));
        at = static_cast<int64_t>(nl) + 1;
        if (line == "EST_Header_End") return at;
        // Only the first space splits, so a value may hold spaces itself. A repeated key keeps its
        // last value, and a line without a space is passed over.
        const size_t sp = line.find(' ');
        if (sp != std::string::npos) (*keys)[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return -1;
}

// The caller must have checked that four bytes are there. Each byte goes through uint8_t first:
// where char is signed, a byte from 0x80 up would otherwise be sign-extended and spill ones into
// the higher bytes.
uint32_t Be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

// The word is put together by shifts, so the result does not depend on the host's byte order.
// Little-endian bytes 00 00 80 3F make 0x3F800000, which is 1.0.
float Float(const std::string& b, size_t at, bool little) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<uint32_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(i)]));
        u |= little ? byte << (8 * i) : byte << (8 * (3 - i));
    }
    float f;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy(&f, &u, 4);
    return f;
}

// G.711 mu-law expansion.
int MuLaw(uint8_t c) {
    // Mu-law bytes are stored inverted; after the complement the top bit is the sign, then come
    // three exponent bits and four mantissa bits.
    c = static_cast<uint8_t>(~c);
    const int exponent = (c >> 4) & 7, mantissa = c & 15;
    // Byte 0xFF becomes 0 and gives 0. Byte 0x00 becomes 0xFF: exponent 7, mantissa 15, (120 +
    // 132) << 7 = 32256, less 132 is 32124, returned negative.
    const int magnitude = (((mantissa << 3) + 0x84) << exponent) - 0x84;
    return (c & 0x80) ? -magnitude : magnitude;
}

} // namespace

// Keeps the whole file in memory and parses only the index. ReadTrack and ReadResidual decode one
// entry at a time from the same bytes, so the GroupFile has to outlive those calls.
std::optional<GroupFile> ReadGroupFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        Fail(error, "cannot open " + file.string());
        return std::nullopt;
    }
    GroupFile g;
    std::stringstream ss;
    ss << f.rdbuf();
    g.bytes = ss.str();
    std::map<std::string, std::string> keys;
    if (g.bytes.rfind("EST_File index\n", 0) != 0) {
        Fail(error, file.string() + ": not an EST index file");
        return std::nullopt;
    }
    int64_t at = ReadHeader(g.bytes, 0, &keys);
    // A missing key reads as an empty string through operator[], so it fails these comparisons
    // like a wrong value.
    if (at < 0 || keys["DataFormat"] != "grouped" || keys["track_file_format"] != "est_binary" ||
        keys["sig_file_format"] != "snd") {
        Fail(error, file.string() + ": not a grouped index of est_binary tracks and snd signals");
        return std::nullopt;
    }
    // Text that is no number converts to 0 and is refused with the negative counts.
    const long count = std::strtol(keys["NumEntries"].c_str(), nullptr, 10);
    if (count <= 0 || count > 100000) {
        Fail(error, file.string() + ": bad NumEntries");
        return std::nullopt;
    }
    for (long i = 0; i < count; ++i) {
        const size_t nl = g.bytes.find('\n', static_cast<size_t>(at));
        if (nl == std::string::npos) {
            Fail(error, file.string() + ": index cut short");
            return std::nullopt;
        }
        std::istringstream line(g.bytes.substr(static_cast<size_t>(at), nl - static_cast<size_t>(at)));
        GroupEntry e;
        if (!(line >> e.name >> e.trackAt >> e.waveAt >> e.middleFrame) || e.trackAt < 0 ||
            e.waveAt < 0 || e.middleFrame < 0) {
            Fail(error, file.string() + ": bad index entry " + std::to_string(i + 1));
            return std::nullopt;
        }
        g.entries.push_back(e);
        at = static_cast<int64_t>(nl) + 1;
    }
    // The position after the last index line is the base of the entries' offsets: trackAt and
    // waveAt count from here, not from the start of the file.
    g.dataAt = at;
    return g;
}

bool ReadTrack(const GroupFile& g, const GroupEntry& e, LpcTrack* out, std::string* error) {
    const int64_t start = g.dataAt + e.trackAt;
    // The range test has to come first, since compare throws when its position is past the end of
    // the string. A remainder shorter than the magic line simply compares unequal.
    if (start >= static_cast<int64_t>(g.bytes.size()) ||
        g.bytes.compare(static_cast<size_t>(start), 15, "EST_File Track\n") != 0)
        return Fail(error, e.name + ": no track at its offset");
    std::map<std::string, std::string> keys;
    const int64_t data = ReadHeader(g.bytes, start, &keys);
    if (data < 0 || keys["DataType"] != "binary") return Fail(error, e.name + ": not a binary track");
    const long frames = std::strtol(keys["NumFrames"].c_str(), nullptr, 10);
    const long channels = std::strtol(keys["NumChannels"].c_str(), nullptr, 10);
    const bool breaks = keys["BreaksPresent"] == "true";
    // Any value other than 01, or no ByteOrder at all, is read as big-endian.
    const bool little = keys["ByteOrder"] == "01";
    // At least two channels are needed because LpcResynthesise skips channel 0.
    if (frames <= 0 || frames > 10000 || channels < 2 || channels > 64)
        return Fail(error, e.name + ": bad track size");
    // Every field is a 4-byte float: the time, the break flag if present, then the channels. With
    // breaks and 17 channels a frame takes 4 * (1 + 1 + 17) = 76 bytes.
    const int64_t perFrame = 4 * (1 + (breaks ? 1 : 0) + channels);
    if (data + perFrame * frames > static_cast<int64_t>(g.bytes.size()))
        return Fail(error, e.name + ": track runs past the file");
    out->times.clear();
    out->coefs.clear();
    for (long i = 0; i < frames; ++i) {
        size_t at = static_cast<size_t>(data + perFrame * i);
        out->times.push_back(Float(g.bytes, at, little));
        // Steps over the time and, if present, the break flag, whose value is not used.
        at += breaks ? 8 : 4;
        std::vector<float> c;
        for (long j = 0; j < channels; ++j)
            c.push_back(Float(g.bytes, at + 4 * static_cast<size_t>(j), little));
        out->coefs.push_back(std::move(c));
    }
    return true;
}

bool ReadResidual(const GroupFile& g, const GroupEntry& e, std::vector<float>* out, int* rate,
                  std::string* error) {
    const int64_t start = g.dataAt + e.waveAt;
    const int64_t size = static_cast<int64_t>(g.bytes.size());
    if (start + 24 > size || g.bytes.compare(static_cast<size_t>(start), 4, ".snd") != 0)
        return Fail(error, e.name + ": no snd signal at its offset");
    const auto s = static_cast<size_t>(start);
    const uint32_t header = Be32(g.bytes, s + 4), bytes = Be32(g.bytes, s + 8),
                   encoding = Be32(g.bytes, s + 12), r = Be32(g.bytes, s + 16),
                   channels = Be32(g.bytes, s + 20);
    // The 32-bit header and data sizes are added in 64 bits, so large values cannot wrap round and
    // pass the size test.
    if (channels != 1 || r < 4000 || r > 48000 || header < 24 ||
        start + header + static_cast<int64_t>(bytes) > size)
        return Fail(error, e.name + ": bad snd header");
    out->clear();
    // The samples start where the header's own size field says, which may be beyond the 24 bytes
    // read here.
    const size_t d = s + header;
    if (encoding == 1) {
        for (uint32_t i = 0; i < bytes; ++i)
            out->push_back(static_cast<float>(MuLaw(static_cast<uint8_t>(g.bytes[d + i]))));
    } else if (encoding == 3) {
        // An odd last byte is dropped: 5 bytes give the two samples at 0 and 2.
        for (uint32_t i = 0; i + 1 < bytes; i += 2) {
            const auto v = static_cast<int16_t>(static_cast<uint8_t>(g.bytes[d + i]) << 8 |
                                                static_cast<uint8_t>(g.bytes[d + i + 1]));
            out->push_back(static_cast<float>(v));
        }
    } else {
        return Fail(error, e.name + ": snd encoding " + std::to_string(encoding) + " not read");
    }
    *rate = static_cast<int>(r);
    return true;
}

// An all-pole filter: each output sample is the residual plus a weighted sum of earlier outputs.
// The history in y runs on across frames, so a change of coefficients does not restart the filter.
// Needs one coefficient row per time, as ReadTrack fills them.
std::vector<float> LpcResynthesise(const LpcTrack& t, const std::vector<float>& residual, int rate) {
    const size_t n = residual.size();
    std::vector<double> y(n, 0.0);
    size_t from = 0;
    for (size_t i = 0; i < t.times.size() && from < n; ++i) {
        size_t to = n;
        // A frame's coefficients hold up to halfway to the next frame's time, and the last frame's
        // to the end of the residual. Times 0.125 and 0.25 s at 16000 Hz change over at sample
        // 3000.
        if (i + 1 < t.times.size()) {
            const auto mid = static_cast<long long>((static_cast<double>(t.times[i]) +
                                                     static_cast<double>(t.times[i + 1])) *
                                                    rate) /
                             2;
            // A negative midpoint is raised to 0 before the cast, which would otherwise turn it
            // into a huge unsigned index.
            to = std::min(n, static_cast<size_t>(std::max(0LL, mid)));
        }
        const std::vector<float>& a = t.coefs[i];
        for (size_t k = from; k < to; ++k) {
            double s = residual[k];
            // The j <= k test keeps the first samples from reaching before the start of the
            // signal.
            for (size_t j = 1; j < a.size() && j <= k; ++j)
                s += static_cast<double>(a[j]) * y[k - j];
            y[k] = s;
        }
        // When times run backwards the frame covers no samples and the position stays, so no
        // sample is filtered twice.
        from = std::max(from, to);
    }
    std::vector<float> out(n);
    for (size_t k = 0; k < n; ++k)
        out[k] = static_cast<float>(y[k]);
    return out;
}

} // namespace buildvoice

// The WAV file of the test client; see WavWriter.h for the layout.
#include "WavWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// Bytes are taken by shifting, so the file is little-endian on any host: a rate of 8000 (0x1F40)
// starts with 40 1F.
void le16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The cast to uint8_t comes before widening because char may be signed, and a byte such as 0xFF
// would then spread its sign into the upper bits. The caller makes sure that at + 1 lies inside s.
uint16_t get16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) |
                                 (static_cast<uint8_t>(s[at + 1]) << 8));
}
uint32_t get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

} // namespace

WavWriter::~WavWriter() {
    if (file_ != nullptr) close();
}

// Leaves the position just after the 44 bytes, so the first append lands there.
bool WavWriter::writeHeader(uint32_t dataBytes, bool final) {
    uint8_t h[kWavHeaderSize];
    std::memcpy(h, "RIFF", 4);
    // The 36 is the header without its first 8 bytes: with 4 data bytes the field holds 40.
    le32(h + 4, final ? 36 + dataBytes : 0);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    le32(h + 16, 16);
    le16(h + 20, 1);
    le16(h + 22, 1);
    le32(h + 24, rate_);
    le32(h + 28, 2 * rate_);
    le16(h + 32, 2);
    le16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    le32(h + 40, dataBytes);
    if (stream_ && !final) {
        le32(h + 4, 0xFFFFFFFFu);
        le32(h + 40, 0xFFFFFFFFu - 36);
        return std::fwrite(h, 1, sizeof h, file_) == sizeof h && std::fflush(file_) == 0;
    }
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h;
}

bool WavWriter::openStream(FILE* stream, uint32_t rate) {
    if (file_ != nullptr) close();
    if (stream == nullptr) return false;
    file_ = stream;
    stream_ = true;
    rate_ = rate;
    dataBytes_ = 0;
    // On failure file_ stays set: append then refuses, and close still has to release it.
    failed_ = !writeHeader(0, false);
    return !failed_;
}

bool WavWriter::open(const std::string& path, uint32_t rate) {
    if (file_ != nullptr) close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return false;
    // Blocks of samples are larger than stdio's own buffer, which cut each
    // into two writes; this one takes many blocks a write.
    buffer_ = std::make_unique<char[]>(kFileBufferSize);
    // setvbuf has to come before any other operation on the file, so before writeHeader.
    std::setvbuf(file_, buffer_.get(), _IOFBF, kFileBufferSize);
    stream_ = false;
    rate_ = rate;
    dataBytes_ = 0;
    failed_ = !writeHeader(0, false);
    return !failed_;
}

bool WavWriter::append(std::span<const uint8_t> bytes) {
    if (file_ == nullptr || failed_) return false;
    // Keeps 36 + dataBytes_ within the header's 32-bit field; the sum itself is 64-bit and cannot
    // wrap here.
    if (dataBytes_ + bytes.size() > 0xFFFFFFFFu - 36) {
        failed_ = true;
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        (stream_ && std::fflush(file_) != 0)) {
        // The failure sticks, since part of the block may already be written without being
        // counted.
        failed_ = true;
        return false;
    }
    dataBytes_ += bytes.size();
    return true;
}

bool WavWriter::close() {
    if (file_ == nullptr) return false;
    bool ok;
    if (stream_) {
        // A file behind the stream gets its sizes; a pipe keeps the header.
        ok = !failed_ && std::fflush(file_) == 0;
        // A pipe fails the seek and ok stays true. The length must match exactly, or the rewrite
        // at offset 0 would hit bytes that are not this header.
        if (ok && std::fseek(file_, 0, SEEK_END) == 0 &&
            std::ftell(file_) == static_cast<long>(kWavHeaderSize + dataBytes_)) {
            // Goes back to the end, so whatever the caller writes next follows the samples.
            ok = writeHeader(static_cast<uint32_t>(dataBytes_), true) &&
                 std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
        }
        clearerr(file_);
        stream_ = false;
    } else {
        ok = !failed_ && writeHeader(static_cast<uint32_t>(dataBytes_), true) &&
             std::fflush(file_) == 0;
        // fclose stands first so that it runs even when ok is already false.
        ok = std::fclose(file_) == 0 && ok;
    }
    file_ = nullptr;
    return ok;
}

bool ReadWav(const std::string& path, WavContent& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // In one read: byte by byte through stream iterators, the unoptimised
    // test builds spent a third of a long text's test in here.
    in.seekg(0, std::ios::end);
    std::string s(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    if (!in) return false;
    if (s.size() < kWavHeaderSize || s.compare(0, 4, "RIFF") != 0 ||
        s.compare(8, 8, "WAVEfmt ") != 0 || s.compare(36, 4, "data") != 0)
        return false;
    const uint32_t size = get32(s, 40);
    // An unclosed file fails the first test (0 is not 36 + 0); a leftover streaming header passes
    // it and fails on the length.
    if (get32(s, 4) != 36 + size || s.size() != kWavHeaderSize + size) return false;
    out.format = get16(s, 20);
    out.channels = get16(s, 22);
    out.rate = get32(s, 24);
    out.bits = get16(s, 34);
    out.samples = s.substr(kWavHeaderSize);
    return true;
}

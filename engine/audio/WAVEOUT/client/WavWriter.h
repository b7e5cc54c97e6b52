// WavWriter: a RIFF/WAVE file of 16-bit mono PCM written as the samples
// come, its two sizes filled in at close. Used by the test client of the
// audio protocol to keep what the engine sent.
//
// Layout (little-endian, field by field): "RIFF", file size - 8, "WAVE",
// "fmt ", 16, format 1, 1 channel, rate, 2 x rate, block 2, 16 bits,
// "data", data size, then the samples. A file that was not closed holds
// sizes of 0 (no reader takes it for complete).
//
// A stream (standard output into a pipe) cannot be rewound: its header
// holds the largest sizes, as streamed WAV does, every block is flushed as
// it comes so a player starts at once, and the sizes are filled in at close
// only when the stream turns out to be a file that can be rewound.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

inline constexpr std::size_t kWavHeaderSize = 44;

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or truncates) the file; false when it cannot be written.
    bool open(const std::string& path, uint32_t rate);
    // Writes to an open stream, which stays the caller's (not closed).
    bool openStream(FILE* stream, uint32_t rate);
    // False on a write error; the file is then left as it is.
    bool append(std::span<const uint8_t> bytes);
    // Writes the sizes and closes; false on a write error.
    bool close();

    bool isOpen() const { return file_ != nullptr; }
    uint64_t dataBytes() const { return dataBytes_; }

  private:
    bool writeHeader(uint32_t dataBytes, bool final);
    static constexpr std::size_t kFileBufferSize = 256 * 1024;
    std::unique_ptr<char[]> buffer_; // a file's stdio buffer; outlives its fclose
    FILE* file_ = nullptr;
    bool stream_ = false;
    uint32_t rate_ = 0;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

// What a reader finds in a WAV file: its format fields and samples.
struct WavContent {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::string samples; // the data chunk's bytes
};
// Reads a file written as above; false when it is not such a file.
bool ReadWav(const std::string& path, WavContent& out);

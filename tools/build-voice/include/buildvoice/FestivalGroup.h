// Reader of a festival diphone group file ("EST_File index", DataFormat
// grouped, LPC tracks in est_binary and residuals in snd): the index, each
// diphone's pitch-synchronous LPC frames and residual, and the residual-
// excited LPC resynthesis that gives the diphone's samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace buildvoice {

struct GroupEntry {
    std::string name; // "left-right" in the source's phones
    int64_t trackAt = 0, waveAt = 0; // byte offsets from the end of the index
    int middleFrame = 0;             // the frame at the phone boundary
};

struct LpcTrack {
    std::vector<float> times;                // frame times in seconds
    std::vector<std::vector<float>> coefs;   // per frame: channel 0 (power), then a1..ap
};

struct GroupFile {
    std::vector<GroupEntry> entries;
    int64_t dataAt = 0;  // file offset the entries' offsets count from
    std::string bytes;   // the whole file
};

std::optional<GroupFile> ReadGroupFile(const std::filesystem::path& file, std::string* error);

// The entry's LPC frames and residual (as 16-bit values, mu-law expanded).
bool ReadTrack(const GroupFile& g, const GroupEntry& e, LpcTrack* out, std::string* error);
bool ReadResidual(const GroupFile& g, const GroupEntry& e, std::vector<float>* out, int* rate,
                  std::string* error);

// Residual-excited LPC: each frame's coefficients filter the residual from
// the mid-point with the frame before to the mid-point with the frame after
// (the last frame to the end), y[k] = r[k] + sum a_j y[k - j].
std::vector<float> LpcResynthesise(const LpcTrack& t, const std::vector<float>& residual, int rate);

} // namespace buildvoice

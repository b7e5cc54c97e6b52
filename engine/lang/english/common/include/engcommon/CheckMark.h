// The mark a sound check of data files leaves beside the first of them
// ("<file>.checked"), so that a later init of the same files takes it
// instead of reading every page again: the files' device, inode, size,
// modification and change times. Any write to a file moves its change
// time, which no one can set back, so a file damaged after its check no
// longer matches the mark and is checked again.
//
// The mark: "SNOCHK1\n", then per file seven u64, little-endian (device,
// inode, size, modification seconds and nanoseconds, change seconds and
// nanoseconds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

inline constexpr char kCheckMarkMagic[8] = {'S', 'N', 'O', 'C', 'H', 'K', '1', '\n'};
inline constexpr const char* kCheckMarkSuffix = ".checked";
inline constexpr size_t kCheckMarkFileBytes = 7 * 8;
// Files changed less than this before a check get no mark: they may have
// changed after they were loaded, and the mark would stand for what was
// not checked.
inline constexpr int64_t kCheckMarkSettleNs = 2000000000;

// The files as they are now.
struct CheckMarkState {
    std::vector<uint8_t> mark;
    int64_t newestChange = 0; // ns since the epoch
    std::string markPath;     // beside the first file
};

// The mark of the files as they are; false when one cannot be read.
bool check_mark_of(std::span<const char* const> paths, CheckMarkState& state);
// Whether the bytes of a kept mark are that mark.
bool check_mark_matches(std::span<const uint8_t> kept, std::span<const uint8_t> mark);
// Whether the kept mark beside the files is `state`'s.
bool check_mark_taken(const CheckMarkState& state);
// Leaves `state`'s mark (written whole, then renamed over the old one)
// unless a file changed within `settleNs`; nothing is said when the folder
// cannot be written.
void check_mark_leave(const CheckMarkState& state, int64_t settleNs = kCheckMarkSettleNs);

} // namespace eng

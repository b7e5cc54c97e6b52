// The held-item ring (see HeldRing.h).
#include "file2sp/HeldRing.h"

namespace f2s {

// Queues items in groups over two circular arrays: one holds the items back to back, the other the
// start and end of each group. Writing extends or follows the newest group, while reading advances
// through the oldest. When a group runs out, next drops it and returns a blank item, so first must
// be called to get the opening item of the following group.
HeldRing::HeldRing(int groups, int slots)
    : groups_(groups < 2 ? 2 : (groups > kRingGroups ? kRingGroups : groups)),
      slots_(slots < 2 ? 2 : (slots > kRingSlots ? kRingSlots : slots)) {}

bool HeldRing::push_group(const SycItem& item) {
    if (empty()) {
        oldest_ = newest_ = 0;
        before_ = -1;
        read_ = 0;
        start_[0] = 0;
        slot_[0] = item;
        end_[0] = static_cast<int16_t>(1 % slots_);
        return true;
    }
    const int g = (newest_ + 1) % groups_;
    const int s = end_[newest_];
    // With 4 slots and read_ at 0, s = 3 is refused: end_ would wrap to 0 and equal read_, which
    // means an exhausted group.
    if (g == oldest_ || (s + 1) % slots_ == read_) return false; // one of each stays free
    start_[g] = static_cast<int16_t>(s);
    slot_[s] = item;
    end_[g] = static_cast<int16_t>((s + 1) % slots_);
    before_ = newest_;
    newest_ = g;
    return true;
}

bool HeldRing::append(const SycItem& item) {
    if (empty()) return push_group(item);
    const int s = end_[newest_];
    if ((s + 1) % slots_ == read_) return false; // one slot stays free
    slot_[s] = item;
    end_[newest_] = static_cast<int16_t>((s + 1) % slots_);
    return true;
}

SycItem HeldRing::first() const {
    if (empty() || read_ == end_[oldest_]) return SycItem{};
    return slot_[read_];
}

SycItem HeldRing::next() {
    if (empty()) return SycItem{};
    if (read_ != end_[oldest_]) read_ = (read_ + 1) % slots_;
    if (read_ == end_[oldest_]) {
        // Dropping the last group resets the indexes to -1, so the next push starts again at slot
        // 0.
        if (oldest_ == newest_) {
            oldest_ = newest_ = before_ = -1;
            read_ = 0;
        } else {
            oldest_ = (oldest_ + 1) % groups_;
            read_ = start_[oldest_];
        }
        return SycItem{};
    }
    return slot_[read_];
}

int HeldRing::group_count() const {
    if (empty()) return 0;
    return (newest_ - oldest_ + groups_) % groups_ + 1;
}

} // namespace f2s

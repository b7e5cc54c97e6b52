// The held-item ring of file2sp: non-text items that arrive inside a
// sentence are parked here in groups (one group per place in the text) and
// sent after the words they followed. Written by sentence input, read by
// the output. Fixed capacity: `kRingGroups` group positions and `kRingSlots`
// item slots, both used as rings; one position and one slot always stay
// free so that full and empty differ. Reading never frees payloads: the
// caller emits or releases each item it takes.
#pragma once

#include <cstdint>

#include "syk/SycItem.h"

namespace f2s {

constexpr int kRingGroups = 200;
constexpr int kRingSlots = 200;

class HeldRing {
  public:
    HeldRing(int groups = kRingGroups, int slots = kRingSlots);
    bool empty() const { return oldest_ < 0; }
    // Starts a new group with the item; false when no position or slot is free.
    bool push_group(const SycItem& item);
    // Appends to the newest group (starts one on an empty ring); false when full.
    bool append(const SycItem& item);
    // First unread item of the oldest group (kind 0 when empty).
    SycItem first() const;
    // Next item of the oldest group; when the group is used up it is dropped
    // and an item of kind 0 comes back.
    SycItem next();
    // The items of the `n` oldest groups, without taking them; `visit`
    // returns true to stop early (then peek returns true).
    template <class F> bool peek(int n, F visit) const {
        if (empty()) return false;
        int g = oldest_, s = read_;
        for (int k = 0; k < n; ++k) {
            for (; s != end_[g]; s = (s + 1) % slots_)
                if (visit(slot_[s])) return true;
            if (g == newest_) break;
            g = (g + 1) % groups_;
            s = start_[g];
        }
        return false;
    }
    int group_count() const;

  private:
    int groups_, slots_;
    int oldest_ = -1, newest_ = -1, before_ = -1, read_ = 0;
    int16_t start_[kRingGroups] = {}, end_[kRingGroups] = {};
    SycItem slot_[kRingSlots];
};

} // namespace f2s

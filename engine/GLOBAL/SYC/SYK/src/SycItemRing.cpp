// The ring between two tasks of a channel (see SycItemRing.h). Puts and
// gets are cursor steps; the only allocation is done by the writer's
// SycPut for payloads it does not own.
#include "syk/SycItemRing.h"

#include <cstdlib>

SycItemRing::~SycItemRing() {
    clear();
}

bool SycItemRing::put(const SycItem& item, bool* nearFull) {
    const int next = (write_ + 1) % SYC_GO_MAX_ITEM;
    if (next == read_) {
        if (nearFull) *nearFull = true;
        return false;
    }
    write_ = next;
    slots_[write_] = item;
    if (nearFull) *nearFull = count() >= SYC_RING_NEAR_FULL;
    return true;
}

SycItem SycItemRing::get(bool* low) {
    if (held_) dropCurrent();
    if (read_ == write_) {
        if (low) *low = true;
        return SycItem{};
    }
    read_ = (read_ + 1) % SYC_GO_MAX_ITEM;
    if (low) *low = count() < SYC_RING_LOW;
    held_ = slots_[read_].length != 0 && slots_[read_].data != nullptr;
    return slots_[read_];
}

void SycItemRing::dropCurrent() {
    SycItem& s = slots_[read_];
    if (held_) std::free(s.data);
    s.data = nullptr;
    held_ = false;
}

void SycItemRing::releaseCurrent() {
    slots_[read_].data = nullptr;
    held_ = false;
}

void SycItemRing::clear() {
    if (held_) dropCurrent();
    while (read_ != write_) {
        read_ = (read_ + 1) % SYC_GO_MAX_ITEM;
        SycItem& s = slots_[read_];
        if (s.length != 0) std::free(s.data);
        s = SycItem{};
    }
}

// The sample ring of the audio output; see SampleFifo.h.
#include "SampleFifo.h"

#include <cassert>
#include <cstring>
#include <new>

bool SampleFifo::allocate(uint32_t capacity) {
    // At least one byte is asked for, so a capacity of 0 still gives valid pointers. Both buffers
    // are obtained before a member changes, so a failure leaves the old ring as it was.
    std::unique_ptr<uint8_t[]> ring(new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1]);
    std::unique_ptr<uint8_t[]> bounce(new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1]);
    if (!ring || !bounce) return false;
    ring_ = std::move(ring);
    bounce_ = std::move(bounce);
    capacity_ = capacity;
    clear();
    return true;
}

bool SampleFifo::grow(uint32_t newCapacity) {
    if (newCapacity <= capacity_) return false;
    std::unique_ptr<uint8_t[]> ring(new (std::nothrow) uint8_t[newCapacity]);
    std::unique_ptr<uint8_t[]> bounce(new (std::nothrow) uint8_t[newCapacity]);
    if (!ring || !bounce) return false;
    // The data moves to the start of the new ring, unwrapped.
    const uint32_t first = count_ < capacity_ - read_ ? count_ : capacity_ - read_;
    // With capacity 8, read_ 6 and 5 bytes stored, 2 bytes come from offset 6 and the other 3 from
    // the start of the old ring.
    if (first > 0) std::memcpy(ring.get(), ring_.get() + read_, first);
    if (count_ > first) std::memcpy(ring.get() + first, ring_.get(), count_ - first);
    ring_ = std::move(ring);
    bounce_ = std::move(bounce);
    capacity_ = newCapacity;
    read_ = 0;
    write_ = count_ % capacity_;
    return true;
}

void SampleFifo::write(const uint8_t* data, uint32_t n) {
    assert(n <= room());
    uint32_t done = 0;
    while (done < n) {
        // A chunk stops at the ring's end, so a wrapping write takes two turns: with capacity 8
        // and write_ 6, 5 bytes go in as 2 and 3, leaving write_ at 3.
        uint32_t chunk = capacity_ - write_;
        if (chunk > n - done) chunk = n - done;
        if (data != nullptr)
            std::memcpy(ring_.get() + write_, data + done, chunk);
        else
            std::memset(ring_.get() + write_, 0, chunk);
        done += chunk;
        write_ = (write_ + chunk) % capacity_;
    }
    count_ += n;
}

std::span<const uint8_t> SampleFifo::front(uint32_t n) {
    assert(n <= count_);
    if (n <= capacity_ - read_) return {ring_.get() + read_, n};
    const uint32_t first = capacity_ - read_;
    // The end of the ring goes first and its start second, which restores stream order; the ring
    // itself is unchanged until consume().
    std::memcpy(bounce_.get(), ring_.get() + read_, first);
    std::memcpy(bounce_.get() + first, ring_.get(), n - first);
    return {bounce_.get(), n};
}

void SampleFifo::consume(uint32_t n) {
    assert(n <= count_);
    count_ -= n;
    // The test keeps the modulo from dividing by zero while nothing is allocated.
    read_ = capacity_ > 0 ? (read_ + n) % capacity_ : 0;
    // An empty ring starts again at offset 0, so the next bytes lie in one stretch for longer and
    // front() copies less often.
    if (count_ == 0) read_ = write_ = 0;
}

void SampleFifo::clear() {
    count_ = 0;
    read_ = 0;
    write_ = 0;
}

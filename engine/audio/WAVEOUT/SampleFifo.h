// SampleFifo: the audio output's ring of sample bytes, between the items
// that the waveout task pushes and the blocks that go to the client.
//
// Invariants: count <= capacity; the bytes in stream order start at the
// read offset and wrap at the end of the ring; the bounce buffer has the
// ring's size and holds a wrapped stretch only while it is being sent. The
// ring grows only when asked (to exactly the size needed) and never shrinks.
// Synthesis thread only; no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class SampleFifo {
  public:
    // False when the buffers cannot be allocated.
    bool allocate(uint32_t capacity);

    uint32_t capacity() const { return capacity_; }
    uint32_t count() const { return count_; }
    uint32_t room() const { return capacity_ - count_; }
    bool empty() const { return count_ == 0; }

    // Grows the ring to `newCapacity` bytes (kept in stream order); false and
    // nothing changed when the allocation fails or it would not grow.
    bool grow(uint32_t newCapacity);

    // Appends n bytes (`data` null: zero bytes); n must fit in room().
    void write(const uint8_t* data, uint32_t n);

    // The first n bytes (n <= count) in stream order: in place when they
    // lie in one stretch, else copied into the bounce buffer. Valid until
    // the next call that changes the ring.
    std::span<const uint8_t> front(uint32_t n);
    // Drops the first n bytes (n <= count).
    void consume(uint32_t n);

    // Forgets every byte.
    void clear();

  private:
    std::unique_ptr<uint8_t[]> ring_;
    std::unique_ptr<uint8_t[]> bounce_;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t read_ = 0;
    uint32_t write_ = 0;
};

// The sample ring against a plain byte queue: writes and reads that wrap,
// wrapped stretches through the bounce buffer, zero bytes for pauses, and
// growth that keeps the stream order.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "SampleFifo.h"

namespace {

// Checks SampleFifo by its visible behaviour: bytes come out in the order they went in, however
// writes, reads and growth are mixed. The first test mirrors each operation on a deque and
// compares contents and count round by round; the second builds one small wrapped ring by hand and
// grows it. The fixed seed makes a failure repeat at the same round.
TEST(SampleFifo, RandomTrafficMatchesAQueue) {
    SampleFifo f;
    ASSERT_TRUE(f.allocate(97));
    std::deque<uint8_t> model;
    std::mt19937 rng(7);
    uint8_t next = 1;
    for (int round = 0; round < 3000; ++round) {
        if (rng() % 2 == 0) {
            const uint32_t n = rng() % (f.room() + 1);
            std::vector<uint8_t> data(n);
            const bool zeros = rng() % 4 == 0;
            for (auto& b : data)
                b = zeros ? 0 : next++;
            // A null source stands for n zero bytes, so the model still receives the zero-filled
            // vector.
            f.write(zeros ? nullptr : data.data(), n);
            model.insert(model.end(), data.begin(), data.end());
        } else {
            // The range runs from nothing to the whole content, so empty and complete reads both
            // occur.
            const uint32_t n = rng() % (f.count() + 1);
            auto got = f.front(n);
            ASSERT_EQ(got.size(), n);
            for (uint32_t i = 0; i < n; ++i)
                ASSERT_EQ(got[i], model[i]) << round;
            f.consume(n);
            model.erase(model.begin(), model.begin() + n);
        }
        if (round % 500 == 499 && f.count() > 0) {
            ASSERT_TRUE(f.grow(f.capacity() + 13));
        }
        ASSERT_EQ(f.count(), model.size());
        ASSERT_LE(f.count(), f.capacity());
    }
}

TEST(SampleFifo, GrowthOfAWrappedRingKeepsOrder) {
    SampleFifo f;
    ASSERT_TRUE(f.allocate(8));
    const uint8_t a[6] = {1, 2, 3, 4, 5, 6};
    f.write(a, 6);
    f.consume(4);
    const uint8_t b[5] = {7, 8, 9, 10, 11};
    f.write(b, 5); // wraps: 5 6 | 7 8 9 10 11
    // Seven bytes are held, so growing to 7 + 4 = 11 leaves room for exactly the four bytes
    // written next.
    ASSERT_TRUE(f.grow(f.count() + 4));
    EXPECT_EQ(f.capacity(), 11u);
    const uint8_t c[4] = {12, 13, 14, 15};
    f.write(c, 4);
    auto got = f.front(f.count());
    std::vector<uint8_t> v(got.begin(), got.end());
    EXPECT_EQ(v, (std::vector<uint8_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(f.grow(5)); // never shrinks
}

} // namespace

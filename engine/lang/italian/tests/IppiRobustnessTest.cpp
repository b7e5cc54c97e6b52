// Arbitrary Windows-1252 bytes through the whole task: every sentence ends
// (no scanner loops on a character it cannot take), nothing writes past a
// buffer (the sanitizers watch) and the flush always comes out last.
#include <cstdint>
#include <string>

#include "ippi_harness.h"

namespace {

TEST(IppiRobustness, ArbitraryBytesAlwaysComeOutAsASentence) {
    const char kPieces[][12] = {"3",   ",",  ".",   "/",   ":", "-",    "kg",   "\xB0", "\xB2",
                                "A",   "l'", "ecc", "www", "@", "$",    "\x80", "E",    "Dr",
                                "XIV", "\\", "S++", "{",   "}", "\x85", "'",    "ok",   "h"};
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 300; ++round) {
        IppiHarness h;
        std::string text;
        const int n = 1 + static_cast<int>(next() % 12);
        for (int i = 0; i < n; ++i) {
            if (next() % 3 == 0)
                text += static_cast<char>(1 + next() % 255);
            else
                text += kPieces[next() % (sizeof kPieces / sizeof kPieces[0])];
            if (next() % 2 == 0) text += ' ';
        }
        const std::string out = h.speak(text);
        ASSERT_GE(out.size(), 5u) << text;
        EXPECT_EQ(out.substr(out.size() - 5), "[125]") << text;
    }
}

} // namespace

// The Polish phoneme inventory: its classes, and codes out and back in.
#include <gtest/gtest.h>

#include <string>

#include "polish/PolPhonemes.h"

namespace {

// Checks the class tables at sample entries, sends each phoneme out and back, and then does the
// same for a string of marks and odd bytes. The round trip runs over kPolPhonemes itself, so a
// phoneme added there is covered at once.
TEST(PolPhonemes, InventoryAndClasses) {
    pol::PolClasses c;
    pol::php_build_classes(&c);
    EXPECT_EQ(c.letter['a'], 1);
    EXPECT_EQ(c.letter[0xB1], 1); // ą
    EXPECT_EQ(c.letter[0xB6], 2); // ś
    EXPECT_EQ(c.letter['b'], 0);
    EXPECT_EQ(c.phoneme['I'], 1);
    EXPECT_EQ(c.phoneme[pol::kPhCi], 2);
    EXPECT_EQ(c.phoneme['N'], 3);
    EXPECT_EQ(c.voicing['N'], 0);
    EXPECT_EQ(c.voicing['z'], 1);
    EXPECT_EQ(c.voicing['S'], 2);
    EXPECT_EQ(c.phoneme['*'], 0);
}

TEST(PolPhonemes, EveryCodeReadsBackAsItsByte) {
    for (const pol::PolPhoneme& p : pol::kPolPhonemes) {
        // The "=" after the phoneme shows that the reader takes exactly two characters for the
        // code and leaves the next mark alone.
        const unsigned char in[3] = {p.byte, '=', 0};
        char codes[8];
        const int n = pol::php_codes_out(codes, sizeof codes, in, 2);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(std::string(codes, 2), p.code);
        unsigned char back[8];
        ASSERT_EQ(pol::prp_codes_in(back, sizeof back, codes, n), 2) << p.code;
        EXPECT_EQ(back[0], p.byte) << p.code;
        EXPECT_EQ(back[1], '=');
    }
}

TEST(PolPhonemes, MarksAndOtherBytes) {
    const unsigned char in[] = {'@', ' ', '|', 'x', 'l', '\'', 'e', 'p', '=', '7'};
    char codes[32];
    const int n = pol::php_codes_out(codes, sizeof codes, in, sizeof in);
    EXPECT_EQ(std::string(codes, static_cast<size_t>(n)), "@  |x l 'e p =7 ");
    unsigned char back[32];
    const int m = pol::prp_codes_in(back, sizeof back, codes, n);
    // The digit 7 is written as "7 " but does not come back, since the reader skips bytes it has
    // no code for.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), static_cast<size_t>(m)), "@ |xl'ep=");
    // The output never passes its capacity.
    EXPECT_EQ(pol::php_codes_out(codes, 3, in + 3, 4), 2);
}

} // namespace

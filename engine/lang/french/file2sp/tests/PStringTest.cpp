// The length-prefixed string library and the held-item ring: the bounded
// insert, the reads outside a string, the comparison order, the bit
// routines, and the ring's capacity and group order.
#include <gtest/gtest.h>

#include <string>

#include "file2sp/HeldRing.h"
#include "file2sp/PString.h"
#include "sonaro_test/ReportCapture.h"

namespace {

using namespace f2s;

PField<256> Str(const std::string& s) {
    PField<256> f;
    pset(f.p(), 256, s);
    return f;
}

TEST(PString, InsertRefusesWhatPassesTheLimit) {
    struct Case {
        int length, inserted;
        bool fits;
    };
    const Case cases[] = {{252, 3, false}, {251, 3, true}, {0, 254, true}, {254, 1, false}};
    for (const Case& c : cases) {
        PField<256> s = Str(std::string(static_cast<size_t>(c.length), 'a'));
        const PField<256> t = Str(std::string(static_cast<size_t>(c.inserted), 'b'));
        sonaro_test::ReportCapture rep;
        EXPECT_EQ(insert(s.p(), t.p(), 1, 254), c.fits) << c.length;
        EXPECT_EQ(s.len(), c.fits ? c.length + c.inserted : c.length);
        EXPECT_EQ(rep.text().find("[X6]file2sp/utility: excess detected in insert()\n") != std::string::npos,
                  !c.fits);
    }
}

TEST(PString, InsertPlacesTextBeforeThePosition) {
    PField<256> s = Str("abcd");
    ASSERT_TRUE(insert(s.p(), Str("XY").p(), 3, 254));
    EXPECT_EQ(pstr_text(s.p()), "abXYcd");
    ASSERT_TRUE(insert(s.p(), Str("!").p(), 7, 254));
    EXPECT_EQ(pstr_text(s.p()), "abXYcd!");
    pdelete(s.p(), 3, 2);
    EXPECT_EQ(pstr_text(s.p()), "abcd!");
    pdelete(s.p(), 4, 50); // cut at the end
    EXPECT_EQ(pstr_text(s.p()), "abc");
}

TEST(PString, ReadsOutsideTheStringGiveTheEndMark) {
    const PField<256> s = Str("abc");
    EXPECT_EQ(pchar(s.p(), 0), 254);
    EXPECT_EQ(pchar(s.p(), 4), 254);
    EXPECT_EQ(pchar(s.p(), 3), 'c');
    PField<256> out;
    psub(out.p(), 256, s.p(), 2, 5);
    EXPECT_EQ(out.len(), 0);
    psubrange(out.p(), 256, s.p(), -3, 2);
    EXPECT_EQ(pstr_text(out.p()), "ab");
}

TEST(PString, CompareByBytesShorterFirst) {
    EXPECT_EQ(pcompare(Str("ab").p(), Str("abc").p()), -1);
    EXPECT_EQ(pcompare(Str("abc").p(), Str("abc").p()), 0);
    EXPECT_EQ(pcompare(Str("\x82").p(), Str("z").p()), 1); // unsigned bytes
}

TEST(PString, Strncpy2CutsToItsField) {
    PField<8> out;
    sonaro_test::ReportCapture rep;
    pstrncpy2(out.p(), 7, Str("abcdefghij").p(), 1, 10);
    EXPECT_EQ(pstr_text(out.p()), "abcdefg");
    EXPECT_NE(rep.text().find("[X7]file2sp/utility: excess detected in pstrncpy2()"), std::string::npos);
}

TEST(PString, ClearBitSevenClearsOnlyBitSix) {
    uint16_t w = 0xFFFF;
    clear_bit(&w, 7);
    EXPECT_EQ(w, 0xFFBF);
    set_bit(&w, 7);
    EXPECT_EQ(w, 0xFFFF);
}

TEST(PString, MatchAtCapitalForms) {
    const PField<256> s = Str("xPARISx Paris");
    EXPECT_FALSE(pmatch_at(s.p(), Str("paris").p(), 2, 0));
    EXPECT_TRUE(pmatch_at(s.p(), Str("paris").p(), 2, 1));
    EXPECT_TRUE(pmatch_at(s.p(), Str("paris").p(), 9, 2));
    EXPECT_FALSE(pmatch_at(s.p(), Str("paris").p(), 10, 2)); // would pass the end
}

SycItem Item(int kind, uint32_t value = 0) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    return it;
}

TEST(HeldRing, TwoHundredPositionsTake199Groups) {
    HeldRing ring;
    int taken = 0;
    while (ring.push_group(Item(100, static_cast<uint32_t>(taken))))
        ++taken;
    EXPECT_EQ(taken, 199);
    EXPECT_EQ(ring.group_count(), 199);
    // Reading the oldest group frees its position.
    EXPECT_EQ(ring.first().value, 0u);
    EXPECT_EQ(ring.next().kind, 0);
    EXPECT_TRUE(ring.push_group(Item(100, 999)));
    EXPECT_FALSE(ring.push_group(Item(100)));
}

TEST(HeldRing, GroupsComeBackInArrivalOrder) {
    HeldRing ring;
    ASSERT_TRUE(ring.push_group(Item(10, 1)));
    ASSERT_TRUE(ring.append(Item(11, 2)));
    ASSERT_TRUE(ring.push_group(Item(12, 3)));
    int seen = 0;
    EXPECT_FALSE(ring.peek(1, [&](const SycItem&) { return ++seen, false; }));
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(ring.peek(2, [](const SycItem& it) { return it.kind == 12; }));
    std::string order;
    for (SycItem it = ring.first(); it.kind != 0; it = ring.next())
        order += std::to_string(it.value);
    EXPECT_EQ(order, "12");
    for (SycItem it = ring.first(); it.kind != 0; it = ring.next())
        order += std::to_string(it.value);
    EXPECT_EQ(order, "123");
    EXPECT_TRUE(ring.empty());
}

TEST(HeldRing, SlotsRunOutBeforePositions) {
    HeldRing ring(200, 5);
    ASSERT_TRUE(ring.push_group(Item(1)));
    int appended = 0;
    while (ring.append(Item(2)))
        ++appended;
    EXPECT_EQ(appended, 3); // 4 of the 5 slots hold items
    EXPECT_FALSE(ring.push_group(Item(3)));
}

} // namespace

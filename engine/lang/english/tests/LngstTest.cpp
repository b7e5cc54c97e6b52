// lngst_put and lngst_get: the SYC_LNGST payload written from a cell
// (offsets, area size, the 768-byte limit, keys that are no attributes)
// and read back into a cell.
#include <cstring>

#include "english/Lngst.h"
#include "etkz_harness.h"

namespace {

using namespace tarch;

// Checks the item payload in both directions. put fills a fresh cell, writes it through lngst_put
// on a harness task and returns the items sent together with the messages reported, so each test
// can compare sizes, fields and refusals. The last two tests build an item from raw bytes and read
// it into a cell with lngst_get.
struct Written {
    std::vector<EngOut> out;
    std::string report;
};

// Puts one cell through lngst_put on the harness task's output.
template <class Fill> Written put(Fill fill) {
    // Declared before the harness so that it is already capturing when the task opens and writes.
    ReportCapture report;
    EtkzHarness h;
    cell* c = cell_new();
    fill(c);
    eng::lngst_put(h.task(), c);
    // The cell stays the caller's after lngst_put, so it is freed here.
    cell_free(c);
    Written w{h.take(), report.text()};
    return w;
}

TEST(Lngst, CellWithoutAttributesStillYieldsAnItem) {
    const auto w = put([](cell* c) { cell_pset(eng::LngstKeys().text, "\\emotion{", c); });
    ASSERT_EQ(w.out.size(), 1u);
    EXPECT_EQ(w.out[0].kind, SYC_LNGST);
    // 28 bytes of offsets plus the first byte of the text area, which is there even when no
    // attribute is.
    EXPECT_EQ(w.out[0].data.size(), 29u);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(w.out[0].data[i], 0);
    // A key that is no attribute is reported and left out, but does not stop the item.
    EXPECT_NE(w.report.find("Lngst_text=\\emotion{; not in SYC_LNGST item"), std::string::npos);
}

TEST(Lngst, ThreeLetterWord) {
    const auto w = put([](cell* c) { cell_pset(eng::LngstKeys().word, "cat", c); });
    ASSERT_EQ(w.out.size(), 1u);
    // 28 + 1 + 4, the last being "cat" with its ending zero.
    EXPECT_EQ(w.out[0].data.size(), 33u);
    EXPECT_EQ(w.out[0].data[0], 1);
    EXPECT_EQ(w.out[0].field(0), "cat");
    for (int f = 1; f < 7; ++f)
        EXPECT_EQ(w.out[0].field(f), "");
}

TEST(Lngst, AreaOfExactly768BytesPassesOneMoreDropsTheItem) {
    // 1 + (766 + 1) = 768.
    const std::string fits(766, 'x');
    auto w = put([&](cell* c) { cell_pset(eng::LngstKeys().word, fits.c_str(), c); });
    ASSERT_EQ(w.out.size(), 1u);
    EXPECT_EQ(w.out[0].data.size(), 28u + 768u);
    // One letter more makes 1 + (767 + 1) = 769, over the limit: the whole item is dropped with a
    // message, not cut short.
    const std::string over(767, 'x');
    w = put([&](cell* c) { cell_pset(eng::LngstKeys().word, over.c_str(), c); });
    EXPECT_TRUE(w.out.empty());
    EXPECT_NE(w.report.find("LNGST_DATA_SIZE too small - item eliminated"), std::string::npos);
}

TEST(Lngst, ReadBackGivesTheSameAttributes) {
    const PpxKeys& k = eng::LngstKeys();
    const auto w = put([&](cell* c) {
        // Set in another order than the payload's fields, as the place of each attribute depends
        // on its key.
        cell_pset(k.comment, "_LC_", c);
        cell_pset(k.word, "house", c);
        cell_pset(k.tag, "NN", c);
        cell_pset(k.xsc, "h * au s", c);
        cell_pset(k.eos, "yes", c);
    });
    ASSERT_EQ(w.out.size(), 1u);
    std::vector<uint8_t> payload = w.out[0].data;
    SycItem item;
    item.kind = SYC_LNGST;
    item.length = static_cast<int16_t>(payload.size());
    item.data = payload.data();
    EtkzHarness h;
    cell* c = cell_new();
    eng::lngst_get(h.task(), item, c);
    EXPECT_STREQ(cell_pget(k.word, c), "house");
    EXPECT_STREQ(cell_pget(k.tag, c), "NN");
    EXPECT_STREQ(cell_pget(k.xsc, c), "h * au s");
    EXPECT_STREQ(cell_pget(k.eos, c), "yes");
    EXPECT_STREQ(cell_pget(k.comment, c), "_LC_");
    // An attribute that was not written comes back as no key at all, not as an empty string; the
    // count of five confirms it.
    EXPECT_EQ(cell_pget(k.punct, c), nullptr);
    EXPECT_EQ(cell_get_num_keys(c), 5);
    cell_free(c);
}

TEST(Lngst, EmptyStringAndOffsetsPastThePayloadAreAbsent) {
    // word at 1 (empty), tag at 500: past a 40-byte payload.
    std::vector<uint8_t> payload(40, 0);
    payload[0] = 1;
    // Bytes 12 and 13 belong to the fourth offset, the tag: 0xF4 and 0x01, low byte first, make
    // 500, while the text area has only 40 - 28 = 12 bytes.
    payload[12] = 0xF4;
    payload[13] = 0x01;
    // Lies at offset 2 of the text area, where no offset points, so it must not be picked up as a
    // value.
    std::memcpy(payload.data() + 30, "NN", 3);
    SycItem item;
    item.kind = SYC_LNGST;
    item.length = static_cast<int16_t>(payload.size());
    item.data = payload.data();
    EtkzHarness h;
    cell* c = cell_new();
    eng::lngst_get(h.task(), item, c);
    EXPECT_EQ(cell_get_num_keys(c), 0);
    cell_free(c);
}

} // namespace

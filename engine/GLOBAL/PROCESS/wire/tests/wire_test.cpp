// Byte layouts of the protocol records at their offsets, their round trips,
// and the checks of argument blocks against the end of the mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/pacing_clock.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"

namespace sonaro::wire {
namespace {

using Bytes = std::vector<std::byte>;

// Pins the wire format to literal offsets and values, so that a layout change fails here even when
// encoder and decoder change together and still round-trip. To that end le32_at assembles words
// from single bytes, without the accessors under test. The kestraParam layout tests share one
// sample record, the speak text cases run from a table over one prepared view, and buffers are
// often prefilled with a non-zero byte to show which bytes an encoder really writes.
std::uint32_t le32_at(const Bytes& b, std::size_t off) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::to_integer<std::uint32_t>(b[off + i]) << (8 * i);
    return v;
}

// Each value has a use in the tests: a negative result, flags with both mode bits set, pointers
// that differ from the offsets, and offsets that are just behind the record (96), absent (0),
// inside a 4096-byte view (2000) and beyond it (0xFFFFFFFF).
kestraParam sample_param() {
    kestraParam p;
    p.instance = 0x11111111;
    p.result = -5;
    p.initFlags = 0x0C;
    p.value = 1000;
    p.clientWindow = 0x00ABCDEF;
    p.pointers = {0xA0, 0xA1, 0xA2, 0xA3};
    p.offsets = {96, 0, 2000, 0xFFFFFFFF};
    return p;
}

TEST(KestraParam, FieldsSitAtTheirOffsets) {
    // The 0x77 fill would show through in a reserved field that the encoder failed to clear.
    Bytes b(kKestraParamSize, std::byte{0x77});
    encode_kestra_param(sample_param(), b);
    // Rows 0, 16, 28, 36, 44 and 60 are reserved words; 76 and 92 are the last pointer and the
    // last offset. The result -5 appears as 0xFFFFFFFB.
    struct {
        std::size_t offset;
        std::uint32_t value;
    } rows[] = {{0, 0},     {4, 0x11111111}, {8, 0xFFFFFFFB}, {12, 0x0C},     {16, 0},
                {28, 0},    {32, 1000},      {36, 0},         {40, 0xABCDEF}, {44, 0},
                {60, 0},    {64, 0xA0},      {76, 0xA3},      {80, 96},       {84, 0},
                {88, 2000}, {92, 0xFFFFFFFF}};
    for (const auto& r : rows)
        EXPECT_EQ(le32_at(b, r.offset), r.value) << "offset " << r.offset;
    EXPECT_EQ(std::to_integer<int>(b[8]), 0xFB); // little-endian
}

TEST(KestraParam, RoundTripsAndRefusesAShortView) {
    Bytes b(200);
    encode_kestra_param(sample_param(), b);
    auto p = decode_kestra_param(b);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->instance, 0x11111111u);
    EXPECT_EQ(p->result, -5);
    EXPECT_EQ(p->value, 1000);
    EXPECT_EQ(p->clientWindow, 0xABCDEFu);
    EXPECT_EQ(p->offsets[2], 2000u);
    EXPECT_EQ(p->pointers[3], 0xA3u);
    // 0x0C shifted right by 2 is 3, the highest mode number.
    EXPECT_EQ(p->mode_number(), 3u);
    // One byte short of the record.
    EXPECT_FALSE(decode_kestra_param(std::span(b).first(95)));
}

TEST(KestraParam, EngineWritesOnlyResultAndPointers) {
    Bytes b(kKestraParamSize);
    encode_kestra_param(sample_param(), b);
    Bytes before = b;
    write_param_result(b, 1285);
    write_param_pointers(b, {1, 2, 3, 4});
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Bytes 8 to 11 are the result and 64 to 79 the four pointers; a change elsewhere would
        // overwrite fields that belong to the client.
        bool written = (i >= 8 && i < 12) || (i >= 64 && i < 80);
        if (!written) {
            EXPECT_EQ(b[i], before[i]) << i;
        }
    }
    EXPECT_EQ(le32_at(b, 8), 1285u);
    EXPECT_EQ(le32_at(b, 68), 2u);
}

TEST(KestraParam, PointersBecomeTheOffsetsAndZeroStaysNone) {
    kestraParam p = sample_param();
    fix_param_pointers(p);
    EXPECT_EQ(p.pointers, p.offsets);
    Bytes view(4096);
    EXPECT_TRUE(param_block(view, p, 0));
    // A block runs to the end of the view, not to the start of the next block.
    EXPECT_EQ(param_block(view, p, 0)->size(), 4096u - 96);
    EXPECT_FALSE(param_block(view, p, 1)); // offset 0: no pointer
    EXPECT_TRUE(param_block(view, p, 2));
    EXPECT_FALSE(param_block(view, p, 3)); // past the end
    EXPECT_FALSE(param_block(view, p, 4));
    // Exactly the view's size: the first offset that must be refused.
    p.offsets[2] = 4096;
    EXPECT_FALSE(param_block(view, p, 2));
}

// One speak_text call and its expected outcome; length is the size of the returned text, 0 for the
// refused cases.
struct TextCase {
    const char* what;
    std::uint32_t offset;
    std::int32_t value;
    TextStatus status;
    std::size_t length;
};

class SpeakTextBlockCase : public testing::TestWithParam<TextCase> {};

TEST_P(SpeakTextBlockCase, TextIsCutAtItsLengthAndInsideTheView) {
    const auto& c = GetParam();
    Bytes view(256, std::byte{'a'});
    // The 11 bytes are "hello", a zero and "world". The literal's own terminator is not copied, so
    // the zero at offset 105 is the only one in the view.
    std::memcpy(view.data() + 100, "hello\0world", 11);
    kestraParam p;
    p.offsets[0] = c.offset;
    p.value = c.value;
    auto t = speak_text(view, p);
    EXPECT_EQ(t.status, c.status) << c.what;
    EXPECT_EQ(t.text.size(), c.length) << c.what;
}

// From offset 100 there are 156 bytes left, which makes 156 the longest length accepted and 157
// the first refused. Offset 200 lies behind the only zero, so the search for a terminator finds
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakTextBlockCase,
    testing::Values(TextCase{"no pointer", 0, 5, TextStatus::NoText, 0},
                    TextCase{"zero-terminated", 100, 0, TextStatus::Ok, 5},
                    TextCase{"given length stops before the zero", 100, 3, TextStatus::Ok, 3},
                    TextCase{"given length runs past the zero", 100, 11, TextStatus::Ok, 11},
                    TextCase{"length to the very end", 100, 156, TextStatus::Ok, 156},
                    TextCase{"length past the end", 100, 157, TextStatus::OutOfRange, 0},
                    TextCase{"no terminator before the end", 200, 0, TextStatus::OutOfRange, 0},
                    TextCase{"offset past the end", 256, 1, TextStatus::OutOfRange, 0},
                    TextCase{"negative length", 100, -1, TextStatus::OutOfRange, 0}));

TEST(EngineInitBlock, LayoutAndValidLengths) {
    Bytes b(kEngineInitBlockLongSize, std::byte{0x55});
    encode_engine_init_block("@3|Brazilian", 324, b);
    EXPECT_EQ(le32_at(b, 0), 324u);
    EXPECT_EQ(std::memcmp(b.data() + 4, "@3|Brazilian", 12), 0);
    // The selector's 12 characters fill bytes 4 to 15; zeros at 16 and 323 in place of 0x55 show
    // that the encoder clears the rest of the block.
    EXPECT_EQ(std::to_integer<int>(b[16]), 0);
    EXPECT_EQ(std::to_integer<int>(b[323]), 0);
    auto d = decode_engine_init_block(b);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.selector(), "@3|Brazilian");

    // Only 260 and 324 are valid lengths, and only when that many bytes are available; 259 and 325
    // are their near misses.
    struct {
        std::uint32_t length;
        std::size_t available;
        bool valid;
    } rows[] = {{260, 260, true},  {324, 324, true},  {324, 300, false}, {260, 259, false},
                {259, 400, false}, {325, 400, false}, {0, 400, false}};
    for (const auto& r : rows) {
        Bytes blk(400);
        encode_engine_init_block("x", 260, blk);
        // The length is patched by hand to reach values outside the valid pair. Two bytes are
        // enough, as the upper two are already zero: 324 becomes 0x44, 0x01.
        blk[0] = std::byte(r.length & 0xFF);
        blk[1] = std::byte(r.length >> 8);
        auto got = decode_engine_init_block(std::span(blk).first(r.available));
        EXPECT_EQ(got.valid, r.valid) << r.length << " in " << r.available;
        // The selector is still read when the length is refused, so callers must look at valid
        // separately.
        EXPECT_EQ(got.selector(), "x");
    }
}

TEST(EngineInitBlock, NoBlockClearsAndLongSelectorIsKeptWhole) {
    auto none = decode_engine_init_block({});
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.selector(), "");
    Bytes b(260);
    b[0] = std::byte{4};
    b[1] = std::byte{1};                 // 260
    // 4 + 256 fills the block to its last byte, so the decoder has to stop at the selector's size
    // by itself.
    std::memset(b.data() + 4, 'v', 256); // no terminator
    auto d = decode_engine_init_block(b);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.selector().size(), 256u);
    // A selector written by the client is cut to 255 bytes and terminated.
    std::string longsel(300, 'q');
    encode_engine_init_block(longsel, 260, b);
    EXPECT_EQ(decode_engine_init_block(b).selector().size(), 255u);
}

TEST(AudioRecords, NotifyAndPhonemePosLayouts) {
    Bytes n(kNotifyRecordSize);
    encode_notify({2, -1, 0x12345}, std::span<std::byte, kNotifyRecordSize>(n.data(), n.size()));
    EXPECT_EQ(le32_at(n, 0), 2u);
    EXPECT_EQ(le32_at(n, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32_at(n, 8), 0x12345u);
    auto nd = decode_notify(n);
    ASSERT_TRUE(nd);
    EXPECT_EQ(nd->value, -1);
    // One byte less than the three 32-bit fields.
    EXPECT_FALSE(decode_notify(std::span(n).first(11)));

    Bytes p(kPhonemePosSize, std::byte{0xEE});
    PhonemePosRecord r{{'a', ' '}, 50, 7, {0xDEADBEEF, 3}, 100};
    encode_phoneme_pos(r, std::span<std::byte, kPhonemePosSize>(p.data(), p.size()));
    EXPECT_EQ(std::to_integer<char>(p[0]), 'a');
    EXPECT_EQ(std::to_integer<char>(p[1]), ' ');
    // The field is 16 bits wide; the mask drops bytes 4 and 5, which belong to the next one.
    EXPECT_EQ(le32_at(p, 2) & 0xFFFF, 50u);
    EXPECT_EQ(le32_at(p, 4), 7u); // code, then a zero 16-bit word
    EXPECT_EQ(le32_at(p, 8), 0xDEADBEEFu);
    EXPECT_EQ(le32_at(p, 12), 3u);
    // Bytes 16 to 23 held 0xEE before, so the encoder must have written these zeros.
    EXPECT_EQ(le32_at(p, 16), 0u);
    EXPECT_EQ(le32_at(p, 20), 0u);
    EXPECT_EQ(le32_at(p, 24), 100u);
    auto pd = decode_phoneme_pos(p);
    ASSERT_TRUE(pd);
    EXPECT_EQ(pd->position, 100u);
    EXPECT_EQ(pd->data[0], 0xDEADBEEFu);
}

TEST(AudioRecords, PhonemeSyncLayout) {
    Bytes s(kPhonemeSyncSize);
    PhonemeSyncRecord r{{'o', 'u'}, 101, {5, 6}, {{{1, 2}, {3, 4}}}};
    encode_phoneme_sync(r, std::span<std::byte, kPhonemeSyncSize>(s.data(), s.size()));
    EXPECT_EQ(le32_at(s, 2) & 0xFFFF, 101u);
    // Two 16-bit codes share this word, the first in the low half: 0x00060005.
    EXPECT_EQ(le32_at(s, 4), 5u | (6u << 16));
    // The pairs lie one after the other, so 1, 2, 3, 4 stand at 8, 12, 16 and 20.
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(le32_at(s, 8 + 4 * i), i + 1);
    auto d = decode_phoneme_sync(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->syncCode[1], 6);
    EXPECT_EQ(d->syncData[1][0], 3u);
}

TEST(AudioRecords, RoomReplyAndGainPacking) {
    // Flags take the top byte and room the lower 24 bits: 2 and 0x1000 give 0x02001000.
    EXPECT_EQ(room_reply(4096, 2), 0x02001000u);
    EXPECT_EQ(room_bytes(0x02001000u), 4096u);
    EXPECT_EQ(room_flags(0x02001000u), 2u);
    // Room wider than 24 bits must not spill into the flags; it comes back as 0xFFFFFF.
    EXPECT_EQ(room_bytes(room_reply(0x1FFFFFF, 0)), 0xFFFFFFu);
    // The same 16-bit gain stands in both halves, so 100 gives 0x00640064 and -1 fills all 32
    // bits.
    EXPECT_EQ(gain_lparam(100), (100u << 16) | 100u);
    EXPECT_EQ(gain_lparam(32767), 0x7FFF7FFFu);
    EXPECT_EQ(gain_lparam(-1), 0xFFFFFFFFu);
}

TEST(PacingClock, Layout) {
    Bytes c(kPacingClockSize, std::byte{0x99});
    encode_pacing_clock({1700000000, 999},
                        std::span<std::byte, kPacingClockSize>(c.data(), c.size()));
    EXPECT_EQ(le32_at(c, 0), 0u);
    EXPECT_EQ(le32_at(c, 4), 1700000000u);
    // Bytes 10 and 11 still hold the fill, hence the mask.
    EXPECT_EQ(le32_at(c, 8) & 0xFFFF, 999u);
    EXPECT_EQ(std::to_integer<int>(c[10]), 0x99); // reserved left alone
    auto d = decode_pacing_clock(std::span<const std::byte, kPacingClockSize>(c.data(), c.size()));
    EXPECT_EQ(d.seconds, 1700000000);
    EXPECT_EQ(d.milliseconds, 999);
}

TEST(Protocol, NumbersAndRequestNames) {
    EXPECT_EQ(MSG_REQUEST, 1283u);
    EXPECT_EQ(MSG_ATTACH, 1287u);
    EXPECT_EQ(MSG_PING, 1157u);
    EXPECT_EQ(MSG_PURGED, 1159u);
    EXPECT_EQ(request_name(REQ_INIT), "REQ_INIT");
    EXPECT_EQ(request_name(REQ_WAKE), "REQ_WAKE");
    int handled = 0;
    for (std::uint32_t c = 0; c < kRequestCodeCount; ++c)
        handled += request_has_handler(c);
    // 20 codes less the six without a handler, 3 and 13 to 17.
    EXPECT_EQ(handled, 14);
    // 13 and 17 are the ends of the gap, 20 the first code out of range.
    for (std::uint32_t c : {3u, 13u, 17u, 20u})
        EXPECT_FALSE(request_has_handler(c)) << c;
}

} // namespace
} // namespace sonaro::wire

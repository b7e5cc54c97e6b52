// Field-by-field encoding of the audio protocol's WM_COPYDATA records; see
// audio_records.h for the layouts.
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"

#include <cstring>

#include "engine/GLOBAL/PROCESS/wire/bytes.h"

namespace sonaro::wire {

// Converts three fixed-size records between structs and bytes, placing each field at its own
// offset so that struct padding and host byte order do not reach the wire. The encoders take spans
// of fixed extent, so the buffer size is part of the type. The decoders accept a span of any
// length and return nullopt unless it is exactly the record's size; that test must come first,
// because the get_le helpers check no bounds.
void encode_phoneme_sync(const PhonemeSyncRecord& r, std::span<std::byte, kPhonemeSyncSize> out) {
    std::byte* b = out.data();
    std::memcpy(b, r.phoneme.data(), 2);
    put_le16(b + 2, r.lengthSamples);
    put_le16(b + 4, r.syncCode[0]);
    put_le16(b + 6, r.syncCode[1]);
    // Code c's word w lies at 8 + 8c + 4w, so the second code's first word is at 16.
    for (int c = 0; c < 2; ++c)
        for (int w = 0; w < 2; ++w)
            put_le32(b + 8 + 8 * c + 4 * w, r.syncData[c][w]);
}

std::optional<PhonemeSyncRecord> decode_phoneme_sync(std::span<const std::byte> in) {
    if (in.size() != kPhonemeSyncSize) return std::nullopt;
    const std::byte* b = in.data();
    PhonemeSyncRecord r;
    std::memcpy(r.phoneme.data(), b, 2);
    r.lengthSamples = get_le16(b + 2);
    r.syncCode = {get_le16(b + 4), get_le16(b + 6)};
    for (int c = 0; c < 2; ++c)
        for (int w = 0; w < 2; ++w)
            r.syncData[c][w] = get_le32(b + 8 + 8 * c + 4 * w);
    return r;
}

void encode_notify(const NotifyRecord& r, std::span<std::byte, kNotifyRecordSize> out) {
    put_le32(out.data(), r.type);
    // The cast keeps the bit pattern: -1 travels as four 0xFF bytes and the decoder casts it back.
    put_le32(out.data() + 4, static_cast<std::uint32_t>(r.value));
    put_le32(out.data() + 8, r.queuedPosition);
}

std::optional<NotifyRecord> decode_notify(std::span<const std::byte> in) {
    if (in.size() != kNotifyRecordSize) return std::nullopt;
    return NotifyRecord{get_le32(in.data()), static_cast<std::int32_t>(get_le32(in.data() + 4)),
                        get_le32(in.data() + 8)};
}

void encode_phoneme_pos(const PhonemePosRecord& r, std::span<std::byte, kPhonemePosSize> out) {
    std::byte* b = out.data();
    // Bytes 6 to 7 and 16 to 23 belong to no field, so without this clearing the buffer's old
    // contents would go out in them.
    std::memset(b, 0, kPhonemePosSize);
    std::memcpy(b, r.phoneme.data(), 2);
    put_le16(b + 2, r.lengthSamples);
    put_le16(b + 4, r.syncCode);
    put_le32(b + 8, r.data[0]);
    put_le32(b + 12, r.data[1]);
    put_le32(b + 24, r.position);
}

std::optional<PhonemePosRecord> decode_phoneme_pos(std::span<const std::byte> in) {
    if (in.size() != kPhonemePosSize) return std::nullopt;
    const std::byte* b = in.data();
    PhonemePosRecord r;
    std::memcpy(r.phoneme.data(), b, 2);
    r.lengthSamples = get_le16(b + 2);
    r.syncCode = get_le16(b + 4);
    r.data = {get_le32(b + 8), get_le32(b + 12)};
    r.position = get_le32(b + 24);
    return r;
}

} // namespace sonaro::wire

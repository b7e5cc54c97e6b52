// Fuzz target of the regulator's check of a packed segmentation against its
// signal at voice load: the input's first byte chooses the coding (bit 0:
// 8-bit, bit 1: frames), the next two give the access cells' byte count,
// then the cells and the segmentation bytes follow; the signal is 4,096
// bytes. Beyond "no crash": a record the check passes unpacks again and
// lies inside the signal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dico/DicoFiles.h"
#include "rgl/Rgl.h"

namespace {

struct Seg {
    const uint8_t* bytes;
    size_t size;
};

bool Read(void* arg, int, int64_t pos, int size, uint8_t* out) {
    const Seg& s = *static_cast<const Seg*>(arg);
    if (pos < 0 || size < 0 || static_cast<uint64_t>(pos) + static_cast<uint64_t>(size) > s.size)
        return false;
    std::memcpy(out, s.bytes + pos, static_cast<size_t>(size));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 64 * 1024) return 0;
    const int coding = (data[0] & 2) ? DICO_CODING_FRAME : (data[0] & 1) ? DICO_CODING_MULAW
                                                                         : DICO_CODING_LINEAR;
    const size_t cellBytes = std::min<size_t>(size - 3, data[1] | data[2] << 8);
    Seg seg{data + 3 + cellBytes, size - 3 - cellBytes};
    const int64_t sigBytes[DICO_MAX_PARTS] = {4096, 4096, -1, -1, -1};
    RglPackedFault fault;
    if (!RglPackedRecordsFit(data + 3, cellBytes, 2, coding, 16000, sigBytes, Read, &seg, &fault))
        return 0;
    // Every record passed: each unpacks inside the signal.
    for (size_t at = 0; at + 8 <= cellBytes; at += 8) {
        const uint8_t* c = data + 3 + at;
        const int type = static_cast<int16_t>(c[6] | c[7] << 8);
        if (type == -1 || (type & 0xFF) >= 2) continue;
        const int32_t pos = static_cast<int32_t>(c[0] | c[1] << 8 | c[2] << 16 |
                                                 static_cast<uint32_t>(c[3]) << 24);
        const int rec = static_cast<int16_t>(c[4] | c[5] << 8);
        int32_t start, end, first, boundary, last, skip, marks[256];
        int16_t voiced[256];
        if (!RglUnpackRecord(seg.bytes + pos, rec, coding, 16000, &start, &end, &first, &boundary,
                             &last, &skip, marks, voiced) ||
            end < start)
            abort();
    }
    return 0;
}

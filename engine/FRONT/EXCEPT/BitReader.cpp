// The two bit readers (see BitReader.h).
#include "BitReader.h"

// Takes bits off a byte string from the most significant end, with the position kept by the
// caller, so that both calls can alternate on one string.
int GetRemainingBits(int* bitsRead, int* byteIndex, int byteCount, int* bitPosition,
                     const uint8_t* data) {
    if (*byteIndex >= byteCount) return 0;
    const int pos = *bitPosition;
    if (bitsRead != nullptr) *bitsRead = pos + 1;
    // Position 2 keeps bits 2 to 0, a mask of 7.
    const int mask = pos >= 7 ? 0xFF : (1 << (pos + 1)) - 1;
    const int v = data[*byteIndex] & mask;
    ++*byteIndex;
    *bitPosition = 7;
    return v;
}

int GetNextBit(int* byteIndex, int byteCount, int* bitPosition, const uint8_t* data) {
    if (*byteIndex >= byteCount) return 0;
    const int bit = (data[*byteIndex] >> *bitPosition) & 1;
    if (*bitPosition == 0) {
        ++*byteIndex;
        *bitPosition = 7;
    } else {
        --*bitPosition;
    }
    return bit;
}

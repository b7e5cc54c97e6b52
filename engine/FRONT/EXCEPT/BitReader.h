// Readers of a packed bit string whose current bit position runs from 7
// (most significant) down to 0. Used by the hash of the user exceptions
// task and by the Italian transcriber. Both leave everything unchanged and
// return 0 once the byte index has reached the byte count.
#pragma once

#include <cstdint>

// The current byte's bits from the bit position down to bit 0 (the whole
// byte at position 7); the byte index advances by one and the position goes
// back to 7; *bitsRead (when given) receives the position plus 1.
int GetRemainingBits(int* bitsRead, int* byteIndex, int byteCount, int* bitPosition,
                     const uint8_t* data);

// The bit at the position (1 or 0); the position then goes down by one,
// or, from 0, the byte index advances and the position goes back to 7.
int GetNextBit(int* byteIndex, int byteCount, int* bitPosition, const uint8_t* data);

// The English chain's item SYC_LNGST and its attributes: the two routines
// that write a cell as an item (lngst_put) and read an item into a cell
// (lngst_get), shared by every English stage. The attribute keys are the
// English build's keys of the pre-processing frame (kPpxEnglish.keys):
// cells compare keys by address, so every stage uses those constants.
//
// Payload, little-endian: seven signed 32-bit offsets (word, punct, eos,
// tag, xsc, bracket, comment; 0 when absent) into a string area whose
// byte 0 is NUL and which never exceeds LNGST_DATA_SIZE bytes; the item's
// length is 28 plus the area's used size. Both run on the synthesis thread
// and keep no state.
#pragma once

#include "libtarch.h"
#include "ppx/PpxContext.h"
#include "syk/SykTask.h"

namespace eng {

constexpr int LNGST_DATA_SIZE = 768;
constexpr int LNGST_HEADER_SIZE = 28;
constexpr int LNGST_ITEM_MAX = LNGST_HEADER_SIZE + LNGST_DATA_SIZE;
static_assert(LNGST_ITEM_MAX == 796);

// The attribute keys (word, punct, eos, tag, xsc, bracket, comment, text, pause).
inline const PpxKeys& LngstKeys() {
    return kPpxEnglish.keys;
}

// Writes one SYC_LNGST item built from the cell; keys that are not item
// attributes are reported and skipped; an item whose strings do not fit is
// dropped after a report.
void lngst_put(SykTask* task, tarch::cell* c);
// Stores each present attribute of the task's current input item (a
// SYC_LNGST item) in the cell; the caller releases the item.
void lngst_get(SykTask* task, SycItem& item, tarch::cell* c);

} // namespace eng

// Reading the Pol_HLP_* fields of a stocked cell in the later Polish tasks
// (transcriber, prosody): the Polish keys, whether a key is present, and
// its text ("" when absent).
#pragma once

#include "libtarch.h"
#include "polish/Pppp.h"

namespace pol {

inline const PpxKeys& PolKeys() {
    return kPpppBuild.keys;
}

inline bool CellHas(tarch::cell* c, const char* key) {
    return tarch::cell_get_value_type(key, c) != tarch::TARCH_ABSENT;
}

inline const char* CellText(tarch::cell* c, const char* key) {
    const char* v = CellHas(c, key) ? tarch::cell_pget(key, c) : nullptr;
    return v ? v : "";
}

} // namespace pol

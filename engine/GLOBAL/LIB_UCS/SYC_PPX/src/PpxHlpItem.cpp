// The HLP item routines of the later tasks of a language chain (transcriber,
// prosody): one cell written as one HLP item of the build's kind, and the
// current input HLP item read back into a cell. The item layout is the
// frame's (seven offsets, then the string area of at most 768 bytes).
// Called on the synthesis thread; the item is built in a local buffer.
#include <cstring>

#include "APPL/CHAN/Channels.h"

#include "ppx/PpxContext.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace {

void put_le32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t get_le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

int ppx_hlp_put(SykTask* task, const PpxKeys& k, int kind, const char* label, const char* where,
                cell* c) {
    const char* const keys[7] = {k.word, k.punct, k.eos, k.tag, k.xsc, k.bracket, k.comment};
    uint8_t item[HLP_ITEM_MAX];
    std::memset(item, 0, sizeof item);
    int used = 1;
    const int count = cell_get_num_keys(c);
    for (int n = 1; n <= count; ++n) {
        const char* key = cell_get_key(n, c);
        const int32_t type = cell_get_value_type(key, c);
        const char* value = type == TARCH_COPY || type == TARCH_BORROWED ? cell_pget(key, c) : "";
        if (!value) value = "";
        int field = -1;
        for (int f = 0; f < 7; ++f)
            if (key == keys[f]) field = f;
        if (field < 0) {
            SycMessage(SYC_ATTENTION, "%s (%d): %s=%s; not in SYC_%s_HLP item\n", where, 60, key,
                       value, label);
            continue;
        }
        const int len = static_cast<int>(std::strlen(value));
        if (used + len + 1 > HLP_AREA_MAX) {
            SycMessage(SYC_ATTENTION, "%s (%d): %s_HLP_DATA_SIZE too small - item eliminated\n",
                       where, 65, label);
            return -1;
        }
        put_le32(item + 4 * field, used);
        std::memcpy(item + HLP_HEADER_SIZE + used, value, static_cast<size_t>(len) + 1);
        used += len + 1;
    }
    return SycPutData(kind, item, HLP_HEADER_SIZE + used, task);
}

int ppx_hlp_get(SykTask* task, const PpxKeys& k, SycItem& item, cell* c, bool storeEmpty) {
    const char* const keys[7] = {k.word, k.punct, k.eos, k.tag, k.xsc, k.bracket, k.comment};
    uint8_t buf[HLP_ITEM_MAX + 1];
    const int len = item.length < 0 ? -item.length : item.length;
    // A longer payload than the writers make is cut to the largest item.
    const int want = len > HLP_ITEM_MAX ? HLP_ITEM_MAX : len;
    int n = 0;
    if (item.data) {
        std::memcpy(buf, item.data, static_cast<size_t>(want));
        n = want;
    } else if (want > 0) {
        n = SycRead(task, buf, want);
        if (n < 0) return -1;
        if (len > want) SycRelease(task, &item);
    }
    if (n < HLP_HEADER_SIZE) return 0;
    buf[n] = 0;
    int set = 0;
    for (int f = 0; f < 7; ++f) {
        const int32_t off = get_le32(buf + 4 * f);
        // An offset outside the payload names no string.
        if (off <= 0 || HLP_HEADER_SIZE + off >= n) continue;
        const char* s = reinterpret_cast<const char*>(buf + HLP_HEADER_SIZE + off);
        if (!s[0] && !storeEmpty) continue;
        cell_pset(keys[f], s, c);
        ++set;
    }
    return set;
}

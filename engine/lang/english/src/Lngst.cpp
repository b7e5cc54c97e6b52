// lngst_put and lngst_get: the SYC_LNGST item of the English chain written
// from a cell and read back into one (layout in english/Lngst.h). Called by
// the English stages inside their go loops.
#include "english/Lngst.h"

#include <cstring>

#include "APPL/CHAN/Channels.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {
namespace {

// Packs a cell's attributes into one flat item and unpacks such an item into a cell. The item
// starts with seven little-endian offsets, one per attribute, followed by the NUL-terminated
// strings they point to, counted from the start of the string area. Offset 0 means the attribute
// is absent. Writer and reader each list the seven keys, and both lists must keep the same order.
constexpr const char* kWhere = "lang/english/COMMON/lngst";

void put_le32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// Each byte is widened to unsigned before its shift, since a top byte of 128 or more would
// overflow an int.
int32_t get_le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// The offset field of a key, or -1 for keys that are not item attributes.
int field_of(const char* key) {
    const PpxKeys& k = LngstKeys();
    const char* const fields[7] = {k.word, k.punct, k.eos, k.tag, k.xsc, k.bracket, k.comment};
    // Keys are compared by address, not by spelling, so a key must be the very pointer LngstKeys()
    // holds. The third one, eos, gives 8.
    for (int i = 0; i < 7; ++i)
        if (key == fields[i]) return 4 * i;
    return -1;
}

} // namespace

void lngst_put(SykTask* task, cell* c) {
    uint8_t item[LNGST_ITEM_MAX];
    std::memset(item, 0, LNGST_HEADER_SIZE);
    uint8_t* area = item + LNGST_HEADER_SIZE;
    // The first byte of the area stays an empty string, so no real string gets offset 0. With
    // "cat" as the first value, its offset is 1 and the next string starts at 5.
    area[0] = 0;
    int used = 1;
    const int keys = cell_get_num_keys(c);
    for (int n = 1; n <= keys; ++n) {
        const char* key = cell_get_key(n, c);
        const char* value = cell_pget(key, c);
        const int field = field_of(key);
        if (field < 0) {
            SycMessage(SYC_ATTENTION, "%s (%d): %s=%s; not in SYC_LNGST item\n", kWhere, 62,
                       key ? key : "", value ? value : "");
            continue;
        }
        if (!value) value = "";
        const int len = static_cast<int>(std::strlen(value));
        // The 1 counts the terminating NUL. A value that does not fit drops the whole item:
        // nothing is sent.
        if (used + len + 1 > LNGST_DATA_SIZE) {
            SycMessage(SYC_ATTENTION, "%s (%d): LNGST_DATA_SIZE too small - item eliminated\n",
                       kWhere, 70);
            return;
        }
        put_le32(item + field, used);
        std::memcpy(area + used, value, static_cast<size_t>(len) + 1);
        used += len + 1;
    }
    SycPutData(SYC_LNGST, item, LNGST_HEADER_SIZE + used, task);
}

void lngst_get(SykTask* task, SycItem& item, cell* c) {
    // The extra zero byte ends a last string that came without its NUL, and zeroed header bytes
    // make a short item's lacking offsets read as absent.
    uint8_t buffer[LNGST_ITEM_MAX + 1] = {};
    int size = item.length < 0 ? -item.length : item.length;
    if (size > LNGST_ITEM_MAX) size = LNGST_ITEM_MAX;
    int got = 0;
    if (item.data) {
        std::memcpy(buffer, item.data, static_cast<size_t>(size));
        got = size;
    } else if (size > 0) {
        got = SycRead(task, buffer, size);
        // A failed read counts as zero bytes, so every offset fails the test below and the cell is
        // left as it was.
        if (got < 0) got = 0;
    }
    const PpxKeys& k = LngstKeys();
    const char* const fields[7] = {k.word, k.punct, k.eos, k.tag, k.xsc, k.bracket, k.comment};
    for (int i = 0; i < 7; ++i) {
        const int32_t off = get_le32(buffer + 4 * i);
        // An offset outside what was read names no string.
        if (off <= 0 || LNGST_HEADER_SIZE + off >= got) continue;
        cell_pset(fields[i], reinterpret_cast<const char*>(buffer + LNGST_HEADER_SIZE + off), c);
    }
}

} // namespace eng

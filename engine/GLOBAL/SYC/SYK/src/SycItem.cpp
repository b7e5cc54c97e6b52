// Item kind names, the byte-order conversion of items by kind, and the two
// small utilities of the item unit. Called by the streams (SycGet on a
// swapped stream), by traces and by tasks naming themselves.
// Invariant: kSycKindTable is sorted by kind number (searched by bisection;
// a test checks the order).
#include "syk/SycItem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Both lookups in this file read this table. The numbers have gaps (5 is followed by 8, 84 by
// 100), so a kind is not an index into it. A new entry must go in at its numeric place, because
// ItemKindNameOf bisects, and kSycKindCount must grow with it.
const SycKindEntry kSycKindTable[] = {
    {0, "SYC_NULL"},           {1, "SYC_TXT"},
    {2, "SYC_LANG"},           {3, "SYC_DIACR"},
    {4, "SYC_ALPHA"},          {5, "SYC_PAROLA"},
    {8, "SYC_SUPSIL"},         {9, "SYC_SWITCH"},
    {10, "SYC_VOX"},           {11, "SYC_VOX_NAME"},
    {12, "SYC_C_SEX"},         {15, "SYC_ORTHO"},
    {16, "SYC_GRAPHON"},       {17, "SYC_PREPROC"},
    {18, "SYC_PROMPT"},        {19, "SYC_LNGST"},
    {20, "SYC_PRO"},           {21, "SYC_C_PRO"},
    {22, "SYC_CHARACT"},       {23, "SYC_PARTIAL"},
    {24, "SYC_EOS"},           {25, "SYC_TAG"},
    {26, "SYC_WORD"},          {27, "SYC_PUNCT"},
    {28, "SYC_XSC"},           {29, "SYC_BRACKET"},
    {30, "SYC_BRA_HLP"},       {31, "SYC_GER_HLP"},
    {32, "SYC_SPA_HLP"},       {33, "SYC_FRA_HLP"},
    {34, "SYC_ITA_HLP"},       {35, "SYC_RUS_HLP"},
    {36, "SYC_POL_HLP"},       {37, "SYC_ARA_HLP"},
    {38, "SYC_NLD_HLP"},       {39, "SYC_STRESS"},
    {40, "SYC_PHO"},           {41, "SYC_C_PHO"},
    {42, "SYC_CRY"},           {43, "SYC_SIL"},
    {44, "SYC_SLCTUAC"},       {45, "SYC_UAC"},
    {46, "SYC_PHO_SYNC"},      {47, "SYC_DUT_HLP"},
    {48, "SYC_DVF_HLP"},       {49, "SYC_C_UAC"},
    {50, "SYC_SIG"},           {51, "SYC_C_SIG"},
    {52, "SYC_PHO_PROSO"},     {55, "SYC_SIG_FILE"},
    {56, "SYC_C_SIG_FILE"},    {60, "SYC_SLCTUND"},
    {61, "SYC_INFOUAC"},       {62, "SYC_ALL_TRAN"},
    {63, "SYC_ALL_PARS"},      {64, "SYC_PTM_WORD"},
    {65, "SYC_ALL_PRE_WORD"},  {66, "SYC_ALL_MOR_WORD"},
    {67, "SYC_PTM_SEPR"},      {68, "SYC_ALL_PRE_SEPR"},
    {69, "SYC_ALL_MOR_SEPR"},  {70, "SYC_ALL_ACC_WORD"},
    {71, "SYC_ALL_ACCNT"},     {72, "SYC_ALL_GRAPH"},
    {73, "SYC_ALL_GROUP"},     {74, "SYC_ALL_CONST"},
    {75, "SYC_ALL_PHRID"},     {76, "SYC_EXCEPT_ORTHO"},
    {77, "SYC_EXCEPT_PHONE"},  {78, "SYC_SWITCH_TXT"},
    {79, "SYC_EXCEPT"},        {80, "SYC_ESP_FRA"},
    {81, "SYC_HNM_QUANT_TAB"}, {82, "SYC_HNM_SIG"},
    {83, "SYC_BRZ_HLP"},       {84, "SYC_YYY_HLP"},
    {100, "SYC_SGM"},          {105, "SYC_PARAM"},
    {109, "SYC_PURGE"},        {110, "SYC_NOP"},
    {120, "SYC_CMDINIT"},      {123, "SYC_NIP_F2S"},
    {124, "SYC_NOTIF"},        {125, "SYC_FLUSH"},
    {126, "SYC_NIP"},          {127, "SYC_FIN"},
    {132, "SYC_MTV_TON"},      {133, "SYC_MTV_VIT"},
    {134, "SYC_MTV_NAMEFIC"},  {140, "SYC_DEF_SPELL"},
    {257, "SYC_C_BOUT"},       {288, "F_SYC_C_DECODE_SPE"},
    {289, "F_SYC_C_NONACC"},   {896, "SYC_UAC_ID"},
    {897, "SYC_UAC_ID2"},      {898, "SYC_UAC_REF"},
    {928, "SYC_UAC_FAC"},
};
// The searches take their end from kSycKindCount, so an entry added without raising the count
// stops the build here instead of being skipped at run time.
static_assert(sizeof(kSycKindTable) / sizeof(kSycKindTable[0]) == kSycKindCount);

// Kind 6, for example, has no entry: the bisection stops at 8, the numbers differ, and the answer
// is "SYC_?_6".
const char* ItemKindNameOf(int kind) {
    const SycKindEntry* end = kSycKindTable + kSycKindCount;
    const SycKindEntry* e = std::lower_bound(
        kSycKindTable, end, kind, [](const SycKindEntry& a, int k) { return a.kind < k; });
    if (e != end && e->kind == kind) return e->name;
    // One buffer serves all unknown kinds, so a second unknown lookup overwrites the first result;
    // copy the text before asking again. Names found in the table are constants and stay valid.
    static char unknown[32];
    std::snprintf(unknown, sizeof unknown, "SYC_?_%d", kind);
    return unknown;
}

// Without the cast a stored kind of -1 would be looked up as a negative number; with it the lookup
// uses 65535.
const char* ItemKindName(const SycItem& item) {
    // The kind is read as the unsigned 16-bit number it is.
    return ItemKindNameOf(static_cast<uint16_t>(item.kind));
}

// The names are not in alphabetical order, so this is a linear scan for an exact, case-sensitive
// match. Failure is -1 because 0 is a real kind, SYC_NULL.
int ItemKindByName(const char* name) {
    if (name == nullptr) return -1;
    for (const SycKindEntry& e : kSycKindTable)
        if (std::strcmp(e.name, name) == 0) return e.kind;
    return -1;
}

namespace {

uint16_t bswap16(uint16_t v) {
    // The shift is done in int, so 0x1234 gives 0x123400 | 0x12; the cast then cuts that to
    // 0x3412.
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}
uint32_t bswap32(uint32_t v) {
    // 0x11223344 becomes 0x44332211.
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Swaps the 16-bit word at `off` of the payload, when it lies inside it.
void swapWord16(uint8_t* p, size_t size, size_t off) {
    // A word that straddles the end is left alone: with size 3 and offset 2 nothing is swapped.
    // Callers can therefore name fixed offsets without checking the payload length.
    if (off + 2 > size) return;
    std::swap(p[off], p[off + 1]);
}
void swapWord32(uint8_t* p, size_t size, size_t off) {
    if (off + 4 > size) return;
    // Exchanging single bytes (0 with 3, 1 with 2) puts no alignment demand on the payload.
    std::swap(p[off], p[off + 3]);
    std::swap(p[off + 1], p[off + 2]);
}
// The part count read in host (little-endian) order after its swap.
int16_t readLe16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

// Converts a foreign item to host order in place. The kind and length must already be in host
// order, since they choose the layout; getFromFile swaps those two itself first. It is not its own
// inverse: the phoneme case reads its count after swapping it.
void ItemSwapBytes(SycItem& item) {
    const bool inline_ = item.length == 0;
    uint8_t* p = item.data;
    // A negative length marks a payload owned by the item, so the size is its magnitude.
    const size_t size = static_cast<size_t>(item.length < 0 ? -item.length : item.length);
    const bool payload = !inline_ && p != nullptr;
    switch (static_cast<uint16_t>(item.kind)) {
    case SYC_LANG:
    case SYC_DIACR:
    case SYC_ALPHA:
    case SYC_SUPSIL:
    case SYC_SWITCH:
    case SYC_VOX:
    case SYC_C_SEX:
    case SYC_PROMPT:
    case SYC_C_PRO:
    case SYC_STRESS:
    case SYC_C_PHO:
    case SYC_SIL:
    case SYC_C_UAC:
    case SYC_NOP:
    case SYC_FIN:
    case SYC_MTV_TON:
    case SYC_MTV_VIT:
        // These kinds are converted just when they carry their value inline; a payload on one of
        // them passes through unchanged.
        if (inline_) item.value = bswap32(item.value);
        break;
    case SYC_SGM:
    case SYC_PARAM:
    case SYC_NOTIF:
        if (inline_) item.value = bswap32(item.value);
        break;
    case SYC_PRO:
    case SYC_CRY:
        if (payload) {
            swapWord16(p, size, 0);
            swapWord16(p, size, 2);
        }
        break;
    case SYC_PHO:
    case SYC_PHO_PROSO:
        if (payload) {
            swapWord16(p, size, 0);
            // swapWord16 leaves a payload under two bytes untouched, and readLe16 would then read
            // past its end.
            if (size < 2) break;
            const int count = readLe16(p);
            // With no parts, the words at 4 and 6 stay as they came too.
            if (count <= 0) break;
            swapWord16(p, size, 4);
            swapWord16(p, size, 6);
            // One word is swapped in each 4-byte part, starting at offset 10: a count of 3 touches
            // offsets 10, 14 and 18. A count larger than the payload does no harm, as swapWord16
            // ignores offsets past the end.
            for (int i = 0; i < count; ++i)
                swapWord16(p, size, 10 + 4 * static_cast<size_t>(i));
        }
        break;
    case SYC_C_SIG:
    case SYC_C_SIG_FILE:
        if (payload)
            for (size_t i = 0; i < 7; ++i)
                swapWord32(p, size, 4 * i);
        break;
    case SYC_CMDINIT:
        if (payload) {
            swapWord16(p, size, 0);
            swapWord16(p, size, 2);
            swapWord32(p, size, 4);
            swapWord16(p, size, 8);
            swapWord16(p, size, 10);
            swapWord16(p, size, 12);
        } else if (inline_) {
            // The inline value is two separate 16-bit numbers, so each half is swapped in its own
            // place: 0x11223344 becomes 0x22114433, not 0x44332211.
            const uint16_t lo = bswap16(static_cast<uint16_t>(item.value & 0xffffu));
            const uint16_t hi = bswap16(static_cast<uint16_t>(item.value >> 16));
            item.value = (static_cast<uint32_t>(hi) << 16) | lo;
        }
        break;
    case SYC_C_BOUT:
        // Zero and non-zero read the same in either byte order, so the marker is reduced to 0 or 1
        // instead of being swapped.
        item.value = item.value != 0 ? 1u : 0u;
        break;
    default:
        break;
    }
}

// Allocates, copies and then frees, so on failure null is returned and the old block is still
// valid and still the caller's. `keep` must not exceed the old block's size, which is unknown
// here; bytes beyond those copied are uninitialised.
void* ResizeBlock(void* old, size_t newSize, size_t keep) {
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    void* block = std::malloc(newSize == 0 ? 1 : newSize);
    if (block == nullptr) return nullptr;
    if (old != nullptr) {
        std::memcpy(block, old, std::min(keep, newSize));
        std::free(old);
    }
    return block;
}

// Returns the first blank-separated word, cut to 15 characters: "  voice 2.1" gives "voice". The
// result points into a static buffer, possibly past its start, so it must not be freed and the
// next call overwrites it.
const char* GetModuleName(const char* nameAndVersion) {
    static char buffer[16];
    // strncpy adds no terminator when it copies a full 15 characters; the zeroed last byte
    // supplies it.
    std::memset(buffer, 0, sizeof buffer);
    if (nameAndVersion == nullptr) return buffer;
    std::strncpy(buffer, nameAndVersion, 15);
    const char* seps = " \t\n";
    char* start = buffer + std::strspn(buffer, seps);
    if (*start == '\0') return buffer;
    start[std::strcspn(start, seps)] = '\0';
    return start;
}

// SycItem: the unit every engine task exchanges, the numbered item kinds,
// the byte-order conversion of items read from a stream of the other byte
// order, and two small utilities (ResizeBlock, GetModuleName).
//
// Included by every task and by the stream code. The engine is 64-bit, so
// an item keeps its inline 32-bit value (`value`) and its payload address
// (`data`) in separate fields: no address ever passes through 32 bits.
// Invariants:
//   length == 0            the item is inline; `value` holds its data word.
//   length > 0, data null  the payload is still pending in the input stream.
//   length < 0             the item owns a heap block (malloc) of |length| bytes.
//   length > 0, data set   the payload belongs to someone else.
// Stored streams carry the data word and payload as bytes; see SykTask.h.
#pragma once

#include <cstddef>
#include <cstdint>

struct SycItem {
    int16_t kind = 0;        // SYC_NULL (0) means no item
    int16_t length = 0;      // see the invariants above
    uint32_t value = 0;      // data word of an inline item (length 0)
    uint8_t* data = nullptr; // payload when length != 0
};

// The 97 item kinds. Any other number is named "SYC_?_%d".
constexpr int SYC_NULL = 0;
constexpr int SYC_TXT = 1;
constexpr int SYC_LANG = 2;
constexpr int SYC_DIACR = 3;
constexpr int SYC_ALPHA = 4;
constexpr int SYC_PAROLA = 5;
constexpr int SYC_SUPSIL = 8;
constexpr int SYC_SWITCH = 9;
constexpr int SYC_VOX = 10;
constexpr int SYC_VOX_NAME = 11;
constexpr int SYC_C_SEX = 12;
constexpr int SYC_ORTHO = 15;
constexpr int SYC_GRAPHON = 16;
constexpr int SYC_PREPROC = 17;
constexpr int SYC_PROMPT = 18;
constexpr int SYC_LNGST = 19;
constexpr int SYC_PRO = 20;
constexpr int SYC_C_PRO = 21;
constexpr int SYC_CHARACT = 22;
constexpr int SYC_PARTIAL = 23;
constexpr int SYC_EOS = 24;
constexpr int SYC_TAG = 25;
constexpr int SYC_WORD = 26;
constexpr int SYC_PUNCT = 27;
constexpr int SYC_XSC = 28;
constexpr int SYC_BRACKET = 29;
constexpr int SYC_BRA_HLP = 30;
constexpr int SYC_GER_HLP = 31;
constexpr int SYC_SPA_HLP = 32;
constexpr int SYC_FRA_HLP = 33;
constexpr int SYC_ITA_HLP = 34;
constexpr int SYC_RUS_HLP = 35;
constexpr int SYC_POL_HLP = 36;
constexpr int SYC_ARA_HLP = 37;
constexpr int SYC_NLD_HLP = 38;
constexpr int SYC_STRESS = 39;
constexpr int SYC_PHO = 40;
constexpr int SYC_C_PHO = 41;
constexpr int SYC_CRY = 42;
constexpr int SYC_SIL = 43;
constexpr int SYC_SLCTUAC = 44;
constexpr int SYC_UAC = 45;
constexpr int SYC_PHO_SYNC = 46;
constexpr int SYC_DUT_HLP = 47;
constexpr int SYC_DVF_HLP = 48;
constexpr int SYC_C_UAC = 49;
constexpr int SYC_SIG = 50;
constexpr int SYC_C_SIG = 51;
constexpr int SYC_PHO_PROSO = 52;
constexpr int SYC_SIG_FILE = 55;
constexpr int SYC_C_SIG_FILE = 56;
constexpr int SYC_SLCTUND = 60;
constexpr int SYC_INFOUAC = 61;
constexpr int SYC_ALL_TRAN = 62;
constexpr int SYC_ALL_PARS = 63;
constexpr int SYC_PTM_WORD = 64;
constexpr int SYC_ALL_PRE_WORD = 65;
constexpr int SYC_ALL_MOR_WORD = 66;
constexpr int SYC_PTM_SEPR = 67;
constexpr int SYC_ALL_PRE_SEPR = 68;
constexpr int SYC_ALL_MOR_SEPR = 69;
constexpr int SYC_ALL_ACC_WORD = 70;
constexpr int SYC_ALL_ACCNT = 71;
constexpr int SYC_ALL_GRAPH = 72;
constexpr int SYC_ALL_GROUP = 73;
constexpr int SYC_ALL_CONST = 74;
constexpr int SYC_ALL_PHRID = 75;
constexpr int SYC_EXCEPT_ORTHO = 76;
constexpr int SYC_EXCEPT_PHONE = 77;
constexpr int SYC_SWITCH_TXT = 78;
constexpr int SYC_EXCEPT = 79;
constexpr int SYC_ESP_FRA = 80;
constexpr int SYC_HNM_QUANT_TAB = 81;
constexpr int SYC_HNM_SIG = 82;
constexpr int SYC_BRZ_HLP = 83;
constexpr int SYC_YYY_HLP = 84;
constexpr int SYC_SGM = 100;
constexpr int SYC_PARAM = 105;
constexpr int SYC_PURGE = 109;
constexpr int SYC_NOP = 110;
constexpr int SYC_CMDINIT = 120;
constexpr int SYC_NIP_F2S = 123;
constexpr int SYC_NOTIF = 124;
constexpr int SYC_FLUSH = 125;
constexpr int SYC_NIP = 126;
constexpr int SYC_FIN = 127;
constexpr int SYC_MTV_TON = 132;
constexpr int SYC_MTV_VIT = 133;
constexpr int SYC_MTV_NAMEFIC = 134;
constexpr int SYC_DEF_SPELL = 140;
constexpr int SYC_C_BOUT = 257;
constexpr int F_SYC_C_DECODE_SPE = 288;
constexpr int F_SYC_C_NONACC = 289;
constexpr int SYC_UAC_ID = 896;
constexpr int SYC_UAC_ID2 = 897;
constexpr int SYC_UAC_REF = 898;
constexpr int SYC_UAC_FAC = 928;

struct SycKindEntry {
    int kind;
    const char* name;
};

// The known kinds sorted by number (searched by bisection); 97 entries.
extern const SycKindEntry kSycKindTable[];
constexpr size_t kSycKindCount = 97;

// Name of a kind number; unknown numbers give "SYC_?_%d" in a shared buffer
// overwritten by the next call.
const char* ItemKindName(const SycItem& item);
const char* ItemKindNameOf(int kind);
// Kind number for a name, or -1 when the name is not a known kind.
int ItemKindByName(const char* name);

// Converts an item between byte orders in place (inline value or payload),
// by its kind alone. `length` and `kind` must already be in host order;
// the payload, when there is one, must be readable at `data` with |length| bytes.
void ItemSwapBytes(SycItem& item);

// New block of `newSize` bytes; copies `keep` bytes from `old` and frees it
// when both exist. On allocation failure returns null and leaves `old` alone.
void* ResizeBlock(void* old, size_t newSize, size_t keep);

// The task name of a row's name-and-version text: the first word of its
// first 15 characters, in one shared 16-byte buffer valid until the next call.
const char* GetModuleName(const char* nameAndVersion);

// The text form the stream traces print ("< %s", "> %s"). The item text
// library's ItemToText is installed here by the engine (see
// engine/GLOBAL/MODULES); without one, traces print the kind name and the
// length or the inline value.
using SycItemTextForm = const char* (*)(const SycItem& item);
void SycSetItemTextForm(SycItemTextForm form);

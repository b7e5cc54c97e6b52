// The Russian main task's data: the 27 data files that global init loads
// once per process into static data (zone 0), and the optional ending rule
// of stress (stress.end, RusStressEndings.h), the tables built from them,
// and the accessors by which the analysis reads them. Everything here is
// CP866. Loading happens on the synthesis thread before any task of the
// module opens; afterwards the tables are only read, except the settings
// that the in-text tags change (BasePitch and ProsodyParams entries 7, 12,
// 17, 22, 28, 29), which live in the module's own copy (RusSettings.h).
//
// Layouts (little-endian words):
//   InflexionTable   48780 bytes: ending records (length byte n, then n
//                    bytes of which the first is the ending length 0..10),
//                    grouped by length 10 down to 0, then 0xFF 0xFF.
//   InflexionIndex   11 blocks of 1502 words; block k: count, 0, offsets.
//   *ClassStarts     256 words: 0, then the first 255 16-bit values of the
//                    endings data.
//   TypeNames        8 groups x 20 slots x 23 bytes of counted strings.
//   AllophoneDurations  rows of 8 bytes: code (2), 0, 0, int32 duration.
//   Digit tables     [n][case 0..14][variant 0..8] slots of 21 bytes; the
//                    tens, hundreds and teens use variant 0.
//   PitchTable       14 rows of 42 bytes (row 0 zero).
//   TransferPairs    (count + 1) rows of two 21-byte texts (row 0 empty).
//   Dictionary, FormDictionary  head (the number of whole blocks read),
//                    then 2,000,000 bytes of 16384-byte blocks.
//   DictionaryIndex  80 entries of 44 bytes: key (40, zero-ended), int32.
// The counts kept beside a table (duration rows, transfer rows, index
// entries, and the base pitch itself) are the first word of an 8-byte head
// of its block, so that a table taken from a static-data image keeps them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rus {

inline constexpr size_t kInflexionSize = 48780;
inline constexpr size_t kInflexionFileMax = 48778;
inline constexpr int kInflexionLengths = 11;
inline constexpr int kInflexionBlockWords = 1502;
inline constexpr int kInflexionPerLength = 1500;
inline constexpr size_t kNonVerbSize = 10570;
inline constexpr size_t kVerbSize = 54728;
inline constexpr int kClassStarts = 256;
inline constexpr int kTypeGroups = 8;
inline constexpr int kTypeSlots = 20;
inline constexpr int kTypeNameSize = 23;
inline constexpr int kDurationRowSize = 8;
inline constexpr int kProsodyCount = 35;
inline constexpr int kSwitchCount = 7;
inline constexpr int kDigitCases = 15;
inline constexpr int kDigitVariants = 9;
inline constexpr int kDigitSlot = 21;
inline constexpr size_t kDigitTableSize = 28350;
inline constexpr size_t kTeenTableSize = 56700;
inline constexpr int kDigitSchemaLines = 373;
inline constexpr int kPitchRows = 14;
inline constexpr int kPitchRowSize = 42;
inline constexpr int kPitchNumbers = 39;
inline constexpr int kTransferRowSize = 42;
inline constexpr int kTransferTextSize = 21;
inline constexpr size_t kDictionarySize = 2000000;
inline constexpr size_t kDictionaryBlock = 16384;
inline constexpr size_t kDictionaryPiece = 64000;
inline constexpr int kIndexEntries = 80;
inline constexpr int kIndexEntrySize = 44;
inline constexpr int kIndexKeySize = 40;
inline constexpr int kIndexMaxEntries = 79;
inline constexpr size_t kIndexFileMax = 2048;
inline constexpr size_t kWordCharSetSize = 100;

static_assert(kDigitVariants * kDigitCases * 10 * kDigitSlot == kDigitTableSize);
static_assert(kDigitVariants * kDigitCases * 20 * kDigitSlot == kTeenTableSize);

// Entries of ProsodyParams with names of their own.
enum ProsodyEntry : int {
    kPitchRatioMax = 19,
    kPitchRatioMin = 20,
    kBand = 28,
    kTime = 29,
    kPauseShort = 30,
    kPauseMedium = 31,
    kPauseLong = 32,
    kTapPitchLimit = 34,
};
// The switch bytes after the 35 floats, in file order.
enum SwitchEntry : int {
    kReduceUnstressed,
    kWordDeclination,
    kAfterObstruent,
    kClusterRule,
    kLongWordRule,
    kVowelRules,
    kConsonantRules,
};

// The loaded tables: static-data offsets (zone 0; 0 when absent) and the
// counts kept beside them.
struct RusTables {
    uint32_t inflexion = 0;
    uint32_t inflexionIndex = 0;
    uint32_t nonVerbEndings = 0;
    uint32_t nonVerbClassStarts = 0;
    uint32_t verbEndings = 0;
    uint32_t verbClassStarts = 0;
    uint32_t typeNames = 0;
    uint32_t durations = 0; // head, then the rows
    uint32_t prosody = 0; // 35 floats, then the 7 switch bytes
    uint32_t digits[4] = {0, 0, 0, 0}; // units, tens, hundreds, teens
    uint32_t pitch = 0;
    uint32_t transfers1 = 0;
    uint32_t transfers2 = 0; // both: head, then the rows
    uint32_t dictionary = 0;
    uint32_t dictionaryIndex = 0; // head, then the entries
    uint32_t formDictionary = 0;
    uint32_t basePitch = 0; // head holding the number
    uint32_t stressEndings = 0; // optional (stress.end): head (size, count), then the records
};

// The module's tables (filled by LoadRussianData).
RusTables& Tables();

// A static-data table of zone 0 as an address (null when absent).
const uint8_t* TableAt(uint32_t offset);

// Global init: loads the 27 files, searched in the current folder, then
// `dataFolder`, then `defaultFolder`, and builds the code sets. 1 when
// every table is present; 0 after a report otherwise.
int LoadRussianDataFrom(const char* dataFolder, const char* defaultFolder);
// The same with the resource "Syc" / "Russkij" / "DataDir" (a relative
// folder taken beside the resource file) and the default folder
// "/usr/local/lib/synthdaravel".
int LoadRussianData();
// Frees the heap parts of global init (index copy, code sets, word set).
void FreeRussianData();

inline constexpr size_t kHeadSize = 8;
// The count in the head of a counted block (0 when absent).
int32_t HeadCount(uint32_t offset);
int32_t DurationCount();
const uint8_t* DurationRow(int i);
int32_t TransferCount();
int32_t LoadedBasePitch();
// Dictionary (forms false) or form dictionary blocks; null past the end.
int32_t DictionaryBlocks(bool forms);
const uint8_t* DictionaryBlock(bool forms, int block);

// Readers' accessors.
inline constexpr const char* kDefaultDataFolder = "/usr/local/lib/synthdaravel";
const uint8_t* InflexionIndexBlock(int length); // 1502 words
int32_t InflexionCount(int length);
int32_t InflexionOffset(int length, int i); // i from 0
int32_t ClassStart(bool verb, int cls);     // 0..255
const uint8_t* TypeNameAt(int group, int slot, int i);
float ProsodyFile(int entry); // as loaded (entries 0..18 times 0.01)
int SwitchValue(int entry);
const char* UnitWord(char digit, int c, int variant);
const char* TensWord(char digit, int c);
const char* HundredsWord(char digit, int c);
const char* TeenWord(int n, int c);
const uint8_t* PitchRow(int row);
const char* TransferText(int table, int row, int which); // table 1 or 2, which 0 or 1
// The heap copy of the dictionary index: entry i's key and value.
const char* IndexKey(int i);
int32_t IndexValue(int i);
int IndexCount(); // entries before the end entry
// The word-character set: small and capital letters, digits and "<>".
const char* WordCharSet();

} // namespace rus

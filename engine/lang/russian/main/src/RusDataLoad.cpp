// Global init of the Russian main task: the 27 data files found and loaded
// in their fixed order through static-data entries (LoadDataFile), the heap
// copy of the dictionary index, the word-character set and the code sets;
// and the accessors of the loaded tables (RusData.h). Runs once per
// process, before any task of the module opens.
//
// Unlike a plain "load what is there", init fails (returns 0) when any
// table is absent at the end: every later stage reads every table.
#include <cstdlib>
#include <cstring>
#include <string>

#include "APPL/RSRC/Resources.h"
#include "RusDataReaders.h"
#include "russian/RusCodeSets.h"
#include "russian/RusData.h"
#include "russian/RusStressEndings.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

namespace rus {
namespace {

constexpr const char* kModule = "daravel";

// Offsets of the tables in SYC_ZONE_EXEC, 0 meaning not loaded. The readers also use it through
// Tables() while the load runs, so each step's offset has to be stored before the next step
// starts.
RusTables gTables;
uint8_t* gIndexCopy = nullptr; // kIndexEntries x kIndexEntrySize
// Counts the entries without the end entry, so valid positions in the copy run from 0 to
// gIndexCount inclusive.
int gIndexCount = 0;
char* gWordChars = nullptr;

// Joins the bytes lowest first, so neither the alignment of p nor the byte order of the machine
// matters: 10 27 00 00 gives 10000. It must stay the mirror of put32 in the readers.
uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// One step of the load: finds the file and loads it; the offset of its data
// in zone 0, or 0 after a report.
uint32_t LoadDataFile(const char* folder, const char* defaultFolder, const char* name,
                      const char* notFound, const char* trace, SycStadReader reader, int role,
                      bool notFoundTakesName) {
    SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name, "", folder, defaultFolder,
                           nullptr);
    // The flag has to agree with the format: kTypeNF holds two %s, the other texts one, and a
    // mismatch would make SycMessage read wrong arguments.
    if (!e) {
        if (notFoundTakesName)
            SycMessage(SYC_INTERVENTION, notFound, name, kModule);
        else
            SycMessage(SYC_INTERVENTION, notFound, kModule);
        return 0;
    }
    if (trace && trace[0]) SycMessage(SYC_TRACE, trace, e.name());
    // The role lives in this stack frame, so a reader must take its value during the call and not
    // keep the pointer.
    ReaderRole r{role};
    // The data goes to SYC_ZONE_EXEC, the zone TableAt resolves offsets in. A file that was found
    // but refused by its reader is reported with the same text as an absent one; the severity
    // tells the two apart.
    if (!SycLoadStad(reader, SYC_ZONE_EXEC, e, &r)) {
        if (notFoundTakesName)
            SycMessage(SYC_PERTE_CANAL, notFound, name, kModule);
        else
            SycMessage(SYC_PERTE_CANAL, notFound, kModule);
        return 0;
    }
    return e.handle();
}

// One call of a reader. The role selects the branch or group inside the reader. A null table is
// also used for the digit words, whose offset LoadRussianDataFrom files in digits[] by role.
struct Step {
    const char* file;
    int role;
    const char* notFound;
    const char* trace;
    SycStadReader reader;
    uint32_t RusTables::*table; // null: the type names (kept by the reader)
};

const char kInflexNF[] = "Cannot find the inflexion inform table \"f.dat\", module %s.\n";
const char kInflexTR[] = "\tinflexion initialization\t%s\n";
const char kNonVerbNF[] =
    "Cannot find the non_verb inflexion inform table \"non_verb.flx\", module %s.\n";
const char kVerbNF[] = "Cannot find the verb inflexion inform table \"verb.flx\", module %s.\n";
const char kTypeNF[] = "Cannot find the file \"%s\", module %s.\n";
const char kDigitNF[] = "Cannot find the digit words  table \"digit.ini\", module %s.\n";
const char kDigitTR[] = "\tdigit words initialization\t%s\n";
const char kTransNF[] = "Cannot find file \"tr_file.lst\", module %s.\n";
const char kTransTR[] = "\ttransfers initialization\t%s\n";
const char kDictTR[] = "\tdictionary initialization\t%s\n";

// The order carries dependencies. f2.dat, non_verb2.flx and vverb2.flx are derived from the table
// loaded just before them; digit1.ini creates the units table that takes the zero word of the
// later digit files; tr_file2.lst takes its row count from tr_file1.lst; d.ind is checked against
// d.dat. A types file appears once per group of columns, with the roles in rising order because
// role 0 allocates the table for them all.
const Step kSteps[] = {
    {"f1.dat", 0, kInflexNF, kInflexTR, ReadInflexion, &RusTables::inflexion},
    {"f2.dat", 1, kInflexNF, kInflexTR, ReadInflexion, &RusTables::inflexionIndex},
    {"non_verb1.flx", 0, kNonVerbNF, "\tnon_verb inflexion initialization\t%s\n", ReadEndings,
     &RusTables::nonVerbEndings},
    {"non_verb2.flx", 1, kNonVerbNF, "\tnon_verb_class initialization\t%s\n", ReadEndings,
     &RusTables::nonVerbClassStarts},
    {"vverb1.flx", 2, kVerbNF, "\tverb inflexion initialization\t%s\n", ReadEndings,
     &RusTables::verbEndings},
    {"vverb2.flx", 3, kVerbNF, "\tverb_class initialization\t%s\n", ReadEndings,
     &RusTables::verbClassStarts},
    {"types.num", 0, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.sub", 1, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.sub", 2, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.adj", 3, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.adj", 4, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.adj", 5, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.vrb", 6, kTypeNF, "", ReadTypeNames, nullptr},
    {"types.vrb", 7, kTypeNF, "", ReadTypeNames, nullptr},
    {"duration.par", 0,
     "Cannot find the allophones duration  table \"duration.par\", module %s.\n",
     "\tallophones duration\t%s\n", ReadDurations, &RusTables::durations},
    {"wordstr.par", 0, "Cannot find the prosodic parameters  table \"wordstr\", module %s.\n",
     "\tprosodic parameters\t%s\n", ReadProsodyParams, &RusTables::prosody},
    {"digit1.ini", 0, kDigitNF, kDigitTR, ReadDigitWords, nullptr},
    {"digit2.ini", 1, kDigitNF, kDigitTR, ReadDigitWords, nullptr},
    {"digit3.ini", 2, kDigitNF, kDigitTR, ReadDigitWords, nullptr},
    {"digit4.ini", 3, kDigitNF, kDigitTR, ReadDigitWords, nullptr},
    {"physical.int", 0, "Cannot find file \"physical.int\", module %s.\n",
     "\tphysical initialization\t%s\n", ReadPhysical, &RusTables::pitch},
    {"tr_file1.lst", 0, kTransNF, kTransTR, ReadTransfers, &RusTables::transfers1},
    {"tr_file2.lst", 1, kTransNF, kTransTR, ReadTransfers, &RusTables::transfers2},
    {"d.dat", 0, "Cannot find file \"d.dat\", module %s.\n", kDictTR, ReadDictionary,
     &RusTables::dictionary},
    {"d.ind", 1, "Cannot find file \"d.ind\", module %s.\n", kDictTR, ReadDictionary,
     &RusTables::dictionaryIndex},
    {"s.dat", 2, "Cannot find file \"s.ind\", module %s.\n", kDictTR, ReadDictionary,
     &RusTables::formDictionary},
    {"pitch.par", 0, "Cannot find file \"pitch.par\", module %s.\n", "\tpitch initialization\t%s\n",
     ReadBasePitch, &RusTables::basePitch},
};
static_assert(sizeof kSteps / sizeof kSteps[0] == 27);

// Without an index table the copy stays null, and LoadRussianDataFrom then refuses the init. The
// reader stops at kIndexMaxEntries and adds one end entry, so kIndexEntries has to be at least one
// more than that for the memcpy to stay inside both blocks.
void CopyIndex() {
    const uint8_t* t = TableAt(gTables.dictionaryIndex);
    if (!t) return;
    gIndexCopy = static_cast<uint8_t*>(std::calloc(kIndexEntries, kIndexEntrySize));
    if (!gIndexCopy) return;
    gIndexCount = static_cast<int>(get32(t));
    // The entries and the end entry after them.
    std::memcpy(gIndexCopy, t + kHeadSize, static_cast<size_t>(gIndexCount + 1) * kIndexEntrySize);
}

bool MakeWordChars() {
    gWordChars = static_cast<char*>(std::calloc(1, kWordCharSetSize));
    if (!gWordChars) return false;
    // The count leaves out the literal's terminator, so kWordCharSetSize must be at least 78. The
    // digits stand in a literal of their own because they are hex digits too: written straight
    // after \xF0 they would become part of that escape.
    std::memcpy(gWordChars,
                // а..я ё, А..Я Ё (CP866), the digits and the stress marks.
                "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1"
                "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xF0"
                "0123456789<>",
                33 + 33 + 10 + 2);
    return true;
}

} // namespace

// Gives out the live structure, not a copy: ReadTypeNames writes typeNames through it, and other
// readers look up earlier tables here.
RusTables& Tables() {
    return gTables;
}

// Offset 0 doubles as "no table", which is why the accessors below test the pointer before they
// compute an address.
const uint8_t* TableAt(uint32_t offset) {
    return offset ? SycStaticPtr(SYC_ZONE_EXEC, offset) : nullptr;
}

// Valid just for tables that begin with a 32-bit head. The endings, class starts, type names,
// prosody, digit and pitch tables have none, and their first bytes are data.
int32_t HeadCount(uint32_t offset) {
    const uint8_t* t = TableAt(offset);
    return t ? static_cast<int32_t>(get32(t)) : 0;
}

int LoadRussianDataFrom(const char* dataFolder, const char* defaultFolder) {
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", kModule);
    // A repeated load must start from zero offsets, because readers take a nonzero offset as proof
    // that an earlier table is there.
    FreeRussianData();
    if (!MakeWordChars() || !AllocCodeSets()) {
        FreeRussianData();
        return 0;
    }
    const char* folder = dataFolder ? dataFolder : "";
    const char* deflt = defaultFolder ? defaultFolder : "";
    // A failed step doesn't end the loop, so one run reports each missing file; the check after
    // the loop decides.
    for (const Step& s : kSteps) {
        const bool typeFile = s.reader == ReadTypeNames;
        const uint32_t off = LoadDataFile(folder, deflt, s.file, s.notFound, s.trace, s.reader,
                                          s.role, typeFile);
        if (s.table) gTables.*(s.table) = off;
        if (s.reader == ReadDigitWords) gTables.digits[s.role] = off;
        // One bad group is enough to refuse the init: it clears the offset, and ReadTypeNames
        // turns down the later groups while the offset is zero.
        if (typeFile && !off) gTables.typeNames = 0;
        if (typeFile && off) gTables.typeNames = off;
        if (s.reader == ReadDictionary && s.role == 1 && off) {
            // The lookup reads the block of every index entry.
            const int blocks = HeadCount(gTables.dictionary);
            // Index entries are counted without the end entry and need one block each: 60 entries
            // pass with 60 blocks and fail with 59. A d.dat that did not load counts as 0 blocks.
            if (HeadCount(off) > blocks) {
                SycMessage(SYC_ATTENTION, "d.ind names %d blocks, d.dat holds %d\n", HeadCount(off),
                           blocks);
                // Dropping the offset makes CopyIndex leave the copy null and the final check
                // refuse the init.
                gTables.dictionaryIndex = 0;
            }
            CopyIndex();
        }
    }
    // The ending rule of stress is optional: without it a word outside the
    // dictionary takes its middle vowel.
    if (SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, "stress.end", "", folder, deflt,
                               nullptr)) {
        SycMessage(SYC_TRACE, "\tstress endings\t%s\n", e.name());
        // A stress.end refused by its reader leaves stressEndings at 0, just like a missing one,
        // and the final check doesn't ask for it.
        if (SycLoadStad(ReadStressEndings, SYC_ZONE_EXEC, e, nullptr)) gTables.stressEndings = e.handle();
    } else {
        SycMessage(SYC_TRACE, "\tno stress endings: the middle vowel is stressed\n");
    }
    BuildCodeSets();
    // Every later stage reads every table.
    const RusTables& t = gTables;
    // Twenty offsets cover the 27 steps, since the eight type-name steps share one table. A new
    // required table must be added here as well as to kSteps.
    const uint32_t all[] = {t.inflexion,     t.inflexionIndex,  t.nonVerbEndings, t.nonVerbClassStarts,
                            t.verbEndings,   t.verbClassStarts, t.typeNames,      t.durations,
                            t.prosody,       t.digits[0],       t.digits[1],      t.digits[2],
                            t.digits[3],     t.pitch,           t.transfers1,     t.transfers2,
                            t.dictionary,    t.dictionaryIndex, t.formDictionary, t.basePitch};
    for (uint32_t off : all)
        if (!off) {
            SycMessage(SYC_ERREUR_FATALE, "Module %s: data tables missing, global init refused.\n",
                       kModule);
            return 0;
        }
    // The index offset has passed the check, so a null copy here means that its calloc failed.
    if (!gIndexCopy) return 0;
    return 1;
}

// An absolute DataDir is used as it is. A relative one is appended to the resource folder with no
// separator, so that folder must end in a slash: "/v/" and "ru" give "/v/ru". Without the resource
// the folder is empty, and kDefaultDataFolder is passed in either case.
int LoadRussianData() {
    const char* folder = GetResource(nullptr, "Syc", "Russkij", "DataDir", nullptr);
    std::string path = folder ? folder : "";
    // A relative folder lies beside the resource file, so a voice folder
    // names its data the same wherever it was built or copied to.
    if (!path.empty() && path[0] != '/')
        if (const char* beside = GetResource(nullptr, nullptr)) path = beside + path;
    return LoadRussianDataFrom(path.c_str(), kDefaultDataFolder);
}

// Can be called repeatedly and after a partial load, since the pointers are nulled. It forgets the
// offsets but doesn't release the tables in the zone. Pointers from IndexKey and WordCharSet are
// dead afterwards.
void FreeRussianData() {
    gTables = RusTables{};
    std::free(gIndexCopy);
    gIndexCopy = nullptr;
    gIndexCount = 0;
    std::free(gWordChars);
    gWordChars = nullptr;
    FreeCodeSets();
}

// One block of 32-bit words per ending length: the count in word 0 and record offsets from word 2
// on.
const uint8_t* InflexionIndexBlock(int length) {
    const uint8_t* t = TableAt(gTables.inflexionIndex);
    if (!t || length < 0 || length >= kInflexionLengths) return nullptr;
    return t + static_cast<size_t>(length) * kInflexionBlockWords * 4;
}

int32_t InflexionCount(int length) {
    const uint8_t* b = InflexionIndexBlock(length);
    return b ? static_cast<int32_t>(get32(b)) : 0;
}

// Returns -1 for "none" because 0 is a real offset, that of the first record. Position 0 is read
// from word 2, byte 8 of the block.
int32_t InflexionOffset(int length, int i) {
    const uint8_t* b = InflexionIndexBlock(length);
    if (!b || i < 0 || i >= InflexionCount(length)) return -1;
    return static_cast<int32_t>(get32(b + 4 * (i + 2)));
}

// Classes count from 1: the reader leaves entry 0 at zero. The result is a byte offset into the
// matching endings table, or -1 outside the range.
int32_t ClassStart(bool verb, int cls) {
    const uint8_t* t = TableAt(verb ? gTables.verbClassStarts : gTables.nonVerbClassStarts);
    if (!t || cls < 0 || cls >= kClassStarts) return -1;
    return static_cast<int32_t>(get32(t + 4 * cls));
}

// Byte 0 of a name is its length and the text starts at byte 1, without a terminator. Slots are
// filled from 1, so slot 0 reads as an empty name.
const uint8_t* TypeNameAt(int group, int slot, int i) {
    const uint8_t* t = TableAt(gTables.typeNames);
    if (!t || group < 0 || group >= kTypeGroups || slot < 0 || slot >= kTypeSlots || i < 0 ||
        i >= kTypeNameSize)
        return nullptr;
    return t + kTypeNameSize * (kTypeSlots * group + slot) + i;
}

int32_t DurationCount() {
    return HeadCount(gTables.durations);
}

const uint8_t* DurationRow(int i) {
    const uint8_t* t = TableAt(gTables.durations);
    if (!t || i < 0 || i >= DurationCount()) return nullptr;
    return t + kHeadSize + static_cast<size_t>(i) * kDurationRowSize;
}

// The float was stored in the machine's own format, and memcpy reads it without needing alignment.
// Entries 0 to 18 are already scaled by 0.01. A missing table gives 0, the same as a stored zero.
float ProsodyFile(int entry) {
    const uint8_t* t = TableAt(gTables.prosody);
    if (!t || entry < 0 || entry >= kProsodyCount) return 0;
    float v;
    std::memcpy(&v, t + 4 * entry, sizeof v);
    return v;
}

// The switches are single bytes placed right behind the kProsodyCount floats.
int SwitchValue(int entry) {
    const uint8_t* t = TableAt(gTables.prosody);
    if (!t || entry < 0 || entry >= kSwitchCount) return 0;
    return t[kProsodyCount * 4 + entry];
}

namespace {
// Slots run by number, then case, then variant: number 2, case 3, variant 1 is slot (2 *
// kDigitCases + 3) * kDigitVariants + 1. The table number isn't checked, so callers must pass 0 to
// 3, and count must match the rows that table was allocated with.
const char* DigitSlotAt(int table, int n, int c, int variant, int count) {
    const uint8_t* t = TableAt(gTables.digits[table]);
    if (!t || n < 0 || n >= count || c < 0 || c >= kDigitCases || variant < 0 ||
        variant >= kDigitVariants)
        return nullptr;
    return reinterpret_cast<const char*>(
        t + kDigitSlot * ((static_cast<size_t>(n) * kDigitCases + c) * kDigitVariants + variant));
}
} // namespace

// Takes the digit as a character; one outside '0' to '9' falls outside the ten rows and gives
// null.
const char* UnitWord(char digit, int c, int variant) {
    return DigitSlotAt(0, digit - '0', c, variant, 10);
}
// Rows 2 to 9 are filled, in variant 0; '0' and '1' give an empty string, not null.
const char* TensWord(char digit, int c) {
    return DigitSlotAt(1, digit - '0', c, 0, 10);
}
const char* HundredsWord(char digit, int c) {
    return DigitSlotAt(2, digit - '0', c, 0, 10);
}
// Takes a number, not a character. Rows 2 to 19 are filled; 0 and 1 give an empty string.
const char* TeenWord(int n, int c) {
    return DigitSlotAt(3, n, c, 0, 20);
}

// Rows count from 1 in the file; row 0 exists but stays zero.
const uint8_t* PitchRow(int row) {
    const uint8_t* t = TableAt(gTables.pitch);
    if (!t || row < 0 || row >= kPitchRows) return nullptr;
    return t + kPitchRowSize * row;
}

int32_t TransferCount() {
    return HeadCount(gTables.transfers1);
}

// Rows run from 1 to the count inclusive, and row 0 is an empty spare. The count of the first
// table serves both, because the second is built with the same one.
const char* TransferText(int table, int row, int which) {
    const uint8_t* t = TableAt(table == 1 ? gTables.transfers1 : gTables.transfers2);
    if (!t || (table != 1 && table != 2) || row < 0 || row > TransferCount() || which < 0 ||
        which > 1)
        return nullptr;
    return reinterpret_cast<const char*>(t + kHeadSize + kTransferRowSize * row +
                                         kTransferTextSize * which);
}

int32_t DictionaryBlocks(bool forms) {
    return HeadCount(forms ? gTables.formDictionary : gTables.dictionary);
}

const uint8_t* DictionaryBlock(bool forms, int block) {
    const uint8_t* t = TableAt(forms ? gTables.formDictionary : gTables.dictionary);
    if (!t || block < 0 || block >= DictionaryBlocks(forms)) return nullptr;
    return t + kHeadSize + kDictionaryBlock * static_cast<size_t>(block);
}

// The head of this table is the value itself, not a count.
int32_t LoadedBasePitch() {
    return HeadCount(gTables.basePitch);
}

// Position gIndexCount is allowed on purpose: it holds the end entry, whose key is the single byte
// 0xFF.
const char* IndexKey(int i) {
    if (!gIndexCopy || i < 0 || i > gIndexCount) return nullptr;
    return reinterpret_cast<const char*>(gIndexCopy + kIndexEntrySize * i);
}

int32_t IndexValue(int i) {
    if (!gIndexCopy || i < 0 || i > gIndexCount) return 0;
    return static_cast<int32_t>(get32(gIndexCopy + kIndexEntrySize * i + kIndexKeySize));
}

int IndexCount() {
    return gIndexCount;
}

const char* WordCharSet() {
    return gWordChars;
}

} // namespace rus

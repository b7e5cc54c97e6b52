// The data files of file2sp and the tables loaded from them.
//
// Five files, named by the rule-variant prefix ("a" by default, "n" with the
// global option p) and a base name: "glofic.rdm" (32 signed 32-bit table
// lengths, then the tables back to back in the order of kGlobalOrder),
// "sen1.rdm" (idiom lexicon, 44-byte records), "sen2.rdm" and "sen3.rdm"
// (word and proper-name lexicons: entries len1 key len2 transcription and a
// signed 16-bit category, addressed by the offsets of JumpTbl and JumpNP)
// and "ambirl.rdm" (24-byte disambiguation rules). All little-endian.
//
// Loaded once by LoadGlobalData during global init (F2sLoad), then read
// without locks. Invariants once loaded: every table's length is a whole
// number of records; every length-prefixed field of a fixed record fits its
// field; every lexicon offset addresses an entry that lies wholly inside its
// blob; every idiom head names an entry of the idiom lexicon. Readers of the
// tables may therefore index records 0..count-1 and fields without checks;
// set and condition numbers come from code and are checked where used.
// The writer tools/make-french-data makes such files.
#pragma once

#include <cstdint>
#include <string>

#include "stad/SycStatic.h"

namespace f2s {

// tab_len indexes.
enum TabIndex : int {
    kTabRule7 = 0, kTabRule8 = 1, kTabRule12 = 2, kTabRuleAdj = 3, kTabRuleJour = 4, kTabSkip = 5,
    kTabInitial = 6, kTabJump = 7, kTabRoot = 8, kTabPrefix = 9, kTabSuffix = 10, kTabRule = 11,
    kTabLetterReplace = 12, kTabPhoneTable = 13, kTabSets = 14, kTabSemFields = 15,
    kTabDisambRule = 16, kTabDisambTable = 17, kTabCondSet = 18, kTabAnalysisRule = 19,
    kTabSecondConditions = 20, kTabSen1 = 22, kTabSen2 = 23, kTabJumpNP = 24, kTabSen3 = 25,
};
constexpr int kTabCount = 32;
constexpr int kGlobalHeader = 128;
// The order of the tables in the global file.
constexpr int kGlobalOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 24, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20};
// Record size of each index (0: raw bytes or no table).
constexpr int kRecordSize[kTabCount] = {12, 8, 16, 12, 12, 0, 14, 4, 22, 18, 22, 18, 0, 0, 32, 12,
                                        24, 2, 64, 18, 16, 0, 44, 0, 4, 0, 0, 0, 0, 0, 0, 0};
constexpr int kIdiomRecord = 44;
constexpr int kDisambRecord = 24;
constexpr int kGlobalDataSize = 176; // 44 signed 32-bit fields

// Field layouts of the records this module reads.
constexpr int kRule7Word = 12, kRule8Word = 8, kRule12Word = 16;
constexpr int kInitialHead = 12, kInitialFirst = 12;                       // InitialTable
constexpr int kIdiomCont = 24, kIdiomTrans = 18, kIdiomTransOff = 24, kIdiomCat = 42; // sen1
constexpr int kRootRoot = 10, kRootRewrite = 11, kRootRewriteOff = 10, kRootCond = 21;
constexpr int kPrefixPrefix = 8, kPrefixTrans = 8, kPrefixTransOff = 8, kPrefixCond = 16;
constexpr int kSuffixEnding = 10, kSuffixRepl = 10, kSuffixReplOff = 10, kSuffixCat = 20;
constexpr int kRulePattern = 8, kRuleOutput = 8, kRuleOutputOff = 8, kRuleConsumed = 16,
              kRuleCond = 17;
constexpr int kLetterReplaceRecord = 9, kLetterReplaceCount = 26;
constexpr int kPhoneEntry = 4;

// One loaded table: `count` records of `size` bytes (size 1 for raw bytes).
struct F2sTable {
    const uint8_t* data = nullptr;
    int32_t count = 0;
    int32_t size = 1;
    const uint8_t* rec(int i) const { return data + static_cast<size_t>(i) * static_cast<size_t>(size); }
    int32_t bytes() const { return count * size; }
};

// The published tables.
struct F2sTables {
    F2sTable rule7, rule8, rule12, ruleAdj, ruleJour, initial, jump, jumpNP, root, prefix, suffix,
        rule, letterReplace, phoneTable, sets, semFields, disambRule, disambTable, condSet,
        analysisRule, secondConditions, idiom;
    F2sTable wordLexicon, npLexicon; // raw blobs (size 1)
    bool loaded = false;
};

// The process-wide options of file2sp (global init writes them).
struct F2sGlobals {
    int rule_variant = 1;
    char data_dir_a[261] = {};
    char data_dir_r[261] = {};
    char data_dir[261] = {};
};

F2sGlobals& Globals();
const F2sTables& Tables();
// Forgets the published tables (start of a global init, tests).
void ResetTables();

// Loads the five files of the current variant; 1 when all are loaded.
int LoadGlobalData();
// The data-file name of a base name for the current variant ("aglofic.rdm").
std::string DataFileName(const char* base);

// Readers (SycLoadStad callbacks; exposed for the fuzz target). `user` is
// the GlobalData offset in zone 1 (uint32_t*).
int ReadGlobalFile(int zone, SycStad entry, void* user);
int ReadIdiomFile(int zone, SycStad entry, void* user);
int ReadWordLexiconFile(int zone, SycStad entry, void* user);
int ReadNameLexiconFile(int zone, SycStad entry, void* user);
int ReadDisambRuleFile(int zone, SycStad entry, void* user);

// Set tests over the Sets, CondSet and SecondConditions tables; a set or a
// value beyond the tables is in no set.
bool InSet(int value, int set);
bool InCategorySet(int category, int set);
bool InSecondCondition(int category, int code);

// Little-endian fields.
inline int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline int16_t Le16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

} // namespace f2s

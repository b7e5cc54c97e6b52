// The data-file readers of file2sp ("loadfile"): locating the five files,
// reading them into static data, checking them and publishing the tables
// (see F2sTables.h for the layouts and the invariants the checks give).
//
// Beyond the length checks the format implies, every offset, length byte and
// index that a stage later follows is checked here against the loaded
// block, so that a damaged file fails the load with a message instead of
// sending a stage outside its table.
#include <cstdio>
#include <cstring>

#include "file2sp/F2sTables.h"
#include "APPL/RSRC/Resources.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/french/file2sp/F2sLoad.cpp"

namespace f2s {
namespace {

constexpr const char* kModule = "file2sp";
const char* const kIncoherence = "incoherence de type avec le compilateur de regle \n";

F2sTables g_tables;   // published
F2sTables g_pending;  // being loaded
F2sGlobals g_globals;

// GlobalData field numbers.
enum GdField {
    kGdRule7Count = 0, kGdRule7Loc = 5, kGdInitialCount = 10, kGdInitialLoc = 11, kGdIdiomCount = 12,
    kGdSen2Size = 13, kGdSen3Size = 14, kGdJumpCount = 15, kGdJumpLoc = 16, kGdJumpNPCount = 17,
    kGdJumpNPLoc = 18, kGdRootCount = 19, kGdPrefixCount = 21, kGdSuffixCount = 23, kGdRuleCount = 25,
    kGdLetterLoc = 27, kGdPhoneLoc = 28, kGdSetsCount = 29, kGdCondCount = 31, kGdSecondCount = 33,
    kGdAnalysisCount = 35, kGdSemCount = 37, kGdDisambRuleCount = 39, kGdDisambTableCount = 40,
    kGdSen1Size = 42,
};

void GdSet(uint32_t gd, int field, int32_t v) {
    uint8_t* p = SycStaticPtr(SYC_ZONE_INIT, gd) + 4 * field;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t GdGet(uint32_t gd, int field) {
    return Le32(SycStaticPtr(SYC_ZONE_INIT, gd) + 4 * field);
}

void Where(int line) {
    SycMessageWhere(nullptr, SYC_SOURCE, line);
}

// "Module file2sp, loadfile ligne N: " then the text.
void ReaderFail(int line, const char* format, const char* path) {
    Where(line);
    char text[400];
    std::snprintf(text, sizeof text, format, path);
    SycMessage(SYC_INTERVENTION, "Module %s, loadfile ligne %d: %s", kModule, line, text);
}

// "file2sp, loadfile, " then the text with the check number.
void TableFail(int line, const char* format) {
    Where(line);
    char text[300];
    std::snprintf(text, sizeof text, format, line);
    SycMessage(SYC_INTERVENTION, "%s, loadfile, %s", kModule, text);
}

struct TableNames {
    const char* type;  // "Rule7Type %d: " etc. (followed by the incoherence text)
    const char* alloc; // "... %d: malloc impossible\n"
    const char* shortRead;
};

// The messages of each table index of the global file.
TableNames NamesOf(int index) {
    switch (index) {
    case 0: return {"Rule7Type %d: ", "Rule7List %d: malloc impossible\n", "Rule7List %d: lecture incomplete\n"};
    case 1: return {"Rule8Type %d: ", "Rule8List %d: malloc impossible\n", "Rule8List %d: lecture incomplete\n"};
    case 2: return {"Rule12Type %d: ", "Rule12List %d: malloc impossible\n", "Rule12List %d: lecture incomplete\n"};
    case 3: return {"RuleAdjType %d: ", "RuleAdjList %d: malloc impossible\n", "RuleAdjList %d: lecture incomplete\n"};
    case 4: return {"RuleJourType %d: ", "RuleJourList %d: malloc impossible\n", "RuleJourList %d: lecture incomplete\n"};
    case 5: return {"Skip %d: ", "", "Skip %d: lecture incomplete\n"};
    case 6: return {"InitialTable %d: ", "InitialTable %d: malloc impossible\n",
                    "char_idiom_lexicon %d(first in glofic) : lecture incomplete\n"};
    case 7: return {"%d JumpTbl (First) has incorrect length\n", "char_word_lexicon_table %d: malloc impossible\n",
                    "char_word_lexicon_table %d: lecture incomplete\n"};
    case 24: return {"%d JumpNP (First) has incorrect length\n", "char_word_NP_table %d: malloc impossible\n",
                     "char_word_NP_table %d: lecture incomplete\n"};
    case 8: return {"Root %d: ", "Root %d: malloc impossible\n", "char_root_table %d: lecture incomplete\n"};
    case 9: return {"Prefix %d: ", "Prefix %d: malloc impossible\n", "char_prefix_table %d: lecture incomplete\n"};
    case 10: return {"Suffix %d: ", "Suffix %d: malloc impossible\n", "char_suffix_table %d: lecture incomplete\n"};
    case 11: return {"Rule %d: ", "Rule %d: malloc impossible\n", "char_transcription_rules %d: lecture incomplete\n"};
    case 12: return {"LetterReplace %d: ", "LetterReplace %d: malloc impossible\n",
                     "load_individual_letters %d: lecture incomplete\n"};
    case 13: return {"PhoneTable %d: ", "PhoneTable %d: malloc impossible\n", "load_phone_table %d: lecture incomplete\n"};
    case 14: return {"Sets %d: ", "Sets %d: malloc impossible\n", "load_sets %d: lecture incomplete\n"};
    case 15: return {"SemFieldsType %d: ", "load_for_disambiguation %d: malloc impossible\n",
                     "Prepare_For_Disambiguation %d: lecture incomplete\n"};
    case 16: return {"DisambRuleType %d: ", "", ""};
    case 17: return {"DisambTableType %d: ", "load_for_disambiguation %d: malloc impossible\n",
                     "Prepare_For_Disambiguation %d: lecture incomplete\n"};
    case 18: return {"CondSetType %d: ", "load_analysis_conditions %d: malloc impossible\n",
                     "load_analysis_conditions %d: lecture incomplete\n"};
    case 19: return {"AnalysisRuleType %d: ", "load_analysis_rules %d: malloc impossible\n",
                     "load_analysis_rules %d: lecture incomplete\n"};
    case 20: return {"SecondConditionsType %d: ", "load_2nd_conditions %d: malloc impossible\n",
                     "load_2nd_conditions %d: lecture incomplete\n"};
    default: return {"Table %d: ", "Table %d: malloc impossible\n", "Table %d: lecture incomplete\n"};
    }
}

void Incoherent(int line, int index) {
    const TableNames n = NamesOf(index);
    if (index == kTabJump || index == kTabJumpNP) {
        TableFail(line, n.type);
        return;
    }
    Where(line);
    char head[100];
    std::snprintf(head, sizeof head, n.type, line);
    SycMessage(SYC_INTERVENTION, "%s, loadfile, %s%s", kModule, head, kIncoherence);
}

// A record field that breaks its table's layout.
void BadRecord(int line, const char* table, int record) {
    Where(line);
    SycMessage(SYC_INTERVENTION, "%s, loadfile, %s %d: enregistrement %d incoherent\n", kModule, table,
               line, record);
}

F2sTable* PendingOf(int index) {
    F2sTables& t = g_pending;
    switch (index) {
    case 0: return &t.rule7;
    case 1: return &t.rule8;
    case 2: return &t.rule12;
    case 3: return &t.ruleAdj;
    case 4: return &t.ruleJour;
    case 6: return &t.initial;
    case 7: return &t.jump;
    case 24: return &t.jumpNP;
    case 8: return &t.root;
    case 9: return &t.prefix;
    case 10: return &t.suffix;
    case 11: return &t.rule;
    case 12: return &t.letterReplace;
    case 13: return &t.phoneTable;
    case 14: return &t.sets;
    case 15: return &t.semFields;
    case 17: return &t.disambTable;
    case 18: return &t.condSet;
    case 19: return &t.analysisRule;
    case 20: return &t.secondConditions;
    default: return nullptr;
    }
}

// True when every record's length byte at `off` is below `field` bytes.
bool FieldsFit(const F2sTable& t, int off, int field, const char* name, int line) {
    for (int i = 0; i < t.count; ++i)
        if (t.rec(i)[off] > field - 1) {
            BadRecord(line, name, i);
            return false;
        }
    return true;
}

// The layout checks of the tables whose fields the stages follow.
bool CheckTable(int index, const F2sTable& t, int32_t idiomCount) {
    switch (index) {
    case kTabRule7: return FieldsFit(t, 0, kRule7Word, "Rule7List", __LINE__);
    case kTabRule8: return FieldsFit(t, 0, kRule8Word, "Rule8List", __LINE__);
    case kTabRule12: return FieldsFit(t, 0, kRule12Word, "Rule12List", __LINE__);
    case kTabInitial:
        if (!FieldsFit(t, 0, kInitialHead, "InitialTable", __LINE__)) return false;
        for (int i = 0; i < t.count; ++i) {
            const int first = Le16(t.rec(i) + kInitialFirst);
            if (first < 1 || first > idiomCount) {
                BadRecord(__LINE__, "InitialTable", i);
                return false;
            }
        }
        return true;
    case kTabRoot:
        return FieldsFit(t, 0, kRootRoot, "Root", __LINE__) &&
               FieldsFit(t, kRootRewriteOff, kRootRewrite, "Root", __LINE__);
    case kTabPrefix:
        return FieldsFit(t, 0, kPrefixPrefix, "Prefix", __LINE__) &&
               FieldsFit(t, kPrefixTransOff, kPrefixTrans, "Prefix", __LINE__);
    case kTabSuffix:
        return FieldsFit(t, 0, kSuffixEnding, "Suffix", __LINE__) &&
               FieldsFit(t, kSuffixReplOff, kSuffixRepl, "Suffix", __LINE__);
    case kTabRule:
        if (!FieldsFit(t, 0, kRulePattern, "Rule", __LINE__) ||
            !FieldsFit(t, kRuleOutputOff, kRuleOutput, "Rule", __LINE__))
            return false;
        // A rule that consumes nothing would never move the scan on.
        for (int i = 0; i < t.count; ++i)
            if (t.rec(i)[kRuleConsumed] == 0) {
                BadRecord(__LINE__, "Rule", i);
                return false;
            }
        return true;
    case kTabLetterReplace:
        for (int i = 0; i < kLetterReplaceCount && (i + 1) * kLetterReplaceRecord <= t.count; ++i)
            if (t.data[i * kLetterReplaceRecord] > kLetterReplaceRecord - 1) {
                BadRecord(__LINE__, "LetterReplace", i);
                return false;
            }
        return true;
    default: return true;
    }
}

long FileSize(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long n = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return n;
}

// Loads `len` bytes into a new zone-0 block; 0 offset for an empty table.
// -1 on failure (after the message).
int64_t LoadBlock(FILE* f, long* left, int32_t len, int index, int line) {
    if (len == 0) return 0;
    if (len > *left) { // never allocate more than the file can still give
        TableFail(line, NamesOf(index).shortRead);
        return -1;
    }
    const uint32_t off = SycStaticDataMalloc(SYC_ZONE_EXEC, static_cast<size_t>(len));
    if (off == 0) {
        TableFail(line, NamesOf(index).alloc);
        return -1;
    }
    if (std::fread(SycStaticPtr(SYC_ZONE_EXEC, off), 1, static_cast<size_t>(len), f) !=
        static_cast<size_t>(len)) {
        TableFail(line, NamesOf(index).shortRead);
        return -1;
    }
    *left -= len;
    return off;
}

// The GlobalData count and location fields of a table index (-1: none).
void GdFieldsOf(int index, int* count, int* loc) {
    *count = *loc = -1;
    switch (index) {
    case 0: case 1: case 2: case 3: case 4: *count = index; *loc = 5 + index; break;
    case 6: *count = kGdInitialCount; *loc = kGdInitialLoc; break;
    case 7: *count = kGdJumpCount; *loc = kGdJumpLoc; break;
    case 24: *count = kGdJumpNPCount; *loc = kGdJumpNPLoc; break;
    case 8: *count = kGdRootCount; *loc = kGdRootCount + 1; break;
    case 9: *count = kGdPrefixCount; *loc = kGdPrefixCount + 1; break;
    case 10: *count = kGdSuffixCount; *loc = kGdSuffixCount + 1; break;
    case 11: *count = kGdRuleCount; *loc = kGdRuleCount + 1; break;
    case 12: *loc = kGdLetterLoc; break;
    case 13: *loc = kGdPhoneLoc; break;
    case 14: *count = kGdSetsCount; *loc = kGdSetsCount + 1; break;
    case 15: *count = kGdSemCount; *loc = kGdSemCount + 1; break;
    case 17: *count = kGdDisambTableCount; *loc = kGdDisambTableCount + 1; break;
    case 18: *count = kGdCondCount; *loc = kGdCondCount + 1; break;
    case 19: *count = kGdAnalysisCount; *loc = kGdAnalysisCount + 1; break;
    case 20: *count = kGdSecondCount; *loc = kGdSecondCount + 1; break;
    default: break;
    }
}

// Checks one of the sizes of the lexicon files stored in the global file.
bool SizeOk(int32_t size, int multiple, const char* label, int line) {
    if (size >= 0 && (multiple == 0 || size % multiple == 0)) return true;
    Where(line);
    SycMessage(SYC_INTERVENTION, "Module %s, loadfile ligne %d : %s: %s", kModule, line, label,
               kIncoherence);
    return false;
}

bool ReadGlobal(FILE* f, const char* path, uint32_t gd) {
    long left = FileSize(f);
    uint8_t head[kGlobalHeader];
    if (left < kGlobalHeader || std::fread(head, 1, kGlobalHeader, f) != kGlobalHeader) {
        ReaderFail(__LINE__, "probleme lecture tab_len dans le glofic %s\n", path);
        return false;
    }
    left -= kGlobalHeader;
    int32_t len[kTabCount];
    for (int i = 0; i < kTabCount; ++i)
        len[i] = Le32(head + 4 * i);
    for (const int index : kGlobalOrder) {
        const int32_t n = len[index];
        const int size = kRecordSize[index];
        if (n < 0 || (size > 0 && n % size != 0)) {
            Incoherent(__LINE__, index);
            return false;
        }
        if (index == kTabSkip) {
            if (n > left || std::fseek(f, n, SEEK_CUR) != 0) {
                TableFail(__LINE__, NamesOf(index).shortRead);
                return false;
            }
            left -= n;
            continue;
        }
        // The lexicon sizes travel with the tables that address them.
        if (index == kTabInitial) {
            if (!SizeOk(len[kTabSen1], kIdiomRecord, "Idiom_lexicon(sen1)", __LINE__)) return false;
            GdSet(gd, kGdSen1Size, len[kTabSen1]);
            GdSet(gd, kGdIdiomCount, len[kTabSen1] / kIdiomRecord);
        }
        if (index == kTabJump) {
            if (!SizeOk(len[kTabSen2], 0, "Word_lexicon(sen2)", __LINE__)) return false;
            GdSet(gd, kGdSen2Size, len[kTabSen2]);
        }
        if (index == kTabJumpNP) {
            if (!SizeOk(len[kTabSen3], 0, "NP_lexicon(sen3)", __LINE__)) return false;
            GdSet(gd, kGdSen3Size, len[kTabSen3]);
        }
        if (index == kTabSemFields) {
            if (len[kTabDisambRule] < 0 || len[kTabDisambRule] % kDisambRecord != 0) {
                Incoherent(__LINE__, kTabDisambRule);
                return false;
            }
            GdSet(gd, kGdDisambRuleCount, len[kTabDisambRule] / kDisambRecord);
        }
        const int64_t off = LoadBlock(f, &left, n, index, __LINE__);
        if (off < 0) return false;
        F2sTable* t = PendingOf(index);
        t->data = off ? SycStaticPtr(SYC_ZONE_EXEC, static_cast<uint32_t>(off)) : nullptr;
        t->size = size > 0 ? size : 1;
        t->count = n / t->size;
        if (!CheckTable(index, *t, len[kTabSen1] / kIdiomRecord)) return false;
        int cf, lf;
        GdFieldsOf(index, &cf, &lf);
        if (cf >= 0) GdSet(gd, cf, t->count);
        if (lf >= 0) GdSet(gd, lf, static_cast<int32_t>(off));
    }
    uint8_t extra[3];
    if (std::fread(extra, 1, sizeof extra, f) != 0) {
        ReaderFail(__LINE__, "il est trop long, le glofic %s\n", path);
        return false;
    }
    return true;
}

// Opens a data file for a reader; null after the message.
FILE* OpenData(SycStad entry, const char* what, int line) {
    FILE* f = std::fopen(entry.name(), "rb");
    if (f == nullptr) {
        char format[80];
        std::snprintf(format, sizeof format, "impossible d'ouvrir le %s %%s\n", what);
        ReaderFail(line, format, entry.name());
    }
    return f;
}

// Reads `size` bytes of a lexicon or rule file into a zone block.
bool ReadWhole(FILE* f, SycStad entry, int zone, int32_t size, const char* what, const char* shortName,
               uint32_t* off) {
    char format[80];
    *off = 0;
    if (size == 0) return true;
    long left = FileSize(f);
    if (left < size) {
        std::snprintf(format, sizeof format, "lecture incomplete du %s %%s\n", shortName);
        ReaderFail(__LINE__, format, entry.name());
        return false;
    }
    *off = SycStaticDataMalloc(zone, static_cast<size_t>(size));
    if (*off == 0) {
        std::snprintf(format, sizeof format, "memoire insuffisante pour le %s %%s\n", what);
        ReaderFail(__LINE__, format, entry.name());
        return false;
    }
    if (std::fread(SycStaticPtr(zone, *off), 1, static_cast<size_t>(size), f) != static_cast<size_t>(size)) {
        std::snprintf(format, sizeof format, "lecture incomplete du %s %%s\n", shortName);
        ReaderFail(__LINE__, format, entry.name());
        return false;
    }
    return true;
}

// Every entry addressed by the jump table lies inside the blob, and the
// last one ends exactly at its end.
bool CheckLexicon(const F2sTable& jump, const uint8_t* blob, int32_t size, const char* what,
                  const char* path) {
    char format[120];
    if (jump.count == 0) {
        if (size == 0) return true;
        std::snprintf(format, sizeof format, "size doesnt agree with table in %s %%s\n", what);
        ReaderFail(__LINE__, format, path);
        return false;
    }
    for (int i = 0; i < jump.count; ++i) {
        const int32_t o = Le32(jump.rec(i));
        const bool inside = o >= 0 && o < size && o + 1 + blob[o] < size &&
                            static_cast<int64_t>(o) + blob[o] + blob[o + 1 + blob[o]] + 4 <= size;
        if (!inside) {
            std::snprintf(format, sizeof format, "entree %d hors du %s %%s\n", i, what);
            ReaderFail(__LINE__, format, path);
            return false;
        }
        if (i == jump.count - 1 && o + blob[o] + blob[o + 1 + blob[o]] + 4 != size) {
            std::snprintf(format, sizeof format, "size doesnt agree with table in %s %%s\n", what);
            ReaderFail(__LINE__, format, path);
            return false;
        }
    }
    return true;
}

int ReadLexicon(int zone, SycStad entry, void* user, bool names) {
    const uint32_t gd = *static_cast<uint32_t*>(user);
    const char* what = names ? "sen3" : "sen2";
    FILE* f = OpenData(entry, what, __LINE__);
    if (f == nullptr) return 0;
    const int32_t size = GdGet(gd, names ? kGdSen3Size : kGdSen2Size);
    uint32_t off = 0;
    // The lexicon (megabytes, read-only) used where the file lies: its pages
    // are shared and nothing is copied; read as before where it cannot be.
    const long have = size > 0 ? FileSize(f) : 0;
    if (size > 0 && have >= size)
        off = SycStaticDataMapFile(zone, ::fileno(f), static_cast<uint64_t>(have), 0);
    const bool ok = off != 0 || ReadWhole(f, entry, zone, size, what, what, &off);
    std::fclose(f);
    if (!ok) return 0;
    const uint8_t* blob = off ? SycStaticPtr(zone, off) : nullptr;
    const F2sTable& jump = names ? g_pending.jumpNP : g_pending.jump;
    if (!CheckLexicon(jump, blob, size, what, entry.name())) return 0;
    F2sTable& t = names ? g_pending.npLexicon : g_pending.wordLexicon;
    t.data = blob;
    t.count = size;
    t.size = 1;
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// LocateDataFile: the access entry of a data file, or none (after the message).
SycStad LocateDataFile(const std::string& name, int zone, int kind) {
    if (name.empty()) return {};
    const F2sGlobals& g = g_globals;
    SycStad e = SycGetStad(zone, kind, name.c_str(), g.data_dir_a, g.data_dir_r, "", g.data_dir, "",
                           static_cast<const char*>(nullptr));
    if (e) {
        SycMessage(SYC_TRACE, "%s\n", e.name());
        return e;
    }
    Where(__LINE__);
    SycMessage(SYC_INTERVENTION, "Module %s, loadfile : impossible de localiser le fichier de donnees %s\n",
               kModule, name.c_str());
    return {};
}

} // namespace

F2sGlobals& Globals() {
    return g_globals;
}

const F2sTables& Tables() {
    return g_tables;
}

void ResetTables() {
    g_tables = F2sTables{};
    g_pending = F2sTables{};
}

std::string DataFileName(const char* base) {
    return std::string(g_globals.rule_variant == 1 ? "a" : "n") + base;
}

int ReadGlobalFile(int zone, SycStad entry, void* user) {
    FILE* f = OpenData(entry, "glofic", __LINE__);
    if (f == nullptr) return 0;
    const uint32_t gd = SycStaticDataCalloc(zone, 1, kGlobalDataSize);
    if (gd == 0) {
        std::fclose(f);
        ReaderFail(__LINE__, "memoire insuffisante pour la table GlobalData\n%s", "");
        return 0;
    }
    *static_cast<uint32_t*>(user) = gd;
    const bool ok = ReadGlobal(f, entry.name(), gd);
    std::fclose(f);
    if (!ok) return 0;
    entry.setHandle(gd);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int ReadIdiomFile(int zone, SycStad entry, void* user) {
    const uint32_t gd = *static_cast<uint32_t*>(user);
    FILE* f = OpenData(entry, "sen1", __LINE__);
    if (f == nullptr) return 0;
    uint32_t off = 0;
    const bool ok = ReadWhole(f, entry, zone, GdGet(gd, kGdSen1Size), "sen1", "sen1", &off);
    std::fclose(f);
    if (!ok) return 0;
    F2sTable& t = g_pending.idiom;
    t.data = off ? SycStaticPtr(zone, off) : nullptr;
    t.size = kIdiomRecord;
    t.count = GdGet(gd, kGdIdiomCount);
    if (!FieldsFit(t, 0, kIdiomCont, "Idiom_lexicon", __LINE__) ||
        !FieldsFit(t, kIdiomTransOff, kIdiomTrans, "Idiom_lexicon", __LINE__))
        return 0;
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int ReadWordLexiconFile(int zone, SycStad entry, void* user) {
    return ReadLexicon(zone, entry, user, false);
}

int ReadNameLexiconFile(int zone, SycStad entry, void* user) {
    return ReadLexicon(zone, entry, user, true);
}

int ReadDisambRuleFile(int zone, SycStad entry, void* user) {
    const uint32_t gd = *static_cast<uint32_t*>(user);
    FILE* f = OpenData(entry, "disambrules", __LINE__);
    if (f == nullptr) return 0;
    uint32_t off = 0;
    const int32_t count = GdGet(gd, kGdDisambRuleCount);
    const bool ok = ReadWhole(f, entry, zone, count * kDisambRecord, "disambrules", "DisambRuleFile", &off);
    std::fclose(f);
    if (!ok) return 0;
    F2sTable& t = g_pending.disambRule;
    t.data = off ? SycStaticPtr(zone, off) : nullptr;
    t.size = kDisambRecord;
    t.count = count;
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int LoadGlobalData() {
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", kModule);
    // A relative data directory is taken from the resource file's own
    // directory, so a voice folder can name itself (".") wherever it is installed.
    char base[SYC_PATH_MAX] = {};
    const char* dir = GetResource(base, "Syc", "File2sp", "RdmDir", static_cast<const char*>(nullptr));
    if (dir != nullptr && dir[0] != 0 && dir[0] != '/' && base[0] != 0)
        std::snprintf(g_globals.data_dir, sizeof g_globals.data_dir, "%s/%s", base, dir);
    else
        std::snprintf(g_globals.data_dir, sizeof g_globals.data_dir, "%s", dir ? dir : "");
    ResetTables();
    struct Step {
        const char* label;
        const char* base;
        SycStadReader reader;
        int zone;
        const char* failWord; // for "impossible de lire le %s"
    };
    const Step steps[] = {
        {"\tglofic\t\t\t", "glofic.rdm", ReadGlobalFile, SYC_ZONE_INIT, "glofic"},
        {"\tsen1\t\t\t", "sen1.rdm", ReadIdiomFile, SYC_ZONE_EXEC, "sen1"},
        {"\tsen2\t\t\t", "sen2.rdm", ReadWordLexiconFile, SYC_ZONE_EXEC, "sen2"},
        {"\tsen3\t\t\t", "sen3.rdm", ReadNameLexiconFile, SYC_ZONE_EXEC, "sen3"},
        {"\tdisambrule\t\t", "ambirl.rdm", ReadDisambRuleFile, SYC_ZONE_EXEC, "disambrules"},
    };
    uint32_t gd = 0;
    for (const Step& s : steps) {
        SycMessage(SYC_TRACE, "%s", s.label);
        const std::string name = DataFileName(s.base);
        const SycStad e = LocateDataFile(name, SYC_ZONE_INIT, SYC_STAD_READER);
        // A data folder without the variant-0 files: say so plainly when
        // option p asks for them.
        if (!e && g_globals.rule_variant == 0)
            SycMessage(SYC_INTERVENTION,
                       "Module %s, loadfile : l'option p demande les donnees de la variante 0 (fichiers "
                       "n*.rdm), que cette voix ne fournit pas ; retirez l'option p\n",
                       kModule);
        if (!e || !SycLoadStad(s.reader, s.zone, e, &gd)) {
            Where(__LINE__);
            SycMessage(SYC_INTERVENTION, "Module %s, loadfile : impossible de lire le %s %s\n", kModule,
                       s.failWord, e ? e.name() : name.c_str());
            g_pending = F2sTables{};
            return 0;
        }
    }
    g_pending.loaded = true;
    g_tables = g_pending;
    return 1;
}

bool InSet(int value, int set) {
    const F2sTable& t = g_tables.sets;
    if (value < 0 || value > 255 || set < 0 || set >= t.count) return false;
    return (t.rec(set)[value >> 3] >> (value & 7)) & 1;
}

bool InCategorySet(int category, int set) {
    const F2sTable& t = g_tables.condSet;
    if (category < 0 || category > 511 || set < 0 || set >= t.count) return false;
    return (t.rec(set)[category >> 3] >> (category & 7)) & 1;
}

bool InSecondCondition(int category, int code) {
    const F2sTable& t = g_tables.secondConditions;
    const int k = code - 16;
    if (category < 0 || category > 127 || k < 0 || k >= t.count) return false;
    return (t.rec(k)[category >> 3] >> (category & 7)) & 1;
}

} // namespace f2s

// dmor's global init (see Dmor.h): the nineteen build steps of the
// MorphData block through static data. The block is static-data entry
// "GLOBALLOC" of zone 0; each operation and each file is an entry of zone
// 1 whose reader works on the block. With a mapped image the entries are
// loaded already and the block is the image's (read-only).
#include <cstring>

#include "APPL/RSRC/Resources.h"
#include "dmor/Dmor.h"
#include "dmor/MorphFiles.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace ger {

namespace {

constexpr const char* kBlockName = "GLOBALLOC";

SycStad gBlock;

enum StepKind { kBlock, kOperation, kLexicon, kGrammar };

struct Step {
    const char* name;
    StepKind kind;
    const char* description; // files
    int arg;                 // operation number or lexicon class
};

constexpr Step kSteps[] = {
    {kBlockName, kBlock, "", 0},
    {"init_lex_and_sym", kOperation, "", 1},
    {"GTwolLex", kLexicon, "graphemic two-level lexicon", dmor::kClassGraphemic},
    {"GTwolGram", kGrammar, "graphemic two-level grammar", 0},
    {"init_gtwol", kOperation, "", 2},
    {"reinit_lex_and_sym", kOperation, "", 1},
    {"init_ptwol", kOperation, "", 3},
    {"PTwolLex0", kLexicon, "phonetic two-level lexicon 0", dmor::kClassPhonetic},
    {"PTwolGram0", kGrammar, "phonetic two-level grammar 0", 0},
    {"add_ptwol0", kOperation, "", 4},
    {"PTwolLex1", kLexicon, "phonetic two-level lexicon 1", dmor::kClassPhonetic},
    {"PTwolGram1", kGrammar, "phonetic two-level grammar 1", 0},
    {"add_ptwol1", kOperation, "", 5},
    {"FuncLex", kLexicon, "function word lexicon", dmor::kClassFunction},
    {"MorphLex", kLexicon, "morphological lexicon", dmor::kClassMorpheme},
    {"PropLex", kLexicon, "proper name lexicon", dmor::kClassMorpheme},
    {"ClusLex", kLexicon, "cluster lexicon", dmor::kClassCluster},
    {"WordGram", kGrammar, "word grammar", 0},
    {"final_prep", kOperation, "", 6},
};
static_assert(sizeof kSteps / sizeof kSteps[0] == 19);

int BlockReader(int zone, SycStad entry, void*) {
    const uint32_t off = SycStaticDataMalloc(zone, dmor::kMorphDataSize);
    if (off == 0) return 0;
    std::memset(SycStaticPtr(zone, off), 0, dmor::kMorphDataSize);
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// The 4-byte argument block in zone 1 (operation number or lexicon class).
int32_t ArgOf(SycStad entry) {
    const uint8_t* p = entry.data();
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Readers of operations and files: their entry's handle is the argument
// block, set before the reader runs.
int OperationReader(int, SycStad entry, void*) {
    const dmor::MorphBlock m = MorphDataBlock();
    if (!m || !m.writable() || !dmor::RunMorphOperation(m, ArgOf(entry))) return 0;
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int FileReader(int, SycStad entry, void* user) {
    const Step* step = static_cast<const Step*>(user);
    const dmor::MorphBlock m = MorphDataBlock();
    if (!m || !m.writable()) return 0;
    bool ok;
    if (step->kind == kLexicon) {
        ok = dmor::LoadLexiconFile(m, entry.name(), ArgOf(entry));
        if (!ok) SycMessage(SYC_INTERVENTION, "*** lexicon '%s' not loaded\n", entry.name());
    } else {
        ok = dmor::LoadNfaFile(m, entry.name());
        if (!ok) SycMessage(SYC_INTERVENTION, "*** grammar '%s' not loaded\n", entry.name());
    }
    if (!ok) return 0;
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Gives a fresh entry its argument block; true when it has one.
bool GiveArgument(SycStad entry, int32_t arg) {
    if (entry.inImage() || entry.state() == SYC_STAD_LOADED) return true;
    const uint32_t off = SycStaticDataMalloc(SYC_ZONE_INIT, 4);
    if (off == 0) return false;
    uint8_t* p = SycStaticPtr(SYC_ZONE_INIT, off);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(static_cast<uint32_t>(arg) >> (8 * i));
    entry.setHandle(off);
    return true;
}

bool RunBlock() {
    SycStad entry = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, kBlockName, nullptr, nullptr);
    if (!entry) {
        SycMessage(SYC_INTERVENTION, "\n*** access to global data failed\n");
        return false;
    }
    if (!SycLoadStad(BlockReader, SYC_ZONE_EXEC, entry, nullptr)) {
        SycMessage(SYC_TRACE, "*** cannot allocate global data\n");
        return false;
    }
    if (entry.data() == nullptr || entry.handle() == 0) {
        SycMessage(SYC_INTERVENTION, "*** global data not allocated\n");
        return false;
    }
    gBlock = entry;
    return true;
}

bool RunOperation(const Step& step) {
    SycStad entry = SycGetStad(SYC_ZONE_INIT, SYC_STAD_NAME, step.name, nullptr, nullptr);
    if (!entry || !GiveArgument(entry, step.arg)) {
        SycMessage(SYC_INTERVENTION, "\n*** cannot access data of operation '%s'\n", step.name);
        return false;
    }
    if (!SycLoadStad(OperationReader, SYC_ZONE_INIT, entry, const_cast<Step*>(&step))) {
        SycMessage(SYC_TRACE, "*** cannot perform operation '%s'\n", step.name);
        return false;
    }
    return true;
}

bool RunFile(const Step& step) {
    SycMessage(SYC_TRACE, "\t%s:\t", step.description);
    char dir[SYC_PATH_MAX] = {};
    const char* path = GetResource(dir, "Syc", "Tevrin", "Morph", step.name, nullptr);
    if (path == nullptr || path[0] == 0) {
        SycMessage(SYC_INTERVENTION, "\n*** cannot access resource '%s' for %s\n", step.name,
                   step.description);
        return false;
    }
    SycStad entry = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, path, dir, nullptr);
    if (!entry) {
        SycMessage(SYC_INTERVENTION, "\n*** cannot find %s '%s'\n", step.description, path);
        return false;
    }
    SycMessage(SYC_TRACE, "%s\n", entry.name());
    if (!GiveArgument(entry, step.kind == kLexicon ? step.arg : 0) ||
        !SycLoadStad(FileReader, SYC_ZONE_INIT, entry, const_cast<Step*>(&step))) {
        SycMessage(SYC_TRACE, "*** cannot load %s from file '%s'\n", step.description,
                   entry.name());
        return false;
    }
    return true;
}

} // namespace

dmor::MorphBlock MorphDataBlock() {
    if (!gBlock || SycStaticBase(SYC_ZONE_EXEC) == nullptr || gBlock.handle() == 0) return {};
    return dmor::MorphBlock(gBlock.data(), !gBlock.inImage());
}

int LoadMorphData(const uint8_t*, int, char**, void*) {
    gBlock = SycStad{};
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "dmor");
    for (const Step& step : kSteps) {
        bool ok = false;
        switch (step.kind) {
        case kBlock: ok = RunBlock(); break;
        case kOperation: ok = RunOperation(step); break;
        case kLexicon:
        case kGrammar: ok = RunFile(step); break;
        }
        if (!ok) {
            gBlock = SycStad{};
            return 0;
        }
    }
    return 1;
}

} // namespace ger

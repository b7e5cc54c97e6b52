// dmor's global init (see Dmor.h): the nineteen build steps of the
// MorphData block through static data. The block is static-data entry
// "GLOBALLOC" of zone 0; each operation and each file is an entry of zone
// 1 whose reader works on the block. With a mapped image the entries are
// loaded already and the block is the image's (read-only). Without one,
// the block saved beside the files (MorphImage.h) is mapped when it was
// made from them, and written there after a build from the files.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "APPL/RSRC/Resources.h"
#include "dmor/Dmor.h"
#include "dmor/MorphFiles.h"
#include "dmor/MorphImage.h"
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

// The saved block beside the files: where it goes and what it was made
// from. Only plain runs use it (an image of the whole run holds the block
// already, and a run that builds one must build the block into it).
struct SavedBlock {
    bool usable = false; // every file found and read
    std::string path;
    dmor::MorphSources sources;
};

// The step's file entry, found as RunFile finds it; silent.
SycStad FileEntry(const Step& step) {
    char dir[SYC_PATH_MAX] = {};
    const char* path = GetResource(dir, "Syc", "Tevrin", "Morph", step.name, nullptr);
    if (path == nullptr || path[0] == 0) return {};
    return SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, path, dir, nullptr);
}

SavedBlock SavedBlockOfFiles() {
    SavedBlock saved;
    if (SycStaticModeNow() != SycStaticMode::Plain) return saved;
    for (const Step& step : kSteps) {
        if (step.kind != kLexicon && step.kind != kGrammar) continue;
        const SycStad entry = FileEntry(step);
        if (!entry || !dmor::AddMorphSource(entry.name(), &saved.sources)) return saved;
        if (std::strcmp(step.name, "MorphLex") == 0) {
            const std::string name = entry.name();
            const size_t slash = name.rfind('/');
            saved.path = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) +
                         dmor::kMorphImageName;
        }
    }
    saved.usable = !saved.path.empty();
    return saved;
}

int MappedBlockReader(int, SycStad entry, void* user) {
    entry.setHandle(*static_cast<const uint32_t*>(user));
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Maps the saved block into zone 0 as the block entry; false (the image
// unmapped, its fault reported) when it is absent, stale or damaged.
bool MapSavedBlock(const SavedBlock& saved) {
    const int fd = ::open(saved.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const uint32_t off =
        size > 0 ? SycStaticDataMapFile(SYC_ZONE_EXEC, fd, static_cast<uint64_t>(size), 0) : 0;
    ::close(fd);
    const uint8_t* block = nullptr;
    const dmor::MorphImageState state =
        off == 0 ? dmor::MorphImageState::Damaged
                 : dmor::CheckMorphImage({SycStaticPtr(SYC_ZONE_EXEC, off), static_cast<size_t>(size)},
                                         saved.sources, &block);
    if (state != dmor::MorphImageState::Good) {
        if (off != 0) SycStaticDataFree(SYC_ZONE_EXEC, off);
        if (state == dmor::MorphImageState::Stale)
            SycMessage(SYC_TRACE, "\tmorphology image %s made from other files: built again\n",
                       saved.path.c_str());
        else
            SycMessage(SYC_ATTENTION, "*** morphology image '%s' damaged: built again from the files\n",
                       saved.path.c_str());
        return false;
    }
    // Private pages: shared with every engine until one is written (the
    // word analysis may add a tag to the symbol table, as it does in a
    // block built here).
    const long page = ::sysconf(_SC_PAGESIZE);
    const size_t span = (static_cast<size_t>(size) + page - 1) / page * page;
    if (::mprotect(SycStaticPtr(SYC_ZONE_EXEC, off), span, PROT_READ | PROT_WRITE) != 0) {
        SycStaticDataFree(SYC_ZONE_EXEC, off);
        return false;
    }
    uint32_t blockAt = static_cast<uint32_t>(block - SycStaticBase(SYC_ZONE_EXEC));
    SycStad entry = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, kBlockName, nullptr, nullptr);
    if (!entry || !SycLoadStad(MappedBlockReader, SYC_ZONE_EXEC, entry, &blockAt) ||
        entry.handle() != blockAt) {
        SycStaticDataFree(SYC_ZONE_EXEC, off);
        return false;
    }
    SycMessage(SYC_TRACE, "\tmorphology image:\t%s\n", saved.path.c_str());
    gBlock = entry;
    return true;
}

void SaveBlock(const SavedBlock& saved) {
    std::string error;
    if (dmor::WriteMorphImage(saved.path, gBlock.data(), saved.sources, &error))
        SycMessage(SYC_TRACE, "\tmorphology image written:\t%s\n", saved.path.c_str());
    else
        SycMessage(SYC_TRACE, "\tmorphology image not written (%s)\n", error.c_str());
}

} // namespace

dmor::MorphBlock MorphDataBlock() {
    if (!gBlock || SycStaticBase(SYC_ZONE_EXEC) == nullptr || gBlock.handle() == 0) return {};
    return dmor::MorphBlock(gBlock.data(), !gBlock.inImage());
}

int LoadMorphData(const uint8_t*, int, char**, void*) {
    gBlock = SycStad{};
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "dmor");
    const SavedBlock saved = SavedBlockOfFiles();
    if (saved.usable && MapSavedBlock(saved)) return 1;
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
    if (saved.usable) SaveBlock(saved);
    return 1;
}

} // namespace ger

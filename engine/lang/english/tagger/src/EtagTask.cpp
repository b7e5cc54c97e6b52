// The tagger task etag (see Etag.h): the lexicon's global load and unload,
// the task's init, the tagging of a sentence and the folding of exception
// items; the stock, its go loop, output and interrupts are the shared
// sentence stock's (SentenceStock.h).
#include "etag/Etag.h"

#include <cstring>
#include <new>
#include <string>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "english/Lngst.h"
#include "etag/SentenceStock.h"
#include "etag/TagSentence.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {
namespace {

constexpr const char* kWhere = "TAGGER/SYC_TAG";
constexpr const char* kName = EtagRow().name;
constexpr const char* kGarbage = "_GARBAGE_";

// Shared by all tasks and read by tag_stock. It is filled once the four files are loaded and goes
// back to an empty value in EtagGlobalClose.
LexiconFiles gLexicon;
// One entry per file, in the order of kLexiconFileNames. EtagGlobalClose unloads through these, so
// an entry has to stay here for as long as its file is loaded.
SycStad gEntries[4];

TagContext* context_of(SykTask* task) {
    return static_cast<TagContext*>(SycGetPrivateData(task));
}

// Works in two passes over the ring: the first copies the words and punctuation into a
// TagSentence, the second writes the resulting tags back to the same cells after tag_sentence has
// run.
void tag_stock(TagContext* ctx) {
    const PpxKeys& k = LngstKeys();
    TagSentence s;
    for (int i = 0; i < ctx->ringCount; ++i) {
        cell* c = stock_cell(ctx, i);
        const char* word = cell_pget(k.word, c);
        const char* punct = word ? nullptr : cell_pget(k.punct, c);
        if (!word && !punct) continue;
        const char* tag = cell_pget(k.tag, c);
        const char* comment = cell_pget(k.comment, c);
        // The class decides what the rules may do later: 'n' keeps a given tag out of the lexical
        // rules, while 'y' marks a word that they and the contextual rules may give new tags.
        // Punctuation without a tag gets 'p'.
        if (tag) {
            s.add(word ? word : punct, tag, 'n');
            if (ctx->check) check_given_tag(gLexicon, s.words.back(), tag);
        } else if (comment && std::strcmp(comment, kGarbage) == 0) {
            s.add(word ? word : punct, "SYM", 'n');
        } else {
            s.add(word ? word : punct, "", word ? 'y' : 'p');
        }
    }
    tag_sentence(gLexicon, s, ctx->verbose != 0);
    size_t written = 0;
    for (int i = 0; i < ctx->ringCount; ++i) {
        cell* c = stock_cell(ctx, i);
        // This test must skip the same cells as the first pass, because written is the index into
        // s. With a word in cell 0, neither key in cell 1 and a comma in cell 2, the comma takes
        // s.tags[1].
        if (!cell_pget(k.word, c) && !cell_pget(k.punct, c)) continue;
        if (written < s.size()) cell_pset(k.tag, s.tags[written].c_str(), c);
        ++written;
    }
    if (written != s.size())
        SycMessage(SYC_ATTENTION, "%s (%d): something terrible has happened ...\n", kWhere, __LINE__);
    ctx->pending = 0;
}

// The exception's tag and transcription for the newest stored word of the
// same spelling.
void fold_exception(SykTask* task, TagContext* ctx, SycItem& item) {
    // An item that has a length but no data yet must be kept before its fields are read; if that
    // fails, it is released and the stock stays as it was.
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SycRelease(task, &item);
        return;
    }
    const PpxKeys& k = LngstKeys();
    const char* ortho = ExceptOrtho(item);
    const char* phone = ExceptPhone(item);
    const char* gram = ExceptGram(item);
    // Goes back from the newest cell, passing over those without a word, and stops at the first
    // word whether it matches or not. After "the", "lead" and a comma, an exception for "lead" is
    // applied, but one for "the" changes nothing.
    for (int i = ctx->ringCount - 1; i >= 0; --i) {
        cell* c = stock_cell(ctx, i);
        const char* word = cell_pget(k.word, c);
        if (!word) continue;
        if (ortho && ortho[0] && std::strcmp(ortho, word) == 0) {
            // A tag set here is found by tag_stock as a given tag, so the word enters the sentence
            // with class 'n'.
            if (gram && gram[0]) cell_pset(k.tag, gram, c);
            if (phone && phone[0]) cell_pset(k.xsc, phone, c);
        }
        break;
    }
    SycRelease(task, &item);
}

// Exceptions are folded into the stock only while ctx->english is set; every other item, and an
// exception outside English, goes to stock_store.
void store(SykTask* task, TagContext* ctx, SycItem& item) {
    if (item.kind == SYC_EXCEPT && ctx->english) {
        fold_exception(task, ctx, item);
        return;
    }
    stock_store(task, ctx, item, kWhere);
}

// Loads one of the four files; false after the report.
bool load_file(int file, SycStadReader reader, const char* dir, uint32_t* handle) {
    const LexiconFileName& f = kLexiconFileNames[file];
    const char* named = GetResource(nullptr, "Syc", "English", "Tagger", f.key, nullptr);
    // A missing or empty resource falls back to the default file name.
    const char* name = named && named[0] ? named : f.defaultName;
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kLexiconDataDir, nullptr);
    if (file == 0) {
        if (!e) {
            SycMessage(SYC_INTERVENTION, "\n%s (%d): cannot find \"%s\" (tagger lexicon)\n", kWhere,
                       __LINE__, name);
            return false;
        }
        SycMessage(SYC_TRACE, "%s\n", e.name());
        if (!SycLoadStad(reader, SYC_ZONE_EXEC, e, nullptr)) {
            SycMessage(SYC_INTERVENTION, "%s (%d): cannot load tagger lexicon from \"%s\"\n", kWhere,
                       __LINE__, e.name());
            return false;
        }
        // Recorded before the state is tested, so that the EtagGlobalClose which follows a failure
        // also unloads this entry.
        gEntries[file] = e;
        if (e.state() == SYC_STAD_FAILED || e.handle() == 0) {
            SycMessage(SYC_INTERVENTION, "%s (%d): no tagger lexicon loaded into static data\n",
                       kWhere, __LINE__);
            return false;
        }
        *handle = e.handle();
        return true;
    }
    if (!e) {
        SycMessage(SYC_INTERVENTION,
                   file == 1 ? "Module %s, loadfile : impossible de trouver le fichier des "
                               "statistiques de la compression du lexique %s\n"
                             : "Module %s, loadfile : impossible de trouver le fichier des offset "
                               "du lexique compresse %s\n",
                   kName, name);
        return false;
    }
    SycMessage(SYC_TRACE, "\t%s\n", e.name());
    const int ok = SycLoadStad(reader, SYC_ZONE_EXEC, e, nullptr);
    // Recorded even when the load failed, which leaves the unloading to EtagGlobalClose.
    gEntries[file] = e;
    if (!ok || e.state() != SYC_STAD_LOADED || e.handle() == 0) {
        SycMessage(SYC_PERTE_CANAL, "TAGGER: Erreur SycLoadStad pour le fichier %s\n", e.name());
        return false;
    }
    *handle = e.handle();
    return true;
}

} // namespace

const LexiconFiles& etag_lexicon() {
    return gLexicon;
}

int EtagGlobalInit(const uint8_t*, int, char**, void*) {
    // Drops whatever an earlier call loaded, so a repeated init starts with empty entries.
    EtagGlobalClose(0);
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "etag");
    SycMessage(SYC_TRACE, "\ttagger lexicon:\t\t");
    char dir[SYC_PATH_MAX] = {};
    GetResource(dir, nullptr);
    // The readers stand in the order of kLexiconFileNames; the same index picks the name, the
    // reader, the entry and the handle.
    static const SycStadReader kReaders[4] = {load_lexicon_bytes, load_lexicon_totals,
                                              load_group_counts, load_group_offsets};
    uint32_t handles[4] = {};
    for (int f = 0; f < 4; ++f)
        if (!load_file(f, kReaders[f], dir, &handles[f])) {
            // Unloaded now: the engine's static data go with the failed init.
            EtagGlobalClose(0);
            return 0;
        }
    gLexicon = LexiconFiles{SYC_ZONE_EXEC, handles[0], handles[1], handles[2], handles[3]};
    const char* paths[4] = {gEntries[0].name(), gEntries[1].name(), gEntries[2].name(),
                            gEntries[3].name()};
    // lex_damage returns a reason, or null when it finds nothing wrong. It needs all four handles,
    // hence its place after the loop.
    if (const char* why = lex_damage(gLexicon, paths)) {
        SycMessage(SYC_INTERVENTION, "%s (%d): tagger lexicon \"%s\" is damaged: %s\n", kWhere,
                   __LINE__, gEntries[0].name(), why);
        EtagGlobalClose(0);
        return 0;
    }
    return 1;
}

void EtagGlobalClose(int) {
    for (SycStad& e : gEntries) {
        // Entries never filled are skipped and the others are emptied after unloading, so a second
        // call unloads nothing twice.
        if (e) SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, e, nullptr);
        e = SycStad{};
    }
    gLexicon = LexiconFiles{};
}

int EtagInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(task, sizeof(TagContext), 0);
    if (!block) return 0;
    // Built in place in the block from SycOpen, which is why EtagClose calls the destructor by
    // hand instead of using delete.
    TagContext* ctx = new (block) TagContext;
    if (!stock_create_cells(ctx)) return 0;
    int index = 0;
    // The loop ends when SycGetOpt returns 0; letters other than c and v are ignored.
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;) {
        if (letter == 'c') ctx->check = 1;
        if (letter == 'v') ctx->verbose = 1;
    }
    stock_read_voices(ctx, voiceFlags);
    return 1;
}

int EtagExec(SykTask* task) {
    TagContext* ctx = context_of(task);
    // stock_go drives the task and gets two callbacks: one that stores an item, one that tags the
    // collected stock.
    return stock_go(
        task, ctx, kWhere, [&](SycItem& item) { store(task, ctx, item); },
        [](TagContext* c) { tag_stock(c); });
}

int EtagClose(SykTask* task) {
    if (TagContext* ctx = context_of(task)) {
        // The order matters: the stock and its cells are reached through the context, so they go
        // before its destructor, and the block itself is freed last.
        stock_empty(task, ctx);
        stock_free_cells(ctx);
        ctx->~TagContext();
    }
    return SycFreePrivateData(task);
}

int EtagIntr(SykTask* task, int kind, void* arg) {
    return stock_interrupt(task, context_of(task), kind, arg, kWhere);
}

} // namespace eng

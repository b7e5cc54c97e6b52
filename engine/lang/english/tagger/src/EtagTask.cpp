// The tagger task etag (see Etag.h): the lexicon's global load and unload,
// the task's init, go loop, storing of items, tagging of a sentence, output
// in slices, close and interrupt. Ring cell i of the stock is
// ring[(ringStart + i) % 500]; a cell standing for a held item carries
// "unknown" (its held slot) and "type" (its kind), any other cell the
// attributes of one English item.
#include "etag/Etag.h"

#include <cstring>
#include <new>
#include <string>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "english/Lngst.h"
#include "etag/TagSentence.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {
namespace {

constexpr const char* kWhere = "TAGGER/SYC_TAG";
constexpr const char* kName = EtagRow().name;
constexpr const char* kGarbage = "_GARBAGE_";
const char kUnknownKey[] = "unknown";
const char kTypeKey[] = "type";

LexiconFiles gLexicon;
SycStad gEntries[4];

TagContext* context_of(SykTask* task) {
    return static_cast<TagContext*>(SycGetPrivateData(task));
}

cell* stock_cell(TagContext* ctx, int i) {
    return ctx->ring[static_cast<size_t>((ctx->ringStart + i) % ETAG_RING_SIZE)];
}

bool is_held(cell* c) {
    return cell_get_value_type(kUnknownKey, c) != 0;
}

int english_flag(const TagContext* ctx, int voice) {
    return voice >= 0 && voice < ETAG_VOICES ? ctx->voiceIsEnglish[static_cast<size_t>(voice)] : 0;
}

void output_held(SykTask* task, TagContext* ctx, SycItem& item) {
    if (item.kind == SYC_FIN) {
        const int code = static_cast<int>(item.value);
        SycRelease(task, &item);
        item = SycItem{};
        --ctx->heldCount;
        SykExit(task, code);
        return;
    }
    if (item.kind == SYC_VOX) {
        ctx->voice = static_cast<int32_t>(item.value);
        ctx->english = english_flag(ctx, ctx->voice);
    }
    SycPut(task, &item);
    item = SycItem{};
    --ctx->heldCount;
}

// Outputs one stock cell and clears it.
void output_cell(SykTask* task, TagContext* ctx, cell* c) {
    if (is_held(c)) {
        const int slot = cell_iget(kUnknownKey, c);
        if (slot >= 0 && slot < ETAG_HELD_SIZE) output_held(task, ctx, ctx->held[static_cast<size_t>(slot)]);
    } else {
        lngst_put(task, c);
    }
    cell_clear(c);
}

void output_slice(SykTask* task, TagContext* ctx) {
    int n = 0;
    for (; n < ETAG_SLICE && n < ctx->ringCount; ++n)
        output_cell(task, ctx, stock_cell(ctx, n));
    ctx->ringStart = (ctx->ringStart + n) % ETAG_RING_SIZE;
    ctx->ringCount -= n;
    if (ctx->ringCount == 0) {
        ctx->flush = 0;
        ctx->ringStart = 0;
    }
    SykSegmentEnd(task);
}

// Empties the stock: every cell in use cleared, held items dropped.
void empty_stock(SykTask* task, TagContext* ctx) {
    for (int i = 0; i < ctx->ringCount; ++i)
        cell_clear(stock_cell(ctx, i));
    for (SycItem& item : ctx->held)
        if (item.kind != SYC_NULL) {
            SycRelease(task, &item);
            item = SycItem{};
        }
    ctx->ringCount = ctx->ringStart = ctx->pending = 0;
    ctx->heldNext = ctx->heldCount = ctx->flush = 0;
}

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
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SycRelease(task, &item);
        return;
    }
    const PpxKeys& k = LngstKeys();
    const char* ortho = ExceptOrtho(item);
    const char* phone = ExceptPhone(item);
    const char* gram = ExceptGram(item);
    for (int i = ctx->ringCount - 1; i >= 0; --i) {
        cell* c = stock_cell(ctx, i);
        const char* word = cell_pget(k.word, c);
        if (!word) continue;
        if (ortho && ortho[0] && std::strcmp(ortho, word) == 0) {
            if (gram && gram[0]) cell_pset(k.tag, gram, c);
            if (phone && phone[0]) cell_pset(k.xsc, phone, c);
        }
        break;
    }
    SycRelease(task, &item);
}

void hold(SykTask* task, TagContext* ctx, SycItem& item) {
    if (item.length != 0 && item.data == nullptr && SycKeep(task, &item) < 0) {
        SycRelease(task, &item);
        return;
    }
    // The ring and the held slots are never full here: both force
    // processing when they fill.
    const int slot = ctx->heldNext;
    ctx->held[static_cast<size_t>(slot)] = item;
    cell* c = stock_cell(ctx, ctx->ringCount);
    cell_iset(kUnknownKey, slot, c);
    cell_iset(kTypeKey, item.kind, c);
    ++ctx->ringCount;
    ++ctx->heldCount;
    ctx->heldNext = (ctx->heldNext + 1) % ETAG_HELD_SIZE;
    if (!ctx->pending) {
        for (int i = 0; i < ctx->ringCount; ++i)
            output_cell(task, ctx, stock_cell(ctx, i));
        ctx->ringCount = ctx->ringStart = 0;
    } else if (ctx->heldCount >= ETAG_HELD_SIZE) {
        SycMessage(SYC_ATTENTION, "%s (%d): too many other items, forcing processing\n", kWhere,
                   __LINE__);
        ctx->flush = 1;
    }
}

void store(SykTask* task, TagContext* ctx, SycItem& item) {
    if (item.kind == SYC_LNGST && ctx->english) {
        if (item.length == 0) {
            SycRelease(task, &item);
        } else {
            lngst_get(task, item, stock_cell(ctx, ctx->ringCount));
            SycRelease(task, &item);
            ++ctx->ringCount;
            ctx->pending = 1;
        }
    } else if (item.kind == SYC_EXCEPT && ctx->english) {
        fold_exception(task, ctx, item);
    } else {
        hold(task, ctx, item);
    }
    if (ctx->ringCount >= ETAG_RING_SIZE) {
        SycMessage(SYC_ATTENTION, "%s (%d): too many items stocked, forcing processing\n", kWhere,
                   __LINE__);
        ctx->flush = 1;
    }
}

bool ends_sentence(const SycItem& item) {
    switch (item.kind) {
    case SYC_VOX:
    case SYC_FLUSH:
    case SYC_NIP:
    case SYC_FIN:
        return true;
    case SYC_SGM:
        return (item.value >> 16) >= 48;
    default:
        return false;
    }
}

// Loads one of the four files; false after the report.
bool load_file(int file, SycStadReader reader, const char* dir, uint32_t* handle) {
    const LexiconFileName& f = kLexiconFileNames[file];
    const char* named = GetResource(nullptr, "Syc", "English", "Tagger", f.key, nullptr);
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
    EtagGlobalClose(0);
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", "etag");
    SycMessage(SYC_TRACE, "\ttagger lexicon:\t\t");
    char dir[SYC_PATH_MAX] = {};
    GetResource(dir, nullptr);
    static const SycStadReader kReaders[4] = {load_lexicon_bytes, load_lexicon_totals,
                                              load_group_counts, load_group_offsets};
    uint32_t handles[4] = {};
    for (int f = 0; f < 4; ++f)
        if (!load_file(f, kReaders[f], dir, &handles[f])) return 0;
    gLexicon = LexiconFiles{SYC_ZONE_EXEC, handles[0], handles[1], handles[2], handles[3]};
    return 1;
}

void EtagGlobalClose(int) {
    for (SycStad& e : gEntries) {
        if (e) SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, e, nullptr);
        e = SycStad{};
    }
    gLexicon = LexiconFiles{};
}

int EtagInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(task, sizeof(TagContext), 0);
    if (!block) return 0;
    TagContext* ctx = new (block) TagContext;
    for (cell*& c : ctx->ring) {
        c = cell_new();
        if (!c) return 0;
    }
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;) {
        if (letter == 'c') ctx->check = 1;
        if (letter == 'v') ctx->verbose = 1;
    }
    for (int v = 0; v < ETAG_VOICES; ++v) {
        const int use = voiceFlags ? voiceFlags[v] : 0;
        SycVoice rec;
        const bool served = use == 1 || use == 2 || use == 3;
        ctx->voiceIsEnglish[static_cast<size_t>(v)] =
            served && v < VoiceCount() && VoiceRecord(v, &rec) && rec.language == SYC_LANG_ENGLISH;
        if (use == 1 && ctx->voice < 0) ctx->voice = v;
    }
    if (ctx->voice < 0) ctx->voice = VoiceFind(nullptr);
    ctx->english = english_flag(ctx, ctx->voice);
    return 1;
}

int EtagExec(SykTask* task) {
    TagContext* ctx = context_of(task);
    for (;;) {
        const int go = SykGo(task);
        if (go == SYK_GO_NEXT) {
            SykCallNext(task);
            continue;
        }
        if (go == SYK_GO_LEAVE) return SykStatus(task);
        if (go != SYK_GO_READ) {
            SycMessageWhere(task, kWhere, __LINE__);
            SycMessage(SYC_PERTE_CANAL, "Unknown SykGo return value \n");
            SykExit(task, ETAG_EXIT_BAD_GO);
            continue;
        }
        if (ctx->flush) {
            output_slice(task, ctx);
            if (ctx->flush) continue;
        }
        SycItem item = SycGet(task);
        if (item.kind == SYC_NULL) {
            SykNullSeen(task);
            continue;
        }
        if (ends_sentence(item)) ctx->flush = 1;
        store(task, ctx, item);
        if (ctx->flush) {
            if (ctx->english && ctx->pending) tag_stock(ctx);
            output_slice(task, ctx);
        }
    }
}

int EtagClose(SykTask* task) {
    if (TagContext* ctx = context_of(task)) {
        empty_stock(task, ctx);
        for (cell*& c : ctx->ring) {
            if (c) cell_free(c);
            c = nullptr;
        }
        ctx->~TagContext();
    }
    return SycFreePrivateData(task);
}

int EtagIntr(SykTask* task, int kind, void* arg) {
    TagContext* ctx = context_of(task);
    if (SycMasterTraceLevel() > 7) {
        SycMessageWhere(task, kWhere, __LINE__);
        SycMessage(SYC_TRACE, "Interruption requete %s\n",
                   kind == SYC_INT_CLEAR   ? "SYC_INT_CLEAR"
                   : kind == SYC_INT_RESET ? "SYC_INT_RESET"
                                           : "non traitee");
    }
    if (!ctx) return 0;
    if (kind == SYC_INT_CLEAR) {
        empty_stock(task, ctx);
        return 1;
    }
    if (kind == SYC_INT_RESET) {
        empty_stock(task, ctx);
        const int* voice = static_cast<const int*>(arg);
        if (voice && *voice >= 0) {
            ctx->voice = *voice;
            ctx->english = english_flag(ctx, ctx->voice);
        }
        return 1;
    }
    return 0;
}

} // namespace eng

// The transcriber task exsc (see Exsc.h): the global load and unload of
// the lexicon, the rules and the tries, the task's init, the transcription
// of a sentence, close and interrupt; the stock, its go loop and output
// are the shared sentence stock's (etag/SentenceStock.h).
#include "exsc/Exsc.h"

#include <new>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "english/Lngst.h"
#include "etag/SentenceStock.h"
#include "exsc/StressTable.h"
#include "syk/SycMessage.h"

using namespace tarch;

namespace eng {

// Loads the English lexicon, rules, stress table and phone tries once into file-scope objects,
// then gives phones to the words of each stocked sentence. ExscGlobalInit sets gData as its last
// step, and ExscGlobalClose empties it again, so tasks must run between the two. Each task keeps
// its own XscContext in the task's private data. ExscExec passes the shared stock one callback
// that stores an item and one that transcribes the stocked words, and the country chosen by a
// voice change is the variant used for them.
void stock_set_voice(XscContext* c, int voice) {
    c->voice = voice;
    const bool in = voice >= 0 && voice < EXSC_VOICES;
    c->english = in ? c->voiceIsEnglish[static_cast<size_t>(voice)] : 0;
    c->country = in ? c->voiceCountry[static_cast<size_t>(voice)] : 0;
}

namespace {

constexpr const char* kWhere = "TRANSCRIBER/SYC_XSC";
constexpr const char* kRulesKey = "Rules";
constexpr const char* kRulesDefault = "trans_rules";

// gData holds pointers to gLexicon and gTries, so these objects must outlive each task that
// transcribes. In this file only the global init and close write them.
LexiconFiles gLexicon;
PhoneTries gTries;
XscData gData;
// Index 0 is the lexicon's records and 1 to 3 its tables, in the order of kLexiconFileNames.
SycStad gLexEntries[4];
SycStad gRulesEntry;

XscContext* context_of(SykTask* task) {
    return static_cast<XscContext*>(SycGetPrivateData(task));
}

// A resource that is set but empty counts as not set and gives the fallback name.
const char* file_name(const char* key, const char* fallback) {
    const char* named = GetResource(nullptr, "Syc", "English", "Transcriber", key, nullptr);
    return named && named[0] ? named : fallback;
}

// The lexicon's records or the rules: found, loaded and checked with the
// reports naming `what`; the loaded entry, or an empty one after the report.
SycStad load_main(const char* key, const char* fallback, SycStadReader reader, const char* dir,
                  const char* what) {
    const char* name = file_name(key, fallback);
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kLexiconDataDir, nullptr);
    if (!e) {
        SycMessage(SYC_INTERVENTION, "\n%s (%d): cannot find \"%s\" (%s)\n", kWhere, __LINE__, name, what);
        return {};
    }
    SycMessage(SYC_TRACE, "%s\n", e.name());
    if (!SycLoadStad(reader, SYC_ZONE_EXEC, e, nullptr)) {
        SycMessage(SYC_INTERVENTION, "%s (%d): cannot load %s from \"%s\"\n", kWhere, __LINE__, what,
                   e.name());
        return {};
    }
    // A successful load call is not enough: the callers use the handle as the offset of a static
    // block, and 0 stands for no block.
    if (e.state() != SYC_STAD_LOADED || e.handle() == 0) {
        SycMessage(SYC_INTERVENTION, "%s (%d): no %s loaded into static data\n", kWhere, __LINE__, what);
        return {};
    }
    return e;
}

// Fills handles[1] to handles[3]; handles[0] belongs to the records, which the caller has loaded.
// Stops at the first file that fails.
bool load_tables(const char* dir, uint32_t* handles) {
    static const SycStadReader kReaders[3] = {load_lexicon_totals, load_group_counts,
                                              load_group_offsets};
    for (int f = 1; f < 4; ++f) {
        const char* name = file_name(kLexiconFileNames[f].key, kLexiconFileNames[f].defaultName);
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, dir, kLexiconDataDir, nullptr);
        if (!e) {
            SycMessage(SYC_INTERVENTION, "\n%s (%d): cannot get \"%s\" for Main Lexicon.\n", kWhere,
                       __LINE__, name);
            return false;
        }
        SycMessage(SYC_TRACE, "\t%s\n", e.name());
        // The readers cover only files 1 to 3, hence the shift by one: file 1 is read by
        // kReaders[0], load_lexicon_totals.
        const int ok = SycLoadStad(kReaders[f - 1], SYC_ZONE_EXEC, e, nullptr);
        // Stored before the result is tested, so that ExscGlobalClose also unloads an entry whose
        // load failed.
        gLexEntries[f] = e;
        if (!ok || e.state() != SYC_STAD_LOADED || e.handle() == 0) {
            SycMessage(SYC_PERTE_CANAL, "TRANSCRIBER: Erreur SycLoadStad pour le fichier %s\n", e.name());
            return false;
        }
        handles[f] = e.handle();
    }
    return true;
}

void transcribe_stock(XscContext* ctx) {
    const PpxKeys& k = LngstKeys();
    for (int i = 0; i < ctx->ringCount; ++i) {
        cell* c = stock_cell(ctx, i);
        const char* word = cell_pget(k.word, c);
        // A transcription already present is kept, so a cell is never transcribed twice.
        if (!word || cell_pget(k.xsc, c)) continue;
        TextOut out{{}, EXSC_TEXT_MAX};
        const bool made = transcribe_word(gData, word, cell_pget(k.comment, c), cell_pget(k.tag, c),
                                          ctx->country, ctx->verbose != 0, out);
        if (!made || out.text.empty())
            SycMessage(SYC_ATTENTION, "%s (%d): failed to transcribe \"%s\"\n", kWhere, __LINE__, word);
        else if (out.text.size() >= EXSC_TEXT_MAX)
            SycMessage(SYC_ATTENTION, "%s (%d): maximum transciption length exceeded for \"%s\"\n",
                       kWhere, __LINE__, word);
        else
            cell_pset(k.xsc, out.text.c_str(), c);
    }
    ctx->pending = 0;
}

} // namespace

const XscData& exsc_data() {
    return gData;
}

int ExscGlobalInit(const uint8_t*, int, char**, void*) {
    // Starts from an empty state, so a repeated init does not leave the blocks of the previous one
    // loaded.
    ExscGlobalClose(0);
    // What was loaded before a failure is unloaded at once: the engine's
    // static data go with the failed init.
    const auto fail = [] {
        ExscGlobalClose(0);
        return 0;
    };
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux:\n", "exsc");
    SycMessage(SYC_TRACE, "\ttranscription lexicon:\t");
    char dir[SYC_PATH_MAX] = {};
    GetResource(dir, nullptr);
    uint32_t handles[4] = {};
    gLexEntries[0] = load_main(kLexiconFileNames[0].key, kLexiconFileNames[0].defaultName,
                               load_lexicon_bytes, dir, "transcription lexicon");
    if (!gLexEntries[0]) return fail();
    handles[0] = gLexEntries[0].handle();
    SycMessage(SYC_TRACE, "\ttranscription rules:\t");
    gRulesEntry = load_main(kRulesKey, kRulesDefault, load_rules, dir, "transcription rules");
    if (!gRulesEntry) return fail();
    // The view must be installed before gData is set below, since gData points to what
    // installed_rules() returns.
    if (!install_rules(gRulesEntry.handle())) {
        SycMessage(SYC_INTERVENTION, "%s (%d): no transcription rules loaded into static data\n",
                   kWhere, __LINE__);
        return fail();
    }
    if (!load_tables(dir, handles)) return fail();
    // The stress table: without its file the compiled-in runs stay.
    SycMessage(SYC_TRACE, "\tstress table:\t");
    const char* stressName = file_name("Stress", "stress_table");
    // A missing stress file is accepted, but one that is found and then fails to load or install
    // fails the whole init.
    if (SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, stressName, dir, kLexiconDataDir, nullptr)) {
        SycMessage(SYC_TRACE, "%s\n", e.name());
        if (!SycLoadStad(load_stress_file, SYC_ZONE_EXEC, e, nullptr) || e.state() != SYC_STAD_LOADED ||
            !install_stress_file(SYC_ZONE_EXEC, e.handle())) {
            SycMessage(SYC_INTERVENTION, "%s (%d): cannot load the stress table from \"%s\"\n", kWhere, __LINE__,
                       e.name());
            return fail();
        }
    } else {
        SycMessage(SYC_TRACE, "none (\"%s\" not found)\n", stressName);
    }
    if (!phone_tries_build(gTries)) return fail();
    gLexicon = LexiconFiles{SYC_ZONE_EXEC, handles[0], handles[1], handles[2], handles[3]};
    const char* paths[4] = {gLexEntries[0].name(), gLexEntries[1].name(), gLexEntries[2].name(),
                            gLexEntries[3].name()};
    // Runs after all four files are loaded because it takes their handles together; the paths are
    // passed beside them in the same order.
    if (const char* why = lex_damage(gLexicon, paths)) {
        SycMessage(SYC_INTERVENTION, "%s (%d): transcription lexicon \"%s\" is damaged: %s\n",
                   kWhere, __LINE__, gLexEntries[0].name(), why);
        return fail();
    }
    // Set only when everything above has succeeded. After a failure exsc_data() gives null
    // pointers, never a half-filled set.
    gData = XscData{&gLexicon, &installed_rules(), &gTries};
    return 1;
}

void ExscGlobalClose(int) {
    for (SycStad& e : gLexEntries) {
        if (e) SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, e, nullptr);
        // Emptying the entry lets a second close, or the close at the start of an init, pass over
        // it.
        e = SycStad{};
    }
    if (gRulesEntry) {
        SycUnloadStad(1, [](int, SycStad e, void*) { release_rules(e); }, SYC_ZONE_EXEC, gRulesEntry,
                      nullptr);
        gRulesEntry = SycStad{};
    }
    // Called with an empty entry so that the current rule view is dropped even when gRulesEntry
    // held nothing.
    release_rules(SycStad{});
    forget_stress_file();
    phone_tries_free(gTries);
    gLexicon = LexiconFiles{};
    gData = XscData{};
}

int ExscInit(SykTask* task, const uint8_t* voiceFlags, int argc, char** argv, void*) {
    void* block = SycOpen(task, sizeof(XscContext), 0);
    if (!block) return 0;
    // The context is built in memory owned by the task, so ExscClose runs the destructor by hand
    // and leaves the memory to SycFreePrivateData.
    XscContext* ctx = new (block) XscContext;
    if (!stock_create_cells(ctx)) return 0;
    int index = 0;
    for (int letter; (letter = SycGetOpt(argc, argv, &index)) != 0;)
        if (letter == 'v') ctx->verbose = 1;
    for (int v = 0; v < EXSC_VOICES; ++v) {
        const int use = voiceFlags ? voiceFlags[v] : 0;
        SycVoice rec;
        // The country is read only for voices flagged 1, 2 or 3 whose record exists. The others
        // keep 0, which the transcription treats as British.
        if ((use == 1 || use == 2 || use == 3) && v < VoiceCount() && VoiceRecord(v, &rec))
            ctx->voiceCountry[static_cast<size_t>(v)] = rec.country;
    }
    stock_read_voices(ctx, voiceFlags);
    return 1;
}

int ExscExec(SykTask* task) {
    XscContext* ctx = context_of(task);
    return stock_go(
        task, ctx, kWhere, [&](SycItem& item) { stock_store(task, ctx, item, kWhere); },
        [](XscContext* c) { transcribe_stock(c); });
}

int ExscClose(SykTask* task) {
    // The context can be null when SycOpen failed in the init. Otherwise the stock is emptied
    // first, while its cells still exist, and only then are the cells freed.
    if (XscContext* ctx = context_of(task)) {
        stock_empty(task, ctx);
        stock_free_cells(ctx);
        ctx->~XscContext();
    }
    return SycFreePrivateData(task);
}

int ExscIntr(SykTask* task, int kind, void* arg) {
    return stock_interrupt(task, context_of(task), kind, arg, kWhere);
}

} // namespace eng

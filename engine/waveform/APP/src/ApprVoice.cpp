// The matcher's voices: finding a voice's sound-dictionary descriptor and
// rule file, loading and unloading what a voice needs (phoneme table, crypto
// list, access table, rules; on-demand voices only while current), the
// voice switch with its fallbacks, and the check of code items.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "APPL/RSRC/Resources.h"
#include "ApprContext.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"

// Finds, loads and drops the files behind a voice. ApprFindDescriptor and ApprFindRules locate
// them at init; voices that name the same descriptor file share one UnitDictionary with its
// phoneme list and access table, while rules belong to the single voice. ApprLoadVoice has to run
// with first set before anything else, since LoadTables needs the phoneme list it reads. After
// that ApprSwitchVoice loads and unloads on-demand voices as they come and go, and records the
// outcome in ctx->currentVoice and ctx->active, which decides whether phones are buffered or
// passed through.
#define SYC_SOURCE "waveform/APP/ApprVoice.cpp"

namespace {

// The key is tried under "V1" first, then without it. The result is never null, because callers
// place it in the middle of an argument list that ends with nullptr, and a null there would cut
// off the directories after it.
const char* Resource(const char* key) {
    const char* r = GetResource(nullptr, "Syc", "Synthe", "V1", key, nullptr);
    if (r == nullptr) r = GetResource(nullptr, "Syc", "Synthe", key, nullptr);
    return r != nullptr ? r : "";
}

// Both separators count, so "a/b/c.x" gives "a/b"; a bare file name gives ".".
std::string DirOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// Replaces a null name, since the result is printed with %s.
const char* Name(int v) {
    const char* n = VoiceGet(v);
    return n != nullptr ? n : "";
}

void Put(ApprContext* ctx, int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    SycPut(ctx->task, &it);
}

// The units of the access table against the sizes of the segmentation
// files they point into, so that a truncated or altered access or
// segmentation file fails the voice's load, not the first text.
bool SegmentationHoldsTheUnits(const UnitDictionary& d) {
    // ApprFindDescriptor clamps the number of parts to DICO_MAX_PARTS, so the two fixed arrays are
    // large enough.
    const int parts = static_cast<int>(d.segNames.size());
    int64_t bytes[DICO_MAX_PARTS];
    const char* names[DICO_MAX_PARTS];
    for (int i = 0; i < parts; ++i) {
        // -1 stands for an unknown size and stays when the file cannot be located or measured. It
        // differs from 0, which would be a real, empty file.
        bytes[i] = -1;
        names[i] = d.segNames[static_cast<size_t>(i)].c_str();
        SycStad e =
            SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, names[i], d.directory.c_str(), nullptr);
        struct stat st {};
        if (e && ::stat(e.name(), &st) == 0) {
            bytes[i] = st.st_size;
            names[i] = e.name();
        }
    }
    return UnitsInsideSegmentation(*d.table, parts, bytes, names);
}

// Reads whatever the voice still lacks, in order of need: crypto list, access table, rules. Parts
// already present are kept, so a repeated call after a failure reads just what is missing. The
// phoneme list must be loaded beforehand.
bool LoadTables(ApprContext* ctx, int voice) {
    ApprVoice& v = ctx->voices[static_cast<size_t>(voice)];
    UnitDictionary* d = v.dict;
    const uint8_t* cry = nullptr;
    int cryCount = 0;
    // The crypto list serves to build the access table, so it is not read again when the table
    // already exists.
    if (d->unitType == DICO_UNIT_CRYPTO && !d->table) {
        CryptoListArg arg;
        arg.unitType = d->unitType;
        arg.compression = d->compression;
        if (!SycLoadStad(ReadCryptoList, SYC_ZONE_EXEC, d->crypto, &arg)) {
            SycMessage(SYC_ATTENTION, "Impossible de lire la liste de crypto-polyphones %s.\n",
                       d->crypto.name());
            return false;
        }
        // The loaded entry is an index, not the list itself: it holds the place of the records in
        // the static zone and their count.
        const uint8_t* ix = d->crypto.data();
        cry = SycStaticPtr(SYC_ZONE_EXEC, static_cast<uint32_t>(DicoI32(ix, CRY_INDEX_OFF_TABLE)));
        cryCount = DicoI32(ix, CRY_INDEX_OFF_COUNT);
    }
    const uint8_t* pho = d->phonemeTable();
    if (pho == nullptr) return false;
    if (!d->table) {
        d->table = ReadAccessTable(d->access.name(), DicoI32(pho, PHO_OFF_COUNT), d->unitType,
                                   d->compression, d->coding == DICO_CODING_HNM, cry, cryCount);
        if (!d->table) {
            SycMessage(SYC_ATTENTION, "Construction de la table d'acces impossible (axm: %s).\n",
                       d->access.name());
            return false;
        }
    }
    if (!SegmentationHoldsTheUnits(*d)) {
        // Dropping the refused table makes the next attempt build it afresh instead of finding it
        // present.
        d->table.reset();
        return false;
    }
    if (!v.rules) {
        v.rules = ReadConcatRules(v.rulePath.c_str(), pho, v.language, ctx->task->taskName);
        if (!v.rules) {
            SycMessage(SYC_ATTENTION, "Chargement des regles impossible (%s).\n",
                       v.rulePath.c_str());
            return false;
        }
    }
    return true;
}

// Another voice still using the dictionary keeps its table.
bool SharedInUse(ApprContext* ctx, int voice) {
    // Example: voices 0 and 1 share a dictionary and 1 is current; unloading 0 then drops its
    // rules but leaves the table to voice 1.
    const UnitDictionary* d = ctx->voices[static_cast<size_t>(voice)].dict;
    return ctx->currentVoice >= 0 && ctx->currentVoice != voice &&
           ctx->voices[static_cast<size_t>(ctx->currentVoice)].dict == d;
}

} // namespace

// Gives null unless the list was located, is loaded and has a handle, so callers have to test the
// result before reading from it.
const uint8_t* UnitDictionary::phonemeTable() const {
    return phonemes && phonemes.state() == SYC_STAD_LOADED && phonemes.handle() != 0
               ? phonemes.data()
               : nullptr;
}

// Loads the descriptor but just locates the other files, which are read later by ApprLoadVoice.
// Returns null if a needed file is not found. The dictionary belongs to ctx->dictionaries; the
// caller gets a plain pointer to it.
UnitDictionary* ApprFindDescriptor(ApprContext* ctx, const char* name) {
    const char* taskName = ctx->task->taskName;
    if (name == nullptr || *name == '\0' || std::strcmp(name, "-") == 0)
        name = APPR_DEFAULT_DESCRIPTOR;
    SycStad entry = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name, VoiceDirectory(),
                               Resource("DescDir"), APPR_DEFAULT_DIR, nullptr);
    if (!entry) {
        SycMessage(SYC_INTERVENTION, "Impossible de localiser le descripteur de dicophone %s,",
                   name);
        SycMessage(SYC_INTERVENTION, " module %s.\n", taskName);
        return nullptr;
    }
    SycMessage(SYC_TRACE, "\tdescript. de dicophone\t%s\n", entry.name());
    if (!SycLoadStad(ReadDicoDescriptor, SYC_ZONE_INIT, entry, nullptr)) {
        // The text stops at a comma because ApprInit completes the line with the voice number and
        // the module.
        SycMessage(SYC_PERTE_CANAL, "Impossible de lire le descripteur de dicophone %s, ",
                   entry.name());
        return nullptr;
    }
    const std::string path = entry.name();
    // Sharing is decided by the located path, not by the name asked for, so two names that lead to
    // the same file give one dictionary.
    for (auto& d : ctx->dictionaries)
        if (d->path == path) return d.get();
    const uint8_t* rec = entry.data();
    auto d = std::make_unique<UnitDictionary>();
    d->path = path;
    d->directory = DirOf(path);
    d->ruleName = DicoName(rec, DICO_OFF_RULES);
    d->cryName = DicoName(rec, DICO_OFF_CRYPTO);
    d->axmName = DicoName(rec, DICO_OFF_ACCESS);
    d->unitType = DicoI32(rec, DICO_OFF_UNIT);
    d->compression = DicoI32(rec, DICO_OFF_COMPRESSION);
    d->coding = DicoI32(rec, DICO_OFF_CODING);
    // The count comes from a file, so it is forced into 0 to DICO_MAX_PARTS before it drives the
    // loop: a count of -3 gives no parts.
    const int parts = std::clamp(DicoI32(rec, DICO_OFF_PARTS), 0, DICO_MAX_PARTS);
    for (int i = 0; i < parts; ++i)
        d->segNames.emplace_back(DicoSegmentationName(rec, i));
    char pho[SYC_STAD_NAME_SIZE];
    // The phoneme file has no field of its own in the descriptor; its name is derived from the
    // descriptor's path.
    if (DicoPhonemeFileName(path.c_str(), pho, sizeof pho))
        d->phonemes = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, pho, nullptr);
    if (!d->phonemes) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de localiser les phonemes de %s, ", path.c_str());
        return nullptr;
    }
    SycMessage(SYC_TRACE, "\tliste de phonemes\t%s\n", d->phonemes.name());
    if (d->unitType == DICO_UNIT_CRYPTO) {
        d->crypto = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, d->cryName.c_str(),
                               d->directory.c_str(), nullptr);
        if (!d->crypto) {
            SycMessage(SYC_PERTE_CANAL,
                       "Impossible de localiser la liste de crypto-polyphones %s, descripteur %s, ",
                       d->cryName.c_str(), path.c_str());
            return nullptr;
        }
        SycMessage(SYC_TRACE, "\tliste crypto-polyph.\t%s\n", d->crypto.name());
    }
    // With no access table name the entry stays empty, and the test below refuses the descriptor.
    if (!d->axmName.empty())
        d->access = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, d->axmName.c_str(),
                               d->directory.c_str(), nullptr);
    if (!d->access) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de localiser la table d'acces %s, descripteur %s, ",
                   d->axmName.c_str(), path.c_str());
        return nullptr;
    }
    SycMessage(SYC_TRACE, "\ttable d'acces\t\t%s\n", d->access.name());
    // The dictionary is stored after all its files were found, so a failed search leaves no
    // half-filled entry for a later voice to pick up.
    ctx->dictionaries.push_back(std::move(d));
    return ctx->dictionaries.back().get();
}

// Writes to path on success alone. The rules are not read here; LoadTables does that with the
// stored path.
bool ApprFindRules(const char* name, const char* directory, std::string* path) {
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, directory, Resource("RglDir"),
                           APPR_DEFAULT_DIR, nullptr);
    if (!e) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de localiser les regles  de concatenation %s, ",
                   name);
        return false;
    }
    SycMessage(SYC_TRACE, "\tregles de concat.\t%s\n", e.name());
    *path = e.name();
    return true;
}

// With first set, reads the phoneme list, and the tables too unless the dictionary is on-demand.
// Without it, the roles are reversed: an on-demand voice gets its tables now, and any other voice
// has had them since init, so there is nothing to do.
bool ApprLoadVoice(ApprContext* ctx, int voice, bool first) {
    if (voice < 0 || voice >= static_cast<int>(ctx->voices.size())) {
        SycMessage(SYC_INTERVENTION, "Voix %d non declaree ? (fichier %s ligne %d)\n", voice + 1,
                   SYC_SOURCE, __LINE__);
        return false;
    }
    ApprVoice& v = ctx->voices[static_cast<size_t>(voice)];
    UnitDictionary* d = v.dict;
    if (d == nullptr) return false;
    if (first) {
        if (!SycLoadStad(ReadPhonemeFile, SYC_ZONE_EXEC, d->phonemes, nullptr)) {
            SycMessage(SYC_PERTE_CANAL, "Impossible de lire les phonemes de %s, ", d->path.c_str());
            return false;
        }
        if (d->onDemand) return true;
    } else if (!d->onDemand) {
        return true;
    }
    return LoadTables(ctx, voice);
}

// A call that is not final touches on-demand voices alone, since the others keep their tables
// between switches. A voice without a dictionary has nothing to drop and counts as a success.
bool ApprUnloadVoice(ApprContext* ctx, int voice, bool final) {
    if (voice < 0 || voice >= static_cast<int>(ctx->voices.size())) {
        SycMessage(SYC_ATTENTION, "Voix %d non declaree ? (fichier %s ligne %d)\n", voice + 1,
                   SYC_SOURCE, __LINE__);
        return false;
    }
    ApprVoice& v = ctx->voices[static_cast<size_t>(voice)];
    UnitDictionary* d = v.dict;
    if (d == nullptr) return true;
    if (!final && !d->onDemand) return true;
    // Rules belong to this voice and can go at once; the table and the crypto list belong to the
    // dictionary and depend on SharedInUse.
    v.rules.reset();
    if (!SharedInUse(ctx, voice)) {
        d->table.reset();
        if (d->unitType == DICO_UNIT_CRYPTO && d->crypto && d->crypto.state() == SYC_STAD_LOADED)
            SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, d->crypto, nullptr);
    }
    // The phoneme list outlives ordinary unloads because LoadTables needs it when an on-demand
    // voice comes back.
    if (final && d->phonemes && d->phonemes.state() == SYC_STAD_LOADED)
        SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, d->phonemes, nullptr);
    return true;
}

// Returns true if the task can go on, even with another voice than the one asked for or with
// matching inactive. Returns false if no usable voice is left, on which Dispatch ends the task.
bool ApprSwitchVoice(ApprContext* ctx, int voice) {
    if (voice == ctx->currentVoice) return true;
    if (ctx->currentVoice >= 0) ApprUnloadVoice(ctx, ctx->currentVoice, false);
    const int count = static_cast<int>(ctx->voices.size());
    // A voice this task does not handle is not an error: matching stops and the number is
    // remembered. currentVoice can then lie outside ctx->voices, which is why ApprClose checks its
    // range before using it.
    if (voice < 0 || voice >= count || !ctx->enabled[voice]) {
        ctx->active = false;
        ctx->currentVoice = voice;
        return true;
    }
    int taken = voice;
    if (!ApprLoadVoice(ctx, voice, false)) {
        SycMessage(SYC_INTERVENTION, "impossible d'utiliser la voix #%d (%s)\n", voice,
                   Name(voice));
        // The current voice may have been unloaded above, so it is loaded again like the other
        // two. The first that loads is taken: with current voice 2 and standard voice 0, a failed
        // switch to 5 tries 2, then 0.
        const int fallback[3] = {ctx->currentVoice, ctx->standardVoice, VoiceFind("")};
        const char* okText[3] = {"on conserve la voix courante, voix #%d (%s)\n",
                                 "retour a la voix standard du canal, voix #%d (%s)\n",
                                 "retour a la voix de base du processus, voix #%d (%s)\n"};
        const char* badText[3] = {
            "impossible de retrouver la voix courante, voix #%d (%s)\n",
            "impossible de retrouver la voix standard du canal, voix #%d (%s)\n",
            "impossible de retrouver la voix de base du processus, voix #%d (%s)\n"};
        taken = -1;
        for (int k = 0; k < 3 && taken < 0; ++k) {
            const int f = fallback[k];
            if (f >= 0 && f < count && ApprLoadVoice(ctx, f, false)) {
                SycMessage(SYC_INTERVENTION, okText[k], f, Name(f));
                taken = f;
            } else {
                SycMessage(k == 2 ? SYC_PERTE_CANAL : SYC_INTERVENTION, badText[k], f, Name(f));
            }
        }
        if (taken < 0) {
            ctx->currentVoice = -1;
            ctx->active = false;
            return false;
        }
    }
    // Just a fallback can stop here, as the requested voice passed this test above.
    if (!ctx->enabled[taken]) {
        ctx->active = false;
        ctx->currentVoice = taken;
        return false;
    }
    // Falling back to the voice already in use changes nothing for the tasks that follow, so no
    // items are sent.
    if (taken == ctx->currentVoice && ctx->active) return true;
    // The voice number goes out first and the coding of its units second, both ahead of any phone
    // matched with the new voice.
    Put(ctx, SYC_VOX, static_cast<uint32_t>(taken));
    ctx->currentVoice = taken;
    ctx->active = true;
    const UnitDictionary* d = ctx->voices[static_cast<size_t>(taken)].dict;
    Put(ctx, SYC_C_UAC, d != nullptr && d->coding == DICO_CODING_HNM ? SYC_UAC_ID : 3u);
    return true;
}

// Clearing comes first so that phones gathered under the old voice are not matched with the new
// one. If the voice is already current, the switch does nothing and the clearing is the whole
// effect.
bool ApprReset(ApprContext* ctx, int voice) {
    ApprClear(ctx);
    return ApprSwitchVoice(ctx, voice);
}

// Drops both buffers and the held item without putting anything out. It leaves the voice alone, so
// matching goes on with the next phone.
void ApprClear(ApprContext* ctx) {
    EmptyBuffer(ctx, ctx->buffers[0]);
    EmptyBuffer(ctx, ctx->buffers[1]);
    ctx->current = 0;
    ctx->spoken = false;
    ctx->outputPending = true; // the next pass finds it complete
    if (ctx->held) {
        SycRelease(ctx->task, &ctx->heldItem);
        ctx->heldItem = SycItem{};
        ctx->held = false;
    }
}

// Without a voice or its dictionary there is nothing to compare, and the answer is false. Dispatch
// turns false into a warning.
bool ApprCheckCode(ApprContext* ctx, const SycItem& item) {
    ApprVoice* v = ctx->voice();
    if (v == nullptr || v->dict == nullptr) return false;
    // The language of the loaded rules decides; the one from the voice record stands in while an
    // on-demand voice has no rules loaded.
    if (item.kind == SYC_LANG)
        return v->rules ? static_cast<int>(item.value) == v->rules->language
                        : static_cast<int>(item.value) == v->language;
    if (item.kind == SYC_C_PHO) return item.value == 0;
    return true;
}

// The task's sound dictionaries: one record per descriptor file (voices
// naming the same file share it), found and read through the synthesis
// dictionary (syndico) as rgl finds its own; the phoneme file, the parts'
// speech signals the task keeps itself (below /C) and, for coding 80, the
// compressed base are loaded with the voice and unloaded when an on-demand
// voice is left. The signals of the other parts are only looked up, so that
// references of type 0 can be bounded by what rgl has loaded.
#include <cstring>
#include <string>

#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

#define TDS_SOURCE "waveform/TDS/TdsDictionary.cpp"

const uint8_t* TdsVoiceDict::phonemeTable() const {
    return phonemes && phonemes.state() == SYC_STAD_LOADED && phonemes.handle() != 0
               ? phonemes.data()
               : nullptr;
}

TdsVoiceDict* TdsOpenDictionary(TdsContext* ctx, const char* name) {
    const char* taskName = ctx->task ? ctx->task->taskName : "tds";
    SynDescriptor desc;
    if (!SynFindDescriptor(name, "", taskName, &desc)) return nullptr;
    const std::string path = desc.entry.name();
    for (auto& d : ctx->dictionaries)
        if (d->path == path) return d.get();
    auto d = std::make_unique<TdsVoiceDict>();
    d->desc = desc;
    d->path = path;
    const std::string dir = SynDirectory(desc);
    const std::string pho = path + ".pho";
    d->phonemes = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, pho.c_str(), nullptr);
    if (!d->phonemes) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de localiser les phonemes de %s, ", path.c_str());
        return nullptr;
    }
    SycMessage(SYC_TRACE, "\tliste de phonemes\t%s\n", d->phonemes.name());
    for (int i = 0; i < desc.parts && i < DICO_MAX_PARTS; ++i) {
        const bool resident = i < ctx->residentParts;
        const char* part = DicoName(desc.record(), DICO_OFF_SIGNAL, i);
        d->signal[i] = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, part, dir.c_str(), nullptr);
        if (!resident) continue; // rgl's: a missing one only refuses its references
        if (!d->signal[i]) {
            SycMessage(SYC_PERTE_CANAL,
                       "Impossible de localiser le signal de parole[%d] %s, descripteur %s, ", i,
                       part, path.c_str());
            return nullptr;
        }
        SycMessage(SYC_TRACE, "\tsignal de parole[%d]\t%s\n", i, d->signal[i].name());
    }
    if (desc.coding == DICO_CODING_FRAME) {
        d->base = SynOpenCompressed(desc, taskName);
        if (!d->base) return nullptr;
    }
    ctx->dictionaries.push_back(std::move(d));
    return ctx->dictionaries.back().get();
}

int TdsLoadVoice(TdsContext* ctx, int voice) {
    if (voice < 0 || voice >= VoiceCount() || voice >= TDS_MAX_VOICES) {
        SycMessage(SYC_INTERVENTION, "Voix %d non declaree ? (fichier %s ligne %d)\n", voice + 1,
                   TDS_SOURCE, __LINE__);
        return 0;
    }
    TdsVoiceDict* d = ctx->voiceDict[voice];
    if (d == nullptr) return 0;
    if (ctx->holdVoices) return 1;
    if (!SycLoadStad(ReadPhonemeFile, SYC_ZONE_EXEC, d->phonemes, nullptr)) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de lire les phonemes de %s, ", d->path.c_str());
        return 0;
    }
    if (d->onDemand)
        for (int i = 0; i < d->desc.parts && i < ctx->residentParts && i < DICO_MAX_PARTS; ++i)
            if (!SycLoadStad(ReadAnaFile, SYC_ZONE_EXEC, d->signal[i], nullptr)) {
                SycMessage(SYC_ATTENTION,
                           "Chargement du signal de parole pour la voix %d impossible (%s).\n",
                           voice + 1, d->signal[i].name());
                return 0;
            }
    if (d->base && !SynLoadCompressed(d->base.get(), voice)) return 0;
    return 1;
}

int TdsUnloadVoice(TdsContext* ctx, int voice, int force) {
    if (voice < 0 || voice >= VoiceCount() || voice >= TDS_MAX_VOICES) {
        SycMessage(SYC_ATTENTION, "Voix %d non declaree ? (fichier %s ligne %d)\n", voice + 1,
                   TDS_SOURCE, __LINE__);
        return 0;
    }
    if (ctx->holdVoices) return 1;
    TdsVoiceDict* d = ctx->voiceDict[voice];
    if (d == nullptr) return 0;
    if (force)
        SycUnloadStad(1, nullptr, SYC_ZONE_EXEC, d->phonemes, nullptr);
    else if (!d->onDemand)
        return 1;
    for (int i = 0; i < d->desc.parts && i < ctx->residentParts && i < DICO_MAX_PARTS; ++i)
        SycUnloadStad(force, nullptr, SYC_ZONE_EXEC, d->signal[i], nullptr);
    if (d->base) UnloadCompressedBase(d->base.get(), force);
    return 1;
}

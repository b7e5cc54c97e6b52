// The task's sound dictionaries: one record per descriptor file (voices
// naming the same file share it), found through the voice directory and
// the resources, read with the kernel's descriptor reader; the phoneme file
// and the parts' speech signals the task keeps itself (below /C) are loaded
// with the voice and unloaded when an on-demand voice is left.
#include <cstring>
#include <string>

#include "APPL/RSRC/Resources.h"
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
    if (name == nullptr || *name == '\0' || std::strcmp(name, "-") == 0) name = "dph08std.dsc";
    const char* res = GetResource(nullptr, "Syc", "Synthe", "V1", "DescDir", nullptr);
    if (res == nullptr) res = GetResource(nullptr, "Syc", "Synthe", "DescDir", nullptr);
    if (res == nullptr) res = "";
    SycStad entry =
        SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name, VoiceDirectory(), "", res, nullptr);
    if (!entry) {
        SycMessage(SYC_INTERVENTION, "Impossible de localiser le descripteur de dicophone %s,",
                   name);
        SycMessage(SYC_INTERVENTION, " module %s.\n", taskName);
        return nullptr;
    }
    SycMessage(SYC_TRACE, "\tdescript. de dicophone\t%s\n", entry.name());
    if (!SycLoadStad(ReadDicoDescriptor, SYC_ZONE_INIT, entry, nullptr)) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de lire le descripteur de dicophone %s, ",
                   entry.name());
        return nullptr;
    }
    const std::string path = entry.name();
    for (auto& d : ctx->dictionaries)
        if (d->path == path) return d.get();
    auto d = std::make_unique<TdsVoiceDict>();
    const uint8_t* rec = entry.data();
    d->descriptor = entry;
    d->path = path;
    d->rate = DicoI32(rec, DICO_OFF_FREQUENCY);
    d->sampleBytes = DicoI32(rec, DICO_OFF_SAMPLE_BYTES);
    d->codingSet = DicoI32(rec, DICO_OFF_CODING_SET);
    d->sampleBits = DicoI32(rec, DICO_OFF_SAMPLE_BITS);
    d->byteOrder = DicoI32(rec, DICO_OFF_BYTE_ORDER);
    d->coding = DicoI32(rec, DICO_OFF_CODING);
    d->one = DicoI32(rec, DICO_OFF_ONE);
    d->unitType = DicoI32(rec, DICO_OFF_UNIT);
    d->compression = DicoI32(rec, DICO_OFF_COMPRESSION);
    d->parts = DicoI32(rec, DICO_OFF_PARTS);
    if (d->coding == DICO_CODING_FRAME) {
        // The compressed sound base has no decoder in this engine.
        SycMessage(SYC_PERTE_CANAL, "Codage du dico non reconnu\n");
        return nullptr;
    }
    std::string dir = path;
    const size_t cut = dir.find_last_of("/\\");
    dir = cut == std::string::npos ? std::string() : dir.substr(0, cut);
    const std::string pho = path + ".pho";
    d->phonemes = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_NAME, pho.c_str(), nullptr);
    if (!d->phonemes) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de localiser les phonemes de %s, ", path.c_str());
        return nullptr;
    }
    SycMessage(SYC_TRACE, "\tliste de phonemes\t%s\n", d->phonemes.name());
    for (int i = 0; i < d->parts && i < ctx->residentParts && i < DICO_MAX_PARTS; ++i) {
        const char* part = DicoName(rec, DICO_OFF_SIGNAL, i);
        d->signal[i] = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, part, dir.c_str(), nullptr);
        if (!d->signal[i]) {
            SycMessage(SYC_PERTE_CANAL,
                       "Impossible de localiser le signal de parole[%d] %s, descripteur %s, ", i,
                       part, path.c_str());
            return nullptr;
        }
        SycMessage(SYC_TRACE, "\tsignal de parole[%d]\t%s\n", i, d->signal[i].name());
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
        for (int i = 0; i < d->parts && i < ctx->residentParts && i < DICO_MAX_PARTS; ++i)
            if (!SycLoadStad(ReadAnaFile, SYC_ZONE_EXEC, d->signal[i], nullptr)) {
                SycMessage(SYC_ATTENTION,
                           "Chargement du signal de parole pour la voix %d impossible (%s).\n",
                           voice + 1, d->signal[i].name());
                return 0;
            }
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
    for (int i = 0; i < d->parts && i < ctx->residentParts && i < DICO_MAX_PARTS; ++i)
        SycUnloadStad(force, nullptr, SYC_ZONE_EXEC, d->signal[i], nullptr);
    return 1;
}

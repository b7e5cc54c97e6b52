// The two lexicon files of the Polish transcriber, php_dict.dat (phonetic
// exceptions) and php_dips.dat (function words): found once per process by
// the global init hook (resource name or default name, the transcriber's
// folder, the resource and voice folders), loaded whole into the static
// data of execution and only read afterwards by every pphp task. Both may
// be empty.
#include <cstdio>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "PphpLexicons.h"
#include "polish/Pphp.h"
#include "polish/PhpRules.h"
#include "syk/SycMessage.h"

namespace pol {
namespace {

constexpr const char* kTask = "pphp";
constexpr const char* kFolder = "/usr/local/lib/synth/kalvenor/pphon";

// Both handles are set by PphpGlobalInit and emptied by PphpGlobalClose; the two text accessors
// test handle and state before they touch the data.
SycStad gDict, gDips;

// Callback for SycUnloadStad: an entry held in the image keeps its state and handle, while another
// one goes back to unloaded with handle 0.
void mark_unloaded(int, SycStad entry, void*) {
    if (entry.inImage()) return;
    entry.setState(SYC_STAD_UNLOADED);
    entry.setHandle(0);
}

SycStad find(const char* key, const char* defaultName) {
    // Starts as an empty string because it is handed on as a search folder below, whatever
    // GetResource puts there.
    char dir[SYC_PATH_MAX] = {};
    const char* named = GetResource(dir, "Syc", "Kalvenor", "Transcriber", key, nullptr);
    // A resource that is missing or empty falls back to the default file name.
    const char* name = named && named[0] ? named : defaultName;
    return SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, kFolder, dir, VoiceDirectory(), nullptr);
}

} // namespace

// Returns 1 with the entry loaded and its handle set, or 0 with the entry marked failed and its
// handle cleared; each failure path closes the file first if it was opened.
int php_read_file(int zone, SycStad entry, void*) {
    const char* name = entry.name();
    auto failed = [&]() {
        entry.setState(SYC_STAD_FAILED);
        entry.setHandle(0);
        return 0;
    };
    FILE* f = std::fopen(name, "rb");
    if (!f) {
        SycMessage(SYC_ATTENTION, "EXCEPT : Erreur ouverture fichier %s\n", name);
        return failed();
    }
    // Stays -1 when the seek to the end fails, so the test below covers a failed seek and a failed
    // ftell alike.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        SycMessage(SYC_ATTENTION, "EXCEPT: Erreur de lecture du fichier des exceptions de %s\n", name);
        return failed();
    }
    // Two bytes more than the file, for the terminators; an empty file therefore still asks for 2
    // bytes, and offset 0 can only mean that the reservation failed.
    const uint32_t off = SycStaticDataCalloc(zone, static_cast<size_t>(size) + 2, 1);
    if (off == 0) {
        std::fclose(f);
        SycMessage(SYC_ATTENTION,
                   "EXCEPT: Erreur reservation memoire statique pour le fichier des exceptions de %s\n", name);
        return failed();
    }
    uint8_t* block = SycStaticPtr(zone, off);
    const size_t got = std::fread(block, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    // A short read gives the block back before failing, since the entry's handle does not refer to
    // it yet.
    if (got != static_cast<size_t>(size)) {
        SycStaticDataFree(zone, off);
        SycMessage(SYC_ATTENTION, "EXCEPT: Erreur de lecture du fichier des exceptions de %s\n", name);
        return failed();
    }
    block[got] = block[got + 1] = 0;
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int PphpGlobalInit(const uint8_t*, int, char**, void*) {
    SycMessage(SYC_TRACE, "Module %s, Acces et chargements globaux :\n", kTask);
    SycMessage(SYC_TRACE, "\tlexicon:\t");
    gDict = find("Lexicon", "php_dict.dat");
    if (!gDict) {
        SycMessage(SYC_INTERVENTION,
                   "Module %s, loadfile : impossible de trouver l'userdic %s (lexique d'exceptions phonétiques du phonétiseur ) \n",
                   kTask, "php_dict.dat");
        return 0;
    }
    gDips = find("Lexicps", "php_dips.dat");
    if (!gDips) {
        SycMessage(SYC_INTERVENTION,
                   "Module %s, loadfile : impossible de trouver l'userdic %s (lexique des `parts of speech' ) \n",
                   kTask, "php_dips.dat");
        return 0;
    }
    for (SycStad e : {gDict, gDips}) {
        SycMessage(SYC_TRACE, "\t%s\n", e.name());
        // The return value alone is not enough: the state and the data pointer are tested too,
        // because the text is read right after.
        if (!SycLoadStad(php_read_file, SYC_ZONE_EXEC, e, nullptr) || e.state() != SYC_STAD_LOADED ||
            e.data() == nullptr) {
            SycMessage(SYC_PERTE_CANAL, "PHONETISEUR : Erreur SycLoadStad pour le fichier %s\n", e.name());
            return 0;
        }
        const bool dict = e == gDict;
        // php_load_lines would silently end its table at a bad line, so a damaged file is refused
        // here and stops the module's start.
        if (const char* why = php_lexicon_damage(reinterpret_cast<const char*>(e.data()),
                                                 dict ? kDictWidth : kDipsWidth,
                                                 dict ? kDictLines : kDipsLines)) {
            SycMessage(SYC_PERTE_CANAL, "PHONETISEUR : le fichier %s est endommage: %s\n", e.name(),
                       why);
            return 0;
        }
    }
    return 1;
}

// Entries that were not found are skipped, and both handles end up empty, so the accessors return
// "" afterwards.
void PphpGlobalClose(int) {
    for (SycStad* e : {&gDict, &gDips}) {
        if (*e) SycUnloadStad(1, mark_unloaded, SYC_ZONE_EXEC, *e, nullptr);
        *e = SycStad{};
    }
}

// The empty string returned when nothing is loaded gives an empty table in php_load_lines;
// otherwise the pointer is into the static data and must not be used after PphpGlobalClose.
const char* php_dict_text() {
    return gDict && gDict.state() == SYC_STAD_LOADED ? reinterpret_cast<const char*>(gDict.data()) : "";
}

const char* php_dips_text() {
    return gDips && gDips.state() == SYC_STAD_LOADED ? reinterpret_cast<const char*>(gDips.data()) : "";
}

} // namespace pol

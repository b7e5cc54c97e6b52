// Fuzz target of the Italian function-word lexicon: the input is a fw.dat,
// loaded into fresh static data as the tagger's global init loads it.
// Beyond "no crash": every key that the load kept is found again, with a
// tag text of at most 254 characters, and the unloader frees both blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "italian/ItaLexicon.h"
#include "stad/SycStatic.h"

namespace {

uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Walks every chain and looks each key up again.
void CheckTable(SycStad e) {
    const uint8_t* words = SycStaticPtr(SYC_ZONE_EXEC, e.handle());
    const uint32_t size = Load32(words);
    if (size == 0) abort();
    LexResult* r = lex_result_new();
    for (uint32_t c = 1; c <= size; ++c) {
        for (uint32_t at = Load32(words + 4 * c); at != 0;) {
            const char* key = reinterpret_cast<const char*>(SycStaticPtr(SYC_ZONE_EXEC, at));
            if (!lex_lookup(e, key, r)) abort();
            if (const char* t = lex_entry_tags(r); t && std::strlen(t) > LEX_TAG_TEXT) abort();
            const char* list = key + std::strlen(key) + 1;
            at = Load32(reinterpret_cast<const uint8_t*>(list + std::strlen(list) + 1));
        }
    }
    lex_result_free(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string path = vantor::fuzz::Scratch().write("fw.dat", data, size);
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    SycStad e =
        SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path.c_str(), SYC_DEFAULT_DATA_DIR, nullptr);
    if (!e) abort();
    if (SycLoadStad(lex_load, SYC_ZONE_EXEC, e, nullptr) && e.state() == SYC_STAD_LOADED) {
        CheckTable(e);
        SycUnloadStad(1, lex_unload, SYC_ZONE_EXEC, e, nullptr);
    }
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

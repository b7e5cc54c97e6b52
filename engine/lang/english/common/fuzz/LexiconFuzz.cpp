// Fuzz target of the English lexicon's readers and lookup: the first byte
// chooses which of the four files the input replaces (the others come from
// a small lexicon made by the lexicon writer), the rest is that file. The
// four are loaded into fresh static data as the tagger loads them, then
// words are looked up and read into lookup results. Beyond "no crash": an
// entry text starts with "/" and stays within 199 characters, and a result
// keeps its 16 triples and its areas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "EnglishLexiconWriter.h"
#include "engcommon/LexCoder.h"
#include "engcommon/LexEntry.h"
#include "engcommon/LexiconStore.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

const char* const kLines =
    "cat /NN/VB k a t\ncap /NN k a p\ndog /NN d o g\ndogs /NNS/VBZ d o g z\n"
    "tomato /NN t @ m aa t ou / t @ m ei t ou\nread /VB r ii d // VBD r e d\na /DT @\n";
const char* const kWords[] = {"cat", "cap", "dog", "dogs", "tomato", "read", "a", "b", "zzzz"};

// The writer's four files, made once.
const std::string& base_dir() {
    static const std::string dir = [] {
        const std::string d = vantor::fuzz::Scratch().path("base");
        std::filesystem::create_directories(d);
        std::istringstream in(kLines);
        std::vector<englex::SourceEntry> entries;
        englex::LexiconImage image;
        std::string error;
        if (!englex::parse_source(in, entries, error) || !englex::build_lexicon(entries, image, error) ||
            !englex::write_lexicon_files(image, d, error))
            abort();
        return d;
    }();
    return dir;
}

uint32_t load(const std::string& path, SycStadReader reader) {
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, path.c_str(), eng::kLexiconDataDir, nullptr);
    if (!e) abort();
    if (!SycLoadStad(reader, SYC_ZONE_EXEC, e, nullptr) || e.state() != SYC_STAD_LOADED) return 0;
    return e.handle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1 || data[0] > 3) return 0;
    const int which = data[0];
    const std::string& dir = base_dir();
    const std::string mine = vantor::fuzz::Scratch().write(eng::kLexiconFileNames[which].defaultName,
                                                           data + 1, size - 1);
    static const SycStadReader kReaders[4] = {eng::load_lexicon_bytes, eng::load_lexicon_totals,
                                              eng::load_group_counts, eng::load_group_offsets};
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    uint32_t handles[4];
    for (int f = 0; f < 4; ++f)
        handles[f] = load(f == which ? mine : dir + "/" + eng::kLexiconFileNames[f].defaultName,
                          kReaders[f]);
    const eng::LexiconFiles lex{SYC_ZONE_EXEC, handles[0], handles[1], handles[2], handles[3]};
    // The init's check reads only inside the tables, whatever they hold.
    (void)eng::lex_damage(lex);
    eng::LexResult* entry = eng::lex_entry_new();
    if (!entry) abort();
    for (const char* w : kWords) {
        char text[eng::LEX_TEXT_SIZE];
        if (const char* t = eng::lex_find(lex, w, text)) {
            if (t[0] != '/' || std::strlen(t) >= eng::LEX_TEXT_SIZE) abort();
        }
        eng::lex_lookup(lex, w, entry);
        if (entry->bytes[eng::LEX_TRIPLE_BYTES] > 3 * eng::LEX_TRIPLES_MAX) abort();
        if (entry->bytes[eng::LEX_PRON_USED] > eng::LEX_PRON_AREA) abort();
        if (const char* tags = eng::lex_entry_tags(entry))
            if (strnlen(tags, eng::LEX_TAG_AREA) >= static_cast<size_t>(eng::LEX_TAG_AREA)) abort();
        if (const char* p = eng::lex_pron(entry, "NN", 850))
            if (p < reinterpret_cast<const char*>(entry->bytes) ||
                p >= reinterpret_cast<const char*>(entry->bytes) + eng::LEX_PRON_AREA)
                abort();
    }
    eng::lex_entry_free(entry);
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

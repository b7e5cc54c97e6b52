// Voice file reader, voice look-ups and the voice directory. A voice line
// is fourteen blank-separated fields (the last may be missing); the first
// bad line fails the whole file, so a run never starts with part of it.
#include "APPL/VOX/Voice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "APPL/RSRC/Resources.h"
#include "APPL/StadBytes.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Turns the lines of the voice file into fixed-size records and answers questions about them by
// name or index. VoiceLoad clears the state, finds the file and passes ReadVoiceFile to
// SycLoadStad; that reader sends each line through ParseVoiceLine, which uses the three VoiceParse
// functions for the compound fields. VoiceLoad then derives the directory and scans the finished
// table to fill g_names and g_count. VoiceFind and VoiceGet need only that process state, while
// VoiceTable, VoiceRecord and VoiceDirectory check that the zone is still alive and answer nothing
// once it is released.
#define SYC_SOURCE "GLOBAL/APPL/VOX"

namespace {

constexpr int kNameSlot = 16;

SycStad g_entry;          // the voice file's access entry
// Kept as an offset, with 0 for none. It stays set after the zone is released, so it must not be
// turned into a pointer without checking g_entry first.
uint32_t g_dirOffset = 0; // voice directory in zone 1
// These point into the name slots of zone 0, not into the records, so they remain usable after the
// records are released.
const char* g_names[MAX_SYC_VOX] = {};
int g_count = 0;
int g_default = 0;

struct Word {
    const char* text;
    int value;
};

// Exact comparison against a list; false when absent.
bool Exact(const char* s, std::initializer_list<Word> words, int* value) {
    for (const Word& w : words)
        if (std::strcmp(s, w.text) == 0) {
            *value = w.value;
            return true;
        }
    return false;
}

bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Key words: two letters exactly, longer ones as prefixes of the word.
bool KeyWord(const char* s, std::initializer_list<Word> words, int* value) {
    for (const Word& w : words) {
        // The order of the list matters only where one prefix covers another, as the first hit
        // wins. "fr" must match in full, while "fren" also accepts "french".
        bool hit = std::strlen(w.text) <= 2 ? std::strcmp(s, w.text) == 0 : StartsWith(s, w.text);
        if (hit) {
            *value = w.value;
            return true;
        }
    }
    return false;
}

void CopyText(char* dst, size_t size, const char* src) {
    std::snprintf(dst, size, "%s", src);
}

uint8_t* Table() {
    // The check is made on each call because the zone can be released between two calls; callers
    // have to expect null.
    if (!StadEntryAlive(g_entry)) return nullptr;
    return SycStaticPtr(g_entry.zone(), g_entry.handle());
}

// One voice line into record i. False (after the check's message) for a bad line.
bool ParseVoiceLine(const char* line, uint8_t* rec, uint8_t* nameSlot, uint32_t nameOffset) {
    char name[80] = {}, lang[80] = {}, dict[256] = {}, prosody[80] = {}, rules[256] = {},
         desc[256] = {}, coding[32] = {};
    char sex = 0;
    int pMin = 0, pMed = 0, pMax = 0, phoneRate = 0, pauseRate = 0, energy = 0;
    // Each width is one less than its buffer, leaving room for the terminator. The blank before %c
    // is needed because %c, unlike %s and %d, doesn't skip blanks by itself.
    int n = std::sscanf(line, "%79s %79s %255s %c %d %d %d %d %d %d %79s %255s %255s %31s", name,
                        lang, dict, &sex, &pMin, &pMed, &pMax, &phoneRate, &pauseRate, &energy,
                        prosody, rules, desc, coding);
    if (n < 13) return false;
    // Thirteen fields mean that only the coding is absent; "-" makes VoiceParseCoding accept it
    // with all four values 0.
    if (n == 13) CopyText(coding, sizeof coding, "-");
    // `name` can hold 79 characters but a slot only 16 bytes, so this test must come before the
    // copy: 15 characters plus the terminator just fit.
    if (std::strlen(name) > static_cast<size_t>(SYC_VOX_NAME_MAX)) {
        SycMessage(SYC_ATTENTION, "Too long voice name: %s\n", name);
        return false;
    }
    std::memcpy(nameSlot, name, std::strlen(name) + 1);
    // The record stores the slot's offset from the base of zone 0. A non-zero value here is what
    // marks the record as a defined voice.
    StoreI32(rec + VOX_OFF_NAME, static_cast<int32_t>(nameOffset));
    StoreI32(rec + VOX_OFF_COUNTRY, 0);
    StoreI32(rec + VOX_OFF_CODEPAGE, 127);

    int language = 0, country = 0, codePage = 127;
    char word[80];
    if (!VoiceParseLanguage(lang, &language, &country, &codePage, word, sizeof word)) {
        SycMessage(SYC_ATTENTION, "Unknown Language : %s\n", word);
        return false;
    }
    StoreI32(rec + VOX_OFF_LANGUAGE, language);
    StoreI32(rec + VOX_OFF_COUNTRY, country);
    StoreI32(rec + VOX_OFF_CODEPAGE, codePage);

    // For "-" nothing is written, and the field stays an empty string because the table was
    // allocated zeroed. Otherwise at most 255 characters and a terminator go into 260 bytes.
    if (std::strcmp(dict, "-") != 0)
        std::memcpy(rec + VOX_OFF_USERDICT, dict, std::strlen(dict) + 1);

    int sexValue = 0;
    // strchr also finds the terminating zero of its string, so a zero `sex` would count as a match
    // without the second test.
    if (std::strchr("FWfw", sex) != nullptr && sex != 0)
        sexValue = 0;
    else if (std::strchr("HMhm", sex) != nullptr && sex != 0)
        sexValue = 1;
    else {
        SycMessage(SYC_ATTENTION, "incorrect sexe declaration  (h/f) : %c\n", sex);
        return false;
    }
    StoreI32(rec + VOX_OFF_SEX, sexValue);

    if (pMin < 0 || pMed < 0 || pMax < 0) {
        SycMessage(SYC_ATTENTION, "incorrect pitch informations : %d, %d, %d\n", pMin, pMed, pMax);
        return false;
    }
    if (phoneRate < 0 || pauseRate < 0) {
        SycMessage(SYC_ATTENTION, "incorrect speed informations : %d, %d\n", phoneRate, pauseRate);
        return false;
    }
    if (energy < 0) {
        SycMessage(SYC_ATTENTION, "incorrect energy information : %d\n", energy);
        return false;
    }
    StoreI32(rec + VOX_OFF_PITCH_MIN, pMin);
    StoreI32(rec + VOX_OFF_PITCH_MED, pMed);
    StoreI32(rec + VOX_OFF_PITCH_MAX, pMax);
    StoreI32(rec + VOX_OFF_PHONE_RATE, phoneRate);
    StoreI32(rec + VOX_OFF_PAUSE_RATE, pauseRate);
    StoreI32(rec + VOX_OFF_ENERGY, energy);

    int model = 0;
    if (!VoiceParseProsody(prosody, &model)) {
        SycMessage(SYC_ATTENTION, "Unknown Prosody : %s\n", prosody);
        return false;
    }
    StoreI32(rec + VOX_OFF_PROSODY, model);

    // Both texts are limited to 255 characters by the sscanf widths, so with their terminators
    // they stay inside their 260-byte fields and don't run into the next one.
    std::memcpy(rec + VOX_OFF_RULES, rules, std::strlen(rules) + 1);
    std::memcpy(rec + VOX_OFF_DESCRIPTOR, desc, std::strlen(desc) + 1);

    int cod = 0, rate = 0, number = 0, flag = 0;
    char bad[32];
    if (!VoiceParseCoding(coding, &cod, &rate, &number, &flag, bad, sizeof bad)) {
        SycMessage(SYC_ATTENTION, "Unknown Coding : %s\n", bad);
        return false;
    }
    StoreI32(rec + VOX_OFF_CODING, cod);
    StoreI32(rec + VOX_OFF_RATE, rate);
    StoreI32(rec + VOX_OFF_NUMBER, number);
    StoreI32(rec + VOX_OFF_FLAG, flag);
    return true;
}

} // namespace

bool VoiceParseLanguage(const char* field, int* language, int* country, int* codePage,
                        char* languageWord, int wordSize) {
    // The suffixes are cut off in this copy; the caller's field is left as it was.
    char word[80];
    CopyText(word, sizeof word, field);
    *country = 0;
    *codePage = 127;
    // Suffixes are taken from the right, the code page first. "fr.CAN.iso8859-1" gives code page
    // 11 and leaves "fr.CAN"; the next step gives country 124 and leaves "fr", which is language
    // 1. In "fr.CAN" the last suffix is no code page, so 127 stays and the dot is kept for the
    // country step.
    if (char* dot = std::strrchr(word, '.')) {
        if (Exact(dot + 1,
                  {{"iso8859-1", 11},
                   {"ISO8859-1", 11},
                   {"iso", 11},
                   {"ISO", 11},
                   {"iso8859-2", 14},
                   {"ISO8859-2", 14},
                   {"iso8859-6", 17},
                   {"ISO8859-6", 17},
                   {"dos", 0},
                   {"DOS", 0},
                   {"cp1251", 13},
                   {"CP1251", 13},
                   {"cp1256", 16},
                   {"CP1256", 16},
                   {"cpm1256", 16},
                   {"CPM1256", 16},
                   {"cp866", 12},
                   {"CP866", 12}},
                  codePage))
            *dot = 0;
    }
    // An unlisted country isn't an error: it becomes 0. The cut is made at the first remaining
    // dot, so only the text before it is compared as the language.
    if (char* dot = std::strrchr(word, '.')) {
        if (!Exact(dot + 1,
                   {{"AUT", 40},
                    {"BEL", 56},
                    {"BRA", 76},
                    {"CAN", 124},
                    {"DNK", 208},
                    {"FRA", 250},
                    {"DEU", 280},
                    {"IRL", 372},
                    {"ITA", 380},
                    {"DUT", 528},
                    {"PRT", 620},
                    {"ESP", 724},
                    {"CHE", 756},
                    {"GBR", 826},
                    {"USA", 850},
                    {"RUS", 810},
                    {"POL", 616},
                    {"ARA", 1},
                    {"VEN", 862}},
                   country))
            *country = 0;
        *std::strchr(word, '.') = 0;
    }
    // The word is handed back before the comparison, so the caller has it for the message when the
    // language is unknown.
    if (languageWord != nullptr) CopyText(languageWord, static_cast<size_t>(wordSize), word);
    // The "unk" and "inco" words succeed with language 0, so an openly unknown language is
    // accepted while an unlisted word fails the line.
    return KeyWord(word, {{"fr", 1},    {"FR", 1},   {"fran", 1},  {"fren", 1},  {"de", 2},
                          {"DE", 2},    {"deut", 2}, {"alle", 2},  {"germ", 2},  {"it", 3},
                          {"IT", 3},    {"ital", 3}, {"du", 13},   {"DU", 13},   {"dutc", 13},
                          {"en", 4},    {"EN", 4},   {"engl", 4},  {"angl", 4},  {"es", 5},
                          {"ES", 5},    {"espa", 5}, {"span", 5},  {"dn", 8},    {"DN", 8},
                          {"dano", 8},  {"dani", 8}, {"ru", 9},    {"RU", 9},    {"russ", 9},
                          {"br", 10},   {"BR", 10},  {"bres", 10}, {"braz", 10}, {"bras", 10},
                          {"pl", 11},   {"PL", 11},  {"polo", 11}, {"ar", 12},   {"AR", 12},
                          {"arab", 12}, {"unk", 0},  {"UNK", 0},   {"inco", 0},  {"INCO", 0}},
                   language);
}

bool VoiceParseProsody(const char* word, int* model) {
    // A dash selects the same model, 2, as "dia".
    if (std::strcmp(word, "-") == 0) {
        *model = 2;
        return true;
    }
    static constexpr Word kModels[] = {{"mrpa", 7}, {"MRPA", 7}, {"hibr", 3}, {"HIBR", 3},
                                       {"rede", 4}, {"REDE", 4}, {"regr", 5}, {"REGR", 5},
                                       {"conc", 6}, {"CONC", 6}, {"lu", 0},   {"LU", 0},
                                       {"pub", 1},  {"PUB", 1},  {"dia", 2},  {"DIA", 2}};
    // Every word here is a prefix, the two-letter ones too, unlike in KeyWord: "lu" accepts any
    // word that starts with it.
    for (const Word& w : kModels)
        if (StartsWith(word, w.text)) {
            *model = w.value;
            return true;
        }
    return false;
}

bool VoiceParseCoding(const char* field, int* coding, int* rate, int* number, int* flag,
                      char* badPart, int badSize) {
    *coding = *rate = *number = *flag = 0;
    // A lone dash returns with number 0, whereas a coding that merely leaves out its number gets
    // -1.
    if (std::strcmp(field, "-") == 0) return true;
    char copy[32];
    // strtok_r writes zeros into the text it splits, so it must work on a copy.
    CopyText(copy, sizeof copy, field);
    const char* parts[4] = {};
    int count = 0;
    char* save = nullptr;
    // Runs of dots count as one separator, so an empty part can't hold a place; a dash must be
    // written to skip one. Parts beyond the fourth are ignored.
    for (char* p = strtok_r(copy, ".", &save); p != nullptr && count < 4;
         p = strtok_r(nullptr, ".", &save))
        parts[count++] = p;
    if (count == 0) return true;

    // The parts are coding, rate, number and flag. A rate that is absent or starts with a dash
    // becomes 0, and such a number becomes -1. The flag is 1 when absent or when it starts with
    // one of "-01Ii", else 0. "l.16.-.0" therefore gives linear, rate 16, number -1 and flag 1.
    const char* c = parts[0];
    // One letter is enough for linear, and two for float; the remaining codings must match a
    // listed spelling exactly.
    if (c[0] == 'l' || c[0] == 'L')
        *coding = SYC_CODING_LINEAR;
    else if (StartsWith(c, "fl") || StartsWith(c, "FL"))
        *coding = SYC_CODING_FLOAT;
    else if (!Exact(c, {{"A", 2},    {"mic", 2},    {"MIC", 2},    {"u", 1},      {"mu", 1},
                        {"MU", 1},   {"G721", 101}, {"g721", 101}, {"G722", 102}, {"g722", 102},
                        {"P40", 40}, {"p40", 40},   {"P48", 48},   {"p48", 48},   {"HDU", 31},
                        {"hdu", 31}, {"HDL", 33},   {"hdl", 33},   {"HNM", 120},  {"hnm", 120}},
                    coding)) {
        if (badPart != nullptr) CopyText(badPart, static_cast<size_t>(badSize), c);
        return false;
    }
    *rate = count > 1 && parts[1][0] != '-' ? std::atoi(parts[1]) : 0;
    *number = count > 2 && parts[2][0] != '-' ? std::atoi(parts[2]) : -1;
    *flag = count < 4 || std::strchr("-01Ii", parts[3][0]) != nullptr ? 1 : 0;
    return true;
}

int ReadVoiceFile(int zone, SycStad entry, void* /*user*/) {
    FILE* f = std::fopen(entry.name(), "r");
    if (f == nullptr) {
        SycMessage(SYC_INTERVENTION, "impossible to open voice definition file %s\n", entry.name());
        return 0;
    }
    SycMessage(SYC_TRACE, "Voice description in \t%s\n", entry.name());

    // Zeroed memory is required: a record that no line fills keeps name offset 0, and VoiceLoad
    // finds the end of the voices by it.
    uint32_t table = SycStaticDataCalloc(zone, MAX_SYC_VOX, SYC_VOICE_SIZE);
    if (table == 0) {
        SycMessage(SYC_ERREUR_FATALE,
                   "impossible static memory allocation for voice description in %s, line %d\n",
                   SYC_SOURCE, __LINE__);
        std::fclose(f);
        return 0;
    }
    entry.setHandle(table);
    // The names go into the other zone because they have to outlive the records, which are needed
    // only during init.
    uint32_t names = SycStaticDataCalloc(SYC_ZONE_EXEC, MAX_SYC_VOX, kNameSlot);
    if (names == 0) {
        SycMessage(SYC_ERREUR_FATALE,
                   "impossible static memory allocation for voice name in %s, line %d\n",
                   SYC_SOURCE, __LINE__);
        std::fclose(f);
        return 0;
    }

    char buf[SYC_VOX_LINE_MAX];
    int i = 0;
    for (char* line = fgetuns(buf, sizeof buf, f); line != nullptr;
         line = fgetuns(buf, sizeof buf, f), ++i) {
        // The test runs once a line has been read, so exactly 36 voices are accepted and a 37th
        // line fails the file.
        if (i == MAX_SYC_VOX) {
            SycMessage(SYC_INTERVENTION, "Too much voices in %s\n", entry.name());
            SycMessage(SYC_TRACE, "Augmentez la valeur de MAX_SYC_VOX dans appl\n");
            std::fclose(f);
            return 0;
        }
        // Record and name slot share the index: voice 2 has its record at table + 2208 and its
        // slot at names + 32.
        uint8_t* rec = SycStaticPtr(zone, table) + static_cast<size_t>(i) * SYC_VOICE_SIZE;
        uint32_t slot = names + static_cast<uint32_t>(i * kNameSlot);
        if (!ParseVoiceLine(line, rec, SycStaticPtr(SYC_ZONE_EXEC, slot), slot)) {
            SycMessage(SYC_TRACE, "Incorrect voice definition line:\n");
            SycMessage(SYC_TRACE, "%s\n", line);
            std::fclose(f);
            return 0;
        }
    }
    std::fclose(f);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

int VoiceLoad(const char* name) {
    VoiceReset();
    if (name == nullptr || *name == 0) {
        // This finds something only if the resource file has been loaded and its zone is still
        // alive; otherwise the fixed name below is used.
        name = GetResource(nullptr, "Syc", "VoxDsc", nullptr);
        if (name == nullptr || *name == 0) name = "voix.dsc";
    }
    SycStad entry = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name, SYC_DEFAULT_DATA_DIR, nullptr);
    if (!entry) {
        SycMessage(SYC_ERREUR_FATALE, "impossible to open voice definition file %s\n", name);
        return 0;
    }
    if (!SycLoadStad(ReadVoiceFile, SYC_ZONE_INIT, entry, nullptr)) {
        SycMessage(SYC_ERREUR_FATALE, "impossible to red voice definition file %s\n", entry.name());
        return 0;
    }
    if (entry.handle() == 0) return 0;
    // g_entry has to be set before Table() is called further down, as that function reads it.
    g_entry = entry;

    g_dirOffset = SycStaticDataCalloc(SYC_ZONE_INIT, 1, SYC_VOX_PATH);
    if (g_dirOffset == 0) {
        SycMessage(SYC_ERREUR_FATALE, "impossible static memory allocation  line %d, file %s\n",
                   __LINE__, SYC_SOURCE);
        g_entry = SycStad();
        return 0;
    }
    char* dir = reinterpret_cast<char*>(SycStaticPtr(SYC_ZONE_INIT, g_dirOffset));
    const char* image = SycStaticImagePath();
    // A mapped image takes precedence, so the data files are then searched beside the image and
    // not beside the voice file.
    CopyText(dir, SYC_VOX_PATH, image != nullptr && *image ? image : entry.name());
    char* sep = nullptr; // the last separator, either spelling
    for (char* p = dir; *p; ++p)
        if (*p == '/' || *p == '\\') sep = p;
    // Ending the text at the last separator drops the file name: "/data/v/voix.dsc" becomes
    // "/data/v".
    if (sep != nullptr) *sep = 0;

    const uint8_t* table = Table();
    // Name offsets count from this zone's base, although the records holding them are in zone 1.
    uint8_t* base0 = SycStaticBase(SYC_ZONE_EXEC);
    int count = 0;
    for (int i = 0; i < MAX_SYC_VOX; ++i) {
        int32_t off = LoadI32(table + static_cast<size_t>(i) * SYC_VOICE_SIZE + VOX_OFF_NAME);
        // Voices fill the table from the front without gaps, so the first record without a name
        // ends the scan.
        if (off == 0) break;
        g_names[i] = reinterpret_cast<const char*>(base0 + off);
        count = i + 1;
    }
    g_count = count;
    if (count == 0) {
        SycMessage(SYC_INTERVENTION, "no defined voice in %s\n", entry.name());
        return 0;
    }
    g_default = 0;
    return 1;
}

bool VoiceLoader(const SykOptions& opts) {
    return VoiceLoad(opts.voices.c_str()) == 1;
}

int VoiceFind(const char* name) {
    if (name == nullptr || *name == 0) return g_default;
    // If a name occurs twice, the lower index is returned, which is the earlier line of the file.
    for (int i = 0; i < g_count; ++i)
        if (std::strcmp(g_names[i], name) == 0) return i;
    return -1;
}

const char* VoiceGet(int index) {
    if (index < 0) index = g_default;
    // The test follows the replacement of a negative index, so with no voice loaded the default
    // index 0 also ends here and g_names isn't read.
    if (index >= g_count) return "no_voice";
    return g_names[index];
}

int VoiceCount() {
    return g_count;
}
int VoiceDefault() {
    return g_default;
}
const uint8_t* VoiceTable() {
    return Table();
}

bool VoiceRecord(int index, SycVoice* out) {
    const uint8_t* table = Table();
    // The index is checked against the table size, not g_count; unused records inside the table
    // are refused by the name test below.
    if (table == nullptr || index < 0 || index >= MAX_SYC_VOX) return false;
    const uint8_t* r = table + static_cast<size_t>(index) * SYC_VOICE_SIZE;
    if (LoadI32(r + VOX_OFF_NAME) == 0) return false;
    // The whole 260-byte field is copied whatever the length of its text, and the last byte is
    // then forced to zero so that the result is a terminated string.
    auto text = [r](char* dst, int off) {
        std::memcpy(dst, r + off, SYC_VOX_PATH);
        dst[SYC_VOX_PATH - 1] = 0;
    };
    out->nameOffset = LoadI32(r + VOX_OFF_NAME);
    out->language = LoadI32(r + VOX_OFF_LANGUAGE);
    out->country = LoadI32(r + VOX_OFF_COUNTRY);
    out->codePage = LoadI32(r + VOX_OFF_CODEPAGE);
    text(out->userDict, VOX_OFF_USERDICT);
    out->sex = LoadI32(r + VOX_OFF_SEX);
    out->pitchMin = LoadI32(r + VOX_OFF_PITCH_MIN);
    out->pitchMed = LoadI32(r + VOX_OFF_PITCH_MED);
    out->pitchMax = LoadI32(r + VOX_OFF_PITCH_MAX);
    out->phoneRate = LoadI32(r + VOX_OFF_PHONE_RATE);
    out->pauseRate = LoadI32(r + VOX_OFF_PAUSE_RATE);
    out->energy = LoadI32(r + VOX_OFF_ENERGY);
    out->prosody = LoadI32(r + VOX_OFF_PROSODY);
    text(out->rules, VOX_OFF_RULES);
    text(out->descriptor, VOX_OFF_DESCRIPTOR);
    out->coding = LoadI32(r + VOX_OFF_CODING);
    out->rate = LoadI32(r + VOX_OFF_RATE);
    out->number = LoadI32(r + VOX_OFF_NUMBER);
    out->flag = LoadI32(r + VOX_OFF_FLAG);
    return true;
}

const char* VoiceDirectory() {
    // The directory has no access entry of its own. It lies in the same zone as the voice table,
    // so the table's entry shows whether it can still be read.
    if (g_dirOffset == 0 || !StadEntryAlive(g_entry)) return "";
    return reinterpret_cast<const char*>(SycStaticPtr(SYC_ZONE_INIT, g_dirOffset));
}

void VoiceReset() {
    // Only the references are dropped; the blocks in both zones are not freed here. Clearing
    // g_entry is enough to make Table() and VoiceDirectory() answer nothing.
    g_entry = SycStad();
    g_dirOffset = 0;
    for (const char*& n : g_names)
        n = nullptr;
    g_count = 0;
    g_default = 0;
}

// ReadPhonemeFile: the phoneme section of a dictionary's ".pho" file into a
// PhonemeTable record, and the look-ups on it. The file repeats the
// descriptor as its head; in a versioned file the section starts after the
// line "PHONEMES", in a first-format file right after the part lines. One
// phoneme a line; the table holds 25 to 128 of them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DicoRecord.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

namespace {

constexpr const char* kVersionLines[] = {"version Avril 92", "version Septembre 92",
                                         "version Mars 93", "version Octobre 94"};

struct Code {
    const char* word;
    int code;
};
constexpr Code kFeatures[] = {{"PS", 1}, {"PV", 2}, {"FS", 3}, {"FV", 4},  {"NA", 5},  {"LI", 6},
                              {"SV", 7}, {"OR", 8}, {"LO", 9}, {"HI", 10}, {"PL", 11}, {"FR", 12}};

bool Parts(const char* line, int* parts) {
    const int n = std::atoi(line);
    if (n < 1 || n > DICO_MAX_PARTS) return false;
    *parts = n;
    return true;
}

class PhonemeReader {
  public:
    PhonemeReader(FILE* f, const char* path, uint8_t* rec) : f_(f), path_(path), rec_(rec) {}

    bool Read() {
        if (!Next()) return Fail("phone definition file  %s is empty\n");
        bool versioned = false;
        for (const char* v : kVersionLines)
            versioned = versioned || std::strcmp(line_, v) == 0;
        if (versioned ? !SkipToSection() : !SkipFirstHead()) return false;
        int count = 0;
        float largest = 0.0f;
        while (Next()) {
            if (count == PHO_MAX) {
                SycMessage(SYC_ATTENTION, "Too much phones in %s : %d (max = %d)\n", path_,
                           count + 1, PHO_MAX);
                return false;
            }
            if (!Line(count, &largest))
                return Fail("incorrect definition line phonemes in %s : %s\n");
            ++count;
        }
        if (count < PHO_MIN) {
            SycMessage(SYC_ATTENTION, "incorrect number of phonemes in %s : %d\n", path_, count);
            return false;
        }
        DicoPutI32(rec_, PHO_OFF_ZERO, 0);
        DicoPutI32(rec_, PHO_OFF_COUNT, count);
        DicoPutReal(rec_, PHO_OFF_REAL_MAX, largest);
        return true;
    }

  private:
    bool Next() { return fgetuns(line_, sizeof line_, f_) != nullptr; }
    bool Fail(const char* format) {
        SycMessage(SYC_ATTENTION, format, path_, line_);
        return false;
    }

    bool SkipToSection() {
        while (Next())
            if (std::strcmp(line_, "PHONEMES") == 0) return true;
        return Fail("No phone definition file in %s \n");
    }

    // Language, then nine lines up to the medium pitch; then the part count
    // (a crypto dictionary has its list file one line earlier, so the count
    // may be one line further), the access table and the part lines.
    bool SkipFirstHead() {
        for (int i = 0; i < 9; ++i)
            if (!Next()) return Fail("No phone definition file in %s \n");
        int parts = 0;
        if (!Next()) return Fail("No phone definition file in %s \n");
        if (!Parts(line_, &parts)) {
            if (!Next()) return Fail("No phone definition file in %s \n");
            if (!Parts(line_, &parts))
                return Fail(
                    "Search for phone definition file in %s , incorrect number of parts : %s\n");
        }
        for (int i = 0; i < 1 + 2 * parts; ++i)
            if (!Next()) return Fail("No phone definition file in %s \n");
        return true;
    }

    // One phoneme line: code type feature integer [real [hex hex [16 integers]]].
    bool Line(int i, float* largest) {
        char code[DICO_LINE_MAX + 1], type[DICO_LINE_MAX + 1], feature[DICO_LINE_MAX + 1];
        int integer = 0;
        float real = 0.0f;
        // The hexadecimal words keep what the slot held when the line has none.
        unsigned hex0 = static_cast<uint16_t>(DicoI16(rec_, PHO_OFF_HEX + i * 4));
        unsigned hex1 = static_cast<uint16_t>(DicoI16(rec_, PHO_OFF_HEX + i * 4 + 2));
        int b[16] = {};
        const int fields = std::sscanf(
            line_, "%320s %320s %320s %d %f %x %x %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
            code, type, feature, &integer, &real, &hex0, &hex1, &b[0], &b[1], &b[2], &b[3], &b[4],
            &b[5], &b[6], &b[7], &b[8], &b[9], &b[10], &b[11], &b[12], &b[13], &b[14], &b[15]);
        if (fields != 4 && fields != 5 && fields != 7 && fields != 23) return false;
        rec_[PHO_OFF_CODES + i * 2] = static_cast<uint8_t>(code[0]);
        rec_[PHO_OFF_CODES + i * 2 + 1] = static_cast<uint8_t>(code[1] ? code[1] : ' ');
        DicoPut16(rec_, PHO_OFF_TYPES + i * 2, static_cast<uint32_t>(PhonemeTypeCode(type)));
        DicoPut16(rec_, PHO_OFF_FEATURES + i * 2,
                  static_cast<uint32_t>(PhonemeFeatureCode(feature)));
        DicoPut16(rec_, PHO_OFF_INTEGER + i * 2, static_cast<uint32_t>(integer));
        const float stored = fields == 5 ? real : 0.0f;
        DicoPutReal(rec_, PHO_OFF_REAL + i * 4, stored);
        if (stored > *largest) *largest = stored;
        DicoPut16(rec_, PHO_OFF_HEX + i * 4, hex0);
        DicoPut16(rec_, PHO_OFF_HEX + i * 4 + 2, hex1);
        for (int k = 0; k < 16; ++k)
            rec_[PHO_OFF_BYTES + i * 16 + k] = static_cast<uint8_t>(b[k]);
        return true;
    }

    FILE* f_;
    const char* path_;
    uint8_t* rec_;
    char line_[DICO_LINE_MAX + 1] = {};
};

} // namespace

int PhonemeTypeCode(const char* word) {
    if (std::strcmp(word, "CO") == 0) return PHO_TYPE_CONSONANT;
    if (std::strcmp(word, "VO") == 0) return PHO_TYPE_VOWEL;
    return PHO_TYPE_SILENCE;
}

int PhonemeFeatureCode(const char* word) {
    for (const Code& c : kFeatures)
        if (std::strcmp(word, c.word) == 0) return c.code;
    return 9;
}

int PhonemeIndex(const char* code, const uint8_t* table) {
    if (code == nullptr || code[0] == '\0' || table == nullptr) return -1;
    const uint8_t first = static_cast<uint8_t>(code[0]);
    const uint8_t second = static_cast<uint8_t>(code[1] ? code[1] : ' ');
    const int count = DicoI32(table, PHO_OFF_COUNT);
    for (int i = 0; i < PHO_MAX; ++i) {
        const uint8_t* slot = table + PHO_OFF_CODES + i * 2;
        // Past the counted entries only while slots are filled.
        if (i >= count && slot[0] == 0) break;
        if (slot[0] == first && slot[1] == second) return i;
    }
    return -1;
}

int ReadPhonemeFile(int zone, SycStad entry, void*) {
    const char* path = entry.name();
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        SycMessage(SYC_ATTENTION, "Impossible to open dictionary descriptor %s (for phonemes)\n",
                   path);
        return 0;
    }
    const uint32_t off = SycStaticDataCalloc(zone, 1, PHONEME_TABLE_SIZE);
    if (off == 0) {
        SycMessage(SYC_ATTENTION, "Impossible to get static memory for phones %s \n", path);
        std::fclose(f);
        return 0;
    }
    PhonemeReader reader(f, path, SycStaticPtr(zone, off));
    const bool ok = reader.Read();
    std::fclose(f);
    if (!ok) {
        SycStaticDataFree(zone, off);
        entry.setState(SYC_STAD_FAILED);
        return 0;
    }
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

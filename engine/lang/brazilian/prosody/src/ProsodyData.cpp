// Readers and decoders of the Brazilian prosody data files (see
// ProsodyData.h). The whole-file readers keep the file's byte count in a
// 32-bit word before its bytes, so that users of the block know where it
// ends.
#include "bpsd/ProsodyData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bpsd/PhoneEntry.h"
#include "bpsd/PitchNet.h"
#include "bpsd/ProsodyRun.h"
#include "brazilian/BrzPhoneCodes.h"
#include "syk/SycMessage.h"

#define SYC_SOURCE "lang/brazilian-prosody/ProsodyData.cpp"

namespace {

int32_t Load32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Writes low byte first, the order Load32 reads.
void Store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

float LoadF32(const uint8_t* p) {
    const uint32_t u = static_cast<uint32_t>(Load32(p));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

void StoreF32(uint8_t* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Store32(p, u);
}

// `what` is itself the format string and `path` its only argument, so it may hold at most one %s.
void Fail(const char* what, const char* path) {
    SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
    SycMessage(SYC_ATTENTION, what, path);
}

// Reads the whole file into [count][bytes][0]; the messages name the file's kind.
int LoadWhole(int zone, SycStad entry, const char* openText, const char* memoryText) {
    // Marked failed before anything else, so each early return leaves the entry in that state;
    // only the last lines change it to loaded.
    entry.setState(SYC_STAD_FAILED);
    FILE* f = std::fopen(entry.name(), "rb");
    long size = -1;
    if (f != nullptr && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // The size limit keeps size + 5 within a signed 32-bit value, and the count word can hold it.
    if (f == nullptr || size < 0 || size > 0x7FFFFFF0L || std::fseek(f, 0, SEEK_SET) != 0) {
        if (f != nullptr) std::fclose(f);
        Fail(openText, entry.name());
        return 0;
    }
    // Five extra bytes: four for the count and one for the closing zero. A 10-byte file takes 15
    // bytes, with the count at 0 to 3, the content at 4 to 13 and the zero at 14.
    const uint32_t off = SycStaticDataMalloc(zone, static_cast<size_t>(size) + 5);
    if (off == 0) {
        std::fclose(f);
        Fail(memoryText, entry.name());
        return 0;
    }
    uint8_t* block = SycStaticPtr(zone, off);
    Store32(block, static_cast<uint32_t>(size));
    const size_t got = std::fread(block + 4, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    // A short read is treated as a failed open. The block is released here because its offset has
    // not yet been handed to the entry.
    if (got != static_cast<size_t>(size)) {
        SycStaticDataFree(zone, off);
        Fail(openText, entry.name());
        return 0;
    }
    // The zero lets users of the block read a text file's content as a C string.
    block[4 + size] = 0;
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

bool Separator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '=' || c == ';';
}

// Runs of separators count as one, so "X := 0.85;" gives just "X" and "0.85". An empty line gives
// no tokens.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (Separator(c)) {
            if (!cur.empty()) out.push_back(cur), cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// A loaded whole-file block that `why` refuses is freed and the load failed.
int Refuse(int zone, SycStad entry, const char* kind, const std::string& why) {
    // The block is freed through the handle before the handle is cleared; the other order would
    // lose the offset.
    SycStaticDataFree(zone, entry.handle());
    entry.setHandle(0);
    entry.setState(SYC_STAD_FAILED);
    SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
    SycMessage(SYC_ATTENTION, " %s file %s is damaged: %s\n", kind, entry.name(), why.c_str());
    return 0;
}

} // namespace

// Returns the reason the text is refused, or an empty string when it is usable. The parsed list is
// only for the check and is dropped; ProsodyModelInit parses the text again.
std::string PhonemeDescriptionDamage(std::string_view text) {
    PhoneInventory list;
    if (!ParsePhonemeDescription(list, text))
        return "a line is not code, class, voicing, attribute and duration";
    // A phone the description lacks would take another phone's entry.
    for (const brz::BrzPhoneCode& c : brz::BrzPhoneCodes()) {
        bool found = false;
        for (const PhoneEntry& e : list)
            found = found || e.code == c.code;
        if (!found) return std::string("no line for the phone \"") + c.code + "\"";
    }
    return {};
}

// NetInit refuses a file that is too short; this adds the fixed input and output counts and an
// exact length, so a file with trailing bytes is refused too. The byte count is worked out in
// size_t to avoid int overflow.
std::string SynapsesDamage(const uint8_t* block, size_t size) {
    PitchNet net;
    if (!NetInit(net, block, size)) return "header or weights past the end of the file";
    const size_t need = PSD_NET_HEADER + 4 * (static_cast<size_t>(net.nIn) * net.nHid +
                                              static_cast<size_t>(net.nHid) * net.nOut);
    const bool shaped = net.nIn == PSD_NET_INPUTS && net.nOut == PSD_NET_OUTPUTS;
    NetFree(net);
    if (!shaped) return "not a network of the prosody's inputs and outputs";
    if (need != size) return "bytes after the weights";
    return {};
}

// Checks the length only, not the content of the patterns. 784 bytes are two patterns and pass;
// 785 are refused.
std::string F0PatternsDamage(size_t size) {
    if (size == 0 || size % F0_PATTERN_SIZE != 0)
        return "not a whole number of 392-byte patterns";
    if (size > static_cast<size_t>(F0_PATTERN_COUNT) * F0_PATTERN_SIZE) return "more than 1740 patterns";
    return {};
}

namespace {

// Loads first and checks afterwards, so a refused file has briefly been in the loaded state before
// Refuse frees it and marks it failed. `damage` sees the content without the count word. It is a
// plain function pointer, so a lambda passed here cannot capture anything.
int CheckedWhole(int zone, SycStad entry, const char* kind, const char* openText,
                 const char* memoryText, std::string (*damage)(const uint8_t*, size_t)) {
    if (!LoadWhole(zone, entry, openText, memoryText)) return 0;
    const std::string why = damage(entry.data() + 4, LoadedFileSize(entry));
    return why.empty() ? 1 : Refuse(zone, entry, kind, why);
}

} // namespace

int PhonemeLoad(int zone, SycStad entry, void*) {
    return CheckedWhole(zone, entry, "phoneme description",
                        " phoneme description file open %s impossible\n",
                        "impossible memory allocation for phoneme description\n",
                        [](const uint8_t* b, size_t n) {
                            return PhonemeDescriptionDamage(
                                std::string_view(reinterpret_cast<const char*>(b), n));
                        });
}

int SynapsesLoad(int zone, SycStad entry, void*) {
    return CheckedWhole(zone, entry, "NN Sinapses", " NN Sinapses file open %s impossible\n",
                        "impossible memory allocation for NN Sinapses\n", SynapsesDamage);
}

// Unlike the whole-file loaders, this one puts no byte count before the data: the block starts
// with the first pattern. LoadedFileSize must not be used on this entry, as it would return that
// pattern's first field as a size.
int F0PatternLoad(int zone, SycStad entry, void*) {
    entry.setState(SYC_STAD_FAILED);
    FILE* f = std::fopen(entry.name(), "rb");
    if (f == nullptr) {
        Fail(" F0 patterns file open %s impossible\n", entry.name());
        return 0;
    }
    // One record more than the maximum is reserved, and zeroed memory is needed because the file
    // may fill only part of it.
    const uint32_t off = SycStaticDataCalloc(zone, F0_PATTERN_COUNT + 1, F0_PATTERN_SIZE);
    if (off == 0) {
        std::fclose(f);
        Fail("impossible memory allocation for lexique\n", entry.name());
        return 0;
    }
    // The stored layout is the file's; the patterns past the file's are zero.
    uint8_t* block = SycStaticPtr(zone, off);
    const size_t most = static_cast<size_t>(F0_PATTERN_COUNT) * F0_PATTERN_SIZE;
    size_t got = std::fread(block, 1, most, f);
    // The read stops at the maximum, so one further byte is tried to notice a longer file.
    // Counting it makes `got` one more than a whole number of patterns, which F0PatternsDamage
    // refuses.
    if (got == most && std::fgetc(f) != EOF) ++got; // longer than the patterns can be
    std::fclose(f);
    if (const std::string why = F0PatternsDamage(got); !why.empty()) {
        SycStaticDataFree(zone, off);
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, " F0 patterns file %s is damaged: %s\n", entry.name(),
                   why.c_str());
        return 0;
    }
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Values are stored by order of appearance, not by label: the first section fills the front half
// of `values`, the F0 section the back half. On failure `error` is set, `counts` is left alone and
// `values` may be partly filled. `error` must not be null.
bool ParseParameters(const std::string& text, std::array<float, 2 * PSD_SECTION_MAX>& values,
                     std::string* error, int* counts) {
    values.fill(0.0f);
    int section = -1;
    int count[2] = {0, 0};
    size_t at = 0;
    int lineNo = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // For a last line without a newline this goes past the end of the text, which ends the
        // loop.
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Measured after the carriage return is dropped but before the comment is cut, so a long
        // comment alone can make the line too long.
        if (line.size() > PSD_PARAMETER_LINE_MAX) {
            *error = "line " + std::to_string(lineNo) + " longer than 199 characters";
            return false;
        }
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        std::vector<std::string> t = Tokens(line);
        if (t.empty()) continue;
        // A prefix is enough for this heading, while "F0" must match the whole token. A heading
        // that occurs again continues its section's count instead of starting over.
        if (t[0].rfind("DURACAO", 0) == 0) {
            section = 0;
            continue;
        }
        if (t[0] == "F0") {
            section = 1;
            continue;
        }
        // Lines before the first heading are skipped, whatever they hold.
        if (section < 0) continue;
        char* stop = nullptr;
        errno = 0;
        const float v = t.size() > 1 ? std::strtof(t[1].c_str(), &stop) : 0.0f;
        // The size test has to come first, since `stop` is still null when there is no second
        // token. The other tests refuse trailing characters, as in "0.8x", and values strtof
        // reports as out of range. Tokens after the second are ignored.
        if (t.size() < 2 || *stop != 0 || errno != 0) {
            *error = "line " + std::to_string(lineNo) + " has no number after its label";
            return false;
        }
        if (count[section] >= PSD_SECTION_MAX) {
            *error = "line " + std::to_string(lineNo) + ": more than 150 values in a section";
            return false;
        }
        // With 150 places per section, the third F0 value goes to 150 + 2 = 152.
        values[static_cast<size_t>(section * PSD_SECTION_MAX + count[section]++)] = v;
    }
    if (counts != nullptr) counts[0] = count[0], counts[1] = count[1];
    return true;
}

// The file is parsed and checked completely before any static memory is taken, so a bad file needs
// no release. Too few values and a parse error share `error`, which is the sole sign of failure
// below.
int ParametersLoad(int zone, SycStad entry, void*) {
    entry.setState(SYC_STAD_FAILED);
    FILE* f = std::fopen(entry.name(), "r");
    if (f == nullptr) {
        Fail(" prosodic parameters file open %s impossible\n", entry.name());
        return 0;
    }
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    std::array<float, 2 * PSD_SECTION_MAX> values;
    std::string error;
    int counts[2] = {};
    if (ParseParameters(text, values, &error, counts) &&
        (counts[0] < PSD_DUR_COUNT || counts[1] < PSD_F0P_COUNT)) {
        // Values the model reads but the file lacks would be zero.
        error = "fewer than " + std::to_string(PSD_DUR_COUNT) + " DURACAO and " +
                std::to_string(PSD_F0P_COUNT) + " F0 values";
    }
    if (!error.empty()) {
        SycMessage(SYC_ATTENTION, "error in file %s line %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, " prosodic parameters file %s: %s\n", entry.name(),
                   error.c_str());
        return 0;
    }
    const uint32_t off = SycStaticDataMalloc(zone, PSD_PARAMETERS_SIZE);
    if (off == 0) {
        Fail("impossible memory allocation for prosodic parameters\n", entry.name());
        return 0;
    }
    uint8_t* block = SycStaticPtr(zone, off);
    // Stored low byte first, as DecodeParameters reads them, so the block is the same on each
    // host.
    for (size_t i = 0; i < values.size(); ++i)
        StoreF32(block + 4 * i, values[i]);
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Takes complete records only; a partial one at the end is ignored. With size 0 the block is never
// touched and may be null.
std::vector<F0Pattern> DecodeF0Patterns(const uint8_t* block, size_t size) {
    std::vector<F0Pattern> out;
    // Sized once: growing a table of large records moved it ten times over.
    out.reserve(std::min<size_t>(F0_PATTERN_COUNT, size / F0_PATTERN_SIZE));
    for (size_t r = 0; r < F0_PATTERN_COUNT && (r + 1) * F0_PATTERN_SIZE <= size; ++r) {
        const uint8_t* p = block + r * F0_PATTERN_SIZE;
        F0Pattern f;
        f.feature1 = Load32(p);
        f.feature2 = Load32(p + 4);
        for (int i = 0; i < 5; ++i) {
            f.before[static_cast<size_t>(i)] = Load32(p + 8 + 4 * i);
            f.after[static_cast<size_t>(i)] = Load32(p + 28 + 4 * i);
        }
        f.stressCode = Load32(p + 48);
        f.gramClass = Load32(p + 52);
        f.nucleus = p[56];
        f.flag57 = p[57];
        // These fields start at offset 58, which is not a multiple of four, so they have to be
        // read byte by byte rather than through an int32_t pointer.
        for (int i = 0; i < 6; ++i)
            f.counts[static_cast<size_t>(i)] = Load32(p + 58 + 4 * i);
        for (int i = 0; i < 15; ++i) {
            std::array<char, 2>& c = f.codes[static_cast<size_t>(i)].chars;
            c[0] = static_cast<char>(p[82 + 2 * i]);
            c[1] = static_cast<char>(p[83 + 2 * i]);
        }
        // The two bytes are joined as unsigned and then reinterpreted as signed, so negative
        // values survive: FE FF gives -2. The last of the 45 ends at offset 201.
        for (int i = 0; i < 45; ++i)
            f.pitch[static_cast<size_t>(i)] =
                static_cast<int16_t>(static_cast<uint16_t>(p[112 + 2 * i] | p[113 + 2 * i] << 8));
        out.push_back(std::move(f));
    }
    return out;
}

// Reads the full array without a length check, so the block must be one that ParametersLoad
// filled.
void DecodeParameters(const uint8_t* block, std::array<float, 2 * PSD_SECTION_MAX>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = LoadF32(block + 4 * i);
}

// Gives the content length without the count word or the closing zero, and 0 for an entry that is
// not loaded. Only blocks made by LoadWhole begin with such a count.
size_t LoadedFileSize(SycStad entry) {
    if (!entry || entry.state() != SYC_STAD_LOADED || entry.data() == nullptr) return 0;
    return static_cast<size_t>(static_cast<uint32_t>(Load32(entry.data())));
}

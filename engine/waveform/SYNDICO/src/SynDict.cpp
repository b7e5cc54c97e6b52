// The synthesis dictionary shared by tds and rgl: descriptor look-up and
// values, the compressed base's life with its voice, unit decoding by
// coding, and the phoneme synchronisation data.
#include <bit>
#include <cstring>
#include <new>
#include <string>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "syk/SycMessage.h"
#include "syndico/SynDict.h"

// Turns a voice's descriptor into values the synthesis tasks can use, and its stored signal into
// 16-bit samples. SynFindDescriptor comes first: the entry it keeps supplies the names that
// SynDirectory, SynSegmentationName and SynOpenCompressed work from. A frame-coded dictionary must
// then have its base opened and put through SynLoadCompressed before SynDecodeUnit can use it,
// while the 8-bit codings need only the constant tables in kCodes. SynPhoneSyncData stands apart
// and reads a phoneme table its caller has already loaded.
#define SYC_SOURCE "waveform/SYNDICO/SynDict"

namespace {

// Magnitudes of coding 1.
constexpr int16_t kMuLaw[128] = {
    32256, 31228, 30200, 29172, 28143, 27115, 26087, 25059, 24031, 23002, 21974, 20946, 19918,
    18889, 17861, 16833, 16062, 15548, 15033, 14519, 14005, 13491, 12977, 12463, 11949, 11435,
    10920, 10406, 9892,  9378,  8864,  8350,  7964,  7707,  7450,  7193,  6936,  6679,  6422,
    6165,  5908,  5651,  5394,  5137,  4880,  4623,  4365,  4108,  3916,  3787,  3659,  3530,
    3402,  3273,  3144,  3016,  2887,  2759,  2630,  2502,  2373,  2245,  2116,  1988,  1891,
    1827,  1763,  1698,  1634,  1570,  1506,  1441,  1377,  1313,  1249,  1184,  1120,  1056,
    992,   927,   879,   847,   815,   783,   751,   718,   686,   654,   622,   590,   558,
    526,   494,   461,   429,   397,   373,   357,   341,   325,   309,   293,   277,   261,
    245,   228,   212,   196,   180,   164,   148,   132,   120,   112,   104,   96,    88,
    80,    72,    64,    56,    48,    40,    32,    24,    16,    8,     0};

// Undoes the 0x55 inversion, then rebuilds the middle of the quantising step from a 3-bit exponent
// and a 4-bit mantissa. Code 0x2A becomes 0x7F: exponent 7, mantissa 15, (240 + 264) << 6 = 32256,
// negative because bit 7 is clear. The largest magnitude therefore fits an int16_t.
constexpr int16_t ALawValue(uint8_t code) {
    const int a = code ^ 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 0x0F;
    const int t = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return static_cast<int16_t>((a & 0x80) ? t : -t);
}

// Every code's sample, so that a unit decodes by one look-up a byte.
struct CodeTables {
    int16_t mu[256];
    int16_t a[256];
};

constexpr CodeTables MakeCodeTables() {
    CodeTables t{};
    for (int c = 0; c < 256; ++c) {
        // The two halves mirror each other: code 16 gives -16062 and code 144 gives +16062, while
        // 127 and 255 both give 0.
        t.mu[c] = c < 128 ? static_cast<int16_t>(-kMuLaw[c]) : kMuLaw[c - 128];
        t.a[c] = ALawValue(static_cast<uint8_t>(c));
    }
    return t;
}

// Computed at compile time, so it can be read at any moment of start-up. With 256 entries a table,
// no uint8_t code can index outside it.
constexpr CodeTables kCodes = MakeCodeTables();

// Eight codes at a time: one 8-byte load, eight look-ups, two 8-byte
// stores, no loop test between them: on codes already in the cache twice
// the speed of the byte loop here, where the vector forms (AVX2 gathers,
// byte shuffles of the table's 16-entry pieces) were no faster than it. In
// the engine the first read of the voice's signal pages costs more than
// either.
void DecodeCodes(const int16_t* table, const uint8_t* in, int16_t* out, size_t n) {
    auto at = [table](uint64_t w, int byte) {
        // The cast through uint16_t stops sign extension: -8 must enter its lane as 0xFFF8, or its
        // upper ones would overwrite the other samples OR-ed into the same word.
        return static_cast<uint64_t>(static_cast<uint16_t>(table[(w >> (8 * byte)) & 0xFF]));
    };
    size_t j = 0;
    // Written as j + 8 <= n because n - 8 would wrap for a unit shorter than eight. For n = 17 two
    // blocks run and the last loop decodes one code.
    for (; j + 8 <= n; j += 8) {
        uint64_t w;
        std::memcpy(&w, in + j, 8);
        // Little-endian lanes: sample j + i is byte i of the code word.
        const uint64_t lo = at(w, 0) | at(w, 1) << 16 | at(w, 2) << 32 | at(w, 3) << 48;
        const uint64_t hi = at(w, 4) | at(w, 5) << 16 | at(w, 6) << 32 | at(w, 7) << 48;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out + j, &lo, 8);
            std::memcpy(out + j + 4, &hi, 8);
        } else {
            for (int i = 0; i < 8; ++i)
                out[j + static_cast<size_t>(i)] = table[in[j + static_cast<size_t>(i)]];
        }
    }
    for (; j < n; ++j)
        out[j] = table[in[j]];
}

} // namespace

int16_t SynMuLawSample(uint8_t code) {
    return kCodes.mu[code];
}

int16_t SynALawSample(uint8_t code) {
    return kCodes.a[code];
}

bool SynFindDescriptor(const char* name, const char* dataArg, const char* taskName,
                       SynDescriptor* out) {
    if (name == nullptr || *name == '\0' || std::strcmp(name, "-") == 0)
        name = SYN_DEFAULT_DESCRIPTOR;
    const char* res = GetResource(nullptr, "Syc", "Synthe", "V1", "DescDir", nullptr);
    if (res == nullptr) res = GetResource(nullptr, "Syc", "Synthe", "DescDir", nullptr);
    if (res == nullptr) res = "";
    // The directories are tried in the order given and the list ends at a null pointer, so an
    // absent dataArg or resource is replaced by a string to keep the later directories in it.
    SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name, VoiceDirectory(),
                           dataArg ? dataArg : "", res, SYN_LAST_DIRECTORY, nullptr);
    if (!e) {
        SycMessage(SYC_INTERVENTION, "Impossible de localiser le descripteur de dicophone %s,",
                   name);
        SycMessage(SYC_INTERVENTION, " module %s.\n", taskName);
        return false;
    }
    SycMessage(SYC_TRACE, "\tdescript. de dicophone\t%s\n", e.name());
    if (!SycLoadStad(ReadDicoDescriptor, SYC_ZONE_INIT, e, nullptr)) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de lire le descripteur de dicophone %s, ",
                   e.name());
        return false;
    }
    const uint8_t* r = e.data();
    // Filled apart and copied to out only at the end, so a failed search or reading leaves the
    // caller's descriptor as it was.
    SynDescriptor d;
    d.entry = e;
    d.pitchMin = DicoI32(r, DICO_OFF_PITCH_MIN);
    d.pitchMed = DicoI32(r, DICO_OFF_PITCH_MED);
    d.pitchMax = DicoI32(r, DICO_OFF_PITCH_MAX);
    d.speed = DicoI32(r, DICO_OFF_SPEED);
    d.energy = DicoI32(r, DICO_OFF_ENERGY);
    d.rate = DicoI32(r, DICO_OFF_FREQUENCY);
    d.sampleBytes = DicoI32(r, DICO_OFF_SAMPLE_BYTES);
    d.codingSet = DicoI32(r, DICO_OFF_CODING_SET);
    d.sampleBits = DicoI32(r, DICO_OFF_SAMPLE_BITS);
    d.byteOrder = DicoI32(r, DICO_OFF_BYTE_ORDER);
    d.coding = DicoI32(r, DICO_OFF_CODING);
    d.one = DicoI32(r, DICO_OFF_ONE);
    d.unitType = DicoI32(r, DICO_OFF_UNIT);
    d.compression = DicoI32(r, DICO_OFF_COMPRESSION);
    d.parts = DicoI32(r, DICO_OFF_PARTS);
    // The count comes from the file's record, so it is brought into 0..DICO_MAX_PARTS. Only this
    // copy is limited; the record behind record() keeps the value as read.
    if (d.parts < 0) d.parts = 0;
    if (d.parts > DICO_MAX_PARTS) d.parts = DICO_MAX_PARTS;
    *out = d;
    return true;
}

std::string SynDirectory(const SynDescriptor& d) {
    const std::string path = d.entry ? d.entry.name() : "";
    // Both separators count, since paths may be in Unix or DOS form: "c:\newdic\v.dsc" gives
    // "c:\newdic". A bare file name gives an empty string.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

const char* SynSegmentationName(const SynDescriptor& d, int part) {
    return DicoSegmentationName(d.record(), part);
}

std::unique_ptr<CompressedBase> SynOpenCompressed(const SynDescriptor& d, const char* taskName) {
    if (d.record() == nullptr) return nullptr;
    const std::string dir = SynDirectory(d);
    return OpenCompressedBase(DicoName(d.record(), DICO_OFF_DECOMPRESSION), dir.c_str(), taskName);
}

// Loading must precede the decoder's preparation, and either failure returns 0. Nothing is
// released here: the base stays with its owner. Messages number voices from 1, so index 0 is shown
// as voice 1.
int SynLoadCompressed(CompressedBase* base, int voice) {
    const char* name = base && base->descriptor ? base->descriptor.name() : "";
    if (!LoadCompressedBase(base)) {
        SycMessage(SYC_ATTENTION,
                   "Chargement des donnees de decompression  pour la voix %d impossible (%s).\n",
                   voice + 1, name);
        return 0;
    }
    if (!PrepareDecoder(base)) {
        SycMessage(
            SYC_ATTENTION,
            "Initialisation des donnees de decompression  pour la voix %d impossible (%s).\n",
            voice + 1, name);
        return 0;
    }
    return 1;
}

int SynDecodeUnit(int coding, std::span<const uint8_t> raw, int32_t lastMark, int skip,
                  int32_t firstFrame, CompressedBase* base, bool shortByOne,
                  std::vector<int16_t>* out, const SykTask* where) {
    // The line is a parameter because __LINE__ inside the lambda would be the same for every
    // failure. It must be called before the message it heads.
    auto locate = [where](int line) {
        if (where != nullptr) SycMessageWhere(where, SYC_SOURCE, line);
    };
    // These limits bound the allocation below and keep the rounded frame length within an int,
    // which the decoder call casts it to.
    if (lastMark < 0 || lastMark >= (1 << 24) || skip < 0 || skip >= (1 << 16)) {
        locate(__LINE__);
        SycMessage(SYC_PERTE_CANAL, "reference tds incorrecte (erreur interne)\n");
        return SYN_EXIT;
    }
    int64_t e = static_cast<int64_t>(lastMark) + 1;
    // Rounds up to whole frames and adds one more on an exact multiple. With 256-sample frames,
    // skip 10 and last mark 299 give 310 / 256 + 1 = 2 frames, 512 samples. The result exceeds
    // skip + lastMark, so the last mark still lies inside the buffer after the skip is dropped.
    if (coding == DICO_CODING_FRAME) e = ((skip + e) / CMP_FRAME_SAMPLES + 1) * CMP_FRAME_SAMPLES;
    try {
        // The frame decoder adds into zeros; the tables write every sample
        // they have, so only the rest is cleared (no pass over the whole
        // piece before it is written).
        if (coding == DICO_CODING_FRAME) out->assign(static_cast<size_t>(e), 0);
        else out->resize(static_cast<size_t>(e));
    } catch (const std::bad_alloc&) {
        locate(__LINE__);
        SycMessage(SYC_PERTE_CANAL, "Allocation memoire impossible...\n");
        return SYN_EXIT;
    }
    switch (coding) {
    case DICO_CODING_FRAME: {
        const int got =
            DecodeUnitSignal(base, shortByOne, raw, out->data(), static_cast<int>(e), firstFrame);
        if (got <= 0) {
            locate(__LINE__);
            SycMessage(SYC_PERTE_CANAL, "Decompression du signal impossible (trame %d)\n",
                       firstFrame);
            return SYN_EXIT;
        }
        // When the decoder yields no more than skip samples, keep is 0 rather than a negative
        // count turned into a huge size. The ranges overlap, hence memmove.
        const size_t keep = static_cast<size_t>(got) > static_cast<size_t>(skip) ? got - skip : 0;
        std::memmove(out->data(), out->data() + skip, keep * sizeof(int16_t));
        // The vector keeps its full size: 512 samples decoded with a skip of 10 leave 502,
        // followed by ten zeros.
        std::fill(out->begin() + static_cast<std::ptrdiff_t>(keep), out->end(), 0);
        return 0;
    }
    case DICO_CODING_MULAW:
    case DICO_CODING_ALAW: {
        const size_t have =
            raw.size() < static_cast<size_t>(e) ? raw.size() : static_cast<size_t>(e);
        const int16_t* table = coding == DICO_CODING_MULAW ? kCodes.mu : kCodes.a;
        DecodeCodes(table, raw.data(), out->data(), have);
        // A reused vector still holds the former unit's samples here, as resize does not clear
        // them. Three bytes with last mark 4 give five samples, the last two zero.
        std::fill(out->begin() + static_cast<std::ptrdiff_t>(have), out->end(), 0);
        return 0;
    }
    // Only this failure empties out; after the others its contents must not be used as a signal.
    default:
        out->clear();
        locate(__LINE__);
        SycMessage(SYC_PERTE_CANAL, "Codage du dico non reconnu\n");
        return SYN_EXIT;
    }
}

SynPhoneSync SynPhoneSyncData(const uint8_t* table, const char* code) {
    SynPhoneSync s;
    if (table == nullptr || code == nullptr) return s;
    s.index = PhonemeIndex(code, table);
    // Checked before any offset is formed, so that the reads below stay within the table's PHO_MAX
    // entries.
    if (s.index < 0 || s.index >= PHO_MAX) {
        s.index = -1;
        return s;
    }
    // Each phoneme has two 16-bit codes, 4 bytes, in one area and 16 bytes in another: index 2
    // reads its codes at +8 and +10 and its values at +32.
    s.codes[0] = static_cast<uint16_t>(DicoI16(table, PHO_OFF_HEX + 4 * s.index));
    s.codes[1] = static_cast<uint16_t>(DicoI16(table, PHO_OFF_HEX + 4 * s.index + 2));
    std::memcpy(s.values, table + PHO_OFF_BYTES + 16 * s.index, 16);
    return s;
}

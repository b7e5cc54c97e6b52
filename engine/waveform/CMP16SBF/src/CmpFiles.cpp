// The files of a compressed sound base: the decompression descriptor and
// the nine table files, read as text into static-data blocks (layouts in
// CompressedBase.h), and the open, load and unload of a base. A reader that
// fails frees its block and leaves its entry unloaded; the loader reports
// which file failed and the voice's load fails with it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "cmp16sbf/CompressedBase.h"
#include "syk/SycMessage.h"

// Fixed text rather than __FILE__, so that the path in a message does not change with the build
// directory.
#define CMP_SOURCE "waveform/CMP16SBF/CmpFiles.cpp"

namespace {

// Stores the low 16 bits, low byte first, one byte at a time, so neither the alignment of `p` nor
// the byte order of the host matters. -2 becomes FE FF, which Get16 turns back into -2.
void Put16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The bit pattern is copied out with memcpy and then stored low byte first. Values in the blocks
// may start at offsets that are not multiples of 8, because a 4-byte count comes first; storing
// through a double pointer would not be valid there.
void PutDouble(uint8_t* p, double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(b >> (8 * i));
}
void PutFloat(uint8_t* p, float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    Put32(p, b);
}
int Get16(const uint8_t* p) {
    // The two bytes join as an int, and the cast through int16_t brings the sign back: FE FF gives
    // 0xFFFE, then -2.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
int32_t Get32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would not fit.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Binary mode hands over the bytes unchanged. An empty file counts as a success with empty text,
// so it is up to the parsing to refuse it.
bool ReadWhole(const char* path, std::string* out) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char buf[4096];
    size_t n;
    out->clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart and has
    // to be asked before fclose.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Numbers separated by white space.
class Numbers {
  public:
    // Keeps a pointer into the caller's string without copying it, so the string must outlive this
    // object and stay unmodified.
    explicit Numbers(const std::string& text) : p_(text.c_str()) {}
    // The range is tested after integer() has moved on, so a refused 40000 is already consumed,
    // while `*v` keeps its old value. The readers give up at the first failure and never resume
    // after one.
    bool i16(int* v) {
        long x;
        if (!integer(&x) || x < INT16_MIN || x > INT16_MAX) return false;
        *v = static_cast<int>(x);
        return true;
    }
    // Where long has 64 bits the two comparisons keep the range; where it has 32, the ERANGE test
    // in integer() does.
    bool i32(long* v) { return integer(v) && *v >= INT32_MIN && *v <= INT32_MAX; }
    // The result decides, not errno: an overflow comes back infinite and is refused along with a
    // written "inf" or "nan", while a value too small to represent is accepted as strtod returns
    // it.
    bool real(double* v) {
        char* end;
        errno = 0;
        *v = std::strtod(p_, &end);
        if (end == p_ || !std::isfinite(*v)) return false;
        p_ = end;
        return true;
    }

  private:
    // strtol skips leading white space, and `end == p_` means that no digits followed: end of text
    // or a word. It sets errno on overflow but does not clear it, hence the reset before the call.
    // On "12abc" it yields 12 and leaves the cursor at "abc", where the next read fails.
    bool integer(long* v) {
        char* end;
        errno = 0;
        *v = std::strtol(p_, &end, 10);
        if (end == p_ || errno == ERANGE) return false;
        p_ = end;
        return true;
    }
    const char* p_;
};

// `text` serves as the format with `name` as its one argument, so it must contain exactly one %s.
// `line` is the __LINE__ of the caller.
void Fault(int line, const char* text, const char* name) {
    SycMessage(SYC_ATTENTION, "error in file %s line %d\n", CMP_SOURCE, line);
    SycMessage(SYC_ATTENTION, text, name);
}

// A zeroed block of the zone; 0 after the allocation message.
uint32_t Block(int zone, size_t size, const char* allocText) {
    // Later code depends on the zeroing: it supplies the terminator of the Huffman text and leaves
    // the quantiser fields not yet read at 0. Callers hold the offset and get the address from
    // SycStaticPtr.
    const uint32_t off = SycStaticDataCalloc(zone, 1, size);
    if (off == 0) SycMessage(SYC_ATTENTION, "%s", allocText);
    return off;
}

// Called last, when the block is completely filled, because from here on the entry counts as
// loaded. Its 1 is the reader's success result.
int Done(SycStad entry, uint32_t off) {
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    return 1;
}

// Releases a partly filled block and gives the reader's failure result, so that a reader can
// return it directly. The entry's handle and state are not touched.
int Failed(int zone, uint32_t off) {
    if (off != 0) SycStaticDataFree(zone, off);
    return 0;
}

// Shared texts: this one serves the sequence, QMLT and QRMS readers, the next one the Huffman,
// noise, QNF, QVec and QEXP readers. Which file was being read shows in the message of
// LoadCompressedBase.
constexpr const char* kSeqAlloc = "impossible memory allocation for sequence\n";
constexpr const char* kHufAlloc = "impossible memory allocation for Huffman RMS\n";

// One quantiser record from n values and n - 1 thresholds; `amplitude`
// stores 10^(v / 20) for the region power levels.
bool ReadQuantiser(Numbers& in, uint8_t* rec, bool amplitude, const char* path, int line) {
    int n;
    // With n at least 1 the threshold loop below runs n - 1 times, which is none for a single
    // level.
    if (!in.i16(&n) || n < 1) {
        Fault(line, " sequence file open %s impossible\n", path);
        return false;
    }
    // Checked before anything is written, since a record has room for a fixed number of levels.
    if (n > CMP_MAX_LEVELS) {
        SycMessage(SYC_ATTENTION, "impossible number centroid is more\n");
        return false;
    }
    for (int i = 0; i < n; ++i) {
        double v;
        // A number that is missing or malformed ends the record without a message here; the caller
        // frees the block and the loader reports the file.
        if (!in.real(&v)) return false;
        // With `amplitude`, 0 becomes 1, 5 becomes about 1.778 and 20 becomes 10. Thresholds get
        // the same conversion, and as it is increasing, values and thresholds keep their order
        // relative to each other.
        PutDouble(rec + CMP_QUANT_OFF_VALUES + 8 * i, amplitude ? std::pow(10.0, v * 0.05) : v);
    }
    for (int i = 0; i < n - 1; ++i) {
        double v;
        if (!in.real(&v)) return false;
        PutDouble(rec + CMP_QUANT_OFF_THRESHOLDS + 8 * i, amplitude ? std::pow(10.0, v * 0.05) : v);
    }
    // The dimension, vector count and QVec fields of a QMLT record remain 0 until ReadQvecOrQexp
    // fills them.
    Put16(rec + CMP_QUANT_OFF_N, n);
    return true;
}

int ReadSequence(int zone, SycStad entry, void*) {
    std::string text;
    if (!ReadWhole(entry.name(), &text)) {
        Fault(__LINE__, " sequence file open %s impossible\n", entry.name());
        return 0;
    }
    Numbers in(text);
    int entries, per, v[3];
    // The header is five numbers: entry count, bytes per entry and three values that are stored
    // without being checked.
    if (!in.i16(&entries) || !in.i16(&per) || !in.i16(&v[0]) || !in.i16(&v[1]) || !in.i16(&v[2]) ||
        entries < 0 || per < 0) {
        Fault(__LINE__, " sequence file open %s impossible\n", entry.name());
        return 0;
    }
    // Both factors are at most 32767, so the product is at most 1,073,676,289 and fits the 32-bit
    // size field. A factor of 0 gives an empty table, which loads.
    const size_t bytes = static_cast<size_t>(entries) * static_cast<size_t>(per);
    const uint32_t off = Block(zone, CMP_SEQ_OFF_TABLE + bytes, kSeqAlloc);
    if (off == 0) return 0;
    uint8_t* p = SycStaticPtr(zone, off);
    Put32(p + CMP_SEQ_OFF_SIZE, static_cast<uint32_t>(bytes));
    Put16(p + CMP_SEQ_OFF_ENTRIES, entries);
    Put16(p + CMP_SEQ_OFF_BYTES_PER, per);
    for (int i = 0; i < 3; ++i)
        Put16(p + CMP_SEQ_OFF_VALUES + 2 * i, v[i]);
    for (size_t i = 0; i < bytes; ++i) {
        int b;
        // Table bytes are written as decimal numbers. A file with fewer than `bytes` of them
        // fails; anything after the last one is not read.
        if (!in.i16(&b)) {
            Fault(__LINE__, " sequence file open %s impossible\n", entry.name());
            return Failed(zone, off);
        }
        // Keeps the low eight bits, so 0 to 255 are stored as they are.
        p[CMP_SEQ_OFF_TABLE + i] = static_cast<uint8_t>(b);
    }
    return Done(entry, off);
}

int ReadQmlt(int zone, SycStad entry, void*) {
    std::string text;
    if (!ReadWhole(entry.name(), &text)) {
        Fault(__LINE__, " sequence file open %s impossible\n", entry.name());
        return 0;
    }
    Numbers in(text);
    int n;
    if (!in.i16(&n) || n < 1) {
        Fault(__LINE__, " sequence file open %s impossible\n", entry.name());
        return 0;
    }
    // Layout: a 32-bit count, then n records of CMP_QUANT_SIZE bytes, record q starting at 4 + q *
    // CMP_QUANT_SIZE. ReadQvecOrQexp uses the same arithmetic to complete the records, so the two
    // must change together.
    const uint32_t off = Block(zone, 4 + static_cast<size_t>(n) * CMP_QUANT_SIZE, kSeqAlloc);
    if (off == 0) return 0;
    uint8_t* p = SycStaticPtr(zone, off);
    Put32(p, static_cast<uint32_t>(n));
    // The records share one cursor, each starting where the one before it ended; a bad record
    // drops the whole block.
    for (int q = 0; q < n; ++q)
        if (!ReadQuantiser(in, p + 4 + q * CMP_QUANT_SIZE, false, entry.name(), __LINE__))
            return Failed(zone, off);
    return Done(entry, off);
}

int ReadQrms(int zone, SycStad entry, void*) {
    std::string text;
    if (!ReadWhole(entry.name(), &text)) {
        Fault(__LINE__, " sequence file open %s impossible\n", entry.name());
        return 0;
    }
    Numbers in(text);
    // One record without a count in front. The block is allocated before anything is parsed, so
    // even a bad level count has to leave through Failed.
    const uint32_t off = Block(zone, CMP_QUANT_SIZE, kSeqAlloc);
    if (off == 0) return 0;
    // `true` converts the levels from decibels to amplitudes.
    if (!ReadQuantiser(in, SycStaticPtr(zone, off), true, entry.name(), __LINE__))
        return Failed(zone, off);
    return Done(entry, off);
}

// The Huffman files are kept as their text, parsed at preparation.
int ReadHuffmanText(int zone, SycStad entry, const char* openText) {
    std::string text;
    if (!ReadWhole(entry.name(), &text)) {
        Fault(__LINE__, openText, entry.name());
        return 0;
    }
    // Length, text and one more byte, which stays zero and ends the text as a C string. Nothing is
    // parsed here, so an empty or malformed file still loads.
    const uint32_t off = Block(zone, 4 + text.size() + 1, kHufAlloc);
    if (off == 0) return 0;
    uint8_t* p = SycStaticPtr(zone, off);
    Put32(p, static_cast<uint32_t>(text.size()));
    std::memcpy(p + 4, text.data(), text.size());
    return Done(entry, off);
}
int ReadHuffmanMlt(int zone, SycStad entry, void*) {
    return ReadHuffmanText(zone, entry, " HuffmanMLT file open %s impossible\n");
}
int ReadHuffmanRms(int zone, SycStad entry, void*) {
    return ReadHuffmanText(zone, entry, " HuffmanRMS file open %s impossible\n");
}

// noise (doubles) and QNF (a 32-bit count, floats).
int ReadValues(int zone, SycStad entry, bool qnf) {
    std::string text;
    if (!ReadWhole(entry.name(), &text)) {
        Fault(__LINE__, " NOISE file open %s impossible\n", entry.name());
        return 0;
    }
    Numbers in(text);
    long n = 0;
    int n16 = 0;
    // Only one of the two counts is read: up to 32 bits for QNF, 16 bits for noise.
    if (qnf ? !in.i32(&n) : !in.i16(&n16)) {
        Fault(__LINE__, " NOISE file open %s impossible\n", entry.name());
        return 0;
    }
    if (!qnf) n = n16;
    // Bounds the allocation. A noise count cannot exceed 32767, so the upper limit concerns QNF,
    // whose block is then at most 4,000,004 bytes.
    if (n < 0 || n > 1000000) {
        Fault(__LINE__, " NOISE file open %s impossible\n", entry.name());
        return 0;
    }
    const size_t width = qnf ? 4 : 8;
    const uint32_t off = Block(zone, 4 + static_cast<size_t>(n) * width, kHufAlloc);
    if (off == 0) return 0;
    uint8_t* p = SycStaticPtr(zone, off);
    Put32(p, static_cast<uint32_t>(n));
    for (long i = 0; i < n; ++i) {
        double v;
        if (!in.real(&v)) {
            Fault(__LINE__, " NOISE file open %s impossible\n", entry.name());
            return Failed(zone, off);
        }
        if (qnf)
            PutFloat(p + 4 + 4 * i, static_cast<float>(v));
        else
            PutDouble(p + 4 + 8 * i, v);
    }
    return Done(entry, off);
}
int ReadNoise(int zone, SycStad entry, void*) {
    return ReadValues(zone, entry, false);
}
int ReadQnf(int zone, SycStad entry, void*) {
    return ReadValues(zone, entry, true);
}

// QVec and QEXP complete the QMLT records (`user`: the QMLT block).
int ReadQvecOrQexp(int zone, SycStad entry, uint8_t* qmlt, bool qexp) {
    std::string text;
    // A null QMLT block is refused before the file is read, with the same message as a file that
    // does not open.
    if (qmlt == nullptr || !ReadWhole(entry.name(), &text)) {
        Fault(__LINE__, " QEXP file open %s impossible\n", entry.name());
        return 0;
    }
    Numbers in(text);
    const int expected = Get32(qmlt);
    int n;
    // Equality with the count in the QMLT block is what keeps the writes below inside it: with 8
    // records there, a file that announces 7 is refused.
    if (!in.i16(&n) || n != expected) {
        std::fprintf(stderr, "Incoherence lecture NbQMlt dans <%s>, ligne %d, fichier %s\n",
                     entry.name(), __LINE__, CMP_SOURCE);
        return 0;
    }
    for (int q = 0; q < n; ++q) {
        uint8_t* rec = qmlt + 4 + q * CMP_QUANT_SIZE;
        int a, b = 0;
        // QEXP has two numbers per record, dimension and vector count; QVec has one, and the short
        // circuit then leaves `b` unread. Each record is written as soon as it is read, so those
        // before a failure keep their new values.
        if (!in.i16(&a) || (qexp && !in.i16(&b))) {
            Fault(__LINE__, " QEXP file open %s impossible\n", entry.name());
            return 0;
        }
        if (qexp) {
            Put16(rec + CMP_QUANT_OFF_DIMENSION, a);
            Put16(rec + CMP_QUANT_OFF_VECTORS, b);
        } else {
            Put16(rec + CMP_QUANT_OFF_QVEC, a);
        }
    }
    // The useful data went into the QMLT block. This small block holds the count and gives the
    // entry a handle and a loaded state like the others.
    const uint32_t off = Block(zone, 4, kHufAlloc);
    if (off == 0) return 0;
    Put32(SycStaticPtr(zone, off), static_cast<uint32_t>(n));
    return Done(entry, off);
}
int ReadQvec(int zone, SycStad entry, void* user) {
    return ReadQvecOrQexp(zone, entry, static_cast<uint8_t*>(user), false);
}
int ReadQexp(int zone, SycStad entry, void* user) {
    return ReadQvecOrQexp(zone, entry, static_cast<uint8_t*>(user), true);
}

} // namespace

int CompressedBase::number(int which) const {
    // Without a loaded descriptor the answer is 0, which callers cannot tell from a stored 0.
    // `which` counts the numbers after the file names, from 0 to CMP_DESC_NUMBERS - 1.
    if (!descriptor || descriptor.state() != SYC_STAD_LOADED) return 0;
    return Get16(descriptor.data() + CMP_DESC_OFF_NUMBERS + 2 * which);
}

int ReadCmpDescriptor(int zone, SycStad entry, void*) {
    std::string text;
    if (!ReadWhole(entry.name(), &text)) {
        SycMessage(SYC_ATTENTION, "Impossible to open decompression descriptor %s\n", entry.name());
        return 0;
    }
    const uint32_t off = SycStaticDataCalloc(zone, 1, CMP_DESC_SIZE);
    if (off == 0) {
        SycMessage(SYC_ATTENTION,
                   "Impossible to get static memoryfor decompression descriptor %s\n",
                   entry.name());
        return 0;
    }
    uint8_t* p = SycStaticPtr(zone, off);
    const char* s = text.c_str();
    // Takes the next word and moves `s` behind it; false means the text has ended. `s` is captured
    // by reference, so names and numbers are read in one pass.
    auto word = [&](std::string* w) {
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
            ++s;
        const char* b = s;
        while (*s != '\0' && *s != ' ' && *s != '\t' && *s != '\n' && *s != '\r')
            ++s;
        w->assign(b, s);
        return !w->empty();
    };
    std::string w;
    for (int i = 0; i < CMP_FILES; ++i) {
        // The length must be strictly below the cell size: at least one zero byte of the block
        // then remains behind the name, and OpenCompressedBase reads the cell as a C string.
        if (!word(&w) || w.size() >= static_cast<size_t>(CMP_NAME_SIZE)) return Failed(zone, off);
        std::memcpy(p + i * CMP_NAME_SIZE, w.data(), w.size());
    }
    for (int i = 0; i < CMP_DESC_NUMBERS; ++i) {
        if (!word(&w)) return Failed(zone, off);
        char* end;
        errno = 0;
        const long v = std::strtol(w.c_str(), &end, 10);
        // The whole word has to be a number, so "16x" is refused, unlike in Numbers, which would
        // stop at the x.
        if (*end != '\0' || errno == ERANGE || v < INT16_MIN || v > INT16_MAX)
            return Failed(zone, off);
        Put16(p + CMP_DESC_OFF_NUMBERS + 2 * i, static_cast<int>(v));
    }
    return Done(entry, off);
}

std::unique_ptr<CompressedBase> OpenCompressedBase(const char* descriptorName,
                                                   const char* directory, const char* moduleName) {
    SycStad d = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, descriptorName, directory, nullptr);
    if (!d) {
        SycMessage(SYC_INTERVENTION, "Impossible de localiser le descripteur de decompression %s,",
                   descriptorName);
        SycMessage(SYC_INTERVENTION, " module %s.\n", moduleName);
        return nullptr;
    }
    // The descriptor is loaded at once because the names of the table files come from it. The
    // table files are merely located below; LoadCompressedBase reads them.
    if (!SycLoadStad(ReadCmpDescriptor, SYC_ZONE_INIT, d, nullptr)) {
        SycMessage(SYC_PERTE_CANAL, "Impossible de lire le descripteur de decompression %s, ",
                   descriptorName);
        return nullptr;
    }
    std::unique_ptr<CompressedBase> base(new (std::nothrow) CompressedBase);
    if (!base) {
        SycMessage(SYC_PERTE_CANAL,
                   "Allocation memoire impossible pour le descripteur de decompression %s, ",
                   descriptorName);
        return nullptr;
    }
    base->descriptor = d;
    for (int i = 0; i < CMP_FILES; ++i) {
        // The position of a name in the descriptor is its index in `files`, and the loader looks
        // entries up there by CmpFile value. The order of the words and the enumerators must
        // therefore agree.
        const char* name = reinterpret_cast<const char*>(d.data() + i * CMP_NAME_SIZE);
        base->files[i] = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, name, directory, nullptr);
        if (!base->files[i]) {
            SycMessage(
                SYC_PERTE_CANAL,
                "Impossible de localiser les sequences de decompression %s, descripteur %s, ", name,
                d.name());
            // One file that cannot be located is enough to give up; the unique_ptr releases the
            // base object.
            return nullptr;
        }
    }
    return base;
}

int LoadCompressedBase(CompressedBase* base) {
    struct Step {
        CmpFile file;
        SycStadReader reader;
        const char* failure;
    };
    // Runs from top to bottom. QMLT has to come before QVec and QEXP, which write into its block
    // and check their counts against it.
    static const Step steps[] = {
        {CMP_SEQUENCE, ReadSequence, "Impossible de lire le fichier sequence de decompression "},
        {CMP_QMLT, ReadQmlt, "Impossible de lire le fichier QMLT de decompression "},
        {CMP_QRMS, ReadQrms, "Impossible de lire le fichier QRms de decompression "},
        {CMP_HUF_RMS, ReadHuffmanRms,
         "Impossible de lire le fichier Huffman RMS de decompression "},
        {CMP_HUF_MLT, ReadHuffmanMlt,
         "Impossible de lire le fichier Huffman MLT de decompression "},
        {CMP_NOISE, ReadNoise, "Impossible de lire le fichier noise de decompression "},
        {CMP_QVEC, ReadQvec, "Impossible de lire le fichier QVec de decompression "},
        {CMP_QEXP, ReadQexp, "Impossible de lire le fichier QVec de decompression "},
        {CMP_QNF, ReadQnf, "Impossible de lire le fichier QNF de decompression "},
    };
    if (base == nullptr) return 0;
    for (const Step& s : steps) {
        void* user = nullptr;
        // Fetched inside the loop, since the QMLT block exists only after its own step has run.
        if (s.file == CMP_QVEC || s.file == CMP_QEXP) user = base->files[CMP_QMLT].data();
        // The first failure ends the load. Entries loaded by earlier steps are left as they are;
        // UnloadCompressedBase goes through all of them.
        if (!SycLoadStad(s.reader, SYC_ZONE_EXEC, base->files[s.file], user)) {
            SycMessage(SYC_PERTE_CANAL, "%s", s.failure);
            return 0;
        }
    }
    return 1;
}

// Unloads the table files and empties what was built from them, with `prepared` reset so that it
// does not vouch for cleared tables. The descriptor is not unloaded here, so the base can be
// loaded again without being reopened.
void UnloadCompressedBase(CompressedBase* base, int force) {
    if (base == nullptr) return;
    for (SycStad& f : base->files)
        if (f) SycUnloadStad(force, nullptr, SYC_ZONE_EXEC, f, nullptr);
    base->mltTrees.clear();
    base->rmsTrees.clear();
    base->bandMap.clear();
    base->sampleBuffer.clear();
    base->regionIndex.clear();
    base->vectorIndex.clear();
    base->signs.clear();
    base->coefficients.clear();
    base->bits.clear();
    base->prepared = false;
}

// The regulator's dictionaries and pieces: one RglDict per descriptor file
// with the parts' segmentation files and the speech signals the task reads
// itself, their load and unload with the voice, and the fetch of one piece
// of a unit list: its segmentation record (read from memory or from the
// file kept on disk, unpacked when the dictionary packs its records), its
// signal offset and length, and its marks. Every offset and size taken from
// a unit list or a record is checked against the file it points into.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "rgl/Rgl.h"
#include "stad/MappedFile.h"
#include "syk/SycMessage.h"

#define RGL_SOURCE "waveform/RGL/RglPieces.cpp"

namespace {

int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}
int16_t I16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

int Bad(const char* text) {
    SycMessage(SYC_ATTENTION, "%s", text);
    return RGL_EXIT;
}

// Bytes [offset, offset + size) of a loaded or open segmentation file.
bool ReadRecord(SycStad seg, int64_t offset, int size, uint8_t* out) {
    if (!seg || offset < 0 || size < 0) return false;
    if (seg.state() == SYC_STAD_LOADED) {
        const uint8_t* block = seg.data();
        const int64_t bytes = static_cast<uint32_t>(I32(block + DICO_BLOCK_OFF_SIZE));
        if (offset + size > bytes) return false;
        std::memcpy(out, block + DICO_BLOCK_OFF_BYTES + offset, static_cast<size_t>(size));
        return true;
    }
    if (seg.state() == SYC_STAD_OPEN_FD) {
        const int fd = static_cast<int>(seg.handle());
        int64_t got = 0;
        while (got < size) {
            const ssize_t r = ::pread(fd, out + got, static_cast<size_t>(size - got), offset + got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += r;
        }
        return true;
    }
    return false;
}

// Size in bytes of a loaded or open file of the voice; -1 when unknown.
int64_t StadBytes(SycStad e) {
    if (!e) return -1;
    if (e.state() == SYC_STAD_LOADED)
        return static_cast<uint32_t>(I32(e.data() + DICO_BLOCK_OFF_SIZE));
    if (e.state() == SYC_STAD_OPEN_FD) {
        struct stat st {};
        if (::fstat(static_cast<int>(e.handle()), &st) != 0) return -1;
        return st.st_size;
    }
    return -1;
}

// Every fixed segmentation record of part `i` must name a stretch inside
// that part's signal: a truncated or altered file is refused when its
// voice is loaded, not found by the first text that reaches the stretch.
bool SignalCoversSegmentation(const RglDict& d, int i) {
    if (d.desc.compression == 1 || d.desc.coding == DICO_CODING_FRAME) return true;
    const int64_t segBytes = StadBytes(d.seg[i]);
    const int64_t sigBytes = StadBytes(d.signal[i]);
    if (segBytes < 0 || sigBytes < 0) return false;
    uint8_t rec[24];
    for (int64_t at = 0; at + RGL_SEG_RECORD <= segBytes; at += RGL_SEG_RECORD) {
        if (!ReadRecord(d.seg[i], at, static_cast<int>(sizeof rec), rec)) return false;
        const int64_t start = I32(rec + 16), end = I32(rec + 20);
        if (start == 0 && end == 0) continue; // no unit here
        if (start < 0 || end < start || end > sigBytes) {
            SycMessage(SYC_ATTENTION,
                       "segmentation %s hors du signal de parole %s (%d a %d, %d octets)\n",
                       d.seg[i].name(), d.signal[i].name(), static_cast<int>(start),
                       static_cast<int>(end), static_cast<int>(sigBytes));
            return false;
        }
    }
    return true;
}

// The parts' segmentations for the packed-record check: a loaded one is
// found once, not through its entry at every record.
struct PartRecords {
    const RglDict* d = nullptr;
    const uint8_t* bytes[DICO_MAX_PARTS] = {};
    int64_t size[DICO_MAX_PARTS] = {};
};

bool ReadPart(void* arg, int part, int64_t pos, int size, uint8_t* out) {
    const auto& p = *static_cast<const PartRecords*>(arg);
    if (p.bytes[part] == nullptr) return ReadRecord(p.d->seg[part], pos, size, out);
    if (pos < 0 || size < 0 || pos + size > p.size[part]) return false;
    std::memcpy(out, p.bytes[part] + pos, static_cast<size_t>(size));
    return true;
}

// Packed records have no fixed size: the access table's cells give each
// record's offset and size. Every record a cell of a part this task reads
// names must unpack, and its stretch lie inside the part's signal, so a
// damaged packed voice is refused when loaded, as a fixed one is.
bool PackedRecordsInsideSignal(const RglDict& d, int residentParts) {
    if (d.desc.compression != 1) return true;
    const char* name = DicoName(d.desc.record(), DICO_OFF_ACCESS);
    const std::string dir = SynDirectory(d.desc);
    const std::string path = name[0] == '/' || dir.empty() ? name : dir + "/" + name;
    stad::MappedFile cells;
    if (!cells.open(path.c_str())) {
        SycMessage(SYC_ATTENTION, "ouverture du fichier .axm %s impossible\n", path.c_str());
        return false;
    }
    int64_t sigBytes[DICO_MAX_PARTS];
    for (int i = 0; i < DICO_MAX_PARTS; ++i)
        sigBytes[i] = i < residentParts || i >= d.desc.parts ? -1 : StadBytes(d.signal[i]);
    PartRecords records;
    records.d = &d;
    for (int i = 0; i < d.desc.parts && i < DICO_MAX_PARTS; ++i)
        if (d.seg[i] && d.seg[i].state() == SYC_STAD_LOADED) {
            const uint8_t* block = d.seg[i].data();
            records.bytes[i] = block + DICO_BLOCK_OFF_BYTES;
            records.size[i] = static_cast<uint32_t>(I32(block + DICO_BLOCK_OFF_SIZE));
        }
    RglPackedFault fault;
    if (RglPackedRecordsFit(cells.data(), cells.size(), d.desc.parts, d.desc.coding, d.desc.rate,
                            sigBytes, ReadPart, &records, &fault))
        return true;
    if (fault.unreadable)
        SycMessage(SYC_ATTENTION, "segmentation %s: enregistrement illisible (%d octets a %d)\n",
                   d.seg[fault.part].name(), static_cast<int>(fault.size),
                   static_cast<int>(fault.pos));
    else
        SycMessage(SYC_ATTENTION,
                   "segmentation %s hors du signal de parole %s (%d a %d, %d octets)\n",
                   d.seg[fault.part].name(), d.signal[fault.part].name(),
                   static_cast<int>(fault.from), static_cast<int>(fault.to),
                   static_cast<int>(sigBytes[fault.part]));
    return false;
}

} // namespace

RglDict* RglOpenDictionary(RglContext* ctx, const char* name) {
    const char* taskName = ctx->task ? ctx->task->taskName : "rgl";
    SynDescriptor desc;
    if (!SynFindDescriptor(name, "", taskName, &desc)) return nullptr;
    const std::string path = desc.entry.name();
    for (auto& d : ctx->dictionaries)
        if (d->path == path) return d.get();
    auto d = std::make_unique<RglDict>();
    d->desc = desc;
    d->path = path;
    d->per10ms = desc.rate * 10 / 1000;
    d->per100ms = desc.rate * 100 / 1000;
    const std::string dir = SynDirectory(desc);
    for (int i = 0; i < desc.parts; ++i) {
        const char* seg = SynSegmentationName(desc, i);
        d->seg[i] = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, seg, dir.c_str(), nullptr);
        if (!d->seg[i]) {
            SycMessage(SYC_PERTE_CANAL,
                       "Impossible de localiser la segmentation[%d] %s, descripteur %s, ", i, seg,
                       path.c_str());
            return nullptr;
        }
        SycMessage(SYC_TRACE, "\tsegmentation[%d]\t\t%s\n", i, d->seg[i].name());
        if (i < ctx->residentParts) continue;
        const char* sig = !ctx->signalName.empty() ? ctx->signalName.c_str()
                                                   : DicoName(desc.record(), DICO_OFF_SIGNAL, i);
        d->signal[i] = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, sig, dir.c_str(), nullptr);
        if (!d->signal[i]) {
            SycMessage(SYC_PERTE_CANAL,
                       "Impossible de localiser le signal de parole[%d] %s, descripteur %s, ", i,
                       sig, path.c_str());
            return nullptr;
        }
        SycMessage(SYC_TRACE, "\tsignal de parole[%d]\t%s\n", i, d->signal[i].name());
    }
    ctx->dictionaries.push_back(std::move(d));
    return ctx->dictionaries.back().get();
}

int RglLoadVoice(RglContext* ctx, int voice) {
    if (voice < 0 || voice >= VoiceCount() || voice >= RGL_MAX_VOICES) {
        SycMessage(SYC_INTERVENTION, "Voix %d non declaree ? (fichier %s ligne %d)\n", voice + 1,
                   RGL_SOURCE, __LINE__);
        return 0;
    }
    RglDict* d = ctx->prosody[voice].dict;
    if (d == nullptr) return 0;
    if (ctx->holdVoices || !d->onDemand) return 1;
    static int recordCheck = 1;
    for (int i = 0; i < d->desc.parts; ++i)
        if (!SycLoadStad(ReadSegFile, SYC_ZONE_EXEC, d->seg[i],
                         d->desc.compression == 1 ? nullptr : &recordCheck)) {
            SycMessage(SYC_ATTENTION,
                       "Chargement de la segmentation pour la voix %d impossible (%s).\n",
                       voice + 1, d->seg[i].name());
            return 0;
        }
    for (int i = ctx->residentParts; i < d->desc.parts; ++i)
        if (!SycLoadStad(ReadAnaFile, SYC_ZONE_EXEC, d->signal[i], nullptr)) {
            SycMessage(SYC_ATTENTION,
                       "Chargement du signal de parole pour la voix %d impossible (%s).\n",
                       voice + 1, d->signal[i].name());
            return 0;
        }
    for (int i = ctx->residentParts; i < d->desc.parts; ++i)
        if (!SignalCoversSegmentation(*d, i)) return 0;
    if (!PackedRecordsInsideSignal(*d, ctx->residentParts)) return 0;
    return 1;
}

int RglUnloadVoice(RglContext* ctx, int voice, int force) {
    if (voice < 0 || voice >= VoiceCount() || voice >= RGL_MAX_VOICES) {
        SycMessage(SYC_ATTENTION, "Voix %d non declaree ? (fichier %s ligne %d)\n", voice + 1,
                   RGL_SOURCE, __LINE__);
        return 0;
    }
    if (ctx->holdVoices) return 1;
    RglDict* d = ctx->prosody[voice].dict;
    if (d == nullptr) return 0;
    if (!force && !d->onDemand) return 1;
    for (int i = 0; i < d->desc.parts; ++i) {
        SycUnloadStad(force, nullptr, SYC_ZONE_EXEC, d->seg[i], nullptr);
        if (d->signal[i]) SycUnloadStad(force, nullptr, SYC_ZONE_EXEC, d->signal[i], nullptr);
    }
    return 1;
}

bool RglUnpackRecord(const uint8_t* rec, int size, int coding, int rate, int32_t* start,
                     int32_t* end, int32_t* first, int32_t* boundary, int32_t* last, int32_t* skip,
                     int32_t marks[256], int16_t voiced[256]) {
    if (size < 16) return false;
    const int32_t rawStart = I32(rec), rawEnd = I32(rec + 4);
    const int m = I16(rec + 8), c = I16(rec + 10), b = I16(rec + 12);
    const bool frames = coding == DICO_CODING_FRAME;
    if (c < 0 || c + 1 >= 256 || rawStart == INT32_MIN || rawEnd == INT32_MIN) return false;
    *start = rawStart < 0 ? -rawStart : rawStart;
    int32_t e = rawEnd < 0 ? -rawEnd : rawEnd;
    *skip = frames ? I16(rec + 14) : 0;
    const int words = size / 2;
    int w = (m < 0 ? -m : m) + 5 + (frames ? 1 : 0);
    auto next = [&](int* v) {
        if (w >= words) return false;
        *v = I16(rec + 2 * w++);
        return true;
    };
    marks[0] = 0;
    voiced[0] = m >= 0 ? 1 : 0;
    const int step = rate / 100;
    int idx = 1;
    while (idx <= c) {
        int x;
        if (!next(&x)) return false;
        if (x < 0) {
            for (int r = 0; r < -x && idx <= c; ++r, ++idx) {
                marks[idx] = marks[idx - 1] + step;
                voiced[idx] = 0;
            }
        } else if (x > 0) {
            for (int q = 0; q < x && idx <= c; ++q, ++idx) {
                int dist;
                if (!next(&dist)) return false;
                marks[idx] = marks[idx - 1] + (dist < 0 ? -dist : dist);
                voiced[idx] = dist >= 0 ? 1 : 0;
            }
        }
    }
    // In 64 bits: a start near the 32-bit limit, or a negative skip, must
    // not wrap a frame end or the last mark around.
    int64_t lastPos, frameEnd = e;
    if (coding == DICO_CODING_MULAW || coding == DICO_CODING_ALAW) {
        lastPos = static_cast<int64_t>(e) - *start - 1;
    } else if (frames) {
        lastPos = static_cast<int64_t>(e) - *skip;
        frameEnd = static_cast<int64_t>(*start) + e / 256 + 1;
    } else {
        lastPos = (static_cast<int64_t>(e) - *start) / 2 - 1;
    }
    if (lastPos < INT32_MIN || lastPos > INT32_MAX || frameEnd > INT32_MAX) return false;
    *end = static_cast<int32_t>(frameEnd);
    marks[c + 1] = static_cast<int32_t>(lastPos);
    voiced[c + 1] = rawEnd >= 0 ? 1 : 0;
    *first = 0;
    *boundary = b + 1;
    *last = c + 1;
    return true;
}

bool RglPackedRecordsFit(const uint8_t* cells, size_t cellBytes, int parts, int coding, int rate,
                         const int64_t* sigBytes, RglRecordReader read, void* arg,
                         RglPackedFault* fault) {
    const bool frames = coding == DICO_CODING_FRAME;
    std::vector<uint8_t> rec; // grown to the largest record read (a cell's size is 16-bit)
    // Most records are named by several cells (a diphone's record by every
    // unit that starts with it): each record is read and unpacked once.
    // An open-addressed set of the records seen (key + 1, 0 empty), kept at
    // most half full: it starts at half a slot a cell (a voice has about
    // six cells to a record) and grows with the records, so it stays a few
    // pages where two slots a cell would cost a fresh page per 256 cells.
    // A small voice's set (two slots a cell, at most 4,096) never grows.
    const size_t first = std::max(cellBytes / 16, std::min(cellBytes / 4, size_t{4096}));
    int bits = 10; // log2 of its size
    while (bits < 24 && (size_t{1} << bits) < first)
        ++bits;
    std::vector<uint64_t> seen(size_t{1} << bits, 0);
    size_t held = 0;
    auto slot_of = [&](uint64_t key) {
        const size_t mask = seen.size() - 1;
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (seen[at] != 0 && seen[at] != key)
            at = (at + 1) & mask;
        return at;
    };
    auto first_time = [&](uint64_t key) {
        ++key;
        size_t at = slot_of(key);
        if (seen[at] == key) return false;
        if (2 * (held + 1) > seen.size()) {
            std::vector<uint64_t> old(seen.size() * 4, 0); // four times: one copy, not two
            old.swap(seen);
            bits += 2;
            for (uint64_t k : old)
                if (k != 0) seen[slot_of(k)] = k;
            at = slot_of(key);
        }
        seen[at] = key;
        ++held;
        return true;
    };
    uint64_t previous = ~0ull; // no record: a part is below 2^16
    for (size_t at = 0; at + 8 <= cellBytes; at += 8) {
        const int type = I16(cells + at + 6);
        if (type == -1) continue;
        const int part = type & 0xFF;
        if (part >= parts || part >= DICO_MAX_PARTS || sigBytes[part] < 0) continue;
        const int32_t pos = I32(cells + at), size = I16(cells + at + 4);
        const uint64_t record = static_cast<uint64_t>(part) << 48 |
                                static_cast<uint64_t>(static_cast<uint32_t>(pos)) << 16 |
                                static_cast<uint16_t>(size);
        // A run of cells naming one record (a phone's row of fallbacks) is
        // checked at its first cell.
        if (record == previous || !first_time(record)) continue;
        previous = record;
        *fault = RglPackedFault{part, pos, size, 0, 0, true};
        int32_t start, end, first, boundary, last, skip, marks[256];
        int16_t voiced[256];
        if (size >= 16 && rec.size() < static_cast<size_t>(size)) rec.resize(static_cast<size_t>(size));
        if (size < 16 || !read(arg, part, pos, size, rec.data()) ||
            !RglUnpackRecord(rec.data(), size, coding, rate, &start, &end, &first, &boundary, &last,
                             &skip, marks, voiced))
            return false;
        const int64_t unit = frames ? CMP_FRAME_BYTES : 1;
        fault->from = static_cast<int64_t>(start) * unit;
        fault->to = (static_cast<int64_t>(end) + (frames ? 1 : 0)) * unit;
        fault->unreadable = false;
        if (end < start || fault->to > sigBytes[part]) return false;
    }
    return true;
}

int RglFetchPiece(RglContext* ctx, const uint8_t* list, int i, UnitPiece* out) {
    out->clear();
    const int n = I16(list);
    const int part = I16(list + 2);
    if (n < 2 || n > RGL_MAX_LIST) {
        SycMessage(SYC_ATTENTION, "reception d'uac_id de longueur incorrecte (%d)\n", n);
        return RGL_EXIT;
    }
    if (i < 0 || i > n - 2) {
        SycMessage(SYC_ATTENTION, "erreur interne: requete pour le diphone d'indice %d", i);
        SycMessage(SYC_ATTENTION, " dans une uac de longueur %d.\n", n);
        return RGL_EXIT;
    }
    RglDict* d = ctx->currentDict;
    if (d == nullptr || part < 0 || part >= d->desc.parts) {
        SycMessage(SYC_ATTENTION, "reception d'uac_id specifiant une partie de ");
        SycMessage(SYC_ATTENTION, "dictionnaire incorrecte (%d), pour la voix #%d (%s)\n", part,
                   ctx->currentVoice + 1, VoiceGet(ctx->currentVoice));
        return RGL_EXIT;
    }
    const int64_t offset = I32(list + 4 + 4 * i);
    const int64_t size = static_cast<int64_t>(I32(list + 8 + 4 * i)) - offset;
    const bool packed = d->desc.compression == 1;
    const int coding = d->desc.coding;
    int32_t start, end, first, boundary, last, skip = 0;
    int32_t marks[256];
    int16_t voiced[256];
    if (packed) {
        if (size < 16 || size > 65536 || offset < 0)
            return Bad("erreur interne: marquage de diphone incorrect\n");
        const size_t want = static_cast<size_t>(size);
        if (ctx->work.size() < want) {
            try {
                ctx->work.resize(want + want / 10);
            } catch (const std::bad_alloc&) {
                SycMessage(SYC_ATTENTION, "Allocation de memoire impossible.\n");
                return RGL_EXIT_BUFFER;
            }
        }
        if (!ReadRecord(d->seg[part], offset, static_cast<int>(size), ctx->work.data()) ||
            !RglUnpackRecord(ctx->work.data(), static_cast<int>(size), coding, d->desc.rate, &start,
                             &end, &first, &boundary, &last, &skip, marks, voiced))
            return Bad("erreur interne: marquage de diphone incorrect\n");
    } else {
        uint8_t rec[RGL_SEG_RECORD];
        if (!ReadRecord(d->seg[part], offset, RGL_SEG_RECORD, rec))
            return Bad("erreur interne: marquage de diphone incorrect\n");
        start = I32(rec + 16);
        end = I32(rec + 20);
        first = I32(rec + 36);
        boundary = I32(rec + 40);
        last = I32(rec + 44);
        for (int j = 0; j < 256; ++j) {
            marks[j] = I32(rec + 64 + 8 * j);
            voiced[j] = I16(rec + 68 + 8 * j);
        }
    }
    const int64_t pn = static_cast<int64_t>(last) - first + 1;
    const int64_t pk = static_cast<int64_t>(boundary) - first;
    if (pn <= 0 || pn > RGL_MAX_MARKS || pk < 0 || pk >= pn || first < 0 || last >= 256 ||
        last < first)
        return Bad("erreur interne: marquage de diphone incorrect\n");
    const int64_t length = static_cast<int64_t>(end) - start;
    int64_t sigOffset, sigLength;
    if (coding == DICO_CODING_FRAME) {
        const int frameBytes = packed ? CMP_FRAME_BYTES : 2 * CMP_FRAME_SAMPLES;
        out->firstFrame = start;
        out->skip = packed ? skip : 0;
        sigOffset = static_cast<int64_t>(start) * frameBytes;
        sigLength = (length + 1) * frameBytes;
    } else {
        sigOffset = start;
        sigLength = length;
    }
    if (start < 0 || length < 0 || sigOffset > INT32_MAX || sigLength > INT32_MAX)
        return Bad("erreur interne: marquage de diphone incorrect\n");
    out->offset = static_cast<int32_t>(sigOffset);
    out->length = static_cast<int32_t>(sigLength);
    out->part = part;
    out->n = static_cast<int>(pn);
    out->k = static_cast<int>(pk);
    for (int j = first; j <= last; ++j) {
        out->marks.push_back(marks[j]);
        out->voiced.push_back(voiced[j]);
    }
    out->durFactor.assign(static_cast<size_t>(out->n - 1), 1.0f);
    out->pitchFactor.assign(static_cast<size_t>(out->n - 1), 1.0f);
    out->none = out->n < 2;
    return 0;
}

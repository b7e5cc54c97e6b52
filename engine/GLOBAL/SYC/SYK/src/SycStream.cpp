// Item streams: opening and closing a task's input and output by its
// transfer method, and the calls that move items and payloads (SycGet,
// SycRead, SycKeep, SycRelease, SycTake, SycTrunc, SycPut, SycPurge), plus
// the task's private data. Called by tasks and by the run.
//
// Item stream files (methods 0 and 2) are written and read field by field,
// little-endian: kind (2), length (2), then the 4-byte data word when the
// length is 0, else the payload. A SYC_C_BOUT marker (value 1) opens every
// written stream; a marker of value 0 makes the reader swap what follows.
// Invariants: inPending is -1 while the input is closed; a task whose
// status is 16 or more does no stream work.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "SykInternal.h"
#include "syk/SycItemRing.h"
#include "syk/SykRun.h"

namespace {

// ---- byte helpers ----

void putLe16(uint8_t* p, uint16_t v) {
    // Bytes are stored by shifting, so the file format does not depend on the host's byte order or
    // on alignment.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t getLe16(const uint8_t* p) {
    // Bytes 34 12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t getLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t swap16(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}

// Reads up to n bytes, looping on short reads; the count read (less at the
// end of input) or -1 on an error.
ssize_t readFull(int fd, void* buffer, size_t n) {
    // An error gives -1 even if earlier rounds already read something; those bytes are gone from
    // the input, so callers treat the stream as lost.
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, static_cast<uint8_t*>(buffer) + got, n - got);
        if (r < 0) {
            // A signal that interrupts the call is not an error; the same read is tried again.
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

// Writes n bytes, looping on partial writes; 0 when a write stops, -1 on
// an error (errno kept).
int writeFull(int fd, const void* buffer, size_t n, bool waitWritable) {
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, static_cast<const uint8_t*>(buffer) + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (waitWritable && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd p{fd, POLLOUT, 0};
                // A non-blocking output that is full is waited for up to one second at a time. The
                // wait starts afresh after each partial write, so a slow reader that keeps
                // draining is not cut off. When the wait runs out, the write counts as failed.
                if (::poll(&p, 1, 1000) > 0) continue;
            }
            return -1;
        }
        if (w == 0) return 0;
        done += static_cast<size_t>(w);
    }
    return 1;
}

// Discards n bytes of a method-2 input by reading 512-byte pieces; a read
// error counts as nothing read. False when the input ends first.
bool skipByReading(int fd, long n) {
    uint8_t piece[512];
    while (n > 0) {
        // Asking for no more than what is left keeps the next item's header unread.
        size_t want = n > 512 ? 512 : static_cast<size_t>(n);
        ssize_t r = ::read(fd, piece, want);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            r = 0;
        }
        if (r == 0) return false;
        n -= r;
    }
    return true;
}

bool isFile(int method) {
    return method == SYC_ITF_SYC || method == SYC_ITF_NBLK;
}

// Reports the fault and records it in the task's status. The bits are OR-ed in, so earlier
// failures stay visible.
void fail(SykTask* t, int level, int bits, const char* text) {
    SYC_WHERE(t);
    SycMessage(level, "%s", text);
    t->status |= bits;
}

// Also valid with nothing held, since free accepts null. Clearing the item matters: a null
// own.data is how the other functions know that the payload is still in the file.
void freeOwn(SycFileIn* in) {
    std::free(in->own.data);
    in->own = SycItem{};
    in->ownSize = 0;
}

SycFileIn* fileIn(SykTask* t) {
    return static_cast<SycFileIn*>(t->inStream);
}
SycItemRing* ringIn(SykTask* t) {
    return static_cast<SycItemRing*>(t->inStream);
}

// Offset of the next unread byte of a block-held payload.
int heldOffset(int size, int pending) {
    // With a 100-byte payload and 40 bytes pending, 60 have been read and the next one is at
    // offset 60.
    return size - pending;
}

// Sends the SMOD request of a stream (v 1: low or empty input; v 2: near-full ring).
void sendSmod(SykTask* t, int v, int propagate, int upstream) {
    // Layout of the 16 bytes: the value at 0, propagate at 4, upstream at 6, then the task's set
    // at 8, channel at 10 and position at 12. The last two bytes stay zero.
    uint8_t p[16] = {};
    putLe32(p, static_cast<uint32_t>(v));
    putLe16(p + 4, static_cast<uint16_t>(propagate));
    putLe16(p + 6, static_cast<uint16_t>(upstream));
    putLe16(p + 8, static_cast<uint16_t>(t->set));
    putLe16(p + 10, static_cast<uint16_t>(t->channel));
    putLe16(p + 12, static_cast<uint16_t>(t->position));
    SycRequest(t, 0, 0, SYC_RQ_SMOD, 16, p);
}

// Drops the pending payload of the current input item (SycGet step 2).
bool dropPending(SykTask* t) {
    // Payload bytes nobody read still lie between here and the next header, so they must go before
    // another item can be read.
    if (t->inPending > 0) {
        switch (t->inMethod) {
        case SYC_ITF_SYC:
        case SYC_ITF_NBLK: {
            SycFileIn* in = fileIn(t);
            // A payload held in memory has already left the file; seeking as well would skip part
            // of the next item.
            if (in->own.data != nullptr) {
                freeOwn(in);
            } else if (t->inMethod == SYC_ITF_SYC) {
                // Method 0 seeks past the rest. Method 2 reads and discards it, which also works
                // on inputs that cannot seek, such as pipes.
                if (::lseek(in->fd, t->inPending, SEEK_CUR) < 0) {
                    fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_LOST,
                         "-> erreur interne, seek impossible.\n");
                    return false;
                }
            } else if (!skipByReading(in->fd, t->inPending)) {
                fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_LOST,
                     "-> fin d'entree en cours de lecture d'item.\n");
                return false;
            }
            break;
        }
        case SYC_ITF_BUFT:
            ringIn(t)->dropCurrent();
            break;
        default:
            break; // module streams: only the count goes
        }
    }
    t->inPending = 0;
    t->inputDry = 0;
    return true;
}

// Reads the next item of a file input (methods 0 and 2).
SycItem getFromFile(SykTask* t) {
    // Loops so that byte-order markers are consumed here and never reach the task.
    SycFileIn* in = fileIn(t);
    for (;;) {
        uint8_t head[4];
        ssize_t r = readFull(in->fd, head, 4);
        // An input that ends exactly between two items is a normal end and yields SYC_FIN; ending
        // inside a header is a loss.
        if (r == 0) {
            SycItem fin;
            fin.kind = SYC_FIN;
            fin.value = 2;
            return fin;
        }
        if (r < 4) { // an error, or the input ends inside the header
            fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_LOST, "-> erreur sur stream d'entree.\n");
            return SycItem{};
        }
        uint16_t kind = getLe16(head), length = getLe16(head + 2);
        // Kind and length are swapped first because ItemSwapBytes needs both in host order.
        if (!in->noSwap) {
            kind = swap16(kind);
            length = swap16(length);
        }
        SycItem item;
        item.kind = static_cast<int16_t>(kind);
        item.length = static_cast<int16_t>(length);
        // Length 0 means that the value itself follows in four bytes, so nothing is left pending.
        if (item.length == 0) {
            uint8_t word[4];
            r = readFull(in->fd, word, 4);
            if (r != 4) {
                fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_LOST,
                     r < 0 ? "-> erreur sur stream d'entree.\n"
                           : "-> fin d'entree en cours de lecture d'item.\n");
                return SycItem{};
            }
            item.value = getLe32(word);
            // The marker's number in the kind table, 257, is 0x0101 and its length is 0, so its
            // header reads the same in both byte orders. It is recognised whatever the current
            // setting and can change that setting for the items after it.
            if (kind == SYC_C_BOUT) {
                in->noSwap = item.value != 0 ? 1 : 0;
                continue;
            }
            if (!in->noSwap) ItemSwapBytes(item);
            return item;
        }
        // The 16-bit length is read as signed, so a stored 0x8000 or more comes out negative and
        // is refused.
        if (item.length < 0) {
            fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_LOST,
                 "-> item monstrueux sur stream d'entree.\n");
            return SycItem{};
        }
        // From here on inPending counts the unread payload bytes, and the reading, keeping and
        // dropping functions all work from it.
        t->inPending = item.length;
        if (!in->noSwap) {
            // The payload is read at once so it can be swapped by kind.
            uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(item.length)));
            if (block == nullptr ||
                readFull(in->fd, block, static_cast<size_t>(item.length)) != item.length) {
                std::free(block);
                // The block was not kept, so there is nothing left to hand out or skip.
                t->inPending = 0;
                fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_READ, "-> erreur sur stream d'entree.\n");
                return SycItem{};
            }
            SycItem swapped = item;
            swapped.data = block;
            ItemSwapBytes(swapped);
            // The stream owns the swapped block until it is fully read, handed over by SycKeep or
            // dropped. The returned item still has null data, so the caller sees no difference
            // from an unswapped input.
            in->own = swapped;
            in->ownSize = item.length;
        }
        return item; // payload pending: data empty
    }
}

// Copies `n` pending bytes into `buffer` from wherever they wait.
int readPending(SykTask* t, uint8_t* buffer, int n) {
    switch (t->inMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK: {
        SycFileIn* in = fileIn(t);
        if (in->own.data != nullptr) {
            // Earlier partial reads moved the start: after 60 of 100 bytes, copying resumes at
            // offset 60.
            std::memcpy(buffer, in->own.data + heldOffset(in->ownSize, t->inPending),
                        static_cast<size_t>(n));
            if (n == t->inPending) freeOwn(in);
            return n;
        }
        ssize_t r = readFull(in->fd, buffer, static_cast<size_t>(n));
        if (r != n) {
            fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_READ,
                 r < 0 ? "-> erreur sur stream d'entree.\n" : "-> fin d'entree inattendue.\n");
            return -1;
        }
        return n;
    }
    case SYC_ITF_PLAIN: {
        const SycModule* m = t->module;
        int r = (m && m->read) ? m->read(t, t->inStream, n, buffer) : -1;
        // A module that delivers fewer bytes than asked marks the task's input as failed, but the
        // bytes it did deliver are still returned.
        if (r != n) {
            t->status |= SYK_ST_INPUT_READ;
            return r < 0 ? -1 : r;
        }
        return n;
    }
    case SYC_ITF_BUFT: {
        SycItemRing* ring = ringIn(t);
        SycItem& cur = ring->current();
        // Without a block in the slot there is nothing to copy, and the caller gets an error.
        if (cur.data == nullptr) return -1;
        std::memcpy(buffer, cur.data + heldOffset(cur.length, t->inPending),
                    static_cast<size_t>(n));
        if (n == t->inPending) ring->dropCurrent();
        return n;
    }
    default:
        return -1;
    }
}

} // namespace

// The last task that called SycGet. SycGet uses it to trace a run of empty answers to the same
// task once instead of at every poll.
const SykTask* gSykLastTraced = nullptr;

// ---- private data ----

void* SycOpen(SykTask* t, int size, int flags) {
    // The block is zeroed, and a size of 0 or less still gets one byte, so null can only mean that
    // memory ran out. A block from an earlier call is not freed here; SycFreePrivateData has to
    // come first.
    void* block = std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1);
    if (block == nullptr) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL,
                   "-> malloc() impossible pour les donnees propres dans SycOpen().\n");
        return nullptr;
    }
    t->privateData = block;
    t->openFlags = flags;
    return block;
}

void* SycGetPrivateData(SykTask* t) {
    return t->privateData;
}

// Clearing the pointer makes a second call harmless.
int SycFreePrivateData(SykTask* t) {
    std::free(t->privateData);
    t->privateData = nullptr;
    return 0;
}

// Ring inputs keep their method and answer 1. Otherwise just a task of the input set may choose,
// between its module's own stream and none. Call it before SycOpenInput, which opens according to
// inMethod.
int SycSetInputMethod(SykTask* t, int flag) {
    if (t->inMethod == SYC_ITF_BUFT) return 1;
    if (t->set != SYK_SET_IN) return 0;
    t->inMethod = flag ? SYC_ITF_PLAIN : SYC_ITF_NULL;
    return 1;
}

// ---- opening and closing ----

int SycOpenInput(SykTask* t, const char* name) {
    // An absent name is treated like an empty one, which for the file methods means standard
    // input.
    if (name == nullptr) name = "";
    // -1 is the closed state. Opening twice would lose the first stream, so the second attempt is
    // refused.
    if (t->inPending != -1) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "-> try to open ( \"%s\")  yet opened input.\n", name);
        return 0;
    }
    switch (t->inMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK: {
        SycFileIn* in = new (std::nothrow) SycFileIn;
        if (in == nullptr) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "-> impossible to get memory for input  %s.\n", name);
            return 0;
        }
        if (name[0] == '\0') {
            in->fd = STDIN_FILENO;
            // Remembered so that SycCloseInput does not close the process's standard input.
            in->standard = true;
        } else {
            in->fd = ::open(name, O_RDONLY | O_CLOEXEC);
            if (in->fd < 0) {
                delete in;
                SYC_WHERE(t);
                SycMessage(SYC_PERTE_CANAL, "-> impossible to open  %s.\n", name);
                return 0;
            }
        }
        t->inStream = in;
        break;
    }
    case SYC_ITF_PLAIN: {
        void* h = (t->module && t->module->openIn) ? t->module->openIn(t, name, "") : nullptr;
        if (h == nullptr) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "-> impossible d'ouvrir l'entree %s.\n", name);
            return 0;
        }
        t->inStream = h;
        break;
    }
    case SYC_ITF_BUFT: {
        // The reader creates and owns the ring; the upstream task gets its address through
        // SykWireRing, so this opening must come before the wiring.
        SycItemRing* ring = new (std::nothrow) SycItemRing;
        if (ring == nullptr) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "-> erreur de malloc() pour buffer tournant.\n");
            return 0;
        }
        t->inStream = ring;
        break;
    }
    case SYC_ITF_NULL:
        t->inStream = nullptr;
        break;
    default:
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "-> erreur interne, methode de transfert inconnue (%d).\n",
                   t->inMethod);
        return 0;
    }
    if (t->inMethod != SYC_ITF_BUFT && t->inMethod != SYC_ITF_NULL && SycTraceLevel() >= 1) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "OUVERTURE sur %s par methode %d.\n", name[0] ? name : "stdin",
                   t->inMethod);
    }
    // Set last: a failed opening returns earlier and leaves the input marked closed, so it can be
    // tried again.
    t->inPending = 0;
    return 1;
}

int SycCloseInput(SykTask* t) {
    // Closing a closed input succeeds and does nothing.
    if (t->inPending == -1) return 1;
    const bool traced = t->inMethod != SYC_ITF_BUFT && t->inMethod != SYC_ITF_NULL;
    switch (t->inMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK: {
        SycFileIn* in = fileIn(t);
        if (in != nullptr) {
            // A swapped payload that was never fully read is still held here.
            freeOwn(in);
            if (!in->standard && in->fd >= 0) ::close(in->fd);
            delete in;
        }
        break;
    }
    case SYC_ITF_PLAIN:
        if (t->module && t->module->closeIn) t->module->closeIn(t, t->inStream);
        break;
    case SYC_ITF_BUFT:
        // The upstream task's outStream points to this same ring, so it must not put anything
        // after this.
        delete ringIn(t);
        break;
    default:
        break;
    }
    if (traced && SycTraceLevel() >= 1) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "FERMETURE\n");
    }
    t->inStream = nullptr;
    t->inPending = -1;
    return 1;
}

int SycOpenOutput(SykTask* t, const char* name) {
    if (name == nullptr) name = "";
    if (t->outState != -1) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL,
                   "-> tentative d'ouverture (sur \"%s\") d'une sortie deja ouverte.\n", name);
        return 0;
    }
    switch (t->outMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK: {
        SycFileOut* out = new (std::nothrow) SycFileOut;
        if (out == nullptr) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "-> impossible d'ouvrir la sortie %s.\n", name);
            return 0;
        }
        if (name[0] == '\0') {
            out->fd = STDOUT_FILENO;
            out->standard = true;
        } else {
            // An existing file is emptied; a new one is readable and writable by its owner alone.
            out->fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out->fd < 0) {
                delete out;
                SYC_WHERE(t);
                SycMessage(SYC_PERTE_CANAL, "-> impossible d'ouvrir la sortie %s.\n", name);
                return 0;
            }
        }
        // The marker is the bytes 01 01 00 00 01 00 00 00: kind, length 0, value 1. Reading it
        // sets noSwap, so the items that follow are taken as little-endian.
        uint8_t marker[8];
        putLe16(marker, SYC_C_BOUT);
        putLe16(marker + 2, 0);
        putLe32(marker + 4, 1);
        const int w = writeFull(out->fd, marker, sizeof marker, t->outMethod == SYC_ITF_NBLK);
        if (w != 1) {
            // The output was not yet attached to the task, so the descriptor and the structure
            // have to be released here.
            if (!out->standard) ::close(out->fd);
            delete out;
            SYC_WHERE(t);
            if (w == 0 || t->outMethod == SYC_ITF_NBLK)
                SycMessage(SYC_PERTE_CANAL,
                           "-> cloture inattendue du stream de sortie a son ouverture\n");
            else
                SycMessage(SYC_PERTE_CANAL, "-> erreur sur stream de sortie a son ouverture.\n");
            t->status |= SYK_ST_OUTPUT;
            return 0;
        }
        t->outStream = out;
        break;
    }
    case SYC_ITF_PLAIN: {
        void* h = (t->module && t->module->openOut) ? t->module->openOut(t, name) : nullptr;
        if (h == nullptr) {
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "-> impossible d'ouvrir la sortie %s.\n", name);
            return 0;
        }
        t->outStream = h;
        break;
    }
    case SYC_ITF_BUFT:
        break; // wired to the downstream ring by SykWireRing
    case SYC_ITF_NULL:
        t->outStream = nullptr;
        break;
    default:
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "-> erreur interne, methode de transfert inconnue (%d).\n",
                   t->outMethod);
        return 0;
    }
    if (t->outMethod != SYC_ITF_BUFT && t->outMethod != SYC_ITF_NULL && SycTraceLevel() >= 1) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "OUVERTURE sur %s par methode %d.\n", name[0] ? name : "stdout",
                   t->outMethod);
    }
    t->outState = 0;
    return 1;
}

int SycCloseOutput(SykTask* t) {
    // As with the input, closing twice is allowed.
    if (t->outState == -1) return 1;
    const bool traced = t->outMethod != SYC_ITF_BUFT && t->outMethod != SYC_ITF_NULL;
    switch (t->outMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK: {
        SycFileOut* out = static_cast<SycFileOut*>(t->outStream);
        if (out != nullptr) {
            if (!out->standard && out->fd >= 0) ::close(out->fd);
            delete out;
        }
        break;
    }
    case SYC_ITF_PLAIN:
        if (t->module && t->module->closeOut) t->module->closeOut(t, t->outStream);
        break;
    default:
        break; // a ring belongs to its reader
    }
    if (traced && SycTraceLevel() >= 1) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "FERMETURE\n");
    }
    t->outStream = nullptr;
    t->outState = -1;
    return 1;
}

// Copies the ring pointer made by SycOpenInput on the downstream task, which must therefore be
// open already. It also marks the upstream output open, so SycOpenOutput is not needed for a ring.
void SykWireRing(SykTask* up, SykTask* down) {
    up->outMethod = SYC_ITF_BUFT;
    up->outStream = down->inStream;
    up->outState = 0;
}

// ---- items ----

SycItem SycGet(SykTask* t) {
    // Any non-zero status stops reading here, whereas SycRead and SycPut go on until
    // SYK_ST_FAILED. The caller sees an empty item, the same as when nothing is waiting.
    if (t->inPending == -1 || t->inMethod == SYC_ITF_NULL || t->status != 0) return SycItem{};
    // Each call ends the life of the previous payload: what was not read or kept by now is
    // discarded.
    if (!dropPending(t)) return SycItem{};
    SycItem item;
    bool low = false;
    switch (t->inMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK:
        item = getFromFile(t);
        break;
    case SYC_ITF_PLAIN:
        if (t->module && t->module->get) item = t->module->get(t, t->inStream);
        // A module reports a failure as SYC_FIN with a value of 16 or more. The value goes into
        // the task's status bits and the task gets an empty item, not an end; smaller values pass
        // through as a normal end.
        if (item.kind == SYC_FIN && item.length == 0 && item.value >= 16) {
            t->status |= static_cast<int32_t>(item.value);
            item = SycItem{};
        } else if (item.length > 0 && item.data == nullptr) {
            t->inPending = item.length; // taken with the module's read hook
        }
        break;
    case SYC_ITF_BUFT: {
        SycItemRing* ring = ringIn(t);
        item = ring->get(&low);
        // An empty ring is noted in inputDry; the next successful dropPending clears it.
        if (item.kind == SYC_NULL && item.length == 0) {
            t->inputDry = 1;
        } else if (item.length != 0) {
            // The payload stays in the ring slot. For 12 bytes, inPending is 12 and the item shows
            // length -12 with null data, until SycRead, SycKeep or SycRelease deals with it or the
            // next SycGet drops it.
            t->inPending = item.length;
            item.length = static_cast<int16_t>(-item.length);
            item.data = nullptr;
        }
        break;
    }
    default:
        break;
    }
    t->getCount++;
    const bool empty = item.kind == SYC_NULL;
    if (SycTraceLevel() >= 4 && !(empty && gSykLastTraced == t)) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "< %s\n", SykItemText(item));
    }
    gSykLastTraced = t;
    // Tells the master that the input is running low, for tasks that asked for it. `low` is set by
    // the ring alone; an empty item or SYC_NIP triggers the request with any method.
    if (t->smodOnEmpty && (low || empty || item.kind == SYC_NIP)) sendSmod(t, 1, 1, 1);
    return item;
}

// Can be called repeatedly to take a payload in pieces: with 100 bytes pending, reads of 60, 60
// and 60 return 60, 40 and 0.
int SycRead(SykTask* t, void* buffer, int n) {
    if (t->status >= SYK_ST_FAILED) return -1;
    // The count is taken as a 16-bit number, and a negative one, such as an owned item's length,
    // is read as its magnitude.
    int want = static_cast<int16_t>(n);
    if (want < 0) want = -want;
    if (t->inPending <= 0) return 0;
    if (want > t->inPending) want = t->inPending;
    if (want == 0) return 0;
    const int r = readPending(t, static_cast<uint8_t*>(buffer), want);
    if (r < 0) return -1;
    // Lowered by what was delivered, which can be less than asked when a module reads short.
    t->inPending -= r;
    return r;
}

// Turns what is left of the pending payload into a block owned by the item, marked by a negative
// length. A block already in memory is handed over without a copy; otherwise one is allocated and
// filled. The caller then frees it with SycRelease or passes it to SycPut.
int SycKeep(SykTask* t, SycItem* item) {
    if (t->inPending <= 0) {
        item->length = 0;
        item->data = nullptr;
        return 0;
    }
    const int n = t->inPending;
    uint8_t* block = nullptr;
    bool taken = false;
    if (t->inMethod == SYC_ITF_BUFT) {
        SycItemRing* ring = ringIn(t);
        SycItem& cur = ring->current();
        block = cur.data;
        const int off = heldOffset(cur.length, n);
        // The item must point to the start of the allocated block so that free accepts it, so the
        // unread tail is moved to the front. The ranges may overlap, hence memmove.
        if (off > 0) std::memmove(block, block + off, static_cast<size_t>(n));
        // Forgets the slot's pointer without freeing it; dropCurrent here would free the block
        // just handed over.
        ring->releaseCurrent();
        taken = block != nullptr;
    } else if (isFile(t->inMethod) && fileIn(t)->own.data != nullptr) {
        SycFileIn* in = fileIn(t);
        block = in->own.data;
        const int off = heldOffset(in->ownSize, n);
        if (off > 0) std::memmove(block, block + off, static_cast<size_t>(n));
        // Clears the stream's pointer without free, because the block now belongs to the item.
        in->own = SycItem{};
        in->ownSize = 0;
        taken = true;
    }
    if (!taken) {
        block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
        if (block == nullptr) {
            fail(t, SYC_PERTE_CANAL, SYK_ST_NO_MEMORY, "-> erreur de malloc dans SycKeep().\n");
            item->length = 0;
            item->data = nullptr;
            return -1;
        }
        if (readPending(t, block, n) != n) {
            std::free(block);
            t->status |= SYK_ST_INPUT_READ;
            item->length = 0;
            item->data = nullptr;
            // After a failed read the position in the payload is unknown, so nothing is left
            // pending to seek or read past.
            t->inPending = 0;
            return -1;
        }
    }
    t->inPending = 0;
    item->data = block;
    item->length = static_cast<int16_t>(-n);
    return n;
}

int SycRelease(SykTask* t, SycItem* item) {
    // An owned item is simply freed, and a payload pending on the input is left alone. An item
    // straight from a ring also has a negative length but null data, so it goes on to the pending
    // case below.
    if (item != nullptr && item->length < 0 && item->data != nullptr) {
        std::free(item->data);
        item->length = 0;
        item->data = nullptr;
        return 0;
    }
    int rc = 0;
    if (t->inPending > 0) {
        switch (t->inMethod) {
        case SYC_ITF_SYC:
        case SYC_ITF_NBLK: {
            SycFileIn* in = fileIn(t);
            if (in->own.data != nullptr) {
                freeOwn(in);
            } else if (t->inMethod == SYC_ITF_SYC) {
                if (::lseek(in->fd, t->inPending, SEEK_CUR) < 0) {
                    fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_READ,
                         "-> erreur interne, seek impossible.\n");
                    rc = -1;
                }
            } else if (!skipByReading(in->fd, t->inPending)) {
                fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_READ, "-> fin d'entree inattendue.\n");
                rc = -1;
            }
            break;
        }
        case SYC_ITF_BUFT:
            ringIn(t)->dropCurrent();
            break;
        default:
            break;
        }
        // Cleared even after a failed seek or skip, so the next SycGet does not try to drop the
        // same payload again.
        t->inPending = 0;
    }
    if (item != nullptr) {
        item->length = 0;
        item->data = nullptr;
    }
    return rc;
}

// Gives an item of positive length a block of that size to fill. The contents are uninitialised,
// and the length turns negative to mark ownership.
int SycTake(SykTask* t, SycItem* item) {
    if (item->length <= 0) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "-> SycTake()pour une longueur de %d.\n", item->length);
        return -1;
    }
    uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(item->length)));
    if (block == nullptr) {
        SYC_WHERE(t);
        SycMessage(SYC_PERTE_CANAL, "-> erreur de malloc dans SycTake().\n");
        return -1;
    }
    item->data = block;
    const int n = item->length;
    item->length = static_cast<int16_t>(-n);
    return n;
}

// Shortens an owned payload without reallocating: from -100, n = 40 gives length -40 in the same
// block. It cannot lengthen one.
int SycTrunc(SykTask* t, SycItem* item, int n) {
    if (item->length >= 0 || item->data == nullptr) {
        SYC_WHERE(t);
        SycMessage(SYC_ATTENTION, "-> SycTrunc() sur donnee non-Syc.\n");
        return -1;
    }
    if (n < 0 || n > -item->length) {
        SYC_WHERE(t);
        SycMessage(SYC_ATTENTION, "-> longueur incorrecte dans SycTrunc().\n");
        return -1;
    }
    // Zero would mean an inline value, not an owned payload, so the block is freed and the item
    // emptied.
    if (n == 0) {
        std::free(item->data);
        item->data = nullptr;
        item->length = 0;
        return 0;
    }
    item->length = static_cast<int16_t>(-n);
    return n;
}

namespace {

// A failed put of an owned payload frees it and empties the item, so the
// caller neither leaks it nor frees it twice.
int putFailed(SycItem* item, bool owned) {
    if (owned) {
        std::free(item->data);
        item->data = nullptr;
        item->length = 0;
    }
    return -1;
}

} // namespace

// Sends one item by the task's output method. An owned payload (negative length) is consumed:
// written and freed, moved into the ring, or freed on a failed write or a full ring. A payload of
// positive length stays the caller's.
int SycPut(SykTask* t, SycItem* item) {
    if (item != nullptr && SycTraceLevel() > 3) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "> %s\n", SykItemText(*item));
    }
    if (item == nullptr) return 0;
    // Length without data means that the payload is still pending on an input; it has to be
    // fetched with SycKeep or SycRead first.
    if (item->length != 0 && item->data == nullptr) {
        fail(t, SYC_PERTE_CANAL, SYK_ST_PURGE_SEEK,
             "-> transmission de donnees non acquises dans SycPut().\n");
        return -1;
    }
    const bool owned = item->length < 0;
    const int size = owned ? -item->length : item->length;
    // Empty and no-operation items, and anything sent to a closed or null output, are counted as
    // put and dropped. An owned payload is still freed, as the caller has given it up.
    if (item->kind == SYC_NULL || item->kind == SYC_NOP || t->outState == -1 ||
        t->outMethod == SYC_ITF_NULL) {
        t->putCount++;
        const int len = item->length;
        if (owned) {
            std::free(item->data);
            item->data = nullptr;
            item->length = 0;
        }
        return len;
    }
    if (t->status >= SYK_ST_FAILED) return putFailed(item, owned);
    int result = 0;
    bool nearFull = false;
    switch (t->outMethod) {
    case SYC_ITF_SYC:
    case SYC_ITF_NBLK: {
        SycFileOut* out = static_cast<SycFileOut*>(t->outStream);
        uint8_t head[8];
        putLe16(head, static_cast<uint16_t>(item->kind));
        // The file holds the plain size; the sign that marks ownership has no meaning outside the
        // process.
        putLe16(head + 2, static_cast<uint16_t>(size));
        int w;
        if (size == 0) {
            putLe32(head + 4, item->value);
            w = writeFull(out->fd, head, 8, t->outMethod == SYC_ITF_NBLK);
            result = 8;
        } else {
            w = writeFull(out->fd, head, 4, t->outMethod == SYC_ITF_NBLK);
            if (w == 1)
                w = writeFull(out->fd, item->data, static_cast<size_t>(size),
                              t->outMethod == SYC_ITF_NBLK);
            result = 4 + size;
        }
        if (w != 1) {
            // A write that stops with 0 sets no errno, so a broken pipe is reported for it.
            const int err = w == 0 ? EPIPE : errno;
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL, "-> erreur %d sur stream de sortie.\n", err);
            t->status |= SYK_ST_OUTPUT;
            return putFailed(item, owned);
        }
        break;
    }
    case SYC_ITF_PLAIN: {
        // The module sees a positive length in a copy, so the sign of the caller's item survives
        // for the free further down. That free follows at once, so the module must not hold on to
        // an owned payload's pointer.
        SycItem copy = *item;
        copy.length = static_cast<int16_t>(size);
        result = (t->module && t->module->put) ? t->module->put(t, t->outStream, &copy) : -1;
        break;
    }
    case SYC_ITF_BUFT: {
        SycItemRing* ring = static_cast<SycItemRing*>(t->outStream);
        SycItem slot = *item;
        slot.length = static_cast<int16_t>(size);
        bool copied = false;
        if (size > 0 && !owned) {
            // The reader frees each payload it takes from the ring, so a block the caller keeps
            // has to be duplicated first.
            slot.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
            if (slot.data == nullptr) {
                fail(t, SYC_PERTE_CANAL, SYK_ST_NO_MEMORY,
                     "-> erreur de malloc dans SycPut()/SYC_ITF_BUFT.\n");
                return -1;
            }
            std::memcpy(slot.data, item->data, static_cast<size_t>(size));
            copied = true;
        }
        if (size == 0) slot.data = nullptr;
        bool put = ring != nullptr && ring->put(slot, &nearFull);
        if (!put && ring != nullptr && t->nextGo != nullptr && t->next != nullptr &&
            t->status < SYK_ST_FAILED) {
            // A task that puts more in one step than the ring holds (a long
            // sentence's output): the downstream task takes what is there,
            // nested as SykGo's answer 2 would run it, and the put goes on.
            SykCallNext(t);
            // One retry only. If the downstream task took nothing, the ring is still full and the
            // put fails.
            put = ring->put(slot, &nearFull);
        }
        if (!put) {
            // Just the duplicate is freed here; putFailed frees an owned block, and a caller's own
            // block is left to the caller.
            if (copied) std::free(slot.data);
            SYC_WHERE(t);
            SycMessage(SYC_PERTE_CANAL,
                       "-> full buffer in SycPut()/SYC_ITF_BUFT. Increase SYC_GO_MAX_ITEM value ( "
                       "greater than %d) in global/syc/sykimpl\n",
                       t->putCount);
            t->status |= SYK_ST_OUTPUT;
            return putFailed(item, owned);
        }
        // The count is 8 for the item plus the payload bytes actually copied, so an owned payload
        // of 100 bytes moved by pointer counts 8, and a copied one 108.
        result = copied ? 8 + size : 8;
        if (owned) {
            // The ring now holds the block; emptying the item keeps the caller from freeing it as
            // well.
            item->length = 0;
            item->data = nullptr;
        }
        break;
    }
    default:
        return -1;
    }
    t->outState = 0;
    t->putCount++;
    // Ring output is left out because the reader frees that block later.
    if (owned && t->outMethod != SYC_ITF_BUFT) {
        std::free(item->data);
        item->data = nullptr;
        item->length = 0;
    }
    // The request goes out once: the transient state set here blocks repeats until it is changed
    // elsewhere.
    if (nearFull && t->transient != SYK_TRANSIENT_DRAIN) {
        sendSmod(t, 2, 0, 0);
        t->transient = SYK_TRANSIENT_DRAIN;
    }
    return result;
}

// Discards input to a depth set by `level` and by the method. Level 0 drops at most the current
// payload; a ring is drained from level 1, methods read item by item from level 2, and a seekable
// file jumps to its end from level 3.
int SycPurge(SykTask* t, int level) {
    if (SycTraceLevel() > 2) {
        SYC_WHERE(t);
        SycMessage(SYC_TRACE, "%s\n", "PURGE");
    }
    if (t->inPending == -1 || t->inMethod == SYC_ITF_NULL || t->status > 15) return 0;
    switch (t->inMethod) {
    case SYC_ITF_SYC: {
        SycFileIn* in = fileIn(t);
        // Noted before freeOwn clears it: a held payload has already been read from the file, so
        // no seek past it is needed.
        const bool held = in->own.data != nullptr;
        freeOwn(in);
        if (level > 2) {
            if (::lseek(in->fd, 0, SEEK_END) < 0)
                fail(t, SYC_PERTE_CANAL, SYK_ST_PURGE_SEEK,
                     "-> erreur interne, seek de purge impossible.\n");
        } else if (t->inPending > 0 && !held && ::lseek(in->fd, t->inPending, SEEK_CUR) < 0) {
            fail(t, SYC_PERTE_CANAL, SYK_ST_INPUT_READ, "-> erreur interne, seek impossible.\n");
        }
        t->inPending = 0;
        break;
    }
    case SYC_ITF_NBLK: {
        SycFileIn* in = fileIn(t);
        if (in->own.data != nullptr)
            freeOwn(in);
        else if (t->inPending > 0)
            skipByReading(in->fd, t->inPending);
        t->inPending = 0;
        if (level >= 2) {
            // The end of the input (SYC_FIN) also ends the purge: a file at
            // its end would otherwise answer SYC_FIN for ever.
            for (;;) {
                SycItem it = SycGet(t);
                if (it.kind == SYC_NULL || it.kind == SYC_PURGE || it.kind == SYC_FIN) break;
            }
            // The item that ended the loop may itself have a payload pending.
            dropPending(t);
        }
        break;
    }
    case SYC_ITF_PLAIN:
        t->inPending = 0;
        if (level >= 2) {
            for (;;) {
                SycItem it = SycGet(t);
                if (it.kind == SYC_NULL || it.kind == SYC_PURGE || it.kind == SYC_NIP ||
                    it.kind == SYC_FIN)
                    break;
            }
            t->inPending = 0;
        }
        break;
    case SYC_ITF_BUFT: {
        SycItemRing* ring = ringIn(t);
        // Calls the ring directly instead of SycGet, so draining sends no low-input request and
        // does not change getCount.
        ring->dropCurrent();
        t->inPending = 0;
        if (level > 0) {
            for (;;) {
                SycItem it = ring->get(nullptr);
                if (it.kind == SYC_NULL && it.length == 0) break;
                ring->dropCurrent();
                // Stops behind the end item, so whatever was put after it stays in the ring for
                // the next reading.
                if (it.kind == SYC_FIN) break;
            }
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

// The descending half-Hanning windows of the synthesis: the table built once
// into static data ("Fenetres_de_Hanning", so an image can hold it), its
// decoded copy in the task's context, and windows of other lengths computed
// per period. Between two pre-computed lengths a window is a flat-topped
// variant of the shorter one, sharing the next window's samples.
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "TdsRecord.h"
#include "syk/SycMessage.h"
#include "tds/TdsSynthesis.h"

// Supplies the falling half-cosine weights by length. BuildWindowTable fills a block of static
// data with one offset per length and the samples; TdsAttachWindows checks that block and copies
// it into the context. GetWindow then hands out a pointer into the copy, or a newly allocated
// curve for a length the table does not serve, and ReleaseWindow ends its use. Table windows
// belong to the context, so their pointers hold only until the next attach.
#define TDS_SOURCE "waveform/TDS/TdsWindows.cpp"

// rangeArg points to two ints, the shortest and the longest length. The block holds its size, the
// number 2, one offset per length in bytes from the block's start, then the float samples. A
// return of 0 leaves the entry's handle and state as they were.
int BuildWindowTable(int zone, SycStad entry, void* rangeArg) {
    const int* range = static_cast<const int*>(rangeArg);
    const int min = range[0], max = range[1];
    // An empty range succeeds without a table; TdsAttachWindows accepts a zero handle when
    // windowMax is below windowMin.
    if (max < min) {
        entry.setState(SYC_STAD_LOADED);
        return 1;
    }
    std::vector<bool> pre(static_cast<size_t>(max - min + 1), false);
    pre[0] = true;
    int count = 1;
    long sum = min;
    for (int g = min;;) {
        // The product is cut to a whole number: from 20 the lengths run 24, 29, 35, while 4 gives
        // 4.92 and so 4 again.
        int next = static_cast<int>(static_cast<float>(g) * 1.23f);
        if (next <= g) next = g + 1; // a short range cannot stall the growth
        g = next;
        if (g >= max) break;
        pre[static_cast<size_t>(g - min)] = true;
        ++count;
        sum += g;
    }
    // The longest length needs samples of its own, because the lengths below it borrow from the
    // next pre-computed window.
    if (max > min) {
        pre.back() = true;
        ++count;
        sum += max;
    }
    SycMessage(SYC_TRACE, "\t         \t\t%d fenetres pre-calculees\n", count);

    const int lengths = max - min + 1;
    const uint32_t size = static_cast<uint32_t>((sum + lengths) * 4 + 8);
    const uint32_t off = SycStaticDataMalloc(zone, size);
    if (off == 0) {
        SycMessage(SYC_ATTENTION,
                   "allocation de memoire pour la table des fenetres de Hanning impossible.\n");
        return 0;
    }
    uint8_t* table = SycStaticPtr(zone, off);
    TdsPut32(table, size);
    TdsPut32(table + 4, 2);
    const uint32_t dataAt = 8 + static_cast<uint32_t>(lengths) * 4;
    const long dataSamples = sum;
    long o = 0;
    int m = min;
    int between = 0, seen = 0; // lengths after the last pre-computed one
    for (int k = 0; k < lengths; ++k) {
        const int L = min + k;
        long at;
        if (pre[static_cast<size_t>(k)]) {
            at = o;
            const int u = L;
            if (o + u > dataSamples) {
                SycMessage(SYC_ATTENTION,
                           "Depassement de la zone d'allocation des fenetres (%d %d %d),ligne %d, "
                           "fichier %s\n",
                           min, k, max, __LINE__, TDS_SOURCE);
                SycStaticDataFree(zone, off);
                return 0;
            }
            uint8_t* w = table + dataAt + o * 4;
            // The slope keeps the previous pre-computed length m, centred in u samples: u = 24 and
            // m = 20 give 2 ones, 20 cosine samples and 2 zeros. The first window has m equal to u
            // and is all slope.
            const int ones = (u - m) / 2;
            const float step = static_cast<float>(std::numbers::pi / m);
            int j = 0;
            for (; j < ones; ++j)
                TdsPutF32(w + j * 4, 1.0f);
            for (int q = 0; q < m && j < u; ++q, ++j)
                TdsPutF32(w + j * 4, (std::cos(static_cast<float>(q) * step) + 1.0f) * 0.5f);
            for (; j < u; ++j)
                TdsPutF32(w + j * 4, 0.0f);
            o += u;
            m = u;
            between = 0;
            for (int n = k + 1; n < lengths && !pre[static_cast<size_t>(n)]; ++n)
                ++between;
            seen = 0;
        } else {
            // o is already the start of the next pre-computed window, whose samples are written
            // later. Between 20 and 24, o = 20 and between = 3: lengths 21 and 22 start at 21 and
            // length 23 at 20, so each run holds the whole 20-sample slope.
            at = o + between / 2 - seen / 2;
            ++seen;
            if (at < 0 || at + L > dataSamples) {
                SycMessage(SYC_ATTENTION,
                           "Depassement de la zone d'allocation des fenetres (%d %d %d),ligne %d, "
                           "fichier %s\n",
                           min, k, max, __LINE__, TDS_SOURCE);
                SycStaticDataFree(zone, off);
                return 0;
            }
        }
        TdsPut32(table + 8 + k * 4, dataAt + static_cast<uint32_t>(at) * 4);
    }
    entry.setHandle(off);
    entry.setState(SYC_STAD_LOADED);
    SycMessage(SYC_TRACE, "\t         \t\t%d octets\n", static_cast<int>(size));
    return 1;
}

// The context's windowMin and windowMax must be the range the table was built with, since the
// place of the samples is worked out from them. windowEntry is set only once every offset has
// passed.
bool TdsAttachWindows(TdsContext* ctx, SycStad entry) {
    ctx->windowSamples.clear();
    ctx->windowStart.clear();
    ctx->windowReversed.clear();
    ctx->windowReversedAt.clear();
    if (!entry || entry.handle() == 0) return ctx->windowMax < ctx->windowMin;
    const uint8_t* table = entry.data();
    const uint32_t size = static_cast<uint32_t>(TdsI32(table));
    const int lengths = ctx->windowMax - ctx->windowMin + 1;
    const uint32_t dataAt = 8 + static_cast<uint32_t>(lengths) * 4;
    if (size < dataAt || TdsI32(table + 4) != 2) return false;
    const uint32_t samples = (size - dataAt) / 4;
    ctx->windowSamples.resize(samples);
    for (uint32_t i = 0; i < samples; ++i)
        ctx->windowSamples[i] = TdsF32(table + dataAt + i * 4);
    for (int k = 0; k < lengths; ++k) {
        const uint32_t at = static_cast<uint32_t>(TdsI32(table + 8 + k * 4));
        // The subtraction is unsigned and wraps when at lies below dataAt; the first test below
        // rejects that case before index is used.
        const uint32_t index = (at - dataAt) / 4;
        // An image could be damaged: every window must lie inside the data.
        if (at < dataAt || (at - dataAt) % 4 != 0 || index + ctx->windowMin + k > samples)
            return false;
        ctx->windowStart.push_back(static_cast<int32_t>(index));
    }
    // Room for every length backwards; pages are touched only when used.
    ctx->windowReversedAt.assign(static_cast<size_t>(lengths), -1);
    // This is the sum of all the lengths, plus one: for 20 to 24, 5 * 44 / 2 = 110.
    ctx->windowReversed.reserve(static_cast<size_t>(lengths) *
                                static_cast<size_t>(ctx->windowMin + ctx->windowMax) / 2 + 1);
    ctx->windowEntry = entry;
    return true;
}

namespace {

// The table window of `length` backwards, made on first use.
const float* ReversedWindow(TdsContext* ctx, int length, const float* w) {
    // A length below windowMin wraps to a huge k and fails the size test.
    const size_t k = static_cast<size_t>(length - ctx->windowMin);
    if (k >= ctx->windowReversedAt.size()) return nullptr;
    int32_t& at = ctx->windowReversedAt[k];
    if (at < 0) {
        std::vector<float>& r = ctx->windowReversed;
        // Never past the room reserved at attach: a handed-out window stays.
        if (r.capacity() - r.size() < static_cast<size_t>(length)) return nullptr;
        at = static_cast<int32_t>(r.size());
        for (int j = length - 1; j >= 0; --j)
            r.push_back(w[j]);
    }
    return ctx->windowReversed.data() + at;
}

} // namespace

// The caller gives the result back through ReleaseWindow and reads at most usable samples, which
// can be fewer than length. reversed can be null even when w is set.
TdsWindow GetWindow(TdsContext* ctx, int length) {
    TdsWindow w;
    if (length <= 0) return w;
    // windowMax itself is excluded and takes the computed path.
    if (length >= ctx->windowMin && length < ctx->windowMax && !ctx->windowStart.empty()) {
        w.w = ctx->windowSamples.data() +
              ctx->windowStart[static_cast<size_t>(length - ctx->windowMin)];
        w.usable = length;
        w.reversed = ReversedWindow(ctx, length, w.w);
        return w;
    }
    // The window and, after it, the same backwards.
    w.owned = new (std::nothrow) float[2 * static_cast<size_t>(length)];
    // Without memory, the table's window of 21 stands in. owned stays null, so ReleaseWindow will
    // not delete the context's samples.
    if (w.owned == nullptr) {
        if (!ctx->windowStart.empty() && 21 >= ctx->windowMin && 21 < ctx->windowMax) {
            w.w = ctx->windowSamples.data() +
                  ctx->windowStart[static_cast<size_t>(21 - ctx->windowMin)];
            w.usable = length < 21 ? length : 21;
        }
        return w;
    }
    w.owned[0] = 1.0f;
    if (length > 1) {
        // Dividing by length - 1 brings the last sample down to 0: length 3 gives 1, 0.5, 0.
        // Length 1 would divide by zero and keeps its single 1.
        const float step = static_cast<float>(std::numbers::pi / (length - 1));
        for (int j = 1; j < length; ++j)
            w.owned[j] = (std::cos(static_cast<float>(j) * step) + 1.0f) * 0.5f;
    }
    for (int j = 0; j < length; ++j)
        w.owned[length + j] = w.owned[length - 1 - j];
    w.w = w.owned;
    w.reversed = w.owned + length;
    w.usable = length;
    return w;
}

// Only computed windows have owned set; for table windows the delete acts on null. Clearing the
// pointers makes a second call harmless.
void ReleaseWindow(TdsWindow& w) {
    delete[] w.owned;
    w.owned = nullptr;
    w.w = nullptr;
    w.reversed = nullptr;
}

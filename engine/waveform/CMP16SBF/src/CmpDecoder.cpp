// The decoder of the compressed sound base: the Huffman trees built from the
// two code texts, the work buffers, and the decoding of frames into samples
// (power indices, vector indices and signs, coefficient values with noise
// fill, inverse MDCT through a DCT-IV computed with a K/2-point complex FFT,
// overlap-add with the sine window). Every index taken from the data (a
// category, a power index, a digit) is checked before it addresses a table;
// an out-of-range one contributes nothing.
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmp16sbf/CompressedBase.h"
#include "syk/SycMessage.h"

// Decoding runs in two stages. PrepareDecoder comes first: with the nine files loaded, it parses
// the code texts into trees, checks the frame geometry and sets up the transform. DecodeUnitSignal
// then walks a unit frame by frame, unpacking bits into power and vector indices, turning these
// into coefficients and passing them to CmpInverseTransform. The index and coefficient buffers
// belong to the base, but the overlap memory and the noise seed are shared by the process, so a
// frame's samples depend on what was decoded before it.
#define CMP_SOURCE "waveform/CMP16SBF/CmpDecoder.cpp"

namespace {

int Get16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
int32_t Get32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}
// Assembling the bits byte by byte makes the result independent of the host's byte order and of
// alignment; the doubles of the noise block start at offset 4.
double GetDouble(const uint8_t* p) {
    uint64_t b = 0;
    for (int i = 0; i < 8; ++i)
        b |= static_cast<uint64_t>(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}

// Process-wide transform state and noise seed.
struct Transform {
    int K = 0;
    std::vector<double> window;                  // w(n), n < 2K
    std::vector<std::complex<double>> pre, post; // DCT-IV twiddles (K/2 each)
    std::vector<std::complex<double>> roots;     // FFT roots (K/4)
    std::vector<double> overlap;                 // y_prev(K + n) w(K + n), n < K
    std::vector<std::complex<double>> t;         // per-frame work: FFT input (K/2)
    std::vector<double> u;                       // and the DCT-IV (K)
};
Transform gT;
uint32_t gSeed = 0;

// Must run before Fft and CmpInverseTransform, which read these tables without filling them. It
// also clears the overlap memory, dropping the tail of the last decoded frame. K/2 has to be a
// power of two for Fft.
void SetupTransform(int K) {
    const int H = K / 2;
    gT.K = K;
    gT.window.resize(static_cast<size_t>(2 * K));
    // For this window w(n)² + w(n + K)² = 1, so the falling half of one frame and the rising half
    // of the next overlap without a change of level.
    for (int n = 0; n < 2 * K; ++n)
        gT.window[n] = std::sin(M_PI * (n + 0.5) / (2.0 * K));
    gT.pre.resize(static_cast<size_t>(H));
    gT.post.resize(static_cast<size_t>(H));
    for (int n = 0; n < H; ++n) {
        gT.pre[n] = std::polar(1.0, -M_PI * (4 * n + 1) / (4.0 * K));
        gT.post[n] = std::polar(1.0, -M_PI * n / K);
    }
    gT.roots.resize(static_cast<size_t>(H / 2 > 0 ? H / 2 : 1));
    for (int i = 0; i < H / 2; ++i)
        gT.roots[i] = std::polar(1.0, -2.0 * M_PI * i / H);
    gT.overlap.assign(static_cast<size_t>(K), 0.0);
    gT.t.assign(static_cast<size_t>(H), {});
    gT.u.assign(static_cast<size_t>(K), 0.0);
}

// In-place radix-2 FFT of H (a power of two) points.
void Fft(std::complex<double>* a, int H) {
    // Puts the points in bit-reversed order: j counts with its carry running from the top bit
    // down, so for H = 8, i = 1, 2, 3 give j = 4, 2, 6. The test i < j swaps each pair once; a
    // second swap would undo the first.
    for (int i = 1, j = 0; i < H; ++i) {
        int bit = H >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (int len = 2; len <= H; len <<= 1) {
        const int step = H / len;
        for (int i = 0; i < H; i += len)
            for (int j = 0; j < len / 2; ++j) {
                // The roots are those of the full size H, and shorter stages skip through them:
                // with H = 128 and len = 4, step is 32 and j = 1 takes root 32, a quarter turn. H
                // must therefore be half the K given to SetupTransform.
                const std::complex<double> w = gT.roots[static_cast<size_t>(j * step)];
                const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
            }
    }
}

// Halves round away from zero (2.5 to 3, -2.5 to -3), and the clamp before the cast makes a loud
// peak clip instead of wrapping round.
int16_t Round16(double v) {
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return static_cast<int16_t>(r < -32768.0 ? -32768 : r > 32767.0 ? 32767 : r);
}

bool TreeFail(int pos) {
    std::fprintf(stderr, "Pb traitement (%d), ligne %d, fichier %s\n", pos, __LINE__, CMP_SOURCE);
    return false;
}

// The splitting step: codes `rows` (cells 1, 0, -1 end, -2 beyond) reaching
// node `at` with bit position `pos`.
bool Split(CmpTree* tree, int at, const std::vector<std::vector<int8_t>>& rows,
           const std::vector<int16_t>& codes, int pos) {
    // Sorts the codes by their bit at `pos`. Two used branches make an inner node, ends alone make
    // a leaf, and a node with a single branch fails. Codes 0, 10 and 11 give the root, nodes 1 and
    // 2 for its bits 1 and 0, then leaves 3 (code 11) and 4 (code 10) under node 1.
    std::vector<int16_t> ones, zeros, ends;
    for (int16_t c : codes) {
        const int8_t cell = rows[c][pos];
        if (cell == 1)
            ones.push_back(c);
        else if (cell == 0)
            zeros.push_back(c);
        else if (cell == -1)
            ends.push_back(c);
    }
    // Codes ending here are ignored when both branches go on. A zero-length entry of a
    // vector-index table thus gets no leaf, while the other entries keep their positions.
    if (!ones.empty() && !zeros.empty()) {
        const int one = static_cast<int>(tree->nodes.size());
        tree->nodes.emplace_back();
        tree->nodes.emplace_back();
        // Nodes are reached by index because adding the children may move the whole vector.
        // Children come in pairs, which CmpDecodeSymbol relies on.
        tree->nodes[at].one = one;
        tree->nodes[at].zero = one + 1;
        return Split(tree, one, rows, ones, pos + 1) && Split(tree, one + 1, rows, zeros, pos + 1);
    }
    if (ones.empty() && zeros.empty() && !ends.empty()) {
        CmpTreeNode& leaf = tree->nodes[at];
        leaf.symbols = ends;
        leaf.symbol = ends[0];
        leaf.count = static_cast<int16_t>(ends.size());
        return true;
    }
    return TreeFail(pos);
}

// Parses the two code texts into trees; false on a malformed text.
bool ParseTables(const uint8_t* block, bool rms, std::vector<CmpTree>* trees) {
    const std::string text(reinterpret_cast<const char*>(block + 4),
                           static_cast<size_t>(Get32(block)));
    const char* p = text.c_str();
    // Reads the next number and moves p past it. It fails at the end of the text, so a table cut
    // short is rejected rather than filled with zeros.
    auto num = [&](double* v) {
        char* end;
        *v = std::strtod(p, &end);
        if (end == p || !std::isfinite(*v)) return false;
        p = end;
        return true;
    };
    double count;
    if (!num(&count) || count < 0 || count > 10000) return false;
    // A table without entries still keeps its place as an empty tree, since the decoder picks
    // trees by region number or category.
    trees->assign(static_cast<size_t>(count), CmpTree{});
    for (CmpTree& t : *trees) {
        double dn;
        if (!num(&dn) || dn > 32767) return false; // positions are 16-bit
        const int n = static_cast<int>(dn);
        if (n < 1) continue;
        // A table is stored by columns: n lengths, n code values and, for power indices only, n
        // symbol values.
        std::vector<double> len(static_cast<size_t>(n)), val(static_cast<size_t>(n)),
            sym(static_cast<size_t>(n));
        for (double& v : len)
            if (!num(&v)) return false;
        for (double& v : val)
            if (!num(&v)) return false;
        if (rms)
            for (double& v : sym)
                if (!num(&v)) return false;
        std::vector<int> lengths;
        std::vector<uint32_t> values;
        for (int i = 0; i < n; ++i) {
            // Power-index entries without a code are left out, and t.values is filled in step so
            // that a leaf's position indexes it. Vector-index entries all stay, because there the
            // position itself is the number whose digits are the indices.
            if (rms && len[i] == 0) continue;
            if (len[i] < 0 || len[i] > 32 || val[i] < 0 || val[i] > 4294967295.0) return false;
            lengths.push_back(static_cast<int>(len[i]));
            values.push_back(static_cast<uint32_t>(val[i]));
            if (rms) t.values.push_back(static_cast<int32_t>(sym[i]));
        }
        if (lengths.empty()) continue;
        if (!CmpBuildTree(lengths, values, &t)) return false;
    }
    return true;
}

} // namespace

bool CmpBuildTree(const std::vector<int>& lengths, const std::vector<uint32_t>& values,
                  CmpTree* tree) {
    const size_t n = lengths.size();
    int m = 0;
    for (int l : lengths)
        m = l > m ? l : m;
    // The extra cell holds the end mark of the longest code. Split follows a row only while its
    // cells are bits, so it stops at that mark.
    std::vector<std::vector<int8_t>> rows(n, std::vector<int8_t>(static_cast<size_t>(m) + 1, -2));
    for (size_t i = 0; i < n; ++i) {
        // CnvCod: the l bits of the value, most significant first.
        uint64_t v = values[i];
        const int l = lengths[i];
        // c is the weight of the top bit; length 0 is set apart to avoid a negative shift. Value 5
        // in 3 bits gives 1 (5 >= 4, leaving 1), then 0 (1 < 2), then 1.
        uint64_t c = l > 0 ? uint64_t{1} << (l - 1) : 0;
        for (int b = 0; b < l; ++b, c >>= 1) {
            if (v >= c) {
                rows[i][b] = 1;
                v -= c;
            } else {
                rows[i][b] = 0;
            }
        }
        rows[i][l] = -1;
    }
    std::vector<int16_t> all(n);
    for (size_t i = 0; i < n; ++i)
        all[i] = static_cast<int16_t>(i);
    tree->nodes.assign(1, CmpTreeNode{});
    tree->coded = static_cast<int>(n);
    if (!Split(tree, 0, rows, all, 0)) {
        tree->nodes.clear();
        return false;
    }
    return true;
}

int CmpDecodeSymbol(const CmpTree& tree, const int16_t* bits, int frameBits, int* pos) {
    if (tree.empty()) return -1;
    int at = 0;
    // A leaf has no children, so testing `one` is enough. A root that is itself a leaf returns its
    // symbol without using a bit.
    while (tree.nodes[at].one >= 0) {
        if (*pos >= frameBits) return -1;
        at = bits[(*pos)++] ? tree.nodes[at].one : tree.nodes[at].zero;
    }
    return tree.nodes[at].symbol;
}

void CmpResetDecoderState(uint32_t seed) {
    gSeed = seed;
    std::fill(gT.overlap.begin(), gT.overlap.end(), 0.0);
}

void CmpInverseTransform(const double* X, int K, int16_t* out) {
    const int H = K / 2;
    // Work buffers sized with the transform: no allocation per frame.
    if (gT.t.size() < static_cast<size_t>(H)) gT.t.resize(static_cast<size_t>(H));
    if (gT.u.size() < static_cast<size_t>(K)) gT.u.resize(static_cast<size_t>(K));
    std::complex<double>* t = gT.t.data();
    // Packs K real inputs into K/2 complex points, even coefficients going up and odd ones coming
    // down: with K = 256, n = 0 pairs X[0] with X[255] and n = 127 pairs X[254] with X[1]. The
    // results are unpacked into u in the same pattern.
    for (int n = 0; n < H; ++n)
        t[n] = std::complex<double>(X[2 * n], X[K - 1 - 2 * n]) * gT.pre[n];
    Fft(t, H);
    double* u = gT.u.data(); // DCT-IV of X
    for (int q = 0; q < H; ++q) {
        const std::complex<double> c = t[q] * gT.post[q];
        u[2 * q] = c.real();
        u[K - 1 - 2 * q] = -c.imag();
    }
    // y(n) = u extended (even about -1/2, odd about K - 1/2) at n + K/2.
    auto y = [&](int n) {
        const int m = n + K / 2;
        if (m < K) return u[m];
        if (m < 2 * K) return -u[2 * K - 1 - m];
        return -u[m - 2 * K];
    };
    const double gain = 2.0 * std::sqrt(2.0);
    for (int n = 0; n < K; ++n) {
        // The tail of the previous frame must be used before the next line replaces it with this
        // frame's second half.
        out[n] = Round16(gain * (gT.overlap[n] + y(n) * gT.window[n]));
        gT.overlap[n] = y(K + n) * gT.window[K + n];
    }
}

int PrepareDecoder(CompressedBase* b) {
    if (b == nullptr) return 0;
    if (b->prepared) return 1;
    // Refusing before anything is changed lets the caller load the files and call again.
    for (const SycStad& f : b->files)
        if (!f || f.state() != SYC_STAD_LOADED) return 0;
    const uint8_t* qmlt = b->files[CMP_QMLT].data();
    b->quantisers = Get32(qmlt);
    if (!ParseTables(b->files[CMP_HUF_MLT].data(), false, &b->mltTrees) ||
        !ParseTables(b->files[CMP_HUF_RMS].data(), true, &b->rmsTrees)) {
        b->mltTrees.clear();
        b->rmsTrees.clear();
        return 0;
    }
    // A frame of 16 ms at 16000 gives K = 256, and a window of 32 ms gives L = 512. The test below
    // accepts only these sizes, and regions that fit in K coefficients, which keeps the region
    // loops inside their buffers.
    b->K = b->number(CMP_FRAME_MS) * b->number(CMP_RATE_K) / 1000;
    b->L = b->number(CMP_WINDOW_MS) * b->number(CMP_RATE_L) / 1000;
    b->regions = b->number(CMP_REGIONS);
    b->regionWidth = b->number(CMP_REGION_WIDTH);
    if (b->K != CMP_FRAME_SAMPLES || b->L != 2 * b->K || b->regions < 1 ||
        b->regions > CMP_MAX_REGIONS || b->regionWidth < 1 || b->regions * b->regionWidth > b->K) {
        SycMessage(SYC_PERTE_CANAL,
                   "Trame de decompression incorrecte (K %d, L %d, regions %d x %d)\n", b->K, b->L,
                   b->regions, b->regionWidth);
        b->mltTrees.clear();
        b->rmsTrees.clear();
        return 0;
    }
    b->bandMap.assign(static_cast<size_t>(b->K), -1);
    for (int j = 0; j < b->regions * b->regionWidth; ++j)
        b->bandMap[j] = static_cast<int16_t>(j / b->regionWidth);
    b->sampleBuffer.assign(static_cast<size_t>(b->L), 0);
    b->regionIndex.assign(static_cast<size_t>(b->regions), 0);
    b->vectorIndex.assign(static_cast<size_t>(b->K), 0);
    b->signs.assign(static_cast<size_t>(b->K), 0);
    b->coefficients.assign(static_cast<size_t>(b->K), 0.0);
    b->frameBytes = CMP_FRAME_BYTES;
    b->frameBits = b->frameBytes * 8;
    b->bits.assign(static_cast<size_t>(b->frameBits), 0);
    const uint8_t* seq = b->files[CMP_SEQUENCE].data();
    b->seqEntries = Get16(seq + CMP_SEQ_OFF_ENTRIES);
    b->seqBytesPer = Get16(seq + CMP_SEQ_OFF_BYTES_PER);
    for (int i = 0; i < 3; ++i)
        b->seqValues[i] = Get16(seq + CMP_SEQ_OFF_VALUES + 2 * i);
    SetupTransform(b->K);
    // Set last, so that after a failure above the base stays unprepared and DecodeUnitSignal
    // refuses it.
    b->prepared = true;
    return 1;
}

namespace {

// Decodes one frame's coefficients into b->coefficients.
void DecodeCoefficients(CompressedBase* b, const uint8_t* frame, const uint8_t* categories,
                        size_t categoryBytes, size_t categoryAt) {
    const int K = b->K;
    for (int i = 0; i < b->frameBytes; ++i)
        for (int j = 0; j < 8; ++j)
            b->bits[8 * i + j] = static_cast<int16_t>((frame[i] >> (7 - j)) & 1);
    // Two regions share a byte, the even one in the high half: hex 25 gives category 2, then 5.
    // Past the table the answer is 7, which takes no bits from the frame.
    auto category = [&](int r) {
        const size_t at = categoryAt + static_cast<size_t>(r / 2);
        if (at >= categoryBytes) return 7;
        return (r % 2 == 0) ? categories[at] >> 4 : categories[at] & 15;
    };
    int pos = 0;
    // Power indices; after a symbol that cannot be completed the remaining
    // regions have no power (index -1).
    int q = 0;
    bool lost = false;
    for (int r = 0; r < b->regions; ++r) {
        int s = -1;
        if (!lost && r < static_cast<int>(b->rmsTrees.size()))
            s = CmpDecodeSymbol(b->rmsTrees[r], b->bits.data(), b->frameBits, &pos);
        const CmpTree* t = r < static_cast<int>(b->rmsTrees.size()) ? &b->rmsTrees[r] : nullptr;
        if (s < 0 || t == nullptr || s >= static_cast<int>(t->values.size())) {
            lost = true;
            b->regionIndex[r] = -1;
            continue;
        }
        // The first region gives its index outright, the others a step from the region before: 12,
        // -2, 1 become 12, 10, 11. That is why one lost symbol also loses the regions after it.
        q = (r == 0 ? 0 : q) + t->values[s];
        b->regionIndex[r] = static_cast<int16_t>(q);
    }
    std::fill(b->vectorIndex.begin(), b->vectorIndex.end(), 0);
    std::fill(b->signs.begin(), b->signs.end(), 0);
    const uint8_t* qmlt = b->files[CMP_QMLT].data();
    bool stopped = false;
    // pos carries on from the power indices. Each vector symbol is followed at once by the signs
    // of its nonzero indices, and no lengths are stored, so after a failed symbol there is no
    // place to resume and the loop ends for the frame.
    for (int r = 0; r < b->regions && !stopped; ++r) {
        const int c = category(r);
        const int first = r * b->regionWidth, end = first + b->regionWidth;
        if (c == 7 || c >= b->quantisers) {
            for (int j = first; j < end; ++j)
                b->signs[j] = 1;
            continue;
        }
        const uint8_t* rec = qmlt + 4 + c * CMP_QUANT_SIZE;
        const int n = Get16(rec + CMP_QUANT_OFF_N);
        const int vectors = Get16(rec + CMP_QUANT_OFF_VECTORS);
        const int dim = Get16(rec + CMP_QUANT_OFF_DIMENSION);
        int j = first;
        for (int v = 0; v < vectors && !stopped; ++v) {
            int s = c < static_cast<int>(b->mltTrees.size()) && n > 0 && dim > 0
                        ? CmpDecodeSymbol(b->mltTrees[c], b->bits.data(), b->frameBits, &pos)
                        : -1;
            if (s >= 0) {
                // The digits of s in base n, most significant first.
                long long power = 1;
                // power becomes n to the (dim - 1), capped against overflow. With n = 4, dim = 3
                // and s = 27 it is 16, and the digits are 1, 2, 3 (16 + 8 + 3). A symbol too large
                // for n and dim yields a first digit above n - 1, which the level check further
                // down turns into a value of 0.
                for (int k = 1; k < dim; ++k)
                    power = power * n > (1LL << 40) ? (1LL << 40) : power * n;
                long long value = s;
                const int start = j;
                for (int k = dim - 1; k >= 0; --k) {
                    const long long digit = value / power;
                    value -= digit * power;
                    if (power > 1) power /= n;
                    if (j < K)
                        b->vectorIndex[j] = static_cast<int16_t>(digit > 32767 ? 32767 : digit);
                    ++j;
                }
                // If the bits end among the signs, j steps back to the first coefficient without
                // one, so the reset below spares those already complete.
                for (int k = start; k < j && k < K && !stopped; ++k) {
                    if (b->vectorIndex[k] == 0) continue;
                    if (pos >= b->frameBits) {
                        s = -1;
                        j = k;
                        break;
                    }
                    b->signs[k] = b->bits[pos++] ? -1 : 1;
                }
            }
            if (s < 0) {
                // With index 0 and sign 1, the rest of the frame gets noise in categories 5 and
                // up, and the quantiser's first value in lower ones.
                for (int k = j < K ? j : K; k < K; ++k) {
                    b->vectorIndex[k] = 0;
                    b->signs[k] = 1;
                }
                stopped = true;
            }
        }
    }
    const uint8_t* qrms = b->files[CMP_QRMS].data();
    const int levels = Get16(qrms + CMP_QUANT_OFF_N);
    const uint8_t* noise = b->files[CMP_NOISE].data();
    const int noises = Get32(noise);
    for (int j = 0; j < K; ++j) {
        const int r = b->bandMap[j];
        const int qi = r < 0 ? -1 : b->regionIndex[r];
        // No region, no power index or one beyond the table means silence, and the noise seed does
        // not advance.
        if (r < 0 || qi < 0 || qi >= levels) {
            b->coefficients[j] = 0.0;
            continue;
        }
        const double level = GetDouble(qrms + CMP_QUANT_OFF_VALUES + 8 * qi);
        const int c = category(r);
        const int index = b->vectorIndex[j];
        // Below category 5, a decoded index of 0 has kept sign 0, so the product is zero whatever
        // the table holds.
        if (c < 5 || index != 0) {
            double value = 0.0;
            if (c < b->quantisers) {
                const uint8_t* rec = qmlt + 4 + c * CMP_QUANT_SIZE;
                if (index < Get16(rec + CMP_QUANT_OFF_N))
                    value = GetDouble(rec + CMP_QUANT_OFF_VALUES + 8 * index);
            }
            b->coefficients[j] = value * level * b->signs[j];
        } else {
            // The sign is taken from bit 30 because the low bits of such a generator repeat after
            // short periods. From seed 0 the first step gives 12345, whose bit 30 is clear, hence
            // a minus.
            gSeed = gSeed * 1103515245u + 12345u;
            const double s = (gSeed >> 30) & 1 ? 1.0 : -1.0;
            const double amp = c < noises ? GetDouble(noise + 4 + 8 * c) : 0.0;
            b->coefficients[j] = s * amp * level;
        }
    }
}

} // namespace

int DecodeUnitSignal(CompressedBase* b, bool shortByOne, std::span<const uint8_t> data,
                     int16_t* samples, int count, int firstFrame) {
    if (b == nullptr || !b->prepared || count < 0 || firstFrame < 0 || gT.K != b->K) return 0;
    // A count of 1024 with `shortByOne` leaves 768 samples, that is 3 frames or 96 bytes of data.
    const int wanted = shortByOne ? count - CMP_FRAME_SAMPLES : count;
    if (wanted <= 0) return wanted == 0 ? 0 : 0;
    const int frames = wanted / CMP_FRAME_SAMPLES;
    const uint8_t* seq = b->files[CMP_SEQUENCE].data();
    const size_t categoryBytes = static_cast<uint32_t>(Get32(seq + CMP_SEQ_OFF_SIZE));
    int produced = 0;
    for (int f = 0; f < frames && produced + b->K <= wanted; ++f) {
        const size_t at = static_cast<size_t>(f) * static_cast<size_t>(b->frameBytes);
        if (at + static_cast<size_t>(b->frameBytes) > data.size()) break;
        // Entries follow each other at half a byte per region: with 14 regions, entry 3 starts at
        // byte 21 and the table must hold at least 28 bytes.
        const size_t categoryAt =
            static_cast<size_t>(b->regions) * static_cast<size_t>(firstFrame + f) / 2;
        if (categoryAt + static_cast<size_t>(b->regions + 1) / 2 > categoryBytes) break;
        DecodeCoefficients(b, data.data() + at, seq + CMP_SEQ_OFF_TABLE, categoryBytes, categoryAt);
        CmpInverseTransform(b->coefficients.data(), b->K, samples + produced);
        produced += b->K;
    }
    // Stopping early returns 0, yet the frames decoded so far have been written to `samples` and
    // have moved the overlap memory on.
    return produced == frames * b->K ? produced : 0;
}

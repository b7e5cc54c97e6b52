// The compressed sound base of a frame-coded dictionary (coding 80): every
// 32-byte frame holds 256 samples as a transform code (regions with a
// Huffman-coded power index, a category per region from the category table,
// Huffman-coded vector indices with sign bits, noise fill for categories 5
// to 7, inverse MDCT with a sine window). All tables are data: a small text
// descriptor names nine text files, loaded into static data by the readers
// below; PrepareDecoder builds the Huffman trees and the work buffers.
//
// Called by the synthesis dictionary (engine/waveform/SYNDICO) when a voice
// is opened, loaded and unloaded, and for the samples of each unit.
//
// Static-data layouts (little-endian, field by field, sizes stored so that
// every offset read from a block is checked against it):
//   descriptor  CMP_DESC_SIZE bytes in the init zone: nine 512-byte names,
//               then the ten 16-bit numbers of the descriptor
//   sequence    i32 table bytes, i16 entries, i16 bytes per entry, three i16,
//               pad, then the category table bytes (at CMP_SEQ_OFF_TABLE)
//   QMLT        i32 N, then N quantiser records of CMP_QUANT_SIZE bytes
//               (the QVec and QEXP readers complete these records)
//   QRms        one quantiser record (levels stored as amplitudes)
//   Huffman     i32 text bytes, the text, a zero
//   noise       i32 n, n doubles;  QNF: i32 n, n floats
//   QVec, QEXP  i32 N (their values go into the QMLT records)
// The transform state (window, overlap memory) and the noise seed are one
// per process, as the frames of successive units overlap. Synthesis thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "stad/SycStatic.h"

constexpr int CMP_NAME_SIZE = 512;
constexpr int CMP_FILES = 9;
constexpr int CMP_DESC_OFF_NUMBERS = CMP_FILES * CMP_NAME_SIZE; // 4608
constexpr int CMP_DESC_NUMBERS = 10;
constexpr int CMP_DESC_SIZE = 4640;
static_assert(CMP_DESC_OFF_NUMBERS + 2 * CMP_DESC_NUMBERS <= CMP_DESC_SIZE);

// The nine files in descriptor order.
enum CmpFile {
    CMP_QMLT,
    CMP_QNF,
    CMP_QRMS,
    CMP_HUF_MLT,
    CMP_HUF_RMS,
    CMP_QVEC,
    CMP_QEXP,
    CMP_NOISE,
    CMP_SEQUENCE
};
// The numbers in descriptor order (tokens 10 to 19).
enum CmpNumber {
    CMP_FRAME_MS,
    CMP_RATE_K,
    CMP_RATE_L,
    CMP_WINDOW_MS,
    CMP_REGIONS = 8,
    CMP_REGION_WIDTH = 9
};

constexpr int CMP_MAX_REGIONS = 100;
constexpr int CMP_MAX_LEVELS = 32;
constexpr int CMP_FRAME_BYTES = 32;
constexpr int CMP_FRAME_SAMPLES = 256;

// Quantiser record (544 bytes).
constexpr int CMP_QUANT_OFF_THRESHOLDS = 0; // 32 doubles
constexpr int CMP_QUANT_OFF_VALUES = 256;   // 32 doubles
constexpr int CMP_QUANT_OFF_N = 512;
constexpr int CMP_QUANT_OFF_VECTORS = 514;
constexpr int CMP_QUANT_OFF_DIMENSION = 516;
constexpr int CMP_QUANT_OFF_QVEC = 540;
constexpr int CMP_QUANT_SIZE = 544;
static_assert(CMP_QUANT_OFF_QVEC + 2 <= CMP_QUANT_SIZE);

constexpr int CMP_SEQ_OFF_SIZE = 0;
constexpr int CMP_SEQ_OFF_ENTRIES = 4;
constexpr int CMP_SEQ_OFF_BYTES_PER = 6;
constexpr int CMP_SEQ_OFF_VALUES = 8; // three i16
constexpr int CMP_SEQ_OFF_TABLE = 16;

// One Huffman tree: nodes by index, the root at 0. A leaf holds the
// positions of the codes that end there (normally one); `values` are the
// symbol values of a power-index tree (empty for a vector-index tree).
struct CmpTreeNode {
    int16_t symbol = -1; // first position ending here, -1 in internal nodes
    int16_t count = 0;   // positions ending here, 0 in internal nodes
    std::vector<int16_t> symbols;
    int32_t one = -1, zero = -1; // children for bit 1 and bit 0
};
struct CmpTree {
    std::vector<CmpTreeNode> nodes;
    std::vector<int32_t> values;
    int coded = 0; // entries of the table that have a code
    bool empty() const { return nodes.empty(); }
};

// The record of one base.
struct CompressedBase {
    SycStad descriptor;
    bool prepared = false;
    int seqEntries = 0, seqBytesPer = 0;
    int seqValues[3] = {};
    int quantisers = 0; // N
    int regionWidth = 0;
    std::vector<int16_t> bandMap;      // region per coefficient, -1 beyond the regions
    std::vector<int16_t> sampleBuffer; // L samples
    std::vector<int16_t> regionIndex;  // power index per region
    std::vector<int16_t> vectorIndex, signs;
    std::vector<double> coefficients;
    std::vector<int16_t> bits; // one 0 or 1 per bit of a frame
    int L = 0, K = 0, frameBits = 0, regions = 0, frameBytes = CMP_FRAME_BYTES;
    std::vector<CmpTree> mltTrees, rmsTrees;
    SycStad files[CMP_FILES];
    int number(int which) const; // a descriptor number
};

// Reader of the descriptor (init zone).
int ReadCmpDescriptor(int zone, SycStad entry, void* unused);

// Finds and reads the descriptor in `directory` and finds the nine files;
// null after a message.
std::unique_ptr<CompressedBase> OpenCompressedBase(const char* descriptorName,
                                                   const char* directory,
                                                   const char* moduleName = "tds");
// Loads the nine files; 1 or 0 after a message.
int LoadCompressedBase(CompressedBase* base);
// Builds the trees and buffers once; 1 or 0 after a message.
int PrepareDecoder(CompressedBase* base);
// Unloads the nine files and drops the trees and buffers.
void UnloadCompressedBase(CompressedBase* base, int force);

// Decodes `count` samples (a multiple of 256; 256 fewer when `shortByOne`,
// the rule of the Brazilian standard voice) from the compressed bytes
// `data`, whose first frame is entry `firstFrame` of the category table.
// Returns the number of samples produced, 0 when fewer than wanted could be
// decoded (data or category table too short, base not prepared).
int DecodeUnitSignal(CompressedBase* base, bool shortByOne, std::span<const uint8_t> data,
                     int16_t* samples, int count, int firstFrame);

// Process-wide decoder state, for tests: clears the overlap memory and sets
// the noise seed.
void CmpResetDecoderState(uint32_t seed = 0);

// Pieces of the decoding, exposed for tests.
// Builds a tree from n codes (lengths and values); false on an inconsistent
// table (message on the standard error stream).
bool CmpBuildTree(const std::vector<int>& lengths, const std::vector<uint32_t>& values,
                  CmpTree* tree);
// Decodes one symbol from bits[*pos..frameBits); the leaf's position, or -1
// when the bits end first.
int CmpDecodeSymbol(const CmpTree& tree, const int16_t* bits, int frameBits, int* pos);
// The inverse transform of K coefficients into K samples with the overlap
// memory (the fast route).
void CmpInverseTransform(const double* coefficients, int K, int16_t* out);

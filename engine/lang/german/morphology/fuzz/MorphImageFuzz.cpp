// Fuzz target of the saved morphology block's reader: the input is an
// image file, checked against the sources its own header names (so the
// block check is reached), then checked again with its hash made good, so
// that words are analysed on whatever block bytes it holds. Beyond "no
// crash": a block that passes is the image's own bytes, and every analysis
// string stays within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "dmor/MorphData.h"
#include "dmor/MorphImage.h"
#include "dmor/WordAnalysis.h"
#include "fuzz/QuietEngine.h"

namespace {

uint64_t Get64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

const char* const kWords[] = {"der", "haus", "haustuer", "xyz", "hhhhhhhhhh"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    dmor::MorphSources sources;
    if (size >= dmor::kMorphImageHeaderSize) sources = {Get64(data + 16), Get64(data + 24)};
    const uint8_t* block = nullptr;
    if (dmor::CheckMorphImage({data, size}, sources, &block) == dmor::MorphImageState::Good &&
        block != data + dmor::kMorphImageHeaderSize)
        std::abort();
    // The same bytes as a block whose hash holds: a full image is built
    // from the input (padded or cut to a block's size).
    static std::vector<uint8_t> image(dmor::kMorphImageHeaderSize + dmor::kMorphDataSize);
    static auto work = std::make_unique<dmor::WorkArea>();
    std::memset(image.data(), 0, image.size());
    std::memcpy(image.data(), dmor::kMorphImageMagic, 8);
    const uint32_t blockSize = dmor::kMorphDataSize, version = dmor::kMorphImageVersion;
    for (int i = 0; i < 4; ++i) {
        image[8 + i] = static_cast<uint8_t>(blockSize >> (8 * i));
        image[12 + i] = static_cast<uint8_t>(version >> (8 * i));
    }
    uint8_t* b = image.data() + dmor::kMorphImageHeaderSize;
    // Spread the input over the block's regions so that tables get values.
    for (size_t i = 0; i < size; ++i)
        b[(i * 7919) % dmor::kMorphDataSize] = data[i];
    const uint64_t h = dmor::MorphHash(b, dmor::kMorphDataSize, 0);
    for (int i = 0; i < 8; ++i)
        image[32 + i] = static_cast<uint8_t>(h >> (8 * i));
    if (dmor::CheckMorphImage(image, {}, &block) != dmor::MorphImageState::Good || block != b)
        std::abort();
    const dmor::MorphBlock m(b, false);
    char out[dmor::kTextMax];
    for (const char* w : kWords) {
        dmor::AnalyseWord(m, *work, nullptr, w, "", out);
        if (std::memchr(out, 0, sizeof out) == nullptr) std::abort();
    }
    return 0;
}

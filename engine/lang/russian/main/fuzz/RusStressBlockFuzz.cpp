// Fuzz target of the ending rule's reader as init meets a prebuilt block:
// the input is the "stress.end.blk" beside a small fixed stress.end. With
// the first byte even the rest is the whole file; odd, the rest is the
// table and the header is made right for the text, so that the table's
// check is reached. Beyond "no crash": a loaded table is sound, and the
// rule reads words through it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "russian/RusStressEndings.h"
#include "stad/SycStatic.h"

namespace {

// "# 2 0", "ть 3 0" (CP866).
const char kText[] = "# 2 0\n\xE2\xEC 3 0\n";

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const std::string text = kText;
    const std::string textPath = vantor::fuzz::Scratch().write("stress.end", text);
    std::vector<uint8_t> image;
    if (data[0] & 1)
        image = eng::prebuilt_image(rus::kStressBlockTag, text,
                                    std::vector<uint8_t>(data + 1, data + size));
    else
        image.assign(data + 1, data + size);
    vantor::fuzz::Scratch().write("stress.end.blk", image.data(), image.size());
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, textPath.c_str(), "/nonexistent", nullptr);
    if (!e) abort();
    if (SycLoadStad(rus::ReadStressEndings, SYC_ZONE_EXEC, e, nullptr) &&
        e.state() == SYC_STAD_LOADED) {
        const uint8_t* t = SycStaticPtr(SYC_ZONE_EXEC, e.handle());
        if (!rus::StressTableSound(t, get32(t))) abort();
        for (const char* w : {"\xAC\xA0\xAC\xA0", "\xAE\xAF\xAB\xA0\xE2\xA8\xE2\xEC", "\xA4"})
            (void)rus::StressEndingVowel(t + 8, static_cast<int>(get32(t + 4)), w);
    }
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

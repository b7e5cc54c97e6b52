// Fuzz target of the prebuilt block reader as the rules loader meets it:
// the input is the "trans_rules.blk" beside a small fixed rules text. With
// the first byte even the rest is the whole file; odd, the rest is the
// block and the header is made right for the text, so that the decoder is
// reached. Beyond "no crash": a loaded block is exactly the file's block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
#include "exsc/Rules.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

// Only the text's bytes matter (the block is bound to them): the block is
// taken instead of it or the load fails.
const char* const kText =
    "Trans_Rules_Version = { \"fuzz-1\" } ;\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const std::string text = kText;
    const std::string textPath = vantor::fuzz::Scratch().write("trans_rules", text);
    std::vector<uint8_t> image;
    if (data[0] & 1)
        image = eng::prebuilt_image(eng::kRulesBlockTag, text,
                                    std::vector<uint8_t>(data + 1, data + size));
    else
        image.assign(data + 1, data + size);
    vantor::fuzz::Scratch().write("trans_rules.blk", image.data(), image.size());
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, textPath.c_str(), "/nonexistent", nullptr);
    if (!e) abort();
    if (SycLoadStad(eng::load_rules, SYC_ZONE_EXEC, e, nullptr) && e.state() == SYC_STAD_LOADED) {
        const size_t n = image.size() - eng::kPrebuiltHeaderSize;
        if (image.size() < eng::kPrebuiltHeaderSize ||
            std::memcmp(e.data(), image.data() + eng::kPrebuiltHeaderSize, n) != 0)
            abort();
        (void)eng::install_rules(e.handle());
    }
    eng::release_rules(SycStad{});
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

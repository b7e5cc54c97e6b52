// Fuzz target of the engine's text input through the front end and the
// Italian chain (ippi, ieti, ipho, ipri) of the synthetic Italian voice
// (see ChainFuzz.h).
#include "ChainFuzz.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    gVoice = chain_fuzz::MakeVoice("italian", {"predoc", "ini", "abrev", "except", "ippi", "ieti",
                                               "ipho", "ipri", "appr", "rgl", "tds"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "ita", data, size);
}

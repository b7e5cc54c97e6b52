// Fuzz target of the engine's text input through the front end and the
// German chain (gppg, dmor, dpar, dpro) of the synthetic German voice (see
// ChainFuzz.h).
#include "ChainFuzz.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    gVoice = chain_fuzz::MakeVoice("german", {"predoc", "ini", "abrev", "except", "gppg", "dmor",
                                              "dpar", "dpro", "appr", "rgl", "tds"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "ger", data, size);
}

// Fuzz target of the engine's text input through the front end and the
// Spanish chain (spps and sorb) of the synthetic Spanish voice (see
// ChainFuzz.h).
#include "ChainFuzz.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    gVoice = chain_fuzz::MakeVoice("spanish", {"predoc", "ini", "abrev", "except", "spps", "sorb",
                                               "appr", "rgl", "tds"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "spa", data, size);
}

// Fuzz target of the engine's text input through the front end and the
// French chain (fppf, file2sp, prosodial) of the synthetic French voice (see
// ChainFuzz.h).
#include "ChainFuzz.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    gVoice = chain_fuzz::MakeVoice("french", {"predoc", "ini", "abrev", "except", "fppf", "file2sp",
                                              "prosodial", "appr", "rgl", "tds"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "fra", data, size);
}

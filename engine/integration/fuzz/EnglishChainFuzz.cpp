// Fuzz target of the engine's text input through the front end and the
// English chain (etkz, etag, enlp, exsc, epro) of the synthetic English voice (see
// ChainFuzz.h).
#include "ChainFuzz.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    gVoice = chain_fuzz::MakeVoice("english", {"predoc", "ini", "abrev", "except", "etkz", "etag",
                                               "enlp", "exsc", "epro", "appr", "rgl", "tds"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "eng", data, size);
}

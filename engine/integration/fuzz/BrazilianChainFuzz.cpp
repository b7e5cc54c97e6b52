// Fuzz target of the engine's text input through the front end and the
// Brazilian chain of the synthetic Brazilian voice (see ChainFuzz.h).
#include "ChainFuzz.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    // The chain from predoc to tds (the audio output is no part of what
    // text can reach).
    gVoice = chain_fuzz::MakeVoice("brazilian", {"predoc", "ini", "abrev", "except", "bppb",
                                                 "bgra", "bfon", "bpsd", "appr", "rgl", "tds"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "brz", data, size);
}

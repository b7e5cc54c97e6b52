// Fuzz target of the engine's text input through the front end and the
// French chain (fppf, file2sp, prosodial) of the synthetic French voice (see
// ChainFuzz.h). The synthetic voice has no analysis data of its own: a small
// set is written beside it by the French data writer (make-french-data's
// library), the data set of "dix heures." with the text sets.
#include <fstream>

#include "ChainFuzz.h"
#include "FrenchDataWriter.h"
#include "f2s_ten_oclock.h"

namespace {

std::string gVoice; // the synthetic voice's folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SonaroInstallItemText();
    gVoice = chain_fuzz::MakeVoice("french", {"predoc", "ini", "abrev", "except", "fppf", "file2sp",
                                              "prosodial", "appr", "rgl", "tds"});
    std::string error;
    if (!frdata::WriteFrenchData(f2s_test::TenOClockData(), gVoice, 'a', &error)) {
        std::fprintf(stderr, "French data: %s\n", error.c_str());
        abort();
    }
    std::ofstream(gVoice + "/rsrc.dsc", std::ios::app) << "Syc.File2sp.RdmDir : " << gVoice << "\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chain_fuzz::RunText(gVoice, "fra", data, size);
}

// Fuzz target of make-french-data's description reader: the input is read
// as a description; whatever the writer accepts, file2sp's loader must load
// (the five files written into a scratch folder and loaded as the global
// init loads them).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrenchDataWriter.h"
#include "file2sp/F2sTables.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    frdata::FrenchDataFiles files;
    std::string error;
    if (!frdata::BuildFrenchData(text, &files, &error)) {
        if (error.empty()) abort();
        return 0;
    }
    auto& scratch = vantor::fuzz::Scratch();
    if (!frdata::WriteFrenchFiles(files, scratch.dir(), 'a', &error)) abort();
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    f2s::F2sGlobals& g = f2s::Globals();
    g = f2s::F2sGlobals{};
    std::snprintf(g.data_dir_a, sizeof g.data_dir_a, "%s", scratch.dir().c_str());
    if (f2s::LoadGlobalData() != 1) abort();
    f2s::ResetTables();
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

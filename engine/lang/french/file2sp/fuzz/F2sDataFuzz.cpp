// Fuzz target of file2sp's five data-file readers: the input is split into
// the five files (glofic, sen1, sen2, sen3, ambirl; parts separated by a
// line "--") and loaded as the global init loads them. Beyond "no crash":
// a load that succeeds leaves every lexicon offset inside its blob and
// every idiom head naming an idiom entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "file2sp/F2sTables.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

void CheckLexicon(const f2s::F2sTable& jump, const f2s::F2sTable& blob) {
    for (int i = 0; i < jump.count; ++i) {
        const int32_t o = f2s::Le32(jump.rec(i));
        if (o < 0 || o >= blob.count) abort();
        const int k = blob.data[o];
        if (o + 1 + k >= blob.count) abort();
        if (o + k + blob.data[o + 1 + k] + 4 > blob.count) abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    std::string_view parts[5];
    vantor::fuzz::SplitParts(data, size, parts, 5);
    static const char* const kNames[] = {"aglofic.rdm", "asen1.rdm", "asen2.rdm", "asen3.rdm", "aambirl.rdm"};
    auto& scratch = vantor::fuzz::Scratch();
    for (int i = 0; i < 5; ++i)
        scratch.write(kNames[i], parts[i]);
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    f2s::F2sGlobals& g = f2s::Globals();
    g = f2s::F2sGlobals{};
    std::snprintf(g.data_dir_a, sizeof g.data_dir_a, "%s", scratch.dir().c_str());
    if (f2s::LoadGlobalData() == 1) {
        const f2s::F2sTables& t = f2s::Tables();
        CheckLexicon(t.jump, t.wordLexicon);
        CheckLexicon(t.jumpNP, t.npLexicon);
        for (int i = 0; i < t.initial.count; ++i) {
            const int first = f2s::Le16(t.initial.rec(i) + f2s::kInitialFirst);
            if (first < 1 || first > t.idiom.count) abort();
        }
    }
    f2s::ResetTables();
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

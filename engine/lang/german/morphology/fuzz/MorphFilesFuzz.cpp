// Fuzz target of the German morphology readers: the first byte chooses
// which of the eleven files the input replaces (the others are the
// writer's small data set), the rest is that file. The block is built in
// the global init's order, then a few words are analysed. Beyond "no
// crash": every analysis string stays within its buffer and the tables
// stay within their limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GermanMorphWriter.h"
#include "dmor/MorphData.h"
#include "dmor/MorphFiles.h"
#include "dmor/WordAnalysis.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"

namespace {

const char* const kDescription =
    "[FuncLex]\n%F der de:6\n[MorphLex]\nN haus haUs\nN tuer ty:6\nLINK % -\n"
    "[WordGram]\n0 %F 1\n1 %a -1\n0 N 2\n2 N 2\n2 LINK 3\n3 N 2\n2 %k -1\n";
const char* const kWords[] = {"der", "haus", "haustuer", "tuerhaus", "xyz", "hhhhhhhhhh"};

const std::string& BaseDir() {
    static const std::string dir = [] {
        const std::string d = vantor::fuzz::Scratch().path("base");
        std::filesystem::create_directories(d);
        std::string resources, error;
        if (!germandata::WriteMorphFiles(kDescription, d, resources, error)) std::abort();
        return d;
    }();
    return dir;
}

void Lexicon(const dmor::MorphBlock& m, int which, int file, const std::string& in, int cls) {
    if (which == file) {
        FILE* f = ::fmemopen(const_cast<char*>(in.data()), in.size(), "r");
        if (f == nullptr) return;
        dmor::ReadLexiconLines(m, f, cls);
        std::fclose(f);
    } else {
        dmor::LoadLexiconFile(m, (BaseDir() + "/" + germandata::kMorphFiles[file] + ".txt").c_str(),
                              cls);
    }
}

void Grammar(const dmor::MorphBlock& m, int which, int file, const std::string& in) {
    if (which == file) {
        FILE* f = ::fmemopen(const_cast<char*>(in.data()), in.size(), "r");
        if (f == nullptr) return;
        dmor::ReadNfaLines(m, f);
        std::fclose(f);
    } else {
        dmor::LoadNfaFile(m, (BaseDir() + "/" + germandata::kMorphFiles[file] + ".txt").c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const int which = data[0] % 11;
    const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
    if (in.empty()) return 0; // fmemopen refuses an empty buffer
    static std::vector<uint8_t> bytes(dmor::kMorphDataSize);
    static auto work = std::make_unique<dmor::WorkArea>();
    std::memset(bytes.data(), 0, bytes.size());
    const dmor::MorphBlock m(bytes.data(), true);
    dmor::InitLexAndSym(m);
    Lexicon(m, which, 0, in, dmor::kClassGraphemic);
    Grammar(m, which, 1, in);
    dmor::InitGtwol(m);
    dmor::InitLexAndSym(m);
    dmor::InitPtwol(m);
    Lexicon(m, which, 2, in, dmor::kClassPhonetic);
    Grammar(m, which, 3, in);
    dmor::AddPtwol(m, 0);
    Lexicon(m, which, 4, in, dmor::kClassPhonetic);
    Grammar(m, which, 5, in);
    dmor::AddPtwol(m, 1);
    Lexicon(m, which, 6, in, dmor::kClassFunction);
    Lexicon(m, which, 7, in, dmor::kClassMorpheme);
    Lexicon(m, which, 8, in, dmor::kClassMorpheme);
    Lexicon(m, which, 9, in, dmor::kClassCluster);
    Grammar(m, which, 10, in);
    dmor::FinalPrep(m);
    if (m.symbolCount() > dmor::kSymbolMax || m.entryCount() > dmor::kEntryMax ||
        m.nodeCount() > dmor::kNodeMax)
        std::abort();
    char out[dmor::kTextMax];
    for (const char* w : kWords) {
        dmor::AnalyseWord(m, *work, nullptr, w, "", out);
        if (std::memchr(out, 0, sizeof out) == nullptr) std::abort();
    }
    return 0;
}

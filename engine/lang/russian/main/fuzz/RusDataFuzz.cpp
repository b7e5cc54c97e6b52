// Fuzz target of the Russian data readers: the first byte chooses one of
// the data files the readers parse, the rest is its content; the other
// files are the writer's defaults (the optional stress.end is there only
// when chosen). Global init runs over them in fresh static data. Beyond
// "no crash": a successful init leaves every table present and an index
// whose counts stay within their blocks, words looked up in the loaded
// tables read only within them, and the ending rule names a vowel of the
// word.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "RussianDataWriter.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "russian/RusCan.h"
#include "russian/RusData.h"
#include "russian/RusLookup.h"
#include "russian/RusStressEndings.h"
#include "russian/RusText.h"
#include "stad/SycStatic.h"

namespace {

const char* const kFiles[] = {
    "f1.dat",     "non_verb1.flx", "vverb1.flx",   "types.num",    "types.sub",
    "types.adj",  "types.vrb",     "duration.par", "wordstr.par",  "digit1.ini",
    "digit2.ini", "digit3.ini",    "digit4.ini",   "physical.int", "tr_file1.lst",
    "tr_file2.lst", "d.dat",       "d.ind",        "s.dat",        "pitch.par",
    "stress.end"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const std::string dir = vantor::fuzz::Scratch().path("data");
    static const bool made = [&] {
        std::string cmd = dir;
        return std::system(("mkdir -p '" + cmd + "'").c_str()) == 0;
    }();
    if (!made) abort();
    std::string error;
    if (!rus_data::WriteRussianData("", dir, &error)) abort();
    std::remove((dir + "/stress.end").c_str());
    const char* file = kFiles[data[0] % kFileCount];
    {
        std::ofstream f(dir + "/" + file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    if (rus::LoadRussianDataFrom(dir.c_str(), "") == 1) {
        for (int k = 0; k < rus::kInflexionLengths; ++k)
            if (rus::InflexionCount(k) < 0 || rus::InflexionCount(k) > rus::kInflexionPerLength)
                abort();
        if (rus::IndexCount() < 0 || rus::IndexCount() > rus::kIndexMaxEntries) abort();
        if (rus::DurationCount() < 0) abort();
        static char words[rus::kWordSlots][rus::kWordTextSize];
        static rus::WordAnalysis analyses[rus::kWordSlots];
        rus::RusCan can;
        can.words = words;
        can.analyses = analyses;
        can.current = 1;
        // CP866: а, аб, а word of twelve letters, Аб (a second pass).
        for (const char* w : {"\xA0", "\xA0\xA1", "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB",
                              "\x80\xA1"})
            if (rus::LookUpWord(&can, w) < 0 || analyses[1].count > rus::kMaxAnalyses) abort();
        // The ending rule (stress.end, optional) names one of the word's
        // vowels: молоко, оплатить, a word of one letter.
        for (const char* w : {"\xAC\xAE\xAB\xAE\xAA\xAE", "\xAE\xAF\xAB\xA0\xE2\xA8\xE2\xEC", "\xA0"}) {
            int vowels = 0;
            for (const char* p = w; *p; ++p)
                vowels += rus::IsRusVowel(static_cast<unsigned char>(*p));
            const int v = rus::RuleStressVowel(w);
            if (v < 1 || v > vowels) abort();
        }
    }
    rus::FreeRussianData();
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

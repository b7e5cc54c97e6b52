// Global init of the Russian main task over the data the build made: the
// 27 files and the ending rule of stress, from fresh static data each time
// as a starting engine meets them; with the ending rule's prebuilt block
// and, for comparison, with the text alone (the block left out).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "russian/RusData.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

void LoadFrom(benchmark::State& state, const std::string& dir) {
    SycSetTraceFile(nullptr); // as in the engine: no trace file
    for (auto _ : state) {
        if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) state.SkipWithError("no static data");
        if (rus::LoadRussianDataFrom(dir.c_str(), "") != 1) state.SkipWithError("init failed");
        rus::FreeRussianData();
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
}

// What every iteration spends on fresh static data, without the init.
void BM_StaticDataOnly(benchmark::State& state) {
    for (auto _ : state) {
        if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) state.SkipWithError("no static data");
        SycFreeInitStatic();
        SycFreeExecStatic();
    }
}
BENCHMARK(BM_StaticDataOnly)->Unit(benchmark::kMicrosecond);

void BM_RussianInit(benchmark::State& state) {
    LoadFrom(state, RUSSIAN_DATA_DIR);
}
BENCHMARK(BM_RussianInit)->Unit(benchmark::kMicrosecond);

void BM_RussianInitWithoutBlocks(benchmark::State& state) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/rus-init-XXXXXX";
    if (!::mkdtemp(tmpl)) return state.SkipWithError("no scratch folder");
    for (const auto& f : fs::directory_iterator(RUSSIAN_DATA_DIR))
        if (f.path().extension() != ".blk" && f.path().filename() != "russian-data.txt")
            fs::copy_file(f.path(), fs::path(tmpl) / f.path().filename());
    LoadFrom(state, tmpl);
    fs::remove_all(tmpl);
}
BENCHMARK(BM_RussianInitWithoutBlocks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// A voice's unit tables as its load meets them, over the voices the build
// made: the access table built from its file, its units checked against the
// segmentation, and the regulator's check of every packed record against
// the signal. Name a voice folder (its descriptor inside) with VOICE_DIR
// and VOICE_DSC; the default is the Russian voice. The cold figures come
// from one run each: take the median over many runs of the program.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "appr/ApprAccess.h"
#include "dico/DicoFiles.h"
#include "rgl/Rgl.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

namespace {

struct Voice {
    std::string dir, axm, seg, sig;
    int phonemes = 0, coding = 0, rate = 0, compression = 0;
    std::vector<uint8_t> segBytes;
    bool ok = false;
};

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int64_t Size(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

const Voice& TheVoice() {
    static Voice v = [] {
        Voice v;
        const char* dir = std::getenv("VOICE_DIR");
        const char* dsc = std::getenv("VOICE_DSC");
        v.dir = dir ? dir : VOICES_DIR "/Nsh";
        const std::string name = dsc ? dsc : "nsh.dsc";
        SycSetTraceFile(nullptr);
        if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) return v;
        SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, name.c_str(), v.dir.c_str(), nullptr);
        if (!e || !SycLoadStad(ReadDicoDescriptor, SYC_ZONE_INIT, e, nullptr)) return v;
        const uint8_t* rec = e.data();
        v.axm = v.dir + "/" + DicoName(rec, DICO_OFF_ACCESS);
        v.seg = v.dir + "/" + DicoSegmentationName(rec, 0);
        v.sig = v.dir + "/" + DicoName(rec, DICO_OFF_SIGNAL, 0);
        v.coding = DicoI32(rec, DICO_OFF_CODING);
        v.rate = DicoI32(rec, DICO_OFF_FREQUENCY);
        v.compression = DicoI32(rec, DICO_OFF_COMPRESSION);
        const int64_t cells = Size(v.axm) / (v.compression == 1 ? AXM_CELL_COMPRESSED : AXM_CELL_PLAIN);
        v.phonemes = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells))));
        v.segBytes = Bytes(v.seg);
        v.ok = DicoI32(rec, DICO_OFF_UNIT) == DICO_UNIT_DIPHONE && cells > 0 && !v.segBytes.empty();
        return v;
    }();
    return v;
}

void BM_AccessTable(benchmark::State& state) {
    const Voice& v = TheVoice();
    if (!v.ok) return state.SkipWithError("no diphone voice");
    const int64_t seg[1] = {static_cast<int64_t>(v.segBytes.size())};
    const char* names[1] = {v.seg.c_str()};
    for (auto _ : state) {
        auto t = ReadAccessTable(v.axm.c_str(), v.phonemes, DICO_UNIT_DIPHONE, v.compression, false,
                                 nullptr, 0);
        if (!t || !UnitsInsideSegmentation(*t, 1, seg, names)) state.SkipWithError("table refused");
        benchmark::DoNotOptimize(t);
    }
}
// Cold: once, first in a fresh process, as an engine's init meets it
// (its fresh pages included); run the program many times for a median.
BENCHMARK(BM_AccessTable)->Name("BM_AccessTableCold")->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccessTable)->Unit(benchmark::kMicrosecond);

bool ReadSeg(void* arg, int, int64_t pos, int size, uint8_t* out) {
    const auto& b = *static_cast<const std::vector<uint8_t>*>(arg);
    if (pos < 0 || size < 0 || pos + size > static_cast<int64_t>(b.size())) return false;
    std::copy(b.begin() + pos, b.begin() + pos + size, out);
    return true;
}

void BM_PackedRecords(benchmark::State& state) {
    const Voice& v = TheVoice();
    if (!v.ok || v.compression != 1) return state.SkipWithError("no packed diphone voice");
    const std::vector<uint8_t> cells = Bytes(v.axm);
    const int64_t sig[DICO_MAX_PARTS] = {Size(v.sig), -1, -1, -1, -1};
    auto* seg = const_cast<std::vector<uint8_t>*>(&v.segBytes);
    for (auto _ : state) {
        RglPackedFault fault;
        if (!RglPackedRecordsFit(cells.data(), cells.size(), 1, v.coding, v.rate, sig, ReadSeg, seg,
                                 &fault))
            state.SkipWithError("records refused");
    }
}
BENCHMARK(BM_PackedRecords)->Name("BM_PackedRecordsCold")->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackedRecords)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Fuzz target of the readers of a voice's sound dictionary: the first byte
// chooses the file (0 descriptor, 1 phoneme file, 2 crypto-polyphone list,
// 3 segmentation, 4 signal, 5 a signal's check line; bit 3 the record check or compression, bit 4
// on-demand opening), the rest is the file. It is loaded into fresh static
// data as the synthesis tasks load it. Beyond "no crash": a phoneme table
// holds at most 128 phonemes and finds each of its codes; a crypto index
// names only records of the file; a loaded block keeps the file's length.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dico/DicoFiles.h"
#include "dico/SignalSum.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace {

void CheckPhonemes(const uint8_t* t) {
    const int n = DicoI32(t, PHO_OFF_COUNT);
    if (n < 0 || n > PHO_MAX) abort();
    for (int i = 0; i < n; ++i) {
        char code[3] = {static_cast<char>(t[PHO_OFF_CODES + 2 * i]),
                        static_cast<char>(t[PHO_OFF_CODES + 2 * i + 1]), 0};
        if (code[0] == 0) continue;
        if (code[1] == ' ') code[1] = 0;
        const int found = PhonemeIndex(code, t);
        if (found < 0 || found > i) abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    if (size < 1) return 0;
    const int kind = data[0] & 7;
    const bool flag = data[0] & 8;
    if (kind == 5) {
        // A check line read back is the line its values write.
        uint64_t sum = 0, bytes = 0;
        const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
        if (DicoParseSignalSum(text, &sum, &bytes)) {
            uint64_t again = 0, againBytes = 0;
            if (!DicoParseSignalSum(DicoSignalSumLine(sum, bytes), &again, &againBytes) ||
                again != sum || againBytes != bytes)
                abort();
        }
        return 0;
    }
    static const char* const kNames[] = {"v.dsc", "v.dsc.pho", "v.cry", "v1.seg", "v1.ana"};
    if (kind > 4) return 0;
    const std::string path = vantor::fuzz::Scratch().write(kNames[kind], data + 1, size - 1);

    if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
    DicoSetOnDemand(data[0] & 16);
    SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, path.c_str(), SYC_DEFAULT_DATA_DIR, nullptr);
    if (!e) abort();
    CryptoListArg crypto{DICO_UNIT_CRYPTO, flag ? 1 : 0};
    int check = 1;
    SycStadReader readers[] = {ReadDicoDescriptor, ReadPhonemeFile, ReadCryptoList, ReadSegFile,
                               ReadAnaFile};
    void* args[] = {nullptr, nullptr, &crypto, flag ? &check : nullptr, nullptr};
    if (SycLoadStad(readers[kind], SYC_ZONE_INIT, e, args[kind]) && e.state() == SYC_STAD_LOADED) {
        const uint8_t* rec = e.data();
        if (kind == 1) CheckPhonemes(rec);
        if (kind == 2) {
            const int count = DicoI32(rec, CRY_INDEX_OFF_COUNT);
            const int recordSize = flag ? CRY_RECORD_SIZE_COMPRESSED : CRY_RECORD_SIZE;
            if (count < 0 || static_cast<size_t>(count) * recordSize > size - 1) abort();
            for (int i = 0; i < count; ++i) {
                const int32_t r = DicoI32(rec, CRY_INDEX_OFF_ORDER + 4 * i);
                if (r < 0 || r >= count) abort();
            }
        }
        if (kind >= 3) {
            const int32_t n = DicoI32(rec, DICO_BLOCK_OFF_SIZE);
            if (n < 0 || static_cast<size_t>(n) > size - 1) abort();
        }
    }
    DicoSetOnDemand(false);
    SycFreeInitStatic();
    SycFreeExecStatic();
    return 0;
}

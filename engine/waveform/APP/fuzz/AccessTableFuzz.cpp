// Fuzz target of the reader of a voice's access table (the ".axm" file) and
// of the unit choice over it. First byte: bit 0 compressed positions, bit 1
// HNM, bit 2 a triphone dictionary; then the file. The table is built for
// the matcher tests' voice and every short sentence of its first phonemes is
// covered with units. Beyond "no crash": a chosen unit never claims more
// phones than follow it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "VoiceTables.h"
#include "appr/ApprAccess.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024) return 0;
    const int count = appr_fuzz::PhonemeCount();
    const std::string path = vantor::fuzz::Scratch().write("v.axm", data + 1, size - 1);
    const int unitType = (data[0] & 4) ? DICO_UNIT_TRIPHONE : DICO_UNIT_DIPHONE;
    auto table =
        ReadAccessTable(path.c_str(), count, unitType, data[0] & 1, (data[0] & 2) != 0, nullptr, 0);
    if (!table) return 0;
    std::vector<float> costs;
    for (int i = 0; i < count; ++i)
        costs.push_back(DicoReal(appr_fuzz::PhonemeTable().data(), PHO_OFF_REAL + 4 * i));
    ChosenUnit unit;
    (void)DefaultUnit(*table, &unit);
    for (int a = 0; a < count && a < 8; ++a)
        for (int b = 0; b < count && b < 8; ++b) {
            const std::string phones = {static_cast<char>(0), static_cast<char>(a),
                                        static_cast<char>(b), static_cast<char>(0)};
            appr_fuzz::Sentence s(phones, count, phones.size());
            (void)ChooseUnits(*table, s.slots, static_cast<int>(s.slots.size()) - 1, costs);
            for (size_t i = 0; i < s.owned.size(); ++i)
                if (s.owned[i]->unitLength > static_cast<int>(s.owned.size() - i)) abort();
            (void)FindUnitExact(*table, {0, a, b}, &unit);
        }
    return 0;
}

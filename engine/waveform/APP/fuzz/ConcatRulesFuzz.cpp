// Fuzz target of the compiler of a voice's concatenation rules (the ".rgl"
// file) and of the two motors that run what it compiled. Input: the rule
// file, then a line "--", then bytes naming phones of a sentence. Beyond
// "no crash": the compiled table keeps the voice's phonemes first and at
// most 128 in all, and the phoneme pass never loses track of its count.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "VoiceTables.h"
#include "appr/ApprRules.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::vector<uint8_t>& table = appr_fuzz::PhonemeTable();
    std::string_view parts[2];
    vantor::fuzz::SplitParts(data, size, parts, 2);
    FILE* f = fmemopen(const_cast<char*>(parts[0].data()), parts[0].size(), "r");
    if (parts[0].empty()) f = std::fopen("/dev/null", "r");
    if (f == nullptr) abort();
    ConcatRules rules;
    const int rc = CompileRules(table.data(), f, &rules);
    std::fclose(f);
    if (rc != 0) return 0;
    const int count = appr_fuzz::PhonemeCount();
    if (rules.dictCount != count || rules.totalCount < count ||
        rules.totalCount >= RULE_MAX_PHONEMES)
        abort();

    appr_fuzz::Sentence s(parts[1], rules.totalCount, 64);
    const int n = static_cast<int>(s.slots.size());
    if (n > 0) {
        const int last = ApplyPhonemeRules(s.slots, n, rules);
        if (last < -1 || last + 1 > static_cast<int>(s.slots.size())) abort();
        std::vector<std::vector<int>> keys;
        for (int i = 0; i + 1 < n; ++i)
            keys.push_back({s.owned[i]->phoneme < 0 ? 0 : s.owned[i]->phoneme,
                            s.owned[i + 1]->phoneme < 0 ? 0 : s.owned[i + 1]->phoneme});
        if (ApplyUnitRules(keys, rules).size() != keys.size()) abort();
    }
    return 0;
}

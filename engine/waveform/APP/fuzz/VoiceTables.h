// What the matcher's fuzz targets share: the phoneme table of the matcher
// tests' voice (tests/data/ana.dsc.pho, read once by the real reader into
// static data and copied), and a sentence of phones made from bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "appr/ApprPhone.h"
#include "dico/DicoFiles.h"
#include "fuzz/QuietEngine.h"
#include "stad/SycStatic.h"

namespace appr_fuzz {

inline const std::vector<uint8_t>& PhonemeTable() {
    static const std::vector<uint8_t> table = [] {
        vantor::fuzz::QuietEngine();
        if (SycLoadStatic(nullptr, nullptr, 0, 0) != 1) abort();
        SycStad e = SycGetStad(SYC_ZONE_INIT, SYC_STAD_READER, APPR_TEST_DATA "/ana.dsc.pho",
                               SYC_DEFAULT_DATA_DIR, nullptr);
        if (!e || !SycLoadStad(ReadPhonemeFile, SYC_ZONE_INIT, e, nullptr)) abort();
        std::vector<uint8_t> t(e.data(), e.data() + PHONEME_TABLE_SIZE);
        SycFreeInitStatic();
        SycFreeExecStatic();
        return t;
    }();
    return table;
}

inline int PhonemeCount() { return DicoI32(PhonemeTable().data(), PHO_OFF_COUNT); }

// Phones by index: each byte picks a phoneme of the table (255 stays an
// unknown phone), each phone one part of 80 ms at pitch 100.
struct Sentence {
    std::vector<std::unique_ptr<PhoneUnit>> owned;
    std::vector<PhoneSlot> slots;
    Sentence(std::string_view bytes, int count, size_t most) {
        for (size_t i = 0; i < bytes.size() && i < most; ++i) {
            const auto b = static_cast<uint8_t>(bytes[i]);
            auto u = std::make_unique<PhoneUnit>();
            u->phoneme = static_cast<int16_t>(b == 255 ? -1 : b % count);
            const uint8_t* code = PhonemeTable().data() + PHO_OFF_CODES + 2 * (b % count);
            u->payload.setParts(1);
            u->payload.b[PHO_OFF_CODE] = code[0];
            u->payload.b[PHO_OFF_CODE + 1] = code[1];
            u->payload.setPitch(100);
            u->payload.setDuration(0, 80);
            slots.push_back(PhoneSlot{u->phoneme, u.get()});
            owned.push_back(std::move(u));
        }
    }
};

} // namespace appr_fuzz

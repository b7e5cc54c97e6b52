// The German phoneme inventory (module ptools): the 71 two-character codes
// numbered in order, a direct 128 x 128 code table, and seven membership
// sets. Used by the prosody coder and the prosody task, and by the test
// voice's maker for the phone codes a German voice must have.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace dpro {

constexpr int kMaxPhonemes = 80;

enum PhonemeSet { kSyllabic, kClosed, kLax, kHVowel, kVoiced, kPlosive, kDiphthong, kSetCount };

// The inventory's codes in number order.
std::span<const char* const> GermanPhonemes();

struct PhonemeInventory {
    char language = 'D';
    std::array<int8_t, 128 * 128> code{};
    std::array<std::array<uint8_t, kMaxPhonemes>, kSetCount> sets{};

    // The number of a code (its first two characters), -1 when none.
    int number(std::string_view code) const;
    bool member(PhonemeSet set, std::string_view code) const;
};

// A filled inventory; null after the allocation message.
std::unique_ptr<PhonemeInventory> NewPhonemeInventory();
// Fills `inv` from the code list and the set lists (reporting codes that
// are not in the inventory); exposed for the tests of faulty lists.
void FillInventory(PhonemeInventory& inv, const char* phonemes,
                   const std::array<const char*, kSetCount>& setLists);

bool IsSyllabic(const PhonemeInventory& inv, std::string_view code);
bool IsVoiced(const PhonemeInventory& inv, std::string_view code);

} // namespace dpro

// Where the letter-to-sound rules of each letter begin in the Rule table:
// the rules are grouped by their current letter at fixed record numbers
// (from 0) that the program and the data writer share. Letters not listed
// start at rule 0 (the group of a).
#pragma once

#include <cstdint>

namespace f2s {

struct LetterGroup {
    uint8_t letter;
    int16_t first;
};

// Sorted by first rule; several letters may share a group.
constexpr LetterGroup kLetterGroups[] = {
    {'a', 0},    {0x83, 29},  {'b', 34},   {'c', 51},   {0x80, 89},  {'d', 90},   {0x82, 102},
    {0x8A, 104}, {0x88, 105}, {0x89, 106}, {'e', 107},  {'f', 190},  {'g', 205},  {'h', 235},
    {0x8B, 329}, {0x8C, 332}, {'i', 334},  {'j', 348},  {'k', 353},  {'l', 357},  {'m', 364},
    {'n', 372},  {0x93, 376}, {'o', 377},  {0x94, 377}, {'p', 425},  {'q', 444},  {'r', 455},
    {'s', 473},  {'t', 494},  {'u', 511},  {0x81, 511}, {0x96, 511}, {0x97, 511}, {'v', 527},
    {'w', 534},  {'x', 538},  {'y', 545},  {0x98, 545}, {'z', 551},
};

constexpr int LetterGroupStart(uint8_t c) {
    for (const LetterGroup& g : kLetterGroups)
        if (g.letter == c) return g.first;
    return 0;
}

} // namespace f2s

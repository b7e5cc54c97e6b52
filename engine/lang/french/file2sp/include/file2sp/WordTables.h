// The compound and capitalised-form tables of file2sp's word split (made
// in WordTables.cpp, read by WordSplit.cpp and the tests). Each field fits
// its record field: joined forms 10 characters, compound halves 7,
// capitalised words 8, internal forms 9.
#pragma once

#include <span>

namespace f2s {

struct Compound {
    const char *first, *second, *joined;
};
struct Respelling {
    const char *word, *form;
};

std::span<const Compound> Compounds(int variant);
std::span<const Respelling> CapitalisedForms(int variant);

} // namespace f2s

// The Russian code sets (RusCodeSets.h): their contents, the block that
// holds them and the membership test.
#include "russian/RusCodeSets.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace rus {
namespace {

// The tables lie one after another in a single block, so first must equal the previous table's
// first plus its count.
struct TableSpan {
    int first; // index of the table's first set in the block
    int count;
};

// Indexed by the value of CodeSetTable, so the order must follow that enumeration. The starts add
// up as 0 + 15 = 15, 15 + 46 = 61, 61 + 15 = 76 and 76 + 97 = 173.
constexpr TableSpan kSpans[] = {{0, 15}, {15, 46}, {61, 15}, {76, 97}, {173, 103}};
constexpr int kTotalSets = 276;
// Ties the allocated size to the end of the last table, 173 + 103 = 276, so changing a count
// without the total does not compile.
static_assert(kSpans[4].first + kSpans[4].count == kTotalSets);

// Owned here: null until AllocCodeSets succeeds and again after FreeCodeSets.
uint8_t* gSets = nullptr;
// Its length byte is 0, so an index outside a table reads as a set without members.
const uint8_t kEmpty[kCodeSetSize] = {};

uint8_t* At(CodeSetTable table, int index) {
    const TableSpan& s = kSpans[static_cast<int>(table)];
    // Null covers both a missing block and an index outside the table. MakeCodeSet ignores it, and
    // CodeSet turns the second case into the empty set.
    if (!gSets || index < 0 || index >= s.count) return nullptr;
    return gSets + kCodeSetSize * (s.first + index);
}

// Indexed by the nominal code. The blanks around every entry, the first and last included, are
// what in_list relies on to match whole words, and each preposition appears small and capitalised.
// Lists 2, 3 and 10 are equal, as are 4 and 11, 5 and 12, and 6 and 13; list 14 joins those of 7
// and 8, so an edit usually concerns several lines.
const char* const kPrepositions[15] = {
    "",
    "",
    " \xA1\xA5\xA7 \x81\xA5\xA7 \xA4\xAB\xEF \x84\xAB\xEF \xA4\xAE \x84\xAE \xA8\xA7 \x88\xA7 \xA8\xA7-\xA7\xA0 \x88\xA7-\xA7\xA0 \xA8\xA7-\xAF\xAE\xA4 \x88\xA7-\xAF\xAE\xA4 \xAC\xA5\xA6\xA4\xE3 \x8C\xA5\xA6\xA4\xE3 \xAE\xE2 \x8E\xE2 \xAF\xE0\xAE\xE2\xA8\xA2 \x8F\xE0\xAE\xE2\xA8\xA2 \xE1 \x91 \xE1\xE0\xA5\xA4\xA8 \x91\xE0\xA5\xA4\xA8 \xE3 \x93 \xA1\xA5\xA7\xAE \x81\xA5\xA7\xAE \xAE\xE2\xAE \x8E\xE2\xAE \xE1\xAE \x91\xAE ",
    " \xA1\xA5\xA7 \x81\xA5\xA7 \xA4\xAB\xEF \x84\xAB\xEF \xA4\xAE \x84\xAE \xA8\xA7 \x88\xA7 \xA8\xA7-\xA7\xA0 \x88\xA7-\xA7\xA0 \xA8\xA7-\xAF\xAE\xA4 \x88\xA7-\xAF\xAE\xA4 \xAC\xA5\xA6\xA4\xE3 \x8C\xA5\xA6\xA4\xE3 \xAE\xE2 \x8E\xE2 \xAF\xE0\xAE\xE2\xA8\xA2 \x8F\xE0\xAE\xE2\xA8\xA2 \xE1 \x91 \xE1\xE0\xA5\xA4\xA8 \x91\xE0\xA5\xA4\xA8 \xE3 \x93 \xA1\xA5\xA7\xAE \x81\xA5\xA7\xAE \xAE\xE2\xAE \x8E\xE2\xAE \xE1\xAE \x91\xAE ",
    " \xAA \x8A \xAF\xAE \x8F\xAE \xAA\xAE \x8A\xAE ",
    " \xA2 \x82 \xA2\xAE \x82\xAE \xA7\xA0 \x87\xA0 \xAD\xA0 \x8D\xA0 \xAE \x8E \xAF\xAE\xA4 \x8F\xAE\xA4 \xAF\xAE\xA4\xAE \x8F\xAE\xA4\xAE \xAF\xE0\xAE \x8F\xE0\xAE \xE1\xAA\xA2\xAE\xA7\xEC \x91\xAA\xA2\xAE\xA7\xEC \xE7\xA5\xE0\xA5\xA7 \x97\xA5\xE0\xA5\xA7 ",
    " \xA7\xA0 \x87\xA0 \xAC\xA5\xA6\xA4\xE3 \x8C\xA5\xA6\xA4\xE3 \xAD\xA0\xA4 \x8D\xA0\xA4 \xAD\xA0\xA4\xAE \x8D\xA0\xA4\xAE \xAF\xA5\xE0\xA5\xA4 \x8F\xA5\xE0\xA5\xA4 \xAF\xA5\xE0\xA5\xA4\xAE \x8F\xA5\xE0\xA5\xA4\xAE \xAF\xAE\xA4 \x8F\xAE\xA4 \xAF\xAE\xA4\xAE \x8F\xAE\xA4\xAE \xE1 \x91 \xE1\xAE \x91\xAE ",
    " \xAE \x8E \xAF\xE0\xA8 \x8F\xE0\xA8 ",
    " \xA2 \x82 \xA2\xAE \x82\xAE \xAD\xA0 \x8D\xA0 ",
    "",
    " \xA1\xA5\xA7 \x81\xA5\xA7 \xA4\xAB\xEF \x84\xAB\xEF \xA4\xAE \x84\xAE \xA8\xA7 \x88\xA7 \xA8\xA7-\xA7\xA0 \x88\xA7-\xA7\xA0 \xA8\xA7-\xAF\xAE\xA4 \x88\xA7-\xAF\xAE\xA4 \xAC\xA5\xA6\xA4\xE3 \x8C\xA5\xA6\xA4\xE3 \xAE\xE2 \x8E\xE2 \xAF\xE0\xAE\xE2\xA8\xA2 \x8F\xE0\xAE\xE2\xA8\xA2 \xE1 \x91 \xE1\xE0\xA5\xA4\xA8 \x91\xE0\xA5\xA4\xA8 \xE3 \x93 \xA1\xA5\xA7\xAE \x81\xA5\xA7\xAE \xAE\xE2\xAE \x8E\xE2\xAE \xE1\xAE \x91\xAE ",
    " \xAA \x8A \xAF\xAE \x8F\xAE \xAA\xAE \x8A\xAE ",
    " \xA2 \x82 \xA2\xAE \x82\xAE \xA7\xA0 \x87\xA0 \xAD\xA0 \x8D\xA0 \xAE \x8E \xAF\xAE\xA4 \x8F\xAE\xA4 \xAF\xAE\xA4\xAE \x8F\xAE\xA4\xAE \xAF\xE0\xAE \x8F\xE0\xAE \xE1\xAA\xA2\xAE\xA7\xEC \x91\xAA\xA2\xAE\xA7\xEC \xE7\xA5\xE0\xA5\xA7 \x97\xA5\xE0\xA5\xA7 ",
    " \xA7\xA0 \x87\xA0 \xAC\xA5\xA6\xA4\xE3 \x8C\xA5\xA6\xA4\xE3 \xAD\xA0\xA4 \x8D\xA0\xA4 \xAD\xA0\xA4\xAE \x8D\xA0\xA4\xAE \xAF\xA5\xE0\xA5\xA4 \x8F\xA5\xE0\xA5\xA4 \xAF\xA5\xE0\xA5\xA4\xAE \x8F\xA5\xE0\xA5\xA4\xAE \xAF\xAE\xA4 \x8F\xAE\xA4 \xAF\xAE\xA4\xAE \x8F\xAE\xA4\xAE \xE1 \x91 \xE1\xAE \x91\xAE ",
    " \xA2 \x82 \xA2\xAE \x82\xAE \xAD\xA0 \x8D\xA0 \xAE \x8E \xAF\xE0\xA8 \x8F\xE0\xA8 ",
};

} // namespace

// Null means that no block exists, while a bad index gives the empty set. The pointer is valid
// only until the block is freed or allocated anew.
const uint8_t* CodeSet(CodeSetTable table, int index) {
    if (!gSets) return nullptr;
    const uint8_t* s = At(table, index);
    return s ? s : kEmpty;
}

// Byte 0 holds the length and the codes follow from 1. Without a block the answer is false, so the
// agreement rules built on these sets add nothing.
bool InCodeSet(CodeSetTable table, int index, int code) {
    const uint8_t* s = CodeSet(table, index);
    if (!s) return false;
    for (int i = 1; i <= s[0] && i < kCodeSetSize; ++i)
        if (s[i] == code) return true;
    return false;
}

// Valid indices run from 0 to one less than this.
int CodeSetCount(CodeSetTable table) {
    return kSpans[static_cast<int>(table)].count;
}

// The codes must be ints ending with a 0, without which the reading would run past the arguments.
// So 0 cannot be a member. The codes 20, 27, 33 and 0 store the bytes 3, 20, 27, 33.
void MakeCodeSet(uint8_t* set, ...) {
    if (!set) return;
    std::memset(set, 0, kCodeSetSize);
    va_list ap;
    va_start(ap, set);
    int n = 0;
    // Reading goes on to the closing 0 even when the set is full; the surplus codes are dropped.
    for (int code = va_arg(ap, int); code != 0; code = va_arg(ap, int))
        if (n < kCodeSetMax) set[++n] = static_cast<uint8_t>(code);
    va_end(ap);
    set[0] = static_cast<uint8_t>(n);
}

// A code outside 0 to 14 gives an empty string and not null, because in_list looks at the first
// character without a null test.
const char* PrepositionList(int k) {
    return k >= 0 && k < 15 ? kPrepositions[k] : "";
}

bool AllocCodeSets() {
    // Releasing the old block first lets this be called again without a leak, and leaves no sets
    // behind if the allocation fails.
    FreeCodeSets();
    // Zeroed memory makes every set that is not filled below a valid set of length 0.
    gSets = static_cast<uint8_t*>(std::calloc(kTotalSets, kCodeSetSize));
    if (!gSets) return false;
    using T = CodeSetTable;
    // Noun to adjective, k = 1..14.
    MakeCodeSet(At(T::NounToAdjective, 1), 20, 27, 33, 0);
    MakeCodeSet(At(T::NounToAdjective, 2), 21, 28, 34, 0);
    // Codes 2 and 3 share their adjective codes, as do 7 and 8.
    MakeCodeSet(At(T::NounToAdjective, 3), 21, 28, 34, 0);
    MakeCodeSet(At(T::NounToAdjective, 4), 22, 29, 35, 0);
    MakeCodeSet(At(T::NounToAdjective, 5), 23, 24, 30, 36, 0);
    MakeCodeSet(At(T::NounToAdjective, 6), 25, 31, 37, 0);
    MakeCodeSet(At(T::NounToAdjective, 7), 26, 32, 38, 0);
    MakeCodeSet(At(T::NounToAdjective, 8), 26, 32, 38, 0);
    MakeCodeSet(At(T::NounToAdjective, 9), 39, 0);
    MakeCodeSet(At(T::NounToAdjective, 10), 40, 0);
    MakeCodeSet(At(T::NounToAdjective, 11), 41, 0);
    MakeCodeSet(At(T::NounToAdjective, 12), 42, 43, 0);
    MakeCodeSet(At(T::NounToAdjective, 13), 44, 0);
    MakeCodeSet(At(T::NounToAdjective, 14), 45, 0);
    // Adjective to noun: 20..26, 27..32, 33..38, 39..45 and 7..13.
    MakeCodeSet(At(T::AdjectiveToNoun, 20), 1, 0);
    // This table is the reverse of the one above and has to change with it: 21 leads to both 2 and
    // 3 because both of those list 21.
    MakeCodeSet(At(T::AdjectiveToNoun, 21), 2, 3, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 22), 4, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 23), 5, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 24), 5, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 25), 6, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 26), 7, 8, 0);
    // The two groups have the same layout of six codes, so base + 5 is 32 and 38. The group from
    // 20 has seven, with 23 and 24 both leading to 5, and is written out.
    for (int base : {27, 33}) {
        MakeCodeSet(At(T::AdjectiveToNoun, base), 1, 0);
        MakeCodeSet(At(T::AdjectiveToNoun, base + 1), 2, 3, 0);
        MakeCodeSet(At(T::AdjectiveToNoun, base + 2), 4, 0);
        MakeCodeSet(At(T::AdjectiveToNoun, base + 3), 5, 0);
        MakeCodeSet(At(T::AdjectiveToNoun, base + 4), 6, 0);
        MakeCodeSet(At(T::AdjectiveToNoun, base + 5), 7, 8, 0);
    }
    MakeCodeSet(At(T::AdjectiveToNoun, 39), 9, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 40), 10, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 41), 11, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 42), 12, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 43), 12, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 44), 13, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 45), 14, 0);
    // Indices 7 to 13 lead to codes 82 to 88 and not to the noun codes. Index 8 alone accepts four
    // of them.
    MakeCodeSet(At(T::AdjectiveToNoun, 7), 82, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 8), 82, 83, 85, 86, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 9), 84, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 10), 85, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 11), 86, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 12), 87, 0);
    MakeCodeSet(At(T::AdjectiveToNoun, 13), 88, 0);
    // Noun to numeral.
    MakeCodeSet(At(T::NounToNumeral, 2), 82, 83, 85, 0);
    // Nominal codes without a line here, such as 1 or 4, keep an empty set, and the numeral steps
    // of score_noun give them nothing.
    MakeCodeSet(At(T::NounToNumeral, 10), 82, 83, 85, 0);
    MakeCodeSet(At(T::NounToNumeral, 11), 84, 0);
    MakeCodeSet(At(T::NounToNumeral, 13), 87, 0);
    MakeCodeSet(At(T::NounToNumeral, 14), 88, 0);
    // Government sets.
    for (int i : {5, 12, 31, 37, 38, 51, 55, 68})
        MakeCodeSet(At(T::GovernmentSets, i), 6, 0);
    // score_class0 reaches this set for code 5, as 30 + 5 = 35, and then any word to the right
    // with a code from 1 to 8 counts.
    MakeCodeSet(At(T::GovernmentSets, 35), 1, 2, 3, 4, 5, 6, 7, 8, 0);
    for (int i : {42, 54, 86, 92})
        MakeCodeSet(At(T::GovernmentSets, i), 1, 5, 0);
    for (int i : {43, 93})
        MakeCodeSet(At(T::GovernmentSets, i), 1, 0);
    for (int i : {44, 56})
        MakeCodeSet(At(T::GovernmentSets, i), 1, 6, 0);
    return true;
}

// Needs a successful AllocCodeSets before it; without a block the calls have no effect. A later
// AllocCodeSets starts from zeroed sets, so this must then run again.
void BuildCodeSets() {
    using T = CodeSetTable;
    // The second class of ё-form lists, by paradigm 100..202.
    for (int c : {106, 148, 159})
        MakeCodeSet(At(T::Class2YoForms, c - 100), 2, 0);
    // The index is the paradigm less 100, so 128 fills set 28 and 160 fills set 60.
    MakeCodeSet(At(T::Class2YoForms, 128 - 100), 1, 2, 3, 4, 5, 6, 0);
    MakeCodeSet(At(T::Class2YoForms, 160 - 100), 2, 4, 0);
}

// Resetting the pointer makes a second call harmless and lets the lookups see that the sets are
// gone. Pointers handed out by CodeSet must not be used afterwards.
void FreeCodeSets() {
    std::free(gSets);
    gSets = nullptr;
}

} // namespace rus

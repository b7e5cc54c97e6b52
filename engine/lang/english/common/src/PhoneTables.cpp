// The four MRPA phone tables (see PhoneTables.h), in their fixed row
// order; a cluster's class is its count of phones. Read by the
// transcriber's syllabifier through tries and by the tests.
#include "engcommon/PhoneTables.h"

#include <iterator>

namespace eng {
namespace {

// Constant tables pair phone spellings with a small class number: consonant clusters that open or
// close a syllable, vowels, and single consonants. A row's position is its identity: the spans
// hand out rows in table order and the name functions turn the same index back into a spelling, so
// both sides agree as long as the order stays put. Phones inside a cluster are separated by one
// blank. Each table ends in a row with a null name, which the spans leave out and a name lookup
// returns as null. Nothing here changes at run time, so no call has to come before another.
constexpr StringRow kOnsets[] = {
    {"s k l", 3}, {"s k r", 3}, {"s k w", 3}, {"s k y", 3}, {"s p l", 3}, {"s p r", 3},
    {"s p y", 3}, {"s t r", 3}, {"s t y", 3}, {"b l", 2}, {"b r", 2}, {"b y", 2}, {"d r", 2},
    {"d w", 2}, {"d y", 2}, {"f l", 2}, {"f r", 2}, {"f y", 2}, {"g l", 2}, {"g r", 2}, {"g w", 2},
    {"g y", 2}, {"h y", 2}, {"k l", 2}, {"k r", 2}, {"k w", 2}, {"k y", 2}, {"l y", 2}, {"m y", 2},
    {"n y", 2}, {"p l", 2}, {"p r", 2}, {"p y", 2}, {"s f", 2}, {"s k", 2}, {"s l", 2}, {"s m", 2},
    {"s n", 2}, {"s p", 2}, {"s t", 2}, {"s w", 2}, {"s y", 2}, {"sh r", 2}, {"t r", 2}, {"t w", 2},
    {"t y", 2}, {"th r", 2}, {"th w", 2}, {"th y", 2}, {"v r", 2}, {"v y", 2}, {"z y", 2},
    {nullptr, 0},
};

// Clusters run from four phones down to two, as the onsets run from three to two, so a scan from
// the top meets "k s t s" before "k s t", and that before "k s". A lone phone has no row in either
// cluster table. Some spellings, such as "s t", stand in both tables, each with its own row
// number.
constexpr StringRow kCodas[] = {
    {"k s t s", 4}, {"k s th s", 4}, {"l f th s", 4}, {"l k t s", 4}, {"l p t s", 4},
    {"m p s t", 4}, {"m p t s", 4}, {"ng k t s", 4}, {"r m th s", 4}, {"d s t", 3}, {"d th s", 3},
    {"f t s", 3}, {"f th s", 3}, {"k s t", 3}, {"k s th", 3}, {"k t s", 3}, {"l b d", 3},
    {"l b z", 3}, {"l ch t", 3}, {"l d z", 3}, {"l f s", 3}, {"l f t", 3}, {"l f th", 3},
    {"l jh d", 3}, {"l k s", 3}, {"l k t", 3}, {"l m d", 3}, {"l m z", 3}, {"l n z", 3},
    {"l p s", 3}, {"l p t", 3}, {"l s t", 3}, {"l sh t", 3}, {"l t s", 3}, {"l th s", 3},
    {"l v d", 3}, {"l v z", 3}, {"m f s", 3}, {"m f t", 3}, {"m p s", 3}, {"m p t", 3},
    {"m th s", 3}, {"n ch t", 3}, {"n d z", 3}, {"n jh d", 3}, {"n s t", 3}, {"n t s", 3},
    {"n th s", 3}, {"n z d", 3}, {"ng k s", 3}, {"ng k t", 3}, {"ng s t", 3}, {"ng th s", 3},
    {"p s t", 3}, {"p t s", 3}, {"p th s", 3}, {"r b d", 3}, {"r b z", 3}, {"r ch t", 3},
    {"r d th", 3}, {"r d z", 3}, {"r f s", 3}, {"r f t", 3}, {"r f th", 3}, {"r g d", 3},
    {"r g z", 3}, {"r jh d", 3}, {"r k s", 3}, {"r k t", 3}, {"r m d", 3}, {"r m f", 3},
    {"r m p", 3}, {"r m th", 3}, {"r m z", 3}, {"r n ch", 3}, {"r n d", 3}, {"r n jh", 3},
    {"r n s", 3}, {"r n t", 3}, {"r n th", 3}, {"r n z", 3}, {"r p s", 3}, {"r p t", 3},
    {"r p th", 3}, {"r s k", 3}, {"r s p", 3}, {"r s t", 3}, {"r sh t", 3}, {"r t s", 3},
    {"r t th", 3}, {"r th s", 3}, {"r th t", 3}, {"r v d", 3}, {"r v z", 3}, {"r z d", 3},
    {"r zh d", 3}, {"s k s", 3}, {"s k t", 3}, {"s p s", 3}, {"s p t", 3}, {"s t s", 3},
    {"t s t", 3}, {"t th s", 3}, {"b d", 2}, {"b z", 2}, {"ch t", 2}, {"d th", 2}, {"d z", 2},
    {"dh d", 2}, {"dh z", 2}, {"f s", 2}, {"f t", 2}, {"f th", 2}, {"g d", 2}, {"g z", 2},
    {"jh d", 2}, {"k s", 2}, {"k t", 2}, {"l b", 2}, {"l ch", 2}, {"l d", 2}, {"l f", 2},
    {"l jh", 2}, {"l k", 2}, {"l m", 2}, {"l n", 2}, {"l p", 2}, {"l s", 2}, {"l sh", 2},
    {"l t", 2}, {"l th", 2}, {"l v", 2}, {"l z", 2}, {"m d", 2}, {"m f", 2}, {"m p", 2},
    {"m th", 2}, {"m z", 2}, {"n ch", 2}, {"n d", 2}, {"n jh", 2}, {"n s", 2}, {"n t", 2},
    {"n th", 2}, {"n z", 2}, {"ng d", 2}, {"ng k", 2}, {"ng th", 2}, {"ng z", 2}, {"p s", 2},
    {"p t", 2}, {"p th", 2}, {"r b", 2}, {"r ch", 2}, {"r d", 2}, {"r f", 2}, {"r g", 2},
    {"r jh", 2}, {"r k", 2}, {"r m", 2}, {"r n", 2}, {"r p", 2}, {"r s", 2}, {"r sh", 2},
    {"r t", 2}, {"r th", 2}, {"r v", 2}, {"r z", 2}, {"r zh", 2}, {"s k", 2}, {"s p", 2},
    {"s t", 2}, {"sh t", 2}, {"t s", 2}, {"t th", 2}, {"th s", 2}, {"th t", 2}, {"v d", 2},
    {"v z", 2}, {"z d", 2}, {"zh d", 2},
    {nullptr, 0},
};

// 1 reduced, 2 short, 3 long, 4 diphthong, -1 syllabic consonant.
constexpr StringRow kVowels[] = {
    {"@", 1}, {"@@", 3}, {"a", 2}, {"aa", 3}, {"ai", 4}, {"au", 4}, {"e", 2}, {"e@", 4}, {"ei", 4},
    {"i", 2}, {"i@", 4}, {"ii", 3}, {"o", 2}, {"oi", 4}, {"oo", 3}, {"ou", 4}, {"u", 2}, {"u@", 4},
    {"uh", 2}, {"uu", 3}, {"ah", 3}, {"l=", -1}, {"m=", -1}, {"n=", -1}, {"r=", -1},
    {nullptr, 0},
};

// 1 voiceless obstruent, 2 voiced obstruent, 3 nasal, 4 glide, 5 liquid.
constexpr StringRow kConsonants[] = {
    {"b", 2}, {"ch", 1}, {"d", 2}, {"dh", 2}, {"f", 1}, {"g", 2}, {"h", 1}, {"jh", 2}, {"k", 1},
    {"l", 5}, {"m", 3}, {"n", 3}, {"ng", 3}, {"p", 1}, {"r", 5}, {"s", 1}, {"sh", 1}, {"t", 1},
    {"th", 1}, {"v", 2}, {"w", 4}, {"y", 4}, {"z", 2}, {"zh", 2},
    {nullptr, 0},
};

// The + 1 is the closing null row. A row added or dropped without changing its count stops the
// build here; otherwise the span would cut off the last row or take in the null one. Two rows
// swapped still pass, although every index kept for them would then mean the other spelling.
static_assert(std::size(kOnsets) == ONSET_COUNT + 1);
static_assert(std::size(kCodas) == CODA_COUNT + 1);
static_assert(std::size(kVowels) == VOWEL_COUNT + 1);
static_assert(std::size(kConsonants) == CONSONANT_COUNT + 1);

// Taking the array by reference lets N be deduced, and N includes the closing row. With the 24
// consonants N is 25: row 9 gives "l", row 24 reads the closing row and so gives null, and -1 or
// 25 fails the range test and gives null as well.
template <size_t N> const char* name_of(const StringRow (&table)[N], int row) {
    return row >= 0 && static_cast<size_t>(row) < N ? table[row].name : nullptr;
}

} // namespace

// The length is the count without the closing row, so a loop over the span meets no null name; the
// last onset seen is "z y" at index 51. The span points into constant storage that lasts as long
// as the program, and the caller frees nothing.
std::span<const StringRow> onset_clusters() { return {kOnsets, ONSET_COUNT}; }
std::span<const StringRow> coda_clusters() { return {kCodas, CODA_COUNT}; }
std::span<const StringRow> vowel_classes() { return {kVowels, VOWEL_COUNT}; }
std::span<const StringRow> consonant_classes() { return {kConsonants, CONSONANT_COUNT}; }

// The row is the index in the matching span: onset_name(0) is "s k l", the name of
// onset_clusters()[0].
const char* onset_name(int row) { return name_of(kOnsets, row); }
const char* coda_name(int row) { return name_of(kCodas, row); }
// The syllabic consonants count as vowels here, so vowel_name(21) is "l=", the first row of class
// -1.
const char* vowel_name(int row) { return name_of(kVowels, row); }
const char* consonant_name(int row) { return name_of(kConsonants, row); }

} // namespace eng

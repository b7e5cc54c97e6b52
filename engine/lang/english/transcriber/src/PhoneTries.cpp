// The transcriber's phone tries (see PhoneTries.h).
#include "exsc/PhoneTries.h"

#include "engcommon/PhoneTables.h"

namespace eng {

// Looks up phone tokens and clusters in four tries built from the names in the phone tables. The
// build yields a full set or, if one trie is missing, frees the set and reports false, so the
// tries live and go together. The lookups count a result of zero or less as not found.
bool phone_tries_build(PhoneTries& t) {
    t.onsets = trie_build(onset_name);
    t.codas = trie_build(coda_name);
    t.vowels = trie_build(vowel_name);
    t.consonants = trie_build(consonant_name);
    if (t.onsets && t.codas && t.vowels && t.consonants) return true;
    phone_tries_free(t);
    return false;
}

void phone_tries_free(PhoneTries& t) {
    trie_free(t.onsets);
    trie_free(t.codas);
    trie_free(t.vowels);
    trie_free(t.consonants);
    // Emptying the set keeps the freed tries from being reached through t again.
    t = PhoneTries{};
}

int vowel_class(const PhoneTries& t, const char* token) {
    const int row = trie_find(token, t.vowels);
    // Rows count from 1, so row 1 is element 0 of the class table.
    return row > 0 ? vowel_classes()[static_cast<size_t>(row - 1)].cls : 0;
}

int consonant_class(const PhoneTries& t, const char* token) {
    const int row = trie_find(token, t.consonants);
    return row > 0 ? consonant_classes()[static_cast<size_t>(row - 1)].cls : 0;
}

bool is_onset(const PhoneTries& t, const char* cluster) {
    return trie_find(cluster, t.onsets) > 0;
}

bool is_coda(const PhoneTries& t, const char* cluster) {
    return trie_find(cluster, t.codas) > 0;
}

} // namespace eng

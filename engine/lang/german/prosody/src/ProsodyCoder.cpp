// The German prosody coder (see ProsodyCoder.h): the encoder table and the
// duration and pitch context features.
#include "dpro/ProsodyCoder.h"

#include <cstring>
#include <new>

#include "syk/SycMessage.h"

namespace dpro {

namespace {

// Class of a phoneme for the duration features, in the table's order:
// "h.", diphthong, lax H vowel, lax vowel, closed syllabic, other
// syllabic, voiced plosive, plosive, voiced, other (9); -1 when none.
int PhonemeClass(const PhonemeInventory& inv, std::string_view c) {
    // The order of the tests decides, as the sets overlap: "ai" is a diphthong and an H vowel and
    // gives 1, "I." is lax, closed and syllabic and gives 3, "b." is voiced and a plosive and
    // gives 6.
    if (c == "h.") return 0;
    if (inv.member(kDiphthong, c)) return 1;
    if (inv.member(kLax, c) && inv.member(kHVowel, c)) return 2;
    if (inv.member(kLax, c)) return 3;
    if (inv.member(kSyllabic, c) && inv.member(kClosed, c)) return 4;
    if (inv.member(kSyllabic, c)) return 5;
    if (inv.member(kVoiced, c) && inv.member(kPlosive, c)) return 6;
    if (inv.member(kPlosive, c)) return 7;
    if (inv.member(kVoiced, c)) return 8;
    return 9;
}

// The syllable's nucleus: its last syllabic phoneme, else n/2.
int Nucleus(const Syllable& y) {
    for (int i = y.count - 1; i >= 0; --i)
        if (y.cls[static_cast<size_t>(i)] == 'n') return i;
    // Below count for a non-empty syllable; an empty one gives 0.
    return y.count / 2;
}

// Tells a real nucleus from the n/2 that Nucleus falls back to.
bool HasSyllabic(const Syllable& y) {
    for (int i = 0; i < y.count; ++i)
        if (y.cls[static_cast<size_t>(i)] == 'n') return true;
    return false;
}

// Position of the last syllabic phoneme, 0 when none.
int LastSyllabic(const Syllable& y) {
    for (int i = y.count - 1; i >= 0; --i)
        if (y.cls[static_cast<size_t>(i)] == 'n') return i;
    return 0;
}

bool OneOf(std::string_view b, const char* set) {
    // Only the boundary's first character is compared; the empty test must come first because b[0]
    // needs a character.
    return !b.empty() && std::strchr(set, b[0]) != nullptr;
}

bool PhraseEnd(std::string_view b) {
    // A missing boundary closes a phrase too, which stops the phrase search at syllables that have
    // none.
    return b.empty() || OneOf(b, "/.,?;%$+*");
}

} // namespace

// Describes phoneme j, counted from 0 within its syllable. Features 0 to 9 hold its own class, 10
// to 20 the class before it and 21 to 31 the class after it, one flag set in each group. Most
// later features are flags too, but 60 and 63 are graded values.
void DurationFeatures(const PhonemeInventory& inv, const ProsodySentence& s, int syllable,
                      int j, std::array<int32_t, kDurationFeatures>& f) {
    f.fill(0);
    const Syllable& y = s.at(syllable);
    const int n = y.count;
    const int N = Nucleus(y);
    const int coda = n - N - 1;
    const Syllable* prev = syllable > 0 ? &s.at(syllable - 1) : nullptr;
    const Syllable* next = syllable + 1 < s.count ? &s.at(syllable + 1) : nullptr;
    f[static_cast<size_t>(PhonemeClass(inv, y.code(j)))] = 1;
    std::string_view p, q;
    bool hasP = true, hasF = true;
    // Neighbours are taken across the syllable border, but an empty adjoining syllable is not
    // skipped: it counts as no neighbour.
    if (j > 0) p = y.code(j - 1);
    else if (prev != nullptr && prev->count > 0) p = prev->code(prev->count - 1);
    else hasP = false;
    if (j + 1 < n) q = y.code(j + 1);
    else if (next != nullptr && next->count > 0) q = next->code(0);
    else hasF = false;
    auto neighbour = [&](bool has, std::string_view c) {
        // Position 9 of a neighbour group means no neighbour, so class 9 moves to 10: feature 19
        // is "nothing before", 20 is "other before".
        if (!has) return 9;
        const int k = PhonemeClass(inv, c);
        return k == 9 ? 10 : k;
    };
    f[static_cast<size_t>(10 + neighbour(hasP, p))] = 1;
    f[static_cast<size_t>(21 + neighbour(hasF, q))] = 1;
    // Place in the coda by coda length, then place up to the nucleus by onset length. With 5
    // phonemes and the nucleus at 2, coda is 2: j = 3 sets 33, j = 4 sets 35, and j = 1 sets 39.
    f[32] = j == N + 1 && coda == 1;
    f[33] = j == N + 1 && coda == 2;
    f[34] = j == N + 1 && coda > 2;
    f[35] = j == N + 2 && coda == 2;
    f[36] = j == N + 2 && coda > 2;
    f[37] = j >= N + 3 && coda >= 3;
    f[38] = j == 1 && N == 1;
    f[39] = j == 1 && N == 2;
    f[40] = j == 1 && N > 2;
    f[41] = j == 2 && N == 2;
    f[42] = j == 2 && N > 2;
    f[43] = j >= 3 && N >= 3;
    if (j == N) {
        // Phonemes between this nucleus and the next one, capped at 3: a coda of 1 before a
        // syllable with its nucleus at 2 gives 3 and sets 47. A next syllable without a syllabic
        // phoneme adds 0.
        const int between = coda + (next != nullptr ? LastSyllabic(*next) : 0);
        f[static_cast<size_t>(44 + (between < 3 ? between : 3))] = 1;
        f[static_cast<size_t>(48 + (coda < 2 ? coda : 2))] = 1;
        f[static_cast<size_t>(51 + (N < 2 ? N : 2))] = 1;
    }
    // N equals n only in an empty syllable.
    const std::string_view nucleus = y.code(N < n ? N : 0);
    f[54] = y.accent > 0 && j == N + 1 && inv.member(kLax, nucleus);
    // Looks back at an accented syllable that ends in its lax vowel. HasSyllabic keeps out empty
    // syllables and those where Nucleus would only return its fallback.
    if (j == 0 && prev != nullptr && prev->accent > 0 && HasSyllabic(*prev)) {
        const int pn = Nucleus(*prev);
        f[55] = prev->count - pn - 1 == 0 && inv.member(kLax, prev->code(pn));
    }
    f[56] = y.accent > 0 && j == N + 1 && inv.member(kDiphthong, nucleus);
    // A next syllable made of one non-syllabic phoneme passes as well, since Nucleus falls back to
    // 1 / 2 = 0.
    const bool nextStartsWithNucleus = next != nullptr && next->count > 0 && Nucleus(*next) == 0;
    f[57] = j == n - 1 && nextStartsWithNucleus && inv.member(kHVowel, next->code(0));
    f[58] = j == N - 1 || (j == n - 1 && nextStartsWithNucleus);
    // Widens to the whole word, whose syllables are joined by "-"; 59 is set only if none of them
    // is accented.
    int first = syllable, last = syllable;
    while (first > 0 && s.before(first) == "-")
        --first;
    while (last + 1 < s.count && s.at(last).after() == "-")
        ++last;
    bool unaccented = true;
    for (int k = first; k <= last; ++k)
        unaccented = unaccented && s.at(k).accent == 0;
    f[59] = unaccented;
    const int v = y.accent;
    f[60] = v == 0 ? 0 : v < 20 ? 1 : v <= 30 ? 2 : 3;
    f[61] = prev != nullptr && prev->accent >= 20;
    f[62] = next != nullptr && next->accent >= 20;
    const std::string_view b = y.after();
    // The sentence's last syllable gets 4 whatever its boundary, so this test must stay first; the
    // built-in duration tree lengthens on values above 3.
    f[63] = syllable == s.count - 1 ? 4
            : b == "-"              ? 0
            : b == "|" || b == "&"  ? 1
            : y.pause > 150         ? 3
                                    : 2;
}

int PitchContextFeatures(const PhonemeInventory&, const ProsodySentence& s, int syllable,
                         Encoded& f) {
    f.fill(0);
    const int v = s.at(syllable).accent;
    // The phrase is the stretch around this syllable with no phrase end inside it.
    int start = syllable, end = syllable;
    while (start > 0 && !PhraseEnd(s.before(start)))
        --start;
    while (end + 1 < s.count && !PhraseEnd(s.at(end).after()))
        ++end;
    const std::string_view B = s.before(start), E = s.at(end).after();
    // The last syllable of the phrase with an accent of 40 or more; 4 to 6 place the current
    // syllable after it or on it.
    int L = -1;
    for (int k = start; k <= end; ++k)
        if (s.at(k).accent >= 40) L = k;
    f[0] = v >= 1 && v <= 9;
    f[1] = v >= 10 && v <= 29;
    f[2] = v >= 30 && v <= 39;
    f[3] = v >= 40;
    f[4] = L < 0 || L < syllable;
    f[5] = syllable == L;
    f[6] = syllable == L && syllable == s.count - 1;
    const char* const bKinds[] = {"@", ",/", ".", "?", ";", "%", "+$", "*"};
    for (int i = 0; i < 8; ++i)
        f[static_cast<size_t>(7 + i)] = OneOf(B, bKinds[i]);
    // Skips "@", so the end kinds sit one place lower than the start kinds: "." is 9 at the start
    // but 16 at the end, the feature the built-in pitch tree tests at its root.
    for (int i = 0; i < 7; ++i)
        f[static_cast<size_t>(15 + i)] = OneOf(E, bKinds[i + 1]);
    // Three flags for each of ten syllables, from 3 before to 6 after, in features 22 to 51; the
    // current one has 31 to 33. Places outside the sentence stay 0, while i still moves on.
    for (int k = syllable - 3, i = 22; k <= syllable + 6; ++k, i += 3) {
        if (k < 0 || k >= s.count) continue;
        f[static_cast<size_t>(i)] = s.at(k).accent >= 30;
        f[static_cast<size_t>(i + 1)] = OneOf(s.at(k).after(), "$%*+,./;?");
        f[static_cast<size_t>(i + 2)] = OneOf(s.at(k).after(), "&>|");
    }
    return kPitchFeatures;
}

std::unique_ptr<ProsodyCoder> NewProsodyCoder() {
    std::unique_ptr<ProsodyCoder> c(new (std::nothrow) ProsodyCoder);
    if (c) c->inventory = NewPhonemeInventory();
    if (!c || !c->inventory) {
        SycMessage(SYC_ERREUR_FATALE, "*** global data of module 'prosocode' could not be allocated");
        return nullptr;
    }
    // -1 marks a type without an encoder. The others are run once on a one-syllable sentence to
    // learn their size, so the inventory must exist by now and an encoder must return the same
    // size for any sentence.
    c->sizes.fill(-1);
    c->encoders[kPitchCoding] = PitchContextFeatures;
    auto one = std::make_unique<ProsodySentence>();
    Syllable& y = one->at(0);
    std::memcpy(y.codes[0].data(), "a.", 3);
    y.count = 1;
    y.cls[0] = 'n';
    y.duration[0] = 100;
    y.setBoundary("-");
    one->count = 1;
    Encoded out{};
    for (int t = 0; t < kCodingTypes; ++t)
        if (c->encoders[static_cast<size_t>(t)] != nullptr)
            c->sizes[static_cast<size_t>(t)] = c->encoders[static_cast<size_t>(t)](*c->inventory, *one, 0, out);
    return c;
}

int EncodeInput(const ProsodyCoder& c, int type, const ProsodySentence& s, int syllable,
                Encoded& out) {
    out.fill(0);
    if (type < 0 || type >= kCodingTypes || c.encoders[static_cast<size_t>(type)] == nullptr) {
        SycMessage(SYC_ERREUR_FATALE, "*** illegal input coding type %i specified\n", type);
        return 0;
    }
    const int size = c.encoders[static_cast<size_t>(type)](*c.inventory, s, syllable, out);
    // A mismatch is only reported; the encoder's own size and output are still handed back.
    if (size != c.sizes[static_cast<size_t>(type)])
        SycMessage(SYC_ERREUR_FATALE, "*** inconsistency in input encoding size: %d != %d\n", size,
                   c.sizes[static_cast<size_t>(type)]);
    return size;
}

} // namespace dpro

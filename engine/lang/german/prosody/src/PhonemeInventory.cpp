// The German phoneme inventory (see PhonemeInventory.h), filled from the
// code list and the set lists as written in the program.
#include "dpro/PhonemeInventory.h"

#include <new>
#include <string>

#include "syk/SycMessage.h"

namespace dpro {

namespace {

// Gives each two-character phoneme code a number and records which sets it belongs to.
// FillInventory first numbers the codes by their place in the list, then resolves the set lists
// through those numbers, so the codes must be filled in before the sets. Lookups go from code to
// slot to number to set flag. A new code also needs the count in the assertion below raised.
const char* const kCodes[] = {
    "i.", "I.", "e.", "E.", "ae", "y.", "Y.", "oe", "OE", "u.", "U.", "o.", "O.", "a.", "A.",
    "@.", "AI", "AU", "OY", "an", "on", "en", "M.", "N.", "R.", "L.", "AR", "p.", "b.", "m.",
    "t.", "d.", "n.", "k.", "g.", "ng", "f.", "v.", "s.", "z.", "sh", "jj", "ch", "j.", "X.",
    "h.", "r.", "l.", "pf", "ts", "Hi", "HI", "He", "HE", "HF", "Hy", "HY", "Hq", "HQ", "Hu",
    "HU", "Ho", "HO", "Ha", "HA", "ai", "au", "oy", "AN", "ON", "EN"};
static_assert(sizeof kCodes / sizeof kCodes[0] == 71);

// The order must follow the PhonemeSet values, because member() uses the value as index. A literal
// continued on the next line needs its trailing blank, or two codes would run together into one
// token.
const std::array<const char*, kSetCount> kSetLists = {
    // syllabic
    "a. A. e. E. @. ae i. I. o. O. u. U. y. Y. oe OE AI AU OY N. M. L. R. Ha HA He HE HF Hi HI "
    "Ho HO Hu HU Hy HY Hq HQ ai au oy AN ON EN an on en",
    // closed vowels
    "i. I. u. y. Y. oe OE Hi HI Hu Hy HY Hq HQ",
    // lax vowels
    "A. E. @. I. O. U. Y. OE HA HE HI HO HU HY HQ",
    // H vowels
    "Ha HA He HE HF Hi HI Ho HO Hu HU Hy HY Hq HQ ai au oy",
    // voiced
    "a. A. e. E. @. ae i. I. o. O. u. U. y. Y. oe OE AI AU OY N. M. L. R. ng Ha HA He HE HF Hi HI "
    "Ho HO Hu HU Hy HY Hq HQ ai au oy AN ON EN an on en b. d. g. j. l. m. n. r. v. AR z.",
    // plosives
    "b. d. g. p. t. k.",
    // diphthongs
    "AI AU OY ai au oy"};

// Only the first two characters count, and both must be 7-bit, so a slot lies between 0 and 16383:
// "a." gives 97 * 128 + 46 = 12462.
int Slot(std::string_view code) {
    if (code.size() < 2) return -1;
    const auto a = static_cast<unsigned char>(code[0]), b = static_cast<unsigned char>(code[1]);
    if (a > 127 || b > 127) return -1;
    return a * 128 + b;
}

// Calls f on each token (a run of characters above the blank).
template <typename F> void Tokens(const char* list, F f) {
    std::string t;
    for (const char* p = list;; ++p) {
        if (*p != 0 && static_cast<unsigned char>(*p) > 32) {
            t += *p;
            continue;
        }
        // Also reached at the terminating zero, so the last token needs no blank behind it; runs
        // of blanks yield nothing.
        if (!t.empty()) f(t);
        t.clear();
        if (*p == 0) break;
    }
}

} // namespace

std::span<const char* const> GermanPhonemes() {
    return kCodes;
}

int PhonemeInventory::number(std::string_view c) const {
    const int s = Slot(c);
    return s < 0 ? -1 : code[static_cast<size_t>(s)];
}

// An unknown code has number -1 and is therefore in no set.
bool PhonemeInventory::member(PhonemeSet set, std::string_view c) const {
    const int n = number(c);
    return n >= 0 && n < kMaxPhonemes && sets[set][static_cast<size_t>(n)] != 0;
}

void FillInventory(PhonemeInventory& inv, const char* phonemes,
                   const std::array<const char*, kSetCount>& setLists) {
    inv.code.fill(-1);
    int next = 0;
    Tokens(phonemes, [&](const std::string& t) {
        const int s = Slot(t);
        // Numbers are held in an int8_t and stop at 127. A repeated code takes its later number,
        // and a token without a slot still uses one up.
        if (s >= 0) inv.code[static_cast<size_t>(s)] = static_cast<int8_t>(next < 127 ? next : 127);
        ++next;
    });
    for (int set = 0; set < kSetCount; ++set) {
        inv.sets[static_cast<size_t>(set)].fill(0);
        Tokens(setLists[static_cast<size_t>(set)], [&](const std::string& t) {
            int n = inv.number(t);
            if (n < 0) {
                SycMessage(SYC_ERREUR_FATALE,
                           "***** initialization error: phoneme '%s' does not exist\n", t.c_str());
                // If the message call returns, filling goes on with number 0, which keeps the
                // index below valid.
                n = 0;
            } else if (n >= kMaxPhonemes) {
                SycMessage(SYC_ERREUR_FATALE,
                           "***** too many phonemes (%d) in inventory; augment MAXPHON\n", n);
                n = kMaxPhonemes - 1;
            }
            inv.sets[static_cast<size_t>(set)][static_cast<size_t>(n)] = 1;
        });
    }
}

std::unique_ptr<PhonemeInventory> NewPhonemeInventory() {
    std::unique_ptr<PhonemeInventory> inv(new (std::nothrow) PhonemeInventory);
    if (!inv) {
        SycMessage(SYC_ERREUR_FATALE, "*** global data for module 'ptools' could not be allocated\n");
        return nullptr;
    }
    // For another language the inventory is returned without being filled here.
    if (inv->language == 'D') {
        std::string list;
        for (const char* c : kCodes)
            list += std::string(c) + " ";
        FillInventory(*inv, list.c_str(), kSetLists);
    }
    return inv;
}

bool IsSyllabic(const PhonemeInventory& inv, std::string_view code) {
    return inv.member(kSyllabic, code);
}

bool IsVoiced(const PhonemeInventory& inv, std::string_view code) {
    return inv.member(kVoiced, code);
}

} // namespace dpro

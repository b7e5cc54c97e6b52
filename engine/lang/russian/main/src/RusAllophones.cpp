// Allophone codes, voicing tables and phone stepping (RusAllophones.h).
// Vowel codes: the Latin letter (upper case when fronted after a
// palatalised phone) and the reduction degree; consonant codes: the Latin
// letter or digraph, "'" when palatalised.
#include "russian/RusAllophones.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "russian/RusText.h"

namespace rus {
namespace {

// А..Я (0x80..0x9F).
constexpr char kLatin[] = "abvgdexzijklmnoprstufhcqw$'y'eua";
// Voicing and devoicing pairs, first -> second.
constexpr unsigned char kVoicing[10][2] = {{0x8F, 0x81}, {0x92, 0x84}, {0x8A, 0x83}, {0x91, 0x87},
                                           {0x94, 0x82}, {0x98, 0x86}, {0x97, 0xE7}, {0x99, 0xE9},
                                           {0x95, 0xE5}, {0x96, 0xE6}};
// 0x89 is paired with itself so that it counts as having a partner: devoicing it keeps the letter
// and changes the record's flags alone. The lower-case results of kVoicing have no entry here.
constexpr unsigned char kDevoicing[7][2] = {{0x81, 0x8F}, {0x87, 0x91}, {0x86, 0x98}, {0x83, 0x8A},
                                            {0x82, 0x94}, {0x84, 0x92}, {0x89, 0x89}};
// БДГВЖЗЙчцщх, НМРЛ, ЧЩЙчщ.
constexpr const char* kVoiced = "\x81\x84\x83\x82\x86\x87\x89\xE7\xE6\xE9\xE5";
constexpr const char* kSonorants = "\x8D\x8C\x90\x8B";
// CodeAllophones adds no apostrophe to these even when the phone is flagged soft; for 0x97 it
// would overwrite the second letter of "ch".
constexpr const char* kNeverSoft = "\x97\x99\x89\xE7\xE9";

// The test of c comes first because strchr also finds the terminating zero, so a zero letter would
// count as a member of every set.
bool in(const char* set, unsigned char c) {
    return c && std::strchr(set, static_cast<char>(c)) != nullptr;
}

// A 4-bit signed field read as a magnitude: bit 3 set counts 8 - low bits.
int magnitude(int nibble) {
    // 0xF gives 1 and 0xE gives 2, the same as plain 1 and 2; 8 itself gives 8, the largest
    // result.
    return nibble & 8 ? 8 - (nibble & 7) : nibble;
}

} // namespace

// These single letters are not yet the final codes: 0x86 gives 'x' here, but CodeAllophones
// replaces it with "zh" and uses 'x' for 0x95. A letter outside the table and the cases gives a
// blank.
char LatinLetter(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kLatin[c - 0x80];
    switch (c) {
    case 0xE5: return 'h';
    case 0xE6: return 'c';
    case 0xE7: return 'q';
    case 0xE8: return 'w';
    case 0xE9: return '$';
    case 0xED: return 'e';
    default: return ' ';
    }
}

// Zero means that the letter has no pair, on which swap_voicing gives up. For 0x97, 0x99, 0x95 and
// 0x96 the partner is the lower-case code, so case marks the voiced form of these letters.
unsigned char VoicedPartner(unsigned char c) {
    for (const auto& p : kVoicing)
        if (p[0] == c) return p[1];
    return 0;
}

unsigned char DevoicedPartner(unsigned char c) {
    for (const auto& p : kDevoicing)
        if (p[0] == c) return p[1];
    return 0;
}

bool IsVoicedPhone(unsigned char c) {
    return in(kVoiced, c);
}

bool IsSonorantPhone(unsigned char c) {
    return in(kSonorants, c);
}

// Scans from window[2] over at most 12 records, and the last consonant that decides wins: a voiced
// one followed by a voiceless one gives 0, the reverse gives 1. A null, a non-consonant or a
// sonorant ends the scan.
int VoicedClusterAhead(const LetterRecord* const* window, int count) {
    int answer = 0;
    for (int i = 2, n = 0; i < count && n < 12; ++i, ++n) {
        const LetterRecord* r = window[i];
        if (!r || !(r->flags & kLetterConsonant)) break;
        // 0x82 and 0x89 leave the answer as it stands, so a voiceless consonant followed by 0x82
        // still gives 0.
        if ((r->flags & kLetterVoiced) && r->letter != 0x82 && r->letter != 0x89) answer = 1;
        if (r->flags & kLetterVoiceless) answer = 0;
        if (r->flags & kLetterSonorant) break;
    }
    return answer;
}

namespace {

// Swaps a letter record to its partner in a voicing table and swaps its
// voicing flags; false when the record or the pair is absent.
bool swap_voicing(RusCan* can, int word, int letter, unsigned char (*partner)(unsigned char),
                  uint8_t from, uint8_t to) {
    // Words count from 1 and abzCount itself is a valid index, while letters count from 0.
    if (!can->abz || word < 1 || word > can->abzCount || letter < 0 ||
        letter >= can->abz[word].count)
        return false;
    LetterRecord& r = can->abz[word].par[letter];
    const unsigned char other = partner(r.letter);
    // Without a pair neither the letter nor the flags change, so the two stay in step.
    if (!other) return false;
    r.letter = other;
    r.flags = static_cast<uint8_t>((r.flags & ~from) | to);
    return true;
}

} // namespace

int VoiceLetter(RusCan* can, int word, int letter) {
    return swap_voicing(can, word, letter, VoicedPartner, kLetterVoiceless, kLetterVoiced);
}

// Once the record is changed, the phones already gathered in the groups are devoiced from the end
// too; when the swap fails they are left alone.
int DevoiceLetter(RusCan* can, int word, int letter) {
    if (!swap_voicing(can, word, letter, DevoicedPartner, kLetterVoiced, kLetterVoiceless)) return 0;
    DevoiceBackwards(can, can->groupCount, 1);
    return 1;
}

// Walks back from the last phone, across group borders and empty groups, until a vowel or a
// consonant outside kVoiced; sonorants stop it as well. Phones 0x80 0x87 0x84 become 0x80 0x91
// 0x92. Any mode but 1 does nothing.
void DevoiceBackwards(RusCan* can, int groupCount, int mode) {
    if (mode != 1) return;
    if (groupCount > kPhoneGroups) groupCount = kPhoneGroups;
    for (int g = groupCount - 1; g >= 0; --g) {
        PhoneGroup& pg = can->groups[g];
        for (int i = static_cast<int>(strnlen(pg.phones, kGroupPhones)) - 1; i >= 0; --i) {
            const unsigned char c = static_cast<unsigned char>(pg.phones[i]);
            if ((pg.flags[i] & kPhoneVowel) || !in(kVoiced, c)) return;
            // A voiced phone without a partner stays as it is and the walk goes on past it. The
            // phone's flags are not touched here.
            if (const unsigned char to = DevoicedPartner(c)) pg.phones[i] = static_cast<char>(to);
        }
    }
}

// Kind 1 measures the mark before the word, kind 2 the one after it. Past either end of the
// sentence the answer is 5, more than the 3 a real mark can reach, so a test for "greater than 0"
// treats the edge like a mark.
int PhraseMarkLength(const RusCan* can, int word, int kind) {
    if (kind == 1)
        return word <= 1 ? 5 : static_cast<int>(strnlen(can->phraseMark[word - 1], 3));
    if (kind == 2)
        return word > can->wordCount || word < 0 ? 5
                                                 : static_cast<int>(strnlen(can->phraseMark[word], 3));
    return 0;
}

// Zeroing the whole array leaves each group an empty string, which the strnlen calls rely on. The
// flags behind PreviousPhoneFlags are kept, so softness can carry over to the next groups.
void ClearPhoneGroups(RusCan* can) {
    std::memset(can->groups, 0, sizeof can->groups);
    can->groupCount = 0;
}

Phone PhoneAt(const RusCan* can, int group, int index) {
    Phone p;
    if (group < 0 || group >= can->groupCount || group >= kPhoneGroups || index < 0 ||
        index >= kGroupPhones)
        return p;
    const PhoneGroup& g = can->groups[group];
    // strnlen is bounded because a full group may have no terminating zero.
    if (index >= static_cast<int>(strnlen(g.phones, kGroupPhones))) return p;
    p.letter = g.phones[index];
    p.flags = g.flags[index];
    p.code[0] = g.code[index][0];
    p.code[1] = g.code[index][1];
    return p;
}

// Moves the caller's position back and skips empty groups; at the start the position stays put and
// an empty Phone is returned. Starting from group groupCount and index 0 gives the last phone.
Phone PrevPhone(const RusCan* can, int* group, int* index) {
    if (*group <= 0 && *index <= 0) return Phone{};
    if (*index > 0) return PhoneAt(can, *group, --*index);
    for (int g = *group - 1; g >= 0; --g) {
        const int n = static_cast<int>(strnlen(can->groups[g].phones, kGroupPhones));
        if (n > 0) {
            *group = g;
            *index = n - 1;
            return PhoneAt(can, g, n - 1);
        }
    }
    return Phone{};
}

// Unlike PrevPhone, this stops at an empty group instead of skipping it, leaving the position on
// the last phone. An index of -1 yields the group's first phone.
Phone NextPhone(const RusCan* can, int* group, int* index) {
    if (*group < 0 || *group >= can->groupCount || !can->groups[*group].phones[0]) return Phone{};
    const int n = static_cast<int>(strnlen(can->groups[*group].phones, kGroupPhones));
    if (*index + 1 < n) return PhoneAt(can, *group, ++*index);
    if (*group + 1 < can->groupCount && can->groups[*group + 1].phones[0]) {
        ++*group;
        *index = 0;
        return PhoneAt(can, *group, 0);
    }
    return Phone{};
}

// One value shared by all RusCan objects, returned by reference so that a caller can also reset
// it. It outlives a CodeAllophones call, which lets the end of one word affect the first vowel of
// the next.
int32_t& PreviousPhoneFlags() {
    static int32_t flags = 0;
    return flags;
}

void CodeAllophones(RusCan* can) {
    int32_t& prev = PreviousPhoneFlags();
    const int groups = can->groupCount < kPhoneGroups ? can->groupCount : kPhoneGroups;
    for (int g = 0; g < groups; ++g) {
        PhoneGroup& pg = can->groups[g];
        const int n = static_cast<int>(strnlen(pg.phones, kGroupPhones));
        for (int i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(pg.phones[i]);
            const int32_t f = pg.flags[i];
            char* code = pg.code[i];
            if (!(f & kPhoneVowel)) {
                code[0] = LatinLetter(c);
                code[1] = 0;
                switch (c) {
                case 0x86: code[0] = 'z', code[1] = 'h'; break;                // Ж
                case 0x95: case 0xE5: code[0] = 'x'; break;                     // Х х
                case 0x97: case 0xE7: code[0] = 'c', code[1] = 'h'; break;      // Ч ч
                case 0x98: code[0] = 's', code[1] = 'h'; break;                 // Ш
                case 0x99: case 0xE9: code[0] = 's', code[1] = 'c'; break;      // Щ щ
                default: break;
                }
                // A voiced х ц щ ч alone in its group.
                if (n == 1 && in("\xE5\xE6\xE9\xE7", c)) {
                    code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
                    code[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])));
                    // Skips the update of prev, so a following vowel is judged by the phone before
                    // this one.
                    continue;
                }
                if ((f & kPhoneSoft) && !in(kNeverSoft, c)) code[1] = '\'';
            } else {
                // Only these four vowels have an upper-case form; prev still holds the flags of
                // the phone before.
                const bool fronted = in("\x93\x8E\x85\x80", c) && (prev & kPhoneSoft);
                code[0] = LatinLetter(c);
                if (fronted) code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
                // The degree sits in bits 4 to 7, and bit 3 of the flags forces it to 0. Degree 2
                // is written as 3, so no code ends in '2'.
                int d = magnitude((f >> 4) & 0x0F);
                if (f & 0x08) d = 0;
                else if (d == 2) d = 3;
                code[1] = 0;
                // With nibble 0xE the degree is 2, then 3: a plain vowel here gives "u1", a
                // fronted one "U4".
                if (c == 0x93) { // У
                    if (d >= 2 && !fronted) d = 1;
                    if (fronted && d >= 1) code[1] = '4';
                } else if (c == 0x85 && d == 1) { // Е
                    code[1] = '4';
                } else if (c == 0x8E && d > 1) { // О
                    d = 1;
                }
                if (!code[1]) code[1] = static_cast<char>('0' + d);
            }
            prev = f;
        }
    }
    // A phrase mark after the current word, or a word past the last, stops softness from fronting
    // the next word's first vowel.
    if (PhraseMarkLength(can, can->current, 2) > 0) prev = 0;
}

// One-letter consonant codes are padded with a blank here, whereas CodeAllophones leaves a zero in
// the second place. The list is built on the first call and shared afterwards.
const std::vector<std::string>& AllophoneCodes() {
    static const std::vector<std::string> kCodes = [] {
        std::vector<std::string> c;
        for (const char* l : {"b", "v", "g", "d", "z", "k", "l", "m", "n", "p", "r", "s", "t", "f"}) {
            c.push_back(std::string(l) + " ");
            c.push_back(std::string(l) + "'");
        }
        // A palatalised Ж and Ш share "z'" and "s'" with З and С.
        for (const char* x : {"zh", "sh", "x ", "x'", "c ", "c'", "ch", "sc", "j ", "X ", "C ", "SC",
                              "CH"})
            c.push_back(x);
        // Every vowel gets all eight digits, which is more than CodeAllophones writes: 'U', for
        // one, comes out with 0 or 4.
        for (char v : std::string("aeiouyAEOU"))
            for (char d : std::string("01345678"))
                c.push_back(std::string(1, v) + d);
        c.push_back("# ");
        return c;
    }();
    return kCodes;
}

} // namespace rus

// Length-prefixed strings of the analysis task file2sp: byte 0 the length
// (0 to 255), characters at positions 1..n, no terminator, held in fixed
// fields whose size is the capacity. Every stage of file2sp works on them.
//
// Invariants: no routine here writes past the limit it is given; a write
// that would is refused whole (insert, append) or shortened (strncpy2) with
// a numbered level-2 warning. Reads outside 1..n give the end mark 254
// (pchar) or fail (match routines); nothing reads past byte n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace f2s {

using PStr = uint8_t*;
using CPStr = const uint8_t*;

constexpr uint8_t kEndMark = 254;
constexpr int kStrLimit = 254; // sentence, work, transcription and phonetic strings

inline int plen(CPStr s) {
    return s[0];
}
// The text of s as a std::string (for traces and tests).
std::string pstr_text(CPStr s);
// Copies s into a zero-terminated array of `size` bytes (cut when short).
void pstr_to_c(CPStr s, char* out, size_t size);
// Makes s (capacity `cap` bytes) hold the bytes of `text` (cut to cap - 1).
void pset(PStr s, int cap, std::string_view text);
// The last character, or the length byte when empty.
uint8_t plast(CPStr s);
bool pequal(CPStr s, CPStr t);
int pcompare(CPStr s, CPStr t);
// Compares s with raw bytes, as pcompare.
int pcompare_bytes(CPStr s, const uint8_t* t, int tlen);
// Removes n characters from position p; out-of-range parts are ignored.
void pdelete(PStr s, int p, int n);
// Inserts t before p (p = length + 1 appends) when the result fits `limit`.
// Returns false (after the "[X6]" warning) when it would not.
bool insert(PStr s, CPStr t, int p, int limit);
bool insert_bytes(PStr s, const uint8_t* t, int tlen, int p, int limit);
bool pappend(PStr s, CPStr t, int limit);
bool pappend_text(PStr s, std::string_view t, int limit);
bool pappend_char(PStr s, uint8_t c, int limit);
// Copies s (length byte and characters) into a field of `cap` bytes.
void pcopy(PStr dst, int cap, CPStr s);
// Substring of n characters from p into out (capacity cap); empty when out of range.
void psub(PStr out, int cap, CPStr s, int p, int n);
// As psub but n is cut to m (with the "[X7]" warning) when above it.
void pstrncpy2(PStr out, int m, CPStr s, int p, int n);
// Characters p1 (1 when below) to min(p2, length); at least one character.
void psubrange(PStr out, int cap, CPStr s, int p1, int p2);
// Character at p, or 254 outside 1..length.
uint8_t pchar(CPStr s, int p);
// First position >= p of c (0 when none).
int pfindchar(CPStr s, uint8_t c, int p);
// First position >= p where t occurs (0 when none).
int pfind(CPStr s, CPStr t, int p);
int pfind_text(CPStr s, std::string_view t, int p);
bool pmatch_range(CPStr s, CPStr t, int p1, int p2);
bool pmatch_n(CPStr s, CPStr t, int p, int n);
// s holds t at p; mode 1 also t in capitals, mode 2 also t with a capital first letter.
bool pmatch_at(CPStr s, CPStr t, int p, int mode);
bool pmatch_text(CPStr s, std::string_view t, int p);
void pupper(PStr s);
int cindex(const char* z, char c);
bool all_lower(CPStr s);
bool all_numerals(CPStr s);

inline bool in_range(int v, int lo, int hi) {
    return lo <= v && v <= hi;
}
// True when v equals one of the values of `list`, ended by -1.
bool in_list(int v, const int* list);
void set_bit(uint16_t* w, int n);
void clear_bit(uint16_t* w, int n);
// Reports "[X9]file2sp malloc Error in: <name>".
void malloc_error(const char* name);
// The task's trace print: at most 255 characters, reported at level 1.
void F2sTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A length-prefixed field of N bytes (capacity N - 1 characters).
template <int N> struct PField {
    uint8_t b[N] = {};
    PStr p() { return b; }
    CPStr p() const { return b; }
    int len() const { return b[0]; }
    static constexpr int cap = N;
};

} // namespace f2s

// Small self-contained services of the kernel used across the engine:
// byte-order swaps of stored words, the logical-line reader of every text
// data file (`fgetuns`), rounding and alignment, time-stamp arithmetic, the
// Windows-1252 lower-case mapping, and the search of data files along a list
// of directories with path normalisation.
//
// Paths: data files and settings may spell separators as "\" or "/"; both
// are accepted, and every path these functions hand back uses "/". A drive
// prefix "X:" is accepted and means the root (there are no drives here).
// Path buffers hold SYC_PATH_MAX bytes, the terminator included.
//
// Called from the synthesis thread; `fgetuns` reports through SycMessage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "syk/SycMessage.h" // SycTimeStamp

constexpr int SYC_PATH_MAX = 260;       // path buffer, terminator included
constexpr int SYC_PATH_COMPONENTS = 32; // most components a path may hold

// Reverses the two bytes of each of n 16-bit words in place.
void SwapBytes16(void* block, size_t n);
// Reverses the four bytes of each of n 32-bit words in place.
void SwapBytes32(void* block, size_t n);

// The next logical line of a text data file, trimmed, as a pointer into
// `buffer`; null at the end of the file or on an error (both reported at
// level 2 when they are not the plain end of the file). Empty lines and
// "//" comments are skipped, a line ending in a backslash continues on the
// next physical line, carriage returns before the newline are dropped.
char* fgetuns(char* buffer, int size, FILE* file);

// floor(x + 0.5) above 0, else ceil(x - 0.5): halves round away from zero.
int RoundToInt(double x);
// Rounds the count up to the next multiple of 4, in place.
void AlignUp4(uint32_t& count);
// Lower case of a Windows-1252 character; others unchanged.
unsigned char LowerCharAnsi(unsigned char c);

// Time-stamp arithmetic; only seconds and milliseconds take part.
// (a.seconds - b.seconds) * 1000 + a.milliseconds - b.milliseconds
int64_t TimeDiffMs(const SycTimeStamp& a, const SycTimeStamp& b);
// Adds ms (may be negative) and carries full seconds; the milliseconds end
// normalised (0 to 999).
void TimeAddMs(SycTimeStamp& stamp, int64_t ms);
// out.seconds = a.seconds - b.seconds, out.milliseconds = a.ms - b.ms
// (16-bit, wraps), time zone and daylight flag 0.
void TimeDiff(SycTimeStamp& out, const SycTimeStamp& a, const SycTimeStamp& b);
// The wall clock: seconds, milliseconds, minutes west of UTC, daylight flag.
void TimeNow(SycTimeStamp& out);
// The 12-byte stored form (the ftime record): seconds at 0, milliseconds at
// 4, time zone at 6, daylight flag at 8, two zero bytes; little-endian.
constexpr size_t SYC_TIMESTAMP_SIZE = 12;
void TimeStampStore(uint8_t* out, const SycTimeStamp& stamp);
SycTimeStamp TimeStampLoad(const uint8_t* in);

// Searches `name` in the directories `firstDir`, then `further` (a list
// ended by a null pointer; the pointer itself may be null). 1 when found:
// `fullPath` holds its normalised full path and `dir` that path up to its
// last "/"; else 0. An absolute name is tried as it is, then its last
// component in the directories; a name beginning with "./" or "../" is
// tried with the first directory only; an empty directory means the name
// relative to the current directory. Both buffers hold SYC_PATH_MAX bytes.
int FindDataFile(char* fullPath, char* dir, const char* name, const char* firstDir,
                 const char* const* further);
// The same with the further directories as arguments, ended by nullptr.
int FindDataFileV(char* fullPath, char* dir, const char* name, const char* firstDir, ...);

// The normalised full path of `path` ("." dropped, ".." removes the
// component before it, empty components dropped) in `out` (SYC_PATH_MAX
// bytes) when that file exists, else null. Relative paths are taken from the
// current directory; more than 259 characters or 32 components fail.
char* FullPathName(const char* path, char* out);

// Splits `path` from its end into the components table (at most 32),
// applying "." and ".." as FullPathName does; `pendingUp` carries the ".."
// not yet matched (on return: those left over above the first component).
// Components come out last first. 1, or 0 when more than 32 remain.
int SplitPathComponents(std::string_view* components, int& count, std::string_view path,
                        int& pendingUp);

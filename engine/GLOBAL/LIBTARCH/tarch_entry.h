// Sorted entry lists: the storage behind a cell (tarch_cell.h). Entries form
// one doubly linked chain in ascending order of the key POINTER (keys are
// never read or copied; the same text at two addresses is two keys). The list
// reaches the chain only through its cursor, which stays on the entry last
// found, inserted or visited, so neighbouring lookups start near the answer.
// Invariants: count entries in the chain; 0 <= cursor_index < count when the
// list is non-empty; cursor is the entry at cursor_index.
#pragma once

#include <cstdint>

namespace tarch {

// Value types.
inline constexpr int32_t TARCH_ABSENT = 0;   // result only: key absent
inline constexpr int32_t TARCH_INT = 1;      // 32-bit signed integer
inline constexpr int32_t TARCH_DOUBLE = 2;   // 64-bit floating point
inline constexpr int32_t TARCH_COPY = 3;     // private copy of a text
inline constexpr int32_t TARCH_BORROWED = 4; // caller's text pointer

// Eight value bytes: an integer in the low four bytes, a double or a text
// pointer in all eight.
using entry_value = uint64_t;

entry_value value_of_int(int32_t v);
entry_value value_of_double(double v);
entry_value value_of_text(const char* v);
int32_t int_of_value(entry_value v);
double double_of_value(entry_value v);
char* text_of_value(entry_value v);

struct entry {
    entry_value value;
    entry* next; // next higher key
    entry* prev; // next lower key
    int32_t type;
    bool pooled; // the block came from the thread's list of freed blocks
    const char* key;
};

struct entry_list {
    int32_t count;
    int32_t cursor_index;
    entry* cursor;
};

entry_list* entry_list_new();
void entry_list_free(entry_list* list);
// Null for a null list or when memory runs out.
entry_list* entry_list_copy(const entry_list* list);

// Halving search with the first probe at the cursor. Returns 0 when found
// (cursor on it), else the sign of the last comparison: >0 when the key lies
// above the cursor entry, <0 below (1 for an empty or null list).
int entry_find(const char* key, entry_list* list);

// Worker of every setter: creates the list when given none and returns it
// (null only when memory runs out).
entry_list* entry_set(const char* key, int32_t type, entry_value value, entry_list* list);
// The value bytes; 0 when absent.
entry_value entry_get(const char* key, int32_t type, entry_list* list);
// Key of the n-th entry (from 1), cursor moved there; null out of range.
const char* entry_get_key(int n, entry_list* list);
int entry_get_num_keys(const entry_list* list);
// 0 when absent; no report.
int32_t entry_get_value_type(const char* key, entry_list* list);

// A new entry between prev and next (either may be null); the text is copied
// for type 3. Null for a type outside 1 to 4 (reported) or out of memory.
entry* new_keyval(const char* key, int32_t type, entry_value value, entry* prev, entry* next);
// Unlinks the entry from its neighbours, frees its copied text and itself.
void free_keyval(entry* e);

} // namespace tarch

// Cells: typed key/value sets, the per-word containers of every language's
// pre-processing (HLP keys) and of the tree nodes. A cell is one handle to an
// entry list (tarch_entry.h), null while the cell holds nothing; callers hold
// the handle by address, and the operations replace it when the list is made
// or freed. Keys are compared by address, never read. A cell owns its list and
// every copied text; keys and borrowed texts stay the caller's.
// Every operation on a null handle pointer reports "NULL cell" and returns 0.
#pragma once

#include <cstdint>

#include "tarch_entry.h"

namespace tarch {

using cell = entry_list*;

cell* cell_new(); // null when memory runs out
int cell_clear(cell* c);
int cell_free(cell* c);
cell* cell_copy(cell* c);

// Setters return the list (non-null on success).
entry_list* cell_iset(const char* key, int32_t value, cell* c);
entry_list* cell_fset(const char* key, double value, cell* c);
// A null or empty text is not stored.
entry_list* cell_pset(const char* key, const char* text, cell* c);
entry_list* cell_pset_nocopy(const char* key, const char* text, cell* c);

int32_t cell_iget(const char* key, cell* c);
double cell_fget(const char* key, cell* c);
char* cell_pget(const char* key, cell* c);

// n from 1 in ascending key-address order; moves the cursor there.
const char* cell_get_key(int n, cell* c);
int cell_get_num_keys(cell* c);
int32_t cell_get_value_type(const char* key, cell* c);

} // namespace tarch

// Entry lists of the tree library (see tarch_entry.h). Called by the cell
// unit; every allocation failure is returned, never reported.
#include "tarch_entry.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "tarch_report.h"

namespace tarch {

entry_value value_of_int(int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}

entry_value value_of_double(double v) {
    entry_value b;
    std::memcpy(&b, &v, 8);
    return b;
}

entry_value value_of_text(const char* v) {
    return static_cast<entry_value>(reinterpret_cast<uintptr_t>(v));
}

int32_t int_of_value(entry_value v) {
    uint32_t u = static_cast<uint32_t>(v);
    int32_t i;
    std::memcpy(&i, &u, 4);
    return i;
}

double double_of_value(entry_value v) {
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

char* text_of_value(entry_value v) {
    return reinterpret_cast<char*>(static_cast<uintptr_t>(v));
}

namespace {

bool is_text(int32_t t) {
    return t == TARCH_COPY || t == TARCH_BORROWED;
}

bool types_match(int32_t stored, int32_t asked) {
    if (asked < TARCH_INT || asked > TARCH_BORROWED) return false;
    return stored == asked || (is_text(stored) && is_text(asked));
}

char* copy_text(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

// Where new_keyval puts an entry's copied text.
char* inline_text(entry* e) {
    return reinterpret_cast<char*>(e + 1);
}

// Frees the entry's copied text unless it is the one in the entry's block.
void free_copy(entry* e) {
    if (e->type != TARCH_COPY) return;
    char* t = text_of_value(e->value);
    if (t != inline_text(e)) std::free(t);
}

// Entries of a block of at most kPooledBlock bytes (no copied text, or a
// short one) are taken from and given back to a list of freed blocks of
// the thread: the text stages set and clear some fifty thousand attributes
// a page, each a malloc and a free before. The list keeps at most
// kMaxPooled blocks and is freed when the thread ends; a block freed after
// that goes back to free().
constexpr size_t kPooledBlock = 64;
constexpr size_t kMaxPooled = 16384;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so it may be read after the thread's cleanup has run.
struct BlockPool {
    FreeBlock* head;
    size_t count;
    bool armed; // the cleanup is registered
    bool ended; // the cleanup has run: no more pooling on this thread
};
thread_local BlockPool tPool{};

struct BlockPoolCleanup {
    ~BlockPoolCleanup() {
        for (FreeBlock* b = tPool.head; b;) {
            FreeBlock* n = b->next;
            std::free(b);
            b = n;
        }
        tPool.head = nullptr;
        tPool.count = 0;
        tPool.ended = true;
    }
};

// Registers the thread's cleanup before its list first holds a block.
void pool_arm(BlockPool& p) {
    if (p.armed || p.ended) return;
    thread_local BlockPoolCleanup cleanup;
    (void)cleanup;
    p.armed = true;
}

void* pool_take() {
    BlockPool& p = tPool;
    if (p.head) {
        FreeBlock* b = p.head;
        p.head = b->next;
        --p.count;
        return b;
    }
    return p.ended ? nullptr : std::malloc(kPooledBlock);
}

void pool_give(void* block) {
    BlockPool& p = tPool;
    pool_arm(p);
    if (p.ended || p.count >= kMaxPooled) {
        std::free(block);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = p.head;
    p.head = b;
    ++p.count;
}

// Sign of key minus probe key, by address.
int compare_keys(const char* a, const char* b) {
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

// Moves the cursor one step at a time to index i.
void walk_cursor(entry_list* list, int i) {
    while (list->cursor_index < i) {
        list->cursor = list->cursor->next;
        ++list->cursor_index;
    }
    while (list->cursor_index > i) {
        list->cursor = list->cursor->prev;
        --list->cursor_index;
    }
}

} // namespace

// A list's block is always a pool block (kPooledBlock bytes), so its free
// needs no flag.
entry_list* entry_list_new() {
    static_assert(sizeof(entry_list) <= kPooledBlock && sizeof(entry) <= kPooledBlock);
    void* block = pool_take();
    if (!block) block = std::malloc(kPooledBlock);
    if (!block) return nullptr;
    entry_list* l = new (block) entry_list;
    l->count = 0;
    l->cursor_index = 0;
    l->cursor = nullptr;
    return l;
}

void entry_list_free(entry_list* list) {
    if (!list) return;
    entry* c = list->cursor;
    if (c) {
        for (entry* e = c->prev; e;) {
            entry* p = e->prev;
            free_keyval(e);
            e = p;
        }
        for (entry* e = c; e;) {
            entry* n = e->next;
            free_keyval(e);
            e = n;
        }
    }
    list->~entry_list();
    pool_give(list);
}

entry_list* entry_list_copy(const entry_list* list) {
    if (!list) return nullptr;
    entry_list* out = entry_list_new();
    if (!out) return nullptr;
    const entry* c = list->cursor;
    if (!c) return out;
    entry* cc = new_keyval(c->key, c->type, c->value, nullptr, nullptr);
    if (!cc) {
        entry_list_free(out);
        return nullptr;
    }
    out->cursor = cc;
    out->count = list->count;
    out->cursor_index = list->cursor_index;
    bool ok = true;
    entry* low = cc;
    for (const entry* e = c->prev; e && ok; e = e->prev) {
        entry* n = new_keyval(e->key, e->type, e->value, nullptr, low);
        if (n) low = n;
        ok = n != nullptr;
    }
    entry* high = cc;
    for (const entry* e = c->next; e && ok; e = e->next) {
        entry* n = new_keyval(e->key, e->type, e->value, high, nullptr);
        if (n) high = n;
        ok = n != nullptr;
    }
    if (!ok) {
        entry_list_free(out);
        return nullptr;
    }
    return out;
}

int entry_find(const char* key, entry_list* list) {
    if (!list || list->count == 0) return 1;
    int low = -1, high = list->count;
    int probe = list->cursor_index;
    int d = 1;
    while (low + 1 < high) {
        walk_cursor(list, probe);
        d = compare_keys(key, list->cursor->key);
        if (d == 0) return 0;
        if (d > 0)
            low = probe;
        else
            high = probe;
        probe = (low + high) >> 1;
    }
    return d;
}

entry_list* entry_set(const char* key, int32_t type, entry_value value, entry_list* list) {
    if (!list) {
        list = entry_list_new();
        if (!list) return nullptr;
    }
    int d = entry_find(key, list);
    if (d != 0) {
        entry* c = list->cursor;
        entry* e;
        if (!c) {
            e = new_keyval(key, type, value, nullptr, nullptr);
            if (!e) return list;
            list->cursor_index = 0;
        } else if (d < 0) {
            e = new_keyval(key, type, value, c->prev, c);
            if (!e) return list;
        } else {
            e = new_keyval(key, type, value, c, c->next);
            if (!e) return list;
            ++list->cursor_index;
        }
        list->cursor = e;
        ++list->count;
        return list;
    }
    entry* e = list->cursor;
    if (!types_match(e->type, type)) {
        report("%s (entry_set): key type not same - value not changed\n", kUnitEntry);
        return list;
    }
    switch (type) {
    case TARCH_INT:
        e->value = value_of_int(int_of_value(value));
        break;
    case TARCH_DOUBLE:
        e->value = value;
        break;
    case TARCH_COPY: {
        char* copy = copy_text(text_of_value(value));
        if (!copy) return list;
        free_copy(e);
        e->type = TARCH_COPY;
        e->value = value_of_text(copy);
        break;
    }
    case TARCH_BORROWED:
        free_copy(e);
        e->type = TARCH_BORROWED;
        e->value = value;
        break;
    }
    return list;
}

entry_value entry_get(const char* key, int32_t type, entry_list* list) {
    if (!list || entry_find(key, list) != 0) {
        if (type < TARCH_INT || type > TARCH_BORROWED)
            report("%s (entry_get): key type unknown\n", kUnitEntry);
        report("%s (entry_get): No entry \"%s\"!\n", kUnitEntry, key);
        return 0;
    }
    const entry* e = list->cursor;
    if (!types_match(e->type, type)) report("%s (entry_get): key type not same\n", kUnitEntry);
    return e->value;
}

const char* entry_get_key(int n, entry_list* list) {
    if (!list || n < 1 || n > list->count) return nullptr;
    walk_cursor(list, n - 1);
    return list->cursor->key;
}

int entry_get_num_keys(const entry_list* list) {
    return list ? list->count : 0;
}

int32_t entry_get_value_type(const char* key, entry_list* list) {
    if (!list || entry_find(key, list) != 0) return TARCH_ABSENT;
    return list->cursor->type;
}

entry* new_keyval(const char* key, int32_t type, entry_value value, entry* prev, entry* next) {
    if (type < TARCH_INT || type > TARCH_BORROWED) {
        report("%s (new_keyval): key type unknown\n", kUnitEntry);
        return nullptr;
    }
    // A copied text lives in the entry's own block, right after it: one
    // allocation per attribute instead of two.
    const char* text = type == TARCH_COPY ? text_of_value(value) : nullptr;
    if (type == TARCH_COPY && !text) return nullptr; // no text to copy
    const size_t textBytes = text ? std::strlen(text) + 1 : 0;
    void* block = sizeof(entry) + textBytes <= kPooledBlock ? pool_take() : nullptr;
    const bool pooled = block != nullptr;
    if (!block) block = std::malloc(sizeof(entry) + textBytes);
    if (!block) return nullptr;
    entry* e = new (block) entry;
    e->pooled = pooled;
    e->type = type;
    e->key = key;
    e->value = value;
    if (type == TARCH_INT) e->value = value_of_int(int_of_value(value));
    if (type == TARCH_COPY) {
        char* copy = inline_text(e);
        std::memcpy(copy, text, textBytes);
        e->value = value_of_text(copy);
    }
    e->prev = prev;
    e->next = next;
    if (prev) prev->next = e;
    if (next) next->prev = e;
    return e;
}

void free_keyval(entry* e) {
    if (!e) return;
    if (e->prev) e->prev->next = e->next;
    if (e->next) e->next->prev = e->prev;
    free_copy(e);
    const bool pooled = e->pooled;
    e->~entry();
    if (pooled)
        pool_give(e);
    else
        std::free(e);
}

} // namespace tarch

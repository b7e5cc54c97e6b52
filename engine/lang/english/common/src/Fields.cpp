// split_fields and free_fields (see Fields.h). malloc'd so that a list is
// freed the same way whatever made it; the copy's memory is owned by the
// first field.
#include "engcommon/Fields.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace eng {

char** split_fields(const char* text, const char* separators) {
    const char* seps = separators ? separators : "";
    if (text) text += std::strspn(text, seps);
    size_t count = 0;
    if (text && *text) {
        for (const char* p = text; *p;) {
            ++count;
            p += std::strcspn(p, seps);
            p += std::strspn(p, seps);
        }
    }
    char** fields = static_cast<char**>(std::calloc(count + 1, sizeof(char*)));
    if (!fields) throw std::bad_alloc();
    if (count == 0) return fields;
    char* copy = strdup(text);
    if (!copy) {
        std::free(fields);
        throw std::bad_alloc();
    }
    size_t n = 0;
    for (char* p = copy; *p;) {
        fields[n++] = p;
        p += std::strcspn(p, seps);
        if (!*p) break;
        *p++ = 0;
        p += std::strspn(p, seps);
    }
    return fields;
}

void free_fields(char** fields) {
    if (!fields) return;
    std::free(fields[0]);
    std::free(fields);
}

int field_count(char* const* fields) {
    int n = 0;
    while (fields && fields[n])
        ++n;
    return n;
}

} // namespace eng

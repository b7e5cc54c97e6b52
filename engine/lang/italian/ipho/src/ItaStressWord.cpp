// The transcriber's stress step (see ItaStressExceptions.h): the fitted
// exceptions first, whatever the word's tag (they are fitted against the
// rules' reading under each tag), then the stress rules.
#include <cstdio>
#include <cstring>

#include "ItaPhonetics.h"
#include "ItaStressExceptions.h"

namespace ita {

char* ita_stress_word(char* buffer, size_t size, std::string* tag, const char* nextTag, int maxLen) {
    const std::string plain = buffer;
    const StressException* e = plain.find('\'') == std::string::npos
                                   ? FindException(kStressExceptions, kStressExceptionCount, plain)
                                   : nullptr;
    if (e != nullptr && plain.size() < static_cast<size_t>(maxLen) && plain.size() + 1 < size) {
        const std::string marked = MarkException(plain, *e);
        std::snprintf(buffer, size, "%s", marked.c_str());
        return buffer + std::strlen(buffer);
    }
    return ita_stress(buffer, buffer, tag, nextTag, maxLen);
}

} // namespace ita

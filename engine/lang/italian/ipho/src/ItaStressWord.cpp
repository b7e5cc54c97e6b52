// The transcriber's stress step (see ItaStressExceptions.h): the fitted
// exceptions first, then the stress rules.
#include <cstdio>
#include <cstring>

#include "ItaPhonetics.h"
#include "ItaStressExceptions.h"

namespace ita {

namespace {

// A word whose stress the rules take from its tag: a noun (CN) or a verb
// (CV) in -ano, -ono, -ero or -ino (parlano, italiano). The tagger knows
// better there than a table by spelling.
bool TagDecides(const std::string& xsc, const std::string* tag) {
    if (tag == nullptr || (*tag != "CN" && *tag != "CV") || xsc.size() < 3) return false;
    const std::string end = xsc.substr(xsc.size() - 3);
    return end == "ano" || end == "ono" || end == "Ono" || end == "ero" || end == "ino";
}

} // namespace

char* ita_stress_word(char* buffer, size_t size, std::string* tag, const char* nextTag, int maxLen) {
    const std::string plain = buffer;
    const int fromEnd = plain.find('\'') == std::string::npos && !TagDecides(plain, tag)
                            ? ExceptionStress(kStressExceptions, kStressExceptionCount, plain)
                            : 0;
    if (fromEnd != 0 && plain.size() < static_cast<size_t>(maxLen) && plain.size() + 1 < size) {
        const std::string marked = MarkVowelFromEnd(plain, fromEnd);
        std::snprintf(buffer, size, "%s", marked.c_str());
        return buffer + std::strlen(buffer);
    }
    return ita_stress(buffer, buffer, tag, nextTag, maxLen);
}

} // namespace ita

// fgetuns: the logical-line reader of every text data file of the engine
// (resources, channels, voices, dictionaries, rules). Called by the readers
// of static data; they treat a null result as the end of the file.
//
// A logical line is built in the caller's buffer from physical lines:
//   - a newline alone is skipped before a logical line starts, and ends a
//     logical line that is being continued;
//   - a line beginning with "//" is skipped, also inside a continuation;
//   - a line ending in backslash-newline, with no "//" in it, continues:
//     the white space before the backslash goes, the backslash becomes one
//     blank, and the next physical line is read behind it as it stands;
//   - a finished line is trimmed, cut at its first "//", and returned when
//     something is left.
// Carriage returns before the newline are dropped (files may come with
// CR LF line ends).
#include "sycstd/SycStandard.h"

#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Removes the carriage returns just before the newline (or at the end of a
// last line without one); returns the new length.
int DropCarriageReturns(char* line, int len) {
    bool newline = len > 0 && line[len - 1] == '\n';
    int end = newline ? len - 1 : len;
    int cut = end;
    while (cut > 0 && line[cut - 1] == '\r')
        --cut;
    if (cut == end) return len;
    if (newline) line[cut++] = '\n';
    line[cut] = '\0';
    return cut;
}

} // namespace

char* fgetuns(char* buffer, int size, FILE* file) {
    if (buffer == nullptr || file == nullptr || size < 2) return nullptr;
    for (;;) {
        int used = 0; // characters of the logical line kept so far
        bool continued = false;
        buffer[0] = '\0';
        for (;;) {
            char* line = buffer + used;
            int room = size - used;
            if (room < 2) {
                SycMessage(SYC_ATTENTION, "STANDARD: line too long:\n%s...\n", buffer);
                return nullptr;
            }
            if (std::fgets(line, room, file) == nullptr) {
                line[0] = '\0';
                if (std::ferror(file))
                    SycMessage(SYC_ATTENTION, "fgetuns() :ferror %d de fgets:fgetuns->[%s]\r\n",
                               std::ferror(file), buffer);
                if (!continued || std::ferror(file)) return nullptr;
                break; // the file ends a continued line
            }
            int len = static_cast<int>(std::strlen(line));
            bool newline = len > 0 && line[len - 1] == '\n';
            if (!newline && len == room - 1) {
                SycMessage(SYC_ATTENTION, "STANDARD: line too long:\n%s...\n", buffer);
                return nullptr;
            }
            len = DropCarriageReturns(line, len);
            if (len == 1 && newline) {
                line[0] = '\0';
                if (!continued) continue;
                break;
            }
            if (line[0] == '/' && line[1] == '/') {
                line[0] = '\0';
                continue;
            }
            if (len >= 2 && newline && line[len - 2] == '\\' &&
                std::strstr(line, "//") == nullptr) {
                int end = len - 2;
                while (end > 0 && IsSpace(line[end - 1]))
                    --end;
                line[end] = ' ';
                line[end + 1] = '\0';
                used += end + 1;
                continued = true;
                continue;
            }
            break;
        }
        char* text = buffer;
        while (IsSpace(*text))
            ++text;
        if (char* comment = std::strstr(text, "//")) *comment = '\0';
        char* end = text + std::strlen(text);
        while (end > text && IsSpace(end[-1]))
            --end;
        *end = '\0';
        if (*text != '\0') return text;
    }
}

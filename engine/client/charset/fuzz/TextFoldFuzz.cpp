// Any bytes as a user's text file, decoded and folded into each kind of
// voice's set: never a question mark the text did not have, never a zero,
// and every ASCII word of the text reaches the result whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TextFile.h"
#include "TextFold.h"
#include "platform/text/CodePageTables.h"

using namespace sonaro::charset;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodedText d = decode_text(bytes);
    const std::string text = d.ok ? d.utf8 : std::string(bytes);
    static const ByteOf sets[] = {windows_page_bytes(platform::text::detail::kWindows1252),
                                  windows_page_bytes(platform::text::detail::kWindows1251),
                                  windows_page_bytes(platform::text::detail::kWindows1250)};
    size_t questions = 0;
    for (char c : text)
        questions += c == '?';
    for (int s = 0; s < 3; ++s) {
        FoldReport r;
        const std::string out =
            fold_text(text, sets[s], s == 1 ? Script::Cyrillic : Script::Latin, &r);
        size_t q = 0;
        for (char c : out) {
            if (c == '\0') std::abort();
            q += c == '?';
        }
        // Only the text's own question marks and full-width ones.
        if (q > questions + text.size() / 3) std::abort();
        // Each ASCII run of letters between blanks comes out whole.
        size_t start = std::string::npos;
        for (size_t i = 0; i <= text.size(); ++i) {
            const bool letter = i < text.size() && ((text[i] | 0x20) >= 'a' && (text[i] | 0x20) <= 'z');
            if (letter && start == std::string::npos) start = i;
            if (!letter && start != std::string::npos) {
                const bool bounded = (start == 0 || text[start - 1] == ' ') &&
                                     (i == text.size() || text[i] == ' ');
                if (bounded && out.find(text.substr(start, i - start)) == std::string::npos)
                    std::abort();
                start = std::string::npos;
            }
        }
        (void)describe(r);
    }
    return 0;
}

// The German scanners' filing helpers (see GerScanners.h): expansion texts
// go to the frame's put_hlp_words on a private copy, since the frame cuts
// the text it files word by word.
#include <cstring>
#include <vector>

#include "GerScanners.h"
#include "german/GerNumbers.h"
#include "german/GerTables.h"
#include "ppx/PpxScanner.h"
#include "ucstext/TextNormalize.h"

namespace ger {

int32_t* ModeLevel(PpxContext* ctx, char letter) {
    static const char kLetters[] = "SDHNTMWAU";
    const char* at = letter ? std::strchr(kLetters, letter) : nullptr;
    return at ? &ctx->scanner.twos[at - kLetters] : nullptr;
}

void file_words(PpxContext* ctx, const char* comment, const char* text, int words, int further) {
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    char token[PPX_TOKEN_MAX + 1];
    put_hlp_words(comment, ctx, token, copy.data(), words, further);
}

void file_text(PpxContext* ctx, const char* comment, const char* text) {
    const int n = ucstext::CountWords(text);
    if (n > 0) file_words(ctx, comment, text, n, 0);
}

void file_symbol(PpxContext* ctx, unsigned char c) {
    char line[GER_LINE_SIZE] = "";
    if (ucstext::AppendSymbolName(line, c, kSymbolNames) > 0) file_text(ctx, "_SYMBOL_", line);
}

void file_first_word_mark(PpxContext* ctx) {
    file_words(ctx, "_1ST_WORD_", "_1ST_WORD_ ", 1, 0);
}

} // namespace ger

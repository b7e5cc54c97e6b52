// The order-0 arithmetic coder of the English lexicon (16-bit registers,
// the integer coder of Witten, Neal and Cleary) and the token table of its
// entries. One model, the 258 cumulative counts of total.all, serves both
// the word keys (bytes 0-255, then the end symbol 256) and the entry data
// (token numbers 33-170, then 256). The lexicon reader and the lexicon
// writer (tools/make-english-lexicon) call the same routines, so a file
// written is a file read. No state outlives a call.
//
// Invariant of a usable model (lex_totals_valid): t[0] <= t[1] <= ... <=
// t[257], 0 < t[257] < 16384.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

constexpr int LEX_SYMBOLS = 258; // counts t[0..257]
constexpr int LEX_END_SYMBOL = 256;
constexpr int LEX_TOTAL_LIMIT = 16384;
constexpr int LEX_KEY_MAX = 20;      // a longer key is never in the lexicon
constexpr int LEX_CODE_BUFFER = 256; // bytes of the coder's bit buffer
constexpr int LEX_TEXT_SIZE = 200;   // an entry's text is at most 199 characters
constexpr int LEX_TOKEN_FIRST = 33;
constexpr int LEX_TOKEN_LAST = 170;

using LexTotals = std::span<const uint16_t, LEX_SYMBOLS>;

bool lex_totals_valid(LexTotals t);

// The text of token `number`, or null outside 33-170.
const char* lex_token_text(int number);
// The token number of a text, or 0.
int lex_token_number(const char* text);

// Codes `symbols` (each 0-256, the end symbol last) into `out` as the key
// procedure does: flush, 16 zero bits, and every byte written except the
// last two. False when the bits do not fit the 256-byte buffer.
bool lex_encode(LexTotals t, std::span<const int> symbols, std::vector<uint8_t>& out);
// The key of a word: its bytes then the end symbol. False as lex_encode.
bool lex_key(LexTotals t, const char* word, std::vector<uint8_t>& key);

// Decodes entry data into token numbers up to the end symbol. False for
// data that is not a well-formed entry: a symbol outside 33-170 before the
// end, or more tokens than an entry's text can hold. `t` must be valid
// (lex_totals_valid).
bool lex_decode(LexTotals t, std::span<const uint8_t> data, std::vector<int>& tokens);

// Spells tokens as entry text ("/NN/VB k a t"); false when the text would
// pass 199 characters or a token is unknown.
bool lex_spell(std::span<const int> tokens, std::string& text);

} // namespace eng

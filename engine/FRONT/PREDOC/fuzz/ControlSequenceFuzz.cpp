// Fuzz target of the in-text control-sequence parser. The input is the text
// after a backslash, in a heap block of exactly its size so that a read past
// the end is caught. Beyond "no crash": scanning always moves forward and
// stays in the text, a payload points into the text, and no pause from text
// is longer than the engine allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ControlSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const int remaining = static_cast<int>(size) + 1;
    auto text = std::make_unique<char[]>(static_cast<size_t>(remaining));
    text[0] = '\\';
    if (size) std::memcpy(text.get() + 1, data, size);

    SycItem item;
    char* next = ParseControlSequence(text.get(), &item, remaining);
    if (next <= text.get() || next > text.get() + remaining) abort();
    if (item.length < 0) abort();
    if (item.length > 0) {
        const char* payload = reinterpret_cast<const char*>(item.data);
        if (payload < text.get() || payload + item.length > text.get() + remaining) abort();
    }
    if (item.kind == SYC_SIL && item.length == 0 && item.value > SYC_TEXT_SILENCE_MAX_MS) abort();
    return 0;
}

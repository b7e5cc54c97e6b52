// libFuzzer target: the hunspell reader on any bytes (the input's first
// half as the suffix rules, the rest as the word list) and the forms of
// every word it reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HunspellForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const size_t half = in.find('\x01') == std::string::npos ? size / 2 : in.find('\x01');
    std::string error;
    const auto a = rudata::ParseAffixes(in.substr(0, half), &error);
    const auto list = rudata::ParseWordList(in.substr(half < size ? half + 1 : size), &error);
    if (a && list)
        for (const auto& w : *list)
            for (const auto& f : rudata::Forms(w, *a))
                (void)rudata::ToUtf8(f);
    return 0;
}
